#include "MainWindowFixture.h"
#include "modContactEdit.h"
#include "modFind.h"
#include "modGroupsPane.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

using namespace tovik;
using tovik::test::click;
using tovik::test::MainWindowTest;
using tovik::test::onNextModal;

namespace {

class GroupsPane : public MainWindowTest {
protected:
    void TearDown() override {
        gContactCardHook = {};
        MainWindowTest::TearDown();
    }
    // Clicks the group list item with that text as the user does.
    void clickGroup(const QString& text) {
        QTreeWidget* groups = window->lstGroups;
        for (int i = 0; i < groups->topLevelItemCount(); ++i)
            if (groups->topLevelItem(i)->text(0) == text) {
                groups->setCurrentItem(groups->topLevelItem(i));
                emit groups->itemClicked(groups->topLevelItem(i), 0);
                return;
            }
        ADD_FAILURE() << "no group item " << text.toStdString();
    }
    QString selectedGroup() const {
        const QList<QTreeWidgetItem*> s = window->lstGroups->selectedItems();
        return s.isEmpty() ? QString() : s.first()->text(0);
    }
    QStringList tickedGroups() const {
        QStringList out;
        for (int i = 0; i < window->lstGroups->topLevelItemCount(); ++i)
            if (window->lstGroups->topLevelItem(i)->checkState(0) == Qt::Checked)
                out.append(window->lstGroups->topLevelItem(i)->text(0));
        return out;
    }
    void expectHeading(const QString& heading) {
        EXPECT_EQ(window->lblHeadingGroup->text(), heading);
        EXPECT_EQ(window->Label2->text(), heading);
        EXPECT_EQ(window->lblHeadingGroup->toolTip(), heading);
    }
};

} // namespace

TEST_F(GroupsPane, HeadingsForAllContactsSearchResultsAndAGroup) {
    frmMainContacts& w = openWindow();
    clickGroup(QStringLiteral("Friends"));
    expectHeading(QStringLiteral("   List of Contacts for Friends"));
    EXPECT_EQ(column(0), QStringList({"Zed", "Bob", "Dee"}));
    // Dee, the current contact, is a member: her row is highlighted.
    EXPECT_EQ(w.panelText(1), QStringLiteral("  3 of  3  in ' Friends'"));

    clickGroup(kAllGroupsItem);
    expectHeading(QStringLiteral("  Displaying All Contacts  "));
    EXPECT_EQ(column(0).size(), 5);

    prompts.answerInput(QStringLiteral("leads"));
    click(&w, QStringLiteral("cmdFind_4"));
    clickGroup(QStringLiteral("Friends"));
    clickGroup(kSearchResultsItem);
    expectHeading(QStringLiteral("  Search Results - LEADS"));
    EXPECT_EQ(column(0), QStringList({"amy", "Bob"}));

    // The heading of the list, like Show All, goes back to every contact.
    clickGroup(QStringLiteral("Leads"));
    emit w.lstGroups->header()->sectionClicked(0);
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    expectHeading(QStringLiteral("  Displaying All Contacts  "));
    EXPECT_EQ(column(0).size(), 5);
    clickGroup(QStringLiteral("Leads"));
    w.mnuGroupsShowAll->trigger();
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    EXPECT_EQ(column(0).size(), 5);
}

// A text editor left blanks after the names in the groups file: a click on the group lists its members
// under its trimmed name, and its e-mail list is written under that name. A name equal to it once
// trimmed is the same group, listed and exported once.
TEST_F(GroupsPane, GroupNamesWithTrailingBlanksListTheirMembers) {
    writeFile(QStringLiteral("Groups.txt"), "Friends   \r\nLeads \t\r\nFriends\r\n");
    gContacts[1].workEmail = QStringLiteral("zed@zeta.example");
    frmMainContacts& w = openWindow();
    QStringList listed;
    for (int i = 0; i < w.lstGroups->topLevelItemCount(); ++i)
        listed.append(w.lstGroups->topLevelItem(i)->text(0));
    listed.removeAll(kSearchResultsItem);
    EXPECT_EQ(listed,
              (QStringList{kAllGroupsItem, QStringLiteral("Friends   "), QStringLiteral("Leads \t")}));
    w.show();
    QApplication::processEvents();
    const QList<QTreeWidgetItem*> friends =
        w.lstGroups->findItems(QStringLiteral("Friends   "), Qt::MatchExactly);
    ASSERT_EQ(friends.size(), 1);
    QTest::mouseClick(w.lstGroups->viewport(), Qt::LeftButton, {},
                      w.lstGroups->visualItemRect(friends[0]).center());
    EXPECT_EQ(column(0), QStringList({"Zed", "Bob", "Dee"}));
    expectHeading(QStringLiteral("   List of Contacts for Friends"));
    // Dee, the current contact, is a member: her row is highlighted.
    EXPECT_EQ(w.panelText(1), QStringLiteral("  3 of  3  in ' Friends'"));

    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::No);
    tovik::test::userChoose(w.mnuGroupExportEmails);
    EXPECT_EQ(readFile(QStringLiteral("Friends.emailList")), "Zed,zed@zeta.example\r\n");
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text.count(QStringLiteral("contacts in the group Friends\r\n")), 1);
    EXPECT_TRUE(prompts.records[1].text.startsWith(QStringLiteral("Finished creating  1 email lists\r\n")));
}

TEST_F(GroupsPane, RightButtonPopsUpTheGroupsMenu) {
    frmMainContacts& w = openWindow();
    QTest::mousePress(w.lstGroups->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_FALSE(w.mnuGroups->isVisible());
    QTest::mouseRelease(w.lstGroups->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    QTest::mousePress(w.lstGroups->viewport(), Qt::RightButton, {}, QPoint(4, 4));
    EXPECT_TRUE(w.mnuGroups->isVisible());
    w.mnuGroups->hide();
    // No button stays down for the tests that follow.
    QTest::mouseRelease(w.lstGroups->viewport(), Qt::RightButton, {}, QPoint(4, 4));

    // Over another group the right button chooses nothing: the group shown stays highlighted.
    const QPoint friends =
        w.lstGroups->visualItemRect(w.lstGroups->findItems(QStringLiteral("Friends"), Qt::MatchExactly)[0])
            .center();
    QTest::mousePress(w.lstGroups->viewport(), Qt::RightButton, {}, friends);
    EXPECT_TRUE(w.mnuGroups->isVisible());
    w.mnuGroups->hide();
    QTest::mouseRelease(w.lstGroups->viewport(), Qt::RightButton, {}, friends);
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    EXPECT_EQ(column(0).size(), 5);
}

TEST_F(GroupsPane, GroupsMenuCommands) {
    frmMainContacts& w = openWindow();
    gCurrentIndex = 3; // Bob: Friends;Leads;
    clickGroup(QStringLiteral("Leads"));
    const QStringList rowsBefore = column(0);

    // Edit Groups: the editor, then the list is rebuilt from the file with the current contact's groups
    // ticked.
    bool editorShown = false;
    onNextModal([&](QWidget* editor) {
        editorShown = editor->objectName() == QLatin1String("frmContactGroups");
        writeFile(QStringLiteral("Groups.txt"), "Friends\r\nLeads\r\nSuppliers\r\n");
        static_cast<QDialog*>(editor)->reject();
    });
    w.mnuGroupsEdit->trigger();
    EXPECT_TRUE(editorShown);
    ASSERT_EQ(w.lstGroups->topLevelItemCount(), 5);
    EXPECT_EQ(w.lstGroups->topLevelItem(4)->text(0), QStringLiteral("Suppliers"));
    EXPECT_EQ(tickedGroups(), QStringList({"Friends", "Leads"}));
    // The group shown stays highlighted, also after a refresh.
    EXPECT_EQ(selectedGroup(), QStringLiteral("Leads"));
    EXPECT_EQ(column(0), rowsBefore);
    RefreshMainWindow(&w);
    EXPECT_EQ(selectedGroup(), QStringLiteral("Leads"));

    // A group shown that the editor deletes is shown no more: every contact is, at the current one.
    onNextModal([&](QWidget* editor) {
        writeFile(QStringLiteral("Groups.txt"), "Friends\r\nSuppliers\r\n");
        static_cast<QDialog*>(editor)->reject();
    });
    w.mnuGroupsEdit->trigger();
    EXPECT_EQ(selectedGroup(), kAllGroupsItem);
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("  Displaying All Contacts  "));
    EXPECT_EQ(column(0).size(), 5);
    EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(w.lvContacts->selectedRow()), 3);
    EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing Bob"));

    // The report of groups without members, and the e-mail lists (declined here), each ask.
    prompts.answer(MsgAnswer::OK);
    w.mnuGroupsListBlanks->trigger();
    EXPECT_EQ(prompts.records.size(), 1u);
    prompts.answer(MsgAnswer::No);
    w.mnuGroupExportEmails->trigger();
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("About to create Email List"));
    EXPECT_FALSE(fileExists(QStringLiteral("Friends.emailList")));
}

TEST_F(GroupsPane, DoubleClickOnTheDetailsOpensTheCard) {
    QWidget card;
    card.setObjectName(QStringLiteral("frmContactCard"));
    auto* knownAs = new QLineEdit(&card);
    knownAs->setObjectName(QStringLiteral("txtKnownAs"));
    QStringList shown;
    gContactCardHook.showModal = [&]() {
        shown.append(knownAs->text() + (gShowingContact ? QStringLiteral(" showing") : QString()));
        return false;
    };

    frmMainContacts& w = openWindow();
    gCurrentIndex = 2;
    QTest::mouseDClick(w.lvContactDetails->viewport(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(shown, QStringList({"amy showing"}));
    EXPECT_FALSE(gShowingContact);
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Record 2 of  5"));

    // An empty table with no current contact opens nothing.
    ResetContactTable();
    lvContactDetails_DblClick(w);
    EXPECT_EQ(shown.size(), 1);
}
