// Keeps the main window in step with the contact table: the refresh, the status bar and the moves
// through the table. The window is passed in; its controls are reached through it.
#pragma once

#include <QString>
#include <functional>

class QTreeWidget;
class QTreeWidgetItem;

namespace tovik {

class frmMainContacts;

// A number as the status texts write it: one blank in front when it is not negative.
QString PaddedNumber(int n);

// The system beep of the moves.
void Beep();

// Copies the contact at gCurrentIndex into gCurrentContact (an empty record when the index names no
// contact: 0, the file's heading line, or past the end of the table).
void LoadCurrentContact();
// Shows gCurrentContact in the visible detail view and sets the caption, the status bar, the
// buttons, the slider, the heading and the group list.
void RefreshMainWindow(frmMainContacts* window);
// The group item named name nearest to the 1-based position the group had before the list was
// rebuilt; none when no item has the name (or position is below 1).
QTreeWidgetItem* SameGroupItem(QTreeWidget* groups, int position, const QString& name);
// The three status panels: the selected row of the contact list, the current contact, the file.
void UpdateStatusBar(frmMainContacts* window);
// The browse frame and the slider: shown while there are contacts, at the current contact's place in
// the table.
void ShowTablePosition(frmMainContacts* window);
// Shows gCurrentContact in the detail view that is shown; the web view only when inWebView.
void ShowCurrentContactDetails(frmMainContacts* window, bool inWebView = true);
// After a refill of the contact list: the current contact's row is highlighted and the window
// refreshed, so that the row, the details, the heading, the status bar and the browse frame name one
// contact, the one the commands act on. Where the list has no row of it, its first row becomes current
// as a click on it would make it; an empty list highlights nothing.
void ShowCurrentContactInList(frmMainContacts* window);
// Refills the list with what the selected group item names, then ShowCurrentContactInList.
void ShowSelectedGroupAtCurrent(frmMainContacts* window);
// After the contact card closed: saved, the list shows the saved values with the current contact's
// row highlighted (ShowSelectedGroupAtCurrent); closed otherwise, the highlighted row's contact is
// shown again, as the table holds it.
void ShowContactAfterCard(frmMainContacts* window, bool saved);
// After a command changed the fields of the contact at tableIndex outside the card (a note): its row
// shows the table's values, in its place by the sort, and the refresh shows the current contact's
// details, the caption and the status bar. The list is not refilled, so it keeps the rows it shows
// (History > Add Record has cleared the search results' marks).
void ShowChangedContact(frmMainContacts* window, int tableIndex);
// "<All Groups>" is chosen and every contact listed under its headings, the first row highlighted.
void ListEveryContact(frmMainContacts* window);
// ListEveryContact, at the current contact's row
// (a list without it at its first row, as above); no refresh.
void ListAllContactsAtCurrent(frmMainContacts* window);
// After a load: ListAllContactsAtCurrent, then the refresh, so that every place names the current
// contact.
void ShowAllContactsAtCurrent(frmMainContacts* window);

// Move the current index (with a beep at either end), then load and show the contact.
void MoveToNextContact(frmMainContacts* window);
void MoveToPreviousContact(frmMainContacts* window);
void MoveToLastContact(frmMainContacts* window);
void MoveToFirstContact(frmMainContacts* window);

} // namespace tovik
