/*
 * Tests the group routines. LoadGroups reads the groups file into gGroups and into a tree or list
 * widget, and SplitContactGroups splits a contact's group list. The membership helpers match a
 * group against that list under three rules. CheckContactGroups turns a contact's groups into
 * ticks and CollectCheckedGroups turns ticks back into a group list. Every contact's group list
 * sits in its IsCustomer field, and ListGroupMembers marks members through IsCurrent. The fixture
 * clears gGroups, gNumGroups and the gSearchResultsShown hook before and after each test, because
 * LoadGroups reads that hook.
 */
#include "TestPlatform.h"

#include "ContactRecord.h"
#include "modContactGroups.h"
#include "modContacts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>

using namespace tovik;
using namespace tovik::test;

namespace {

class GroupsTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gGroups.clear();
        gNumGroups = 0;
        // A null hook means no search results are shown. Tests that set the hook reset it
        // themselves.
        gSearchResultsShown = nullptr;
    }
    void TearDown() override {
        gSearchResultsShown = nullptr;
        gGroups.clear();
        gNumGroups = 0;
        ResetContactTable();
        TovikTest::TearDown();
    }

    // One contact for setTable: only the known-as name, first name and group list are filled.
    struct Person {
        QString knownAs;
        QString firstName;
        QString groups;
    };
    // Index 0 holds the header record and people fill indexes 1 to n. Each ID ends in its position
    // padded to four digits, so the first ends in 0001. gNumContacts is the number of people, one
    // less than the vector size.
    static void setTable(const std::vector<Person>& people) {
        gContacts = QVector<ContactRecord>(int(people.size()) + 1);
        gContacts[0] = GetContactHeaderRecord();
        for (size_t i = 0; i < people.size(); ++i) {
            ContactRecord& c = gContacts[int(i) + 1];
            c.ID = QStringLiteral("C20260315%1").arg(i + 1, 4, 10, QLatin1Char('0'));
            c.KnownAs = people[i].knownAs;
            c.FirstName = people[i].firstName;
            // IsCustomer carries the contact's group list throughout these tests.
            c.IsCustomer = people[i].groups;
        }
        gNumContacts = int(people.size());
    }
    // Group records get only a name; the other two fields stay empty. gNumGroups is kept equal to
    // the number of names.
    static void setGroups(const QStringList& names) {
        gGroups.clear();
        for (const QString& n : names)
            gGroups.append(GroupRecord{QString(), n, QString()});
        gNumGroups = int(names.size());
    }
};

// Column 0 of each top-level item, in display order.
QStringList texts(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(0));
    return out;
}
QStringList texts(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}
// Checked items only, in display order. Duplicates are kept, so a name listed and ticked twice
// appears twice.
QStringList ticked(QTreeWidget* list) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked) out.append(list->topLevelItem(i)->text(0));
    return out;
}
QStringList ticked(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked) out.append(list->item(i)->text());
    return out;
}

// The three membership rules, each through the routine that applies it: ListGroupMembers (any case,
// anywhere), ShowGroupsWithNoMembers (same case, anywhere) and CheckContactGroups (exact names).
TEST_F(GroupsTest, MembershipRules) {
    // Each row says whether the list matches the group under each rule, from the loosest (any
    // case, anywhere) to the strictest (exact name).
    struct Row {
        QString groupList;
        QString group;
        bool anyCase;
        bool sameCase;
        bool exactName;
    } rows[] = {
        {"Friends;", "Friends", true, true, true},
        {"Friends;", "friends", true, false, false},
        {"friends;", "Friends", true, false, false},
        {"Best Friends;", "Friends", true, true, false},
        {"Friends;Customers", "Customers", true, true, true}, // trailing piece without separator
        {"Friends;Customers", "Friends", true, true, true},
        {"Friends", "Friends", true, true, true},              // no separator at all
        {"Friends,Customers,", "Customers", true, true, true}, // comma list
        {"Friends,Customers;", "Customers;", true, true, false},
        // Names compare trimmed on both sides: blanks after a comma, or after a name in the groups file.
        {"All Websites,Suppliers, All Email Addresses", "All Email Addresses", true, true, true},
        {"Friends;", "Friends   ", true, true, true},
        {"Best Friends;", " Friends\t", true, true, false},
        {"Friends ;Leads;", "Friends", true, true, true},
        {"Leads;", "Lead", true, true, false},
        {"", "Friends", false, false, false},
    };
    // Each row gets a fresh table of one contact and one group, so the message's count of groups
    // with members is 1 or 0 of 1.
    for (const Row& row : rows) {
        SCOPED_TRACE((row.groupList + " / " + row.group).toStdString());
        setTable({{"Ann", "", row.groupList}});
        setGroups({row.group});

        QListWidget members;
        ListGroupMembers(row.group, &members);
        // Ann is listed, and marked with IsCurrent Y, only when the any-case rule matches.
        EXPECT_EQ(texts(&members), row.anyCase ? QStringList{"Ann"} : QStringList{});
        EXPECT_EQ(gContacts[1].IsCurrent, row.anyCase ? "Y" : "");

        // The OK answers ShowGroupsWithNoMembers' information box. Its count shows the same-case
        // rule: "Best Friends;" counts for Friends but "friends;" does not.
        prompts.answer(MsgAnswer::OK);
        ShowGroupsWithNoMembers();
        EXPECT_TRUE(prompts.records.back().text.startsWith(row.sameCase ? "There were  1 of the  1 groups"
                                                                        : "There were  0 of the  1 groups"));

        // The tree holds the group and an unrelated item, so a match must tick exactly one item.
        QTreeWidget list;
        for (const QString& t : {row.group, QStringLiteral("Other")})
            new QTreeWidgetItem(&list, QStringList{t});
        CheckContactGroups(&list, gContacts[1]);
        EXPECT_EQ(ticked(&list), row.exactName ? QStringList{row.group} : QStringList{});

        // The three predicates are checked directly too, so the helpers and the routines built on
        // them must agree on every row.
        EXPECT_EQ(GroupListContainsAnyCase(row.groupList, row.group), row.anyCase);
        EXPECT_EQ(GroupListContainsSameCase(row.groupList, row.group), row.sameCase);
        EXPECT_EQ(GroupListNamesGroup(row.groupList, row.group), row.exactName);
    }
}

// The rows show how a list is split. It splits on semicolons when there are any, leaving commas
// inside pieces, else on commas. Empty pieces are dropped and blanks inside a piece are kept. Of
// names equal once trimmed, only the first spelling stays, and the comparison is case-sensitive.
TEST_F(GroupsTest, SplitContactGroupsTakesEveryNamedPiece) {
    struct Row {
        QString groupList;
        QStringList names;
    } rows[] = {
        {"a;b;c;", {"a", "b", "c"}},
        {"a;b;c", {"a", "b", "c"}},
        {"a,b,", {"a", "b"}},
        {"a;b,c", {"a", "b,c"}},
        {" a ; b", {" a ", " b"}},
        {"x", {"x"}},
        {"", {}},
        {";;a;", {"a"}},
        // A group named twice, or in two spellings equal once trimmed, is one group: the first stands.
        {"Resources;Resources;", {"Resources"}},
        {"a,b, a,a ", {"a", "b"}},
        {" a ;b;a;A;", {" a ", "b", "A"}},
    };
    for (const Row& row : rows) {
        ContactRecord c;
        c.IsCustomer = row.groupList;
        // Seeded with an entry, so the result shows the output list is cleared before it is
        // filled.
        QStringList names{"left over"};
        SplitContactGroups(c, names);
        EXPECT_EQ(names, row.names) << row.groupList.toStdString();
    }
}

// Shared by the tree and list variants. The file mixes pseudo names, an empty line and a line of
// blanks.
template <typename List> void checkLoadGroups(const QString& file) {
    List list;
    LoadGroups(file, &list);
    // Pseudo names in the file are skipped, even with trailing blanks, and one "<All Groups>" is
    // put first. The line of blanks stays in gGroups but is not shown.
    EXPECT_EQ(texts(&list), (QStringList{"<All Groups>", "Friends"}));
    EXPECT_EQ(gNumGroups, 2); // "Friends" and the line of blanks
    EXPECT_EQ(gGroups[1].Name, "   ");
    EXPECT_TRUE(ticked(&list).isEmpty());

    // When the hook reports shown search results, "<Search Results>" follows "<All Groups>".
    gSearchResultsShown = [] { return true; };
    LoadGroups(file, &list);
    EXPECT_EQ(texts(&list), (QStringList{"<All Groups>", "<Search Results>", "Friends"}));
    gSearchResultsShown = nullptr;

    // Every item can be ticked.
    for (int i = 0; i < texts(&list).size(); ++i) {
        // Tree items are reached with topLevelItem and list items with item; the branch is chosen
        // at compile time.
        if constexpr (std::is_same_v<List, QTreeWidget>)
            EXPECT_TRUE(list.topLevelItem(i)->flags() & Qt::ItemIsUserCheckable);
        else
            EXPECT_TRUE(list.item(i)->flags() & Qt::ItemIsUserCheckable);
    }
}

TEST_F(GroupsTest, LoadGroupsSkipsEmptyLinesAndPseudoNames) {
    writeFile("Groups.txt", "<All Groups>\r\nFriends\r\n\r\n<Search Results>\r\n   \r\n<All Groups>  \r\n");
    checkLoadGroups<QTreeWidget>(path("Groups.txt"));
    checkLoadGroups<QListWidget>(path("Groups.txt"));
}

// A group named twice in the groups file (the first start writes Resources twice), or in two spellings
// equal once trimmed (a text editor's "Friends "), is one group: the first spelling is loaded and
// listed, and counted once. Another letter case is another name.
TEST_F(GroupsTest, NamesEqualOnceTrimmedLoadAsOneGroup) {
    // Resources, Friends and VIP each recur once trimmed and are dropped, including " \tFriends".
    // "friends" differs in case and is kept.
    writeFile("Groups.txt", "Resources\r\nFriends\r\nVIP   \r\nResources\r\nFriends \r\n  \r\nVIP\r\n"
                            "friends\r\n \tFriends\r\n   \r\n");
    // Both modes must drop the same repeats; only the leading pseudo item differs.
    for (const GroupItems offered : {GroupItems::WithPseudoItems, GroupItems::GroupsOnly}) {
        QTreeWidget tree;
        ASSERT_TRUE(LoadGroups(path("Groups.txt"), &tree, offered));
        QListWidget list;
        ASSERT_TRUE(LoadGroups(path("Groups.txt"), &list, offered));
        QStringList expected{"Resources", "Friends", "VIP   ", "friends"};
        if (offered == GroupItems::WithPseudoItems) expected.prepend("<All Groups>");
        EXPECT_EQ(texts(&tree), expected);
        EXPECT_EQ(texts(&list), expected);
    }
    // gGroups keeps the first spelling of each name plus every line of blanks as its own entry:
    // six entries, though the lists show four.
    QStringList names;
    for (int i = 0; i < gNumGroups; ++i)
        names.append(gGroups[i].Name);
    // Lines of blanks stay in the table, each, as before; no list shows them.
    EXPECT_EQ(names, (QStringList{"Resources", "Friends", "VIP   ", "  ", "friends", "   "}));

    // With one contact in Resources and VIP, 2 of the 4 named groups have members. The blank
    // entries are not counted, and both Friends spellings are listed as empty.
    setTable({{"Ann", "", "Resources;VIP;"}});
    prompts.answer(MsgAnswer::OK);
    ShowGroupsWithNoMembers();
    EXPECT_EQ(prompts.records.back().text,
              "There were  2 of the  4 groups which had contacts\r\n"
              "but the following  2 groups have no contacts attached to them.\r\n\r\n"
              "Friends\r\nfriends\r\n");
}

// A list of groups a contact can join offers no pseudo item, search results shown or not.
TEST_F(GroupsTest, GroupsToJoinAreTheGroupsOnly) {
    // "<Search Results> " with a trailing blank is still recognised as a pseudo name and skipped.
    writeFile("Groups.txt", "<All Groups>\r\nFriends\r\n<Search Results> \r\nLeads\r\n");
    // GroupsOnly leaves out both pseudo items whether or not search results are shown.
    for (const bool results : {false, true}) {
        gSearchResultsShown = [results] { return results; };
        QTreeWidget tree;
        LoadGroups(path("Groups.txt"), &tree, GroupItems::GroupsOnly);
        EXPECT_EQ(texts(&tree), (QStringList{"Friends", "Leads"}));
        QListWidget list;
        LoadGroups(path("Groups.txt"), &list, GroupItems::GroupsOnly);
        EXPECT_EQ(texts(&list), (QStringList{"Friends", "Leads"}));
    }
}

// Names added with "echo Name >> Groups.txt", or a line changed by sed, are groups of their own.
TEST_F(GroupsTest, LoadGroupsTakesEachLineALinuxToolEnded) {
    // Mixed line ends: CRLF, bare LF, bare CR, an empty line and a missing final line end. Every
    // variant must give the same four groups.
    const QByteArray contents[] = {
        "<All Groups>\r\nFriends\r\nCustomers\r\nProspects\nVolunteers\n",
        "<All Groups>\nFriends\r\nCustomers\r\nProspects\r\nVolunteers",
        "<All Groups>\r\nFriends\nCustomers\rProspects\r\n\nVolunteers\r",
    };
    for (const QByteArray& content : contents) {
        writeFile("Groups.txt", content);
        QTreeWidget list;
        LoadGroups(path("Groups.txt"), &list);
        EXPECT_EQ(texts(&list),
                  (QStringList{"<All Groups>", "Friends", "Customers", "Prospects", "Volunteers"}))
            << content.toStdString();
        EXPECT_EQ(gNumGroups, 4);
    }
}

// 205 groups plus "<All Groups>" make 206 items, the last at index 205.
TEST_F(GroupsTest, LoadGroupsHasNoFixedLimit) {
    QByteArray content;
    for (int i = 1; i <= 205; ++i)
        content += "Group " + QByteArray::number(i) + "\r\n";
    writeFile("Groups.txt", content);
    QTreeWidget list;
    LoadGroups(path("Groups.txt"), &list);
    EXPECT_EQ(gNumGroups, 205);
    EXPECT_EQ(list.topLevelItemCount(), 206);
    EXPECT_EQ(list.topLevelItem(205)->text(0), "Group 205");
}

// The first load fills the list. The second, from a missing file, shows one OK box and writes to
// the log. It empties the group table but leaves the list's items as they were.
TEST_F(GroupsTest, UnreadableGroupsFileIsReportedAndTheListKept) {
    writeFile("Groups.txt", "Friends\r\n");
    QTreeWidget list;
    LoadGroups(path("Groups.txt"), &list);
    prompts.answer(MsgAnswer::OK);

    LoadGroups(path("missing.txt"), &list);

    EXPECT_EQ(texts(&list), (QStringList{"<All Groups>", "Friends"}));
    EXPECT_EQ(gNumGroups, 0);
    ASSERT_EQ(prompts.records.size(), 1u);
    const QString text = prompts.records[0].text;
    EXPECT_TRUE(text.startsWith("There was a problem loading the file containing the group details '" +
                                path("missing.txt") + "' \r\n"))
        << text.toStdString();
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_TRUE(
        readFile("TOVIK.log").contains("There was a problem loading the file containing the group details"));
}

// Bob has no known-as, Cy belongs only to Customers, and Di uses a lower-case comma list.
TEST_F(GroupsTest, ListGroupMembersNamesAndMarksTheMembers) {
    setTable({{"Ann", "Annie", "Friends;"},
              {"", "Bob", "Best Friends;Customers;"},
              {"Cy", "", "Customers;"},
              {"Di", "", "friends,"}});
    gContacts[3].IsCurrent = "Y"; // left over from an earlier listing

    QListWidget members;
    // Members are listed by known-as, or by first name when that is empty. Earlier marks are
    // cleared, so Cy loses its Y.
    ListGroupMembers("Friends", &members);
    EXPECT_EQ(texts(&members), (QStringList{"Ann", "Bob", "Di"}));
    EXPECT_EQ(gContacts[1].IsCurrent, "Y");
    EXPECT_EQ(gContacts[2].IsCurrent, "Y");
    EXPECT_EQ(gContacts[3].IsCurrent, "");
    EXPECT_EQ(gContacts[4].IsCurrent, "Y");

    // A QComboBox works as well, and the any-case rule lets "customers" match "Customers;".
    QComboBox combo;
    ListGroupMembers("customers", &combo);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), "Bob");
    EXPECT_EQ(combo.itemText(1), "Cy");

    // A blank name empties the list and leaves the marks alone.
    ListGroupMembers("  ", &members);
    EXPECT_EQ(members.count(), 0);
    // These marks come from the "customers" listing: Bob stays marked and Ann stays cleared.
    EXPECT_EQ(gContacts[2].IsCurrent, "Y");
    EXPECT_EQ(gContacts[1].IsCurrent, "");
}

// For an exact, case-sensitive name, ShowGroupDetails returns the group's index in gGroups and
// fills the name, description and members. For -1 the fields keep their text and no member is
// listed.
TEST_F(GroupsTest, ShowGroupDetailsFindsTheExactName) {
    setTable({{"Ann", "", "Friends;"}, {"Bob", "", "Leads;"}});
    setGroups({"Leads", "Friends"});
    QListWidget members;
    QLineEdit name("before");
    QLineEdit description("before");

    EXPECT_EQ(ShowGroupDetails("friends", &members, &name, &description), -1);
    EXPECT_EQ(name.text(), "before");
    EXPECT_EQ(description.text(), "before");
    EXPECT_EQ(members.count(), 0);

    EXPECT_EQ(ShowGroupDetails("Leads", &members, &name, &description), 0);
    EXPECT_EQ(name.text(), "Leads");
    EXPECT_EQ(description.text(), "");
    EXPECT_EQ(texts(&members), QStringList{"Bob"});

    EXPECT_EQ(ShowGroupDetails("Friends", &members, &name, &description), 1);
    EXPECT_EQ(texts(&members), QStringList{"Ann"});
}

TEST_F(GroupsTest, ShowGroupsWithNoMembersCountsAndNamesThem) {
    // "Best Friends;" counts for Friends but "leads;" not for Leads. The blank group is left out
    // of the count, so 1 of 3 groups has members.
    setTable({{"Ann", "", "Friends;"}, {"Bob", "", "Best Friends;leads;"}});
    setGroups({"Friends", "Customers", "   ", "Leads"});
    prompts.answer(MsgAnswer::OK);

    ShowGroupsWithNoMembers();

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "List of Groups with No Contacts as members");
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Information);
    EXPECT_EQ(prompts.records[0].text,
              "There were  1 of the  3 groups which had contacts\r\n"
              "but the following  2 groups have no contacts attached to them.\r\n\r\n"
              "Customers\r\nLeads\r\n");
}

// Returns a list the caller owns, with every item ticked, so CheckContactGroups must clear ticks
// for groups the contact is not in.
template <typename List> List* groupList(const QStringList& items) {
    auto* list = new List;
    for (const QString& t : items) {
        if constexpr (std::is_same_v<List, QTreeWidget>) {
            auto* item = new QTreeWidgetItem(list, QStringList{t});
            item->setCheckState(0, Qt::Checked); // ticks from before are cleared
        } else {
            auto* item = new QListWidgetItem(t, list);
            item->setCheckState(Qt::Checked);
        }
    }
    return list;
}

template <typename List> void checkTickAndCollect() {
    // The items include the pseudo item and a second Friends. Both copies of a matching name get
    // ticked.
    const QStringList items{"<All Groups>", "Friends", "Customers", "Leads", "Friends"};
    std::unique_ptr<List> list(groupList<List>(items));
    ContactRecord c;

    c.IsCustomer = "Friends;Customers";
    CheckContactGroups(list.get(), c);
    EXPECT_EQ(ticked(list.get()), (QStringList{"Friends", "Customers", "Friends"}));

    // "Friend" names no item and " Customers" matches once trimmed. Friends loses its earlier tick
    // because each call resets every tick.
    c.IsCustomer = "Leads,Friend, Customers";
    CheckContactGroups(list.get(), c);
    EXPECT_EQ(ticked(list.get()), (QStringList{"Customers", "Leads"}));

    // Names the list does not show stay members; the pseudo item is collected like any other.
    c.IsCustomer = "Friend;Leads;Old Customers";
    std::unique_ptr<List> fresh(groupList<List>({"<All Groups>", "Friends", "Customers", "Leads"}));
    CheckContactGroups(fresh.get(), c);
    // Simulated user edits: tick the pseudo item and Friends, untick Leads.
    if constexpr (std::is_same_v<List, QTreeWidget>) {
        fresh->topLevelItem(0)->setCheckState(0, Qt::Checked);
        fresh->topLevelItem(1)->setCheckState(0, Qt::Checked);
        fresh->topLevelItem(3)->setCheckState(0, Qt::Unchecked);
    } else {
        fresh->item(0)->setCheckState(Qt::Checked);
        fresh->item(1)->setCheckState(Qt::Checked);
        fresh->item(3)->setCheckState(Qt::Unchecked);
    }
    // Ticked items come first in list order, then the names the list does not show. Each name is
    // followed by a semicolon.
    CollectCheckedGroups(fresh.get(), c);
    EXPECT_EQ(c.IsCustomer, "<All Groups>;Friends;Friend;Old Customers;");

    // Ticks left as CheckContactGroups set them collect to the contact's list unchanged.
    c.IsCustomer = "Friends;Customers;";
    CheckContactGroups(fresh.get(), c);
    CollectCheckedGroups(fresh.get(), c);
    EXPECT_EQ(c.IsCustomer, "Friends;Customers;");

    // An empty contact clears every tick. Both of c's groups are shown in the list, so neither
    // survives as a kept name and the result is empty.
    CheckContactGroups(fresh.get(), ContactRecord{});
    CollectCheckedGroups(fresh.get(), c);
    EXPECT_EQ(c.IsCustomer, "");

    // A name a text editor left with blanks in the groups file is the contact's group by its trimmed
    // name: ticked, and collected trimmed, once.
    std::unique_ptr<List> blanks(groupList<List>({"Friends   ", " Leads"}));
    c.IsCustomer = "Friends;Leads ;";
    CheckContactGroups(blanks.get(), c);
    // Both items are ticked, though the list and the contact place blanks differently around the
    // names.
    EXPECT_EQ(ticked(blanks.get()), (QStringList{"Friends   ", " Leads"}));
    // With the list set to Friends alone, the Leads tick is a change, so both groups are written
    // trimmed.
    c.IsCustomer = "Friends;";
    CollectCheckedGroups(blanks.get(), c);
    EXPECT_EQ(c.IsCustomer, "Friends;Leads;");

    // Ticks that are the contact's groups leave its group list as written, also one that names a
    // group twice or in two spellings; changed ticks write each group once, kept names too.
    const struct {
        const char* groupList;
        QStringList tick; // ticked after CheckContactGroups; empty: nothing changed
        const char* collected;
    } rows[] = {
        {"All Email Addresses,All Websites,Friends", {}, "All Email Addresses,All Websites,Friends"},
        {"Friends;Friends;", {}, "Friends;Friends;"},
        {"Friends ;Friends;Old;Old ;", {}, "Friends ;Friends;Old;Old ;"},
        {"Friends;Friends ;Old;Old ;", {"Leads"}, "Friends;Leads;Old;"},
        {"Old , Old,Friends", {"Leads"}, "Friends;Leads;Old ;"},
    };
    // Each row gets a fresh three-item pane: the contact's groups are ticked, the row's extra
    // ticks added, then the ticks collected.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.groupList);
        std::unique_ptr<List> pane(groupList<List>({"Friends", "Customers", "Leads"}));
        c.IsCustomer = QString::fromUtf8(row.groupList);
        CheckContactGroups(pane.get(), c);
        for (int i = 0; i < 3; ++i) {
            if (!row.tick.contains(texts(pane.get())[i])) continue;
            if constexpr (std::is_same_v<List, QTreeWidget>)
                pane->topLevelItem(i)->setCheckState(0, Qt::Checked);
            else
                pane->item(i)->setCheckState(Qt::Checked);
        }
        // Unchanged ticks keep the text as written. Changed ticks write the ticked groups in list
        // order, then each kept name once in its first spelling: "Old , Old" keeps "Old ".
        CollectCheckedGroups(pane.get(), c);
        EXPECT_EQ(c.IsCustomer, QString::fromUtf8(row.collected));
    }
}

TEST_F(GroupsTest, TickAndCollectTheContactsGroupsInAListView) {
    checkTickAndCollect<QTreeWidget>();
}
TEST_F(GroupsTest, TickAndCollectTheContactsGroupsInAListBox) {
    checkTickAndCollect<QListWidget>();
}

} // namespace
