// The splash window shown while TOVIK starts, which also refuses a second running copy; Help > About
// shows the same window with an Ok button and no automatic close.
#pragma once

#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace tovik {

class frmContactsSplash : public QWidget {
    Q_OBJECT
public:
    // The loaded window, or nullptr when it is not loaded.
    static frmContactsSplash* instance();
    // Shows the window modeless, loading it first when it is not loaded. nullptr when the load found
    // another running copy of the program and ended it.
    static frmContactsSplash* Show();
    // Help > About: the window with its Ok button shown and its timer stopped.
    static void mnuHelpAbout_Click();
    // Unloads the window when it is loaded.
    static void Unload();

    ~frmContactsSplash() override;

    QLabel* Label1 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    std::array<QFrame*, 4> Line1{};
    QFrame* Line2 = nullptr;
    QPushButton* cmdOK = nullptr;
    QTimer* Timer1 = nullptr;

    // False when another copy is running: the user has been told and the program is ending.
    bool Form_Load();
    void Timer1_Timer();
    void cmdOK_Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    frmContactsSplash();
};

// The version label: "v", major, ".", minor, "  (build ", the revision with a leading blank, ")".
QString SplashVersionText(int major, int minor, int revision);

} // namespace tovik
