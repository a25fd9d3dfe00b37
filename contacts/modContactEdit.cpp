#include "modContactEdit.h"

#include "ContactRecord.h"
#include "Platform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modLog.h"

#include <map>
#include <utility>
#include <vector>

namespace tovik {

ContactCardHook gContactCardHook;
std::function<void(int tableIndex)> gContactChangedHook;

void ContactChanged(int tableIndex) {
    if (gContactChangedHook) gContactChangedHook(tableIndex);
}

namespace {

void writeAuditLine(const QString& text) {
    QString auditLog = platform::programFile(QStringLiteral("audit.log"));
    LogToFile(auditLog, text, kLogFormatAudit, 0);
}

// IDs of one prefix and day in their order: a longer running number is the greater.
bool idBefore(const QString& a, const QString& b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The file's next ID, moved above every ID of the same prefix and day in the table. Contacts added
// since the last save are only in the table, and after a failed save they stay there, so the file
// alone may give an ID that a contact already has.
QString aboveTableIDs(const QString& fileID, const QDateTime& now) {
    if (fileID.size() < 10) return fileID;
    const QString key = fileID.left(9);
    QString greatest;
    for (int i = 1; i <= gNumContacts && i < gContacts.size(); ++i) {
        const QString id = gContacts.field(i, cfID);
        if (id.startsWith(key) && (greatest.isEmpty() || idBefore(greatest, id))) greatest = id;
    }
    if (greatest.isEmpty() || idBefore(greatest, fileID)) return fileID;
    return createNextID(now, greatest);
}

// The contact that AddNewContact shows on the card until the card closes, and the notes written for it
// meanwhile.
using HeldNote = std::function<void(const ContactRecord& saved)>;
struct UnsavedNewContact {
    bool shown = false;
    QString id;
    quint64 add = 0;
    std::vector<HeldNote> notes;
} s_unsavedNew;

// Every Add is numbered; the IDs of the contacts that those whose card saved added, by number.
quint64 s_lastAdd = 0;
std::map<quint64, QString> s_savedAdds;

} // namespace

bool AddNewContact() {
    const int indexBefore = gCurrentIndex;
    const ContactRecord currentBefore = gCurrentContact;

    ++gNumContacts;
    gContacts.resize(gNumContacts + 1);

    // The ID continues the file's IDs, and those of the table that are not saved yet.
    ContactRecord contact = GetEmptyContactRecord();
    const QDateTime now = platform::clock().now();
    contact.ID = aboveTableIDs(GetUniqueID(gDataFile, now, contactFileSeparator()), now);
    gContacts[gNumContacts] = contact;
    gCurrentIndex = gNumContacts;
    gCurrentContact = contact;
    const int added = gNumContacts;

    if (gContactCardHook.setKnownAsText) gContactCardHook.setKnownAsText(QStringLiteral("<new contact>"));
    if (!gContactCardHook.showModal) {
        writeAuditLine(QStringLiteral("Added contact ") + gCurrentContact.KnownAs);
        return true;
    }

    // Until the card saves the new contact, nothing of it marks the table changed (a note written for it
    // waits too), so the changed flag stays as it was unless the card changes another contact, one of a
    // group it moved to.
    const quint64 add = ++s_lastAdd;
    s_unsavedNew = {true, contact.ID, add, {}};
    const bool closedBySave = gContactCardHook.showModal();
    std::vector<HeldNote> held = std::move(s_unsavedNew.notes);
    s_unsavedNew = {};

    const bool stillThere = added == gNumContacts && gContacts.fieldEquals(added, cfID, contact.ID);
    // Moved to a member of a group, the card saves into that contact, not into the new one.
    if (closedBySave && stillThere && gCurrentIndex == added) {
        gContactsChanged = true;
        s_savedAdds[add] = contact.ID;
        writeAuditLine(QStringLiteral("Added contact ") + gCurrentContact.KnownAs);
        for (const HeldNote& write : held)
            write(std::as_const(gContacts)[added]);
        return true;
    }

    // Closed without saving it: nothing was added, so the table is as it was before the Add.
    if (stillThere) {
        gContacts.remove(added);
        --gNumContacts;
        gContacts.resize(gNumContacts + 1);
    }
    if (!closedBySave) {
        gCurrentIndex = indexBefore;
        gCurrentContact = indexBefore >= 1 && indexBefore <= gNumContacts ? std::as_const(gContacts)[indexBefore]
                                                                           : currentBefore;
    }
    return false;
}

bool IsUnsavedNewContact(const ContactRecord& contact) {
    return s_unsavedNew.shown && contact.ID == s_unsavedNew.id;
}

void HoldNoteOfNewContact(HeldNote write) {
    if (s_unsavedNew.shown && write) s_unsavedNew.notes.push_back(std::move(write));
}

quint64 AddOfUnsavedNewContact(const ContactRecord& contact) {
    return IsUnsavedNewContact(contact) ? s_unsavedNew.add : 0;
}

AddOutcome OutcomeOfAdd(quint64 add, QString* savedID) {
    if (s_unsavedNew.shown && s_unsavedNew.add == add) return AddOutcome::CardOpen;
    const auto saved = s_savedAdds.find(add);
    if (saved == s_savedAdds.end()) return AddOutcome::NotSaved;
    if (savedID) *savedID = saved->second;
    return AddOutcome::Saved;
}

bool DeleteContact(int index) {
    // The main window passes the current index unchecked, which is 0 after the first contact went.
    if (index < 1 || index > gNumContacts || index >= gContacts.size()) return false;

    const ContactRecord deleted = gContacts[index];
    // The archive is the deleted contact's only copy once the table is saved: without it the contact
    // stays.
    const QString archive = platform::programFile(QStringLiteral("z_deleted_contacts.lis"));
    QString error;
    if (!appendTextLine(archive, FormatContactRecordToText(deleted, contactFileSeparator()), &error)) {
        platform::prompts().message(QStringLiteral("An error occurred appending to file ") + archive +
                                        QStringLiteral("\r\nErr = ") + error +
                                        QStringLiteral("\r\nThe contact was not deleted, as its copy "
                                                       "could not be kept."),
                                    MsgButtons::OK);
        return false;
    }

    writeAuditLine(QStringLiteral("Deleted contact ") + deleted.KnownAs);

    gContacts.remove(index);
    gCurrentIndex = index - 1;
    --gNumContacts;
    gContacts.resize(gNumContacts + 1);
    return true;
}

} // namespace tovik
