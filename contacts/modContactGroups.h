// Contact groups: the group table loaded from the groups file, the membership tests on a contact's
// group list (its IsCustomer field) and the routines that fill and read the group list controls.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;

namespace tovik {

struct GroupRecord {
    QString Reserved;
    QString Name;        // as read from the groups file, not trimmed
    QString Description; // nothing sets it; the groups file does not hold it
};

// The loaded groups, names in file order at 0 to gNumGroups - 1. No fixed limit.
extern QVector<GroupRecord> gGroups;
extern int gNumGroups;

// Pseudo names that the groups pane and the group editor offer besides the real groups. They are no
// groups: the loader skips them in the groups file (older group editors wrote them there), blanks
// around them or not, the group editor does not write them, and lists of groups to join leave them out.
inline const QString kAllGroupsItem = QStringLiteral("<All Groups>");
inline const QString kSearchResultsItem = QStringLiteral("<Search Results>");
// The name, blanks around it or not, is one of the pseudo names.
bool IsPseudoGroupName(const QString& name);

// Installed by the main window: true while its search-results drop-down is shown, which is when the
// group lists offer "<Search Results>". Unset means no search results.
extern std::function<bool()> gSearchResultsShown;

// --- Membership tests on a group list text (the IsCustomer field) ---
// Group names compare trimmed on both sides: a text editor may leave blanks after a name in the groups
// file, and a group list may hold blanks after a comma.

// The names of a group list, untrimmed, in order: cut at ";" when the text holds one, else at ",".
// The text after the last separator counts as a name too, so older lists without a closing separator
// keep their last group; empty pieces are left out.
QStringList SplitGroupList(const QString& groupList);
// The group name occurs anywhere in the list, in any case ("Friends" finds "best friends;"); a blank
// name occurs nowhere.
bool GroupListContainsAnyCase(const QString& groupList, const QString& groupName);
// The group name occurs anywhere in the list in the same case ("Friends" finds "Best Friends;").
bool GroupListContainsSameCase(const QString& groupList, const QString& groupName);
// One of the list's names equals the group name in the same case.
bool GroupListNamesGroup(const QString& groupList, const QString& groupName);

// --- Group table and list controls ---

// What a group list offers: the pseudo items to choose what the main window lists, or only the groups
// a contact can join.
enum class GroupItems { WithPseudoItems, GroupsOnly };

// Reloads the group table from the file and refills the list: "<All Groups>", "<Search Results>"
// while search results are shown (with WithPseudoItems), then every name that is not blank. A name
// equal once trimmed to one loaded before is the same group and is left out. Items are checkable.
// When the file cannot be read, the user is told, the table keeps what was read, the list is left
// alone and the result is false.
bool LoadGroups(const QString& groupsFile, QTreeWidget* list, GroupItems items = GroupItems::WithPseudoItems);
bool LoadGroups(const QString& groupsFile, QListWidget* list, GroupItems items = GroupItems::WithPseudoItems);

// Shows the group of that exact name in the boxes and lists its members. Returns its table index,
// or -1 when no loaded group has that name (nothing is then changed).
int ShowGroupDetails(const QString& groupName, QListWidget* members, QLineEdit* nameBox,
                     QLineEdit* descriptionBox);

// Lists the contacts whose group list holds the name in any case (KnownAs, else FirstName) and sets
// IsCurrent to "Y" for them and to "" for every other contact. A blank name only clears the list.
void ListGroupMembers(const QString& groupName, QListWidget* members);
void ListGroupMembers(const QString& groupName, QComboBox* members);

// Tells the user how many groups have members and names those that have none.
void ShowGroupsWithNoMembers();

// The contact's group names (SplitGroupList of IsCustomer) into groups, which is emptied first; a
// name equal once trimmed to an earlier one is left out.
void SplitContactGroups(const ContactRecord& contact, QStringList& groups);

// Ticks exactly the items whose text is one of the contact's group names.
void CheckContactGroups(QTreeWidget* list, const ContactRecord& contact);
void CheckContactGroups(QListWidget* list, const ContactRecord& contact);

// Rebuilds the contact's group list from the ticked items, each trimmed and followed by ";". Names of
// the old list that match no item at all are kept behind them, so groups the list does not show are
// not lost. Each group is written once. Ticks that are exactly the contact's groups (as
// CheckContactGroups sets them) leave its group list as it is written.
void CollectCheckedGroups(QTreeWidget* list, ContactRecord& contact);
void CollectCheckedGroups(QListWidget* list, ContactRecord& contact);

} // namespace tovik
