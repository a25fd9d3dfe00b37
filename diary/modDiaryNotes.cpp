/*
 * Contact notes and phone calls become diary events: contactEvent fills the time, Reference
 * "Phone", Action "Contacts" and the contact's KnownAs, each caller adds details, length and URL,
 * and AddDiaryRecord writes the event, whose DiaryWrite is returned.
 */
#include "modDiaryNotes.h"

#include "ContactRecord.h"
#include "DiaryRecord.h"
#include "Platform.h"
#include "modString.h"

namespace tovik {

namespace {

// An event of the contact at `when`, else now, as both notes and calls record it. A note held until a
// new contact is saved keeps the time it was written.
DiaryRecord contactEvent(const ContactRecord& contact, const QDateTime& when) {
    // A default QDateTime is invalid, so a call without `when` takes the platform clock's time.
    const QDateTime now = when.isValid() ? when : platform::clock().now();
    DiaryRecord event;
    event.DateEvent = now.toString(QStringLiteral("yyyyMMdd"));
    // 24-hour, zero-padded: 9:05 in the morning gives "0905", minutes only, seconds dropped.
    event.TimeEvent = now.toString(QStringLiteral("HHmm"));
    event.Reference = QStringLiteral("Phone");
    event.Action = QStringLiteral("Contacts");
    event.ContactID = contact.KnownAs;
    return event;
}

QString joinPair(const QString& work, const QString& home) {
    // Trimming drops the blank when one side is empty, and gives "" when both are.
    return (work + QLatin1Char(' ') + home).trimmed();
}

} // namespace

DiaryWrite LogPhoneCallToDiary(const ContactRecord& contact, const QString& details,
                               const QString& callLength, const QString& number, const QDateTime& when) {
    DiaryRecord event = contactEvent(contact, when);
    event.details = RemoveCarriageReturns(details);
    // Unlike a note, whose length is kept as text, a call's length is stored as the minute count
    // of the call-length text.
    event.length = QString::number(ConvertTimeTextToMinutes(callLength));
    event.URL = number;
    return AddDiaryRecord(event);
}

DiaryWrite AddContactNoteToDiary(const ContactRecord& contact, const QString& noteType,
                                 const QString& details, const QString& length, const QDateTime& when) {
    DiaryRecord event = contactEvent(contact, when);
    event.details = details;
    event.length = length;
    if (noteType == QLatin1String("Phone"))
        event.URL = joinPair(contact.workPhone, contact.homePhone);
    else if (noteType == QLatin1String("Email"))
        event.URL = joinPair(contact.workEmail, contact.homeEmail);
    else if (noteType == QLatin1String("WebVisit"))
        event.URL = joinPair(contact.workWebsite, contact.homeWebsite);
    return AddDiaryRecord(event);
}

} // namespace tovik
