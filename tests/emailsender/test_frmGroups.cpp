/*
 * Checks the group editor dialog and the list-file helpers it relies on: writing tree and list
 * widgets to delimited files and reading them back, turning a typed group name into a list path
 * inside the program folder, picking, finding and editing entries, and saving a group on OK.
 * Before any action that raises a box, the test queues an answer with prompts.answer or
 * answerInput, then checks the text, title and icon kept in prompts.records. Where the editor
 * opens from the main window, an onNextModal callback set beforehand drives the dialog while it is
 * up. The main window's recipients and files are checked after it closes. UnreadableFile blocks
 * reading of a file only for the scope it lives in, so bytes can be compared again once it ends.
 */
#include "EmailTestSupport.h"
#include "frmGroups.h"
#include "modControlHandling.h"
#include "modControlListBox.h"
#include "UnreadableFile.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace tovik {
namespace {

class GroupsEditorTest : public test::EmailTest {
protected:
    // Appends one single-column top-level item per text, in the given order; each item is owned by
    // the list it is created under.
    static void addEntries(QTreeWidget* list, const QStringList& texts) {
        for (const QString& t : texts)
            new QTreeWidgetItem(list, QStringList{t});
    }
    // Splits on CRLF and drops empty pieces, so the line break after the last log line adds no
    // empty entry to the result.
    QStringList logLines() const {
        return QString::fromUtf8(readFile(QStringLiteral("email.log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
};

TEST_F(GroupsEditorTest, SavedEntriesEndWithTheDelimiterAndReadBackUnchanged) {
    QTreeWidget view;
    addEntries(&view, {QStringLiteral("ann@example.com,Ann"), QStringLiteral("word")});
    const QString file = path(QStringLiteral("g.emailList"));
    // A tree item is written as its text followed by the delimiter and CRLF, so "word" becomes
    // "word,\r\n".
    SaveListboxToFile(&view, file, QStringLiteral(","));
    EXPECT_EQ(readFile(QStringLiteral("g.emailList")), "ann@example.com,Ann,\r\nword,\r\n");

    QTreeWidget back;
    // Loading drops each line's trailing delimiter, which is why the texts read back equal the
    // texts saved.
    LoadFileToListBox(&back, file);
    EXPECT_EQ(itemTexts(&back), itemTexts(&view));

    // A first sub-item follows the text; a list box writes its entries unchanged.
    QTreeWidget twoColumns;
    twoColumns.setColumnCount(2);
    new QTreeWidgetItem(&twoColumns, QStringList{QStringLiteral("a"), QStringLiteral("b")});
    new QTreeWidgetItem(&twoColumns, QStringList{QStringLiteral("c"), QString()});
    // Column 1 follows column 0, each with its own delimiter, but an empty second column adds
    // nothing: "c" is written as "c;" and not "c;;".
    SaveListboxToFile(&twoColumns, file, QStringLiteral(";"));
    EXPECT_EQ(readFile(QStringLiteral("g.emailList")), "a;b;\r\nc;\r\n");
    QListWidget box;
    box.addItems({QStringLiteral("x"), QStringLiteral("y")});
    // A QListWidget gets no delimiter: each entry is written as it stands, followed by CRLF.
    SaveListboxToFile(&box, file, QStringLiteral(","));
    EXPECT_EQ(readFile(QStringLiteral("g.emailList")), "x\r\ny\r\n");
}

TEST_F(GroupsEditorTest, SavingWithoutANameOrIntoAMissingFolder) {
    QTreeWidget view;
    addEntries(&view, {QStringLiteral("a")});
    // No answer is queued before this call, and the single box checked below shows that an empty
    // name raises none.
    SaveListboxToFile(&view, QString(), QStringLiteral(","));
    EXPECT_TRUE(logLines().isEmpty()); // logged at a level the program never writes

    // The folder "missing" is never made, so the file cannot be opened and the save fails.
    const QString file = path(QStringLiteral("missing/g.txt"));
    prompts.answer(MsgAnswer::OK);
    SaveListboxToFile(&view, file, QStringLiteral(","));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith("An Error occurred in SaveListboxToFile: "));
    // Only the start and the end of the text are fixed; the error text between them is not
    // checked.
    EXPECT_TRUE(prompts.records[0].text.endsWith(" while saving '" + file + "'"));
    EXPECT_EQ(prompts.records[0].title, "email");
    const QStringList log = logLines();
    ASSERT_EQ(log.size(), 1);
    // Checked with contains, because the rest of the log line holds more than the error text.
    EXPECT_TRUE(log[0].contains(",ErrorSaveListboxToFile: ")) << log[0].toStdString();
}

// Spaces around the name are trimmed, an .emailList suffix in any case is kept, any other suffix
// gets .emailList added, and blank names or names with '..' or either slash are refused.
TEST_F(GroupsEditorTest, GroupNamesBecomeListFilesInTheProgramFolderOnly) {
    const struct {
        const char* name;
        const char* file; // "" = refused
    } cases[] = {{"Friends", "Friends.emailList"},
                 {"  Friends ", "Friends.emailList"},
                 {"Friends.EMAILLIST", "Friends.EMAILLIST"},
                 {"Friends.txt", "Friends.txt.emailList"},
                 {"", ""},
                 {"   ", ""},
                 {"..", ""},
                 {"../Friends", ""},
                 {"sub/Friends", ""},
                 {"sub\\Friends", ""},
                 {"/etc/passwd", ""}};
    for (const auto& c : cases) {
        // An empty file in the table means the name is refused, and GroupListPath must then return
        // an empty string rather than a path.
        const QString expected = *c.file ? path(QString::fromLatin1(c.file)) : QString();
        EXPECT_EQ(frmGroups::GroupListPath(QString::fromLatin1(c.name)), expected) << c.name;
    }
}

TEST_F(GroupsEditorTest, LoadsTheMasterListAndSelectsItsFirstEntry) {
    // The blank line is skipped and each trailing comma is dropped, which leaves two entries.
    writeFile(QStringLiteral("ALL EMAILS.txt"), "a@example.com,A,\r\n\r\nb@example.com,B,\r\n");
    frmGroups editor;
    EXPECT_EQ(editor.windowTitle(), "Pick Contacts for Group");
    EXPECT_EQ(editor.txtGroupName->text(), "New Group");
    EXPECT_EQ(itemTexts(editor.lvContacts),
              (QStringList{QStringLiteral("a@example.com,A"), QStringLiteral("b@example.com,B")}));
    // Exactly one entry is selected when the editor opens, and it is the first one.
    ASSERT_EQ(editor.lvContacts->selectedItems().size(), 1);
    EXPECT_EQ(editor.lvContacts->selectedItems()[0]->text(0), "a@example.com,A");

    // With no master list the editor still opens, with nothing in it.
    QFile::remove(path(QStringLiteral("ALL EMAILS.txt")));
    frmGroups empty;
    EXPECT_EQ(empty.lvContacts->topLevelItemCount(), 0);
}

TEST_F(GroupsEditorTest, PickingAndRemovingEntries) {
    writeFile(QStringLiteral("ALL EMAILS.txt"), "a,\r\nb,\r\n");
    frmGroups editor;
    // The first master entry is selected when the editor opens, so two presses add "a" twice: the
    // group allows duplicates.
    test::click(&editor, QStringLiteral("cmdAdd"));
    test::click(&editor, QStringLiteral("cmdAdd"));
    select(editor.lvContacts, QStringLiteral("b"));
    // A double click on a master entry adds it just as cmdAdd does.
    editor.lvContacts_DblClick();
    EXPECT_EQ(itemTexts(editor.lvSelected), (QStringList{"a", "a", "b"}));

    // "<" without a selection does nothing; with one it removes that entry.
    editor.lvSelected->clearSelection();
    test::click(&editor, QStringLiteral("cmdDelete"));
    EXPECT_EQ(editor.lvSelected->topLevelItemCount(), 3);
    // Only the second item is selected, so only one of the two "a" entries goes and the order a, b
    // is kept.
    editor.lvSelected->topLevelItem(1)->setSelected(true);
    test::click(&editor, QStringLiteral("cmdDelete"));
    EXPECT_EQ(itemTexts(editor.lvSelected), (QStringList{"a", "b"}));

    editor.lvContacts->clearSelection();
    // With nothing selected in the master list, cmdAdd adds nothing.
    test::click(&editor, QStringLiteral("cmdAdd"));
    EXPECT_EQ(editor.lvSelected->topLevelItemCount(), 2);
}

TEST_F(GroupsEditorTest, AddingANewEntryWritesTheMasterList) {
    writeFile(QStringLiteral("ALL EMAILS.txt"), "a@example.com,A\r\n");
    frmGroups editor;
    // Three answers that add nothing: the unchanged default text ".com,name", an empty text, and a
    // box closed with no answer (an empty optional).
    for (std::optional<QString> answer : {std::optional<QString>(QStringLiteral(".com,name")),
                                          std::optional<QString>(QString()), std::optional<QString>()}) {
        prompts.answerInput(answer);
        test::click(&editor, QStringLiteral("cmdAddNewName"));
    }
    // The file still lacks a trailing delimiter, so none of the three answers rewrote it.
    EXPECT_EQ(readFile(QStringLiteral("ALL EMAILS.txt")), "a@example.com,A\r\n");
    EXPECT_EQ(editor.lvSelected->topLevelItemCount(), 0);
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[0].text, "Enter new email,name");
    EXPECT_EQ(prompts.records[0].title, "Adding Name to Master List");
    EXPECT_EQ(prompts.records[0].defaultText, ".com,name");

    // A real entry joins both the master list and the group.
    prompts.answerInput(QStringLiteral("c@example.com,C"));
    test::click(&editor, QStringLiteral("cmdAddNewName"));
    EXPECT_EQ(itemTexts(editor.lvContacts), (QStringList{"a@example.com,A", "c@example.com,C"}));
    EXPECT_EQ(itemTexts(editor.lvSelected), (QStringList{"c@example.com,C"}));
    // The whole master list is rewritten, so the old line now ends with the delimiter as well.
    EXPECT_EQ(readFile(QStringLiteral("ALL EMAILS.txt")), "a@example.com,A,\r\nc@example.com,C,\r\n");
}

TEST_F(GroupsEditorTest, FindSearchesDownwardsFromTheSelectionWithCase) {
    writeFile(QStringLiteral("ALL EMAILS.txt"), "Alpha\r\nBeta\r\nalpha\r\n");
    frmGroups editor;
    // The search starts below the selection and is case-sensitive: from Beta, "lph" skips back
    // over "Alpha" and finds "alpha".
    select(editor.lvContacts, QStringLiteral("Beta"));
    editor.txtFind->setText(QStringLiteral("lph"));
    test::click(&editor, QStringLiteral("cmdFind"));
    EXPECT_EQ(editor.lvContacts->selectedItems().value(0)->text(0), "alpha");
    EXPECT_EQ(beeps, 0);
    // From the last entry nothing further matches: there is a beep, the selection stays, and the
    // search does not wrap to the top.
    test::click(&editor, QStringLiteral("cmdFind"));
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(editor.lvContacts->selectedItems().value(0)->text(0), "alpha");

    select(editor.lvContacts, QStringLiteral("Alpha"));
    editor.txtFind->setText(QStringLiteral("ALPHA"));
    // "ALPHA" matches neither "Alpha" nor "alpha" because case counts, so the press only beeps.
    test::click(&editor, QStringLiteral("cmdFind"));
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(editor.lvContacts->selectedItems().value(0)->text(0), "Alpha");

    // An empty find text matches the next entry.
    editor.txtFind->clear();
    // The empty text matches every entry, so the search stops at the one just below Alpha.
    test::click(&editor, QStringLiteral("cmdFind"));
    EXPECT_EQ(editor.lvContacts->selectedItems().value(0)->text(0), "Beta");
}

TEST_F(GroupsEditorTest, GroupEntriesFeedTheFindBoxAndCanBeChanged) {
    writeFile(QStringLiteral("ALL EMAILS.txt"), "x\r\nann@example.com,Ann\r\n");
    frmGroups editor;
    addEntries(editor.lvSelected, {QStringLiteral("ann@example.com")});
    select(editor.lvSelected, QStringLiteral("ann@example.com"));
    // A click on a group entry copies its text into the find box; Find then selects the master
    // entry that holds it.
    editor.lvSelected_Click();
    EXPECT_EQ(editor.txtFind->text(), "ann@example.com");
    test::click(&editor, QStringLiteral("cmdFind"));
    EXPECT_EQ(editor.lvContacts->selectedItems().value(0)->text(0), "ann@example.com,Ann");

    // An empty answer to the modify box leaves the entry as it was.
    prompts.answerInput(QString());
    editor.lvSelected_DblClick();
    EXPECT_EQ(itemTexts(editor.lvSelected), QStringList{"ann@example.com"});
    prompts.answerInput(QStringLiteral("ann@example.org,Ann"));
    // A non-empty answer replaces the entry in place; the box offers the old text as its default,
    // and the master list is left unchanged.
    editor.lvSelected_DblClick();
    EXPECT_EQ(itemTexts(editor.lvSelected), QStringList{"ann@example.org,Ann"});
    EXPECT_EQ(prompts.records.back().text, "Enter new email, name");
    EXPECT_EQ(prompts.records.back().title, "Modify Item in Selected List");
    EXPECT_EQ(prompts.records.back().defaultText, "ann@example.com");
    EXPECT_EQ(itemTexts(editor.lvContacts), (QStringList{"x", "ann@example.com,Ann"}));
}

TEST_F(GroupsEditorTest, OkSavesTheGroupAsAListFileAndCloses) {
    frmGroups editor;
    editor.show();
    addEntries(editor.lvSelected, {QStringLiteral("Ann,ann@example.com"), QStringLiteral("bob@example.com")});
    // The leading spaces are trimmed, so the file written is Club.emailList.
    editor.txtGroupName->setText(QStringLiteral("  Club"));
    prompts.answer(MsgAnswer::OK);
    // OK first shows "SAVING GROUPS...", then writes each entry with a trailing delimiter, accepts
    // the dialog and hides it.
    test::click(&editor, QStringLiteral("OKButton"));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, "SAVING GROUPS...");
    EXPECT_EQ(prompts.records[0].title, "email");
    EXPECT_EQ(readFile(QStringLiteral("Club.emailList")), "Ann,ann@example.com,\r\nbob@example.com,\r\n");
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
}

TEST_F(GroupsEditorTest, ANameThatWouldLeaveTheFolderIsRefusedAndTheEditorStaysOpen) {
    frmGroups editor;
    editor.show();
    addEntries(editor.lvSelected, {QStringLiteral("a")});
    editor.txtGroupName->setText(QStringLiteral("../outside"));
    prompts.answer(MsgAnswer::OK);
    test::click(&editor, QStringLiteral("OKButton"));
    ASSERT_EQ(prompts.records.size(), 1u);
    // The box names the refused text, while the dialog stays open with its entries and nothing is
    // written outside the folder.
    EXPECT_TRUE(prompts.records[0].text.contains("../outside"));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("../outside.emailList"))));
    EXPECT_EQ(editor.lvSelected->topLevelItemCount(), 1);

    // Cancel hides the dialog with a Rejected result.
    test::click(&editor, QStringLiteral("CancelButton"));
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}

TEST_F(GroupsEditorTest, ListsReachTheBottomWhenResized) {
    frmGroups editor;
    editor.show();
    // After the resize, the bottom edge of each list must meet the dialog's new height of 500.
    editor.resize(700, 500);
    for (QTreeWidget* list : {editor.lvContacts, editor.lvSelected})
        EXPECT_EQ(list->y() + list->height(), 500) << list->objectName().toStdString();
}

TEST_F(GroupsEditorTest, EditingTheSelectedListOfTheMainWindow) {
    makeDir(QStringLiteral("letters"));
    // The suffix is in mixed case, yet the main window lists the file as the group "Friends".
    writeFile(QStringLiteral("Friends.EmailList"), "Ann,ann@example.com\r\n");
    writeFile(QStringLiteral("ALL EMAILS.txt"), "Bob,bob@example.com\r\n");
    frmMain w;
    select(w.lvGroups, QStringLiteral("Friends"));
    QStringList seen;
    // The callback is registered before the menu action and runs when the editor comes up as a
    // modal dialog.
    test::onNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmGroups*>(modal);
        ASSERT_NE(editor, nullptr);
        // The editor opens with the chosen list's name and its entries.
        seen << editor->txtGroupName->text() << itemTexts(editor->lvSelected);
        // The selected first master entry, Bob, is added to the group.
        test::click(editor, QStringLiteral("cmdAdd"));
        editor->txtGroupName->setText(QStringLiteral("Close Friends"));
        prompts.answer(MsgAnswer::OK);
        // Renaming before OK writes a new file, and the file the group was opened from is left
        // alone.
        test::click(editor, QStringLiteral("OKButton"));
    });
    test::click(&w, QStringLiteral("mnuContactEditGroup"));
    EXPECT_EQ(seen, (QStringList{"Friends", "Ann,ann@example.com"}));
    // Ann was loaded as it stood and is written back that way; Bob, added from the master list,
    // ends with the delimiter.
    EXPECT_EQ(readFile(QStringLiteral("Close Friends.emailList")),
              "Ann,ann@example.com\r\nBob,bob@example.com,\r\n");
    EXPECT_EQ(readFile(QStringLiteral("Friends.EmailList")), "Ann,ann@example.com\r\n");
    // The newly saved list appears among the main window's groups.
    EXPECT_NE(itemNamed(w.lvGroups, QStringLiteral("Close Friends")), nullptr);

    // The saved list is one the main window sends to: its lines read back as they were picked.
    select(w.lvGroups, QStringLiteral("Close Friends"));
    // Reading the list again drops Bob's trailing delimiter, so both recipients read back exactly
    // as they were picked.
    w.lvGroups_Click();
    EXPECT_EQ(w.recipientTexts(), (QStringList{"Ann,ann@example.com", "Bob,bob@example.com"}));
}

TEST_F(GroupsEditorTest, SavingAnOpenedListUnderItsNameReplacesItsFile) {
    makeDir(QStringLiteral("letters"));
    // A list the contact manager wrote (no delimiter at the end), with one line of an earlier save and
    // one a Linux tool appended (echo >>).
    writeFile(
        QStringLiteral("Friends.EmailList"),
        "Ann,ann@example.com\r\nBob,bob@example.com\r\n\r\nOld,old@example.com,\r\nDee,dee@example.com\n");
    writeFile(QStringLiteral("ALL EMAILS.txt"), "Cy,cy@example.com\r\n");
    frmMain w;
    select(w.lvGroups, QStringLiteral("Friends"));
    test::onNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmGroups*>(modal);
        ASSERT_NE(editor, nullptr);
        // The blank line is skipped when the list loads, so Bob sits at index 1.
        QTreeWidgetItem* bob = editor->lvSelected->topLevelItem(1);
        ASSERT_NE(bob, nullptr);
        // Queued for the modify box that the double click opens.
        prompts.answerInput(QStringLiteral("Bob,bob@example.org"));
        const QPoint at = editor->lvSelected->visualItemRect(bob).center();
        // The first click selects Bob, and the double click on the same point opens the modify
        // box.
        QTest::mouseClick(editor->lvSelected->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(editor->lvSelected->viewport(), Qt::LeftButton, {}, at);
        test::userClick(editor->cmdAdd);
        prompts.answer(MsgAnswer::OK);
        test::userClick(editor->OKButton);
    });
    // Called directly rather than through the menu; the callback above still drives the editor.
    w.EditSelectedGroup();
    // The lines left alone go back as they were; changed and new ones end with the delimiter.
    EXPECT_EQ(readFile(QStringLiteral("Friends.EmailList")),
              "Ann,ann@example.com\r\nBob,bob@example.org,\r\nOld,old@example.com,\r\nDee,dee@example.com\r\n"
              "Cy,cy@example.com,\r\n");
    // The save keeps the file's own name, Friends.EmailList, without adding a Friends.emailList
    // beside it, and the group is still listed once.
    EXPECT_FALSE(fileExists(QStringLiteral("Friends.emailList")));
    EXPECT_EQ(itemTexts(w.lvGroups).count(QStringLiteral("Friends")), 1);
}

TEST_F(GroupsEditorTest, RecipientsShownFollowTheirListWhenTheEditorChangedIt) {
    makeDir(QStringLiteral("letters"));
    writeFile(QStringLiteral("Friends.emailList"), "Ann,ann@example.com\r\nBob,bob@example.com\r\n");
    writeFile(QStringLiteral("ALL EMAILS.txt"), "Cy,cy@example.com\r\n");
    frmMain w;
    w.show();
    userClickItem(w.lvGroups, QStringLiteral("Friends"));
    ASSERT_EQ(w.recipientTexts(), (QStringList{"Ann,ann@example.com", "Bob,bob@example.com"}));
    test::onNextModal([&](QWidget* modal) {
        auto* editor = qobject_cast<frmGroups*>(modal);
        ASSERT_NE(editor, nullptr);
        // Ann leaves the group.
        editor->lvSelected->setCurrentItem(editor->lvSelected->topLevelItem(0));
        test::userClick(editor->cmdDelete);
        prompts.answer(MsgAnswer::OK);
        test::userClick(editor->OKButton);
    });
    test::userChoose(&w, QStringLiteral("mnuContactEditGroup"));
    // What is shown, ticked, is what a send would go to: the list as saved, not as it was.
    EXPECT_EQ(w.recipientTexts(), (QStringList{"Bob,bob@example.com"}));
    // The To box still names the list, and the list stays highlighted after the editor closes.
    EXPECT_EQ(w.txtEmail->text(), QStringLiteral("Friends"));
    ASSERT_FALSE(w.lvGroups->selectedItems().isEmpty());
    EXPECT_EQ(w.lvGroups->selectedItems().first()->text(0), QStringLiteral("Friends"));
}

TEST_F(GroupsEditorTest, AnEditorClosedWithoutChangesLeavesTheChosenListAndItsTicks) {
    makeDir(QStringLiteral("letters"));
    writeFile(QStringLiteral("Friends.emailList"), "Ann,ann@example.com\r\nBob,bob@example.com\r\n");
    frmMain w;
    w.show();
    userClickItem(w.lvGroups, QStringLiteral("Friends"));
    // Unticks Ann, so the ticks no longer match a fresh read of the list.
    test::userClickCheckBox(w.lvContacts, w.lvContacts->model()->index(0, 0));
    ASSERT_EQ(w.recipientTicks(), (QList<bool>{false, true}));
    test::onNextModal([](QWidget* modal) {
        auto* editor = qobject_cast<frmGroups*>(modal);
        ASSERT_NE(editor, nullptr);
        // Cancel closes the editor without writing the list.
        test::userClick(editor->CancelButton);
    });
    test::userChoose(&w, QStringLiteral("mnuContactEditGroup"));
    // The highlight comes back on the list in use without choosing it anew.
    ASSERT_EQ(w.lvGroups->selectedItems().size(), 1);
    EXPECT_EQ(w.lvGroups->selectedItems().first()->text(0), QStringLiteral("Friends"));
    // Ann's tick stays cleared, so the list was not read again when the editor closed.
    EXPECT_EQ(w.recipientTicks(), (QList<bool>{false, true}));
}

TEST_F(GroupsEditorTest, AGroupThatCannotBeSavedKeepsTheEditorOpenWithItsEntries) {
    // A folder where the list file should go: the save fails.
    makeDir(QStringLiteral("Club.emailList"));
    frmGroups editor;
    editor.show();
    addEntries(editor.lvSelected, {QStringLiteral("Ann,ann@example.com")});
    editor.txtGroupName->setText(QStringLiteral("Club"));
    prompts.answer(MsgAnswer::OK); // "SAVING GROUPS..."
    prompts.answer(MsgAnswer::OK); // the failure
    test::userClick(editor.OKButton);
    // Two boxes come up: the saving notice, then the failure from SaveListboxToFile.
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_TRUE(prompts.records[1].text.startsWith("An Error occurred in SaveListboxToFile: "));
    EXPECT_TRUE(editor.isVisible());
    // The dialog is neither hidden nor accepted, and the group keeps its entry for another try.
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_EQ(itemTexts(editor.lvSelected), QStringList{"Ann,ann@example.com"});
}

// Lists whose names differ only in letter case are two lists: each opens in the editor with its own
// entries and OK saves it into its own file.
TEST_F(GroupsEditorTest, ListsWhoseNamesDifferOnlyInCaseAreEditedApart) {
    makeDir(QStringLiteral("letters"));
    // Two files in one folder whose names differ only in case; each is listed as its own group
    // under its base name.
    writeFile(QStringLiteral("Club.EMAILLIST"), "Ann,ann@example.com\r\n");
    writeFile(QStringLiteral("CLUB.emailList"), "Zed,zed@example.com\r\n");
    writeFile(QStringLiteral("ALL EMAILS.txt"), "Cy,cy@example.com\r\n");
    frmMain w;
    w.show();
    for (const char* name : {"Club", "CLUB"}) {
        SCOPED_TRACE(name);
        userClickItem(w.lvGroups, QString::fromLatin1(name));
        QStringList seen;
        test::onNextModal([&](QWidget* modal) {
            auto* editor = qobject_cast<frmGroups*>(modal);
            ASSERT_NE(editor, nullptr);
            seen = itemTexts(editor->lvSelected);
            // Adds Cy, the only master entry, to whichever list is open.
            test::userClick(editor->cmdAdd);
            prompts.answer(MsgAnswer::OK);
            test::userClick(editor->OKButton);
        });
        test::userChoose(&w, QStringLiteral("mnuContactEditGroup"));
        // Club opens with Ann and CLUB with Zed, so neither list is read in place of the other.
        EXPECT_EQ(seen, QStringList{QString::fromLatin1(name) == QLatin1String("Club")
                                        ? QStringLiteral("Ann,ann@example.com")
                                        : QStringLiteral("Zed,zed@example.com")});
    }
    // Each list is saved into its own file: the untouched line is kept as it was, and Cy is added
    // with a delimiter.
    EXPECT_EQ(readFile(QStringLiteral("Club.EMAILLIST")), "Ann,ann@example.com\r\nCy,cy@example.com,\r\n");
    EXPECT_EQ(readFile(QStringLiteral("CLUB.emailList")), "Zed,zed@example.com\r\nCy,cy@example.com,\r\n");
    // CLUB was chosen last, and its shown recipients follow the file as saved.
    EXPECT_EQ(w.recipientTexts(), (QStringList{"Zed,zed@example.com", "Cy,cy@example.com"}));
}

// A list that cannot be read opens empty with a box that says so; OK then keeps its file as it is, as
// writing the empty list would replace the recipients it holds.
TEST_F(GroupsEditorTest, OkNeverWritesOverAListThatCouldNotBeRead) {
    makeDir(QStringLiteral("letters"));
    QByteArray six;
    for (int i = 1; i <= 6; ++i)
        six += "Supplier " + QByteArray::number(i) + ",s" + QByteArray::number(i) + "@example.com\r\n";
    writeFile(QStringLiteral("Suppliers.emailList"), six);
    const QString file = path(QStringLiteral("Suppliers.emailList"));
    const QString unreadable = QStringLiteral("Cant read the list '") + file + QStringLiteral("': Permission denied");
    frmMain w;
    w.show();
    {
        // The file stays unreadable until this block ends, so the comparison after it reads the
        // original bytes.
        test::UnreadableFile locked(file);
        prompts.answer(MsgAnswer::OK);
        // Choosing the locked list raises one box and shows no recipients.
        userClickItem(w.lvGroups, QStringLiteral("Suppliers"));
        ASSERT_EQ(prompts.records.size(), 1u);
        QStringList seen;
        bool closed = false;
        test::onNextModal([&](QWidget* modal) {
            auto* editor = qobject_cast<frmGroups*>(modal);
            ASSERT_NE(editor, nullptr);
            seen = itemTexts(editor->lvSelected);
            // Answers the refusal box that OK raises.
            prompts.answer(MsgAnswer::OK);
            test::userClick(editor->OKButton);
            closed = !editor->isVisible();
        });
        // Queued before the callback's answer, because the editor's read failure comes up before
        // OK is pressed.
        prompts.answer(MsgAnswer::OK); // the editor's own reading of the list
        test::userChoose(&w, QStringLiteral("mnuContactEditGroup"));
        EXPECT_TRUE(seen.isEmpty());
        // OK still closes the editor, even though nothing was written.
        EXPECT_TRUE(closed);
        // Three boxes: the main window's read failure, the editor's read failure, and the refusal
        // to save.
        ASSERT_EQ(prompts.records.size(), 3u);
        EXPECT_EQ(prompts.records[1].text, unreadable);
        EXPECT_EQ(prompts.records[2].text,
                  QStringLiteral("The group was not saved: the list file '") + file +
                      QStringLiteral("' could not be read, and saving this list would replace the entries it "
                                     "holds."));
        EXPECT_EQ(prompts.records[2].icon, MsgIcon::Exclamation);

        // Saved under another name, what the user put together is saved.
        prompts.answer(MsgAnswer::OK);
        frmGroups editor;
        editor.show();
        // A stand-alone editor opening the locked list raises its own read box, answered by the OK
        // queued above.
        editor.OpenList(QStringLiteral("Suppliers"));
        addEntries(editor.lvSelected, {QStringLiteral("New,new@example.com")});
        editor.txtGroupName->setText(QStringLiteral("New Suppliers"));
        prompts.answer(MsgAnswer::OK);
        // A group saved under a new name is written even though the list it came from could not be
        // read.
        test::userClick(editor.OKButton);
        EXPECT_EQ(prompts.records.back().text, QStringLiteral("SAVING GROUPS..."));
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    }
    // The unreadable list keeps every line it held.
    EXPECT_EQ(readFile(QStringLiteral("Suppliers.emailList")), six);
    EXPECT_EQ(readFile(QStringLiteral("New Suppliers.emailList")), "New,new@example.com,\r\n");
    // The main window still shows nobody, as its own read of the list failed.
    EXPECT_TRUE(w.recipientTexts().isEmpty());
}

// ADD writes the whole master list: one that could not be read is never replaced by the new entry
// alone. The entry still joins the group.
TEST_F(GroupsEditorTest, AddNeverWritesOverAMasterListThatCouldNotBeRead) {
    const QByteArray master = "a@example.com,A,\r\nb@example.com,B,\r\n";
    writeFile(QStringLiteral("ALL EMAILS.txt"), master);
    const QString file = path(QStringLiteral("ALL EMAILS.txt"));
    {
        test::UnreadableFile locked(file);
        // Answers the read-failure box that the editor raises while it is being built.
        prompts.answer(MsgAnswer::OK);
        frmGroups editor;
        editor.show();
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].text,
                  QStringLiteral("Cant read the list '") + file + QStringLiteral("': Permission denied"));
        // The first log line ends with the same text that the box showed.
        EXPECT_TRUE(logLines().value(0).endsWith(prompts.records[0].text)) << logLines().value(0).toStdString();
        EXPECT_EQ(editor.lvContacts->topLevelItemCount(), 0);

        prompts.answerInput(QStringLiteral("c@example.com,C"));
        prompts.answer(MsgAnswer::OK);
        // The input box takes the new entry, and the OK answers the box that says it joined the
        // group only.
        test::userClick(editor.cmdAddNewName);
        // Three boxes in all: the read failure, the input prompt, and the notice that the entry
        // joined the group only.
        EXPECT_EQ(prompts.records.size(), 3u);
        EXPECT_EQ(prompts.records.back().text,
                  QStringLiteral("The new entry was added to the group only: the master list '") + file +
                      QStringLiteral("' could not be read, and saving it would replace the entries it holds."));
        EXPECT_EQ(itemTexts(editor.lvSelected), QStringList{"c@example.com,C"});
        // The entry joins the group but not the shown master list, which stays empty.
        EXPECT_EQ(editor.lvContacts->topLevelItemCount(), 0);
    }
    // With the lock released, the master file holds exactly the bytes it was written with.
    EXPECT_EQ(readFile(QStringLiteral("ALL EMAILS.txt")), master);
}

} // namespace
} // namespace tovik
