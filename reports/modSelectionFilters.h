// The selection filters: each marks the contacts that meet its rule as search results ("Y"), lists
// them in the main window's results drop-down and makes the last of them current. Besides them, the
// clearing of every mark and the selection of every contact.
#pragma once

#include <QString>

class QComboBox;
class QWidget;

namespace tovik {

// --- Entries of the results drop-down ---

// An entry carries the table index and the ID of its contact, so that choosing it opens that contact
// even when several contacts share its name.
void AddSearchResultEntry(QComboBox& results, const QString& name, int tableIndex);
// The table index of the contact the entry at position stands for: its own index while that element
// still holds the entry's ID; else the contact with that ID; else, for entries without a contact, the
// first contact whose display name equals the entry's text. 0 when there is none (also for -1).
int SearchResultEntryIndex(const QComboBox& results, int position);

// --- Filters ---
// Each visits contacts 1 to gNumContacts in table order: a visited contact's mark becomes "", a
// matching one's "Y", and the match is appended to the results (which the caller has emptied) and
// becomes gCurrentIndex (gCurrentContact is not copied). All but SelectContactsWithBalance then
// select the last entry. The number of matches is returned.

// Balance, trimmed, is not empty.
int SelectContactsWithBalance(QComboBox& results);
// Asked for a quote ("1" or "Y", trimmed) and not sent one.
int SelectContactsWantingQuote(QComboBox& results);
// Sent a quote and not ordered.
int SelectContactsQuotedNotOrdered(QComboBox& results);
// Ordered and not sent the product.
int SelectContactsOrderedNotReceived(QComboBox& results);
// Sent the product and not paid.
int SelectContactsReceivedNotPaid(QComboBox& results);
// days -1: LastDate is exactly "". Otherwise: LastDate is blank, reads as a date in 1900 or earlier
// (unreadable texts read as 1899), or as a date before now less the days.
int SelectContactsNotContactedSince(QComboBox& results, int days);
// days -1: LastDate is not blank and reads as a date after 1900. Otherwise: LastDate reads as a date
// after now less the days.
int SelectContactsContactedWithin(QComboBox& results, int days);

// A flag text counts as set unless, trimmed, it is "", "0" or "N".
bool IsFlagSet(const QString& flag);

// --- Clear and select all ---

// Every contact's mark becomes "N"; nothing else changes.
void ClearContactSelection();
// Makes every contact a search result and shows it in the window's results controls, reached by name
// (frameSearchResults, lblSearchResults, cmbSearchResults and the panels of statusBar); the last entry
// becomes current and gLastSearchText "ALL CONTACTS".
void SelectAllContacts(QWidget& window);

} // namespace tovik
