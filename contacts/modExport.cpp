/*
 * Writes contacts out for use elsewhere: a CSV export, a dated e-mail list of the search results
 * and one e-mail list file per group, and can then start the email program. Every file goes
 * through LineFileWriter, whose FileRewriter replaces its target only on commit, and each writer
 * lives in its own block so that it and the busy cursor are gone before a message box appears.
 * Contacts are read from rows 1 to gNumContacts of gContacts. The CSV export can copy a row's
 * stored line bytes straight into the output instead of building and formatting a record.
 */
#include "modExport.h"

#include "ContactRecord.h"
#include "Platform.h"
#include "TextCodec.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modLog.h"
#include "modString.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtEndian>
#include <array>
#include <cstring>
#include <string>

namespace tovik {

namespace {
const QString kCRLF = QStringLiteral("\r\n");

// A number that is not negative gets a blank in front, while a negative one has its minus sign
// there instead: 12 gives " 12" and -3 gives "-3". The messages rely on this for the space after
// words like "Exported".
QString leadingBlank(qint64 n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

// A fixed English (United States) locale keeps day and month names in English whatever the system
// locale is. It is built once, and the time comes from the platform clock.
QString englishDateTime(const QString& format) {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(platform::clock().now(), format);
}

// Writes lines through FileRewriter; the target is replaced only when every line was written.
class LineFileWriter {
public:
    explicit LineFileWriter(const QString& path) : m_file(path) { m_file.open(); }
    void line(const QString& text) { m_file.writeLine(text); }
    // Gives room to build a UTF-8 line in place; end it with endLine().
    std::string& buffer() { return m_file.lineBuffer(); }
    void endLine() { m_file.endLine(); }
    bool commit() { return m_file.commit(); }
    int errorNumber() const { return m_file.error(); }
    QString errorText() const { return m_file.errorString(); }

private:
    FileRewriter m_file;
};

// Shows "Err#<number> = <description>" with the operation on the next line, and an OK button only.
void showError(int number, const QString& description, const QString& operation) {
    platform::prompts().message(QStringLiteral("Err#") + QString::number(number) + QStringLiteral(" = ") +
                                    description + kCRLF + operation,
                                MsgButtons::OK);
}

// The record's CSV line: every value quoted, a quote inside a value doubled.
QString csvLine(const ContactRecord& record) {
    // Placed between values, this closes one value's quotes, adds the comma and opens the next
    // value's quotes; the outer quotes are added around the whole line, so the values a and b give
    // "a","b".
    static const QString separator = QStringLiteral("\",\"");
    // The fields are scanned first, so that a record with no quote in it, the usual case, is
    // formatted as it stands without being copied.
    bool hasQuote = false;
    for (int f = 0; f < kContactFieldCount && !hasQuote; ++f)
        hasQuote = record.field(f).contains(QLatin1Char('"'));
    if (!hasQuote) return QLatin1Char('"') + FormatContactRecordToText(record, separator) + QLatin1Char('"');
    // When a quote is present, a copy gets every quote doubled: the value say "hi" is written as
    // "say ""hi""".
    ContactRecord quoted = record;
    for (int f = 0; f < kContactFieldCount; ++f)
        quoted.field(f).replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + FormatContactRecordToText(quoted, separator) + QLatin1Char('"');
}

// The CSV line of a row kept as its line, from the line's bytes: each separator closes a quoted value
// and opens the next, and a quote inside a value is doubled. The kept line is the record formatted
// with its line breaks encoded, so this gives csvLine's bytes.
void appendCsvLine(std::string& out, QByteArrayView line) {
    // What each byte becomes: up to three bytes, and in the top byte how many. Every byte writes four
    // and moves on by its count, so that no byte costs a branch.
    static const auto codes = [] {
        // Each entry holds the output bytes in its low three bytes and their count in the top
        // byte; by default a byte stands for itself, with a count of 1.
        std::array<quint32, 256> c{};
        for (quint32 b = 0; b < 256; ++b)
            c[b] = b | 1u << 24;
        // The kept line's separator byte becomes quote, comma, quote (count 3), which closes one
        // value and opens the next.
        c[31] = quint32('"') | quint32(',') << 8 | quint32('"') << 16 | 3u << 24;
        c['"'] = quint32('"') | quint32('"') << 8 | 2u << 24;
        return c;
    }();
    const size_t old = out.size();
    // The size allows three output bytes for each input byte, plus the two outer quotes, plus four
    // spare bytes, because every byte copies four bytes even when it keeps only one or two.
    out.resize(old + size_t(3 * line.size() + 2 + 4));
    char* d = out.data() + old;
    *d++ = '"';
    for (const char b : line) {
        const quint32 code = codes[static_cast<unsigned char>(b)];
        // Stored little-endian, so the first output byte lands first in memory on any byte order.
        // The bytes past the count are later overwritten by the next byte or the closing quote, or
        // cut off by the final resize.
        const quint32 bytes = qToLittleEndian(code);
        std::memcpy(d, &bytes, 4);
        // For the line a, separator, b: the opening quote, then a (moves 1), then the separator's
        // three bytes (moves 3), then b (moves 1), then the closing quote, giving "a","b".
        d += code >> 24;
    }
    *d++ = '"';
    // Shrinks the string to the bytes actually kept, dropping the unused room.
    out.resize(size_t(d - out.data()));
}

bool isSameFile(const QString& a, const QString& b) {
    // An empty path never matches, so an empty gDataFile never blocks an export.
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // When both files exist, their canonical paths are compared, which resolves links; otherwise
    // only their absolute paths are compared.
    if (fa.exists() && fb.exists()) return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// A group name that stays one file name inside the program folder.
bool isPlainFileName(const QString& name) {
    // A slash or backslash would reach another folder and a NUL would cut the name short, while
    // "." and ".." name folders rather than files.
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           !name.contains(QChar(0)) && name != QLatin1String(".") && name != QLatin1String("..");
}

QString oneLine(QString text) {
    // CR and LF each become one blank, so a CR LF pair becomes two blanks.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}
} // namespace

QString EmailListLine(const QString& knownAs, const QString& address) {
    QString name = oneLine(knownAs);
    // The name "Smith, Jo" becomes "Smith  Jo" (two blanks), so only the separating comma is left;
    // commas inside the address are kept.
    name.replace(QLatin1Char(','), QLatin1Char(' '));
    return name + QLatin1Char(',') + oneLine(address);
}

void ExportContactsToCSV(bool searchResultsOnly) {
    const auto answer =
        platform::prompts().input(QStringLiteral("Enter the file name to export the database to"),
                                  QStringLiteral("Export Database to CSV"),
                                  platform::programFile(QStringLiteral("exported contacts.csv")));
    // A cancelled prompt gives no value and is treated as an empty answer, so nothing is written.
    const QString path = answer.value_or(QString());
    if (path.isEmpty()) return;
    // Refused because the export would replace the open contacts file with CSV text.
    if (isSameFile(path, gDataFile)) {
        platform::prompts().message(
            QStringLiteral("The contacts file that is open cannot be exported over:") + kCRLF + path,
            MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Export Database to CSV"));
        return;
    }

    qint64 count = 0;
    bool ok = false;
    int errorNumber = 0;
    QString errorText;
    {
        BusyCursor busy;
        LineFileWriter out(path);
        out.line(csvLine(GetContactHeaderRecord()));
        ContactRecord scratch;
        for (int i = 1; i <= gNumContacts; ++i) {
            // With searchResultsOnly set, only rows whose IsSearchResult field is exactly "Y" are
            // written and counted.
            if (searchResultsOnly && !gContacts.fieldEquals(i, cfIsSearchResult, u"Y")) continue;
            ++count;
            // Each formatted line goes to the debug log at level 1, so lines are then formatted.
            QByteArrayView bytes;
            // The fast path needs logging below level 1 and a row the table can hand over as its
            // stored line; any other row is built into the reused scratch record and goes through
            // csvLine.
            if (gLogLevel < 1 && gContacts.lineBytes(i, bytes)) {
                appendCsvLine(out.buffer(), bytes);
                out.endLine();
                continue;
            }
            out.line(csvLine(gContacts.view(i, scratch)));
        }
        // The trailer: two empty lines, a line naming the source file and the export time, and a
        // final empty line.
        out.line(QString());
        out.line(QString());
        out.line(QStringLiteral("Contacts exported from ") + gDataFile + QStringLiteral(" on ") +
                 englishDateTime(QStringLiteral("ddd, dd-MMM-yyyy HH:mm:ss")));
        out.line(QString());
        ok = out.commit();
        errorNumber = out.errorNumber();
        errorText = out.errorText();
    }
    if (!ok) {
        showError(errorNumber, errorText, QStringLiteral("Error during export"));
        return;
    }
    platform::prompts().message(QStringLiteral("Successfully Exported ") + leadingBlank(count) +
                                    QStringLiteral(" records to ") + kCRLF + path,
                                MsgButtons::OK, MsgIcon::Information, QStringLiteral("Done"));
}

QString SaveContactListForEmail(QString& folder) {
    // The file name carries today's date from the platform clock, so a second save on the same day
    // replaces that day's list.
    const QString path = JoinPath(folder, QStringLiteral("email-list-") +
                                              platform::clock().now().toString(QStringLiteral("yyyy-MM-dd")) +
                                              QStringLiteral(".emailList"));
    qint64 count = 0;
    bool ok = false;
    int errorNumber = 0;
    QString errorText;
    {
        BusyCursor busy;
        LineFileWriter out(path);
        for (int i = 1; i <= gNumContacts; ++i) {
            // Only search results are listed, with the work address preferred over the home one; a
            // contact with neither address is left out and not counted.
            if (!gContacts.fieldEquals(i, cfIsSearchResult, u"Y")) continue;
            QString address = gContacts.field(i, cfWorkEmail);
            if (address.isEmpty()) address = gContacts.field(i, cfHomeEmail);
            if (address.isEmpty()) continue;
            out.line(EmailListLine(gContacts.field(i, cfKnownAs), address));
            ++count;
        }
        ok = out.commit();
        errorNumber = out.errorNumber();
        errorText = out.errorText();
    }
    if (!ok) {
        showError(errorNumber, errorText, QStringLiteral("Error during SaveContactListForEmail"));
        return QString();
    }
    QCoreApplication::processEvents();
    LogMessage(QStringLiteral("Successfully Exported ") + leadingBlank(count) +
                   QStringLiteral(" records for emailing to ") + path,
               0);
    return path;
}

void CreateGroupEmailLists(bool silent) {
    // With silent set, both the question and the closing summary are skipped, but a failed write
    // still shows its own message box.
    if (!silent) {
        const QString question =
            QStringList{QStringLiteral("This function will create a separate email list for each"),
                        QStringLiteral("of the groups in this contacts database, ready for use by"),
                        QStringLiteral("the emailing program 'EMAIL.EXE' "), QString(),
                        QStringLiteral("Do you want to continue?")}
                .join(kCRLF);
        if (platform::prompts().message(question, MsgButtons::YesNo, MsgIcon::None,
                                        QStringLiteral("About to create Email List")) != MsgAnswer::Yes)
            return;
    }

    QString summary = QStringLiteral("Creating Email Lists on ") +
                      englishDateTime(QStringLiteral("ddd, d-MMM-yyyy HH:mm:ss")) + kCRLF + kCRLF;
    qint64 listsWritten = 0;
    // Groups that should have had a list and got none, each with the reason.
    QString noList;
    // The loop stops at whichever is smaller, gNumGroups or the size of gGroups, so a count larger
    // than the list cannot index past its end.
    for (int g = 0; g < gNumGroups && g < gGroups.size(); ++g) {
        // A name a text editor left with blanks around it is the group of the trimmed name.
        const QString name = gGroups.at(g).Name.trimmed();
        if (name.isEmpty()) continue;
        if (!isPlainFileName(name)) {
            LogMessage(QStringLiteral("CreateGroupEmailLists : skipped the group '") + name +
                           QStringLiteral("', whose name cannot be a file name in the program folder"),
                       0);
            noList += QStringLiteral("No list for the group ") + name +
                      QStringLiteral(": its name cannot be a file name in the program folder") + kCRLF;
            continue;
        }
        // Each list goes into the program folder under the group's name, which is why the name was
        // checked above.
        const QString path = platform::programFile(name + QStringLiteral(".emailList"));

        qint64 members = 0;
        QStringList lines;
        for (int i = 1; i <= gNumContacts; ++i) {
            // A member is a contact whose IsCustomer group list holds the name in the same case.
            // Members without an address still count, for the summary.
            if (!GroupListContainsSameCase(gContacts.field(i, cfIsCustomer), name)) continue;
            ++members;
            QString address = gContacts.field(i, cfWorkEmail);
            if (address.isEmpty()) address = gContacts.field(i, cfHomeEmail);
            if (!address.isEmpty()) lines.append(EmailListLine(gContacts.field(i, cfKnownAs), address));
        }
        // A group without addresses has no list: an old one would send to former members. The user
        // hears of it, as email no longer offers the list.
        if (lines.isEmpty()) {
            const QFileInfo earlier(path);
            // When there is neither a file nor a link at the path, there is nothing to remove and
            // nothing to report. A link is removed even when its target is gone.
            if (!earlier.isFile() && !earlier.isSymLink()) continue;
            const QString why = members == 0 ? QStringLiteral("the group has no members")
                                             : QStringLiteral("no member has an e-mail address");
            QFile file(path);
            if (file.remove())
                noList += QStringLiteral("The earlier list of the group ") + name +
                          QStringLiteral(" was removed: ") + why + kCRLF;
            else
                noList += QStringLiteral("The earlier list of the group ") + name +
                          QStringLiteral(" stays: ") + why +
                          QStringLiteral(", but it could not be removed (") + file.errorString() +
                          QStringLiteral(")") + kCRLF;
            continue;
        }

        // The old list stays until the new one is complete, as email sends from these files.
        QString error;
        if (!writeTextFile(path, lines, &error)) {
            // The failure is shown at once, even in silent mode.
            platform::prompts().message(QStringLiteral("An error occurred appending to file ") + path +
                                            kCRLF + QStringLiteral("Err = ") + error,
                                        MsgButtons::OK);
            // email still sends from a list kept from before, so the user hears that it is the old one.
            if (QFileInfo(path).isFile())
                noList += QStringLiteral("The earlier list of the group ") + name +
                          QStringLiteral(" stays: its new list could not be written (") + error +
                          QStringLiteral(")") + kCRLF;
            else
                noList += QStringLiteral("No list for the group ") + name +
                          QStringLiteral(": its file could not be written (") + error + QStringLiteral(")") +
                          kCRLF;
            continue;
        }
        // Counts only the lists that were actually written; groups that were skipped or removed
        // are not included.
        ++listsWritten;
        summary += QStringLiteral("Extracted ") + leadingBlank(lines.size()) +
                   QStringLiteral(" emails from ") + leadingBlank(members) +
                   QStringLiteral(" contacts in the group ") + name + kCRLF;
    }

    // In silent mode the function ends here, so the summary and the notes about missing lists are
    // never shown.
    if (silent) return;
    if (!noList.isEmpty()) summary += kCRLF + noList;
    const QString done = QStringLiteral("Finished creating ") + leadingBlank(listsWritten) +
                         QStringLiteral(" email lists") + kCRLF + kCRLF + summary + kCRLF + kCRLF +
                         QStringLiteral("Would you like to launch the email program to view the lists?");
    // A Yes answer starts the email program without a list argument.
    if (platform::prompts().message(done, MsgButtons::YesNo, MsgIcon::None,
                                    QStringLiteral("Done making Email Lists - launch Email program ?")) ==
        MsgAnswer::Yes)
        LaunchEmailProgram();
}

bool LaunchEmailProgram(const QString& listPath) {
    // The program is "email" in the program folder, and it runs with the program folder as its
    // working folder.
    const QString program = platform::programFile(QStringLiteral("email"));
    QStringList arguments;
    if (!listPath.isEmpty()) arguments.append(listPath);
    if (platform::launcher().startProgram(program, arguments, platform::context().folder)) return true;
    LogMessage(QStringLiteral("Failed to start '") + program + QLatin1Char('\''), 0);
    platform::prompts().message(QStringLiteral("Could not start the email program '") + program +
                                    QLatin1Char('\''),
                                MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

} // namespace tovik
