// Adding a contact, which opens the contact card, and deleting one, which archives it first.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace tovik {

// The contact card lives above this folder; the program installs these at start-up.
struct ContactCardHook {
    // Puts the text into the card's KnownAs box (the record itself is not changed).
    std::function<void(const QString& text)> setKnownAsText;
    // Shows the card modally for the current contact and returns when it closes. Its save copies the
    // edits into gContacts[gCurrentIndex] and gCurrentContact.
    std::function<void()> showModal;
    // The card's one instance, created on first use and not shown: routines below the card (the
    // add-note dialog) set its controls by name through it.
    std::function<QWidget*()> instance;
};
extern ContactCardHook gContactCardHook;

// Appends an empty contact with a new ID from gDataFile, above the IDs of the same day that the table
// holds too, makes it current, lets the user fill it in on the card and writes the audit line. A card
// closed without saving leaves the contact with its ID only.
void AddNewContact();

// Appends the contact at index to the deleted-contacts archive, writes the audit line and removes it
// from the table; the contact before it becomes current. An index outside 1 to gNumContacts, or an
// archive that cannot take the contact (the user is told why), changes nothing and gives false.
// Neither sets gContactsChanged nor saves.
bool DeleteContact(int index);

} // namespace tovik
