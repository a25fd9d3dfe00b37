// Merge of a file of contacts (a CSV file or contacts-file lines) into a contacts file on disk: a
// record whose KnownAs matches a contact updates eight of its fields, any other record is added;
// the whole table is then written back with renumbered IDs and repaired names.
#pragma once

#include "ContactRecord.h"
#include "modCSVImport.h"

#include <QString>

namespace tovik {

// Merge options. They have no window and keep the values the merge always used.
struct MergeOptions {
    bool convertDates = true;                          // dates of merged contacts are rewritten
    QString dateFormat = QStringLiteral("yyyy-mm-dd"); // the format they are rewritten in
};
MergeOptions& gMergeOptions();

// Merges sourcePath into the contacts file dataFile and appends the report line to reportPath and
// "Merged Contacts :- " with it to the audit log. With fixNames, FixDisplayName repairs the contacts
// and each source record before they are matched, so that both meet by the KnownAs they are stored
// with. The contacts file is replaced only after its whole new content is written; when the
// contacts file or the source cannot be read completely, or the write fails, the user is told, the
// contacts file stays as it was, the table holds what it held before or what the file holds, and
// the result is false. A report line that cannot be written is reported as the text file object
// reports a failed append; the merge itself stands.
bool MergeIntoContactsFile(const QString& sourcePath, const QString& dataFile, const QString& reportPath,
                           bool fixNames);

// Updates a contact whose KnownAs equals the record's exactly, or appends the record to the table:
// of the contacts of that name, the first in table order that shares an e-mail address with the
// record (work or home, trimmed, letter case ignored, a blank one never), else the first. A blank
// KnownAs matches no contact. MergeIntoContactsFile chooses the same way for a whole file: it
// matches only the contacts the file held before the merge, never records the same merge added;
// each of them takes at most one record, the records that share an address with one first, then
// the others in file order, each the first of its name still free; records beyond them are added.
// generated names the fields whose values the CSV conversion made up rather than read: they go
// into an added record only. Returns "Merging Contact  " or "Adding Contact  ".
QString MergeOrAddContact(const ContactRecord& record, const ContactFieldSet& generated = {});

// The existing record with Balance, BirthDate, Comments, CompanyDept and IsCustomer taken through
// PreferNonEmpty and FirstDate, LastDate and NextDate through MergeDateValue. A field in generated
// counts as empty in the new record.
ContactRecord MergeContactRecords(const ContactRecord& newRecord, const ContactRecord& existingRecord,
                                  const ContactFieldSet& generated = {});

// The new value trimmed when it is not blank, else the existing value trimmed.
QString PreferNonEmpty(const QString& newValue, const QString& existingValue);

// The later of the two dates (the existing one on a tie or when the new one is blank), trimmed and,
// with convertDates on, rewritten in the merge's date format.
QString MergeDateValue(const QString& newValue, const QString& existingValue);

// The date read from the text, written in the format; the empty text for a blank text. A text that
// holds no readable date is returned trimmed rather than replaced by the zero date.
QString FormatDateText(const QString& text, const QString& format);

// Fills an empty KnownAs from the display name, the e-mail address or the web site, and fills empty
// first and last names from KnownAs.
void FixDisplayName(ContactRecord& record);

} // namespace tovik
