#include "modColvane.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cFileIO.h"
#include "modCSVImport.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDates.h"
#include "modLog.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <algorithm>
#include <climits>
#include <vector>

namespace tovik {

namespace {
// While a merge runs, the contacts the contacts file held before it, by KnownAs, so that matching a
// record costs one look-up instead of a scan of the table. Each contact takes at most one record:
// nextByKnownAs gives the first contact of a name that no record has taken yet, and sameKnownAs
// the contact of that name after contact i in table order (0: none). A file that holds two people
// of one name thus meets both of them again at its next import, each by its own row; records the
// merge adds are not entered, so rows beyond the contacts of a name are added.
struct MergeIndex {
    bool active = false;
    QHash<QString, int> nextByKnownAs;
    std::vector<int> sameKnownAs;
};
MergeIndex& mergeIndex() {
    static MergeIndex index;
    return index;
}

// Ends the index with the merge, however the merge ends.
struct MergeIndexScope {
    MergeIndexScope() {
        auto& idx = mergeIndex();
        idx.nextByKnownAs.clear();
        idx.nextByKnownAs.reserve(gNumContacts + 1);
        idx.sameKnownAs.assign(size_t(gNumContacts) + 1, 0);
        for (int i = gNumContacts; i >= 1; --i) {
            int& first = idx.nextByKnownAs[gContacts.field(i, cfKnownAs)];
            idx.sameKnownAs[size_t(i)] = first;
            first = i;
        }
        idx.active = true;
    }
    ~MergeIndexScope() {
        auto& idx = mergeIndex();
        idx.active = false;
        idx.nextByKnownAs = {};
        idx.sameKnownAs = {};
    }
    MergeIndexScope(const MergeIndexScope&) = delete;
    MergeIndexScope& operator=(const MergeIndexScope&) = delete;
};

QString grouped(qint64 n) {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(n);
}

void tellReadFailure(const QString& path, const QString& error) {
    platform::prompts().message(QStringLiteral("An error occurred reading from the file ") + path +
                                    QStringLiteral("\r\nErr = ") + error,
                                MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Error reading from File"));
}

// Reads the contacts file into the table as the loader does, with room for spare contacts more: the
// merge then adds its records without moving the whole table. A missing or empty file gives an empty
// table. False, after the loader told the user, when the file cannot be read.
bool readContactsFile(const QString& dataFile, int spare = 0) {
    const QFileInfo info(dataFile);
    if (!info.exists() || (info.isFile() && info.size() == 0)) {
        gContacts = QVector<ContactRecord>(1);
        gContacts.reserve(1 + qsizetype(spare));
        gNumContacts = 0;
        return true;
    }
    const QString openFile = gDataFile;
    gDataFile = dataFile;
    const bool ok = LoadContactsData(spare);
    gDataFile = openFile;
    if (ok) gContacts.resize(gNumContacts + 1);
    return ok;
}
} // namespace

MergeOptions& gMergeOptions() {
    static MergeOptions options;
    return options;
}

QString PreferNonEmpty(const QString& newValue, const QString& existingValue) {
    const QString trimmed = newValue.trimmed();
    return trimmed.isEmpty() ? existingValue.trimmed() : trimmed;
}

QString FormatDateText(const QString& text, const QString& format) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QString();
    const QDate date = ParseDate(trimmed);
    // A text the reader cannot make a date of stays as the user wrote it.
    if (date == ZeroDate()) return trimmed;
    return FormatDateCodes(QDateTime(date, QTime(0, 0)), format);
}

QString MergeDateValue(const QString& newValue, const QString& existingValue) {
    QString value = existingValue;
    if (!newValue.trimmed().isEmpty() && ParseDate(newValue) > ParseDate(existingValue)) value = newValue;
    value = value.trimmed();
    const MergeOptions& options = gMergeOptions();
    if (options.convertDates) value = FormatDateText(value, options.dateFormat);
    return value.trimmed();
}

ContactRecord MergeContactRecords(const ContactRecord& newRecord, const ContactRecord& existingRecord,
                                  const ContactFieldSet& generated) {
    // A value the conversion made up never stands in for the contact's own.
    const auto incoming = [&](ContactField f) -> QString {
        return generated.test(f) ? QString() : newRecord.field(f);
    };
    ContactRecord merged = existingRecord;
    merged.Balance = PreferNonEmpty(incoming(cfBalance), existingRecord.Balance);
    merged.BirthDate = PreferNonEmpty(incoming(cfBirthDate), existingRecord.BirthDate);
    merged.Comments = PreferNonEmpty(incoming(cfComments), existingRecord.Comments);
    merged.CompanyDept = PreferNonEmpty(incoming(cfCompanyDept), existingRecord.CompanyDept);
    merged.IsCustomer = PreferNonEmpty(incoming(cfIsCustomer), existingRecord.IsCustomer);
    merged.FirstDate = MergeDateValue(incoming(cfFirstDate), existingRecord.FirstDate);
    merged.LastDate = MergeDateValue(incoming(cfLastDate), existingRecord.LastDate);
    merged.NextDate = MergeDateValue(incoming(cfNextDate), existingRecord.NextDate);
    return merged;
}

QString MergeOrAddContact(const ContactRecord& record, const ContactFieldSet& generated) {
    MergeIndex& idx = mergeIndex();
    int found = 0;
    // A record without a name is nobody's update: matching it would overwrite whichever contact
    // happens to have no name either.
    const bool named =
        std::any_of(record.KnownAs.cbegin(), record.KnownAs.cend(), [](QChar c) { return !c.isSpace(); });
    if (named && idx.active) {
        const auto next = idx.nextByKnownAs.find(record.KnownAs);
        if (next != idx.nextByKnownAs.end() && *next > 0) {
            found = *next;
            *next = idx.sameKnownAs[size_t(found)];
        }
    } else if (named) {
        for (int i = 1; i <= gNumContacts; ++i)
            if (gContacts.fieldEquals(i, cfKnownAs, record.KnownAs)) {
                found = i;
                break;
            }
    }
    if (found > 0) {
        gContacts[found] = MergeContactRecords(record, gContacts[found], generated);
        return QStringLiteral("Merging Contact  ");
    }
    ++gNumContacts;
    if (gContacts.size() > gNumContacts)
        gContacts[gNumContacts] = record;
    else
        gContacts.append(record);
    return QStringLiteral("Adding Contact  ");
}

void FixDisplayName(ContactRecord& record) {
    record.KnownAs = record.KnownAs.trimmed();
    if (record.KnownAs.isEmpty()) {
        record.KnownAs = GetContactDisplayName(record);
        LogMessage(QStringLiteral("Fixing Display from Name"), 0);
    }
    if (record.KnownAs.isEmpty()) {
        record.KnownAs = GetContactEmail(record);
        LogMessage(QStringLiteral("Fixing Display from email"), 0);
    }
    if (record.KnownAs.isEmpty()) {
        record.KnownAs = GetContactWebsite(record);
        LogMessage(QStringLiteral("Fixing Display from website"), 0);
    }
    if (!record.FirstName.isEmpty() || !record.LastName.isEmpty() || record.KnownAs.isEmpty()) return;

    const QStringList words = (record.KnownAs + QLatin1Char(' ')).split(QLatin1Char(' '));
    auto word = [&](int i) { return i < words.size() ? words[i] : QString(); };
    if (word(0).isEmpty() || word(1).isEmpty()) return;
    if (record.KnownAs.indexOf(QStringLiteral(", "), 1) < 0) {
        record.FirstName = word(0).trimmed();
        if (word(1).size() == 1) {
            record.MiddleName = word(1).trimmed();
            record.LastName = word(2).trimmed();
        } else {
            record.LastName = word(1).trimmed();
        }
    } else {
        QString last = word(0);
        if (last.endsWith(QLatin1Char(','))) last.chop(1);
        record.LastName = last.trimmed();
        record.FirstName = word(1).trimmed();
        record.MiddleName = word(2).trimmed();
    }
}

namespace {

// FixDisplayName on row i of the table. Most rows have a display name without surrounding blanks and
// a first or last name, which the repair leaves alone; those are not taken apart.
void fixDisplayNameOfRow(int i) {
    const QString known = gContacts.field(i, cfKnownAs);
    if (!known.isEmpty() && !known.front().isSpace() && !known.back().isSpace() &&
        (!gContacts.fieldIsEmpty(i, cfFirstName) || !gContacts.fieldIsEmpty(i, cfLastName)))
        return;
    ContactRecord names;
    for (ContactField f : {cfKnownAs, cfFirstName, cfMiddleName, cfLastName, cfWorkEmail, cfHomeEmail,
                           cfWorkWebsite, cfHomeWebsite, cfCompanyName})
        names.field(f) = gContacts.field(i, f);
    ContactRecord fixed = names;
    FixDisplayName(fixed);
    for (ContactField f : {cfKnownAs, cfFirstName, cfMiddleName, cfLastName}) {
        if (fixed.field(f) != names.field(f)) gContacts.setField(i, f, fixed.field(f));
    }
}

} // namespace

bool MergeIntoContactsFile(const QString& sourcePath, const QString& dataFile, const QString& reportPath,
                           bool fixNames) {
    // Everything that can fail on reading happens before the table or any file is touched.
    QString readPath = sourcePath;
    QStringList sourceLines;
    std::vector<ContactFieldSet> generated;
    qint64 emptyRows = 0;
    if (sourcePath.right(4).toUpper() == QLatin1String(".CSV")) {
        readPath = sourcePath + QStringLiteral(".converted");
        CsvConversion conversion;
        if (!ConvertCSVToContactsFile(sourcePath, readPath, &conversion)) return false;
        sourceLines = std::move(conversion.lines);
        generated = std::move(conversion.generated);
        emptyRows = conversion.emptyRows;
    } else {
        QString error;
        if (!readTextFile(readPath, sourceLines, &error)) {
            tellReadFailure(readPath, error);
            return false;
        }
    }
    // Every line that is not blank may add a contact.
    const qsizetype records =
        std::count_if(sourceLines.cbegin(), sourceLines.cend(), [](const QString& line) {
            return !std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace(); });
        });
    if (!readContactsFile(dataFile, int(std::min<qsizetype>(records, INT_MAX)))) return false;

    // Names are repaired before matching, so that each side shows the KnownAs it will be stored with:
    // a name with a trailing blank then finds its contact at the next import.
    if (fixNames)
        for (int i = 1; i <= gNumContacts; ++i)
            fixDisplayNameOfRow(i);

    const QString dataName = GetFileNameFromPath(dataFile);
    const QString readName = GetFileNameFromPath(readPath);
    // Rows of a CSV file without any value were read, and are counted, but add nothing.
    qint64 lines = emptyRows;
    qint64 added = 0;
    qint64 merged = 0;
    {
        MergeIndexScope scope;
        ContactRecord record;
        const QString sep = contactFileSeparator();
        const ContactFieldSet none;
        for (qsizetype j = 0; j < sourceLines.size(); ++j) {
            const QString& line = sourceLines[j];
            if (line.trimmed().isEmpty()) continue;
            ParseContactRecord(record, line, sep);
            // The header line of a contacts file read as the source is no contact: the file written
            // below leaves out every record with this ID.
            if (record.ID == QLatin1String("ID")) continue;
            ++lines;
            if (fixNames) FixDisplayName(record);
            const QString result =
                MergeOrAddContact(record, j < qsizetype(generated.size()) ? generated[size_t(j)] : none);
            if (result.left(3).toUpper() == QLatin1String("ADD")) {
                ++added;
                LogMessage(QStringLiteral(" updating ") + dataName + QStringLiteral(" from ") + readName +
                               QStringLiteral(" Adding ") + record.KnownAs,
                           0);
            } else {
                ++merged;
            }
        }
    }
    sourceLines = QStringList();

    FileRewriter out(dataFile);
    bool written = out.open();
    // The contacts written; the report counts no others.
    qint64 total = 0;
    if (written) {
        const QString sep = contactFileSeparator();
        written = out.writeLine(FormatContactRecordToText(GetContactHeaderRecord(), sep));
        for (int i = 1; i <= gNumContacts && written; ++i) {
            // A header line found among the contacts (two contacts files joined into one) is none.
            if (gContacts.fieldEquals(i, cfID, u"ID")) continue;
            ++total;
            // Every running number keeps all its digits, so that IDs stay unique past 9,999 contacts.
            gContacts.setField(i, cfID,
                               gContacts.field(i, cfID).left(9) +
                                   QString::number(i).rightJustified(4, QLatin1Char('0')));
            if (const QString* line = gContacts.line(i)) {
                // A kept line is what formatting its record gives.
                logFormattedContactLine(*line);
                written = out.writeLine(*line);
            } else {
                written = out.writeLine(FormatContactRecordToText(gContacts[i], sep));
            }
        }
        written = written && out.commit();
    }
    if (!written) {
        platform::prompts().message(QStringLiteral("An error occurred while saving the contacts file \r\n") +
                                        dataFile + QStringLiteral("\r\n") + out.errorString(),
                                    MsgButtons::OK);
        LogMessage(QStringLiteral("An error occurred while saving the contacts file ") + dataFile +
                       QLatin1Char(' ') + out.errorString(),
                   0);
        // The table goes back to what the unchanged file holds.
        readContactsFile(dataFile);
        return false;
    }

    const QString skipped =
        emptyRows > 0 ? QStringLiteral(", ") + grouped(emptyRows) + QStringLiteral(" empty rows skipped")
                      : QString();
    const QString report =
        grouped(added) + QStringLiteral("\t of ") + grouped(lines) + QStringLiteral("\t added (") +
        grouped(merged) + QStringLiteral(" merged") + skipped + QStringLiteral(") \ttot=") + grouped(total) +
        QStringLiteral("\t [") +
        QLocale(QLocale::English, QLocale::UnitedStates)
            .toString(QFileInfo(sourcePath).lastModified(), QStringLiteral("dd-MMM-yyyy HH:mm:ss")) +
        QStringLiteral("] from ") + GetFileNameFromPath(sourcePath);
    // The text file object tells the user when the report cannot be written.
    cFileIO reportFile(reportPath);
    reportFile.appendLine(report);
    QString audit = platform::programFile(QStringLiteral("audit.log"));
    LogToFile(audit, QStringLiteral("Merged Contacts :- ") + report, kLogFormatAudit, 0);
    return true;
}

} // namespace tovik
