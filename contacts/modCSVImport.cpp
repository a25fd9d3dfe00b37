#include "modCSVImport.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modDates.h"
#include "modLog.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <memory>

namespace tovik {

namespace {
const QChar kSep(31);

struct AliasRow {
    const char* internalName;
    std::initializer_list<const char*> titles;
};

// Column titles that other programs write, by the field they fill. The first row holding a title
// decides.
const AliasRow kAliasRows[] = {
    {"FIRSTNAME", {"FIRST NAME"}},
    {"MIDDLENAME", {"MIDDLE NAME"}},
    {"LASTNAME", {"LAST NAME"}},
    {"KNOWNAS", {"NAME", "KNOWNAS", "NICKNAME"}},
    {"WORKEMAIL", {"EMAIL", "E-MAIL ADDRESS", "EMAIL ADDRESS", "WORK EMAIL", "WORKEMAIL", "BUSINESS EMAIL"}},
    {"COMMENTS", {"NOTES"}},
    {"CYBERNICK", {"CYBERNICK"}},
    {"WORKSTREET", {"STREET", "WORKSTREET", "WORK STREET", "BUSINESS STREET"}},
    {"WORKSUBURB", {"SUBURB", "WORKSUBURB", "WORK SUBURB", "BUSINESS SUBURB"}},
    {"WORKSTATE", {"STATE", "WORKSTATE", "WORK STATE", "BUSINESS STATE"}},
    {"WORKCITY", {"CITY", "WORKCITY", "WORK CITY", "BUSINESS CITY"}},
    {"WORKPOSTCODE",
     {"POSTCODE", "WORKPOSTCODE", "WORK POSTCODE", "WORK POSTAL CODE", "BUSINESS POSTAL CODE"}},
    {"WORKCOUNTRY", {"COUNTRY", "WORKCOUNTRY", "WORK COUNTRY", "BUSINESS COUNTRY"}},
    {"WORKPHONE", {"PHONE", "WORKPHONE", "WORK PHONE", "BUSINESS PHONE"}},
    {"WORKFAX", {"FAX", "WORKFAX", "WORK FAX", "BUSINESS FAX"}},
    {"WORKWEBSITE", {"WEBSITE", "WORKWEBSITE", "WORK WEBSITE", "BUSINESS WEB PAGE"}},
    {"WORKMOBILE", {"MOBILE", "MOBILEPHONE", "MOBILE PHONE", "WORK MOBILE", "WORKMOBILE", "BUSINESS MOBILE"}},
    {"WORKNOTES", {"WORKNOTES", "WORK NOTES", "BUSINESS NOTES"}},
    {"COMPANYNAME", {"WORKNAME", "WORK", "COMPANY"}},
    // "WORK NAME" and "BUSINESS NAME" fill no field, so they are reported like any unknown title.
    {"HOMESTREET", {"HOME STREET", "HOMESTREET"}},
    {"HOMESUBURB", {"HOME SUBURB", "HOMESUBURB"}},
    {"HOMESTATE", {"HOME STATE", "HOMESTATE"}},
    {"HOMECITY", {"HOME CITY", "HOMECITY"}},
    {"HOMEPOSTCODE", {"HOME POSTCODE", "HOMEPOSTCODE", "HOME POSTAL CODE"}},
    {"HOMECOUNTRY", {"HOME COUNTRY", "HOMECOUNTRY"}},
    {"HOMEPHONE", {"HOME PHONE", "HOMEPHONE"}},
    {"HOMEFAX", {"HOME FAX", "HOMEFAX"}},
    {"HOMEEMAIL", {"HOME EMAIL", "HOMEEMAIL"}},
    {"HOMEWEBSITE", {"HOME WEBSITE", "HOMEWEBSITE", "PERSONAL WEBPAGE", "PERSONAL WEB PAGE", "PERSONAL URL"}},
    {"HOMEMOBILE", {"HOME MOBILE", "HOMEMOBILE"}},
    {"HOMENOTES", {"HOME NOTES", "HOMENOTES"}},
    {"HOMENAME", {"HOME NAME", "HOMENAME"}},
    {"COMPANYDEPT", {"DEPARTMENT"}},
    {"COMPANYSECT", {"OFFICE LOCATION"}},
    {"JOBTITLE", {"JOBTITLE", "JOB TITLE"}},
    {"JOBTODOID", {"JOBTODOID"}},
    {"SALARY", {"SALARY"}},
    {"JOBSTARTED", {"JOBSTARTED"}},
    {"JOBFINISHED", {"JOBFINISHED"}},
    {"FIRSTDATE", {"FIRSTDATE", "FIRST DATE"}},
    {"FIRSTPRODUCTID", {"FIRSTPRODUCTID"}},
    {"FIRSTPAYMENT", {"FIRSTPAYMENT", "FIRST PAYMENT"}},
    {"LASTPAYMENT", {"LASTPAYMENT"}},
    {"LASTPRODUCTID", {"LASTPRODUCTID"}},
    {"LASTDATE", {"LASTDATE"}},
    {"NEXTPAYMENT", {"NEXTPAYMENT"}},
    {"NEXTPRODUCTID", {"NEXTPRODUCTID"}},
    {"NEXTDATE", {"NEXTDATE"}},
};

const QHash<QString, QString>& aliases() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> h;
        for (const AliasRow& row : kAliasRows)
            for (const char* title : row.titles)
                if (!h.contains(QLatin1String(title)))
                    h.insert(QLatin1String(title), QLatin1String(row.internalName));
        return h;
    }();
    return table;
}

const QHash<QString, int>& internalNames() {
    static const QHash<QString, int> table = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kContactFieldCount; ++i)
            if (i != cfCompanyNotes) h.insert(contactFieldName(i).toUpper(), i);
        h.insert(QStringLiteral("NOTES"), cfComments);
        h.insert(QStringLiteral("FIRST PAYMENT"), cfFirstPayment);
        return h;
    }();
    return table;
}

const QLocale& english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}
} // namespace

QString SplitCSVLine(const QString& line, CsvValues& values, QChar delimiter) {
    for (QString& v : values)
        v.clear();
    QString separated;
    separated.reserve(line.size());
    QString field;
    int next = 1;
    auto store = [&] {
        if (next < kCsvValueSize) values[next] = field;
        ++next;
        field.clear();
    };
    bool quoted = false;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = line[i];
        if (c == QLatin1Char('"')) {
            if (quoted && i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                // A doubled quote inside a quoted value is one quote, as the export writes it.
                field.append(c);
                separated.append(c);
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == delimiter && !quoted) {
            store();
            separated.append(kSep);
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Any line break becomes CR LF, which the contacts file keeps as a line break; a lone LF
            // would be dropped there and glue the words around it.
            if (c == QLatin1Char('\r') && i + 1 < n && line[i + 1] == QLatin1Char('\n')) ++i;
            field.append(QLatin1String("\r\n"));
            separated.append(QLatin1String("\r\n"));
        } else {
            field.append(c);
            separated.append(c);
        }
    }
    store();
    return separated;
}

QString CsvHeadingAlias(const QString& title) {
    return aliases().value(title.toUpper());
}

int CsvInternalFieldIndex(const QString& internalName) {
    return internalNames().value(internalName, -1);
}

QChar CsvDelimiter(const QString& heading) {
    if (heading.contains(QLatin1Char('\t')) && !heading.contains(QLatin1Char(','))) return QLatin1Char('\t');
    return QLatin1Char(',');
}

void ParseCSVHeader(QString& heading, CsvColumnMap& map, QChar delimiter) {
    for (QString& m : map)
        m.clear();
    CsvValues titles;
    heading = SplitCSVLine(heading, titles, delimiter);
    bool reported = false;
    for (int k = 0; k < kCsvMapSize; ++k) {
        const QString title = titles[k].toUpper();
        if (title.isEmpty()) continue;
        const QString alias = aliases().value(title);
        if (!alias.isEmpty()) {
            map[k] = alias;
            continue;
        }
        map[k] = title;
        if (!reported) {
            reported = true;
            platform::prompts().message(
                QStringLiteral("Unknown Field in ParseCSVHeader :\r\n\r\n") + title +
                    QStringLiteral(
                        "\r\n\r\nThis import will continue, but will ignore this field - you can edit "
                        "this file with a text editor and retry the import"),
                MsgButtons::OK, MsgIcon::Critical,
                QStringLiteral("Dont know how to Parse this Field Heading"));
        }
        QString errorFile = platform::programFile(QStringLiteral("merge_error.txt"));
        LogToFile(errorFile, QStringLiteral("Unknown Field in ParseCSVHeader :") + title, 1, 0, QString());
    }
}

ContactRecord ParseCSVContactRecord(QString& line, const CsvColumnMap& map, ContactFieldSet* generated,
                                    QChar delimiter) {
    CsvValues values;
    line = SplitCSVLine(line, values, delimiter);
    const QDateTime now = platform::clock().now();

    ContactRecord r;
    r.ID = QLatin1Char('C') + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000");
    for (int k = 0; k < kCsvMapSize; ++k) {
        if (map[k].isEmpty()) continue;
        const int f = CsvInternalFieldIndex(map[k].toUpper());
        if (f >= 0) r.field(f) = values[k];
    }
    if (r.KnownAs.isEmpty()) r.KnownAs = GetContactDisplayName(r);

    if (r.workWebsite.isEmpty() && !r.workEmail.isEmpty()) {
        const qsizetype at = r.workEmail.indexOf(QLatin1Char('@'));
        if (at >= 1) {
            r.workWebsite = QStringLiteral("http://www.") + r.workEmail.mid(at + 1, 99).trimmed();
            r.cyberNick = r.workEmail.left(at);
        }
    }

    ContactFieldSet filled;
    const auto fill = [&r, &filled](ContactField f, const QString& value) {
        if (!r.field(f).isEmpty()) return;
        r.field(f) = value;
        filled.set(f);
    };
    fill(cfFirstDate, FormatDate(now));
    fill(cfLastDate, FormatDate(now));
    fill(cfIsCustomer, QStringLiteral("All Email addresses"));
    fill(cfType, QStringLiteral("Person"));
    fill(cfReferredBy, QStringLiteral("Imported from Email"));
    fill(cfHas1BeenContacted, QStringLiteral("1"));
    fill(cfFastestMethod, QStringLiteral("Email"));
    if (generated) *generated = filled;
    return r;
}

namespace {

// The physical lines of a CSV file as text. A file that starts with a UTF-16 byte-order mark is
// decoded as UTF-16 as a whole; any other file is read line by line as UTF-8 or Windows-1252, after
// a UTF-8 byte-order mark. A line holding a NUL character ends the reading: such a file is no text.
class CsvTextLines {
public:
    explicit CsvTextLines(const QString& path) : m_file(path) {}

    bool open() {
        if (!m_file.open(QIODevice::ReadOnly)) return false;
        const QByteArray head = m_file.peek(4);
        const bool le = head.startsWith("\xFF\xFE");
        const bool be = head.startsWith("\xFE\xFF");
        if (le || be) {
            const QByteArray bytes = m_file.readAll();
            if (m_file.error() != QFileDevice::NoError) return false;
            // The decoder passes over the byte-order mark.
            QStringDecoder decoder(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE,
                                   QStringConverter::Flag::Stateless);
            const QString text = decoder.decode(bytes);
            // An odd number of bytes is a cut-off file, which the decoder would quietly complete.
            if (decoder.hasError() || bytes.size() % 2 != 0) {
                m_notText = true;
                return true;
            }
            m_decoded = text.toUtf8();
            m_buffer.setBuffer(&m_decoded);
            m_buffer.open(QIODevice::ReadOnly);
            m_reader = std::make_unique<LineReader>(&m_buffer);
            return true;
        }
        if (head.startsWith("\xEF\xBB\xBF")) m_file.skip(3);
        m_reader = std::make_unique<LineReader>(&m_file);
        return true;
    }

    bool next(QString& line) {
        if (m_notText || !m_reader) return false;
        QByteArrayView bytes;
        if (!m_reader->readLineView(bytes)) return false;
        if (std::memchr(bytes.data(), 0, size_t(bytes.size()))) {
            m_notText = true;
            return false;
        }
        line = decodeLine(bytes);
        return true;
    }

    bool notText() const { return m_notText; }
    bool readError() const { return m_reader && m_reader->error(); }
    int error() const { return int(m_file.error()); }
    QString errorString() const { return m_file.errorString(); }

private:
    QFile m_file;
    QByteArray m_decoded;
    QBuffer m_buffer;
    std::unique_ptr<LineReader> m_reader;
    bool m_notText = false;
};

// Follows the quotes of a record over its physical lines, by the rule of SplitCSVLine.
class QuoteTracker {
public:
    explicit QuoteTracker(QChar delimiter) : m_delimiter(delimiter) {}
    // Scans the next physical line of the record. True when a quoted value that began a field is
    // still open at its end, so that the record goes on over the next line. A quote opened inside a
    // value (an inch mark, say) ends with the line, as it always has, so that it cannot swallow the
    // rows after it.
    bool continuesAfter(QStringView part) {
        if (!m_quoted && !part.contains(QLatin1Char('"'))) return false;
        const qsizetype n = part.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = part[i];
            if (c == QLatin1Char('"')) {
                if (m_quoted && i + 1 < n && part[i + 1] == QLatin1Char('"')) {
                    ++i;
                } else {
                    m_quoted = !m_quoted;
                    if (m_quoted) m_openedAtFieldStart = m_atFieldStart;
                }
                m_atFieldStart = false;
            } else if (c == m_delimiter && !m_quoted) {
                m_atFieldStart = true;
            } else {
                m_atFieldStart = false;
            }
        }
        m_atFieldStart = false;
        return m_quoted && m_openedAtFieldStart;
    }

private:
    QChar m_delimiter;
    bool m_quoted = false;
    bool m_openedAtFieldStart = false;
    bool m_atFieldStart = true;
};

// Completes a record whose first physical line is in record: while a quoted value is open, the next
// line is joined to it by CR LF.
void completeCsvRecord(CsvTextLines& in, QString& record, QString& scratch, QChar delimiter) {
    QuoteTracker quotes(delimiter);
    if (!quotes.continuesAfter(record)) return;
    while (in.next(scratch)) {
        record.append(QLatin1String("\r\n"));
        record.append(scratch);
        if (!quotes.continuesAfter(scratch)) return;
    }
}

// The next record; false at the end of the input.
bool readCsvRecord(CsvTextLines& in, QString& record, QString& scratch, QChar delimiter) {
    if (!in.next(record)) return false;
    completeCsvRecord(in, record, scratch, delimiter);
    return true;
}

bool isBlankText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// A row of only separators and blanks: every value is empty after trimming.
bool holdsNoValue(QStringView separated) {
    return std::all_of(separated.begin(), separated.end(), [](QChar c) { return c == kSep || c.isSpace(); });
}

} // namespace

bool ConvertCSVToContactsFile(const QString& csvPath, const QString& outputPath, CsvConversion* result) {
    auto conversionFailed = [](int number, const QString& description) {
        platform::prompts().message(QStringLiteral("There was a problem reading in the CSV file.\r\nErr#") +
                                        QString::number(number) + QLatin1Char(' ') + description,
                                    MsgButtons::OK, MsgIcon::Information,
                                    QStringLiteral("Error converting the CSV File"));
        return false;
    };
    auto notText = [&csvPath] {
        platform::prompts().message(
            QStringLiteral("There was a problem reading in the CSV file.\r\n") + csvPath +
                QStringLiteral(" is not a text file that can be read: save it as CSV (comma separated "
                               "values) in the program that made it and import that file.\r\n"
                               "Nothing was imported."),
            MsgButtons::OK, MsgIcon::Information, QStringLiteral("Error converting the CSV File"));
        return false;
    };

    CsvTextLines in(csvPath);
    if (!in.open()) return conversionFailed(in.error(), in.errorString());
    QString line;
    QString scratch;
    CsvColumnMap map;
    if (!in.next(line)) line.clear();
    const QChar delimiter = CsvDelimiter(line);
    completeCsvRecord(in, line, scratch, delimiter);
    // A file that is no text is refused before its heading could be reported.
    if (in.notText()) return notText();
    if (in.readError()) return conversionFailed(in.error(), in.errorString());

    FileRewriter out(outputPath);
    if (!out.open()) return conversionFailed(out.error(), out.errorString());
    ParseCSVHeader(line, map, delimiter);

    const QString note =
        QStringLiteral("This email contact was imported on ") +
        english().toString(platform::clock().now(), QStringLiteral("ddd,dd-MMM-yyyy HH:mm:ss")) +
        QStringLiteral(" from ") + csvPath;
    CsvConversion converted;
    const QString sep(kSep);
    while (readCsvRecord(in, line, scratch, delimiter)) {
        if (isBlankText(line)) continue;
        // The CSV export ends with a line that says where it came from; it is no contact.
        if (line.startsWith(QLatin1String("Contacts exported from "))) continue;
        ContactFieldSet generated;
        ContactRecord r = ParseCSVContactRecord(line, map, &generated, delimiter);
        if (holdsNoValue(line)) {
            // Spreadsheets end their exports with rows of commas.
            ++converted.emptyRows;
            continue;
        }
        // The source and the import note go into fields the row left empty; a value read from the
        // file is never replaced by them.
        if (r.FirstProductID.isEmpty()) {
            r.FirstProductID = csvPath;
            generated.set(cfFirstProductID);
        } else if (r.Comments.isEmpty()) {
            r.Comments = csvPath;
            generated.set(cfComments);
        }
        if (r.homeNotes.isEmpty()) {
            r.homeNotes = note;
            generated.set(cfHomeNotes);
        }
        QString text = FormatContactRecordToText(r, sep);
        if (!out.writeLine(text)) break;
        if (result) {
            converted.lines.append(std::move(text));
            converted.generated.push_back(generated);
        }
    }
    if (in.notText()) {
        out.cancel();
        return notText();
    }
    if (in.readError()) {
        out.cancel();
        return conversionFailed(in.error(), in.errorString());
    }
    if (!out.commit()) return conversionFailed(out.error(), out.errorString());
    if (result) *result = std::move(converted);
    return true;
}

} // namespace tovik
