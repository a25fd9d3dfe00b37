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
#include <chrono>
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

namespace {

// One CSV record split by the rule of SplitCSVLine into one buffer that is reused from record to record:
// the separated text, and where each of the first values lies in it.
class CsvRecordSplit {
public:
    void split(QStringView line, QChar delimiter) {
        // A line break inside a value is written as CR LF, so a record can at most double in size.
        const size_t room = size_t(line.size()) * 2 + 1;
        if (m_text.size() < room) m_text.resize(room);
        char16_t* const base = m_text.data();
        char16_t* d = base;
        const char16_t* s = line.utf16();
        const char16_t* const end = s + line.size();
        const char16_t delim = delimiter.unicode();
        int next = 1;
        m_start[1] = 0;
        bool quoted = false;
        for (; s < end; ++s) {
            const char16_t c = *s;
            // Every character above the quote but the delimiter belongs to the value as it is.
            if (c > u'"' && c != delim) {
                *d++ = c;
            } else if (c == u'"') {
                if (quoted && s + 1 < end && s[1] == u'"') {
                    // A doubled quote inside a quoted value is one quote, as the export writes it.
                    *d++ = c;
                    ++s;
                } else {
                    quoted = !quoted;
                }
            } else if (c == delim && !quoted) {
                if (next < kCsvValueSize) {
                    m_end[next] = d - base;
                    if (next + 1 < kCsvValueSize) m_start[next + 1] = d - base + 1;
                }
                ++next;
                *d++ = kSepCode;
            } else if (c == u'\r' || c == u'\n') {
                // Any line break becomes CR LF, which the contacts file keeps as a line break; a lone LF
                // would be dropped there and glue the words around it.
                if (c == u'\r' && s + 1 < end && s[1] == u'\n') ++s;
                *d++ = u'\r';
                *d++ = u'\n';
            } else {
                *d++ = c;
            }
        }
        if (next < kCsvValueSize) m_end[next] = d - base;
        m_count = std::min(next, kCsvValueSize - 1);
        m_size = d - base;
    }

    // Value k as it stands in the buffer; empty for k = 0 and past the last value kept.
    QStringView value(int k) const {
        if (k < 1 || k > m_count) return QStringView();
        return QStringView(m_text.data() + m_start[k], m_end[k] - m_start[k]);
    }
    // The values joined by character 31.
    QStringView separated() const { return QStringView(m_text.data(), m_size); }
    // False for a row of only delimiters and blanks: every value is empty after trimming.
    bool holdsValue() const {
        const QStringView text = separated();
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c != QChar(kSepCode) && !c.isSpace(); });
    }

private:
    static constexpr char16_t kSepCode = 31;
    std::vector<char16_t> m_text;
    qsizetype m_size = 0;
    int m_count = 0;
    std::array<qsizetype, kCsvValueSize> m_start{};
    std::array<qsizetype, kCsvValueSize> m_end{};
};

// Makes records of split CSV records through one column map. The map's field numbers are looked up
// once, and the date texts once for each second of the clock, rather than for every record.
class CsvRecordBuilder {
public:
    explicit CsvRecordBuilder(const CsvColumnMap& map) {
        for (int k = 0; k < kCsvMapSize; ++k)
            m_fields[k] = map[k].isEmpty() ? -1 : CsvInternalFieldIndex(map[k].toUpper());
    }

    // The record of one data line, and in filled the fields it holds a default in rather than a value
    // of the line.
    ContactRecord build(const CsvRecordSplit& values, ContactFieldSet& filled) {
        stamp();
        ContactRecord r;
        r.ID = m_id;
        for (int k = 0; k < kCsvMapSize; ++k) {
            const int f = m_fields[k];
            if (f >= 0) r.field(f) = values.value(k).toString();
        }
        if (r.KnownAs.isEmpty()) r.KnownAs = GetContactDisplayName(r);

        if (r.workWebsite.isEmpty() && !r.workEmail.isEmpty()) {
            const qsizetype at = r.workEmail.indexOf(QLatin1Char('@'));
            if (at >= 1) {
                r.workWebsite = QStringLiteral("http://www.") + r.workEmail.mid(at + 1, 99).trimmed();
                r.cyberNick = r.workEmail.left(at);
            }
        }

        static const QString customer = QStringLiteral("All Email addresses");
        static const QString person = QStringLiteral("Person");
        static const QString referred = QStringLiteral("Imported from Email");
        static const QString contacted = QStringLiteral("1");
        static const QString email = QStringLiteral("Email");
        filled.reset();
        const auto fill = [&r, &filled](ContactField f, const QString& value) {
            if (!r.field(f).isEmpty()) return;
            r.field(f) = value;
            filled.set(f);
        };
        fill(cfFirstDate, m_date);
        fill(cfLastDate, m_date);
        fill(cfIsCustomer, customer);
        fill(cfType, person);
        fill(cfReferredBy, referred);
        fill(cfHas1BeenContacted, contacted);
        fill(cfFastestMethod, email);
        return r;
    }

private:
    // The date-based ID and the date text of the moment. They change at most once a second, while
    // reading the local time costs a system call; so the clock is read again only once the second it
    // last showed may have passed, and the texts are formatted anew only when the second or the date
    // format changed.
    void stamp() {
        const auto tick = std::chrono::steady_clock::now();
        if (m_stamped && tick < m_secondEnds && gActiveDateFormat == m_format) return;
        const QDateTime now = platform::clock().now();
        m_secondEnds = tick + std::chrono::milliseconds(1000 - std::max(now.time().msec(), 0));
        const QDate day = now.date();
        const int second = now.time().msecsSinceStartOfDay() / 1000;
        if (m_stamped && day == m_day && second == m_second && gActiveDateFormat == m_format) return;
        m_id = QLatin1Char('C') + now.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("0000");
        m_date = FormatDate(now);
        m_format = gActiveDateFormat;
        m_day = day;
        m_second = second;
        m_stamped = true;
    }

    std::array<int, kCsvMapSize> m_fields{};
    bool m_stamped = false;
    std::chrono::steady_clock::time_point m_secondEnds;
    QDate m_day;
    int m_second = 0;
    QString m_format;
    QString m_id;
    QString m_date;
};

} // namespace

QString SplitCSVLine(const QString& line, CsvValues& values, QChar delimiter) {
    CsvRecordSplit split;
    split.split(line, delimiter);
    for (int k = 0; k < kCsvValueSize; ++k)
        values[k] = split.value(k).toString();
    return split.separated().toString();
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
    CsvRecordSplit split;
    split.split(line, delimiter);
    line = split.separated().toString();
    ContactFieldSet filled;
    ContactRecord r = CsvRecordBuilder(map).build(split, filled);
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
        const char16_t delimiter = m_delimiter.unicode();
        bool quoted = m_quoted;
        bool opened = m_openedAtFieldStart;
        bool atFieldStart = m_atFieldStart;
        const char16_t* s = part.utf16();
        const char16_t* const end = s + part.size();
        for (; s < end; ++s) {
            const char16_t c = *s;
            if (c == u'"') {
                if (quoted && s + 1 < end && s[1] == u'"') {
                    ++s;
                } else {
                    quoted = !quoted;
                    if (quoted) opened = atFieldStart;
                }
                atFieldStart = false;
            } else {
                atFieldStart = c == delimiter && !quoted;
            }
        }
        m_quoted = quoted;
        m_openedAtFieldStart = opened;
        m_atFieldStart = false;
        return quoted && opened;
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
    CsvRecordSplit split;
    CsvRecordBuilder builder(map);
    QString text;
    while (readCsvRecord(in, line, scratch, delimiter)) {
        if (isBlankText(line)) continue;
        // The CSV export ends with a line that says where it came from; it is no contact.
        if (line.startsWith(QLatin1String("Contacts exported from "))) continue;
        split.split(line, delimiter);
        if (!split.holdsValue()) {
            // Spreadsheets end their exports with rows of commas.
            ++converted.emptyRows;
            continue;
        }
        ContactFieldSet generated;
        ContactRecord r = builder.build(split, generated);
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
        // One buffer serves every line unless the lines are kept.
        if (result)
            text = QString();
        else
            text.resize(0);
        appendContactLine(text, r, sep);
        logFormattedContactLine(text);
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
