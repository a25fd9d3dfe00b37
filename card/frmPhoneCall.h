// The call window: names the contact, takes notes on the call, runs the call clock, and on Save
// hangs up and writes the call into the diary. It carries the modem's serial port MSComm1, so it is
// loaded (hidden) as soon as dialling starts. One instance; closing it unloads it.
#pragma once

#include "ContactRecord.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSerialPort;
class QTimer;

namespace tovik {

class frmPhoneCall : public QWidget {
    Q_OBJECT
public:
    // The loaded window, or nullptr.
    static frmPhoneCall* instance();
    // The loaded window, loading it first when needed (hidden; the load steps run once per load).
    static frmPhoneCall* load();

    ~frmPhoneCall() override;

    QGroupBox* frameTalking = nullptr;
    QLabel* lblTalkingTo = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lblNotes = nullptr;
    QPlainTextEdit* txtDetails = nullptr;
    QGroupBox* frameTimer = nullptr;
    std::array<QLabel*, 3> lblCaption{}; // "Call Length :", "Call Started :", "Time Now :"
    // 0 the call length, 1 the start time, 2 the time now.
    std::array<QLabel*, 3> lblCallLength{};
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer* Timer1 = nullptr;
    QSerialPort* MSComm1 = nullptr;

    void Form_Load();
    void Timer1_Timer();
    void cmdDone_Click();
    void cmdCancel_Click();
    // Shows the clock frame, takes the start time from the clock and starts the tick.
    void StartCallClock();
    // The contact the call is logged for, and the name "Talking to:" and the caption show; the load
    // takes the current contact and its KnownAs.
    void setCallContact(const ContactRecord& contact, const QString& shownName);
    const ContactRecord& callContact() const { return m_contact; }

protected:
    // The close box ends the call as Cancel does: hung up, nothing logged.
    void closeEvent(QCloseEvent* event) override;

private:
    frmPhoneCall();
    void unload();

    ContactRecord m_contact;
    // The Add whose card had not saved the contact yet when the call began, else 0.
    quint64 m_add = 0;
    bool m_unloading = false;
};

} // namespace tovik
