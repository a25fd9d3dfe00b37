/*
 * Tests dialling through a modem played on the master side of a pseudo-terminal, whose slave
 * device the ini settings point the program at. Each test queues prompt answers, calls
 * PhoneContact, presses buttons on the call-status and call windows, and checks the bytes sent,
 * the window singletons, the call clock and the diary line written. FakeModem answers each dial
 * command ending in ";\r" once, with an optional reply and a callback run inside the program's
 * wait, so tests can act while the program is dialling. The free-function tests cover digit
 * extraction, elapsed times and the stored port, and a second fixture starts calls from the
 * contact card of a new or renamed contact.
 */
#include "CardFixture.h"
#include "DiaryRecord.h"
#include "TestPlatform.h"
#include "frmCallStatus.h"
#include "frmPhoneCall.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modFirstRun.h"
#include "modModem.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>
#include <fcntl.h>
#include <functional>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

// Plays the modem on the master side of a pseudo-terminal; the program opens the slave side.
class FakeModem {
public:
    // If openpty fails, device stays empty; useModem and the card fixture assert on that.
    FakeModem() {
        char name[256] = {};
        if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) return;
        // Raw mode on the slave turns off echo and line processing, so the program's bytes reach
        // the master unchanged and nothing is echoed back to it.
        termios raw{};
        tcgetattr(m_slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(m_slave, TCSANOW, &raw);
        // The master is non-blocking, so the read loop in readAvailable stops when nothing is left
        // instead of waiting.
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        device = QString::fromLocal8Bit(name);
        // Whenever the program writes and the event loop runs, readAvailable is called, which is
        // how dial commands get answered during the program's wait.
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readAvailable(); });
    }
    ~FakeModem() {
        // The notifier is removed before its descriptor is closed.
        m_notifier.reset();
        if (m_master >= 0) ::close(m_master);
        if (m_slave >= 0) ::close(m_slave);
    }

    // Everything the program has sent so far.
    QByteArray received() {
        // Drains any bytes the notifier has not yet reported, so comparisons see everything
        // written so far.
        readAvailable();
        return m_received;
    }

    QString device;
    // Sent back as soon as a dial command has arrived.
    QByteArray dialReply;
    // Runs inside the wait for the modem, after a dial command has arrived.
    std::function<void()> onDial;

private:
    void readAvailable() {
        char buf[256];
        // Reads until read returns 0, or -1 once the non-blocking master is empty.
        for (ssize_t n; (n = ::read(m_master, buf, sizeof buf)) > 0;)
            m_received.append(buf, n);
        // Searches only past the last answered command, so each dial command gets one reply and
        // one callback. "ATH\r" has no ";" and is never answered.
        const qsizetype end = m_received.indexOf(";\r", m_answered);
        if (end < 0) return;
        // The offset moves past the ";\r" of the command just answered.
        m_answered = end + 2;
        if (!dialReply.isEmpty()) [[maybe_unused]]
            auto written = ::write(m_master, dialReply.constData(), dialReply.size());
        // Posted with a zero delay, so onDial runs from the program's event loop after this
        // handler has returned.
        if (onDial) QTimer::singleShot(0, onDial);
    }

    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_received;
    qsizetype m_answered = 0; // the commands before this offset have been answered
};

// The echoed command followed by an upper-case OK; ReplyWithoutUpperCaseOkEndsOnlyAtTheDeadline
// shows that a lower-case "ok" is not taken as confirmation.
const QByteArray kOkReply = "ATDT123;\r\r\nOK\r\n";

// Counts the close events a window receives.
class CloseCounter : public QObject {
public:
    int closes = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close) ++closes;
        // Returns false so the close still goes ahead after being counted.
        return false;
    }
};

class ModemTest : public TovikTest {
protected:
    // Two named contacts after the empty element 0, with the first one current. The call globals
    // are reset and a diary folder is created and stored in the ini file.
    void SetUp() override {
        TovikTest::SetUp();
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        ResetContactTable();
        gContacts.resize(3);
        gContacts[1].KnownAs = QStringLiteral("Alice Brown");
        gContacts[2].KnownAs = QStringLiteral("Bob Stone");
        gNumContacts = 2;
        gCurrentIndex = 1;
        gCallCancelled = false;
        gCallStartTime = QStringLiteral("NOT SET");
        // A long deadline, so tests with a reply never reach it; tests of the deadline lower it.
        gModemReplyTimeoutMs = 5000;
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("diary"))));
        gDiaryDataPath = path(QStringLiteral("diary/"));
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), gDiaryDataPath, gIniFile);
        ResetDiaryPaths();
    }
    void TearDown() override {
        // The window singletons are deleted and then deferred deletes are run, so no window from
        // one test carries over into the next.
        delete frmPhoneCall::instance();
        delete frmCallStatus::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetContactTable();
        ResetDiaryPaths();
        gDiaryDataPath.clear();
        gIniFile.clear();
        gCallCancelled = false;
        gCallStartTime = QStringLiteral("NOT SET");
        TovikTest::TearDown();
    }

    // Port 1 on the fake modem.
    void useModem() {
        ASSERT_FALSE(modem.device.isEmpty()) << "no pseudo-terminal";
        WriteINI(QStringLiteral("phone"), QStringLiteral("modemPort"), QStringLiteral("1"), gIniFile);
        WriteINI(QStringLiteral("phone"), QStringLiteral("modemDevice"), modem.device, gIniFile);
    }

    // Dials "(1) 2-3 ext" for the current contact, confirming with Yes; then OK to that many messages.
    void dial(int messages = 0) {
        // Yes answers the dial question "Dial phone number '123' ?"; the OKs are for any messages
        // that follow.
        prompts.answer(MsgAnswer::Yes);
        for (int i = 0; i < messages; ++i)
            prompts.answer(MsgAnswer::OK);
        PhoneContact(QStringLiteral("(1) 2-3 ext"), gContacts[gCurrentIndex]);
    }

    // Presses a button found by object name; a null window fails the test first.
    static void press(QWidget* window, const char* button) {
        ASSERT_NE(window, nullptr);
        tovik::test::click(window, QString::fromLatin1(button));
    }

    // The fields of the last event in this month's diary file; empty when there is none.
    QStringList lastDiaryEvent(const QString& monthFile = QStringLiteral("diary/D202603.dat")) {
        // Trailing blank lines are dropped; fields are split at character 31.
        QStringList lines;
        ReadDiaryFileLines(path(monthFile), lines);
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
            lines.removeLast();
        return lines.isEmpty() ? QStringList() : lines.last().split(QChar(31));
    }

    // A call dialled, confirmed by the modem and taken on the handset: the call window with its clock
    // running.
    frmPhoneCall* talkOnHandset() {
        useModem();
        modem.dialReply = kOkReply;
        dial();
        frmCallStatus* status = frmCallStatus::instance();
        // Without a status window there is nothing to talk on, so the caller gets nullptr.
        if (!status) return nullptr;
        tovik::test::userClick(status->cmdTalk);
        return frmPhoneCall::instance();
    }

    // Presses Save Call Details on a call taken on the handset, every box then staying open long
    // enough for the call clock to tick under it; answers queues the answers to those boxes. Returns
    // how often the call window was closed.
    int doneWhileTheClockTicks(const std::function<void()>& answers) {
        // QPointer becomes null once the window is deleted, which the check below relies on.
        QPointer<frmPhoneCall> call = talkOnHandset();
        if (!call) {
            ADD_FAILURE() << "no call window";
            return -1;
        }
        CloseCounter counter;
        call->installEventFilter(&counter);
        // A 5 ms tick against the 60 ms that each box stays open means several ticks fall while
        // the Done handler is still running.
        call->Timer1->setInterval(5);
        call->txtDetails->setPlainText(QStringLiteral("Wants a quote"));
        answers();
        prompts.openForMs = 60;
        tovik::test::userClick(call->cmdDone);
        // Boxes of later steps close at once again.
        prompts.openForMs = 0;
        // Runs deferred deletes, so a window closed with deleteLater is gone before the QPointer
        // check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(call) << "the window is closed and gone";
        EXPECT_EQ(frmPhoneCall::instance(), nullptr);
        return counter.closes;
    }

    FakeModem modem;
};

} // namespace

// Only the digits are kept, in order; a text with no digit, or an empty text, gives an empty
// string.
TEST(ModemTexts, DigitsOnlyKeepsTheDigitsInOrder) {
    const std::pair<const char*, const char*> cases[] = {{"(1) 2-3 ext", "123"},
                                                         {"+61 (02) 9876-5432", "61029876543"
                                                                                "2"},
                                                         {"ext.", ""},
                                                         {"", ""}};
    for (const auto& [text, digits] : cases)
        EXPECT_EQ(GetDigitsOnly(QString::fromUtf8(text)), QString::fromLatin1(digits)) << text;
}

// Example "10:00:30" to "11:00:15": 15 − 30 seconds borrows a minute (45 s), 0 − 0 − 1 minutes
// borrows an hour (59), and 11 − 10 − 1 hours gives 0, so "00:59:45". An end earlier than the
// start counts as past midnight: "23:59:50" to "00:00:10" is 20 seconds.
TEST(ModemTexts, TimeDifferenceBorrowsAcrossMinutesHoursAndMidnight) {
    const struct {
        const char* start;
        const char* end;
        const char* elapsed;
    } cases[] = {
        {"10:59:50", "11:00:05", "00:00:15"}, {"09:00:00", "10:30:45", "01:30:45"},
        {"10:00:30", "11:00:15", "00:59:45"}, // the minute borrowed by the seconds borrows an hour
        {"12:00:00", "12:00:00", "00:00:00"}, {"23:59:50", "00:00:10", "00:00:20"}, // past midnight
        {"22:15:00", "01:20:30", "03:05:30"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatHMS(GetTimeDifference(QString::fromLatin1(c.start), QString::fromLatin1(c.end))),
                  QString::fromLatin1(c.elapsed))
            << c.start << " to " << c.end;
}

// The first call asks and stores the answer "2"; the second reads the ini file and asks nothing,
// so the record count stays at 1.
TEST_F(ModemTest, PortIsAskedForOnceAndStored) {
    prompts.answerInput(QStringLiteral("2"));
    EXPECT_EQ(GetModemCommPort(), 2);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text,
              QStringLiteral("Select the comm port your modem is connected to (usually 1 or 2)"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Choose Modems Comm Port"));
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("phone"), QStringLiteral("modemPort")), QStringLiteral("2"));

    EXPECT_EQ(GetModemCommPort(), 2);
    EXPECT_EQ(prompts.records.size(), 1u);
}

// A cancelled question and an empty answer both give 0 and store nothing, so each call asks again.
TEST_F(ModemTest, CancelledPortQuestionStoresNothingAndAsksAgain) {
    prompts.answerInput(std::nullopt);
    EXPECT_EQ(GetModemCommPort(), 0);
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("phone"), QStringLiteral("modemPort")), QString());
    prompts.answerInput(QString());
    EXPECT_EQ(GetModemCommPort(), 0);
    EXPECT_EQ(prompts.records.size(), 2u);
}

// The leading number is rounded half to even, so "2.5" gives 2 and "3.5" gives 4. "COM1" and
// "1e12" give 0, and none of them prompts, because a stored value exists.
TEST_F(ModemTest, StoredPortIsTheLeadingNumberRoundedHalfToEven) {
    const std::pair<const char*, int> cases[] = {{"2.5", 2},  {"3.5", 4},  {"1", 1},   {"2 ", 2},
                                                 {"4abc", 4}, {"COM1", 0}, {"-1", -1}, {"1e12", 0}};
    for (const auto& [stored, port] : cases) {
        WriteINI(QStringLiteral("phone"), QStringLiteral("modemPort"), QString::fromLatin1(stored), gIniFile);
        EXPECT_EQ(GetModemCommPort(), port) << stored;
    }
    EXPECT_TRUE(prompts.records.empty());
}

// Port n maps to ttyS(n−1); port 0 maps to no device. A stored modemDevice is used for any port.
TEST_F(ModemTest, PortNumbersMapToSerialDevicesUnlessADeviceIsSet) {
    EXPECT_EQ(ModemDevicePath(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(ModemDevicePath(4), QStringLiteral("/dev/ttyS3"));
    EXPECT_EQ(ModemDevicePath(0), QString());
    WriteINI(QStringLiteral("phone"), QStringLiteral("modemDevice"), QStringLiteral("/dev/ttyUSB0"),
             gIniFile);
    EXPECT_EQ(ModemDevicePath(2), QStringLiteral("/dev/ttyUSB0"));
}

// The box repeats the number exactly as given, leading space included; no window is created.
TEST_F(ModemTest, NumberWithoutDigitsIsRefusedAsTyped) {
    useModem();
    prompts.answer(MsgAnswer::OK);
    PhoneContact(QStringLiteral(" ext. -"), gContacts[1]);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Invalid, or missing phone number -  ext. -"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Cant Dial Number"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_EQ(frmPhoneCall::instance(), nullptr);
    EXPECT_EQ(frmCallStatus::instance(), nullptr);
}

// A No answer writes nothing to the modem and creates neither window.
TEST_F(ModemTest, AnsweringNoSendsNothingAndShowsNoWindow) {
    useModem();
    prompts.answer(MsgAnswer::No);
    PhoneContact(QStringLiteral("(1) 2-3 ext"), gContacts[1]);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Dial phone number '123' ?"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Confirm Dialling Phone number"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(modem.received(), QByteArray());
    EXPECT_EQ(frmPhoneCall::instance(), nullptr);
    EXPECT_EQ(frmCallStatus::instance(), nullptr);
}

// The dial sends "ATDT123;\r" and beeps once after the OK. The call window loads hidden with the
// port open. Talk sends "ATH\r", closes the port, removes the status window and starts the call
// clock.
TEST_F(ModemTest, ConfirmedCallTalkedOnTheHandsetIsTimedAndLogged) {
    useModem();
    modem.dialReply = kOkReply;
    dial();

    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\r"));
    EXPECT_EQ(beeps, 1);
    frmCallStatus* status = frmCallStatus::instance();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->windowTitle(), QStringLiteral("Connecting to 123"));
    frmPhoneCall* call = frmPhoneCall::instance();
    ASSERT_NE(call, nullptr);
    EXPECT_FALSE(call->isVisible());
    EXPECT_TRUE(call->MSComm1->isOpen());
    EXPECT_EQ(call->frameTalking->title(), QStringLiteral("Phone# 123"));
    EXPECT_EQ(call->txtName->text(), QStringLiteral("Alice Brown"));
    EXPECT_EQ(call->windowTitle(), QStringLiteral("Phone call to Alice Brown"));
    EXPECT_EQ(prompts.records.size(), 1u) << "only the confirmation";

    press(status, "cmdTalk");
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    EXPECT_FALSE(call->MSComm1->isOpen());
    EXPECT_TRUE(call->isVisible());
    EXPECT_TRUE(call->frameTimer->isVisible());
    EXPECT_EQ(frmCallStatus::instance(), nullptr);
    EXPECT_TRUE(call->Timer1->isActive());

    // Label 1 holds the start time, label 2 the current time and label 0 the time elapsed; after
    // 125 seconds on the test clock, label 0 reads "00:02:05".
    call->Timer1_Timer();
    EXPECT_EQ(call->lblCallLength[1]->text(), QStringLiteral("10:30:00"));
    EXPECT_EQ(call->lblCallLength[2]->text(), QStringLiteral("10:30:00"));
    EXPECT_EQ(call->lblCallLength[0]->text(), QStringLiteral("00:00:00"));
    clock.time = clock.time.addSecs(125);
    call->Timer1_Timer();
    EXPECT_EQ(call->lblCallLength[2]->text(), QStringLiteral("10:32:05"));
    EXPECT_EQ(call->lblCallLength[0]->text(), QStringLiteral("00:02:05"));

    call->txtDetails->setPlainText(QStringLiteral("Wants a quote"));
    // Done logs the call: 125 seconds gives 2 in the minutes field, then the contact's name, the
    // frame title and the details.
    press(call, "cmdDone");
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(frmPhoneCall::instance(), nullptr);
    const QStringList event = lastDiaryEvent();
    ASSERT_GE(event.size(), kDiaryFieldCount);
    EXPECT_EQ(event[4], QStringLiteral("2")); // minutes
    EXPECT_EQ(event[6], QStringLiteral("Alice Brown"));
    EXPECT_EQ(event[7], QStringLiteral("Phone# 123"));
    EXPECT_EQ(event[14], QStringLiteral("Wants a quote"));
    // No second "ATH\r" is sent, since Talk already closed the port.
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r")) << "the port was already closed";
}

// A lower-case "ok" is not accepted, so the wait runs to the 300 ms deadline. One OK answers the
// error message. The modem is hung up, nothing beeps, and the call window stays loaded with its
// port closed.
TEST_F(ModemTest, ReplyWithoutUpperCaseOkEndsOnlyAtTheDeadline) {
    useModem();
    modem.dialReply = "ATDT123;\r\r\nok\r\n";
    gModemReplyTimeoutMs = 300;
    dial(1);
    EXPECT_EQ(prompts.messageTexts().last(), QStringLiteral("error The modem did not answer"));
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(frmCallStatus::instance(), nullptr);
    ASSERT_NE(frmPhoneCall::instance(), nullptr);
    EXPECT_FALSE(frmPhoneCall::instance()->MSComm1->isOpen());
}

TEST_F(ModemTest, HangUpWhileDiallingEndsTheWaitAndLogsNothing) {
    useModem();
    // Runs inside the wait, before any reply: the status window shows "Dialling …" and the call
    // window is still hidden.
    modem.onDial = [] {
        ASSERT_NE(frmCallStatus::instance(), nullptr);
        EXPECT_EQ(frmCallStatus::instance()->windowTitle(), QStringLiteral("Dialling 123"));
        EXPECT_TRUE(frmCallStatus::instance()->isVisible());
        EXPECT_FALSE(frmPhoneCall::instance()->isVisible());
        press(frmCallStatus::instance(), "cmdHangUp");
    };
    // Hang Up ends the wait and sends "ATH\r". Only the dial question was asked and no diary line
    // is written.
    dial();
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    EXPECT_EQ(frmCallStatus::instance(), nullptr);
    frmPhoneCall* call = frmPhoneCall::instance();
    ASSERT_NE(call, nullptr) << "stays loaded for the next call";
    EXPECT_FALSE(call->isVisible());
    EXPECT_FALSE(call->MSComm1->isOpen());
    EXPECT_FALSE(call->Timer1->isActive());
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(lastDiaryEvent().isEmpty());

    // The next call uses the loaded window and sets it up again.
    gCallCancelled = false;
    modem.onDial = nullptr;
    modem.dialReply = kOkReply;
    // The same window is used again and set up anew, with the port open and the status window
    // back.
    dial();
    EXPECT_EQ(frmPhoneCall::instance(), call);
    EXPECT_TRUE(call->MSComm1->isOpen());
    ASSERT_NE(frmCallStatus::instance(), nullptr);
    EXPECT_EQ(frmCallStatus::instance()->windowTitle(), QStringLiteral("Connecting to 123"));
}

TEST_F(ModemTest, StatusWindowCloseBoxHangsUpAsHangUpDoes) {
    useModem();
    // Closing the status window during the wait acts as Hang Up does.
    modem.onDial = [] { frmCallStatus::instance()->close(); };
    dial();
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    EXPECT_EQ(frmCallStatus::instance(), nullptr);
    EXPECT_FALSE(frmPhoneCall::instance()->MSComm1->isOpen());
}

TEST_F(ModemTest, TalkBeforeTheModemConfirmsKeepsTheLoadCaptions) {
    useModem();
    // Talk is pressed before any reply, so no error box follows and the window keeps the captions
    // it loaded with.
    modem.onDial = [] { press(frmCallStatus::instance(), "cmdTalk"); };
    dial();
    EXPECT_EQ(prompts.records.size(), 1u) << "no error after the confirmation";
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    frmPhoneCall* call = frmPhoneCall::instance();
    ASSERT_NE(call, nullptr);
    EXPECT_TRUE(call->isVisible());
    EXPECT_EQ(call->frameTalking->title(), QStringLiteral("Talking on the Phone"));
    EXPECT_EQ(call->txtName->text(), QStringLiteral("Alice Brown"));

    // Done right away logs 0 minutes and, since the details box was never edited, its loaded text.
    press(call, "cmdDone");
    const QStringList event = lastDiaryEvent();
    ASSERT_GE(event.size(), kDiaryFieldCount);
    EXPECT_EQ(event[4], QStringLiteral("0"));
    EXPECT_EQ(event[7], QStringLiteral("Talking on the Phone"));
    EXPECT_EQ(event[14], QStringLiteral("enter notes here"));
}

TEST_F(ModemTest, HeadsetKeepsTheLineUntilCancelWhichLogsNothing) {
    useModem();
    modem.dialReply = kOkReply;
    dial();
    // The headset keeps the line: the port stays open, no "ATH\r" is sent, and gCallStartTime
    // takes the test clock's time.
    press(frmCallStatus::instance(), "cmdEarpiece");
    frmPhoneCall* call = frmPhoneCall::instance();
    EXPECT_TRUE(call->isVisible());
    EXPECT_TRUE(call->MSComm1->isOpen());
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\r"));
    EXPECT_EQ(gCallStartTime, QStringLiteral("10:30:00"));

    // Cancel hangs up, sets gCallCancelled and writes no diary line.
    press(call, "cmdCancel");
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(frmPhoneCall::instance(), nullptr);
    EXPECT_TRUE(lastDiaryEvent().isEmpty());
}

TEST_F(ModemTest, CallWindowCloseBoxHangsUpWithoutLogging) {
    useModem();
    modem.dialReply = kOkReply;
    dial();
    press(frmCallStatus::instance(), "cmdEarpiece");
    // The call window's close box acts as Cancel does.
    frmPhoneCall::instance()->close();
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(frmPhoneCall::instance(), nullptr);
    EXPECT_TRUE(lastDiaryEvent().isEmpty());
}

TEST_F(ModemTest, ClockTickClosesTheCallWindowOnceTheCallIsCancelled) {
    frmPhoneCall* call = frmPhoneCall::load();
    // A tick before StartCallClock changes nothing.
    call->Timer1_Timer();
    EXPECT_EQ(call->lblCallLength[0]->text(), QStringLiteral("00:00:00")) << "idle until started";
    call->StartCallClock();
    gCallCancelled = true;
    // Once the call is cancelled, a tick on a started clock closes and deletes the window.
    call->Timer1_Timer();
    EXPECT_EQ(frmPhoneCall::instance(), nullptr);
}

TEST_F(ModemTest, CallIsLoggedForTheDialledContactWhenTheCurrentOneChanges) {
    useModem();
    modem.dialReply = kOkReply;
    dial();
    // The current contact changes after dialling, yet the diary line still names the contact that
    // was dialled.
    gCurrentIndex = 2;
    press(frmCallStatus::instance(), "cmdTalk");
    press(frmPhoneCall::instance(), "cmdDone");
    const QStringList event = lastDiaryEvent();
    ASSERT_GE(event.size(), kDiaryFieldCount);
    EXPECT_EQ(event[6], QStringLiteral("Alice Brown"));
}

TEST_F(ModemTest, PortThatCannotOpenIsReportedAndTheStatusWindowStays) {
    // A device path that does not exist makes opening the port fail.
    WriteINI(QStringLiteral("phone"), QStringLiteral("modemPort"), QStringLiteral("3"), gIniFile);
    WriteINI(QStringLiteral("phone"), QStringLiteral("modemDevice"), path(QStringLiteral("no-such-tty")),
             gIniFile);
    // Two OKs answer the two messages after the dial question: the port message and an "error "
    // message with some text after it.
    dial(2);
    const QStringList texts = prompts.messageTexts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[1],
              QStringLiteral(
                  "Cant Dial the modem on Comm Port #3\r\nChange the CommPort property to another port."));
    EXPECT_TRUE(texts[2].startsWith(QStringLiteral("error "))) << texts[2].toStdString();
    EXPECT_GT(texts[2].size(), 6);
    // The status window stays, still showing "Dialling 123".
    ASSERT_NE(frmCallStatus::instance(), nullptr);
    EXPECT_EQ(frmCallStatus::instance()->windowTitle(), QStringLiteral("Dialling 123"));
    EXPECT_TRUE(frmCallStatus::instance()->isVisible());
}

TEST_F(ModemTest, CallWindowsStayUsableOverAModalWindow) {
    useModem();
    modem.dialReply = kOkReply;
    // A modal dialog is shown first; the call windows are given it as parent, yet stay top-level
    // windows, so they remain usable over it.
    QDialog card;
    card.setModal(true);
    card.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &card);
    dial();
    ASSERT_NE(frmCallStatus::instance(), nullptr);
    EXPECT_EQ(frmCallStatus::instance()->parentWidget(), &card);
    EXPECT_TRUE(frmCallStatus::instance()->isWindow());
    press(frmCallStatus::instance(), "cmdTalk");
    EXPECT_EQ(frmPhoneCall::instance()->parentWidget(), &card);
    EXPECT_TRUE(frmPhoneCall::instance()->isVisible());
    // Deleted while the dialog, its parent, still exists.
    delete frmPhoneCall::instance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Save Call Details while the diary write shows a box, which runs the event loop as a real box does:
// the call clock's tick under it must not close the window whose handler is still running. The
// window closes once, after the write.
TEST_F(ModemTest, DoneOnTheFirstRunAsksForTheDiaryFolderAndWritesTheCall) {
    // With no stored diary folder, Done asks for one, and the answer given is the test folder
    // itself.
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), QString(), gIniFile);
    gDiaryDataPath.clear();
    EXPECT_EQ(doneWhileTheClockTicks([this] { prompts.answerInput(platform::context().folder); }), 1);
    ASSERT_EQ(prompts.records.size(), 2u);
    // The second record is the folder question, after the dial question.
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Zelmo Softwares Diary - Path for Datafiles"));
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
    // The month file lies directly in the folder that was answered, not in diary/.
    const QStringList event = lastDiaryEvent(QStringLiteral("D202603.dat"));
    ASSERT_GE(event.size(), kDiaryFieldCount);
    EXPECT_EQ(event[6], QStringLiteral("Alice Brown"));
    EXPECT_EQ(event[7], QStringLiteral("Phone# 123"));
    EXPECT_EQ(event[14], QStringLiteral("Wants a quote"));
}

TEST_F(ModemTest, DoneWithAMonthFileThatCannotBeWrittenSaysSoAndClosesOnce) {
    // A folder where the month file should be: it can be neither numbered nor appended to.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("diary/D202603.dat"))));
    // Two OKs: the box about reading the ID from the month file, then the box about writing the
    // event.
    EXPECT_EQ(doneWhileTheClockTicks([this] {
                  prompts.answer(MsgAnswer::OK); // the ID cannot be read from it
                  prompts.answer(MsgAnswer::OK); // the event cannot be written
              }),
              1);
    // The dial question plus the two boxes; the last one is the write failure.
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[2].title, QStringLiteral("Problem saving diary record"));
    EXPECT_TRUE(gCallCancelled);
    EXPECT_EQ(modem.received(), QByteArray("ATDT123;\rATH\r"));
}

// The main window dials its working copy of the current contact; a click on another contact while
// the modem dials changes that copy, but the call stays with the contact dialled.
TEST_F(ModemTest, CallNamesTheDialledContactWhenAnotherBecomesCurrentWhileDialling) {
    useModem();
    modem.dialReply = kOkReply;
    gCurrentContact = gContacts[1];
    // During the wait, the working copy that PhoneContact was given by reference becomes the
    // second contact.
    modem.onDial = [] { gCurrentContact = gContacts[2]; };
    prompts.answer(MsgAnswer::Yes);
    PhoneContact(QStringLiteral("123"), gCurrentContact);
    frmPhoneCall* call = frmPhoneCall::instance();
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(call->txtName->text(), QStringLiteral("Alice Brown"));
    EXPECT_EQ(call->windowTitle(), QStringLiteral("Phone call to Alice Brown"));
    // The call window's own record still names the first contact, so the call does not read the
    // working copy again after dialling.
    EXPECT_EQ(call->callContact().KnownAs, QStringLiteral("Alice Brown"));
}

namespace {

// Add shows the real card for a new contact; the user types a name and a number, dials it from the
// card and saves the call's notes while the card is still open.
class CallFromANewContactsCard : public tovik::test::CardTest {
protected:
    // A table holding one saved contact, a contacts file with only a header line for the save to
    // write to, a diary folder and the modem port, set up as ModemTest does.
    void SetUp() override {
        CardTest::SetUp();
        makeTable({{"Acme", "Ann", ""}}, 1);
        writeFile(QStringLiteral("Contacts.lis"), "ID\x1fKnownAs\x1f\r\n");
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("diary"))));
        gDiaryDataPath = path(QStringLiteral("diary/"));
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), gDiaryDataPath, gIniFile);
        ResetDiaryPaths();
        ASSERT_FALSE(modem.device.isEmpty()) << "no pseudo-terminal";
        WriteINI(QStringLiteral("phone"), QStringLiteral("modemPort"), QStringLiteral("1"), gIniFile);
        WriteINI(QStringLiteral("phone"), QStringLiteral("modemDevice"), modem.device, gIniFile);
        modem.dialReply = kOkReply;
        gCallCancelled = false;
        gCallStartTime = QStringLiteral("NOT SET");
        gModemReplyTimeoutMs = 5000;
    }
    // The call windows are deleted before the card fixture's teardown destroys the card.
    void TearDown() override {
        delete frmPhoneCall::instance();
        delete frmCallStatus::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gCallCancelled = false;
        gCallStartTime = QStringLiteral("NOT SET");
        CardTest::TearDown();
    }

    // Types the name and a work number, dials it, talks on the handset and saves the call's notes;
    // the card is closed by close, before the call ends or after; between runs after the card closed
    // and before the call's notes are saved.
    void callThenClose(QPushButton* frmContactCard::*close, bool doneAfterClose = false,
                       const std::function<void(frmPhoneCall*)>& between = {}) {
        using tovik::test::userClick;
        // Set inside the modal callback and used after AddNewContact returns, so it must show
        // whether the window still exists.
        QPointer<frmPhoneCall> call;
        // Types the notes and presses Done; each time, the call window is gone afterwards.
        const auto done = [&] {
            ASSERT_NE(call, nullptr);
            call->txtDetails->selectAll();
            QTest::keyClicks(call->txtDetails, QStringLiteral("Wants a quote"));
            userClick(call->cmdDone);
            EXPECT_EQ(frmPhoneCall::instance(), nullptr);
        };
        // Runs once AddNewContact shows the card modally.
        tovik::test::onNextModal([&](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr);
            card->txtKnownAs->selectAll();
            QTest::keyClicks(card->txtKnownAs, QStringLiteral("Nina"));
            QTabBar* tabs = card->tbsOptions->tabBar();
            // The Phone tab is shown so that the phone box and its button can take real input.
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center()); // "Phone"
            QTest::keyClicks(card->txtPhone[0], QStringLiteral("123"));
            prompts.answer(MsgAnswer::Yes); // "Dial phone number '123' ?"
            // Button 11 dials phone box 0.
            userClick(card->cmdMakeContact[11]);
            ASSERT_NE(frmCallStatus::instance(), nullptr);
            userClick(frmCallStatus::instance()->cmdTalk);
            call = frmPhoneCall::instance();
            ASSERT_NE(call, nullptr);
            EXPECT_EQ(call->windowTitle(), QStringLiteral("Phone call to Nina")) << "the name typed";
            if (!doneAfterClose) {
                done();
                // Done while the card is open writes nothing yet; the event waits for the card to
                // be saved.
                EXPECT_TRUE(QDir(path(QStringLiteral("diary"))).entryList(QDir::Files).isEmpty())
                    << "held until the card saves";
                // The card is closed two hours later: the call keeps the time it ended.
                clock.time = clock.time.addSecs(2 * 3600);
            } else {
                // Renamed before closing, so a call saved after the close must carry the saved
                // name.
                card->txtKnownAs->selectAll();
                QTest::keyClicks(card->txtKnownAs, QStringLiteral("Nina Stone"));
            }
            userClick(card->*close);
        });
        // Shows the card and returns whether the contact was saved.
        saved = AddNewContact();
        if (doneAfterClose) {
            // The call window stays open after the card.
            ASSERT_NE(call, nullptr);
            EXPECT_TRUE(call->isVisible());
            // Runs after the card has closed, with the call window still open.
            if (between) between(call);
            // Done is pressed only if between left the call window open.
            if (call && call->isVisible()) done();
        }
    }

    QByteArray diary() { return readFile(QStringLiteral("diary/D202603.dat")); }

    FakeModem modem;
    bool saved = false;
};

} // namespace

// Saved: the call goes into the history under the name the contact is saved with.
TEST_F(CallFromANewContactsCard, IsWrittenWithTheSaveUnderTheSavedName) {
    callThenClose(&frmContactCard::cmdSave);
    ASSERT_TRUE(saved);
    // The new contact is element 2, saved under the typed name, and the diary holds exactly one
    // line for its call.
    ASSERT_EQ(gNumContacts, 2);
    EXPECT_EQ(gContacts[2].KnownAs, QStringLiteral("Nina"));
    QStringList lines;
    ReadDiaryFileLines(path(QStringLiteral("diary/D202603.dat")), lines);
    lines.removeAll(QString());
    ASSERT_EQ(lines.size(), 1) << diary().toStdString();
    const QStringList event = lines[0].split(QChar(31));
    ASSERT_GE(event.size(), kDiaryFieldCount);
    EXPECT_EQ(event[1], QStringLiteral("20260315"));
    // The ending time of the call, taken two hours before the card was saved.
    EXPECT_EQ(event[3], QStringLiteral("1030")) << "the time the call ended, not the save's";
    EXPECT_EQ(event[6], QStringLiteral("Nina"));
    EXPECT_EQ(event[7], QStringLiteral("Phone# 123"));
    EXPECT_EQ(event[14], QStringLiteral("Wants a quote"));
    // The save also adds an audit line for the new contact.
    EXPECT_TRUE(readFile(QStringLiteral("audit.log")).endsWith(",Added contact Nina\r\n"));
    EXPECT_TRUE(gContactsChanged);
}

// Cancelled: the contact was never added, and its call is in no history.
TEST_F(CallFromANewContactsCard, GoesWithTheContactWhenTheCardIsCancelled) {
    // After cancelling, the table is unchanged, no diary file exists, the audit log is empty and
    // gContactsChanged is false.
    const ContactTable before = gContacts;
    callThenClose(&frmContactCard::cmdCancel);
    EXPECT_FALSE(saved);
    EXPECT_EQ(gNumContacts, 1);
    ASSERT_EQ(gContacts.size(), before.size());
    EXPECT_EQ(gContacts[1], before[1]);
    EXPECT_TRUE(QDir(path(QStringLiteral("diary"))).entryList(QDir::Files).isEmpty()) << diary().toStdString();
    EXPECT_EQ(readFile(QStringLiteral("audit.log")), QByteArray());
    EXPECT_FALSE(gContactsChanged);
}

// A call ended after the card closed: logged under the saved name, or not at all for a contact that
// was never added.
TEST_F(CallFromANewContactsCard, EndedAfterTheCardClosedIsLoggedOnlyForASavedContact) {
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "saved" : "cancelled");
        // Done comes after the card closes: for a cancelled card no diary file is written; for a
        // saved one the line carries the name the contact was saved with.
        callThenClose(save ? &frmContactCard::cmdSave : &frmContactCard::cmdCancel, true);
        EXPECT_EQ(saved, save);
        if (save) {
            QStringList lines;
            ReadDiaryFileLines(path(QStringLiteral("diary/D202603.dat")), lines);
            lines.removeAll(QString());
            ASSERT_EQ(lines.size(), 1) << diary().toStdString();
            EXPECT_EQ(lines[0].split(QChar(31)).value(6), QStringLiteral("Nina Stone")) << "the name saved";
        } else {
            EXPECT_TRUE(QDir(path(QStringLiteral("diary"))).entryList(QDir::Files).isEmpty())
                << diary().toStdString();
        }
    }
}

// The call of a contact whose card was cancelled stays the call of no one, though the next Add hands
// out the same ID: saved after that contact's save, or while its card is open, it goes into no history.
TEST_F(CallFromANewContactsCard, OfACancelledCardGoesToNoLaterContactOfTheSameID) {
    for (const bool whileTheNextCardIsOpen : {false, true}) {
        SCOPED_TRACE(whileTheNextCardIsOpen ? "saved while the next card is open" : "saved after the next Add");
        QString ninasID;
        // Inside between, the cancelled call's contact ID is noted and a second Add runs. That Add
        // hands out the same ID, and the cancelled call's notes are saved either during its card
        // or after it.
        callThenClose(&frmContactCard::cmdCancel, true, [&](frmPhoneCall* call) {
            ninasID = call->callContact().ID;
            tovik::test::onNextModal([&](QWidget* modal) {
                auto* card = qobject_cast<frmContactCard*>(modal);
                ASSERT_NE(card, nullptr);
                card->txtKnownAs->selectAll();
                QTest::keyClicks(card->txtKnownAs, QStringLiteral("Bob Other"));
                if (whileTheNextCardIsOpen) {
                    call->txtDetails->selectAll();
                    QTest::keyClicks(call->txtDetails, QStringLiteral("Wants a quote"));
                    tovik::test::userClick(call->cmdDone);
                }
                tovik::test::userClick(card->cmdSave);
            });
            ASSERT_TRUE(AddNewContact());
            ASSERT_EQ(gNumContacts, 2);
            EXPECT_EQ(gContacts[2].KnownAs, QStringLiteral("Bob Other"));
            EXPECT_EQ(gContacts[2].ID, ninasID) << "the fixture should give the next Add the same ID";
        });
        // Neither round writes a diary file, so the call is not matched to the later contact by
        // its ID.
        EXPECT_FALSE(saved);
        EXPECT_EQ(frmPhoneCall::instance(), nullptr);
        EXPECT_TRUE(QDir(path(QStringLiteral("diary"))).entryList(QDir::Files).isEmpty()) << diary().toStdString();
        // Set back for the next round: the table holds Acme alone again.
        makeTable({{"Acme", "Ann", ""}}, 1);
        QFile::remove(path(QStringLiteral("audit.log")));
        QFile::remove(path(QStringLiteral("diary/D202603.dat")));
    }
}

// The call window names the contact as its card shows it, whether the modem confirmed the dial or
// there is none and the user talks all the same: a new contact by the name typed, a saved contact
// renamed on the card, not yet saved, by its new name.
TEST_F(CallFromANewContactsCard, WindowNamesTheNameOnTheCard) {
    using tovik::test::userClick;
    const struct {
        const char* what;
        bool add;     // else the card of the saved contact Acme
        bool modem;   // else the port cannot be opened, and the two boxes are answered OK
        bool headset; // else the handset
    } cases[] = {
        {"a new contact, no modem, the headset", true, false, true},
        {"a new contact, no modem, the handset", true, false, false},
        {"a saved contact renamed, the modem, the handset", false, true, false},
        {"a saved contact renamed, no modem, the headset", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case either uses the modem or a device path that cannot be opened.
        WriteINI(QStringLiteral("phone"), QStringLiteral("modemDevice"),
                 c.modem ? modem.device : path(QStringLiteral("no-such-tty")), gIniFile);
        const QString name = c.add ? QStringLiteral("NewGuy1") : QStringLiteral("Acme Renamed");
        tovik::test::onNextModal([&](QWidget* modal) {
            auto* card = qobject_cast<frmContactCard*>(modal);
            ASSERT_NE(card, nullptr);
            card->txtKnownAs->selectAll();
            QTest::keyClicks(card->txtKnownAs, name);
            QTabBar* tabs = card->tbsOptions->tabBar();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center()); // "Phone"
            card->txtPhone[0]->selectAll();
            QTest::keyClicks(card->txtPhone[0], QStringLiteral("555 1234"));
            prompts.answer(MsgAnswer::Yes); // "Dial phone number '5551234' ?"
            // When the port cannot be opened, two OKs answer the port message and the error
            // message.
            if (!c.modem) {
                prompts.answer(MsgAnswer::OK); // "Cant Dial the modem on Comm Port #1 ..."
                prompts.answer(MsgAnswer::OK); // "error ..."
            }
            userClick(card->cmdMakeContact[11]);
            ASSERT_NE(frmCallStatus::instance(), nullptr);
            // cmdEarpiece is the headset and cmdTalk the handset.
            userClick(c.headset ? frmCallStatus::instance()->cmdEarpiece : frmCallStatus::instance()->cmdTalk);
            QPointer<frmPhoneCall> call = frmPhoneCall::instance();
            ASSERT_NE(call, nullptr);
            EXPECT_TRUE(call->isVisible());
            EXPECT_EQ(call->windowTitle(), QStringLiteral("Phone call to ") + name);
            EXPECT_EQ(call->txtName->text(), name) << "Talking to:";
            // The frame shows "Phone# " and the digits only when the modem confirmed the dial;
            // otherwise it keeps its loaded caption.
            EXPECT_EQ(call->frameTalking->title(),
                      c.modem ? QStringLiteral("Phone# 5551234") : QStringLiteral("Talking on the Phone"));
            // Cancel closes the call window without logging, and then the card is cancelled.
            userClick(call->cmdCancel);
            EXPECT_EQ(frmPhoneCall::instance(), nullptr);
            userClick(card->cmdCancel);
        });
        // A new contact's cancelled card makes AddNewContact return false; otherwise the saved
        // contact's card is shown through the hook.
        if (c.add)
            EXPECT_FALSE(AddNewContact());
        else
            gContactCardHook.showModal();
        // The rename was never saved, so the table still holds the one contact under its old name.
        EXPECT_EQ(gNumContacts, 1);
        EXPECT_EQ(gContacts[1].KnownAs, QStringLiteral("Acme"));
        // Deferred deletes run between cases, so the next case starts without the windows of this
        // one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
