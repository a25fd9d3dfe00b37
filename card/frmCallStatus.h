// The call status window: reports the dialling and lets the user talk through a headset on the
// modem, talk on the handset, or hang up. One instance, loaded on first use; closing it unloads it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace tovik {

// Shows a modeless call window on top. While a modal window (such as the contact card) is open the
// call window becomes its child, so that the modal window does not block it.
void ShowAboveModal(QWidget* window);

class frmCallStatus : public QDialog {
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static frmCallStatus* instance();
    // The loaded window, loading it first when needed (not shown).
    static frmCallStatus* load();
    // Closes and unloads the loaded window without acting on the call.
    static void unloadInstance();

    ~frmCallStatus() override;

    QPushButton* cmdEarpiece = nullptr;
    QPushButton* cmdTalk = nullptr;
    QPushButton* cmdHangUp = nullptr;
    QLabel* lblEarpiece = nullptr;
    QLabel* lblTalk = nullptr;
    QLabel* lblHangUp = nullptr;

    void cmdEarpiece_Click();
    void cmdTalk_Click();
    void cmdHangUp_Click();

    // Escape closes the window as its close box does.
    void reject() override;

protected:
    // The close box hangs up, as Hang Up does: a call nobody chose to hold is not left on the line.
    void closeEvent(QCloseEvent* event) override;

private:
    frmCallStatus();
    void hangUpCall();
    void unload();

    bool m_unloading = false;
};

} // namespace tovik
