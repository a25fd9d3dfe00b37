#include "modContactEdit.h"

#include "ContactRecord.h"
#include "Platform.h"
#include "cFileIO.h"
#include "modContacts.h"
#include "modLog.h"

namespace tovik {

ContactCardHook gContactCardHook;

namespace {

void writeAuditLine(const QString& text) {
    QString auditLog = platform::programFile(QStringLiteral("audit.log"));
    LogToFile(auditLog, text, kLogFormatAudit, 0);
}

} // namespace

void AddNewContact() {
    ++gNumContacts;
    gContacts.resize(gNumContacts + 1);

    // The ID comes from the file on disk, so the caller saves the table after every addition.
    ContactRecord contact = GetEmptyContactRecord();
    contact.ID = GetUniqueID(gDataFile, platform::clock().now(), contactFileSeparator());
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
    cFileIO archive;
    archive.init(platform::programFile(QStringLiteral("z_deleted_contacts.lis")));
    archive.appendLine(FormatContactRecordToText(deleted, contactFileSeparator()));
    archive.closeFile();

    writeAuditLine(QStringLiteral("Deleted contact ") + deleted.KnownAs);

    gContacts.remove(index);
    gCurrentIndex = index - 1;
    --gNumContacts;
    gContacts.resize(gNumContacts + 1);
    return true;
}

} // namespace tovik
