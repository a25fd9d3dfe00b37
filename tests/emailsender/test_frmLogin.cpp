#include "MailWindowTest.h"
#include "modConfig.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace tovik::test {
namespace {

class SignOnTest : public MailWindowTest {};

const QString kPleaseEnter =
    QStringLiteral("Please enter your  username and password to connect to the internet");

TEST_F(SignOnTest, LoginDialogLooksAsItShould) {
    frmLogin* dialog = frmLogin::instance(window);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Login"));
    EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("lblLabels_0"))->text(), QStringLiteral("&User Name:"));
    EXPECT_EQ(control<QLabel>(dialog, QStringLiteral("lblLabels_1"))->text(), QStringLiteral("&Password:"));
    EXPECT_EQ(dialog->txtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog->chkSavePassword->text(), QStringLiteral("Save Username and Password"));
    EXPECT_EQ(dialog->chkSavePassword->toolTip(),
              QStringLiteral("Only the user name is saved; the password is never stored"));
    EXPECT_TRUE(dialog->cmdOK->isDefault());
    EXPECT_EQ(dialog->txtPassword->nextInFocusChain(), dialog->txtUserName);
    EXPECT_EQ(frmLogin::instance(window), dialog);
}

TEST_F(SignOnTest, FirstConnectStoresTheUserNameAndConnects) {
    QStringList seen;
    connectWith(kUser, kPassword, true, &seen);
    EXPECT_EQ(seen, (QStringList{QString(), QString()}));
    EXPECT_TRUE(TheMailService().isSignedOn());
    EXPECT_EQ(gUserName, kUser);
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("email"), QStringLiteral("username")), kUser);
    EXPECT_EQ(window->panelText(1), QStringLiteral("Connected .... ? "));
    EXPECT_EQ(buttons(), (Buttons{false, true, true, true}));
    EXPECT_TRUE(server.waitForLine(QStringLiteral("AUTH")));
    expectPasswordInNoFile(kPassword);
}

TEST_F(SignOnTest, StoredUserNameIsReadOnceWhenTheDialogIsFirstShown) {
    WriteINI(QStringLiteral("email"), QStringLiteral("username"), kUser, gIniFile);
    QStringList seen;
    prompts.answer(MsgAnswer::OK);
    connectWith(std::nullopt, std::nullopt, false, &seen); // Cancel
    EXPECT_EQ(seen, (QStringList{kUser, QString()}));

    WriteINI(QStringLiteral("email"), QStringLiteral("username"), QStringLiteral("other@example.org"),
             gIniFile);
    connectWith(std::nullopt, kPassword, true, &seen);
    EXPECT_EQ(seen, (QStringList{kUser, QString()}));
    EXPECT_TRUE(TheMailService().isSignedOn());
    EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("email"), QStringLiteral("username")), kUser);
}

TEST_F(SignOnTest, MissingUserNameOrPasswordSignsNothingOn) {
    struct Case {
        std::optional<QString> user, password;
        bool ok;
        QString stored; // what email.ini holds afterwards
    };
    for (const Case& c : {Case{kUser, QString(), true, kUser}, Case{QString(), kPassword, true, QString()},
                          Case{kUser, kPassword, false, QString()}}) {
        writeSmtpSettings();
        prompts.answer(MsgAnswer::OK);
        connectWith(c.user, c.password, c.ok);
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].text, kPleaseEnter);
        EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
        EXPECT_EQ(prompts.records[0].icon, MsgIcon::None);
        EXPECT_EQ(prompts.records[0].title, QStringLiteral("email"));
        prompts.records.clear();
        EXPECT_EQ(window->panelText(1), QStringLiteral("Trying to Connect..."));
        EXPECT_EQ(ReadINI(gIniFile, QStringLiteral("email"), QStringLiteral("username")), c.stored);
        EXPECT_FALSE(TheMailService().isSignedOn());
        EXPECT_EQ(buttons(), (Buttons{true, false, false, false}));
        delete gMainForm; // a fresh dialog reads email.ini again
        window = gMainForm = new frmMain;
    }
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(SignOnTest, RefusedSignOnIsReportedAndChangesNoButton) {
    const QString wrong = QStringLiteral("Wr0ng#pass");
    connectWith(kUser, wrong);
    EXPECT_FALSE(TheMailService().isSignedOn());
    EXPECT_EQ(server.authFailures(), 1);
    EXPECT_EQ(window->panelText(1),
              QStringLiteral("ERROR - cant Connect: Refused by the server: 535 5.7.8 Authentication "
                             "credentials invalid"));
    EXPECT_EQ(buttons(), (Buttons{true, false, false, false}));
    const QStringList log = fileLines(QStringLiteral("email.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("20260315,10:30:00,email,tester,TESTPC,Sign on failed: ")))
        << log[0].toStdString();
    expectPasswordInNoFile(wrong);

    connectOk(); // the user may try again
    EXPECT_EQ(buttons(), (Buttons{false, true, true, true}));
}

TEST_F(SignOnTest, PlainServerElsewhereIsRefusedBeforeThePasswordLeaves) {
    writeSmtpSettings(QStringLiteral("mail.example.com"), QStringLiteral("none"));
    connectWith(kUser, kPassword);
    EXPECT_EQ(window->panelText(1),
              QStringLiteral("ERROR - cant Connect: Refused to send the password without TLS to "
                             "mail.example.com: only a server on this computer may be used without TLS"));
    EXPECT_TRUE(fileLines(QStringLiteral("email.log")).value(0).contains(QLatin1String("without TLS")));
    EXPECT_EQ(server.connections(), 0);
}

// A Connect that fails says why in the status bar, after its own words, as email.log does: no
// server set, nothing listening where the server is set, a refused password. The window keeps its
// size for the longer text, which can be read whole by pointing at the panel, and the password shows
// nowhere.
TEST_F(SignOnTest, FailedConnectShowsWhyInTheStatusBar) {
    // A loopback port held by a socket that never listens: a connection to it is refused, and no other
    // test's server can take the port meanwhile.
    struct HeldPort {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ~HeldPort() { ::close(fd); }
    } held;
    ASSERT_GE(held.fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(held.fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(held.fd, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int closedPort = ntohs(address.sin_port);
    struct Case {
        const char* what;
        QByteArray ini;
        QString password;
        QString reason; // the whole reason, or a part of it that names what to fix
    } cases[] = {
        {"no [smtp] section", "[email]\r\nusername=\r\n", kPassword,
         "No mail server is set (email.ini, section smtp, key server)"},
        {"nothing listening",
         "[smtp]\r\nserver=127.0.0.1\r\nsecurity=none\r\nport=" + QByteArray::number(closedPort) + "\r\n",
         kPassword, "127.0.0.1 port " + QString::number(closedPort)},
        {"wrong password", QByteArray(), "Wr0ng#pass",
         "Refused by the server: 535 5.7.8 Authentication credentials invalid"},
    };
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QSize size = window->size();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.ini.isEmpty())
            writeSmtpSettings();
        else
            writeFile(QStringLiteral("email.ini"), c.ini);
        QFile::remove(path(QStringLiteral("email.log")));
        onNextModal([&c](QWidget* modal) {
            auto* login = qobject_cast<frmLogin*>(modal);
            ASSERT_NE(login, nullptr);
            login->txtUserName->setText(kUser);
            login->txtPassword->setText(c.password);
            userClick(login->cmdOK);
        });
        userClick(window->cmdConnect);

        const QStringList log = fileLines(QStringLiteral("email.log"));
        ASSERT_EQ(log.size(), 1);
        const QString logged = log[0].section(QStringLiteral("Sign on failed: "), 1);
        EXPECT_TRUE(logged.contains(c.reason)) << logged.toStdString();
        EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Connect: ") + logged);
        EXPECT_FALSE(window->panelText(1).contains(c.password));
        EXPECT_EQ(buttons(), (Buttons{true, false, false, false}));
        EXPECT_EQ(window->size(), size);
        const QLabel* panel = window->sbPanels[0];
        EXPECT_TRUE(panel->width() >= panel->fontMetrics().horizontalAdvance(panel->text()) ||
                    panel->toolTip() == panel->text())
            << "the panel cuts the text and nothing else shows it whole";
    }
    EXPECT_EQ(server.authFailures(), 1);
    EXPECT_EQ(busy.depth, 0);
}

// Sign Off forgets the password: the next Connect shows the user name but an empty password box, and
// a Return there signs nothing on; the password typed again does.
TEST_F(SignOnTest, SignOffForgetsThePasswordAndConnectAsksForItAgain) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    prompts.openForMs = 20;
    // Presses Connect and, in the login dialog, types password (if any) and presses Return; seen gets
    // the boxes' texts as the dialog opened.
    auto connectTyping = [this](const QString& password, QStringList& seen) {
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<frmLogin*>(modal);
            ASSERT_NE(dialog, nullptr);
            seen = {dialog->txtUserName->text(), dialog->txtPassword->text()};
            if (dialog->txtUserName->text().isEmpty()) QTest::keyClicks(dialog->txtUserName, kUser);
            QTest::keyClicks(dialog->txtPassword, password);
            QTest::keyClick(dialog->txtPassword, Qt::Key_Return);
        });
        userClick(window->cmdConnect);
    };
    QStringList seen;
    connectTyping(kPassword, seen);
    ASSERT_TRUE(TheMailService().isSignedOn()) << TheMailService().lastError().toStdString();
    const int firstSession = TheMailService().SessionID();
    userClick(window->cmdSignOff);
    EXPECT_FALSE(TheMailService().isSignedOn());
    EXPECT_EQ(buttons(), (Buttons{true, false, false, true})); // Send keeps its state
    EXPECT_TRUE(server.waitForLine(QStringLiteral("QUIT")));
    EXPECT_EQ(gPassword, QString());
    EXPECT_EQ(frmLogin::instance(window)->txtPassword->text(), QString());

    const int connections = server.connections();
    prompts.answer(MsgAnswer::OK);
    connectTyping(QString(), seen);
    EXPECT_EQ(seen, (QStringList{kUser, QString()}));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, kPleaseEnter);
    EXPECT_FALSE(TheMailService().isSignedOn());
    EXPECT_EQ(server.connections(), connections) << "a sign-on went out without a password typed";
    EXPECT_EQ(server.receivedCount(QStringLiteral("AUTH")), 1);

    connectTyping(kPassword, seen);
    EXPECT_EQ(seen, (QStringList{kUser, QString()}));
    EXPECT_TRUE(TheMailService().isSignedOn());
    EXPECT_NE(TheMailService().SessionID(), firstSession);
    EXPECT_EQ(server.receivedCount(QStringLiteral("AUTH")), 2);
    EXPECT_EQ(busy.depth, 0);
}

TEST_F(SignOnTest, LeavingTheProgramSignsOffAndForgetsThePassword) {
    window->show();
    connectOk();
    userChoose(window, QStringLiteral("mnuFileExit"));
    EXPECT_EQ(exitRequests, std::vector<int>{0});
    EXPECT_FALSE(TheMailService().isSignedOn());
    EXPECT_EQ(gPassword, QString());
    EXPECT_EQ(frmLogin::instance(window)->txtPassword->text(), QString());
}

enum class LeaveBy { FileExit, CloseBox };

class StalledSignOnTest : public SignOnTest, public ::testing::WithParamInterface<LeaveBy> {};

// The server takes the connection and never answers. The sign-on waits for it without holding up the
// window, and leaving the program cuts it at once instead of waiting for the time-out. The real exit
// request ends the process where it is called: by then the sign-on must be over, its worker joined
// and its failure logged, and nothing may be left to happen afterwards.
TEST_P(StalledSignOnTest, ServerThatNeverAnswersHoldsUpNeitherTheWindowNorTheEnd) {
    writeSmtpSettings(QStringLiteral("127.0.0.1"), QStringLiteral("none"), 3);
    server.setSilent(true);
    window->show();
    std::optional<int> workersAtTheEnd;
    QStringList logAtTheEnd;
    platform::setExitHandler([&](int code) {
        exitRequests.push_back(code);
        workersAtTheEnd = MailService::runningWorkers();
        logAtTheEnd = fileLines(QStringLiteral("email.log"));
    });
    bool leftDuringSignOn = false;
    QTimer whileSigningOn;
    QObject::connect(&whileSigningOn, &QTimer::timeout, [&]() {
        if (server.connections() == 0 || leftDuringSignOn) return;
        whileSigningOn.stop();
        userChoose(window, QStringLiteral("mnuContactSelectNone")); // the menus still work
        leftDuringSignOn = true;
        if (GetParam() == LeaveBy::FileExit)
            userChoose(window, QStringLiteral("mnuFileExit"));
        else
            window->close();
    });
    whileSigningOn.start(5);
    connectWith(kUser, kPassword);
    platform::setExitHandler([this](int code) { exitRequests.push_back(code); });

    EXPECT_TRUE(leftDuringSignOn) << "the window took no input while the sign-on waited";
    EXPECT_FALSE(TheMailService().isSignedOn());
    EXPECT_EQ(exitRequests, std::vector<int>{0});
    EXPECT_EQ(workersAtTheEnd, 0) << "a worker thread was still running when the program ended";
    ASSERT_EQ(logAtTheEnd.size(), 1) << "the sign-on's end was not logged before the program ended";
    EXPECT_TRUE(logAtTheEnd[0].contains(QLatin1String("Sign on failed: Stopped")))
        << logAtTheEnd[0].toStdString();
    EXPECT_EQ(fileLines(QStringLiteral("email.log")), logAtTheEnd) << "logged after the program ended";
    EXPECT_TRUE(QTest::qWaitFor([this]() { return server.openConnections() == 0; }, 5000))
        << "the waiting connection was not cut";
    EXPECT_EQ(busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, StalledSignOnTest, ::testing::Values(LeaveBy::FileExit, LeaveBy::CloseBox),
                         [](const ::testing::TestParamInfo<LeaveBy>& info) {
                             return std::string(info.param == LeaveBy::FileExit ? "FileExit" : "CloseBox");
                         });

// Signed on, the server becomes slow to answer QUIT. Sign Off and Exit still say it, but wait for the
// answer only about a second, never up to the time-out of 30 seconds, so a server that has hung cannot
// hold up the window.
TEST_F(SignOnTest, SignOffAndExitWaitForTheAnswerToQuitOnlyAboutASecond) {
    writeSmtpSettings(QStringLiteral("127.0.0.1"), QStringLiteral("none"), 30);
    window->show();
    int quits = 0;
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "File > Exit" : "Sign Off");
        server.setQuitDelay(0);
        connectOk();
        server.setQuitDelay(4000);
        if (exit)
            userChoose(window, QStringLiteral("mnuFileExit"));
        else
            userClick(window->cmdSignOff);
        EXPECT_FALSE(TheMailService().isSignedOn());
        ++quits;
        EXPECT_EQ(server.receivedCount(QStringLiteral("QUIT")), quits);
        EXPECT_TRUE(QTest::qWaitFor([this]() { return server.openConnections() == 0; }, 10000));
        EXPECT_EQ(server.closedBeforeTheAnswer(), quits) << "waited for the server's late answer";
        if (!exit) {
            EXPECT_EQ(buttons(), (Buttons{true, false, false, true}));
        }
    }
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

} // namespace
} // namespace tovik::test
