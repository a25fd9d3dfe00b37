/*
 * These tests drive the group editor window through its own controls, as a user would, with each
 * message box and input prompt answered from a queue filled before the click that raises it. Each
 * test starts from a three-name Groups.txt and four contacts, then checks the group tree, member
 * list, heading label and the bytes written back. The tree always opens with pseudo rows that are
 * not groups. Saving happens only through OK, and no message is raised when a save is refused.
 */
#include "TestPlatform.h"
#include "UnreadableFile.h"

#include "ContactRecord.h"
#include "frmContactGroups.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modFirstRun.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace tovik;
using namespace tovik::test;

namespace {

// Groups.txt and gGroupsFile are set before the editor is built, because the editor reads the
// groups as it is constructed. Row 0 of gContacts is left default; contacts fill rows 1 to 4.
class GroupEditorTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        ResetContactSettings();
        gSearchResultsShown = nullptr;
        writeFile("Groups.txt", kFile);
        gGroupsFile = path("Groups.txt");
        const struct {
            const char* knownAs;
            const char* groups;
        } people[] = {
            {"Ann", "Friends;"}, {"Bob", "Best Friends;Customers;"}, {"Cy", "friends;"}, {"Di", ""}};
        gContacts = QVector<ContactRecord>(5);
        for (int i = 0; i < 4; ++i) {
            gContacts[i + 1].ID = QStringLiteral("C2026031500%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            gContacts[i + 1].KnownAs = people[i].knownAs;
            gContacts[i + 1].IsCustomer = people[i].groups;
        }
        gNumContacts = 4;
        editor = std::make_unique<frmContactGroups>();
        editor->show();
        groups = control<QTreeWidget>(editor.get(), "lstGroups");
        members = control<QListWidget>(editor.get(), "lstOtherContactsInGroup");
    }
    void TearDown() override {
        // The editor is destroyed before the tables it reads are reset.
        editor.reset();
        gSearchResultsShown = nullptr;
        ResetContactTable();
        ResetContactSettings();
        TovikTest::TearDown();
    }

    QStringList groupTexts() const {
        QStringList out;
        for (int i = 0; i < groups->topLevelItemCount(); ++i)
            out.append(groups->topLevelItem(i)->text(0));
        return out;
    }
    QStringList memberTexts() const {
        QStringList out;
        for (int i = 0; i < members->count(); ++i)
            out.append(members->item(i)->text());
        return out;
    }
    // Clicks the group list on the row of that text, as the user would.
    void clickGroup(const QString& text) {
        const auto found = groups->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        const QRect r = groups->visualItemRect(found[0]);
        QTest::mouseClick(groups->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The input answer must be queued before the click, since the prompt reads it during the
    // click.
    void addGroup(const QString& answer) {
        prompts.answerInput(answer);
        click(editor.get(), "cmdAddGroup");
    }

    // Lines end in CR LF, the form that OK writes back.
    static constexpr const char* kFile = "Friends\r\nCustomers\r\nLeads\r\n";
    std::unique_ptr<frmContactGroups> editor;
    QTreeWidget* groups = nullptr;
    QListWidget* members = nullptr;
};

// The tree opens with the <All Groups> row before the file's groups, and the heading shows its
// default text until a row is clicked.
TEST_F(GroupEditorTest, OpensWithTheGroupsOfTheFile) {
    EXPECT_EQ(editor->windowTitle(), "Edit Contacts Groups");
    EXPECT_EQ(groups->headerItem()->text(0), "Group Name");
    EXPECT_EQ(groupTexts(), (QStringList{"<All Groups>", "Friends", "Customers", "Leads"}));
    EXPECT_EQ(control<QLabel>(editor.get(), "lblHeading_27")->text(), "Contacts in Group1");
    for (const char* name : {"txtName", "txtDescription", "cmdAddGroup", "cmdDeleteGroup", "cmdOK"})
        EXPECT_NE(findControl(editor.get(), name), nullptr);
}

// Clicking a group fills the member list, the name box and a heading that counts members.
TEST_F(GroupEditorTest, ClickingAGroupShowsItsMembers) {
    clickGroup("Friends");
    EXPECT_EQ(memberTexts(), (QStringList{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(control<QLineEdit>(editor.get(), "txtName")->text(), "Friends");
    EXPECT_EQ(control<QLineEdit>(editor.get(), "txtDescription")->text(), "");
    EXPECT_EQ(control<QLabel>(editor.get(), "lblHeading_27")->text(), "Friends ( 3 contacts)");

    // A pseudo item is not a group: only the member list acts.
    clickGroup("<All Groups>");
    EXPECT_TRUE(memberTexts().isEmpty());
    EXPECT_EQ(control<QLineEdit>(editor.get(), "txtName")->text(), "Friends");
    EXPECT_EQ(control<QLabel>(editor.get(), "lblHeading_27")->text(), "<All Groups> ( 0 contacts)");
}

// An empty answer and a cancelled prompt (nullopt) add nothing. A leading blank is kept as typed.
TEST_F(GroupEditorTest, AddAppendsTheNameAsTyped) {
    addGroup("Golf Club");
    addGroup(" Spaced");
    addGroup("");
    prompts.answerInput(std::nullopt);
    click(editor.get(), "cmdAddGroup");
    EXPECT_EQ(groupTexts(),
              (QStringList{"<All Groups>", "Friends", "Customers", "Leads", "Golf Club", " Spaced"}));
    EXPECT_EQ(prompts.records[0].text, "Enter name of group to add");
    EXPECT_EQ(prompts.records[0].title, "Adding Group");
    EXPECT_EQ(prompts.records[0].defaultText, "");
}

// Each refusal leaves two records: the input prompt and the error box, which the queued OK closes.
TEST_F(GroupEditorTest, AddRefusesSeparatorsSlashesAndTakenNames) {
    const struct {
        const char* name;
        const char* message;
    } cases[] = {{"a,b", "You cant have a group name containing commas"},
                 {"a;b", "You cant have a group name containing semicolons"},
                 {"../b", "You cant have a group name containing slashes"},
                 {"a\\b", "You cant have a group name containing backslashes"},
                 // No group can take the name of a pseudo item, which is never saved.
                 {"<All Groups>", "You cant have a group named <All Groups>"},
                 {" <Search Results> ", "You cant have a group named <Search Results>"},
                 // Names equal once trimmed are one group, which would be listed, ticked and exported
                 // twice; another letter case is another name.
                 {"Friends", "You cant have two groups named Friends"},
                 {"Leads   ", "You cant have two groups named Leads"},
                 {"\tCustomers ", "You cant have two groups named Customers"}};
    for (const auto& c : cases) {
        prompts.records.clear();
        prompts.answerInput(QString::fromLatin1(c.name));
        prompts.answer(MsgAnswer::OK);
        click(editor.get(), "cmdAddGroup");
        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[1].text, c.message);
        EXPECT_EQ(prompts.records[1].title, "Adding Group");
        EXPECT_EQ(prompts.records[1].buttons, MsgButtons::OK);
    }
    EXPECT_EQ(groupTexts(), (QStringList{"<All Groups>", "Friends", "Customers", "Leads"}));

    // A name added in this window is taken too.
    addGroup("VIP");
    prompts.records.clear();
    prompts.answerInput(QStringLiteral("VIP   "));
    prompts.answer(MsgAnswer::OK);
    click(editor.get(), "cmdAddGroup");
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text, "You cant have two groups named VIP");
    // A name differing only in letter case is accepted and saved as typed.
    addGroup("friends");
    click(editor.get(), "cmdOK");
    EXPECT_EQ(readFile("Groups.txt"), "Friends\r\nCustomers\r\nLeads\r\nVIP\r\nfriends\r\n");
}

// Leads has no members, so it is deleted without a question.
TEST_F(GroupEditorTest, DeleteAsksOnlyWhenTheClickedGroupHasMembers) {
    clickGroup("Leads"); // no members
    click(editor.get(), "cmdDeleteGroup");
    EXPECT_EQ(groupTexts(), (QStringList{"<All Groups>", "Friends", "Customers"}));
    EXPECT_TRUE(prompts.records.empty());

    clickGroup("Customers"); // Bob
    prompts.answer(MsgAnswer::No);
    click(editor.get(), "cmdDeleteGroup");
    EXPECT_EQ(groupTexts(), (QStringList{"<All Groups>", "Friends", "Customers"}));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text,
              "There are contacts in this group - are you sure you want to delete it?");
    EXPECT_EQ(prompts.records[0].title, "Deleting Group containing contacts");
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNo);

    prompts.answer(MsgAnswer::Yes);
    click(editor.get(), "cmdDeleteGroup");
    EXPECT_EQ(groupTexts(), (QStringList{"<All Groups>", "Friends"}));
    // After a deletion the selection moves to the first row.
    EXPECT_EQ(groups->currentItem(), groups->topLevelItem(0));
    // Deleting a group changes no contact.
    EXPECT_EQ(gContacts[2].IsCustomer, "Best Friends;Customers;");
}

// The pseudo items are no groups: OK writes the group names only, also over a file an older editor
// wrote them into.
TEST_F(GroupEditorTest, OkWritesTheGroupNamesOnly) {
    writeFile("Groups.txt", QByteArray("<All Groups>\r\n<Search Results>\r\n") + kFile);
    // Makes LoadGroups add the <Search Results> row; the file's own copies of both pseudo names
    // are not listed twice.
    gSearchResultsShown = [] { return true; };
    LoadGroups(gGroupsFile, groups);
    ASSERT_EQ(groupTexts(),
              (QStringList{"<All Groups>", "<Search Results>", "Friends", "Customers", "Leads"}));
    clickGroup("Leads");
    click(editor.get(), "cmdDeleteGroup");
    clickGroup("Customers");
    prompts.answer(MsgAnswer::Yes);
    click(editor.get(), "cmdDeleteGroup");

    click(editor.get(), "cmdOK");

    EXPECT_EQ(editor->result(), QDialog::Accepted);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(readFile("Groups.txt"), "Friends\r\n");
    // Reloading the written file gives one group, while the tree shows three rows: the two pseudo
    // rows, since gSearchResultsShown is still set, and Friends.
    QTreeWidget reloaded;
    LoadGroups(gGroupsFile, &reloaded);
    EXPECT_EQ(gNumGroups, 1);
    EXPECT_EQ(reloaded.topLevelItemCount(), 3);
}

// Names a Linux tool appended (echo Prospects >> Groups.txt) are groups of their own, and OK writes
// each back on a CR LF line of its own.
TEST_F(GroupEditorTest, GroupsAppendedByALinuxToolAreKeptOneALine) {
    // "Friends " names Friends again: one group, listed and written back once.
    writeFile("Groups.txt", QByteArray(kFile) + "Prospects\nFriends \nVolunteers\n");
    // A new editor is needed because the groups are read only when the window is built.
    editor = std::make_unique<frmContactGroups>();
    editor->show();
    groups = control<QTreeWidget>(editor.get(), "lstGroups");
    EXPECT_EQ(groupTexts(),
              (QStringList{"<All Groups>", "Friends", "Customers", "Leads", "Prospects", "Volunteers"}));
    addGroup("Golf Club");
    click(editor.get(), "cmdOK");
    EXPECT_EQ(readFile("Groups.txt"),
              "Friends\r\nCustomers\r\nLeads\r\nProspects\r\nVolunteers\r\nGolf Club\r\n");
}

// Closing without OK rejects the dialog and leaves the file's bytes unchanged.
TEST_F(GroupEditorTest, ClosingTheWindowDiscardsTheChanges) {
    addGroup("Golf Club");
    clickGroup("Leads");
    click(editor.get(), "cmdDeleteGroup");
    editor->close();
    EXPECT_EQ(editor->result(), QDialog::Rejected);
    EXPECT_EQ(readFile("Groups.txt"), kFile);
}

// The folder does not exist, so the write fails and the window stays open. The two records are the
// input prompt and the error box.
TEST_F(GroupEditorTest, OkThatCannotWriteKeepsTheWindowOpen) {
    gGroupsFile = path("no such folder/Groups.txt");
    addGroup("Golf Club");
    prompts.answer(MsgAnswer::OK);
    click(editor.get(), "cmdOK");
    EXPECT_TRUE(editor->isVisible());
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_TRUE(prompts.records[1].text.startsWith(
        "There was a problem saving the file containing the group details '" + gGroupsFile + "'"));
}

TEST_F(GroupEditorTest, OkAfterAFailedLoadLeavesTheGroupsFileAlone) {
    editor.reset();
    {
        // The three records expected below are the loader's report, the input prompt and the
        // refusal to save.
        UnreadableFile unreadable(path("Groups.txt"));
        prompts.answer(MsgAnswer::OK); // the loader's report
        frmContactGroups failed;
        failed.show();
        EXPECT_EQ(control<QTreeWidget>(&failed, "lstGroups")->topLevelItemCount(), 0);
        prompts.answerInput(QStringLiteral("Golf Club"));
        userClick(control<QPushButton>(&failed, "cmdAddGroup"));
        prompts.answer(MsgAnswer::OK);
        userClick(control<QPushButton>(&failed, "cmdOK"));

        EXPECT_EQ(failed.result(), QDialog::Rejected);
        EXPECT_FALSE(failed.isVisible());
        ASSERT_EQ(prompts.records.size(), 3u);
        EXPECT_EQ(prompts.records[2].text,
                  "The groups were not saved: the file containing the group details '" + gGroupsFile +
                      "' could not be read, and saving this list would replace the groups it holds.");
        EXPECT_EQ(prompts.records[2].icon, MsgIcon::Exclamation);
    }
    EXPECT_EQ(readFile("Groups.txt"), kFile);

    // A missing file holds no groups to lose: OK creates it.
    QFile::remove(path("Groups.txt"));
    prompts.records.clear();
    prompts.answer(MsgAnswer::OK); // the loader's report
    frmContactGroups fresh;
    fresh.show();
    prompts.answerInput(QStringLiteral("Golf Club"));
    userClick(control<QPushButton>(&fresh, "cmdAddGroup"));
    userClick(control<QPushButton>(&fresh, "cmdOK"));
    EXPECT_EQ(fresh.result(), QDialog::Accepted);
    EXPECT_EQ(readFile("Groups.txt"), "Golf Club\r\n");
}

// exec runs the dialog modally; the callback clicks OK inside that loop, and the file is written
// back unchanged.
TEST_F(GroupEditorTest, ShownModallyOkClosesIt) {
    editor->hide();
    onNextModal([](QWidget* w) {
        EXPECT_EQ(w->objectName(), "frmContactGroups");
        click(w, "cmdOK");
    });
    EXPECT_EQ(editor->exec(), QDialog::Accepted);
    EXPECT_EQ(readFile("Groups.txt"), "Friends\r\nCustomers\r\nLeads\r\n");
}

} // namespace
