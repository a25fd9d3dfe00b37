// The group list of the main window, its Groups menu (also its right-click menu) and the
// double-click on the detail list that opens the contact card.
#pragma once

#include <Qt>

class QPoint;

namespace tovik {

class frmMainContacts;

// Connects the group list's clicks, heading and right button, the Groups menu and the double-click
// on the detail list.
void ConnectGroupsPaneCommands(frmMainContacts& window);

void lstGroups_Click(frmMainContacts& window);
// A click on the "Group Name" heading shows every contact.
void lstGroups_ColumnClick(frmMainContacts& window);
// The right button pops up the Groups menu at the mouse; other buttons do nothing.
void lstGroups_MouseDown(frmMainContacts& window, Qt::MouseButton button, const QPoint& globalPos);
// Shows the contact at gCurrentIndex on the contact card, modally. The card is the top-level window
// named "frmContactCard", shown through gContactCardHook.
void lvContactDetails_DblClick(frmMainContacts& window);

void mnuGroupsShowAll_Click(frmMainContacts& window);
// The group editor, then the group list is reloaded with the current contact's groups ticked.
void mnuGroupsEdit_Click(frmMainContacts& window);
void mnuGroupsListBlanks_Click(frmMainContacts& window);
void mnuGroupExportEmails_Click(frmMainContacts& window);

} // namespace tovik
