// The groups tab of the contact card: the members of a group beside the group list, a member opened
// on the card, and a group shown as the main window's search results.
#pragma once

#include <QString>
#include <functional>

class QLabel;
class QListWidget;
class QWidget;

namespace tovik {

// Installed by the main window: the main window, whose search results (frameSearchResults,
// lblSearchResults, cmbSearchResults) and status bar panels the card fills by control name when the
// user double-clicks a group. Unset, or returning nullptr, means no main window.
extern std::function<QWidget*()> gCardMainWindowHook;

// Lists the group's members (KnownAs, else FirstName) and sets the heading to " n Contacts in group".
void ShowGroupMembers(const QString& group, QListWidget* members, QLabel* heading);

// Shows the group's members in the main window's search results box, its last member selected
// without making it current; tells the user when the group has none. Returns the member count.
int ShowGroupAsSearchResults(const QString& group);

// The table index of the member listed at row of the group's member list under name: the row-th
// member of the group in table order when it is listed under that name, else the first member
// listed under that name (any contact when the group is blank). 0 when there is none.
int FindGroupMember(const QString& group, const QString& name, int row);

} // namespace tovik
