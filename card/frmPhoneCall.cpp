#include "frmPhoneCall.h"

#include "Platform.h"
#include "modContactEdit.h"
#include "modContacts.h"
#include "modDiaryNotes.h"
#include "modModem.h"
#include "modString.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSerialPort>
#include <QTimer>
#include <QVBoxLayout>

namespace tovik {

namespace {

frmPhoneCall* s_instance = nullptr;

const QString kNotSet = QStringLiteral("NOT SET");

template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QString timeNowText() {
    return platform::clock().now().time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

frmPhoneCall::frmPhoneCall() {
    setObjectName(QStringLiteral("frmPhoneCall"));
    setWindowFlags(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Phone Call"));

    frameTalking = named(new QGroupBox(QStringLiteral("Talking on the Phone"), this), "frameTalking");
    lblTalkingTo = named(new QLabel(QStringLiteral("Talking to:"), frameTalking), "lblTalkingTo");
    txtName = named(new QLineEdit(frameTalking), "txtName");
    lblNotes = named(new QLabel(QStringLiteral("Notes on Call :"), frameTalking), "lblNotes");
    txtDetails = named(new QPlainTextEdit(QStringLiteral("enter notes here"), frameTalking), "txtDetails");
    txtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* talking = new QGridLayout(frameTalking);
    talking->addWidget(lblTalkingTo, 0, 0);
    talking->addWidget(txtName, 0, 1);
    talking->addWidget(lblNotes, 1, 0, Qt::AlignTop);
    talking->addWidget(txtDetails, 1, 1);

    frameTimer = named(new QGroupBox(QStringLiteral("Call Timer"), this), "frameTimer");
    auto* timer = new QGridLayout(frameTimer);
    // Rows in the order shown: start, now, length.
    const std::array<std::pair<int, const char*>, 3> rows{
        {{1, "Call Started :"}, {2, "Time Now :"}, {0, "Call Length :"}}};
    for (int row = 0; row < 3; ++row) {
        const auto [index, caption] = rows[row];
        lblCaption[index] = new QLabel(QString::fromLatin1(caption), frameTimer);
        lblCaption[index]->setObjectName(QStringLiteral("lblCaption_%1").arg(index));
        lblCallLength[index] = new QLabel(QStringLiteral("00:00:00"), frameTimer);
        lblCallLength[index]->setObjectName(QStringLiteral("lblCallLength_%1").arg(index));
        timer->addWidget(lblCaption[index], row, 0);
        timer->addWidget(lblCallLength[index], row, 1);
    }

    cmdDone = named(new QPushButton(QStringLiteral("Save Call Details"), this), "cmdDone");
    cmdDone->setToolTip(QStringLiteral("Hang up Phone and save Notes"));
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    cmdCancel->setToolTip(QStringLiteral("Hang up Phone without saving"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdDone);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frameTalking, 1);
    layout->addWidget(frameTimer);
    layout->addLayout(buttons);
    resize(420, 380);

    Timer1 = named(new QTimer(this), "Timer1");
    Timer1->setInterval(1000);
    MSComm1 = named(new QSerialPort(this), "MSComm1");

    connect(Timer1, &QTimer::timeout, this, &frmPhoneCall::Timer1_Timer);
    connect(cmdDone, &QPushButton::clicked, this, &frmPhoneCall::cmdDone_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPhoneCall::cmdCancel_Click);

    s_instance = this;
}

frmPhoneCall::~frmPhoneCall() {
    if (s_instance == this) s_instance = nullptr;
}

frmPhoneCall* frmPhoneCall::instance() {
    return s_instance;
}

frmPhoneCall* frmPhoneCall::load() {
    if (!s_instance) {
        auto* window = new frmPhoneCall;
        window->Form_Load();
    }
    return s_instance;
}

void frmPhoneCall::Form_Load() {
    frameTimer->hide();
    const bool hasCurrent = gCurrentIndex >= 0 && gCurrentIndex < gContacts.size();
    const ContactRecord current = hasCurrent ? gContacts[gCurrentIndex] : ContactRecord{};
    setCallContact(current, current.KnownAs);
    gCallStartTime = kNotSet;
    Timer1->start();
}

void frmPhoneCall::setCallContact(const ContactRecord& contact, const QString& shownName) {
    m_contact = contact;
    m_add = AddOfUnsavedNewContact(contact);
    txtName->setText(shownName);
    setWindowTitle(QStringLiteral("Phone call to ") + shownName);
}

void frmPhoneCall::StartCallClock() {
    frameTimer->show();
    gCallStartTime = timeNowText();
    Timer1->start();
}

void frmPhoneCall::Timer1_Timer() {
    if (gCallStartTime == kNotSet) return;
    const QString now = timeNowText();
    lblCallLength[0]->setText(FormatHMS(GetTimeDifference(gCallStartTime, now)));
    lblCallLength[1]->setText(gCallStartTime);
    lblCallLength[2]->setText(now);
    if (gCallCancelled) unload();
}

void frmPhoneCall::cmdCancel_Click() {
    // The clock stops first: with the call cancelled, its next tick would close the window.
    Timer1->stop();
    HangUpModem(this);
    gCallCancelled = true;
    unload();
}

void frmPhoneCall::cmdDone_Click() {
    // The clock stops first: the diary write below may show a box (the diary folder question, a month
    // file that cannot be written), and a tick under it would close the window this handler runs on.
    Timer1->stop();
    gCallCancelled = true;
    HangUpModem(this);
    // The contact the window names: the current contact may have changed since the call began.
    const ContactRecord contact = m_contact;
    const QString notes = WidgetTextToRecord(txtDetails->toPlainText());
    const QString callLength = lblCallLength[0]->text();
    const QString number = frameTalking->title();
    QPointer<frmPhoneCall> self(this);
    // A contact that Add made has no name until its card saves it: the call goes into its history with
    // that save, under the saved name, and is dropped with the contact when the card closes without
    // saving. The call may outlast the card: it then goes under the name saved, or nowhere, though a
    // later Add may have handed out the same ID.
    QString savedID;
    if (!m_add) {
        LogPhoneCallToDiary(contact, notes, callLength, number);
    } else if (const AddOutcome outcome = OutcomeOfAdd(m_add, &savedID); outcome == AddOutcome::CardOpen) {
        const QDateTime ended = platform::clock().now();
        HoldNoteOfNewContact([notes, callLength, number, ended](const ContactRecord& saved) {
            LogPhoneCallToDiary(saved, notes, callLength, number, ended);
        });
    } else if (outcome == AddOutcome::Saved) {
        if (const int saved = ContactIndexOfID(savedID))
            LogPhoneCallToDiary(std::as_const(gContacts)[saved], notes, callLength, number);
    }
    // Closed meanwhile all the same (its close box): it is gone or going, and closes only once.
    if (self && !m_unloading) unload();
}

void frmPhoneCall::unload() {
    // Forgotten at once, so that the next use loads a new window.
    if (s_instance == this) s_instance = nullptr;
    m_unloading = true;
    Timer1->stop();
    close();
}

void frmPhoneCall::closeEvent(QCloseEvent* event) {
    if (!m_unloading) {
        HangUpModem(this);
        gCallCancelled = true;
        if (s_instance == this) s_instance = nullptr;
        m_unloading = true;
        Timer1->stop();
    }
    event->accept();
}

} // namespace tovik
