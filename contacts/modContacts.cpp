#include "modContacts.h"

#include "Platform.h"
#include "SearchResultsModel.h"
#include "TextCodec.h"
#include "cLog.h"
#include "modConfig.h"
#include "modLog.h"
#include "modString.h"
#include "modSysInfo.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <optional>
#include <utility>

#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tovik {

ContactTable gContacts(1);
int gNumContacts = 0;
int gCurrentIndex = 0;
ContactRecord gCurrentContact;
QString gDataFile;
QString gNamesFile;
bool gContactsChanged = false;
bool gLoadingContact = false;
bool gShowingContact = false;
bool gUpdatingList = false;
bool gStartingUp = false;

namespace {

// The contacts file whose last load failed, as it was then. Saving must not replace it with a table
// that did not come from it, as long as nobody else has rewritten it since, unless it held no contact.
struct FailedLoad {
    QString path;
    bool existed = false;
    bool heldNothing = false; // read in full, it held only blanks and line ends
    qint64 size = 0;
    QDateTime modified;
};
FailedLoad s_failedLoad;

// A file that reads in full as blanks and line ends only (0 bytes included) holds no contact.
bool holdsNothing(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    char buffer[4096];
    for (;;) {
        const qint64 got = file.read(buffer, sizeof buffer);
        if (got < 0) return false;
        if (got == 0) return file.error() == QFileDevice::NoError;
        for (qint64 i = 0; i < got; ++i) {
            const char c = buffer[i];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
        }
    }
}

void rememberFailedLoad(const QString& path) {
    const QFileInfo info(path);
    s_failedLoad = FailedLoad{path, info.exists(), info.exists() && holdsNothing(path), info.size(),
                              info.lastModified()};
}

bool isUnreadFile(const QString& path) {
    if (s_failedLoad.path.isEmpty() || path != s_failedLoad.path || !s_failedLoad.existed ||
        s_failedLoad.heldNothing)
        return false;
    const QFileInfo info(path);
    return info.exists() && info.size() == s_failedLoad.size && info.lastModified() == s_failedLoad.modified;
}

const QString& markYes() {
    static const QString y = QStringLiteral("Y");
    return y;
}
const QString& markNo() {
    static const QString n = QStringLiteral("N");
    return n;
}

void systemBeep() {
    platform::beep();
}

// The last index that holds a contact.
int upperIndex() {
    return std::clamp(gNumContacts, 0, int(gContacts.size()) - 1);
}

// Whether row i is a header line: its ID is the text ID, also behind a UTF-8 byte-order mark, which
// an editor may have put before it.
bool isHeaderRow(const ContactTable& table, qsizetype i) {
    return table.fieldEquals(i, cfID, u"ID") || table.fieldEquals(i, cfID, u"\uFEFFID");
}

bool isBlankLine(QByteArrayView line) {
    for (char c : line) {
        if (c != ' ') return false;
    }
    return true;
}

// The whole content of an open file; false on a read error.
bool readWholeFile(QFile& file, QByteArray& content) {
    const qint64 size = std::max<qint64>(file.size(), 0);
    content = QByteArray(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 n = file.read(content.data() + got, size - got);
        if (n < 0) return false;
        if (n == 0) break;
        got += n;
    }
    content.resize(got);
    // Whatever the file holds beyond the size it had when opened.
    const QByteArray rest = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    if (!rest.isEmpty()) content.append(rest);
    return true;
}

// About how many lines content holds, from the length of its first lines.
qsizetype estimatedLines(const QByteArray& content) {
    const qsizetype sample = std::min<qsizetype>(content.size(), 1 << 16);
    const qsizetype ends = QByteArrayView(content.constData(), sample).count('\n');
    if (ends == 0 || sample == 0) return 1;
    return qsizetype(double(content.size()) / double(sample) * double(ends) * 1.05) + 16;
}

// The loader takes a contact with any of these set.
bool rowHasName(const ContactTable& table, int i) {
    return !table.fieldIsEmpty(i, cfKnownAs) || !table.fieldIsEmpty(i, cfFirstName) ||
           !table.fieldIsEmpty(i, cfLastName) || !table.fieldIsEmpty(i, cfCompanyName);
}

QString dateKey(const QDate& date) {
    return QString::number(date.year()) + QString::number(date.month()).rightJustified(2, QLatin1Char('0')) +
           QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
}

QString runningNumber(qint64 n) {
    return QString::number(n).rightJustified(4, QLatin1Char('0'));
}

// The number that the leading digits of text make; 0 when it starts with none.
qint64 leadingNumber(QStringView text) {
    qint64 n = 0;
    for (qsizetype i = 0; i < text.size() && i < 18; ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Upper case of the Latin-1 characters, with the line-break encoding of every field but ID folded in.
constexpr char16_t kDropped = 0xFFFF;
constexpr char16_t kSharpS = 0xFFFE; // upper case is "SS"
struct UpperCaseTables {
    char16_t id[256];
    char16_t field[256];
};
const UpperCaseTables& upperCaseTables() {
    static const UpperCaseTables tables = [] {
        UpperCaseTables t{};
        for (int u = 0; u < 256; ++u) {
            const char16_t upper = u == 0xDF ? kSharpS : QChar(char16_t(u)).toUpper().unicode();
            t.id[u] = upper;
            t.field[u] = upper;
        }
        t.field[u'\r'] = 30;
        t.field[u'\n'] = kDropped;
        t.field[31] = kDropped;
        t.field[0] = kDropped;
        return t;
    }();
    return tables;
}

#ifdef __SSE2__
// Eight characters into d, a to z as A to Z, when all are printable ASCII, which the upper-case
// tables map to themselves or to their capitals. False, with nothing written, otherwise.
inline bool upperPrintableAscii(__m128i v, char16_t* d) {
    const __m128i blank = _mm_set1_epi16(0x20);
    const __m128i zero = _mm_setzero_si128();
    const __m128i printable = _mm_and_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7E)), zero),
                                            _mm_cmpeq_epi16(_mm_subs_epu16(blank, v), zero));
    if (_mm_movemask_epi8(printable) != 0xFFFF) return false;
    const __m128i lower = _mm_and_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16('z')), zero),
                                        _mm_cmpeq_epi16(_mm_subs_epu16(_mm_set1_epi16('a'), v), zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_sub_epi16(v, _mm_and_si128(lower, blank)));
    return true;
}
#endif

// Appends the upper-cased record text of the contact: the record formatted with a blank as separator.
// Latin-1 fields, nearly all of them, are converted while copied, without a temporary text.
void appendRecordText(QString& out, const ContactRecord& record) {
    const auto& members = contactLineMembers();
    const UpperCaseTables& tables = upperCaseTables();
    qsizetype room = kContactFieldCount;
    for (const auto member : members)
        room += 2 * (record.*member).size();
    const qsizetype old = out.size();
    out.resize(old + room);
    char16_t* d = reinterpret_cast<char16_t*>(out.data()) + old;
    for (int k = 0; k < kContactFieldCount; ++k) {
        const QString& f = record.*members[k];
        const qsizetype n = f.size();
        const char16_t* map = k == 0 ? tables.id : tables.field;
        const char16_t* s = reinterpret_cast<const char16_t*>(f.constData());
        char16_t* const fieldStart = d;
        qsizetype i = 0;
#ifdef __SSE2__
        // Eight printable ASCII characters at a time; any other character takes the tables below.
        for (; i + 8 <= n && upperPrintableAscii(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)), d);
             i += 8)
            d += 8;
#endif
        for (; i < n; ++i) {
            const char16_t u = s[i];
            if (u > 0xFF) break;
            const char16_t m = map[u];
            if (m < kSharpS) {
                *d++ = m;
            } else if (m == kSharpS) {
                *d++ = u'S';
                *d++ = u'S';
            }
        }
        if (i < n) {
            // Beyond Latin-1 the full Unicode rules apply; the upper case may even be longer.
            const qsizetype at = fieldStart - reinterpret_cast<char16_t*>(out.data());
            out.resize(at);
            out += (k == 0 ? f : EncodeLineBreaks(f)).toUpper();
            const qsizetype rest = kContactFieldCount - k; // the blanks still to come
            qsizetype more = rest;
            for (int j = k + 1; j < kContactFieldCount; ++j)
                more += 2 * (record.*members[j]).size();
            const qsizetype filled = out.size();
            out.resize(filled + more);
            d = reinterpret_cast<char16_t*>(out.data()) + filled;
        }
        *d++ = u' ';
    }
    out.resize(d - reinterpret_cast<char16_t*>(out.data()));
}

// Whether text holds word, compared character for character as QString::contains does. Positions
// where both the first and the last character of the word fit are found eight at a time.
bool holdsText(QStringView text, QStringView word) {
    const qsizetype n = text.size();
    const qsizetype m = word.size();
    if (m == 0) return true;
    if (m > n) return false;
    if (m == 1) return text.contains(word.front());
    const char16_t* const s = text.utf16();
    const char16_t* const w = word.utf16();
    const char16_t first = w[0];
    const char16_t last = w[m - 1];
    const auto middleFits = [&](qsizetype at) { return std::equal(w + 1, w + m - 1, s + at + 1); };
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i firsts = _mm_set1_epi16(short(first));
    const __m128i lasts = _mm_set1_epi16(short(last));
    for (; i + 8 + m - 1 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + m - 1));
        unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, firsts), _mm_cmpeq_epi16(b, lasts))));
        // Two mask bits a position.
        for (; mask; mask &= mask - 1, mask &= mask - 1) {
            if (middleFits(i + (std::countr_zero(mask) >> 1))) return true;
        }
    }
#endif
    for (; i + m <= n; ++i) {
        if (s[i] == first && s[i + m - 1] == last && middleFits(i)) return true;
    }
    return false;
}

// FindString over a record text: every one of the first count words is in the text.
bool holdsEveryWord(const QStringList& words, int count, const QString& text) {
    for (int i = 0; i < count; ++i) {
        if (!holdsText(text, words.at(i))) return false;
    }
    return true;
}

// The record text into a reused buffer. When debug lines are written the record goes through
// FormatContactRecordToText so that each record text leaves its line.
const QString& recordText(QString& buffer, const ContactRecord& record) {
    if (gLogLevel >= 1) {
        buffer = FormatContactRecordToText(record, QStringLiteral(" ")).toUpper();
        return buffer;
    }
    buffer.resize(0);
    appendRecordText(buffer, record);
    return buffer;
}

// The record text of a row kept as its line: the line with blanks for its separators, upper-cased.
// Such a line holds no CR, LF or NUL, so the only character the field tables treat apart is the
// separator. False, with out unchanged, when the line holds characters beyond Latin-1.
bool appendLineText(QString& out, const QString& line) {
    const UpperCaseTables& tables = upperCaseTables();
    const qsizetype n = line.size();
    const qsizetype old = out.size();
    out.resize(old + 2 * n);
    const char16_t* s = reinterpret_cast<const char16_t*>(line.constData());
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + old;
    char16_t* d = begin;
    qsizetype i = 0;
#ifdef __SSE2__
    const __m128i seps = _mm_set1_epi16(31);
    for (; i + 8 <= n; i += 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // A separator (31) becomes a blank (32): subtracting all-ones adds one.
        v = _mm_sub_epi16(v, _mm_cmpeq_epi16(v, seps));
        if (!upperPrintableAscii(v, d)) break;
        d += 8;
    }
#endif
    for (; i < n; ++i) {
        const char16_t u = s[i];
        if (u == 31) {
            *d++ = u' ';
        } else if (u > 0xFF) {
            out.resize(old);
            return false;
        } else if (const char16_t m = tables.field[u]; m < kSharpS) {
            *d++ = m;
        } else if (m == kSharpS) {
            *d++ = u'S';
            *d++ = u'S';
        }
    }
    out.resize(old + (d - begin));
    return true;
}

// The same for a line's UTF-8 bytes. False, with out unchanged, when the line holds characters
// beyond Latin-1.
bool appendLineText(QString& out, QByteArrayView line) {
    const UpperCaseTables& tables = upperCaseTables();
    const qsizetype n = line.size();
    const qsizetype old = out.size();
    // A byte gives at most one character, but for the sharp s, which takes two bytes and gives two.
    out.resize(old + n);
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + old;
    char16_t* d = begin;
    // One character from s[i] on; false beyond Latin-1. Kept lines are well-formed UTF-8.
    const auto one = [&](qsizetype& i) {
        const unsigned char u = s[i];
        char16_t c = u;
        if (u == 31) {
            *d++ = u' ';
            return true;
        }
        if (u >= 0x80) {
            if (u != 0xC2 && u != 0xC3) return false;
            c = char16_t((u & 0x1F) << 6 | (s[++i] & 0x3F));
        }
        if (const char16_t m = tables.field[c]; m < kSharpS) {
            *d++ = m;
        } else if (m == kSharpS) {
            *d++ = u'S';
            *d++ = u'S';
        }
        return true;
    };
    qsizetype i = 0;
    while (i < n) {
#ifdef __SSE2__
        // Sixteen bytes at a time while they are printable ASCII once separators are blanks.
        const __m128i seps = _mm_set1_epi8(31);
        const __m128i zero = _mm_setzero_si128();
        for (; i + 16 <= n; i += 16) {
            __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            v = _mm_sub_epi8(v, _mm_cmpeq_epi8(v, seps));
            // Printable: 0x20 to 0x7E, as signed bytes above 0x1F and below 0x7F.
            const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(0x1F)),
                                                    _mm_cmplt_epi8(v, _mm_set1_epi8(0x7F)));
            if (_mm_movemask_epi8(printable) != 0xFFFF) break;
            const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('a' - 1)),
                                                _mm_cmplt_epi8(v, _mm_set1_epi8('z' + 1)));
            v = _mm_sub_epi8(v, _mm_and_si128(lower, _mm_set1_epi8(0x20)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_unpacklo_epi8(v, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8), _mm_unpackhi_epi8(v, zero));
            d += 16;
        }
#endif
        // The block that held something else, one character at a time; then blocks again.
        for (const qsizetype stop = std::min(n, i + 16); i < stop; ++i) {
            if (!one(i)) {
                out.resize(old);
                return false;
            }
        }
    }
    out.resize(old + (d - begin));
    return true;
}

// The record text of row i of the table, into a reused buffer.
const QString& rowText(QString& buffer, int i, ContactRecord& scratch) {
    if (gLogLevel < 1) {
        QByteArrayView bytes;
        if (gContacts.lineBytes(i, bytes)) {
            buffer.resize(0);
            if (appendLineText(buffer, bytes)) return buffer;
            if (const QString* line = gContacts.line(i); line && appendLineText(buffer, *line)) return buffer;
        }
    }
    return recordText(buffer, gContacts.view(i, scratch));
}

QString crlf() {
    return QStringLiteral("\r\n");
}

void reportSaveError(const QString& what, const QString& path, const QString& error) {
    const QString text = what + crlf() + path + crlf() + error;
    platform::prompts().message(text, MsgButtons::OK);
    LogMessage(text, 0);
}

// Gives every contact that has a name but no ID a new ID of today, above the table's IDs of today.
void giveMissingIDs() {
    const int n = upperIndex();
    bool missing = false;
    ContactTable::Fields row;
    row.want({cfID});
    for (int i = 1; i <= n && !missing; ++i) {
        gContacts.fields(i, row);
        missing = row.isEmpty(cfID) && rowHasName(gContacts, i);
    }
    if (!missing) return;
    const QString key = QStringLiteral("C") + dateKey(platform::clock().now().date());
    qint64 highest = 0;
    for (int i = 1; i <= n; ++i) {
        const QString id = gContacts.field(i, cfID);
        if (id.startsWith(key)) highest = std::max(highest, leadingNumber(QStringView(id).mid(key.size())));
    }
    for (int i = 1; i <= n; ++i) {
        if (!gContacts.fieldIsEmpty(i, cfID) || !rowHasName(gContacts, i)) continue;
        gContacts.setField(i, cfID, key + runningNumber(++highest));
        if (i == gCurrentIndex && gCurrentContact.ID.isEmpty()) gCurrentContact.ID = gContacts.field(i, cfID);
    }
}

// Whether the display name of row i is name, without building the name.
bool displayNameEquals(int i, const QString& name) {
    if (!gContacts.fieldIsEmpty(i, cfKnownAs)) return gContacts.fieldEquals(i, cfKnownAs, name);
    if (!gContacts.fieldIsEmpty(i, cfFirstName) && !gContacts.fieldIsEmpty(i, cfLastName)) {
        const QString first = gContacts.field(i, cfFirstName);
        const qsizetype f = first.size();
        return name.startsWith(first) && name.size() > f && name.at(f) == QLatin1Char(' ') &&
               gContacts.fieldEquals(i, cfLastName, QStringView(name).mid(f + 1));
    }
    for (ContactField v : {cfWorkEmail, cfHomeEmail, cfWorkWebsite, cfHomeWebsite, cfCompanyName}) {
        if (!gContacts.fieldIsEmpty(i, v)) return gContacts.fieldEquals(i, v, name);
    }
    return name.isEmpty();
}

// GetSearchResultName of row i.
QString searchResultName(int i) {
    if (!gContacts.fieldIsEmpty(i, cfKnownAs)) return gContacts.field(i, cfKnownAs);
    if (!gContacts.fieldIsEmpty(i, cfCompanyName)) return gContacts.field(i, cfCompanyName);
    return gContacts.field(i, cfFirstName) + QLatin1Char(' ') + gContacts.field(i, cfLastName);
}

// The lines of a data file one at a time, by the line rule of its kind.
class DataLineSource {
public:
    DataLineSource(const QString& path, DataFileLines rule) : m_file(path), m_rule(rule) {}
    bool open() {
        if (!m_file.open(QIODevice::ReadOnly)) return false;
        if (m_rule == DataFileLines::Text) {
            m_reader.emplace(&m_file);
            return true;
        }
        // Month files are small: read whole, then cut by their own rule.
        m_content = m_file.readAll();
        m_error = m_file.error() != QFileDevice::NoError;
        m_lines = SplitMonthFileLines(m_content);
        return true;
    }
    bool next(QByteArrayView& line) {
        if (m_reader) return m_reader->readLineView(line);
        if (m_next >= m_lines.size()) return false;
        line = m_lines.at(m_next++);
        return true;
    }
    bool error() const { return m_reader ? m_reader->error() : m_error; }

private:
    QFile m_file;
    DataFileLines m_rule;
    std::optional<LineReader> m_reader;
    QByteArray m_content;
    QList<QByteArrayView> m_lines;
    qsizetype m_next = 0;
    bool m_error = false;
};

} // namespace

void ResetContactTable() {
    gContacts = ContactTable(1);
    gNumContacts = 0;
    gCurrentIndex = 0;
    gCurrentContact = ContactRecord();
    gDataFile.clear();
    gNamesFile.clear();
    gContactsChanged = false;
    gLoadingContact = false;
    gShowingContact = false;
    gUpdatingList = false;
    gStartingUp = false;
    s_failedLoad = FailedLoad();
}

bool LoadContactsData() {
    return LoadContactsData(0);
}

bool LoadContactsData(int spareContacts) {
    const qsizetype spare = std::max(spareContacts, 0);
    BusyCursor busy;
    const QString path = gDataFile;
    const auto fail = [&path] {
        rememberFailedLoad(path);
        platform::prompts().message(
            QStringLiteral("Cant load the contacts file '") + path + QStringLiteral("'"), MsgButtons::OK);
        return false;
    };
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) return fail();
    // The file is read whole: the rows' lines stay in the bytes read, without a text of their own.
    QByteArray content;
    if (!readWholeFile(file, content)) return fail();
    file.close();
    LineReader reader(content);
    QByteArrayView line;
    if (!reader.readLineView(line)) return fail();

    // Read into a new table so that a failed read leaves the current one alone. Lines are kept as
    // they stand; a contact becomes a record of its own fields only when something asks for one.
    ContactTable table;
    table.adoptBlock(content);
    table.reserve(estimatedLines(content) + spare);
    const auto takeContact = [&table](QByteArrayView contact) {
        if (isBlankLine(contact)) return;
        table.appendLine(contact);
        const int last = int(table.size()) - 1;
        if (table.fieldIsEmpty(last, cfID) && !rowHasName(table, last)) {
            ContactRecord scratch;
            LogMessage(QStringLiteral("LOADCONTACTSDATA: not loading ") +
                           FormatContactRecordToText(table.view(last, scratch), QStringLiteral(",")),
                       0);
            table.removeLast();
        }
    };
    table.appendLine(line);
    if (!isHeaderRow(table, 0)) {
        // A file without a header line, such as the deleted-contacts archive: its first line is a
        // contact, and element 0 gets the header that a save writes.
        table.removeLast();
        table.append(GetContactHeaderRecord());
        takeContact(line);
    }
    while (reader.readLineView(line))
        takeContact(line);
    if (spare > 0) table.reserve(table.size() + spare);

    gContacts = std::move(table);
    gNumContacts = int(gContacts.size()) - 1;
    gCurrentIndex = gNumContacts;
    s_failedLoad = FailedLoad();
    return true;
}

bool SaveContactsData() {
    if (gNamesFile.isEmpty()) gNamesFile = platform::programFile(QStringLiteral("names.txt"));
    BusyCursor busy;
    const QString path = gDataFile;
    const QString contactsError = QStringLiteral("An error occurred while saving the contacts file ");

    if (isUnreadFile(path)) {
        reportSaveError(
            contactsError, path,
            QStringLiteral("The file could not be loaded, so it is not replaced by other contacts."));
        return false;
    }

    giveMissingIDs();
    const QString sep = contactFileSeparator();
    const int n = upperIndex();
    {
        FileRewriter out(path);
        if (!out.open()) {
            reportSaveError(contactsError, path, out.errorString());
            return false;
        }
        bool ok = out.writeLine(FormatContactRecordToText(GetContactHeaderRecord(), sep));
        ContactRecord scratch;
        QString text;
        for (int i = 1; i <= n && ok; ++i) {
            QByteArrayView bytes;
            if (gContacts.lineBytes(i, bytes)) {
                // A kept line is what formatting its record gives, and its bytes are what is written.
                if (gLogLevel >= 1) logFormattedContactLine(*gContacts.line(i));
                if (bytes.startsWith(char(31))) {
                    LogMessage(QStringLiteral("NOT SAVING RECORD : ") + *gContacts.line(i), 0);
                    continue;
                }
                ok = out.writeLineBytes(bytes);
                continue;
            }
            const ContactRecord& c = gContacts.view(i, scratch);
            if (c.ID.isEmpty()) {
                LogMessage(QStringLiteral("NOT SAVING RECORD : ") + FormatContactRecordToText(c, sep), 0);
                continue;
            }
            if (gLogLevel >= 1) {
                ok = out.writeLine(FormatContactRecordToText(c, sep));
            } else {
                text.resize(0);
                appendContactLine(text, c, sep);
                ok = out.writeLine(text);
            }
        }
        if (!ok || !out.commit()) {
            reportSaveError(contactsError, path, out.errorString());
            return false;
        }
    }
    gContactsChanged = false;
    if (s_failedLoad.path == path) s_failedLoad = FailedLoad();

    FileRewriter names(gNamesFile);
    bool ok = names.open();
    if (ok) {
        const ProgramContext& program = platform::context();
        const QString when =
            QLocale::c().toString(platform::clock().now(), QStringLiteral("ddd, d-MMM-yyyy HH:mm:ss"));
        ok = names.writeLine(QStringLiteral("List of Contacts as at ") + when + QStringLiteral("   created by ") +
                       program.exeName + QStringLiteral("  ") + GetAppVersion());
        ContactTable::Fields row;
        row.want({cfID, cfKnownAs});
        for (int i = 1; i <= n && ok; ++i) {
            gContacts.fields(i, row);
            if (row.isEmpty(cfID)) continue;
            row.appendUtf8(cfKnownAs, names.lineBuffer());
            ok = names.endLine();
        }
        ok = ok && names.commit();
    }
    if (!ok) {
        reportSaveError(QStringLiteral("An error occurred while saving the list of contacts names "),
                        gNamesFile, names.errorString());
        return false;
    }
    return true;
}

void SortContacts(int mode) {
    BusyCursor busy;
    platform::prompts().message(
        QStringLiteral(
            "DO NOT USE THIS FUNCTION - it looses records. Just use listview sort and then resave"),
        MsgButtons::OK);
    if (mode == 0) {
        SortContactsByID(gContacts, 1, upperIndex());
        SaveContactsData();
    } else if (mode == 1) {
        SortContactsByName(gContacts, 1, upperIndex());
        SaveContactsData();
    }
}

QString GetContactRecordText(const ContactRecord& record) {
    QString text;
    return recordText(text, record);
}

QString GetUniqueID(const QString& file, const QDate& date, const QString& separator, DataFileLines rule) {
    // Each line is looked at where the source holds it, until the next line is read.
    DataLineSource lines(file, rule);
    QByteArrayView raw;
    if (!lines.open() || !lines.next(raw)) {
        platform::prompts().message(QStringLiteral("Cant open filename '") + file + QStringLiteral("'"),
                                    MsgButtons::OK);
        return QString();
    }

    // The first 40 characters of a line: enough for any ID.
    const auto head = [](QByteArrayView bytes) {
        const qsizetype n = std::min<qsizetype>(bytes.size(), 40);
        for (qsizetype i = 0; i < n; ++i) {
            if (static_cast<unsigned char>(bytes[i]) >= 0x80) return decodeLine(bytes).left(40);
        }
        return QString::fromLatin1(bytes.constData(), n);
    };

    const QString first = head(raw);
    QString prefix;
    if (first.isEmpty())
        prefix = GetFileNameFromPath(file).left(1);
    else if (first.startsWith(QLatin1String("ID")))
        prefix = QStringLiteral("C");
    else if (first.at(0) != QLatin1Char(' '))
        prefix = first.left(1);
    // Without a match this prefix is used. Its IDs are looked for too, so that it never repeats one.
    const QString fallback =
        file.endsWith(QLatin1String("DAT"), Qt::CaseInsensitive) ? QStringLiteral("D") : QStringLiteral("C");
    const QString day = dateKey(date);
    const QString key = prefix.isEmpty() ? QString() : prefix + day;
    const QString fallbackKey = fallback + day;

    // The running number is compared as a number, so that IDs past 9999 keep counting up.
    qint64 best = -1;
    qint64 bestFallback = -1;
    QString lastMatch;
    const auto scan = [&](QByteArrayView bytes) {
        const QString h = head(bytes);
        if (!key.isEmpty() && h.startsWith(key)) {
            best = std::max(best, leadingNumber(QStringView(h).mid(key.size())));
            lastMatch = h;
        }
        if (h.startsWith(fallbackKey))
            bestFallback = std::max(bestFallback, leadingNumber(QStringView(h).mid(fallbackKey.size())));
    };
    scan(raw);
    while (lines.next(raw))
        scan(raw);
    if (lines.error()) {
        gLog.log(QStringLiteral("Diary File is blank (no big deal')  ") + file + QStringLiteral("'"), 0);
    }

    if (best >= 0) {
        const QString cutLine = lastMatch.left(13);
        const qsizetype cut = separator.isEmpty() ? -1 : cutLine.indexOf(separator);
        gLog.log(QStringLiteral("GetUniqueID : old ID = ") + (cut < 0 ? QString() : cutLine.left(cut)), 3);
        return createNextID(date, key + runningNumber(best));
    }
    if (bestFallback >= 0) return createNextID(date, fallbackKey + runningNumber(bestFallback));
    return fallbackKey + QStringLiteral("0001");
}

QString createNextID(const QDate& date, const QString& oldID) {
    if (oldID.isEmpty()) {
        gLog.log(QStringLiteral("createNextID was passed null ID"), 1);
        return QString();
    }
    const QString prefix = oldID.left(1);
    const QString oldDate = oldID.mid(1, 8);
    const QString year = QString::number(date.year());
    if (year.size() < 4) {
        platform::prompts().message(
            QStringLiteral(
                "ERROR - txtYear in getUniqueID is less than 4 digits - what the hell is going on here ?"),
            MsgButtons::OK);
    }
    const QString newDate = year + QString::number(date.month()).rightJustified(2, QLatin1Char('0')) +
                            QString::number(date.day()).rightJustified(2, QLatin1Char('0'));
    // Everything behind the date is the running number, so a number past 9999 keeps its fifth digit.
    const qint64 number = oldDate == newDate ? leadingNumber(QStringView(oldID).mid(9)) + 1 : 1;
    const QString id = prefix + newDate + runningNumber(number);
    gLog.log(QStringLiteral("createNextID = ") + id, 3);
    return id;
}

QString GetContactDisplayName(const ContactRecord& record) {
    if (!record.KnownAs.isEmpty()) return record.KnownAs;
    if (!record.FirstName.isEmpty() && !record.LastName.isEmpty())
        return record.FirstName + QLatin1Char(' ') + record.LastName;
    for (const QString* v : {&record.workEmail, &record.homeEmail, &record.workWebsite, &record.homeWebsite,
                             &record.CompanyName}) {
        if (!v->isEmpty()) return *v;
    }
    return QString();
}

QString GetSearchResultName(const ContactRecord& record) {
    if (!record.KnownAs.isEmpty()) return record.KnownAs;
    if (!record.CompanyName.isEmpty()) return record.CompanyName;
    return record.FirstName + QLatin1Char(' ') + record.LastName;
}

QString GetContactPhone(const ContactRecord& record) {
    return record.workPhone.isEmpty() ? record.homePhone : record.workPhone;
}

QString GetContactEmail(const ContactRecord& record) {
    return record.workEmail.isEmpty() ? record.homeEmail : record.workEmail;
}

QString GetContactWebsite(const ContactRecord& record) {
    return record.workWebsite.isEmpty() ? record.homeWebsite : record.workWebsite;
}

int FindContactByDisplayName(const QString& name) {
    const int n = upperIndex();
    for (int i = 1; i <= n; ++i) {
        if (displayNameEquals(i, name)) {
            gCurrentIndex = i;
            return i;
        }
    }
    return 0;
}

int ContactIndexOfID(const QString& ID) {
    const int n = upperIndex();
    for (int i = 1; i <= n; ++i)
        if (gContacts.fieldEquals(i, cfID, ID)) return i;
    return 0;
}

int FindContact(const QString& ID, int start, int end, bool backward, const QString& text) {
    const int n = upperIndex();
    if (!ID.isEmpty()) {
        if (const int i = ContactIndexOfID(ID)) {
            gCurrentIndex = i;
            return i;
        }
        systemBeep();
        return 0;
    }
    const QString wanted = text.toUpper();
    // A start of 0 takes in element 0, the header record.
    if (start < 0) start = 1;
    if (end > n) end = n;
    QString buffer;
    ContactRecord scratch;
    const auto matches = [&](int i) { return holdsText(rowText(buffer, i, scratch), wanted); };
    if (backward) {
        for (int i = end; i >= start; --i) {
            if (matches(i)) return gCurrentIndex = i;
        }
    } else {
        for (int i = start; i <= end; ++i) {
            if (matches(i)) return gCurrentIndex = i;
        }
    }
    systemBeep();
    return 0;
}

int FindNthMatchingContact(QString& text, int n) {
    text = text.toUpper();
    const int last = upperIndex();
    int count = 0;
    QString buffer;
    ContactRecord scratch;
    for (int i = 1; i <= last; ++i) {
        if (!holdsText(rowText(buffer, i, scratch), text)) continue;
        if (++count == n) {
            gCurrentIndex = i;
            return i;
        }
    }
    systemBeep();
    return 0;
}

namespace {

// The word search: marks every contact and hands each match's index to onMatch, in table order.
template <typename OnMatch> int searchTable(QString& query, OnMatch&& onMatch) {
    query = query.toUpper();
    BusyCursor busy;
    QStringList words(10);
    const int wordCount = SplitWords(query, words);
    // Without words every contact matches, and its record text is needed only for the debug lines.
    const bool everyone = wordCount == 0 && gLogLevel < 1;
    const int n = upperIndex();
    int count = 0;
    QString buffer;
    ContactRecord scratch;
    for (int i = 1; i <= n; ++i) {
        if (!everyone && !holdsEveryWord(words, wordCount, rowText(buffer, i, scratch))) {
            gContacts.setField(i, cfIsSearchResult, markNo());
            continue;
        }
        ++count;
        onMatch(i);
        gContacts.setField(i, cfIsSearchResult, markYes());
    }
    return count;
}

} // namespace

int SearchContacts(QString& query, SearchResultList& resultList, bool selectLast) {
    const int count = searchTable(query, [&resultList](int i) { resultList.addResult(searchResultName(i)); });
    if (selectLast) resultList.selectEntry(count - 1);
    return count;
}

int SearchContacts(QString& query, QComboBox* resultList, bool selectLast) {
    if (!resultList) return searchTable(query, [](int) {});
    // The entries go into the box's model in one step, each with its contact's index and ID, made
    // from the row's fields: a million matches make no text or item each.
    SearchResultsModel& model = SearchResultsModel::of(*resultList);
    ContactTable::Fields row;
    row.want({cfID, cfKnownAs, cfCompanyName, cfFirstName, cfLastName});
    std::string name;
    std::string id;
    model.beginAppend();
    const int count = searchTable(query, [&](int i) {
        gContacts.fields(i, row);
        name.clear();
        if (!row.isEmpty(cfKnownAs)) {
            row.appendUtf8(cfKnownAs, name);
        } else if (!row.isEmpty(cfCompanyName)) {
            row.appendUtf8(cfCompanyName, name);
        } else {
            row.appendUtf8(cfFirstName, name);
            name.push_back(' ');
            row.appendUtf8(cfLastName, name);
        }
        id.clear();
        row.appendUtf8(cfID, id);
        model.appendEntry(i, name, id);
    });
    model.endAppend();
    if (selectLast) resultList->setCurrentIndex(count - 1);
    return count;
}

} // namespace tovik
