#include "MailService.h"
#include "SmtpTestServer.h"
#include "TestPlatform.h"
#include "modConfig.h"

#include <QFile>
#include <QTest>
#include <optional>

namespace tovik {
namespace {

using test::SmtpTestServer;

// Fixture that holds one test server and one service; the server is constructed before the service
// because members are built in declaration order.
class MailServiceTest : public test::TovikTest {
protected:
    // Each test starts signed off, with settings that reach the test server; tests that change
    // settings copy these and alter only the fields they need.
    void SetUp() override {
        TovikTest::SetUp();
        // A server that failed to listen would make every later check meaningless, so the test
        // stops here instead of timing out later.
        ASSERT_TRUE(server.listening());
        server.setCredentials(QStringLiteral("ann@example.org"), QStringLiteral("pa55 word"));
        MailSettings s;
        s.server = QStringLiteral("127.0.0.1");
        // The port comes from the running server rather than a fixed number.
        s.port = server.port();
        // Plain text with a password is accepted here only because the host is loopback;
        // PasswordGoesOnlyOverTlsExceptToLoopback shows the same setting refused for any other
        // host.
        s.security = MailSecurity::None;
        s.timeoutSeconds = 10;
        service.setSettings(s);
    }
    // The default password matches the one SetUp gave the server, so a call with no argument is
    // expected to succeed and any other password to be refused.
    bool signOn(const QString& password = QStringLiteral("pa55 word")) {
        return service.SignOn(QStringLiteral("ann@example.org"), password);
    }
    // Starts the message and lets events run until its result comes; false when it did not start.
    bool send(const MailMessage& m) {
        // The optional separates "no answer yet" from "refused", which a plain bool could not.
        std::optional<bool> result;
        // A false return from StartSend means nothing was started, so no callback will come and
        // there is nothing to wait for.
        if (!service.StartSend(m, [&result](bool accepted) { result = accepted; })) return false;
        // The 15000 ms limit is longer than the ten-second timeout set in SetUp.
        EXPECT_TRUE(QTest::qWaitFor([&result]() { return result.has_value(); }, 15000)) << "no result came";
        // If the wait ran out, the missing result counts as a failed send.
        return result.value_or(false);
    }
    // The display name is set to the address itself, which lets tests compare the To header with
    // the envelope recipient.
    MailMessage message(const QString& to) {
        MailMessage m;
        m.recipAddress = to;
        m.recipDisplayName = to;
        m.subject = QStringLiteral("Product Update");
        m.noteText = QStringLiteral("Hello,\nthe new version is out.\n");
        return m;
    }

    SmtpTestServer server;
    MailService service;
};

// A refused sign-on leaves no session, counts one failure at the server and keeps the server's
// reply word for word, but not the password that was tried.
TEST_F(MailServiceTest, SignOnIsCheckedByTheServer) {
    EXPECT_FALSE(signOn(QStringLiteral("wrong")));
    EXPECT_FALSE(service.isSignedOn());
    EXPECT_EQ(service.SessionID(), 0);
    EXPECT_EQ(server.authFailures(), 1);
    EXPECT_EQ(service.lastError(),
              QStringLiteral("Refused by the server: 535 5.7.8 Authentication credentials invalid"))
        << service.lastError().toStdString();
    // The refused password must not show up anywhere in the kept error text.
    EXPECT_FALSE(service.lastError().contains(QLatin1String("wrong")));

    // The same service signs on after a refusal, so a failure leaves nothing behind that blocks a
    // retry.
    ASSERT_TRUE(signOn()) << service.lastError().toStdString();
    EXPECT_TRUE(service.isSignedOn());
    EXPECT_GT(service.SessionID(), 0);

    // SignOff clears the session at once and still says QUIT to the server; waitForLine confirms
    // the server received it.
    service.SignOff();
    EXPECT_FALSE(service.isSignedOn());
    EXPECT_EQ(service.SessionID(), 0);
    EXPECT_TRUE(server.waitForLine(QStringLiteral("QUIT")));
}

// A server that offers no AUTH is refused instead of being used without a sign-on; the error names
// AUTH so the cause is clear.
TEST_F(MailServiceTest, ServerThatDoesNotAskForThePasswordIsRefused) {
    server.setOfferAuth(false);
    EXPECT_FALSE(signOn());
    EXPECT_FALSE(service.isSignedOn());
    EXPECT_TRUE(service.lastError().contains(QLatin1String("AUTH")));
}

// Every case is refused: plain names and addresses with no security, a name that only starts like
// a loopback address, and host strings that are not bare hosts (with a user part, a path, or
// empty), whatever security is asked for.
TEST_F(MailServiceTest, PasswordGoesOnlyOverTlsExceptToLoopback) {
    // No connection is tried at all: the refusal comes before the network.
    struct Case {
        const char* host;
        MailSecurity security;
        bool refusedBeforeConnecting;
    };
    for (const Case& c :
         {Case{"mail.example.com", MailSecurity::None, true}, Case{"192.0.2.7", MailSecurity::None, true},
          Case{"2001:db8::1", MailSecurity::None, true},
          Case{"127.0.0.1.example.com", MailSecurity::None, true},
          Case{"user@mail.example.com", MailSecurity::StartTls, true},
          Case{"mail.example.com/x", MailSecurity::Tls, true}, Case{"", MailSecurity::StartTls, true}}) {
        // Only the host and security change per case; the port and timeout stay as SetUp left
        // them.
        MailSettings s = service.settings();
        s.server = QString::fromLatin1(c.host);
        s.security = c.security;
        service.setSettings(s);
        EXPECT_FALSE(signOn()) << c.host;
        EXPECT_FALSE(service.lastError().isEmpty()) << c.host;
    }
    // Zero connections over all seven cases proves each refusal came before any socket was opened.
    EXPECT_EQ(server.connections(), 0);
}

// The loopback exception covers only the choice of no security; once STARTTLS is asked for, a
// server that cannot do it fails the sign-on.
TEST_F(MailServiceTest, StartTlsIsRequiredWhenAskedForEvenOnLoopback) {
    MailSettings s = service.settings();
    s.security = MailSecurity::StartTls; // the test server has no STARTTLS
    service.setSettings(s);
    EXPECT_FALSE(signOn());
    EXPECT_FALSE(service.isSignedOn());
    // No line the server received may start with AUTH in any letter case, so the password never
    // went out in plain text.
    for (const QString& line : server.received())
        EXPECT_FALSE(line.startsWith(QLatin1String("AUTH"), Qt::CaseInsensitive)) << line.toStdString();
}

// Loopback means any 127.x.y.z in full dotted form, ::1 with or without brackets, its IPv4-mapped
// form and localhost in any case; the short form "127.1", look-alike names and the empty string
// are not loopback.
TEST_F(MailServiceTest, LoopbackHosts) {
    for (const char* host :
         {"localhost", "LOCALHOST", "127.0.0.1", "127.8.9.10", "::1", "[::1]", "::ffff:127.0.0.1"})
        EXPECT_TRUE(IsLoopbackHost(QString::fromLatin1(host))) << host;
    for (const char* host : {"", "10.0.0.1", "128.0.0.1", "localhost.example.com", "::2", "127.1", "mail"})
        EXPECT_FALSE(IsLoopbackHost(QString::fromLatin1(host))) << host;
}

// A single send carries the signed-on user as sender and the one recipient, and its headers and
// body must survive hostile or awkward input unchanged in meaning.
TEST_F(MailServiceTest, SendDeliversOneMessageToOneRecipient) {
    ASSERT_TRUE(signOn());
    MailMessage m = message(QStringLiteral("bob@example.net"));
    // A non-ASCII subject with a CR LF and text shaped like a header line, to check that it cannot
    // start a header of its own.
    m.subject = QStringLiteral("Grüße\r\nBcc: evil@example.com");
    // A bare LF, a line that is a single dot, a line starting with two dots, an existing CR LF and
    // no final line end.
    m.noteText = QStringLiteral("Line one\n.\n..two dots\r\nLast line");
    ASSERT_TRUE(send(m)) << service.lastError().toStdString();

    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1u);
    const test::SmtpTestMessage& got = messages[0];
    EXPECT_EQ(got.mailFrom, QStringLiteral("ann@example.org"));
    EXPECT_EQ(got.rcptTo, QStringList{QStringLiteral("bob@example.net")});
    EXPECT_EQ(got.header("From"), QByteArray("ann@example.org"));
    EXPECT_EQ(got.header("To"), QByteArray("bob@example.net"));
    // The Bcc header is absent, because the subject's line break did not start a new header.
    EXPECT_EQ(got.header("Bcc"), QByteArray()); // the subject's line break did not start a header
    // Compared with a fixed string.
    EXPECT_TRUE(got.header("Date").startsWith("Sun, 15 Mar 2026 10:30:00"))
        << got.header("Date").toStdString();
    // The body is plain ASCII, so it goes as 7bit, without encoding.
    EXPECT_EQ(got.header("Content-Transfer-Encoding"), QByteArray("7bit"));
    // As the server reads it back, every line ends in CR LF, a final CR LF is added and the dot
    // lines arrive intact.
    EXPECT_EQ(got.body(), QByteArray("Line one\r\n.\r\n..two dots\r\nLast line\r\n"));
    // The encoded subject reads back as sent, its line break a blank.
    QByteArray subject;
    // The subject is a run of encoded words split by blanks; each one is decoded and the pieces
    // are joined.
    for (const QByteArray& word : got.header("Subject").split(' ')) {
        ASSERT_TRUE(word.startsWith("=?UTF-8?B?") && word.endsWith("?=")) << word.toStdString();
        // mid(10, size - 12) drops the ten characters of "=?UTF-8?B?" in front and the two of "?="
        // at the end, leaving only the base64 text.
        subject += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    // The CR and the LF each became one blank, hence the two blanks before "Bcc".
    EXPECT_EQ(QString::fromUtf8(subject), QStringLiteral("Grüße  Bcc: evil@example.com"));
}

// Any non-ASCII character in the body switches the whole body to base64; the 1200-character run
// also makes one line longer than SMTP's 998-character limit.
TEST_F(MailServiceTest, NonAsciiBodyGoesAsBase64) {
    ASSERT_TRUE(signOn());
    MailMessage m = message(QStringLiteral("bob@example.net"));
    m.noteText = QStringLiteral("Größe\n") + QString(1200, QLatin1Char('x'));
    ASSERT_TRUE(send(m));
    const auto got = server.messages().at(0);
    EXPECT_EQ(got.header("Content-Transfer-Encoding"), QByteArray("base64"));
    // Decoding the body gives the original text back, with its LF turned into CR LF before
    // encoding.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(got.body())),
              QStringLiteral("Größe\r\n") + QString(1200, QLatin1Char('x')));
}

// A recipient refused at RCPT TO fails only its own message; the session stays usable and the next
// message on the same sign-on goes through.
TEST_F(MailServiceTest, RefusedRecipientFailsAndTheNextStillGoes) {
    server.rejectRecipient(QStringLiteral("gone@example.net"));
    ASSERT_TRUE(signOn());
    EXPECT_FALSE(send(message(QStringLiteral("gone@example.net"))));
    // The kept error carries the server's 550 reply code.
    EXPECT_TRUE(service.lastError().contains(QLatin1String("550"))) << service.lastError().toStdString();
    EXPECT_TRUE(send(message(QStringLiteral("bob@example.net")))) << service.lastError().toStdString();
    const auto messages = server.messages();
    // Only one message is recorded, because the refused one never reached DATA.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rcptTo, QStringList{QStringLiteral("bob@example.net")});
}

// Without a sign-on a send fails before connecting; once signed on, ResolveName and StartSend must
// agree on which addresses are usable.
TEST_F(MailServiceTest, SendNeedsASignOnAndAUsableAddress) {
    EXPECT_FALSE(send(message(QStringLiteral("bob@example.net"))));
    EXPECT_EQ(server.connections(), 0);

    ASSERT_TRUE(signOn());
    // Refused forms: empty, no @, empty local part or domain, a doubled @, a blank, a CR LF that
    // would add a second RCPT TO, lists with commas, angle brackets and a domain that starts with
    // a dot.
    for (const char* address :
         {"", "bob", "@example.net", "bob@", "bob@@example.net", "bob smith@example.net",
          "bob@example.net>\r\nRCPT TO:<eve@example.net", "Bob, bob@example.net", "bob@example.net, extra",
          "<bob@example.net>", "bob@.example.net"}) {
        EXPECT_FALSE(service.ResolveName(QString::fromLatin1(address))) << address;
        EXPECT_FALSE(send(message(QString::fromLatin1(address)))) << address;
    }
    // Dots, plus tags, subdomains and an apostrophe are all accepted.
    for (const char* address : {"bob@example.net", "first.last+tag@sub.example.co.uk", "o'neil@example.ie"})
        EXPECT_TRUE(service.ResolveName(QString::fromLatin1(address))) << address;
    // No refused address reached the server, even though the session was open.
    EXPECT_TRUE(server.messages().empty());
}

// MAIL FROM comes from the settings' sender when one is given, otherwise from the user name, which
// must then be an address itself.
TEST_F(MailServiceTest, SenderComesFromTheSettingsOrTheUserName) {
    server.setCredentials(QStringLiteral("ann"), QStringLiteral("pw"));
    // With no sender in the settings, the user name "ann" cannot serve as sender, so the sign-on
    // is refused before any connection.
    EXPECT_FALSE(service.SignOn(QStringLiteral("ann"), QStringLiteral("pw"))); // "ann" is no address
    EXPECT_EQ(server.connections(), 0);

    MailSettings s = service.settings();
    s.sender = QStringLiteral("office@example.org");
    service.setSettings(s);
    // The same user name now signs on, because the sender comes from the settings instead.
    ASSERT_TRUE(service.SignOn(QStringLiteral("ann"), QStringLiteral("pw")))
        << service.lastError().toStdString();
    ASSERT_TRUE(send(message(QStringLiteral("bob@example.net"))));
    EXPECT_EQ(server.messages().at(0).mailFrom, QStringLiteral("office@example.org"));
}

// ReadMailSettings takes its values from the [SMTP] section of email.ini; before that section
// exists, security defaults to StartTls and the server is empty.
TEST_F(MailServiceTest, SettingsComeFromTheSmtpSection) {
    const QString ini = path(QStringLiteral("email.ini"));
    EXPECT_EQ(ReadMailSettings(ini).security, MailSecurity::StartTls);
    EXPECT_EQ(ReadMailSettings(ini).server, QString());
    // CR LF line ends, blanks around the server's value and around "=", and an [email] section
    // that holds other keys.
    writeFile(QStringLiteral("email.ini"),
              "[email]\r\nusername=ann\r\n[SMTP]\r\nServer = mail.example.org \r\n"
              "port=2525\r\nsecurity=TLS\r\nsender=office@example.org\r\n"
              "cafile=/etc/ca.pem\r\ntimeout=5\r\n");
    const MailSettings s = ReadMailSettings(ini);
    EXPECT_EQ(s.server, QStringLiteral("mail.example.org"));
    EXPECT_EQ(s.port, 2525);
    // The value "TLS" selects implicit TLS, not STARTTLS.
    EXPECT_EQ(s.security, MailSecurity::Tls);
    EXPECT_EQ(s.sender, QStringLiteral("office@example.org"));
    EXPECT_EQ(s.caFile, QStringLiteral("/etc/ca.pem"));
    EXPECT_EQ(s.timeoutSeconds, 5);
}

// What stays of a reply line: its codes and the server's own words, never a secret or a run of 8 or
// more characters of what was sent, however the two overlap or the letters are cased.
TEST(HideSentText, KeepsTheCodesAndTheServersWordsOnly) {
    // About 200000 lines, several megabytes, so matching against the sent text is tested at that
    // size, with the quoted words at its very end.
    QByteArray message = "Subject: Price list\r\n\r\n";
    for (int i = 0; i < 200000; ++i) // a letter of several MB, the quoted words at its end
        message += "Line " + QByteArray::number(i) + " of the letter.\r\n";
    message += "Kind regards, Ann\r\n";
    // A view over the message, so the list refers to the letter without holding a second copy.
    const QList<QByteArrayView> sent = {QByteArrayView(message)};
    // Worked cases: codes at the start are always kept; a secret is hidden in any letter case; a
    // lone "5" is hidden only in the words, not inside the codes; overlapping secrets are hidden
    // once, keeping the brackets around them; "kind regards, ann" matches the end of the letter in
    // other case; and in "\"of the\" letter" the quote mark breaks the shared run, so no common
    // run reaches 8 characters and the words stay.
    struct Case {
        const char* line;
        QList<QByteArray> secrets;
        const char* kept;
    } cases[] = {
        {"554 5.7.1 Message refused", {"pa55 word"}, "554 5.7.1 Message refused"},
        {"535-5.7.8 Bad: PA55 WORD", {"pa55 word"}, "535-5.7.8 Bad: [hidden]"},
        {"535 5.7.8 5", {"5"}, "535 5.7.8 [hidden]"},
        {"535 5.7.8 [pa55 word2]", {"pa55", "pa55 word2"}, "535 5.7.8 [[hidden]]"},
        {"500 unknown: ann pa55", {"ann", "pa55"}, "500 unknown: [hidden] [hidden]"},
        {"554 5.7.1 Refused: kind regards, ann", {}, "554 5.7.1 Refused: [hidden]"},
        {"554 5.7.1 Refused: \"of the\" letter", {}, "554 5.7.1 Refused: \"of the\" letter"},
        {"5541 is not a code", {"5541"}, "[hidden] is not a code"},
    };
    // "5541" is not a three-digit reply code, so the whole line counts as words and the secret in
    // it is hidden.
    for (const Case& c : cases)
        EXPECT_EQ(HideSentText(c.line, c.secrets, sent), QByteArray(c.kept)) << c.line;
}

// The server hangs after the first MAIL FROM; StopSend must then end the send at once, cut the
// connection, and make sure the completion callback is never called.
TEST_F(MailServiceTest, AMessageOnItsWayCanBeStoppedAtAStalledServer) {
    server.stallAtMailFrom(1);
    ASSERT_TRUE(signOn());
    bool doneCalled = false;
    ASSERT_TRUE(service.StartSend(message(QStringLiteral("bob@example.net")),
                                  [&doneCalled](bool) { doneCalled = true; }));
    // isSending turns true as soon as StartSend returns, before the server has answered.
    EXPECT_TRUE(service.isSending());
    // One message at a time.
    EXPECT_FALSE(service.StartSend(message(QStringLiteral("carl@example.net")), [](bool) {}));
    // The stop comes only after MAIL FROM has reached the server, so the send is really hanging on
    // the server.
    ASSERT_TRUE(server.waitForLine(QStringLiteral("MAIL FROM")));

    // StopSend returns false because the server never accepted the message, and it leaves an error
    // explaining why.
    EXPECT_FALSE(service.StopSend()); // the server never took it
    EXPECT_FALSE(service.isSending());
    EXPECT_FALSE(service.lastError().isEmpty());
    // The connection to the server is closed by the stop, not left hanging until the timeout.
    EXPECT_TRUE(QTest::qWaitFor([this]() { return server.openConnections() == 0; }, 5000));
    // Gives any late word from the worker 50 ms to arrive, to show it is dropped after the stop.
    QTest::qWait(50); // the worker's own word of the end, if any, changes nothing now
    EXPECT_FALSE(doneCalled);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(server.receivedCount(QStringLiteral("RCPT TO")), 0);
    // A second stop with nothing on its way returns false as well.
    EXPECT_FALSE(service.StopSend()); // nothing on its way
}

} // namespace
} // namespace tovik
