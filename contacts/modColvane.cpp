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
#include <QSet>
#include <algorithm>
#include <climits>
#include <vector>

namespace tovik {

namespace {
// Which contact each record of one import updates. A record of a name updates the contact of that
// name, not yet taken by this import, that shares an e-mail address with it (work or home, trimmed,
// letter case ignored, blanks never); only where none does, the first contact of that name not yet
// taken, in table order. The caller gives every record its e-mail match (takeByEmail) before any
// record its fallback (takeFirst), so that a row without a match cannot take the namesake that a later
// row's address names, and a re-sorted or partly changed file meets the same people again. Only the
// contacts the table held when the plan was made take part, never records the import adds, so rows
// beyond the contacts of a name are added. Names are indexed once; the addresses of a name's contacts
// when a record of that name first asks for them; a chain's start only moves forward past taken
// contacts, so the plan stays linear.
class NamesakePlan {
public:
    NamesakePlan() : m_sameKnownAs(size_t(gNumContacts) + 1, 0), m_taken(size_t(gNumContacts) + 1, false) {
        m_firstByKnownAs.reserve(gNumContacts + 1);
        for (int i = gNumContacts; i >= 1; --i) {
            int& first = m_firstByKnownAs[gContacts.field(i, cfKnownAs)];
            m_sameKnownAs[size_t(i)] = first;
            first = i;
        }
    }

    // The first untaken contact of the record's name that shares one of its addresses, now taken; 0
    // when there is none.
    int takeByEmail(const ContactRecord& record) {
        const auto first = m_firstByKnownAs.constFind(record.KnownAs);
        if (!isNamed(record) || first == m_firstByKnownAs.cend()) return 0;
        indexAddresses(record.KnownAs, *first);
        int best = 0;
        for (const QString* email : {&record.workEmail, &record.homeEmail}) {
            const QString address = matchedAddress(*email);
            if (address.isEmpty()) continue;
            const auto chain = m_byAddress.find({record.KnownAs, address});
            if (chain == m_byAddress.end()) continue;
            const int i = firstUntaken(*chain);
            if (i > 0 && (best == 0 || i < best)) best = i;
        }
        return take(best);
    }

    // The first untaken contact of the record's name in table order, now taken; 0 when there is none.
    int takeFirst(const ContactRecord& record) {
        const auto first = m_firstByKnownAs.find(record.KnownAs);
        if (!isNamed(record) || first == m_firstByKnownAs.end()) return 0;
        int i = *first;
        while (i > 0 && m_taken[size_t(i)])
            i = m_sameKnownAs[size_t(i)];
        // The contacts passed over are taken for good.
        *first = i;
        return take(i);
    }

private:
    // Contacts in table order, and the first of them that may not be taken yet.
    struct Chain {
        std::vector<int> contacts;
        size_t next = 0;
    };

    // A record without a name is nobody's update: matching it would overwrite whichever contact
    // happens to have no name either.
    static bool isNamed(const ContactRecord& record) {
        return std::any_of(record.KnownAs.cbegin(), record.KnownAs.cend(),
                           [](QChar c) { return !c.isSpace(); });
    }

    static QString matchedAddress(QStringView email) { return email.trimmed().toString().toCaseFolded(); }

    // Enters the addresses of the contacts of a name, from contact first on, once per name.
    void indexAddresses(const QString& knownAs, int first) {
        if (m_addressesIndexed.contains(knownAs)) return;
        m_addressesIndexed.insert(knownAs);
        for (int i = first; i > 0; i = m_sameKnownAs[size_t(i)]) {
            for (ContactField f : {cfWorkEmail, cfHomeEmail}) {
                const QString address = matchedAddress(gContacts.field(i, f));
                if (address.isEmpty()) continue;
                std::vector<int>& contacts = m_byAddress[{knownAs, address}].contacts;
                if (contacts.empty() || contacts.back() != i) contacts.push_back(i);
            }
        }
    }

    int firstUntaken(Chain& chain) const {
        while (chain.next < chain.contacts.size() && m_taken[size_t(chain.contacts[chain.next])])
            ++chain.next;
        return chain.next < chain.contacts.size() ? chain.contacts[chain.next] : 0;
    }

    int take(int i) {
        if (i > 0) m_taken[size_t(i)] = true;
        return i;
    }

    // The first contact of each name not passed over yet, and the contact of that name after contact
    // i in table order (0: none).
    QHash<QString, int> m_firstByKnownAs;
    std::vector<int> m_sameKnownAs;
    std::vector<bool> m_taken;
    QSet<QString> m_addressesIndexed;
    QHash<std::pair<QString, QString>, Chain> m_byAddress; // by KnownAs and matched address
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

namespace {
// Merges the record into contact found, or appends it to the table when found is 0.
QString mergeOrAddAt(int found, ContactRecord&& record, const ContactFieldSet& generated) {
    if (found > 0) {
        gContacts[found] = MergeContactRecords(record, gContacts[found], generated);
        return QStringLiteral("Merging Contact  ");
    }
    ++gNumContacts;
    if (gContacts.size() > gNumContacts)
        gContacts[gNumContacts] = std::move(record);
    else
        gContacts.append(std::move(record));
    return QStringLiteral("Adding Contact  ");
}
} // namespace

QString MergeOrAddContact(const ContactRecord& record, const ContactFieldSet& generated) {
    NamesakePlan plan;
    int found = plan.takeByEmail(record);
    if (found == 0) found = plan.takeFirst(record);
    return mergeOrAddAt(found, ContactRecord(record), generated);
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

// A record of the source, what the conversion made up in it, and the contact it updates (0: it is
// added).
struct SourceRecord {
    ContactRecord record;
    ContactFieldSet generated;
    int contact = 0;
};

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
    const qsizetype recordCount =
        std::count_if(sourceLines.cbegin(), sourceLines.cend(), [](const QString& line) {
            return !std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c.isSpace(); });
        });
    if (!readContactsFile(dataFile, int(std::min<qsizetype>(recordCount, INT_MAX)))) return false;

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
    // The whole source is read before anything is merged, so that each record's contact is chosen
    // knowing all the others (NamesakePlan).
    std::vector<SourceRecord> records;
    records.reserve(size_t(recordCount));
    {
        const QString sep = contactFileSeparator();
        for (qsizetype j = 0; j < sourceLines.size(); ++j) {
            QString& line = sourceLines[j];
            if (line.trimmed().isEmpty()) continue;
            SourceRecord& source = records.emplace_back();
            ParseContactRecord(source.record, line, sep);
            line = QString();
            // The header line of a contacts file read as the source is no contact: the file written
            // below leaves out every record with this ID.
            if (source.record.ID == QLatin1String("ID")) {
                records.pop_back();
                continue;
            }
            if (j < qsizetype(generated.size())) source.generated = generated[size_t(j)];
            if (fixNames) FixDisplayName(source.record);
        }
    }
    sourceLines = QStringList();
    generated = {};
    {
        NamesakePlan plan;
        for (SourceRecord& source : records)
            source.contact = plan.takeByEmail(source.record);
        for (SourceRecord& source : records)
            if (source.contact == 0) source.contact = plan.takeFirst(source.record);
    }
    for (SourceRecord& source : records) {
        ++lines;
        const QString knownAs = source.record.KnownAs;
        const QString result = mergeOrAddAt(source.contact, std::move(source.record), source.generated);
        if (result.left(3).toUpper() == QLatin1String("ADD")) {
            ++added;
            LogMessage(QStringLiteral(" updating ") + dataName + QStringLiteral(" from ") + readName +
                           QStringLiteral(" Adding ") + knownAs,
                       0);
        } else {
            ++merged;
        }
    }
    records = {};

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
