/*
 * Tests Find and QuickJump in the main window. Find asks for text in an input box, fills the
 * results combo with the matching contacts, and selects the Search Results group. The cmdFind
 * buttons 0 to 3 step through those results, and button 4 starts a new search. QuickJump's
 * cmdAlphabet buttons move to the first listed name at or after a letter. The first jump on an
 * unsorted list asks whether to sort it by name. The fixture's helpers queue answers, click
 * buttons by object name and read back the combo and the group tree.
 */
#include "MainWindowFixture.h"
#include "modFind.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>

using namespace tovik;
using tovik::test::click;
using tovik::test::MainWindowTest;

namespace {

// Fixture with helpers that read back the results combo and group tree and make choices as the
// user would.
class Find : public MainWindowTest {
protected:
    // Answers the input box with text (nullopt: Cancel) and clicks Find.
    void find(std::optional<QString> text) {
        prompts.answerInput(std::move(text));
        click(window.get(), QStringLiteral("cmdFind_4"));
    }
    // The texts of the results combo, top to bottom.
    QStringList entries() const {
        QStringList out;
        for (int i = 0; i < window->cmbSearchResults->count(); ++i)
            out.append(window->cmbSearchResults->itemText(i));
        return out;
    }
    // Text of the first selected group, or an empty string when no group is selected.
    QString selectedGroup() const {
        const QList<QTreeWidgetItem*> s = window->lstGroups->selectedItems();
        return s.isEmpty() ? QString() : s.first()->text(0);
    }
    QStringList groupItems() const {
        QStringList out;
        for (int i = 0; i < window->lstGroups->topLevelItemCount(); ++i)
            out.append(window->lstGroups->topLevelItem(i)->text(0));
        return out;
    }
    // Chooses a results entry as the user does.
    void choose(int position) {
        window->cmbSearchResults->setCurrentIndex(position);
        // In Qt, setCurrentIndex does not emit activated, which only a user's choice emits, so the
        // signal is emitted here by hand.
        emit window->cmbSearchResults->activated(position);
    }
    // Button index 0 is A, 1 is "123", and from 2 on the index is the letter's place in the
    // alphabet: 2 is B and 26 is Z.
    void jump(int index) { click(window.get(), QStringLiteral("cmdAlphabet_%1").arg(index)); }
    // Reads the table slot at gCurrentIndex, not gCurrentContact, so it shows where the jump or
    // choice landed.
    QString currentName() const { return gContacts[gCurrentIndex].KnownAs; }
};

} // namespace

// "555" matches four of the five contacts, all but Carl. After the search, the combo sits on the
// last match (index 3), while the current contact is Zed, the first row of the refilled list.
TEST_F(Find, MatchesSteppedThroughThenANoMatchHidesTheResults) {
    frmMainContacts& w = openWindow();
    EXPECT_TRUE(w.frameSearchResults->isHidden());
    EXPECT_FALSE(w.cmbSearchResults->isHidden());

    find(QStringLiteral("555"));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Enter name, phone number or other text to look for"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Searching for Contacts"));
    EXPECT_EQ(prompts.records[0].defaultText, QString());
    EXPECT_EQ(entries(), QStringList({"Zed", "amy", "Bob", "Dee"}));
    EXPECT_EQ(w.cmbSearchResults->currentIndex(), 3);
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral(" 4 of  4 matches"));
    EXPECT_FALSE(w.frameSearchResults->isHidden());
    EXPECT_EQ(w.txtSearch->toPlainText(), QStringLiteral("555"));
    EXPECT_EQ(gLastSearchText, QStringLiteral("555"));
    EXPECT_EQ(selectedGroup(), kSearchResultsItem);
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Search Results - 555"));
    EXPECT_EQ(column(0), QStringList({"Zed", "amy", "Bob", "Dee"}));
    EXPECT_EQ(currentName(), QStringLiteral("Zed")); // the first row of the refilled list
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Zed"));
    EXPECT_FALSE(gFillingSearchResults);
    EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record 1 of  5")) << "Zed's place in the table";

    const struct {
        int button;
        int position;
        int beeps;
    } steps[] = {{1, 2, 0}, {0, 0, 0}, {1, 0, 1}, {2, 1, 1}, {3, 3, 1}, {2, 3, 2}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.button);
        click(&w, QStringLiteral("cmdFind_%1").arg(s.button));
        EXPECT_EQ(w.cmbSearchResults->currentIndex(), s.position);
        // The label shows the one-based match position, padded: position 0 reads " 1 of  4
        // matches".
        EXPECT_EQ(w.lblSearchResults->text(),
                  PaddedNumber(s.position + 1) + QStringLiteral(" of  4 matches"));
        EXPECT_EQ(beeps, s.beeps);
        EXPECT_EQ(selectedGroup(), kSearchResultsItem);
        // The browse frame shows the contact's slot in the table, not its place among the matches.
        EXPECT_EQ(w.frameBrowse->title(),
                  QStringLiteral("Record") + PaddedNumber(gCurrentIndex) + QStringLiteral(" of  5"));
    }

    // When nothing matches, the message shows the text in upper case. The frame and combo are
    // hidden, the label stays, the stored search text and panel 2 are cleared, and the current
    // contact stays Zed.
    prompts.answerInput(QStringLiteral("nobody here"));
    prompts.answer(MsgAnswer::OK);
    click(&w, QStringLiteral("cmdFind_4"));
    EXPECT_EQ(prompts.messageTexts(), QStringList({"Nothing found for NOBODY HERE"}));
    EXPECT_EQ(prompts.records.back().title, platform::context().title);
    EXPECT_EQ(prompts.records.back().buttons, MsgButtons::OK);
    EXPECT_TRUE(w.frameSearchResults->isHidden());
    EXPECT_TRUE(w.cmbSearchResults->isHidden());
    EXPECT_FALSE(w.lblSearchResults->isHidden());
    EXPECT_EQ(gLastSearchText, QString());
    EXPECT_EQ(w.panelText(2), QStringLiteral(" "));
    EXPECT_EQ(w.txtSearch->toPlainText(), QStringLiteral("nobody here"));
    EXPECT_EQ(currentName(), QStringLiteral("Zed"));
    // The next refresh no longer offers the search results.
    RefreshMainWindow(&w);
    EXPECT_FALSE(groupItems().contains(kSearchResultsItem));

    // Lower case in the box, upper case in the heading; the results come back.
    find(QStringLiteral("acme"));
    EXPECT_FALSE(w.cmbSearchResults->isHidden());
    EXPECT_EQ(groupItems().value(1), kSearchResultsItem);
    EXPECT_EQ(w.txtSearch->toPlainText(), QStringLiteral("acme"));
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Search Results - ACME"));
    EXPECT_EQ(column(0), QStringList({"amy", "Dee"}));
}

// Cancel searches the empty text, which matches all five contacts and shows no message.
TEST_F(Find, CancelSearchesTheEmptyText) {
    frmMainContacts& w = openWindow();
    find(std::nullopt);
    EXPECT_EQ(entries(), QStringList({"Zed", "amy", "Bob", "Carl", "Dee"}));
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral(" 5 of  5 matches"));
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Search Results - "));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

// Typing and setting text that holds a line break never asks anything. Only Return with the cursor
// at the end opens the input box. The answer replaces the box's text and is stored in upper case.
TEST_F(Find, EnterAtTheEndOfTheSearchBoxAsksForTheText) {
    frmMainContacts& w = openWindow();
    QTest::keyClicks(w.txtSearch, QStringLiteral("bo"));
    w.txtSearch->setPlainText(QStringLiteral("b\no")); // a line break inside does nothing
    EXPECT_TRUE(prompts.records.empty());

    prompts.answerInput(QStringLiteral("carl"));
    w.txtSearch->moveCursor(QTextCursor::End);
    QTest::keyClick(w.txtSearch, Qt::Key_Return);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(w.txtSearch->toPlainText(), QStringLiteral("carl"));
    EXPECT_EQ(gLastSearchText, QStringLiteral("CARL"));
    EXPECT_EQ(entries(), QStringList({"Carl"}));
}

// What the user types stays on the one line the box shows, the end of it in view.
// In the display font the user chose, small or large.
TEST_F(Find, TheSearchBoxShowsWhatIsTypedOnOneLine) {
    frmMainContacts& w = openWindow();
    w.show();
    // Restores the user's font size after the test, since each case changes it.
    const auto restoreFont = qScopeGuard([size = gFontSize]() { gFontSize = size; });
    const std::pair<const char*, const char*> cases[] = {
        {"8", "tennis"},
        {"8", "tennis SATURDAYS"},
        {"8", "tennis SATURDAYS and Sundays at the club house"},
        {"16", "tennis SATURDAYS"}};
    for (const auto& [fontSize, typed] : cases) {
        SCOPED_TRACE(std::string(typed) + " in " + fontSize + " points");
        gFontSize = QString::fromLatin1(fontSize);
        // Applied after each change of gFontSize, so the box uses the new font before text is
        // typed.
        ApplyDisplaySettings(&w);
        w.txtSearch->clear();
        test::userClick(w.txtSearch);
        QTest::keyClicks(w.txtSearch, QString::fromLatin1(typed));
        QTextDocument* text = w.txtSearch->document();
        ASSERT_EQ(text->blockCount(), 1);
        EXPECT_EQ(text->firstBlock().layout()->lineCount(), 1) << "the text is on one line";
        const QRect room = w.txtSearch->viewport()->rect();
        EXPECT_LE(text->size().height(), room.height()) << "the line fits the box's height";
        EXPECT_TRUE(room.contains(w.txtSearch->cursorRect())) << "the end of what was typed is in view";
    }
}

// The help page tells the user where Find asks for its words: in the box it opens.
TEST_F(Find, TheHelpPageNamesTheBoxFindAsksIn) {
    frmMainContacts& w = openWindow();
    w.show();
    prompts.answerInput(QStringLiteral("bob"));
    test::userClick(w.cmdFind[4]);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(entries(), QStringList({"Bob"}));

    // simplified() folds the page's line breaks and runs of blanks into single blanks, so the
    // prompt's text matches even where the HTML wraps it.
    QFile page(QDir::cleanPath(QStringLiteral(TOVIK_TEST_DATA "/../../../mainwindow/help-tovik.html")));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
    QTextDocument help;
    help.setHtml(QString::fromUtf8(page.readAll()));
    EXPECT_TRUE(help.toPlainText().simplified().contains(prompts.records[0].text))
        << "the page names the box by what it asks: " << prompts.records[0].text.toStdString();
}

TEST_F(Find, ChoosingAnEntryOpensItsOwnContact) {
    // The three added contacts take slots 6, 7 and 8 after the five fixture contacts. The two Sams
    // show the same text, so only the position chosen tells them apart.
    addContact("Sam", "Sam", "One", "", "", "", "");
    addContact("Sam", "Sam", "Two", "", "", "", "");
    addContact("", "Al", "Apple", "Orchard Co", "", "",
               ""); // listed by company, named by first and last name
    frmMainContacts& w = openWindow();
    find(QStringLiteral("sam"));
    ASSERT_EQ(entries(), QStringList({"Sam", "Sam"}));

    choose(0);
    EXPECT_EQ(gCurrentIndex, 6);
    EXPECT_EQ(gCurrentContact.LastName, QStringLiteral("One"));
    EXPECT_EQ(w.lblSearchResults->text(), QStringLiteral(" 1 of  2 matches"));
    // Panel 2 shows the match count, padded, with a trailing blank.
    EXPECT_EQ(w.panelText(2), QStringLiteral("  2 matches "));
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Sam"));
    choose(1);
    EXPECT_EQ(gCurrentIndex, 7);
    EXPECT_EQ(gCurrentContact.LastName, QStringLiteral("Two"));

    // While a command fills the results, a choice does nothing.
    gFillingSearchResults = true;
    choose(0);
    EXPECT_EQ(gCurrentIndex, 7);
    gFillingSearchResults = false;

    find(QStringLiteral("orchard"));
    ASSERT_EQ(entries(), QStringList({"Orchard Co"}));
    choose(0);
    EXPECT_EQ(gCurrentIndex, 8);
    EXPECT_EQ(gCurrentContact.FirstName, QStringLiteral("Al"));
}

// 7up, which starts with a digit, is added so that the "123" button has a name to land on.
TEST_F(Find, QuickJump) {
    addContact("7up", "", "", "", "", "", "");
    frmMainContacts& w = openWindow();
    const QString title = QStringLiteral("QuickJump - Would you like to sort the list first ?");

    // Unsorted, Cancel: asked at every jump, and the jump runs in table order.
    prompts.answer(MsgAnswer::Cancel);
    jump(2); // "B": Zed is the first row from the top at or after B
    EXPECT_EQ(currentName(), QStringLiteral("Zed"));
    prompts.answer(MsgAnswer::Cancel);
    jump(1); // "123": the first row
    EXPECT_EQ(currentName(), QStringLiteral("Zed"));
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].title, title);
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OKCancel);
    EXPECT_TRUE(prompts.records[0].text.startsWith(
        QStringLiteral("The contacts list is currently sorted in the order which you\r\nentered them.")));
    EXPECT_TRUE(prompts.records[0].text.endsWith(
        QStringLiteral("unsorted. \r\n\r\n(Note -although the data is saved in the order you add them\r\n"
                       "you can sort by any field simply by clicking on the field \r\n"
                       "headers of the list of contacts)\r\n\r\n")));
    EXPECT_FALSE(w.lvContacts->contactModel()->sorted());

    // OK sorts by name, ascending, and is not asked again.
    prompts.answer(MsgAnswer::OK);
    jump(0); // "A": amy, lower case, counts as A
    EXPECT_EQ(column(0), QStringList({"7up", "amy", "Bob", "Carl", "Dee", "Zed"}));
    EXPECT_EQ(currentName(), QStringLiteral("amy"));
    const struct {
        int button;
        const char* lands;
    } jumps[] = {{3, "Carl"}, {5, "Zed"}, {26, "Zed"}, {1, "7up"}, {4, "Dee"}};
    for (const auto& j : jumps) {
        SCOPED_TRACE(j.button);
        jump(j.button);
        EXPECT_EQ(currentName(), QString::fromLatin1(j.lands));
        EXPECT_EQ(column(0).value(w.lvContacts->selectedRow()), QString::fromLatin1(j.lands));
    }
    // Two Cancels and one OK: once the list is sorted, the question isn't asked again.
    EXPECT_EQ(prompts.records.size(), 3u);

    // A descending list is turned ascending; a letter past the last name lands on the last row.
    w.lvContacts_ColumnClick(0);
    ASSERT_EQ(column(0).first(), QStringLiteral("Zed"));
    selectGroup(4); // Leads: amy and Bob
    jump(24);       // "X"
    EXPECT_EQ(column(0), QStringList({"amy", "Bob"}));
    EXPECT_EQ(currentName(), QStringLiteral("Bob"));
}

// Names that start with a sign between the upper- and the lower-case letters in the code table: the
// jump compares as the list sorts, so each letter lands on its own names, not on the signs.
TEST_F(Find, QuickJumpPastNamesStartingWithSigns) {
    for (const char* name : {"_Sam", "[Bo", "\\Al", "]Ed", "^Hi", "`Ty", "Pat", "Fay"})
        addContact(name, "", "", "", "", "", "");
    frmMainContacts& w = openWindow();
    w.show();
    prompts.answer(MsgAnswer::OK); // sort by name first
    const struct {
        int button;
        const char* letter;
        const char* lands;
    } jumps[] = {{16, "P", "Pat"}, {6, "F", "Fay"}, {0, "A", "amy"}, {26, "Z", "Zed"}};
    for (const auto& j : jumps) {
        SCOPED_TRACE(j.letter);
        ASSERT_EQ(w.cmdAlphabet[j.button]->text(), QString::fromLatin1(j.letter));
        test::userClick(w.cmdAlphabet[j.button]);
        EXPECT_EQ(currentName(), QString::fromLatin1(j.lands));
        EXPECT_EQ(column(0).value(w.lvContacts->selectedRow()), QString::fromLatin1(j.lands));
    }
    EXPECT_EQ(column(0).mid(0, 7), QStringList({"[Bo", "\\Al", "]Ed", "^Hi", "_Sam", "`Ty", "amy"}));
}

// On an emptied table, the jumps select nothing and leave gCurrentIndex at 0. The sort question is
// answered once, and the panel still reads "0 of 0 contacts".
TEST_F(Find, QuickJumpOnAnEmptyList) {
    ResetContactTable();
    frmMainContacts& w = openWindow();
    prompts.answer(MsgAnswer::OK);
    jump(1);
    jump(13);
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 0);
    EXPECT_EQ(gCurrentIndex, 0);
    EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));
}
