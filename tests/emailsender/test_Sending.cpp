/*
 * Exercises the main window's send commands against the SMTP test server: the rule for picking an
 * address out of a recipient line, bulk sends to ticked recipients with their question and closing
 * boxes, email.log and audit.log, the progress bar and status text, refusals whose quoted text
 * must stay hidden, and stops in the middle of a send. SendingTest calls the click handlers
 * directly and then waits until neither a bulk send nor a single message is running. LiveSendTest
 * shows the window, clicks for real, slows the server and keeps each box open for a moment, and
 * runs an action from a polling timer once the server reaches a chosen point. Box answers are
 * queued on prompts in the order the boxes will open, and each box shown is recorded for checks.
 * StoppedSendTest adds the four ways of stopping, which two parameterised suites run against a
 * hanging server and against a late end-of-data answer.
 */
#include "MailWindowTest.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <optional>

namespace tovik::test {
namespace {

// SetUp gives every test the same subject and two-line body, so the expected Subject header and CR
// LF body are fixed strings.
class SendingTest : public MailWindowTest {
protected:
    void SetUp() override {
        MailWindowTest::SetUp();
        window->txtSubject->setText(QStringLiteral("Product Update"));
        window->txtDetails->setPlainText(QStringLiteral("Dear customer,\nversion 2 is out."));
    }
    // One recipient item per line; a line starting with "-" is unticked.
    void setRecipients(const QStringList& lines) {
        window->lvContacts->clear();
        for (const QString& line : lines) {
            auto* item = new QTreeWidgetItem(window->lvContacts);
            const bool unticked = line.startsWith(QLatin1Char('-'));
            item->setText(0, unticked ? line.mid(1) : line);
            item->setCheckState(0, unticked ? Qt::Unchecked : Qt::Checked);
        }
    }
    // Run a send command, then let events run until no message is on its way.
    void sendChecked() {
        // Calls the handler directly; the boxes it opens take their answers from the prompts
        // queue.
        window->cmdSendChecked_Click();
        waitForSends();
    }
    void sendOne() {
        window->cmdSend_Click();
        waitForSends();
    }
    // Both flags are checked: a single send only sets the service's flag, and a bulk send can be
    // between two messages while neither message is running; the wait gives up after 20 s.
    static void waitForSends() {
        ASSERT_TRUE(
            QTest::qWaitFor([]() { return !IsBulkSendRunning() && !TheMailService().isSending(); }, 20000))
            << "the send did not finish";
    }
    // Lists the recipients of every message the server accepted, in the order the server received
    // them.
    QStringList sentTo() const {
        QStringList out;
        for (const auto& m : server.messages())
            out += m.rcptTo;
        return out;
    }
    QStringList logTexts() const { // the text part of each email.log line
        QStringList out;
        for (const QString& line : fileLines(QStringLiteral("email.log")))
            out.append(line.section(QLatin1Char(','), 5));
        return out;
    }
};

// The address is the trimmed text after the first comma; if there is no comma, or if the first
// part is itself an address, that first part is used instead.
TEST_F(SendingTest, RecipientAddressIsTheTrimmedTextAfterTheFirstCommaUnlessOnlyTheFirstPartIsOne) {
    struct Case {
        const char* line;
        const char* address;
    };
    // Case by case: the blanks go; everything after the first comma is kept, second comma and all;
    // no comma means the whole line; "Ann," gives an empty address; a leading address wins over a
    // trailing name; text after the comma is taken even when it is no address.
    for (const Case& c : {Case{"  Bob Jones ,  bob@example.net  ", "bob@example.net"},
                          Case{"Eve, eve@example.net, extra", "eve@example.net, extra"},
                          Case{"  dave@example.net ", "dave@example.net"}, Case{"Ann,", ""},
                          Case{"fred@example.net,Fred Smith", "fred@example.net"},
                          Case{"Ann,not an address", "not an address"}})
        EXPECT_EQ(RecipientAddress(QString::fromLatin1(c.line)), QString::fromLatin1(c.address)) << c.line;
}

// Six lines minus one unticked line gives 5 recipients in the question; the ", extra" address is
// refused before reaching the server and gone@ is refused at RCPT TO, so 5 - 2 = 3 are counted as
// sent.
TEST_F(SendingTest, BulkSendGoesToEachTickedRecipientAndCountsOnlyWhatWasSent) {
    connectOk();
    server.rejectRecipient(QStringLiteral("gone@example.net"));
    setRecipients({QStringLiteral("Bob Jones , bob@example.net "), QStringLiteral("-Carl, carl@example.net"),
                   QStringLiteral("dave@example.net"), QStringLiteral("Eve, eve@example.net, extra"),
                   QStringLiteral("Gone, gone@example.net"), QStringLiteral("Fay,fay@example.net")});
    // Yes answers the question, OK closes the closing box.
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    sendChecked();

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Send Emails to  5 recipients?"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Sending Multiple Emails"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::None);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Finished Sending Emails"));
    // The second paragraph, with the count of failures, appears only when at least one recipient
    // failed.
    EXPECT_EQ(prompts.records[1].text,
              QStringLiteral("Finished sending emails to the  3 contacts\r\n\r\n"
                             "Could not send to 2 recipients: see email.log for each one."));
    EXPECT_EQ(prompts.records[1].icon, MsgIcon::Exclamation);

    EXPECT_EQ(sentTo(), (QStringList{QStringLiteral("bob@example.net"), QStringLiteral("dave@example.net"),
                                     QStringLiteral("fay@example.net")}));
    for (const auto& m : server.messages()) {
        EXPECT_EQ(m.header("Subject"), QByteArray("Product Update"));
        // The To header matches the envelope address, because each message uses the address as its
        // own display name.
        EXPECT_EQ(m.header("To"), m.rcptTo.value(0).toUtf8()); // the address is its own display name
        EXPECT_EQ(m.body(), QByteArray("Dear customer,\r\nversion 2 is out.\r\n"));
    }
    const QStringList log = logTexts();
    // Seven log lines: a "Sending" line for each of the five tried, and a "Failed" line right
    // after each of the two that failed.
    ASSERT_EQ(log.size(), 7) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[0], QStringLiteral("Sending email to bob@example.net = Product Update"));
    EXPECT_EQ(log[1], QStringLiteral("Sending email to dave@example.net = Product Update"));
    EXPECT_EQ(log[2], QStringLiteral("Sending email to eve@example.net, extra = Product Update"));
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("Failed to send email to eve@example.net, extra : ")));
    EXPECT_EQ(log[4], QStringLiteral("Sending email to gone@example.net = Product Update"));
    EXPECT_TRUE(log[5].startsWith(QStringLiteral("Failed to send email to gone@example.net : ")));
    EXPECT_EQ(log[6], QStringLiteral("Sending email to fay@example.net = Product Update"));
    // One audit line for the whole run, counting only what the server took.
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")),
              QStringList{QStringLiteral("20260315,10:30:00,tester,TESTPC,Sent email to  3 Contacts. "
                                         "Subject = Product Update")});
    // The status counts every recipient tried, failures included, so it ends at 5 of 5.
    EXPECT_EQ(window->panelText(1), QStringLiteral("Sending Email  5 of  5"));
    EXPECT_TRUE(window->ProgressBar1->isHidden());
    EXPECT_EQ(buttons(), (Buttons{false, true, true, true}));
}

// Unticked lines take no part in the progress: with two ticked recipients the bar sees one change,
// to 50, and the status ends at "2 of 2".
TEST_F(SendingTest, ProgressFollowsTheTickedRecipientsOnly) {
    connectOk();
    setRecipients({QStringLiteral("-a@example.net"), QStringLiteral("-b@example.net"),
                   QStringLiteral("-c@example.net"), QStringLiteral("-d@example.net"),
                   QStringLiteral("E, e@example.net"), QStringLiteral("F, f@example.net")});
    QSignalSpy progress(window->ProgressBar1, &QProgressBar::valueChanged);
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    sendChecked();
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress[0][0].toInt(), 50);
    EXPECT_EQ(window->panelText(1), QStringLiteral("Sending Email  2 of  2"));
    // With no failure, the closing box has no second paragraph and shows the Information icon
    // instead of Exclamation.
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Finished sending emails to the  2 contacts"));
    EXPECT_EQ(prompts.records[1].icon, MsgIcon::Information);
    EXPECT_EQ(sentTo(), (QStringList{QStringLiteral("e@example.net"), QStringLiteral("f@example.net")}));
}

// A subject that still ends in ".txt", in any case and with trailing blanks, is refused with one
// box before any question, send or log line.
TEST_F(SendingTest, SubjectLeftWithItsTxtExtensionIsRefused) {
    connectOk();
    setRecipients({QStringLiteral("bob@example.net")});
    for (const char* subject : {"Product Update.TXT", "notes.txt", "Product Update.TXT  "}) {
        window->txtSubject->setText(QString::fromLatin1(subject));
        prompts.answer(MsgAnswer::OK);
        sendChecked();
        EXPECT_EQ(prompts.records.back().text,
                  QStringLiteral("You left the .TXT extension on the subject line !!"));
        EXPECT_EQ(prompts.records.back().title, QStringLiteral("email"));
    }
    // One refusal box for each of the three subjects.
    EXPECT_EQ(prompts.records.size(), 3u);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_FALSE(fileExists(QStringLiteral("email.log")));
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
}

// Answering No to the question leaves no message, no log, no progress and the same status text.
TEST_F(SendingTest, AnsweringNoSendsNothing) {
    connectOk();
    setRecipients({QStringLiteral("bob@example.net")});
    QSignalSpy progress(window->ProgressBar1, &QProgressBar::valueChanged);
    const QString status = window->panelText(1);
    prompts.answer(MsgAnswer::No);
    sendChecked();
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_FALSE(fileExists(QStringLiteral("email.log")));
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
    EXPECT_TRUE(window->ProgressBar1->isHidden());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(window->panelText(1), status);
}

// With nothing ticked the question is still asked, with a count of 0, and the audit line still
// records 0 contacts.
TEST_F(SendingTest, NoTickedRecipientStillAsksAndAuditsZero) {
    connectOk();
    setRecipients({QStringLiteral("-bob@example.net")});
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    sendChecked();
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Send Emails to  0 recipients?"));
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Finished sending emails to the  0 contacts"));
    EXPECT_TRUE(fileLines(QStringLiteral("audit.log"))
                    .value(0)
                    .endsWith(QStringLiteral("Sent email to  0 Contacts. Subject = Product Update")));
    EXPECT_TRUE(server.messages().empty());
}

// A single send takes the whole To box as the address without splitting it, writes no log or audit
// line when it succeeds, and leaves the connected status.
TEST_F(SendingTest, SingleSendUsesTheWholeToBox) {
    connectOk();
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    sendOne();
    ASSERT_EQ(sentTo(), QStringList{QStringLiteral("bob@example.net")});
    EXPECT_EQ(server.messages()[0].header("Subject"), QByteArray("Product Update"));
    EXPECT_FALSE(fileExists(QStringLiteral("email.log")));
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
    EXPECT_EQ(window->panelText(1), QStringLiteral("Connected .... ? "));

    // A name and an address are not split: that is no address, and the failure is shown.
    window->txtEmail->setText(QStringLiteral("Bob, bob@example.net"));
    sendOne();
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Send"));
    EXPECT_TRUE(
        logTexts().value(0).startsWith(QStringLiteral("Failed to send email to Bob, bob@example.net : ")));
}

// Send stays enabled after Sign Off, but pressing it sends nothing and shows the error.
TEST_F(SendingTest, SendAfterSignOffFailsVisibly) {
    connectOk();
    window->cmdSignOff_Click();
    ASSERT_TRUE(window->cmdSend->isEnabled());
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    sendOne();
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Send"));
}

// Goes through a refused sign-on, a failed single send, a bulk send with a refusal and the
// window's unload, each of which writes a file, and then finds neither password in any of them.
TEST_F(SendingTest, PasswordReachesNoLogOrSettingsFile) {
    connectWith(kUser, QStringLiteral("Wr0ng#pass")); // refused: logged
    connectOk();
    window->txtEmail->setText(QStringLiteral("not an address"));
    sendOne(); // failure: logged
    server.rejectRecipient(QStringLiteral("gone@example.net"));
    setRecipients({QStringLiteral("bob@example.net"), QStringLiteral("gone@example.net")});
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    sendChecked();
    window->Form_Unload();
    EXPECT_TRUE(fileExists(QStringLiteral("email.log")));
    EXPECT_TRUE(fileExists(QStringLiteral("audit.log")));
    EXPECT_TRUE(fileExists(QStringLiteral("email.ini")));
    expectPasswordInNoFile(kPassword);
    expectPasswordInNoFile(QStringLiteral("Wr0ng#pass"));
}

// Servers that quote what they were sent in their refusals: the lines of the sign-on (in the form
// sent, in another letter case or cut short) or the message. What the program keeps, logs and shows
// has the reply code, the enhanced status code and the server's own words, but neither the password
// in any form, nor a line the client sent in the sign-on, nor the letter.
TEST_F(SendingTest, RefusalsThatQuoteWhatTheClientSentKeepItHidden) {
    using Quote = SmtpTestServer::Quote;
    using Form = SmtpTestServer::QuoteForm;
    // The line that begins every sign-on refusal of the AuthLines cases.
    const QString failedInput = QStringLiteral("535-5.7.8 Authentication failed for input below ");
    // Each case names the AUTH mechanisms offered, what the server quotes back and in what form,
    // and the reply expected after "Refused by the server: ".
    struct Case {
        const char* mechanisms;
        Quote quote;
        Form form;
        QString reply; // the whole reply kept, or for a message its start
    } cases[] = {
        {"PLAIN LOGIN", Quote::AuthLines, Form::AsSent, failedInput + "535 5.7.8 [[hidden]]"},
        {"PLAIN", Quote::AuthLines, Form::LowerCase, failedInput + "535 5.7.8 [[hidden]]"},
        {"PLAIN", Quote::AuthLines, Form::First20Characters, failedInput + "535 5.7.8 [[hidden]]"},
        {"LOGIN", Quote::AuthLines, Form::UpperCase,
         failedInput + "535-5.7.8 [[hidden]] 535 5.7.8 [[hidden]]"},
        {"CRAM-MD5", Quote::AuthLines, Form::AsSent, failedInput + "535 5.7.8 [[hidden]]"},
        {"PLAIN", Quote::UnknownCommand, Form::AsSent, "500 Error: command \"[hidden]\" not recognized"},
        {"LOGIN", Quote::UnknownCommand, Form::LowerCase, "500 Error: command \"[hidden]\" not recognized"},
        {"PLAIN LOGIN", Quote::MessageText, Form::AsSent, "554 5.7.1 Message refused: [[hidden] "},
        {"PLAIN LOGIN", Quote::MessageText, Form::UpperCase, "554 5.7.1 Message refused: [[hidden] "},
    };
    // Pieces of the letter that must never show up in anything kept or shown.
    const QList<QByteArray> letter = {"Product Update", "Dear customer", "version 2 is out"};
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mechanisms) + ", quote " + std::to_string(static_cast<int>(c.quote)) +
                     ", form " + std::to_string(static_cast<int>(c.form)));
        // Removing email.log lets value(0) read this case's first log line.
        QFile::remove(path(QStringLiteral("email.log")));
        server.setAuthMechanisms(c.mechanisms);
        // Quoting is off while connectOk signs on, so in the message cases only the send is
        // refused.
        server.quoteInRefusals(Quote::None);
        // Lines received so far, so mid(lines) later takes only the lines of this case.
        const int lines = server.received().size();
        QString logged;
        if (c.quote == Quote::MessageText) {
            connectOk();
            server.quoteInRefusals(c.quote, c.form);
            sendOne();
            EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Send"));
            // Keeps the text after the failure prefix, that is, the reply as kept.
            logged =
                logTexts().value(0).section(QStringLiteral("Failed to send email to bob@example.net : "), 1);
            EXPECT_EQ(server.messages().size(), 0u);
            // Signs off so the next case starts with a fresh sign-on.
            window->cmdSignOff_Click();
        } else {
            server.quoteInRefusals(c.quote, c.form);
            connectWith(kUser, kPassword);
            ASSERT_FALSE(TheMailService().isSignedOn());
            logged = logTexts().value(0).section(QStringLiteral("Sign on failed: "), 1);
            EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Connect: ") + logged);
            // The first panel's tooltip carries the same text as the status panel, so it is
            // checked as well.
            EXPECT_EQ(window->sbPanels[0]->toolTip(), window->panelText(1));
        }
        const QString expected = QStringLiteral("Refused by the server: ") + c.reply;
        // A refused message's reply goes on after the hidden quote, so only its start is compared.
        if (c.quote == Quote::MessageText)
            EXPECT_TRUE(logged.startsWith(expected)) << logged.toStdString();
        else
            EXPECT_EQ(logged, expected);

        // What the client sent after AUTH, as the server received it, and the password's forms.
        QList<QByteArray> sent = letter;
        const QStringList received = server.received().mid(lines);
        // The AUTH line of this case's sign-on.
        const qsizetype auth = received.indexOf(QRegularExpression(QStringLiteral("AUTH .*")));
        ASSERT_GE(auth, 0) << "no sign-on";
        // The AUTH line names the first mechanism offered.
        EXPECT_TRUE(
            received[auth].contains(QString::fromLatin1(c.mechanisms).section(QLatin1Char(' '), 0, 0)))
            << received[auth].toStdString();
        // Four capital letters followed by a blank or the end of line mark the next SMTP command,
        // which ends the sign-on data.
        const QRegularExpression command(QStringLiteral("^[A-Z]{4}( |$)"));
        // Collects every line the client sent after AUTH and before that next command.
        for (qsizetype i = auth + 1; i < received.size() && !command.match(received[i]).hasMatch(); ++i)
            sent.append(received[i].toUtf8());
        // At least one sign-on line was collected, so the check below has something to look for.
        EXPECT_GT(sent.size(), letter.size());
        // Adds the password in its other forms to the strings that must not appear.
        sent += passwordForms(kPassword);
        for (const QString& shown : {window->panelText(1), window->sbPanels[0]->toolTip()})
            EXPECT_EQ(heldIn(shown.toUtf8(), sent), QByteArray()) << shown.toStdString();
        expectPasswordInNoFile(kPassword, sent);
    }
}

// A bulk send driven as a user drives it: the window on screen, real clicks, boxes that stay open for
// a moment with events running as real modal boxes do, and a server that takes its time over every
// message. Customers and Suppliers are lists of five; Offer and Notice are letters.
class LiveSendTest : public SendingTest {
protected:
    // The window already exists, so the lists are reloaded after writing the files; the 20 ms
    // delay at each MAIL FROM and the boxes kept open for 20 ms leave the event loop running
    // throughout a send.
    void SetUp() override {
        SendingTest::SetUp();
        QByteArray customers, suppliers;
        for (int i = 1; i <= 5; ++i) {
            customers +=
                "Customer " + QByteArray::number(i) + ",c" + QByteArray::number(i) + "@example.com\r\n";
            suppliers +=
                "Supplier " + QByteArray::number(i) + ",s" + QByteArray::number(i) + "@example.com\r\n";
        }
        writeFile(QStringLiteral("Customers.emailList"), customers);
        writeFile(QStringLiteral("Suppliers.emailList"), suppliers);
        writeFile(QStringLiteral("letters/Offer.TXT"), "Dear customer,\r\nour offer.\r\n");
        writeFile(QStringLiteral("letters/Notice.TXT"), "Please note.\r\n");
        // The list folder path ends in a slash.
        LoadFileNamesToListView(window->lvGroups, platform::context().folder + QLatin1Char('/'),
                                QStringLiteral("*.emailList"));
        LoadFileNamesToListView(window->lvFormLetter, gLettersDir, QStringLiteral("*.TXT"));
        window->resize(1100, 750);
        window->show();
        connectOk();
        userClickItem(window->lvGroups, QStringLiteral("Customers"));
        userClickItem(window->lvFormLetter, QStringLiteral("Offer"));
        // Choosing Customers ticks all five of its recipients.
        ASSERT_EQ(window->checkedRecipientCount(), 5);
        server.setMailFromDelay(20);
        prompts.openForMs = 20;
    }
    void TearDown() override {
        // Deletes the polling timer before the window and server are torn down, because its slot
        // uses both.
        delete m_watch;
        SendingTest::TearDown();
    }

    // Runs act once, from the event loop, as soon as the server has received count MAIL FROM commands.
    void whenServerHasMailFroms(int count, std::function<void()> act) {
        whenServer([this, count]() { return server.receivedCount(QStringLiteral("MAIL FROM")) >= count; },
                   std::move(act));
    }
    // The same, as soon as the server has count whole messages.
    void whenServerHasMessages(int count, std::function<void()> act) {
        whenServer([this, count]() { return static_cast<int>(server.messages().size()) >= count; },
                   std::move(act));
    }
    // A 5 ms timer polls ready from the event loop; it is stopped before act runs, so act runs
    // only once even if it runs the event loop itself, and m_acted is set only after act returns.
    void whenServer(std::function<bool()> ready, std::function<void()> act) {
        m_watch = new QTimer;
        QObject::connect(m_watch, &QTimer::timeout, [this, ready, act]() {
            if (!ready()) return;
            m_watch->stop();
            act();
            m_acted = true;
        });
        m_watch->start(5);
    }
    // Presses "Send to Checked Recipients" and lets events run until the send and the action given to
    // whenServerHasMailFroms are both over.
    void sendAndWait() {
        userClick(window->cmdSendChecked);
        ASSERT_TRUE(QTest::qWaitFor([this]() { return m_acted && !IsBulkSendRunning(); }, 30000))
            << "the send did not finish";
    }
    static QStringList addresses(char list, std::initializer_list<int> numbers) {
        QStringList out;
        for (int i : numbers)
            out.append(QLatin1Char(list) + QString::number(i) + QStringLiteral("@example.com"));
        return out;
    }
    void expectLetter(const char* subject, const char* body) const {
        for (const auto& m : server.messages()) {
            EXPECT_EQ(m.header("Subject"), QByteArray(subject));
            EXPECT_EQ(m.body(), QByteArray(body));
        }
    }
    // Builds the whole expected audit.log line for a count and a subject; the fixed fields match
    // those written under the test platform.
    QString auditLine(int count, const QString& subject) const {
        return QStringLiteral("20260315,10:30:00,tester,TESTPC,Sent email to  ") + QString::number(count) +
               QStringLiteral(" Contacts. Subject = ") + subject;
    }

    QTimer* m_watch = nullptr;
    bool m_acted = false;
};

// A list and a letter chosen while the send runs change the window but not the send: all five
// customers get Offer, and the log and audit name Offer.
TEST_F(LiveSendTest, ListAndLetterChosenDuringABulkSendChangeNothingItSends) {
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    // Waits for the second MAIL FROM, so the send is under way before the clicks.
    whenServerHasMailFroms(2, [this]() {
        userClickItem(window->lvGroups, QStringLiteral("Suppliers"));
        userClickItem(window->lvFormLetter, QStringLiteral("Notice"));
    });
    sendAndWait();

    EXPECT_EQ(sentTo(), addresses('c', {1, 2, 3, 4, 5}));
    expectLetter("Offer", "Dear customer,\r\nour offer.\r\n");
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")), QStringList{auditLine(5, QStringLiteral("Offer"))});
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Send Emails to  5 recipients?"));
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Finished sending emails to the  5 contacts"));
    const QStringList log = logTexts();
    ASSERT_EQ(log.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(log[i], QStringLiteral("Sending email to c%1@example.com = Offer").arg(i + 1));
    // The clicks took effect in the window all the same.
    EXPECT_EQ(window->txtSubject->text(), QStringLiteral("Notice"));
    EXPECT_EQ(window->recipientTexts().value(0), QStringLiteral("Supplier 1,s1@example.com"));
    // Every busy state begun during the send has ended.
    EXPECT_EQ(busy.depth, 0);
}

// Recipients appended to a list with printf '...\n' >> Friends.emailList, and lines appended to a
// letter with echo, are lines of their own: each recipient is listed and sent to by itself, and the
// letter's lines go out as lines.
TEST_F(LiveSendTest, LinesALinuxToolAppendedAreRecipientsAndLetterLinesOfTheirOwn) {
    // The first two lines end in CR LF and the last two in LF alone; each ends with a comma that
    // is trimmed from the shown text.
    writeFile(QStringLiteral("Friends.emailList"), "Ann Lee,ann@example.org,\r\nBo Ek,bo@example.org,\r\nDi "
                                                   "Ford,di@example.org,\nEd Gale,ed@example.org,\n");
    // The letter mixes CR LF and LF line ends as well.
    writeFile(QStringLiteral("letters/Welcome.TXT"), "Hello,\r\nwelcome.\r\nKind regards\nAnn\n");
    LoadFileNamesToListView(window->lvGroups, platform::context().folder + QLatin1Char('/'),
                            QStringLiteral("*.emailList"));
    LoadFileNamesToListView(window->lvFormLetter, gLettersDir, QStringLiteral("*.TXT"));
    userClickItem(window->lvGroups, QStringLiteral("Friends"));
    userClickItem(window->lvFormLetter, QStringLiteral("Welcome"));
    EXPECT_EQ(window->recipientTexts(), (QStringList{"Ann Lee,ann@example.org", "Bo Ek,bo@example.org",
                                                     "Di Ford,di@example.org", "Ed Gale,ed@example.org"}));
    EXPECT_EQ(window->checkedRecipientCount(), 4);
    EXPECT_EQ(window->txtDetails->toPlainText(), QStringLiteral("Hello,\nwelcome.\nKind regards\nAnn"));

    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    // A no-op action, only so that sendAndWait sees m_acted become true.
    whenServerHasMailFroms(1, []() {});
    sendAndWait();

    EXPECT_EQ(sentTo(),
              (QStringList{"ann@example.org", "bo@example.org", "di@example.org", "ed@example.org"}));
    // Every letter line, LF or CR LF, goes out as a CR LF line.
    expectLetter("Welcome", "Hello,\r\nwelcome.\r\nKind regards\r\nAnn\r\n");
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Finished sending emails to the  4 contacts"));
    // No recipient was logged as unusable.
    EXPECT_EQ(logTexts().filter(QStringLiteral("Not a usable")), QStringList());
}

// The server refuses the second recipient at RCPT TO and the fourth recipient's message at the end of
// its data, the third message it is sent. email.log gives each refusal in the server's words, and the
// closing message counts what the server took.
TEST_F(LiveSendTest, RefusalsAreLoggedInTheServersOwnWords) {
    server.rejectRecipient(QStringLiteral("c2@example.com"));
    server.refuseEndOfData(3);
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    // c2 also gets a MAIL FROM before its RCPT TO is refused, so five MAIL FROMs mark the last
    // recipient.
    whenServerHasMailFroms(5, []() {});
    sendAndWait();

    EXPECT_EQ(sentTo(), addresses('c', {1, 3, 5}));
    const QStringList log = logTexts();
    // The log runs: c1 Sending, c2 Sending, c2 Failed, c3 Sending, c4 Sending, c4 Failed, c5
    // Sending, so the failures sit at the third and sixth places.
    ASSERT_EQ(log.size(), 7) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[2],
              QStringLiteral("Failed to send email to c2@example.com : Refused by the server: 550 5.1.1 "
                             "No such user"));
    EXPECT_EQ(log[5],
              QStringLiteral("Failed to send email to c4@example.com : Refused by the server: 554 5.7.1 "
                             "Message refused"));
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text,
              QStringLiteral("Finished sending emails to the  3 contacts\r\n\r\n"
                             "Could not send to 2 recipients: see email.log for each one."));
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")), QStringList{auditLine(3, QStringLiteral("Offer"))});
    EXPECT_EQ(window->panelText(1), QStringLiteral("Sending Email  5 of  5"));
}

// The four ways a user can stop a running send.
enum class StopBy { FileExit, CloseBox, SignOff, DeletingTheWindow };

// A running send, stopped as a user would: File > Exit, the close box, Sign Off, or the window gone.
class StoppedSendTest : public LiveSendTest {
protected:
    // Deleting the window also clears the fixture's pointer and the global form pointer, so
    // nothing later uses the deleted window.
    void stop(StopBy how) {
        switch (how) {
        case StopBy::FileExit:
            userChoose(window, QStringLiteral("mnuFileExit"));
            break;
        case StopBy::CloseBox:
            window->close();
            break;
        case StopBy::SignOff:
            userClick(window->cmdSignOff);
            break;
        case StopBy::DeletingTheWindow:
            delete window;
            window = nullptr;
            gMainForm = nullptr;
            break;
        }
    }
};

// Runs the stalled-send test once for each way of stopping.
class StopMidSendTest : public StoppedSendTest, public ::testing::WithParamInterface<StopBy> {};

// The third message hangs at the server. Meanwhile the window keeps working, and each way of stopping
// ends the send at once with an audit line that counts the two messages the server took.
TEST_P(StopMidSendTest, StopsAStalledSendAtOnceAndAuditsWhatTheServerTook) {
    const StopBy how = GetParam();
    // The server hangs at the third MAIL FROM, which is c3's.
    server.stallAtMailFrom(3);
    QStringList auditWhenEnding;
    // Records each exit request and the audit.log lines as they stand at that moment.
    platform::setExitHandler([this, &auditWhenEnding](int code) {
        exitRequests.push_back(code);
        auditWhenEnding = fileLines(QStringLiteral("audit.log"));
    });
    prompts.answer(MsgAnswer::Yes);
    // Only Sign Off leaves the program running, so only it shows a closing box that needs an
    // answer.
    if (how == StopBy::SignOff) prompts.answer(MsgAnswer::OK);
    whenServerHasMailFroms(3, [this, how]() {
        // The send waits on the server, not the window: it repaints and takes clicks.
        EXPECT_EQ(window->panelText(1), QStringLiteral("Sending Email  2 of  5"));
        EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
        int paints = 0;
        // Counts paint events on the contacts viewport without consuming them, because it returns
        // false.
        struct PaintCounter : QObject {
            int* n;
            explicit PaintCounter(int* count) : n(count) {}
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint) ++*n;
                return false;
            }
        } paintCounter(&paints);
        window->lvContacts->viewport()->installEventFilter(&paintCounter);
        // Asks for a repaint, which happens only if the event loop is free while the send waits.
        window->lvContacts->viewport()->update();
        EXPECT_TRUE(QTest::qWaitFor([&paints]() { return paints > 0; }, 5000)) << "no repaint";
        // Removes the filter before paintCounter, a local, goes out of scope.
        window->lvContacts->viewport()->removeEventFilter(&paintCounter);
        userClickItem(window->lvGroups, QStringLiteral("Suppliers"));
        EXPECT_EQ(window->panelText(1), QStringLiteral("Selected  5 emails from Suppliers"));

        stop(how);
    });
    sendAndWait();
    // The earlier handler holds a reference to a local, so it is replaced before the test body
    // returns.
    platform::setExitHandler([this](int code) { exitRequests.push_back(code); });

    EXPECT_EQ(sentTo(), addresses('c', {1, 2}));
    expectLetter("Offer", "Dear customer,\r\nour offer.\r\n");
    // Three MAIL FROMs only: no recipient after c3 was tried.
    EXPECT_EQ(server.receivedCount(QStringLiteral("MAIL FROM")), 3); // nobody after the third
    EXPECT_TRUE(QTest::qWaitFor([this]() { return server.openConnections() == 0; }, 5000))
        << "the hanging connection was not cut";
    const QStringList audit{auditLine(2, QStringLiteral("Offer"))};
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")), audit);
    const QStringList log = logTexts();
    ASSERT_EQ(log.size(), 4) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[2], QStringLiteral("Sending email to c3@example.com = Offer"));
    EXPECT_EQ(log[3],
              QStringLiteral(
                  "Failed to send email to c3@example.com : Stopped before the server took the message"));
    EXPECT_EQ(busy.depth, 0);

    // File > Exit and the close box end the program with code 0; Sign Off and deleting the window
    // do not ask for an end.
    const bool ends = how == StopBy::FileExit || how == StopBy::CloseBox;
    EXPECT_EQ(exitRequests, ends ? std::vector<int>{0} : std::vector<int>{});
    if (ends) {
        EXPECT_EQ(auditWhenEnding, audit) << "the audit line came after the end";
    }
    if (how == StopBy::SignOff) {
        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[1].text,
                  QStringLiteral("Finished sending emails to the  2 contacts\r\n\r\n"
                                 "Could not send to 1 recipients: see email.log for each one.\r\n\r\n"
                                 "Stopped before the end of the list: 2 recipients were not tried."));
        EXPECT_EQ(buttons(), (Buttons{true, false, false, true}));
    } else {
        // Only the question was shown, because no closing box appears while the program ends.
        EXPECT_EQ(prompts.records.size(), 1u); // no closing message while the program ends
    }
    // Deleting the window leaves the session open; the other three ways sign off.
    EXPECT_EQ(TheMailService().isSignedOn(), how == StopBy::DeletingTheWindow); // the others sign off
}

// Names the cases in gtest's output; the array follows the order of the StopBy values, so it must
// change with the enum.
std::string stopName(const ::testing::TestParamInfo<StopBy>& info) {
    static const char* const names[] = {"FileExit", "CloseBox", "SignOff", "DeletingTheWindow"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Ways, StopMidSendTest,
                         ::testing::Values(StopBy::FileExit, StopBy::CloseBox, StopBy::SignOff,
                                           StopBy::DeletingTheWindow),
                         stopName);

// A stop at the third message's end of data, with the server's answer delayed by answerAfterMs.
struct EndOfDataCase {
    StopBy how;
    int answerAfterMs; // the server's answer to the third message's end of data
    bool counted;      // whether that message counts as sent
};

// Lets gtest print a case by its delay instead of as raw bytes.
void PrintTo(const EndOfDataCase& c, std::ostream* os) {
    *os << "answer after " << c.answerAfterMs << " ms";
}

// Runs the late-answer test for each listed combination of stop and delay.
class StopAtTheEndOfDataTest : public StoppedSendTest, public ::testing::WithParamInterface<EndOfDataCase> {};

// The server has the third message whole, and delivers it, but answers late. A stop at that moment waits
// about a second for the answer: an answer in time counts the message, a later one is cut off, and
// email.log says that the message may have been delivered all the same.
TEST_P(StopAtTheEndOfDataTest, AMessageTheServerHasWholeCountsWhenItsAnswerComesWithinASecond) {
    const EndOfDataCase c = GetParam();
    // Delays the answer to the third message's end of data.
    server.delayEndOfData(3, c.answerAfterMs);
    QStringList auditWhenEnding;
    std::optional<int> workersWhenEnding;
    platform::setExitHandler([&](int code) {
        exitRequests.push_back(code);
        auditWhenEnding = fileLines(QStringLiteral("audit.log"));
        // Also records how many worker threads are running when the program is asked to end.
        workersWhenEnding = MailService::runningWorkers();
    });
    prompts.answer(MsgAnswer::Yes);
    if (c.how == StopBy::SignOff) prompts.answer(MsgAnswer::OK);
    // Stops as soon as the server holds three whole messages, that is, while c3's answer is still
    // pending.
    whenServerHasMessages(3, [this, c]() { stop(c.how); });
    sendAndWait();
    platform::setExitHandler([this](int code) { exitRequests.push_back(code); });

    // The server delivers c3 in both cases; only the count and the log differ.
    EXPECT_EQ(sentTo(), addresses('c', {1, 2, 3})); // delivered, whatever the count says
    const int sent = c.counted ? 3 : 2;
    const QStringList audit{auditLine(sent, QStringLiteral("Offer"))};
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")), audit);
    const QStringList log = logTexts();
    ASSERT_EQ(log.size(), c.counted ? 3 : 4) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[2], QStringLiteral("Sending email to c3@example.com = Offer"));
    if (!c.counted) {
        EXPECT_EQ(log[3],
                  QStringLiteral("Failed to send email to c3@example.com : Stopped before the server "
                                 "answered; it had the whole message, so it may have been delivered"));
    }
    EXPECT_TRUE(QTest::qWaitFor([this]() { return server.openConnections() == 0; }, 5000));
    // The connection was closed before the answer only in the late case.
    EXPECT_EQ(server.closedBeforeTheAnswer(), c.counted ? 0 : 1);
    if (c.how == StopBy::SignOff) {
        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[1].text,
                  QStringLiteral("Finished sending emails to the  ") + QString::number(sent) +
                      QStringLiteral(" contacts") +
                      (c.counted ? QString()
                                 : QStringLiteral("\r\n\r\nCould not send to 1 recipients: see email.log "
                                                  "for each one.")) +
                      QStringLiteral("\r\n\r\nStopped before the end of the list: 2 recipients were not "
                                     "tried."));
        EXPECT_EQ(exitRequests, std::vector<int>{});
    } else {
        EXPECT_EQ(exitRequests, std::vector<int>{0});
        EXPECT_EQ(auditWhenEnding, audit) << "the audit line came after the end";
        // No worker thread may outlive the end of the program.
        EXPECT_EQ(workersWhenEnding, 0) << "a worker thread was still running when the program ended";
    }
    EXPECT_EQ(busy.depth, 0);
}

// Both delays are run with Sign Off and with File > Exit; the close box is run only with the
// answer in time.
INSTANTIATE_TEST_SUITE_P(Ways, StopAtTheEndOfDataTest,
                         ::testing::Values(EndOfDataCase{StopBy::FileExit, 300, true},
                                           EndOfDataCase{StopBy::CloseBox, 300, true},
                                           EndOfDataCase{StopBy::SignOff, 300, true},
                                           EndOfDataCase{StopBy::SignOff, 4000, false},
                                           EndOfDataCase{StopBy::FileExit, 4000, false}),
                         [](const ::testing::TestParamInfo<EndOfDataCase>& info) {
                             // Reuses stopName on the case's stop value and adds the outcome,
                             // which keeps the two FileExit and the two SignOff cases apart.
                             return stopName({info.param.how, info.index}) +
                                    (info.param.counted ? "_AnswerInTime" : "_AnswerTooLate");
                         });

// While a bulk send hangs at its first MAIL FROM, pressing the bulk send again or Send starts
// nothing, Connect is disabled, and File > Exit ends the run with an audit line of 0.
TEST_F(LiveSendTest, PressesDuringABulkSendStartNothingElse) {
    server.stallAtMailFrom(1);
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    // Unticking one of the five recipients makes Send visible, so it can be pressed.
    window->lvContacts->topLevelItem(4)->setCheckState(0, Qt::Unchecked); // shows "Send"
    ASSERT_TRUE(window->cmdSend->isVisible());
    prompts.answer(MsgAnswer::Yes);
    whenServerHasMailFroms(1, [this]() {
        userClick(window->cmdSendChecked); // no second question
        userClick(window->cmdSend);        // no single message beside the bulk send
        EXPECT_FALSE(window->cmdConnect->isEnabled());
        // Leaves 50 ms for any wrongly started message to reach the server before the counts are
        // checked.
        QTest::qWait(50); // time for a message wrongly started to reach the server
        userChoose(window, QStringLiteral("mnuFileExit"));
    });
    sendAndWait();
    // Only the first question was shown: the second press asked nothing and the exit showed no
    // closing box.
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(server.receivedCount(QStringLiteral("MAIL FROM")), 1);
    EXPECT_EQ(server.receivedCount(QStringLiteral("RCPT TO")), 0);
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")), QStringList{auditLine(0, QStringLiteral("Offer"))});
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

// A single message hanging at the server leaves the window usable; Sign Off then cuts the
// connection and the failure is logged and shown.
TEST_F(LiveSendTest, SingleSendToAStalledServerLeavesTheWindowWorkingUntilSignOffCutsIt) {
    server.stallAtMailFrom(1);
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    window->lvContacts->topLevelItem(4)->setCheckState(0, Qt::Unchecked); // shows "Send"
    userClick(window->cmdSend);
    ASSERT_TRUE(
        QTest::qWaitFor([this]() { return server.receivedCount(QStringLiteral("MAIL FROM")) == 1; }, 5000));
    // No log line yet, because the message is still on its way.
    EXPECT_FALSE(fileExists(QStringLiteral("email.log"))); // still on its way
    userClickItem(window->lvGroups, QStringLiteral("Suppliers"));
    EXPECT_EQ(window->panelText(1), QStringLiteral("Selected  5 emails from Suppliers"));
    userClick(window->cmdSignOff);
    EXPECT_TRUE(QTest::qWaitFor([this]() { return server.openConnections() == 0; }, 5000));
    EXPECT_TRUE(server.messages().empty());
    EXPECT_TRUE(logTexts().value(0).startsWith(QStringLiteral("Failed to send email to bob@example.net : ")));
    EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Send"));
    EXPECT_EQ(busy.depth, 0);
}

} // namespace
} // namespace tovik::test
