/*
 * Drives the main window the way a user does, by clicking items in the list of recipient lists and
 * in the list of form letters, and checks what this puts in the recipient tree, the To box, the
 * subject and body, the status panel and the send buttons. Each test writes its *.emailList files
 * in the test folder and its *.TXT letters under "letters" first; the window is created on first
 * use, after those files exist. Ticks set straight on tree items count as the user's own, and
 * Select All and Select None are checked against that. Message boxes are answered from the prompts
 * queue the fixture provides, and each one shown is recorded there.
 */
#include "EmailTestSupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

namespace tovik {
namespace {

// Fixture that holds one lazily created window per test.
class RecipientListsTest : public test::EmailTest {
protected:
    // Every test has a letters folder, even one that writes no letters.
    void SetUp() override {
        EmailTest::SetUp();
        makeDir(QStringLiteral("letters"));
    }
    // Creating the window only when a test first needs it lets the test write its list and letter
    // files before the window reads the folder.
    frmMain& window() {
        if (!m_window) m_window = std::make_unique<frmMain>();
        return *m_window;
    }
    // Chooses as a user does, with a click on the item.
    void chooseList(const QString& name) {
        window().show();
        userClickItem(window().lvGroups, name);
    }
    void chooseLetter(const QString& name) {
        window().show();
        userClickItem(window().lvFormLetter, name);
    }
    void writeTenRecipients() {
        QByteArray list;
        for (int i = 1; i <= 10; ++i)
            list += "Person " + QByteArray::number(i) + ",p" + QByteArray::number(i) + "@example.com\r\n";
        writeFile(QStringLiteral("Ten.emailList"), list);
    }
    std::unique_ptr<frmMain> m_window;
};

// A blank line in the list is skipped and a trailing comma is trimmed, so two recipients remain;
// both are ticked although an item of the list chosen before had been unticked.
TEST_F(RecipientListsTest, ChoosingAListTicksEveryLineAndNamesTheList) {
    writeFile(QStringLiteral("Customers.emailList"), "Ann Smith,ann@example.com\r\n\r\nBob,\r\n");
    writeFile(QStringLiteral("Other.emailList"), "x,x@example.com\r\n");
    frmMain& w = window();
    chooseList(QStringLiteral("Other"));
    // Unticks an item of the first list, to show ticks do not carry over to the next list.
    w.lvContacts->topLevelItem(0)->setCheckState(0, Qt::Unchecked);

    chooseList(QStringLiteral("Customers"));
    EXPECT_EQ(w.recipientTexts(),
              (QStringList{QStringLiteral("Ann Smith,ann@example.com"), QStringLiteral("Bob")}));
    EXPECT_EQ(w.recipientTicks(), (QList<bool>{true, true}));
    EXPECT_EQ(w.txtEmail->text(), "Customers");
    // The double blank before the count is part of the expected status text.
    EXPECT_EQ(w.panelText(1), "Selected  2 emails from Customers");
    // The busy state was entered at least once while the list loaded.
    EXPECT_GE(busy.begins, 1);
}

// Each list name is matched to its file first by the exact name and only then without regard to
// case, so names that differ only in case stay separate lists.
TEST_F(RecipientListsTest, AListNameIsMatchedToItsFileWithoutRegardToCase) {
    writeFile(QStringLiteral("Friends.EmailList"), "Cat,cat@example.com\r\n");
    // Names that differ only in letter case are lists of their own, whatever the extension's case.
    writeFile(QStringLiteral("Club.EMAILLIST"), "Ann,ann@example.com\r\n");
    writeFile(QStringLiteral("CLUB.emailList"), "Zed,zed@example.com\r\n");
    writeFile(QStringLiteral("team.emailList"), "Bo,bo@example.com\r\n");
    writeFile(QStringLiteral("Team.emailList"), "Al,al@example.com\r\n");
    const struct {
        const char* list;
        const char* recipient;
    } cases[] = {{"Friends", "Cat,cat@example.com"}, {"Club", "Ann,ann@example.com"},
                 {"CLUB", "Zed,zed@example.com"},    {"team", "Bo,bo@example.com"},
                 {"Team", "Al,al@example.com"},      {"Club", "Ann,ann@example.com"}};
    frmMain& w = window();
    for (const auto& c : cases) {
        chooseList(QString::fromLatin1(c.list));
        EXPECT_EQ(w.recipientTexts(), QStringList{QString::fromLatin1(c.recipient)}) << c.list;
        EXPECT_EQ(w.txtEmail->text(), QString::fromLatin1(c.list));
    }
    // A list whose file was renamed in other case since it was listed is still found.
    ASSERT_TRUE(QFile::rename(path(QStringLiteral("Friends.EmailList")), path(QStringLiteral("FRIENDS.emailList"))));
    chooseList(QStringLiteral("Friends"));
    EXPECT_EQ(w.recipientTexts(), QStringList{QStringLiteral("Cat,cat@example.com")});
}

// An empty file and a file deleted after it was listed both give an empty tree with a count of 0,
// and the To box still names the list.
TEST_F(RecipientListsTest, AnEmptyOrMissingListLeavesNoRecipients) {
    writeFile(QStringLiteral("Empty.emailList"), "");
    writeFile(QStringLiteral("Gone.emailList"), "");
    writeTenRecipients();
    frmMain& w = window();
    chooseList(QStringLiteral("Empty"));
    EXPECT_TRUE(w.recipientTexts().isEmpty());
    EXPECT_EQ(w.panelText(1), "Selected  0 emails from Empty");

    chooseList(QStringLiteral("Ten"));
    // Unticks an item of Ten before the missing list is chosen, so the empty result must come from
    // clearing, not from leftover items.
    w.lvContacts->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    QFile::remove(path(QStringLiteral("Gone.emailList")));
    chooseList(QStringLiteral("Gone"));
    EXPECT_TRUE(w.recipientTexts().isEmpty());
    EXPECT_EQ(w.panelText(1), "Selected  0 emails from Gone");
    EXPECT_EQ(w.txtEmail->text(), "Gone");
}

// Send appears when the user leaves at least one recipient unticked and hides again when all are
// ticked; each change updates the count in the status panel.
TEST_F(RecipientListsTest, TickingARecipientShowsSendAndCountsTheTicks) {
    writeTenRecipients();
    frmMain& w = window();
    w.show();
    chooseList(QStringLiteral("Ten"));
    ASSERT_TRUE(w.cmdSend->isHidden());

    // A tick changed from outside the window's own code is the user's.
    QTreeWidgetItem* fifth = w.lvContacts->topLevelItem(4);
    fifth->setCheckState(0, Qt::Unchecked);
    // With 9 of 10 ticked, Send is shown.
    EXPECT_FALSE(w.cmdSend->isHidden());
    EXPECT_EQ(w.panelText(1), "Selected  9 emails from Ten");

    fifth->setCheckState(0, Qt::Checked);
    // With all 10 ticked again, Send is hidden.
    EXPECT_TRUE(w.cmdSend->isHidden());
    EXPECT_EQ(w.panelText(1), "Selected  10 emails from Ten");

    // No list selected: the message names none.
    w.lvGroups->clearSelection();
    fifth->setCheckState(0, Qt::Unchecked);
    // With no list selected, the status text ends after "from " with no name.
    EXPECT_EQ(w.panelText(1), "Selected  9 emails from ");
}

// Select All and Select None are the window's own changes: they set every tick, but leave the
// status text and the visibility of Send as they were.
TEST_F(RecipientListsTest, SelectAllAndNoneChangeOnlyTheTicks) {
    writeTenRecipients();
    frmMain& w = window();
    chooseList(QStringLiteral("Ten"));
    w.lvContacts->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    const QString message = w.panelText(1);
    const bool sendHidden = w.cmdSend->isHidden();

    test::click(&w, QStringLiteral("mnuContactSelectNone"));
    EXPECT_EQ(w.checkedRecipientCount(), 0);
    EXPECT_EQ(w.panelText(1), message);
    EXPECT_EQ(w.cmdSend->isHidden(), sendHidden);

    test::click(&w, QStringLiteral("mnuContactSelectAll"));
    EXPECT_EQ(w.checkedRecipientCount(), 10);
    EXPECT_EQ(w.panelText(1), message);
    EXPECT_EQ(w.cmdSend->isHidden(), sendHidden);
}

// A letter's subject is its file name without the extension, whatever the extension's case; its CR
// LF lines show as LF, and the final line end is dropped.
TEST_F(RecipientListsTest, ChoosingALetterSetsSubjectAndBody) {
    writeFile(QStringLiteral("letters/Product Update.TXT"), "Dear customer,\r\n\r\nNew [PRODUCT].\r\n");
    writeFile(QStringLiteral("letters/notes.txt"), "plain\r\n");
    frmMain& w = window();
    chooseLetter(QStringLiteral("Product Update"));
    EXPECT_EQ(w.txtSubject->text(), "Product Update");
    EXPECT_EQ(w.txtDetails->toPlainText(), "Dear customer,\n\nNew [PRODUCT].");

    chooseLetter(QStringLiteral("notes"));
    EXPECT_EQ(w.txtSubject->text(), "notes");
    EXPECT_EQ(w.txtDetails->toPlainText(), "plain");

    // A letter that has gone says so; its subject stands over no body, not over the last letter's.
    QFile::remove(path(QStringLiteral("letters/Product Update.TXT")));
    // The answer is queued before the click, because the box opens during the click.
    prompts.answer(MsgAnswer::OK);
    chooseLetter(QStringLiteral("Product Update"));
    ASSERT_EQ(prompts.records.size(), 1u);
    // The expected path ends in a lowercase .txt although the file was written as .TXT.
    EXPECT_EQ(prompts.records[0].text, "Cant read the letter '" +
                                           path(QStringLiteral("letters/Product Update.txt")) +
                                           "': No such file or directory");
    EXPECT_EQ(w.txtSubject->text(), "Product Update");
    EXPECT_EQ(w.txtDetails->toPlainText(), "");
    // With no body there is no message to send.
    EXPECT_FALSE(w.hasMessage());
}

// The instructions letter always switches off the bulk send; any other letter switches it on only
// while Sign Off is enabled, which stands for a session being open.
TEST_F(RecipientListsTest, TheInstructionsLetterCannotBeSentToTheList) {
    writeFile(QStringLiteral("letters/_HOW TO USE THESE FORM LETTERS.TXT"), "how\r\n");
    writeFile(QStringLiteral("letters/Offer.TXT"), "offer\r\n");
    frmMain& w = window();

    // Not signed on: choosing a letter leaves the bulk send off.
    chooseLetter(QStringLiteral("Offer"));
    EXPECT_FALSE(w.cmdSendChecked->isEnabled());

    // Signed on.
    w.cmdSignOff->setEnabled(true);
    w.cmdSendChecked->setEnabled(true);
    chooseLetter(QStringLiteral("_HOW TO USE THESE FORM LETTERS"));
    EXPECT_FALSE(w.cmdSendChecked->isEnabled());
    chooseLetter(QStringLiteral("Offer"));
    EXPECT_TRUE(w.cmdSendChecked->isEnabled());

    // Signed off again: the instructions switch it off, another letter does not switch it on.
    w.cmdSignOff->setEnabled(false);
    chooseLetter(QStringLiteral("_HOW TO USE THESE FORM LETTERS"));
    chooseLetter(QStringLiteral("Offer"));
    EXPECT_FALSE(w.cmdSendChecked->isEnabled());
}

// Real mouse clicks on each list's first item, at the centre of its rectangle in the viewport,
// must run the same handlers as chooseList.
TEST_F(RecipientListsTest, ClicksOnTheListsRunTheirHandlers) {
    writeFile(QStringLiteral("Club.emailList"), "Dan,dan@example.com\r\n");
    writeFile(QStringLiteral("letters/Offer.TXT"), "offer\r\n");
    frmMain& w = window();
    w.show();
    for (QTreeWidget* list : {w.lvGroups, w.lvFormLetter}) {
        QTreeWidgetItem* item = list->topLevelItem(0);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }
    EXPECT_EQ(w.recipientTexts(), QStringList{QStringLiteral("Dan,dan@example.com")});
    EXPECT_EQ(w.txtSubject->text(), "Offer");
    EXPECT_EQ(w.txtDetails->toPlainText(), "offer");
}

} // namespace
} // namespace tovik
