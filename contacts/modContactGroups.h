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

// Pseudo names that the group lists offer besides the real groups. The groups file may hold them too
// (the group editor writes them); the loader skips them.
inline const QString kAllGroupsItem = QStringLiteral("<All Groups>");
inline const QString kSearchResultsItem = QStringLiteral("<Search Results>");

// Installed by the main window: true while its search-results drop-down is shown, which is when the
// group lists offer "<Search Results>". Unset means no search results.
extern std::function<bool()> gSearchResultsShown;

// --- Membership tests on a group list text (the IsCustomer field) ---

// The names of a group list, untrimmed, in order: cut at ";" when the text holds one, else at ",".
// The text after the last separator counts as a name too, so older lists without a closing separator
// keep their last group; empty pieces are left out.
QStringList SplitGroupList(const QString& groupList);
// The group name occurs anywhere in the list, in any case ("Friends" finds "best friends;").
bool GroupListContainsAnyCase(const QString& groupList, const QString& groupName);
// The group name occurs anywhere in the list in the same case ("Friends" finds "Best Friends;").
bool GroupListContainsSameCase(const QString& groupList, const QString& groupName);
// One of the list's names equals the group name exactly.
bool GroupListNamesGroup(const QString& groupList, const QString& groupName);

// --- Group table and list controls ---

// Reloads the group table from the file and refills the list: "<All Groups>", "<Search Results>"
// while search results are shown, then every name that is not blank. Items are checkable. When the
// file cannot be read, the user is told, the table keeps what was read, the list is left alone and
// the result is false.
bool LoadGroups(const QString& groupsFile, QTreeWidget* list);
bool LoadGroups(const QString& groupsFile, QListWidget* list);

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

// The contact's group names (SplitGroupList of IsCustomer) into groups, which is emptied first.
void SplitContactGroups(const ContactRecord& contact, QStringList& groups);

// Ticks exactly the items whose text is one of the contact's group names.
void CheckContactGroups(QTreeWidget* list, const ContactRecord& contact);
void CheckContactGroups(QListWidget* list, const ContactRecord& contact);

// Rebuilds the contact's group list from the ticked items, each followed by ";". Names of the old
// list that match no item at all are kept behind them, so groups the list does not show are not lost.
void CollectCheckedGroups(QTreeWidget* list, ContactRecord& contact);
void CollectCheckedGroups(QListWidget* list, ContactRecord& contact);

} // namespace tovik
