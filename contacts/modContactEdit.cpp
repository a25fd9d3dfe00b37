#include "modContactEdit.h"

#include "ContactRecord.h"
#include "Platform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modLog.h"

namespace tovik {

ContactCardHook gContactCardHook;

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

} // namespace

void AddNewContact() {
    ++gNumContacts;
    gContacts.resize(gNumContacts + 1);

    // The ID continues the file's IDs, and those of the table that are not saved yet.
    ContactRecord contact = GetEmptyContactRecord();
    const QDateTime now = platform::clock().now();
    contact.ID = aboveTableIDs(GetUniqueID(gDataFile, now, contactFileSeparator()), now);
    gContacts[gNumContacts] = contact;
    gCurrentIndex = gNumContacts;
    gCurrentContact = contact;

    if (gContactCardHook.setKnownAsText) gContactCardHook.setKnownAsText(QStringLiteral("<new contact>"));
    if (gContactCardHook.showModal) gContactCardHook.showModal();

    writeAuditLine(QStringLiteral("Added contact ") + gCurrentContact.KnownAs);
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
