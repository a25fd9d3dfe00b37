// Adding a contact, which opens the contact card, and deleting one, which archives it first.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tovik {

struct ContactRecord;

// The contact card lives above this folder; the program installs these at start-up.
struct ContactCardHook {
    // Puts the text into the card's KnownAs box (the record itself is not changed).
    std::function<void(const QString& text)> setKnownAsText;
    // Shows the card modally for the current contact and returns when it closes: true when it closed
    // by its Save and Close, which copies the edits into gContacts[gCurrentIndex] and gCurrentContact.
    std::function<bool()> showModal;
    // The card's one instance, created on first use and not shown: routines below the card (the
    // add-note dialog) set its controls by name through it.
    std::function<QWidget*()> instance;
};
extern ContactCardHook gContactCardHook;

// The views of the table above this folder (the main window's list row and details) follow a change
// that a command made to the fields of the contact at tableIndex outside the card, whose Save and
// Close refreshes them itself: a note's last date and last note. The program installs the hook at
// start-up; unset, ContactChanged does nothing.
extern std::function<void(int tableIndex)> gContactChangedHook;
void ContactChanged(int tableIndex);

// Appends an empty contact with a new ID from gDataFile, above the IDs of the same day that the table
// holds too, makes it current, lets the user fill it in on the card and, once the card saved it, writes
// the audit line and gives true. A card closed without saving the new contact takes it out again: the
// table, the current contact and the changed flag are as before (unless the card changed another
// contact), and false is given. Without a card installed the contact stays, with its ID only.
bool AddNewContact();

// A note or a phone call written on the card of a contact that AddNewContact made waits for the card to
// save it, as the contact has no name before, and goes with it when the card is closed without saving.
// True when the contact is such a one; HoldNoteOfNewContact then keeps write, which AddNewContact calls
// with the saved contact.
bool IsUnsavedNewContact(const ContactRecord& contact);
void HoldNoteOfNewContact(std::function<void(const ContactRecord& saved)> write);

// A window that outlasts the card (the phone call) tells its Add by number, not by the contact's ID:
// a card closed without saving leaves its ID to the next Add. AddOfUnsavedNewContact gives the number
// of the Add whose card shows the contact unsaved, else 0; OutcomeOfAdd tells whether that Add's card
// is still open, saved the contact (savedID then names it) or closed without saving it.
enum class AddOutcome { CardOpen, Saved, NotSaved };
quint64 AddOfUnsavedNewContact(const ContactRecord& contact);
AddOutcome OutcomeOfAdd(quint64 add, QString* savedID = nullptr);

// Appends the contact at index to the deleted-contacts archive, writes the audit line and removes it
// from the table; the contact before it becomes current. An index outside 1 to gNumContacts, or an
// archive that cannot take the contact (the user is told why), changes nothing and gives false.
// Neither sets gContactsChanged nor saves.
bool DeleteContact(int index);

} // namespace tovik
