/*
 * Checks how LoadFileToListBox fills a combo box, a list widget or a tree widget from a text file,
 * and how FindListItemIndex finds an entry in each. Each test builds the widgets on the stack and
 * loads either the shared fixture or a file written with the fixture's writeFile and path helpers.
 * It then compares the widget's texts, read back by textsOf, with the expected lines. The log
 * level and log file are globals, so tests that change them rely on TearDown to restore them
 * before the next test.
 */
#include "TestPlatform.h"
#include "UnreadableFile.h"
#include "cLog.h"
#include "modControlHandling.h"
#include "modLog.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace tovik {
namespace {

class ListRoutinesTest : public test::TovikTest {
protected:
    // Resets the global log level and log file that single tests change, so a raised level or a
    // log path set in one test does not carry into the next.
    void TearDown() override {
        gLogLevel = 0;
        gLog.setLogFile(QString());
        TovikTest::TearDown();
    }
    // Path to the shared list file in the test data folder; its lines are described in the first
    // test.
    static QString fixture() { return QStringLiteral(TOVIK_TEST_DATA "/listfile.txt"); }
};

// Reads back the visible texts of whichever of the three widget types is passed: column 0 of each
// top-level row for a tree, each item for a list widget, each entry for a combo. Any other widget
// yields an empty list, so a wrong type shows up as a mismatch.
QStringList textsOf(QWidget* list) {
    QStringList out;
    if (auto* v = qobject_cast<QTreeWidget*>(list))
        for (int i = 0; i < v->topLevelItemCount(); ++i)
            out << v->topLevelItem(i)->text(0);
    if (auto* b = qobject_cast<QListWidget*>(list))
        for (int i = 0; i < b->count(); ++i)
            out << b->item(i)->text();
    if (auto* c = qobject_cast<QComboBox*>(list))
        for (int i = 0; i < c->count(); ++i)
            out << c->itemText(i);
    return out;
}

// Every widget type skips the empty line; the combo and list widget keep the trailing comma, while
// the tree drops it and checks each row.
TEST_F(ListRoutinesTest, LoadsOneItemPerNonEmptyLine) {
    // The fixture holds "Phone", an empty line and "email,".
    QComboBox combo;
    QListWidget box;
    QTreeWidget view;
    for (QWidget* list : std::initializer_list<QWidget*>{&combo, &box}) {
        LoadFileToListBox(list, fixture(), 0);
        // The class name in the failure message tells which widget type failed.
        EXPECT_EQ(textsOf(list), QStringList({"Phone", "email,"})) << list->metaObject()->className();
    }
    LoadFileToListBox(&view, fixture(), 0);
    // Tree rows lose the final comma: "email," becomes "email".
    EXPECT_EQ(textsOf(&view), QStringList({"Phone", "email"}));
    // Every row loaded into a tree starts checked in column 0.
    for (int i = 0; i < view.topLevelItemCount(); ++i)
        EXPECT_EQ(view.topLevelItem(i)->checkState(0), Qt::Checked);
}

// Note types and e-mail lists that a Linux tool changed (sed) or added to (echo >>): each line is an
// item of its own.
TEST_F(ListRoutinesTest, LinesEndedByALinuxToolAreItemsOfTheirOwn) {
    // Each row gives the ending after each of the four lines. An empty string leaves the last line
    // unterminated, and "\r\n\n" adds an empty line that must be skipped.
    const std::vector<std::vector<QByteArray>> lineEnds = {
        {"\r\n", "\r\n", "\n", "\n"}, // appended with echo
        {"\n", "\r\n", "\r\n", ""},   // the first line changed by sed
        {"\r", "\n", "\r\n\n", "\r"}, // every kind, and an empty line
    };
    const QStringList noteTypes = {"Phone", "Meeting", "Visit", "Letter"};
    const QStringList recipients = {"Ann Lee,ann@example.org", "Bo Ek,bo@example.org",
                                    "Di Ford,di@example.org", "Ed Gale,ed@example.org"};
    // Both files share one set of endings, so each set is tried on a combo loaded with plain names
    // and on a tree loaded with comma-terminated lines.
    for (const auto& ends : lineEnds) {
        QByteArray types, list;
        for (int i = 0; i < 4; ++i) {
            types += noteTypes[i].toUtf8() + ends[i];
            // Each recipient line ends in a comma, which the tree strips, so the expected tree
            // texts are the recipients without it.
            list += recipients[i].toUtf8() + "," + ends[i];
        }
        writeFile("history.txt", types);
        writeFile("Customers.emailList", list);
        QComboBox combo;
        QTreeWidget view;
        LoadFileToListBox(&combo, path("history.txt"), 0);
        LoadFileToListBox(&view, path("Customers.emailList"), 0);
        EXPECT_EQ(textsOf(&combo), noteTypes) << types.toStdString();
        EXPECT_EQ(textsOf(&view), recipients) << list.toStdString();
    }
}

TEST_F(ListRoutinesTest, ModeOneAddsAndAnyOtherModeReplaces) {
    QComboBox combo;
    QListWidget box;
    QTreeWidget view;
    combo.addItem(QStringLiteral("old"));
    box.addItem(QStringLiteral("old"));
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("old")});
    for (QWidget* list : std::initializer_list<QWidget*>{&combo, &box, &view}) {
        // Mode 1 appends the fixture's two lines after the existing entry: 1 + 2 = 3 entries, with
        // "old" still first.
        LoadFileToListBox(list, fixture(), 1);
        EXPECT_EQ(textsOf(list).size(), 3) << list->metaObject()->className();
        EXPECT_EQ(textsOf(list).first(), "old");
        // Mode 2 clears the widget first, leaving only the two fixture lines.
        LoadFileToListBox(list, fixture(), 2);
        EXPECT_EQ(textsOf(list).size(), 2) << list->metaObject()->className();
    }
    // Called without a mode, the load replaces as well.
    LoadFileToListBox(&view, fixture()); // the two-argument form replaces too
    EXPECT_EQ(textsOf(&view).size(), 2);
}

TEST_F(ListRoutinesTest, AMissingFileOrEmptyPathLeavesTheListAlone) {
    QListWidget box;
    box.addItem(QStringLiteral("kept"));
    const QString log = path(QStringLiteral("TOVIK.log"));
    // The log file is set so that any line written would appear on disk; at level 0 the file must
    // not be created.
    gLog.setLogFile(log);
    LoadFileToListBox(&box, QString(), 0);
    LoadFileToListBox(&box, path(QStringLiteral("none.txt")), 0);
    EXPECT_EQ(textsOf(&box), QStringList({"kept"}));
    EXPECT_FALSE(fileExists(QStringLiteral("TOVIK.log"))); // a level-3 line is not written at level 0

    // At level 3 the missing-file note is written, and it names the full path that was looked for.
    gLogLevel = 3;
    LoadFileToListBox(&box, path(QStringLiteral("none.txt")), 0);
    EXPECT_TRUE(
        readFile(QStringLiteral("TOVIK.log"))
            .contains(("LoadFileToListBox : cant find " + path(QStringLiteral("none.txt"))).toUtf8()));
    // A folder is no file.
    LoadFileToListBox(&box, programDir.path(), 0);
    EXPECT_EQ(textsOf(&box), QStringList({"kept"}));
}

// Callers must not take a file that cannot be read for an empty one: the load says which it was.
TEST_F(ListRoutinesTest, AFileThatCannotBeReadIsToldApartFromAnEmptyOne) {
    writeFile(QStringLiteral("empty.txt"), "");
    writeFile(QStringLiteral("locked.txt"), "a\r\nb\r\n");
    QListWidget box;
    box.addItem(QStringLiteral("kept"));
    QString reason;
    // A missing file and an empty file both return true and leave the reason empty, so only a
    // failed read returns false. The empty file in mode 0 still clears the list, which is why
    // "kept" is added again.
    EXPECT_TRUE(LoadFileToListBox(&box, path(QStringLiteral("none.txt")), 0, &reason));
    EXPECT_TRUE(LoadFileToListBox(&box, path(QStringLiteral("empty.txt")), 0, &reason));
    EXPECT_EQ(reason, QString());
    box.addItem(QStringLiteral("kept"));
    // From here the locked file cannot be read, as the expected reason text shows.
    test::UnreadableFile locked(path(QStringLiteral("locked.txt")));
    // In mode 1 a failed read returns false, sets the reason to the system's error text and keeps
    // the existing entry.
    EXPECT_FALSE(LoadFileToListBox(&box, path(QStringLiteral("locked.txt")), 1, &reason));
    EXPECT_EQ(reason, QStringLiteral("Permission denied"));
    EXPECT_EQ(textsOf(&box), QStringList({"kept"}));
    // In mode 0 the list is cleared even though the read fails, and the reason pointer may be left
    // out.
    EXPECT_FALSE(LoadFileToListBox(&box, path(QStringLiteral("locked.txt")), 0));
    EXPECT_TRUE(textsOf(&box).isEmpty());
}

// Tree rows are counted from 1, and 0 means no match. A row matches when its UserRole data in
// column 0 or its column-1 text equals the search text exactly.
TEST_F(ListRoutinesTest, FindsAListViewRowByTagOrFirstSubItem) {
    QTreeWidget view;
    view.setColumnCount(2);
    auto* first =
        new QTreeWidgetItem(&view, QStringList{QStringLiteral("Home phone"), QStringLiteral("HomePhone")});
    first->setData(0, Qt::UserRole, QStringLiteral("HomePhone"));
    auto* second = new QTreeWidgetItem(&view, QStringList{QStringLiteral("Phone")});
    second->setData(0, Qt::UserRole, QStringLiteral("Phone"));
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("E-mail"), QStringLiteral("WorkEmail")});
    // The first row's tag is "HomePhone", not "Phone", so the match is the second row, index 2.
    EXPECT_EQ(FindListItemIndex(QStringLiteral("Phone"), &view), 2);
    EXPECT_EQ(FindListItemIndex(QStringLiteral("WorkEmail"), &view), 3); // by the first sub-item
    EXPECT_EQ(FindListItemIndex(QStringLiteral("E-mail"), &view), 0);    // the item's own text does not count
    EXPECT_EQ(FindListItemIndex(QStringLiteral("phone"), &view), 0);     // exact case
    // Searching a tree shows no message.
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(ListRoutinesTest, FindsAListBoxOrComboEntryByTextAfterItsMessage) {
    QListWidget box;
    QComboBox combo;
    for (const char* t : {"Phone", "Fax", "email,"}) {
        box.addItem(QString::fromLatin1(t));
        combo.addItem(QString::fromLatin1(t));
    }
    for (QWidget* list : std::initializer_list<QWidget*>{&box, &combo}) {
        prompts.records.clear();
        // Each search of a list widget or combo shows one message, answered with OK here, and then
        // matches by item text. These indexes start at 0, so "Fax" is 1 and a miss gives 0.
        prompts.answer(MsgAnswer::OK);
        EXPECT_EQ(FindListItemIndex(QStringLiteral("Fax"), list), 1);
        prompts.answer(MsgAnswer::OK);
        EXPECT_EQ(FindListItemIndex(QStringLiteral("missing"), list), 0);
        // Two searches show the same message twice.
        EXPECT_EQ(prompts.messageTexts(),
                  QStringList(2, QStringLiteral("Only works with text, not tags for listboxes")));
    }
}

} // namespace
} // namespace tovik
