// Notes and phone calls of a contact written into the diary as events.
#pragma once

#include "DiaryRecord.h"

#include <QDateTime>
#include <QString>

namespace tovik {

struct ContactRecord;

// A finished call: an event of `when` (now if not given) with Reference "Phone", Action "Contacts", ContactID the contact's
// KnownAs, details the call notes without CRs, length the minutes of callLength ("hh:mm:ss") and URL
// the number text.
DiaryWrite LogPhoneCallToDiary(const ContactRecord& contact, const QString& details,
                               const QString& callLength, const QString& number, const QDateTime& when = {});

// A note: an event of `when` (now if not given) with Reference "Phone", Action "Contacts", ContactID the contact's KnownAs,
// details and length as given, and URL by note type (exact case): "Phone" the work and home phones,
// "Email" the e-mail addresses, "WebVisit" the web sites (each pair joined by a blank, trimmed);
// otherwise empty.
DiaryWrite AddContactNoteToDiary(const ContactRecord& contact, const QString& noteType,
                                 const QString& details, const QString& length, const QDateTime& when = {});

} // namespace tovik
