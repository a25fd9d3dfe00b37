#include "modCSVImport.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modDates.h"
#include "modLog.h"
#include "modString.h"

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

bool isBlankText(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Whether an ID cell is written as "ID", the ID of the contacts file's header line, which the merge
// leaves out of the file: the ID drops line breaks and the characters that would end its field.
bool readsAsHeaderID(QStringView value) {
    qsizetype matched = 0;
    for (QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 30 || u == 31 || u == 0) continue;
        if (matched == 2 || u != u"ID"[matched]) return false;
        ++matched;
    }
    return matched == 2;
}
} // namespace

namespace {

constexpr char16_t kSepCode = 31;

// One CSV record split by the rule of SplitCSVLine into one buffer that is reused from record to record:
// the separated text, and where each of the first values lies in it. A record may be split as it is
// read, one physical line after the other.
class CsvRecordSplit {
public:
    // Splits the first physical line of a record (or a whole record). True when a quoted value that
    // began a field is still open at its end, so that the record goes on over the next line. A quote
    // opened inside a value (an inch mark, say) ends with the line, as it always has, so that it cannot
    // swallow the rows after it.
    bool begin(QStringView line, QChar delimiter) {
        m_delimiter = delimiter.unicode();
        m_size = 0;
        m_next = 1;
        m_start[1] = 0;
        m_quoted = false;
        m_opened = false;
        return scan(line, true);
    }

    // Goes on with the next physical line of the record, which the record joins to the last one by
    // CR LF. True when the record goes on after this line too.
    bool resume(QStringView line) {
        reserve(m_size + 2);
        m_text[size_t(m_size++)] = u'\r';
        m_text[size_t(m_size++)] = u'\n';
        return scan(line, false);
    }

    // Value k as it stands in the buffer; empty for k = 0 and past the last value kept.
    QStringView value(int k) const {
        if (k < 1 || k > m_count) return QStringView();
        return QStringView(m_text.data() + m_start[k], m_end[k] - m_start[k]);
    }
    // The values joined by character 31.
    QStringView separated() const { return QStringView(m_text.data(), m_size); }
    // The number of values kept: value(1) to value(count()).
    int count() const { return m_count; }

private:
    void reserve(qsizetype room) {
        if (qsizetype(m_text.size()) < room) m_text.resize(size_t(room) + size_t(room) / 2);
    }

    bool scan(QStringView line, bool firstLine) {
        // A line break inside a value is written as CR LF, so a line can at most double in size.
        reserve(m_size + 2 * line.size() + 1);
        char16_t* const base = m_text.data();
        char16_t* d = base + m_size;
        const char16_t* const start = line.utf16();
        const char16_t* s = start;
        const char16_t* const end = s + line.size();
        const char16_t delimiter = m_delimiter;
        int next = m_next;
        bool quoted = m_quoted;
        bool opened = m_opened;
        for (; s < end; ++s) {
            const char16_t c = *s;
            // Every character above the quote but the delimiter belongs to the value as it is.
            if (c > u'"' && c != delimiter) {
                *d++ = c;
            } else if (c == u'"') {
                if (quoted && s + 1 < end && s[1] == u'"') {
                    // A doubled quote inside a quoted value is one quote, as the export writes it.
                    *d++ = c;
                    ++s;
                } else if (quoted) {
                    quoted = false;
                } else {
                    // Whether the quote begins a field: it follows a delimiter, or begins the record.
                    quoted = true;
                    opened = s == start ? firstLine : s[-1] == delimiter;
                }
            } else if (c == delimiter && !quoted) {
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
        m_size = d - base;
        if (next < kCsvValueSize) m_end[next] = m_size;
        m_count = std::min(next, kCsvValueSize - 1);
        m_next = next;
        m_quoted = quoted;
        m_opened = opened;
        return quoted && opened;
    }

    std::vector<char16_t> m_text;
    qsizetype m_size = 0;
    char16_t m_delimiter = u',';
    int m_next = 1;
    int m_count = 0;
    bool m_quoted = false;
    bool m_opened = false;
    std::array<qsizetype, kCsvValueSize> m_start{};
    std::array<qsizetype, kCsvValueSize> m_end{};
};

// The fields of one converted record by field number, as views of the split values or of texts the
// conversion holds.
using CsvFieldViews = std::array<QStringView, kContactFieldCount>;

// The display-name rule of GetContactDisplayName over views; a name made of first and last name is
// put together in scratch.
QStringView displayName(const CsvFieldViews& fields, QString& scratch) {
    if (!fields[cfKnownAs].isEmpty()) return fields[cfKnownAs];
    if (!fields[cfFirstName].isEmpty() && !fields[cfLastName].isEmpty()) {
        scratch.resize(0);
        scratch.append(fields[cfFirstName]);
        scratch.append(QLatin1Char(' '));
        scratch.append(fields[cfLastName]);
        return scratch;
    }
    for (ContactField f : {cfWorkEmail, cfHomeEmail, cfWorkWebsite, cfHomeWebsite, cfCompanyName})
        if (!fields[f].isEmpty()) return fields[f];
    return QStringView();
}

// Makes the fields of records from split CSV records through one column map. The map's field
// numbers are looked up once, and the date texts once for each second of the clock, rather than for
// every record. The views it gives stay valid until its next record.
class CsvRecordBuilder {
public:
    explicit CsvRecordBuilder(const CsvColumnMap& map) {
        for (int k = 0; k < kCsvMapSize; ++k) {
            m_fields[k] = map[k].isEmpty() ? -1 : CsvInternalFieldIndex(map[k].toUpper());
            if (m_fields[k] >= 0) m_mapped.push_back(k);
        }
    }

    // False for a row whose columns that fill a field are all empty or blank: its values, if any, lie
    // in columns no field takes, so it would only make an empty contact.
    bool holdsMappedValue(const CsvRecordSplit& values) const {
        return std::any_of(m_mapped.cbegin(), m_mapped.cend(),
                           [&values](int k) { return !isBlankText(values.value(k)); });
    }

    // The fields of one data line, and in filled the fields that hold a default rather than a value of
    // the line.
    void build(const CsvRecordSplit& values, CsvFieldViews& fields, ContactFieldSet& filled) {
        stamp();
        fields.fill(QStringView());
        fields[cfID] = m_id;
        // Columns in ascending order: of two filled columns for one field the later one wins. A cell
        // empty after trimming replaces nothing, as address books put a mostly empty Nickname after
        // the Name and write a blank where they have nothing. An ID cell reading "ID" keeps the new
        // ID too, as the contact would otherwise be left out of the contacts file.
        for (int k = 0; k < kCsvMapSize; ++k) {
            const int f = m_fields[k];
            if (f < 0) continue;
            const QStringView value = values.value(k);
            if (isBlankText(value) || (f == cfID && readsAsHeaderID(value))) continue;
            fields[f] = value;
        }
        if (fields[cfKnownAs].isEmpty()) fields[cfKnownAs] = displayName(fields, m_name);

        const QStringView email = fields[cfWorkEmail];
        if (fields[cfWorkWebsite].isEmpty() && !email.isEmpty()) {
            const qsizetype at = email.indexOf(QLatin1Char('@'));
            if (at >= 1) {
                m_website.resize(0);
                m_website.append(QLatin1String("http://www."));
                m_website.append(email.mid(at + 1, 99).trimmed());
                fields[cfWorkWebsite] = m_website;
                fields[cfCyberNick] = email.left(at);
            }
        }

        static const QString customer = QStringLiteral("All Email addresses");
        static const QString person = QStringLiteral("Person");
        static const QString referred = QStringLiteral("Imported from Email");
        static const QString contacted = QStringLiteral("1");
        static const QString method = QStringLiteral("Email");
        filled.reset();
        const auto fill = [&fields, &filled](ContactField f, QStringView value) {
            if (!fields[f].isEmpty()) return;
            fields[f] = value;
            filled.set(f);
        };
        fill(cfFirstDate, m_date);
        fill(cfLastDate, m_date);
        fill(cfIsCustomer, customer);
        fill(cfType, person);
        fill(cfReferredBy, referred);
        fill(cfHas1BeenContacted, contacted);
        fill(cfFastestMethod, method);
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
    std::vector<int> m_mapped; // the columns that fill a field
    bool m_stamped = false;
    std::chrono::steady_clock::time_point m_secondEnds;
    QDate m_day;
    int m_second = 0;
    QString m_format;
    QString m_id;
    QString m_date;
    QString m_name;
    QString m_website;
};

// The contacts-file line of the fields as FormatContactRecordToText writes it (without its debug
// line), appended to out: every field in file order followed by character 31, every field but ID
// with its line breaks encoded. A CSV file may put anything into an ID column: the ID, which is never
// decoded, drops CR, LF, characters 30 and 31 and NUL, so that it cannot end the line or its field.
void appendFieldsLine(QString& out, const CsvFieldViews& fields) {
    const auto& order = contactLineOrder();
    // Encoding never lengthens a field, so this is room enough.
    qsizetype room = kContactFieldCount;
    for (const QStringView& f : fields)
        room += f.size();
    const qsizetype old = out.size();
    out.resize(old + room);
    char16_t* const base = reinterpret_cast<char16_t*>(out.data());
    char16_t* d = base + old;
    for (int k = 0; k < kContactFieldCount; ++k) {
        const QStringView f = fields[size_t(order[k])];
        const qsizetype n = f.size();
        const char16_t* s = f.utf16();
        // Copy, and look out for the characters that the encoding changes (all below 32).
        char16_t low = 0xFFFF;
        for (qsizetype i = 0; i < n; ++i) {
            d[i] = s[i];
            low = std::min(low, s[i]);
        }
        if (low < 32) {
            QString encoded = EncodeLineBreaks(f.toString());
            if (k == 0) encoded.remove(kLineBreakMark);
            std::copy_n(reinterpret_cast<const char16_t*>(encoded.constData()), encoded.size(), d);
            d += encoded.size();
        } else {
            d += n;
        }
        *d++ = kSepCode;
    }
    out.resize(d - base);
}

} // namespace

QString SplitCSVLine(const QString& line, CsvValues& values, QChar delimiter) {
    CsvRecordSplit split;
    split.begin(line, delimiter);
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
    if (heading.contains(QLatin1Char(','))) return QLatin1Char(',');
    if (heading.contains(QLatin1Char('\t'))) return QLatin1Char('\t');
    if (heading.contains(QLatin1Char(';'))) return QLatin1Char(';');
    return QLatin1Char(',');
}

namespace {

// Fills the map from the heading line and returns the titles that fill no field, upper-cased, in
// column order: a title outside the alias table that names a field ("PAGER", "ID") fills it, so it is
// not ignored. The heading is left holding the separated text.
QStringList mapHeading(QString& heading, CsvColumnMap& map, QChar delimiter) {
    for (QString& m : map)
        m.clear();
    CsvValues titles;
    heading = SplitCSVLine(heading, titles, delimiter);
    QStringList unknown;
    for (int k = 0; k < kCsvMapSize; ++k) {
        const QString title = titles[k].toUpper();
        if (title.isEmpty()) continue;
        const QString alias = aliases().value(title);
        if (!alias.isEmpty()) {
            map[k] = alias;
            continue;
        }
        map[k] = title;
        if (CsvInternalFieldIndex(title) < 0) unknown.append(title);
    }
    return unknown;
}

// Lists each unknown title in "merge_error.txt" and, with showBox, names the first in a box.
void reportUnknownTitles(const QStringList& unknown, bool showBox) {
    if (showBox && !unknown.isEmpty()) {
        platform::prompts().message(
            QStringLiteral("Unknown Field in ParseCSVHeader :\r\n\r\n") + unknown.first() +
                QStringLiteral("\r\n\r\nThis import will continue, but will ignore this field - you can edit "
                               "this file with a text editor and retry the import"),
            MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Dont know how to Parse this Field Heading"));
    }
    QString errorFile = platform::programFile(QStringLiteral("merge_error.txt"));
    for (const QString& title : unknown)
        LogToFile(errorFile, QStringLiteral("Unknown Field in ParseCSVHeader :") + title, 1, 0, QString());
}

// Whether any column of the map fills a field.
bool mapsAnyField(const CsvColumnMap& map) {
    return std::any_of(map.cbegin(), map.cend(), [](const QString& name) {
        return !name.isEmpty() && CsvInternalFieldIndex(name.toUpper()) >= 0;
    });
}

} // namespace

void ParseCSVHeader(QString& heading, CsvColumnMap& map, QChar delimiter) {
    reportUnknownTitles(mapHeading(heading, map, delimiter), true);
}

ContactRecord ParseCSVContactRecord(QString& line, const CsvColumnMap& map, ContactFieldSet* generated,
                                    QChar delimiter) {
    CsvRecordSplit split;
    split.begin(line, delimiter);
    line = split.separated().toString();
    CsvFieldViews fields;
    ContactFieldSet filled;
    // The builder holds some of the texts the views show, so it lives until they are copied.
    CsvRecordBuilder builder(map);
    builder.build(split, fields, filled);
    ContactRecord r;
    for (int f = 0; f < kContactFieldCount; ++f)
        r.field(f) = fields[size_t(f)].toString();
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
            m_reader = std::make_unique<LineReader>(&m_buffer, LineReader::LineEnds::Any);
            return true;
        }
        if (head.startsWith("\xEF\xBB\xBF")) m_file.skip(3);
        m_reader = std::make_unique<LineReader>(&m_file, LineReader::LineEnds::Any);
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
        // An ASCII line, as most are, is widened into the buffer of the last line; any other line is
        // decoded.
        const qsizetype n = bytes.size();
        line.resize(n);
        char16_t* d = reinterpret_cast<char16_t*>(line.data());
        const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
        unsigned char high = 0;
        for (qsizetype i = 0; i < n; ++i) {
            high |= s[i];
            d[i] = s[i];
        }
        if (high >= 0x80) line = decodeLine(bytes);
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

// Completes a record whose first physical line is in record, splitting it as it goes: while a quoted
// value that began a field is open, the next line is joined to it by CR LF.
void completeCsvRecord(CsvTextLines& in, QString& record, QString& scratch, CsvRecordSplit& split,
                       QChar delimiter) {
    if (!split.begin(record, delimiter)) return;
    while (in.next(scratch)) {
        record.append(QLatin1String("\r\n"));
        record.append(scratch);
        if (!split.resume(scratch)) return;
    }
}

// Tells a row that repeats the heading line, as where two exports are joined into one file: each of
// its values, trimmed, equals the title of its column, trimmed, letter case ignored, a column past the
// end of the row or of the heading counting as empty.
class CsvHeadingRepeat {
public:
    explicit CsvHeadingRepeat(const CsvRecordSplit& heading) {
        for (int k = 1; k <= heading.count(); ++k)
            m_titles.append(heading.value(k).trimmed().toString());
    }

    bool repeatedBy(const CsvRecordSplit& row) const {
        const int columns = std::max(int(m_titles.size()), row.count());
        for (int k = 1; k <= columns; ++k) {
            const QStringView title = k <= m_titles.size() ? QStringView(m_titles[k - 1]) : QStringView();
            if (row.value(k).trimmed().compare(title, Qt::CaseInsensitive) != 0) return false;
        }
        return true;
    }

private:
    QStringList m_titles;
};

// The next record, split; false at the end of the input.
bool readCsvRecord(CsvTextLines& in, QString& record, QString& scratch, CsvRecordSplit& split,
                   QChar delimiter) {
    if (!in.next(record)) return false;
    completeCsvRecord(in, record, scratch, split, delimiter);
    return true;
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
    CsvRecordSplit split;
    if (!in.next(line)) line.clear();
    const QChar delimiter = CsvDelimiter(line);
    completeCsvRecord(in, line, scratch, split, delimiter);
    // A file that is no text is refused before its heading could be reported.
    if (in.notText()) return notText();
    if (in.readError()) return conversionFailed(in.error(), in.errorString());

    const CsvHeadingRepeat headingRepeat(split);
    const QStringList unknown = mapHeading(line, map, delimiter);
    if (!mapsAnyField(map)) {
        // Every row would become an empty contact, at each import again: a heading line in another
        // language, or text before the heading line.
        reportUnknownTitles(unknown, false);
        platform::prompts().message(QStringLiteral("Nothing was imported from ") + csvPath +
                                        QStringLiteral(": none of its column headings was recognised."),
                                    MsgButtons::OK, MsgIcon::Information,
                                    QStringLiteral("Error converting the CSV File"));
        return false;
    }

    FileRewriter out(outputPath);
    if (!out.open()) return conversionFailed(out.error(), out.errorString());
    reportUnknownTitles(unknown, true);

    const QString note =
        QStringLiteral("This email contact was imported on ") +
        english().toString(platform::clock().now(), QStringLiteral("ddd,dd-MMM-yyyy HH:mm:ss")) +
        QStringLiteral(" from ") + csvPath;
    CsvConversion converted;
    CsvRecordBuilder builder(map);
    CsvFieldViews fields;
    QString text;
    while (readCsvRecord(in, line, scratch, split, delimiter)) {
        if (isBlankText(line)) continue;
        // The CSV export ends with a line that says where it came from; it is no contact.
        if (line.startsWith(QLatin1String("Contacts exported from "))) continue;
        // Nor is the heading line of a second file joined to the first.
        if (headingRepeat.repeatedBy(split)) continue;
        if (!builder.holdsMappedValue(split)) {
            // Spreadsheets end their exports with rows of commas; a row whose values all lie in
            // columns no field takes would be an empty contact.
            ++converted.emptyRows;
            continue;
        }
        ContactFieldSet generated;
        builder.build(split, fields, generated);
        // The source and the import note go into fields the row left empty; a value read from the
        // file is never replaced by them.
        if (fields[cfFirstProductID].isEmpty()) {
            fields[cfFirstProductID] = csvPath;
            generated.set(cfFirstProductID);
        } else if (fields[cfComments].isEmpty()) {
            fields[cfComments] = csvPath;
            generated.set(cfComments);
        }
        if (fields[cfHomeNotes].isEmpty()) {
            fields[cfHomeNotes] = note;
            generated.set(cfHomeNotes);
        }
        // One buffer serves every line unless the lines are kept.
        if (result)
            text = QString();
        else
            text.resize(0);
        appendFieldsLine(text, fields);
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
