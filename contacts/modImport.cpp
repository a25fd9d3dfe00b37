/*
 * Imports contacts into the open contacts file and lets the user choose contacts files.
 * ImportContactsData asks for confirmation, refuses while gContactsChanged is set, and gets a path
 * from ChooseContactsFile. A .csv file goes to importCsv, which merges it into the contacts file
 * on disk and reloads the table. Any other file goes to importNative, which parses each line and
 * appends the contacts to gContacts in memory only. The CSV path ends through gImportRefreshHook,
 * the other path with an audit line and a count box.
 */
#include "modImport.h"

#include "ContactRecord.h"
#include "Platform.h"
#include "TextCodec.h"
#include "modColvane.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modLog.h"

#include <QFile>
#include <optional>

namespace tovik {

// Called after every CSV import, whether the merge succeeded or not; while empty, nothing is
// refreshed.
std::function<void()> gImportRefreshHook;

namespace {
const QString kCRLF = QStringLiteral("\r\n");

// Puts a blank before a non-negative number as a sign slot: 5 gives " 5" and -3 gives "-3", so the
// messages show two spaces before a non-negative count.
QString leadingBlank(qint64 n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// "*.LIS;*.CSV" as a filter of the file dialog, each pattern in both cases since file names on
// this system are case-sensitive.
QString dialogFilter(const QString& extension) {
    // For "LIS;*.CSV" the patterns are *.LIS *.lis *.CSV *.csv, and a pattern that is already
    // lower- or upper-case is listed once.
    QStringList patterns;
    for (QString piece : (QStringLiteral("*.") + extension).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        piece = piece.trimmed();
        for (const QString& p : {piece, piece.toLower(), piece.toUpper()})
            if (!patterns.contains(p)) patterns.append(p);
    }
    return QStringLiteral("Contacts files (") + patterns.join(QLatin1Char(' ')) +
           QStringLiteral(");;All files (*)");
}

// False when the file cannot be opened or yields no line, so an empty file counts as unreadable.
bool canReadOneLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    LineReader reader(&f);
    QString line;
    return reader.readLine(line);
}

// A parsed line counts as a contact when any of these identifying fields is set; otherwise it is
// only logged.
bool isTaken(const ContactRecord& r) {
    return !r.ID.isEmpty() || !r.KnownAs.isEmpty() || !r.FirstName.isEmpty() || !r.LastName.isEmpty() ||
           !r.CompanyName.isEmpty();
}

void importCsv(const QString& path) {
    BusyCursor busy;
    // gDataFile is put back after the merge, so the open file stays the one it was, whatever the
    // merge does with the path.
    const QString openFile = gDataFile;
    // The report is named with today's date, so imports on the same day share one report path.
    const QString report = platform::programFile(
        QStringLiteral("mergeReport-") + platform::clock().now().toString(QStringLiteral("yyyy-MM-dd")) +
        QStringLiteral(".TXT"));
    const bool merged = MergeIntoContactsFile(path, gDataFile, report, true);
    gDataFile = openFile;
    // A failed merge has told the user and left the contacts file, and the table with it, as it was.
    if (merged && LoadContactsData()) gContactsChanged = false;
    if (gImportRefreshHook) gImportRefreshHook();
}

void importNative(const QString& path) {
    // Held in an optional so that the busy cursor can end before each message box.
    std::optional<BusyCursor> busy(std::in_place);
    QStringList lines;
    QString error;
    if (!readTextFile(path, lines, &error)) {
        busy.reset();
        platform::prompts().message(QStringLiteral("An error occurred reading from the file ") + path +
                                        kCRLF + QStringLiteral("Err = ") + error,
                                    MsgButtons::OK, MsgIcon::Critical,
                                    QStringLiteral("Error reading from File"));
        return;
    }

    // The table is cut to n+1 entries before appending, so each record lands at index n+1 and,
    // after ++n, n is its index. gCurrentIndex therefore points at the last contact added, or at
    // the old last one when none was added.
    int n = gNumContacts;
    gContacts.resize(n + 1);
    gContacts.reserve(n + 1 + lines.size());
    qint64 count = 0;
    const QString recordSeparator = contactFileSeparator();
    const QString comma = QStringLiteral(",");
    ContactRecord record;
    for (const QString& line : std::as_const(lines)) {
        // A line holding character 31 is read with the contacts file's separator; any other line
        // is read as comma-separated.
        ParseContactRecord(record, line, line.contains(QChar(31)) ? recordSeparator : comma);
        // A contacts file's own header line is no contact.
        if (isTaken(record) && record.ID != QLatin1String("ID")) {
            gContacts.append(record);
            ++n;
            ++count;
        } else {
            LogMessage(QStringLiteral("IMPORTCONTACTSDATA: not loading ") +
                           FormatContactRecordToText(record, comma),
                       0);
        }
    }
    gNumContacts = n;
    gCurrentIndex = n;
    // The appended contacts are only in memory until the next save; a file that added none leaves
    // nothing to save.
    if (count > 0) gContactsChanged = true;
    busy.reset();

    QString audit = platform::programFile(QStringLiteral("audit.log"));
    LogToFile(audit,
              QStringLiteral("Imported ") + leadingBlank(count) + QStringLiteral(" contacts from ") + path,
              kLogFormatAudit, 0);
    platform::prompts().message(QStringLiteral("Successfully imported ") + leadingBlank(count) +
                                    QStringLiteral(" records"),
                                MsgButtons::OK);
}
} // namespace

QString ChooseContactsFile(const QString& extension, const QString& title, bool rememberAsDataFile) {
    const QString preset = QStringLiteral("*.") + extension;
    const auto chosen =
        platform::prompts().openFile(title, platform::context().folder, dialogFilter(extension));
    const QString name = chosen.value_or(QString());
    // A dialog that hands back its own pattern, such as "*.LIS;*.CSV", counts as nothing chosen.
    if (name.isEmpty() || name == preset) return QString();

    if (!canReadOneLine(name)) {
        platform::prompts().message(QStringLiteral("Cant read from the file, or the file is empty ") + kCRLF +
                                        QStringLiteral("It may be opened by another program"),
                                    MsgButtons::OK, MsgIcon::Critical,
                                    QStringLiteral("Error opening ") + name);
        return name;
    }
    // Only a name ending in .lis, in any case, is remembered; a .csv file never becomes the
    // dataFile setting.
    if (rememberAsDataFile && name.right(4).toUpper() == QLatin1String(".LIS"))
        WriteINI(QStringLiteral("Contacts"), QStringLiteral("dataFile"), name, gIniFile);
    return name;
}

void ImportContactsData() {
    const QString question =
        QStringList{QStringLiteral("The import feature will append records to the current database"),
                    QStringLiteral("You should test it on a new blank database before continuing."),
                    QStringLiteral("Do you want to perform an import into the current database ?")}
            .join(kCRLF);
    if (platform::prompts().message(question, MsgButtons::YesNo, MsgIcon::None,
                                    QStringLiteral("Importing Records from CSV File")) != MsgAnswer::Yes)
        return;
    if (gContactsChanged) {
        platform::prompts().message(
            QStringLiteral(
                "You need to save the database before importing, or you will loose any changes you made"),
            MsgButtons::OK, MsgIcon::Information, QStringLiteral("Cant Import into an Unsaved Database"));
        return;
    }
    // Only opening a file makes it the one opened at the next start; an imported file does not.
    const QString path = ChooseContactsFile(QStringLiteral("LIS;*.CSV"),
                                            QStringLiteral("Choose a Contacts File to open"), false);
    if (path.isEmpty()) return;

    // The last three characters decide: "x.CSV" or "x.csv" is merged, and anything else, .lis
    // included, is appended line by line.
    if (path.right(3).toUpper() == QLatin1String("CSV"))
        importCsv(path);
    else
        importNative(path);
}

} // namespace tovik
