// The everyday commands of the main window: the buttons on the current contact, the Edit, Internet
// and Reports menus, the detail-view switch and diary folder of the Options menu, the Help pages and
// the catalogue, the hidden Window menu and the hand-over to the merge utility.
#pragma once

#include "ContactRecord.h"

#include <QString>

namespace tovik {

class frmMainContacts;

// Connects the buttons, the Edit, Internet, Reports (except Select All and Clear), Options (the view
// switch and the diary folder), Help (except About), Window menus, the merge-utility item of the File
// menu, the History menu's history and note items, and the contact list's Delete key and double-click.
void ConnectMenuCommands(frmMainContacts& window);

// A new contact on the card, then the table is saved.
void cmdAdd_Click(frmMainContacts& window);
// The table element at gCurrentIndex on the card, modally; then ShowContactAfterCard. Nothing while
// gUpdatingList is set or when no contact is current.
void cmdEdit_Click(frmMainContacts& window);
// Asks, then removes the current contact from the table and marks the table changed; the file is
// not written. Nothing when no contact is current.
void cmdDelete_Click(frmMainContacts& window);
// Writes the contacts file and relists every contact.
void cmdApply_Click(frmMainContacts& window);
// Dials the number that the contact's fastest method names.
void cmdPhone_Click(frmMainContacts& window);
void cmdWeb_Click(frmMainContacts& window);
void cmdEmail_Click(frmMainContacts& window);
// Opens a new history window for the working copy.
void cmdViewHistory_Click(frmMainContacts& window);
// The add-note dialog, modally; without a current contact a box says there is none to note.
void cmdAddNote_Click(frmMainContacts& window);
// Reloads the page of the web view.
void cmdRefresh_Click(frmMainContacts& window);

// The number to dial: the fastest method (first four letters of tableElement.FastestMethod, "WORK"
// when the working copy has no home phone) chooses the work phone, the work mobile when the work
// phone is empty, or the home phone. Any other method gives the work phone, even when empty.
QString PhoneNumberToDial(const ContactRecord& tableElement, const ContactRecord& workingCopy);

// 0 Add, 1 Edit, 2 Delete (only while cmdDelete is enabled), 4 the search box.
void mnuEdit_Click(frmMainContacts& window, int index);
// 0 Web page, 2 E-mail.
void mnuNet_Click(frmMainContacts& window, int index);

// Offers to make every contact a search result. True after OK (the contacts are then selected),
// false after Cancel.
bool NoContactsSelected_AskUser(frmMainContacts& window);
// The commands on the matching contacts. When no search results are shown they first ask, through
// NoContactsSelected_AskUser, and end after Cancel.
void mnuReportEmail_Click(frmMainContacts& window);
void mnuReportExport_Click(frmMainContacts& window);
void mnuReportPrint_Click(frmMainContacts& window);
void mnuReportPrintPreview_Click(frmMainContacts& window);

// Switches the detail view between the web view and the list view, stores the choice and shows the
// current contact again.
void mnuOptionsDisplayWeb_Click(frmMainContacts& window);
// Asks for the diary data folder; an existing folder is stored with one trailing separator.
void mnuOptionsDatapath_Click(frmMainContacts& window);

// The help pages: in the web view under a heading when it is the detail view, else with the
// desktop's program for HTML files.
void mnuHelpContents_Click(frmMainContacts& window);
void mnuHelpIntro_Click(frmMainContacts& window);
void mnuHelpWhatsNew_Click(frmMainContacts& window);
// The catalogue of the maker's other products, modally.
void mnuHelpZelmoProducts_Click(frmMainContacts& window);

// Asks, runs the shut-down without ending, starts the merge utility and ends the program. Cancel at
// either question keeps the program running and starts nothing.
void mnuFileColvane_Click(frmMainContacts& window);

// The hidden Window menu: the card without waiting; the other only sets gLoadingContact.
void mnuWindowCard_Click(frmMainContacts& window);
void mnuWindowShowContacts_Click(frmMainContacts& window);

// The contact list's key handling: the Delete key deletes the current contact.
void lvContacts_KeyDown(frmMainContacts& window, int key);

} // namespace tovik
