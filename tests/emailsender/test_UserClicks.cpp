// The email window at the size it first opens in, used with the mouse and the keys as a user does:
// connect through the login dialog, choose lists and letters or type a message, then send.
#include "MailWindowTest.h"
#include "UnreadableFile.h"

#include <QApplication>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>

namespace tovik::test {
namespace {

// Presses Connect and fills in the login dialog.
void pressConnectAndLogIn(frmMain* window, const QString& user, const QString& password) {
    onNextModal([&](QWidget* modal) {
        auto* login = qobject_cast<frmLogin*>(modal);
        ASSERT_NE(login, nullptr);
        login->txtUserName->setText(user);
        login->txtPassword->setText(password);
        userClick(login->cmdOK);
    });
    userClick(window->cmdConnect);
}

class EmailUserClicks : public MailWindowTest {};

TEST_F(EmailUserClicks, ConnectAndSendToCheckedRecipientsArePressedInTheFirstRunWindow) {
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(6500), TwipsToPixels(6500)));
    window->txtSubject->setText(QStringLiteral("Product Update"));
    window->txtDetails->setPlainText(QStringLiteral("Dear customer,\nversion 2 is out."));
    window->lvContacts->clear();
    for (const char* line : {"Bob, bob@example.net", "Carl, carl@example.net"}) {
        auto* item = new QTreeWidgetItem(window->lvContacts);
        item->setText(0, QString::fromLatin1(line));
        item->setCheckState(0, Qt::Checked);
    }

    pressConnectAndLogIn(window, kUser, kPassword);
    ASSERT_TRUE(TheMailService().isSignedOn()) << TheMailService().lastError().toStdString();

    // The press reaches the bulk send, which first asks; No leaves it there.
    const size_t asked = prompts.records.size();
    prompts.answer(MsgAnswer::No);
    userClick(window->cmdSendChecked);
    EXPECT_EQ(prompts.records.size(), asked + 1);
    EXPECT_TRUE(server.messages().empty());
}

// The first-run window with two lists and two letters of the user's beside the samples, connected with
// the mouse, nothing chosen yet. Boxes stay open for a moment with events running, as real ones do.
class EmailUserChoices : public MailWindowTest {
protected:
    static inline const QString kNoLetter =
        QStringLiteral("There is no letter to send: choose one from the list of letters, or type a subject "
                       "and a message.");

    void SetUp() override {
        MailWindowTest::SetUp();
        writeFile(QStringLiteral("Customers.emailList"),
                  "Customer 1,c1@example.com\r\nCustomer 2,c2@example.com\r\n");
        // Written by a Linux tool: LF line ends.
        writeFile(QStringLiteral("Suppliers.emailList"),
                  "Supplier 1,s1@example.com\nSupplier 2,s2@example.com\n");
        writeFile(QStringLiteral("letters/Offer.TXT"), "Dear customer,\r\nour offer.\r\n");
        writeFile(QStringLiteral("letters/Notice.TXT"), "Please note.\r\n");
        LoadFileNamesToListView(window->lvGroups, platform::context().folder + QLatin1Char('/'),
                                QStringLiteral("*.emailList"));
        LoadFileNamesToListView(window->lvFormLetter, gLettersDir, QStringLiteral("*.TXT"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        connectByMouse();
        prompts.openForMs = 20;
    }

    // Presses Connect and fills in the login dialog.
    void connectByMouse() {
        pressConnectAndLogIn(window, kUser, kPassword);
        ASSERT_TRUE(TheMailService().isSignedOn()) << TheMailService().lastError().toStdString();
        // The window is the active one again once the dialog has gone, as on a desktop.
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([this]() {
            const QWidget* focus = QApplication::focusWidget();
            return focus && focus->window() == window;
        })) << "the window did not get the focus back";
    }

    // Moves the highlight of list to the item named text with the arrow keys, pressed on the focused
    // widget. A list without the focus gets it first, as by the Tab key.
    static void arrowTo(QTreeWidget* list, const QString& text) {
        if (!list->hasFocus()) list->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), list) << list->objectName().toStdString() << " has no focus";
        QTreeWidgetItem* target = itemNamed(list, text);
        ASSERT_NE(target, nullptr);
        for (int presses = 0; presses < 50 && list->currentItem() != target; ++presses) {
            const bool down =
                list->indexOfTopLevelItem(target) > list->indexOfTopLevelItem(list->currentItem());
            QTest::keyClick(QApplication::focusWidget(), down ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(list->currentItem(), target);
    }
    // Replaces the whole text of a box as a user does: select all, type.
    static void typeInto(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    static QString highlighted(QTreeWidget* list) {
        const QList<QTreeWidgetItem*> selected = list->selectedItems();
        return selected.size() == 1 ? selected.first()->text(0)
                                    : QStringLiteral("<%1 highlighted>").arg(selected.size());
    }
    // Presses Send to Checked Recipients, says Yes, and waits for the closing message.
    void sendToChecked() {
        prompts.answer(MsgAnswer::Yes);
        prompts.answer(MsgAnswer::OK);
        userClick(window->cmdSendChecked);
        ASSERT_TRUE(QTest::qWaitFor([]() { return !IsBulkSendRunning(); }, 20000))
            << "the send did not finish";
    }
    // A press that is refused with the box that asks for a letter: nothing reaches the server or a log.
    void expectRefused(QPushButton* button) {
        const size_t before = prompts.records.size();
        const QStringList logged = fileLines(QStringLiteral("email.log"));
        prompts.answer(MsgAnswer::OK);
        userClick(button);
        QTest::qWait(50); // time for a message wrongly started to reach the server
        ASSERT_EQ(prompts.records.size(), before + 1);
        EXPECT_EQ(prompts.records.back().text, kNoLetter);
        EXPECT_EQ(server.receivedCount(QStringLiteral("MAIL FROM")), 0);
        EXPECT_EQ(fileLines(QStringLiteral("email.log")), logged);
        EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
        EXPECT_TRUE(window->ProgressBar1->isHidden());
    }
};

struct TypedCase {
    bool subject, body; // typed by the user
    bool single;        // "Send" to the To box, else "Send to Checked Recipients"
};

class NothingChosenTest : public EmailUserChoices, public ::testing::WithParamInterface<TypedCase> {};

// A list is chosen, no letter: the window's own texts ("Text2", "RichTextBox1") are no message. Only a
// subject and a message typed by the user, both, go out instead of a letter, by either button.
TEST_P(NothingChosenTest, TheWindowsOwnTextsAreNeverSent) {
    const TypedCase c = GetParam();
    userClickItem(window->lvGroups, QStringLiteral("Customers"));
    if (c.subject) typeInto(window->txtSubject, QStringLiteral("Spring news"));
    if (c.body) typeInto(window->txtDetails, QStringLiteral("Hello all"));
    if (c.single) {
        // Unticking a recipient shows Send; it goes to the address typed in the To box.
        userClickCheckBox(window->lvContacts, window->lvContacts->model()->index(1, 0));
        ASSERT_TRUE(window->cmdSend->isVisible());
        typeInto(window->txtEmail, QStringLiteral("bob@example.net"));
    }
    QPushButton* button = c.single ? window->cmdSend : window->cmdSendChecked;
    if (!(c.subject && c.body)) {
        expectRefused(button);
        EXPECT_TRUE(server.messages().empty());
        return;
    }
    if (c.single) {
        userClick(button);
        ASSERT_TRUE(QTest::qWaitFor([]() { return !TheMailService().isSending(); }, 20000));
    } else {
        sendToChecked();
    }
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), c.single ? 1u : 2u);
    EXPECT_EQ(messages[0].rcptTo,
              QStringList{c.single ? QStringLiteral("bob@example.net") : QStringLiteral("c1@example.com")});
    for (const auto& m : messages) {
        EXPECT_EQ(m.header("Subject"), QByteArray("Spring news"));
        EXPECT_EQ(m.body(), QByteArray("Hello all\r\n"));
    }
}

INSTANTIATE_TEST_SUITE_P(Typed, NothingChosenTest,
                         ::testing::Values(TypedCase{false, false, false}, TypedCase{false, false, true},
                                           TypedCase{true, false, false}, TypedCase{false, true, true},
                                           TypedCase{true, true, false}, TypedCase{true, true, true}),
                         [](const ::testing::TestParamInfo<TypedCase>& info) {
                             const TypedCase& c = info.param;
                             return std::string(c.subject ? (c.body ? "Both" : "SubjectOnly")
                                                          : (c.body ? "BodyOnly" : "Neither")) +
                                    (c.single ? "_Send" : "_SendToChecked");
                         });

// Letter Offer, then Notice whose file has gone: the box names the file, Notice's subject stands over an
// empty message, and nothing of Offer goes out under it, by mouse or by keyboard.
TEST_F(EmailUserChoices, ALetterThatCannotBeReadSaysSoAndSendsNothing) {
    userClickItem(window->lvGroups, QStringLiteral("Customers"));
    userClickItem(window->lvFormLetter, QStringLiteral("Offer"));
    ASSERT_EQ(window->txtDetails->toPlainText(), QStringLiteral("Dear customer,\nour offer."));
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("letters/Notice.TXT"))));
    const QString unreadable = QStringLiteral("Cant read the letter '") +
                               path(QStringLiteral("letters/Notice.txt")) +
                               QStringLiteral("': No such file or directory");

    for (bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "arrow keys" : "mouse");
        const size_t before = prompts.records.size();
        prompts.answer(MsgAnswer::OK);
        if (byKeyboard)
            arrowTo(window->lvFormLetter, QStringLiteral("Notice"));
        else
            userClickItem(window->lvFormLetter, QStringLiteral("Notice"));
        ASSERT_EQ(prompts.records.size(), before + 1);
        EXPECT_EQ(prompts.records.back().text, unreadable);
        EXPECT_EQ(prompts.records.back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(highlighted(window->lvFormLetter), QStringLiteral("Notice"));
        EXPECT_EQ(window->txtSubject->text(), QStringLiteral("Notice"));
        EXPECT_EQ(window->txtDetails->toPlainText(), QString());
        EXPECT_EQ(fileLines(QStringLiteral("email.log")).filter(unreadable).size(), byKeyboard ? 2 : 1);
        expectRefused(window->cmdSendChecked);

        // A letter that reads is whole again.
        arrowTo(window->lvFormLetter, QStringLiteral("Offer"));
        EXPECT_EQ(window->txtSubject->text(), QStringLiteral("Offer"));
        EXPECT_EQ(window->txtDetails->toPlainText(), QStringLiteral("Dear customer,\nour offer."));
    }
    sendToChecked();
    EXPECT_EQ(server.messages().size(), 2u);
    for (const auto& m : server.messages()) {
        EXPECT_EQ(m.header("Subject"), QByteArray("Offer"));
        EXPECT_EQ(m.body(), QByteArray("Dear customer,\r\nour offer.\r\n"));
    }
}

// The list and the letter the arrow keys highlight are the ones sent: the recipients, the To box, the
// status text, the subject and the body follow the highlight, and a list whose file has gone lists
// nobody. A click on the chosen list reads it again, ticking everyone.
TEST_F(EmailUserChoices, ArrowKeysChooseListsAndLettersAsClicksDo) {
    userClickItem(window->lvGroups, QStringLiteral("Customers"));
    arrowTo(window->lvGroups, QStringLiteral("Suppliers"));
    EXPECT_EQ(highlighted(window->lvGroups), QStringLiteral("Suppliers"));
    EXPECT_EQ(window->recipientTexts(),
              (QStringList{"Supplier 1,s1@example.com", "Supplier 2,s2@example.com"}));
    EXPECT_EQ(window->recipientTicks(), (QList<bool>{true, true}));
    EXPECT_EQ(window->txtEmail->text(), QStringLiteral("Suppliers"));
    EXPECT_EQ(window->panelText(1), QStringLiteral("Selected  2 emails from Suppliers"));

    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Customers.emailList"))));
    arrowTo(window->lvGroups, QStringLiteral("Customers"));
    EXPECT_EQ(window->recipientTexts(), QStringList());
    EXPECT_EQ(window->txtEmail->text(), QStringLiteral("Customers"));
    EXPECT_EQ(window->panelText(1), QStringLiteral("Selected  0 emails from Customers"));
    arrowTo(window->lvGroups, QStringLiteral("Suppliers"));
    userClickCheckBox(window->lvContacts, window->lvContacts->model()->index(0, 0));
    ASSERT_EQ(window->recipientTicks(), (QList<bool>{false, true}));
    userClickItem(window->lvGroups, QStringLiteral("Suppliers"));
    EXPECT_EQ(window->recipientTicks(), (QList<bool>{true, true}));

    userClickItem(window->lvFormLetter, QStringLiteral("Offer"));
    arrowTo(window->lvFormLetter, QStringLiteral("Notice"));
    EXPECT_EQ(highlighted(window->lvFormLetter), QStringLiteral("Notice"));
    EXPECT_EQ(window->txtSubject->text(), QStringLiteral("Notice"));
    EXPECT_EQ(window->txtDetails->toPlainText(), QStringLiteral("Please note."));

    sendToChecked();
    QStringList sentTo;
    for (const auto& m : server.messages()) {
        sentTo += m.rcptTo;
        EXPECT_EQ(m.header("Subject"), QByteArray("Notice"));
        EXPECT_EQ(m.body(), QByteArray("Please note.\r\n"));
    }
    EXPECT_EQ(sentTo, (QStringList{"s1@example.com", "s2@example.com"}));
    EXPECT_TRUE(fileLines(QStringLiteral("audit.log"))
                    .value(0)
                    .endsWith(QStringLiteral("Sent email to  2 Contacts. Subject = Notice")));
}

// Two letters whose names differ only in letter case are two letters: each, chosen by a click or by the
// arrow keys, shows and sends its own text under its own name.
TEST_F(EmailUserChoices, LettersWhoseNamesDifferOnlyInCaseAreEachSentAsChosen) {
    const struct {
        const char* name;
        QByteArray body;
    } letters[] = {{"memo", "small memo"},
                   {"MEMO", "LOUD MEMO"},
                   {"Product Release", "Our new product."},
                   {"product release", "a note on the release"}};
    for (const auto& letter : letters)
        writeFile(QStringLiteral("letters/") + QString::fromLatin1(letter.name) + QStringLiteral(".TXT"),
                  letter.body + "\r\n");
    LoadFileNamesToListView(window->lvFormLetter, gLettersDir, QStringLiteral("*.TXT"));
    userClickItem(window->lvGroups, QStringLiteral("Customers"));

    for (bool byKeyboard : {false, true}) {
        for (const auto& letter : letters) {
            const QString name = QString::fromLatin1(letter.name);
            SCOPED_TRACE(name.toStdString() + (byKeyboard ? " by arrow keys" : " by mouse"));
            userClickItem(window->lvFormLetter, QStringLiteral("Offer")); // the choice is a new highlight
            if (byKeyboard)
                arrowTo(window->lvFormLetter, name);
            else
                userClickItem(window->lvFormLetter, name);
            EXPECT_EQ(highlighted(window->lvFormLetter), name);
            EXPECT_EQ(window->txtSubject->text(), name);
            EXPECT_EQ(window->txtDetails->toPlainText(), QString::fromLatin1(letter.body));

            const size_t before = server.messages().size();
            sendToChecked();
            const auto messages = server.messages();
            ASSERT_EQ(messages.size(), before + 2);
            for (size_t i = before; i < messages.size(); ++i) {
                EXPECT_EQ(messages[i].header("Subject"), name.toUtf8());
                EXPECT_EQ(messages[i].body(), letter.body + "\r\n");
            }
        }
    }
}

// A list that cannot be read says so, with its path and the reason, in a box and in the log, and lists
// nobody: the list chosen before never stands under its name, by mouse or by keyboard, so a send goes
// to no one.
TEST_F(EmailUserChoices, AListThatCannotBeReadSaysSoAndListsNobody) {
    QByteArray six;
    for (int i = 1; i <= 6; ++i)
        six += "Supplier " + QByteArray::number(i) + ",s" + QByteArray::number(i) + "@example.com\n";
    writeFile(QStringLiteral("Suppliers.emailList"), six);
    userClickItem(window->lvFormLetter, QStringLiteral("Offer"));
    const QString unreadable = QStringLiteral("Cant read the list '") +
                               path(QStringLiteral("Suppliers.emailList")) +
                               QStringLiteral("': Permission denied");
    test::UnreadableFile locked(path(QStringLiteral("Suppliers.emailList")));

    for (bool byKeyboard : {false, true}) {
        SCOPED_TRACE(byKeyboard ? "arrow keys" : "mouse");
        userClickItem(window->lvGroups, QStringLiteral("Customers"));
        ASSERT_EQ(window->recipientTexts().size(), 2);
        const size_t before = prompts.records.size();
        prompts.answer(MsgAnswer::OK);
        if (byKeyboard)
            arrowTo(window->lvGroups, QStringLiteral("Suppliers"));
        else
            userClickItem(window->lvGroups, QStringLiteral("Suppliers"));
        ASSERT_EQ(prompts.records.size(), before + 1);
        EXPECT_EQ(prompts.records.back().text, unreadable);
        EXPECT_EQ(prompts.records.back().icon, MsgIcon::Exclamation);
        EXPECT_EQ(highlighted(window->lvGroups), QStringLiteral("Suppliers"));
        EXPECT_EQ(window->recipientTexts(), QStringList());
        EXPECT_EQ(window->txtEmail->text(), QStringLiteral("Suppliers"));
        EXPECT_EQ(window->panelText(1),
                  QStringLiteral("ERROR - cant read the list Suppliers: Permission denied"));
        EXPECT_EQ(fileLines(QStringLiteral("email.log")).filter(unreadable).size(), byKeyboard ? 2 : 1);
    }
    sendToChecked();
    EXPECT_TRUE(server.messages().empty());
}

// The instructions letter never goes to a list: a Connect made while it is the chosen letter leaves
// Send to Checked Recipients off, as choosing it while connected does.
TEST_F(EmailUserChoices, TheInstructionsLetterStaysOffTheListsAcrossAConnect) {
    const QString instructions = QStringLiteral("_HOW TO USE THESE FORM LETTERS");
    userClickItem(window->lvFormLetter, instructions);
    EXPECT_FALSE(window->cmdSendChecked->isEnabled());
    userClick(window->cmdSignOff);
    connectByMouse();
    EXPECT_EQ(highlighted(window->lvFormLetter), instructions);
    EXPECT_FALSE(window->cmdSendChecked->isEnabled());
    EXPECT_TRUE(window->cmdSignOff->isEnabled());
    arrowTo(window->lvFormLetter, QStringLiteral("Offer"));
    EXPECT_TRUE(window->cmdSendChecked->isEnabled());
}

} // namespace
} // namespace tovik::test
