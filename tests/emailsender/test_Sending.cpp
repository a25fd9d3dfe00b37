#include "MailWindowTest.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QTextEdit>

namespace tovik::test {
namespace {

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

TEST_F(SendingTest, RecipientAddressIsTheTrimmedTextAfterTheFirstCommaUnlessOnlyTheFirstPartIsOne) {
    struct Case {
        const char* line;
        const char* address;
    };
    for (const Case& c : {Case{"  Bob Jones ,  bob@example.net  ", "bob@example.net"},
                          Case{"Eve, eve@example.net, extra", "eve@example.net, extra"},
                          Case{"  dave@example.net ", "dave@example.net"}, Case{"Ann,", ""},
                          Case{"fred@example.net,Fred Smith", "fred@example.net"},
                          Case{"Ann,not an address", "not an address"}})
        EXPECT_EQ(RecipientAddress(QString::fromLatin1(c.line)), QString::fromLatin1(c.address)) << c.line;
}

TEST_F(SendingTest, BulkSendGoesToEachTickedRecipientAndCountsOnlyWhatWasSent) {
    connectOk();
    server.rejectRecipient(QStringLiteral("gone@example.net"));
    setRecipients({QStringLiteral("Bob Jones , bob@example.net "), QStringLiteral("-Carl, carl@example.net"),
                   QStringLiteral("dave@example.net"), QStringLiteral("Eve, eve@example.net, extra"),
                   QStringLiteral("Gone, gone@example.net"), QStringLiteral("Fay,fay@example.net")});
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    window->cmdSendChecked_Click();

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Send Emails to  5 recipients?"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Sending Multiple Emails"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::None);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Finished Sending Emails"));
    EXPECT_EQ(prompts.records[1].text,
              QStringLiteral("Finished sending emails to the  3 contacts\r\n\r\n"
                             "Could not send to 2 recipients: see email.log for each one."));
    EXPECT_EQ(prompts.records[1].icon, MsgIcon::Exclamation);

    EXPECT_EQ(sentTo(), (QStringList{QStringLiteral("bob@example.net"), QStringLiteral("dave@example.net"),
                                     QStringLiteral("fay@example.net")}));
    for (const auto& m : server.messages()) {
        EXPECT_EQ(m.header("Subject"), QByteArray("Product Update"));
        EXPECT_EQ(m.header("To"), m.rcptTo.value(0).toUtf8()); // the address is its own display name
        EXPECT_EQ(m.body(), QByteArray("Dear customer,\r\nversion 2 is out.\r\n"));
    }
    const QStringList log = logTexts();
    ASSERT_EQ(log.size(), 7) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(log[0], QStringLiteral("Sending email to bob@example.net = Product Update"));
    EXPECT_EQ(log[1], QStringLiteral("Sending email to dave@example.net = Product Update"));
    EXPECT_EQ(log[2], QStringLiteral("Sending email to eve@example.net, extra = Product Update"));
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("Failed to send email to eve@example.net, extra : ")));
    EXPECT_EQ(log[4], QStringLiteral("Sending email to gone@example.net = Product Update"));
    EXPECT_TRUE(log[5].startsWith(QStringLiteral("Failed to send email to gone@example.net : ")));
    EXPECT_EQ(log[6], QStringLiteral("Sending email to fay@example.net = Product Update"));
    EXPECT_EQ(fileLines(QStringLiteral("audit.log")),
              QStringList{QStringLiteral("20260315,10:30:00,tester,TESTPC,Sent email to  3 Contacts. "
                                         "Subject = Product Update")});
    EXPECT_EQ(window->panelText(1), QStringLiteral("Sending Email  5 of  5"));
    EXPECT_TRUE(window->ProgressBar1->isHidden());
    EXPECT_EQ(buttons(), (Buttons{false, true, true, true}));
}

TEST_F(SendingTest, ProgressFollowsTheTickedRecipientsOnly) {
    connectOk();
    setRecipients({QStringLiteral("-a@example.net"), QStringLiteral("-b@example.net"),
                   QStringLiteral("-c@example.net"), QStringLiteral("-d@example.net"),
                   QStringLiteral("E, e@example.net"), QStringLiteral("F, f@example.net")});
    QSignalSpy progress(window->ProgressBar1, &QProgressBar::valueChanged);
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    window->cmdSendChecked_Click();
    ASSERT_EQ(progress.size(), 1);
    EXPECT_EQ(progress[0][0].toInt(), 50);
    EXPECT_EQ(window->panelText(1), QStringLiteral("Sending Email  2 of  2"));
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Finished sending emails to the  2 contacts"));
    EXPECT_EQ(prompts.records[1].icon, MsgIcon::Information);
    EXPECT_EQ(sentTo(), (QStringList{QStringLiteral("e@example.net"), QStringLiteral("f@example.net")}));
}

TEST_F(SendingTest, SubjectLeftWithItsTxtExtensionIsRefused) {
    connectOk();
    setRecipients({QStringLiteral("bob@example.net")});
    for (const char* subject : {"Product Update.TXT", "notes.txt", "Product Update.TXT  "}) {
        window->txtSubject->setText(QString::fromLatin1(subject));
        prompts.answer(MsgAnswer::OK);
        window->cmdSendChecked_Click();
        EXPECT_EQ(prompts.records.back().text,
                  QStringLiteral("You left the .TXT extension on the subject line !!"));
        EXPECT_EQ(prompts.records.back().title, QStringLiteral("email"));
    }
    EXPECT_EQ(prompts.records.size(), 3u);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_FALSE(fileExists(QStringLiteral("email.log")));
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
}

TEST_F(SendingTest, AnsweringNoSendsNothing) {
    connectOk();
    setRecipients({QStringLiteral("bob@example.net")});
    QSignalSpy progress(window->ProgressBar1, &QProgressBar::valueChanged);
    const QString status = window->panelText(1);
    prompts.answer(MsgAnswer::No);
    window->cmdSendChecked_Click();
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_FALSE(fileExists(QStringLiteral("email.log")));
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
    EXPECT_TRUE(window->ProgressBar1->isHidden());
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(window->panelText(1), status);
}

TEST_F(SendingTest, NoTickedRecipientStillAsksAndAuditsZero) {
    connectOk();
    setRecipients({QStringLiteral("-bob@example.net")});
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    window->cmdSendChecked_Click();
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Send Emails to  0 recipients?"));
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("Finished sending emails to the  0 contacts"));
    EXPECT_TRUE(fileLines(QStringLiteral("audit.log"))
                    .value(0)
                    .endsWith(QStringLiteral("Sent email to  0 Contacts. Subject = Product Update")));
    EXPECT_TRUE(server.messages().empty());
}

TEST_F(SendingTest, SingleSendUsesTheWholeToBox) {
    connectOk();
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    window->cmdSend_Click();
    ASSERT_EQ(sentTo(), QStringList{QStringLiteral("bob@example.net")});
    EXPECT_EQ(server.messages()[0].header("Subject"), QByteArray("Product Update"));
    EXPECT_FALSE(fileExists(QStringLiteral("email.log")));
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
    EXPECT_EQ(window->panelText(1), QStringLiteral("Connected .... ? "));

    // A name and an address are not split: that is no address, and the failure is shown.
    window->txtEmail->setText(QStringLiteral("Bob, bob@example.net"));
    window->cmdSend_Click();
    EXPECT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Send"));
    EXPECT_TRUE(
        logTexts().value(0).startsWith(QStringLiteral("Failed to send email to Bob, bob@example.net : ")));
}

TEST_F(SendingTest, SendAfterSignOffFailsVisibly) {
    connectOk();
    window->cmdSignOff_Click();
    ASSERT_TRUE(window->cmdSend->isEnabled());
    window->txtEmail->setText(QStringLiteral("bob@example.net"));
    window->cmdSend_Click();
    EXPECT_TRUE(server.messages().empty());
    EXPECT_EQ(window->panelText(1), QStringLiteral("ERROR - cant Send"));
}

TEST_F(SendingTest, PasswordReachesNoLogOrSettingsFile) {
    connectWith(kUser, QStringLiteral("Wr0ng#pass")); // refused: logged
    connectOk();
    window->txtEmail->setText(QStringLiteral("not an address"));
    window->cmdSend_Click(); // failure: logged
    server.rejectRecipient(QStringLiteral("gone@example.net"));
    setRecipients({QStringLiteral("bob@example.net"), QStringLiteral("gone@example.net")});
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    window->cmdSendChecked_Click();
    window->Form_Unload();
    EXPECT_TRUE(fileExists(QStringLiteral("email.log")));
    EXPECT_TRUE(fileExists(QStringLiteral("audit.log")));
    EXPECT_TRUE(fileExists(QStringLiteral("email.ini")));
    expectPasswordInNoFile(kPassword);
    expectPasswordInNoFile(QStringLiteral("Wr0ng#pass"));
}

} // namespace
} // namespace tovik::test
