#include "ContactTable.h"

#include "TextCodec.h"
#include "modString.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tovik {

namespace {

constexpr char kSeparator = 31;
constexpr char kMark = 30; // the line-break mark

// The position of each field in a contacts-file line.
const std::array<int, kContactFieldCount>& linePositions() {
    static const std::array<int, kContactFieldCount> positions = [] {
        std::array<int, kContactFieldCount> p{};
        const auto& order = contactLineOrder();
        for (int k = 0; k < kContactFieldCount; ++k)
            p[order[k]] = k;
        return p;
    }();
    return positions;
}

// Whether the record parsed from the line formats back to the very same line: every field followed
// by a separator, nothing after the last, and none of the characters that parsing decodes or
// formatting drops (CR, LF and NUL; the line-break mark is decoded and encoded back).
bool formatsBackToItself(const QString& line) {
    const qsizetype n = line.size();
    if (n < kContactFieldCount || line.at(n - 1).unicode() != char16_t(kSeparator)) return false;
    qsizetype separators = 0;
    for (QChar c : line) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n' || u == 0) return false;
        separators += u == char16_t(kSeparator);
    }
    return separators == kContactFieldCount;
}

// The same for the bytes of a line, in one pass that also tells whether they are all ASCII. The
// characters looked for are ASCII, which no byte of a longer UTF-8 sequence is.
bool bytesFormatBack(QByteArrayView line, bool& ascii) {
    const qsizetype n = line.size();
    const auto* s = reinterpret_cast<const unsigned char*>(line.data());
    qsizetype separators = 0;
    unsigned char high = 0;
    bool bad = false;
    qsizetype i = 0;
#ifdef __SSE2__
    // Sixteen bytes at a time; separators are counted in byte lanes, summed before a lane can overflow.
    const __m128i sep = _mm_set1_epi8(kSeparator);
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    __m128i counts = zero;
    __m128i badSeen = zero;
    __m128i highSeen = zero;
    int round = 0;
    const auto addCounts = [&] {
        const __m128i sums = _mm_sad_epu8(counts, zero);
        separators += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
        counts = zero;
        round = 0;
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(v, sep));
        badSeen = _mm_or_si128(badSeen, _mm_or_si128(_mm_cmpeq_epi8(v, cr),
                                                     _mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, zero))));
        highSeen = _mm_or_si128(highSeen, v);
        if (++round == 255) addCounts();
    }
    addCounts();
    bad = _mm_movemask_epi8(badSeen) != 0;
    high = _mm_movemask_epi8(highSeen) != 0 ? 0x80 : 0;
#endif
    for (; i < n; ++i) {
        const unsigned char c = s[i];
        separators += c == kSeparator;
        bad |= (c == '\r') | (c == '\n') | (c == 0);
        high |= c;
    }
    ascii = (high & 0x80) == 0;
    return n >= kContactFieldCount && s[n - 1] == kSeparator && separators == kContactFieldCount && !bad;
}

// Text that can go into a line as it stands: nothing that formatting would encode or drop, no mark
// that reading would turn into a line break, and nothing that UTF-8 cannot hold.
bool plainText(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 32 || c.isSurrogate()) return false;
    }
    return true;
}

bool hasSurrogate(const QString& text) {
    for (QChar c : text) {
        if (c.isSurrogate()) return true;
    }
    return false;
}

bool isAscii(QByteArrayView bytes) {
    unsigned char high = 0;
    for (char c : bytes)
        high |= static_cast<unsigned char>(c);
    return (high & 0x80) == 0;
}

// Well-formed UTF-8 (what QByteArrayView::isValidUtf8 accepts), passing over ASCII sixteen bytes at a
// time: a line holds few other characters.
bool wellFormedUtf8(QByteArrayView bytes) {
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
#ifdef __SSE2__
        if (i + 16 <= n && _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))) == 0) {
            i += 16;
            continue;
        }
#endif
        const unsigned char c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow and the range of the first of them.
        int more = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c == 0xE0) {
            more = 2;
            low = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            more = 2;
        } else if (c == 0xED) {
            more = 2;
            high = 0x9F; // not a surrogate
        } else if (c == 0xF0) {
            more = 3;
            low = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            more = 3;
        } else if (c == 0xF4) {
            more = 3;
            high = 0x8F; // not beyond U+10FFFF
        } else {
            return false;
        }
        if (n - i - 1 < more || s[i + 1] < low || s[i + 1] > high) return false;
        for (int k = 2; k <= more; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
        }
        i += more + 1;
    }
    return true;
}

// The field text of a piece of a kept line: its line-break marks read as CR LF (never for ID).
QString pieceText(QByteArrayView piece, bool decodeBreaks) {
    const QString text = isAscii(piece) ? QString::fromLatin1(piece) : textOfUtf8(piece);
    if (!decodeBreaks || !piece.contains(kMark)) return text;
    return DecodeLineBreaks(text);
}

// The same, UTF-8 encoded, appended to out: the piece's bytes with each mark as CR LF.
void appendPieceUtf8(QByteArrayView piece, bool decodeBreaks, std::string& out) {
    if (!decodeBreaks || std::memchr(piece.data(), kMark, size_t(piece.size())) == nullptr) {
        out.append(piece.data(), size_t(piece.size()));
        return;
    }
    for (char c : piece) {
        if (c == kMark)
            out.append("\r\n", 2);
        else
            out.push_back(c);
    }
}

void appendUtf8(const QString& text, std::string& out) {
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), size_t(utf8.size()));
}

} // namespace

QString textOfUtf8(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    // A byte-order mark inside a line is text: the decoder would drop one at the start of a piece.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

ContactTable::ContactTable(qsizetype count) {
    resize(count);
}

ContactTable::ContactTable(qsizetype count, const ContactRecord& value) {
    m_rows.reserve(size_t(std::max<qsizetype>(count, 0)));
    for (qsizetype i = 0; i < count; ++i)
        append(value);
}

ContactTable::ContactTable(std::initializer_list<ContactRecord> records) {
    m_rows.reserve(records.size());
    for (const ContactRecord& r : records)
        append(r);
}

ContactTable::ContactTable(const QVector<ContactRecord>& records) {
    append(records);
}

ContactTable::ContactTable(const ContactTable& other) {
    *this = other;
}

ContactTable& ContactTable::operator=(const ContactTable& other) {
    if (this == &other) return *this;
    // Blocks and own lines are shared with the other table; a change made in place checks first.
    std::vector<Row> rows(other.m_rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& from = other.m_rows[i];
        Row& to = rows[i];
        to.own = from.own;
        to.offset = from.offset;
        to.size = from.size;
        to.block = from.block;
        if (from.record) to.record = std::make_unique<ContactRecord>(*from.record);
    }
    m_blocks = other.m_blocks;
    m_rows = std::move(rows);
    return *this;
}

void ContactTable::resize(qsizetype count) {
    m_rows.resize(size_t(std::max<qsizetype>(count, 0)));
}

void ContactTable::append(const ContactRecord& value) {
    Row row;
    row.record = std::make_unique<ContactRecord>(value);
    m_rows.push_back(std::move(row));
}

void ContactTable::append(ContactRecord&& value) {
    Row row;
    row.record = std::make_unique<ContactRecord>(std::move(value));
    m_rows.push_back(std::move(row));
}

void ContactTable::append(const QVector<ContactRecord>& values) {
    m_rows.reserve(m_rows.size() + size_t(values.size()));
    for (const ContactRecord& r : values)
        append(r);
}

ContactRecord& ContactTable::emplaceBack() {
    Row row;
    row.record = std::make_unique<ContactRecord>();
    m_rows.push_back(std::move(row));
    return *m_rows.back().record;
}

void ContactTable::remove(qsizetype i) {
    if (i >= 0 && i < size()) m_rows.erase(m_rows.begin() + i);
}

QVector<ContactRecord> ContactTable::mid(qsizetype pos, qsizetype length) const {
    QVector<ContactRecord> out;
    const qsizetype end = length < 0 ? size() : std::min(size(), pos + length);
    ContactRecord scratch;
    for (qsizetype i = std::max<qsizetype>(pos, 0); i < end; ++i)
        out.append(view(i, scratch));
    return out;
}

bool ContactTable::operator==(const ContactTable& other) const {
    if (size() != other.size()) return false;
    ContactRecord a;
    ContactRecord b;
    for (qsizetype i = 0; i < size(); ++i) {
        if (!(view(i, a) == other.view(i, b))) return false;
    }
    return true;
}

QByteArrayView ContactTable::bytes(const Row& row) const {
    if (row.block >= 0) return QByteArrayView(m_blocks[size_t(row.block)].constData() + row.offset, row.size);
    return QByteArrayView(row.own);
}

char* ContactTable::writableBytes(Row& row) {
    if (row.block >= 0) {
        QByteArray& block = m_blocks[size_t(row.block)];
        return block.isDetached() ? block.data() + row.offset : nullptr;
    }
    return row.own.isDetached() ? row.own.data() : nullptr;
}

void ContactTable::keepBytes(Row& row, QByteArrayView line) {
    if (!m_blocks.empty()) {
        const QByteArray& block = m_blocks.back();
        const char* const begin = block.constData();
        if (line.data() >= begin && line.data() + line.size() <= begin + block.size()) {
            row.block = int(m_blocks.size()) - 1;
            row.offset = line.data() - begin;
            row.size = line.size();
            return;
        }
    }
    row.own = line.toByteArray();
}

void ContactTable::adoptBlock(const QByteArray& bytes) {
    m_blocks.push_back(bytes);
}

void ContactTable::appendLine(QString line) {
    Row row;
    if (formatsBackToItself(line) && !hasSurrogate(line)) {
        row.own = line.toUtf8();
    } else {
        row.record = std::make_unique<ContactRecord>();
        ParseContactRecord(*row.record, line, contactFileSeparator());
    }
    m_rows.push_back(std::move(row));
}

void ContactTable::appendLine(QByteArrayView line) {
    bool ascii = true;
    const bool formatsBack = bytesFormatBack(line, ascii);
    // Only UTF-8 is kept as it stands, and not with a byte-order mark at its start, which reading
    // drops; other lines read as the line reader decodes them.
    static constexpr char kBom[] = "\xEF\xBB\xBF";
    if (!ascii && (!wellFormedUtf8(line) || line.startsWith(QByteArrayView(kBom, 3)))) {
        appendLine(decodeLine(line));
        return;
    }
    Row row;
    if (formatsBack) {
        keepBytes(row, line);
    } else {
        row.record = std::make_unique<ContactRecord>();
        ParseContactRecord(*row.record, ascii ? QString::fromLatin1(line) : textOfUtf8(line),
                           contactFileSeparator());
    }
    m_rows.push_back(std::move(row));
}

bool ContactTable::lineBytes(qsizetype i, QByteArrayView& out) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return false;
    const QByteArrayView b = bytes(row);
    if (b.isEmpty()) return false;
    out = b;
    return true;
}

const QString* ContactTable::line(qsizetype i) const {
    QByteArrayView b;
    if (!lineBytes(i, b)) return nullptr;
    m_lineText = textOfUtf8(b);
    return &m_lineText;
}

ContactRecord& ContactTable::record(qsizetype i) const {
    Row& row = m_rows[size_t(i)];
    if (!row.record) {
        auto r = std::make_unique<ContactRecord>();
        const QByteArrayView b = bytes(row);
        if (!b.isEmpty()) ParseContactRecord(*r, textOfUtf8(b), contactFileSeparator());
        row.record = std::move(r);
        row.own = QByteArray();
        row.block = -1;
        row.offset = row.size = 0;
    }
    return *row.record;
}

const ContactRecord& ContactTable::view(qsizetype i, ContactRecord& scratch) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return *row.record;
    const QByteArrayView b = bytes(row);
    if (b.isEmpty())
        scratch = ContactRecord();
    else
        ParseContactRecord(scratch, textOfUtf8(b), contactFileSeparator());
    return scratch;
}

bool ContactTable::span(QByteArrayView line, ContactField f, qsizetype& start, qsizetype& size) {
    const int position = linePositions()[f];
    const qsizetype n = line.size();
    const char* const chars = line.data();
    // From whichever end is nearer; every field of a kept line ends in a separator. Fields are short,
    // so a plain loop beats a search call per separator.
    if (position < kContactFieldCount / 2) {
        qsizetype at = 0;
        for (int k = 0; k < position; ++at) {
            if (at >= n) return false;
            k += chars[at] == kSeparator;
        }
        qsizetype end = at;
        while (end < n && chars[end] != kSeparator)
            ++end;
        if (end >= n) return false;
        start = at;
        size = end - at;
        return true;
    }
    // Back from the last field's separator, which ends the line.
    qsizetype at = n - 1;
    qsizetype end = -1;
    for (int k = kContactFieldCount; k > position;) {
        if (at < 0) return false;
        if (chars[at] == kSeparator && --k == position) end = at;
        --at;
    }
    while (at >= 0 && chars[at] != kSeparator)
        --at;
    start = at + 1;
    size = end - start;
    return true;
}

QString ContactTable::field(qsizetype i, ContactField f) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return row.record->field(f);
    const QByteArrayView b = bytes(row);
    qsizetype start = 0;
    qsizetype n = 0;
    if (b.isEmpty() || !span(b, f, start, n)) return QString();
    return pieceText(b.sliced(start, n), f != cfID);
}

bool ContactTable::fieldIsEmpty(qsizetype i, ContactField f) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return row.record->field(f).isEmpty();
    const QByteArrayView b = bytes(row);
    qsizetype start = 0;
    qsizetype n = 0;
    return b.isEmpty() || !span(b, f, start, n) || n == 0;
}

namespace {
// Whether a piece of a kept line reads as text.
bool pieceEquals(QByteArrayView piece, bool decodeBreaks, QStringView text) {
    if (piece.size() == text.size() && isAscii(piece) && !(decodeBreaks && piece.contains(kMark))) {
        for (qsizetype k = 0; k < piece.size(); ++k) {
            if (char16_t(static_cast<unsigned char>(piece[k])) != text[k].unicode()) return false;
        }
        return true;
    }
    // A piece as long as the text in ASCII without marks differs from it at some character anyway.
    if (isAscii(piece) && !(decodeBreaks && piece.contains(kMark))) return false;
    return pieceText(piece, decodeBreaks) == text;
}
} // namespace

bool ContactTable::fieldEquals(qsizetype i, ContactField f, QStringView text) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return row.record->field(f) == text;
    const QByteArrayView b = bytes(row);
    qsizetype start = 0;
    qsizetype n = 0;
    if (b.isEmpty() || !span(b, f, start, n)) return text.isEmpty();
    return pieceEquals(b.sliced(start, n), f != cfID, text);
}

void ContactTable::setField(qsizetype i, ContactField f, const QString& text) {
    Row& row = m_rows[size_t(i)];
    const QByteArrayView b = row.record ? QByteArrayView() : bytes(row);
    qsizetype start = 0;
    qsizetype n = 0;
    if (!b.isEmpty() && plainText(text) && span(b, f, start, n)) {
        // A short ASCII text (a search mark, an ID) needs no UTF-8 copy on the heap: searches set a
        // mark on every row.
        char ascii[24];
        QByteArray heap;
        QByteArrayView utf8;
        if (text.size() <= qsizetype(sizeof ascii) &&
            std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            for (qsizetype k = 0; k < text.size(); ++k)
                ascii[k] = char(text.at(k).unicode());
            utf8 = QByteArrayView(ascii, text.size());
        } else {
            heap = text.toUtf8();
            utf8 = heap;
        }
        if (b.sliced(start, n) == utf8) return;
        // The same size (a search mark, an ID) is written into the line where it lies.
        if (utf8.size() == n) {
            if (char* writable = writableBytes(row)) {
                std::memcpy(writable + start, utf8.constData(), size_t(n));
                return;
            }
        }
        QByteArray changed;
        changed.reserve(b.size() - n + utf8.size());
        changed.append(b.first(start)).append(utf8).append(b.sliced(start + n));
        row.own = std::move(changed);
        row.block = -1;
        row.offset = row.size = 0;
        return;
    }
    record(i).field(f) = text;
}

void ContactTable::fields(qsizetype i, Fields& out) const {
    const Row& row = m_rows[size_t(i)];
    out.m_record = row.record.get();
    out.m_line = nullptr;
    if (row.record) return;
    const QByteArrayView b = bytes(row);
    if (b.isEmpty()) {
        static const ContactRecord empty;
        out.m_record = &empty;
        return;
    }
    out.m_line = b.data();
    out.m_size = b.size();
    out.m_known = 0;
    out.m_scanned = 0;
}

ContactTable::Fields::Fields() {
    for (int k = 0; k <= kContactFieldCount; ++k)
        m_nextWanted[k] = k;
}

void ContactTable::Fields::want(const std::vector<ContactField>& fields) {
    bool wanted[kContactFieldCount + 1] = {};
    // A field lies between the separator before it and its own.
    for (ContactField f : fields) {
        const int position = linePositions()[f];
        wanted[position] = true;
        if (position > 0) wanted[position - 1] = true;
    }
    wanted[kContactFieldCount] = true;
    for (int k = kContactFieldCount; k >= 0; --k)
        m_nextWanted[k] = wanted[k] ? k : m_nextWanted[k + 1];
}

namespace {
int bitsIn16(unsigned mask) {
    static const auto counts = [] {
        std::array<unsigned char, 256> c{};
        for (int i = 0; i < 256; ++i)
            c[size_t(i)] = static_cast<unsigned char>(std::popcount(unsigned(i)));
        return c;
    }();
    return counts[mask & 0xFF] + counts[(mask >> 8) & 0xFF];
}
} // namespace

QByteArrayView ContactTable::Fields::piece(ContactField f) const {
    // A kept line holds exactly one separator after each field, the last ending the line.
    const int position = linePositions()[f];
    const char* const s = m_line;
    if (position >= kContactFieldCount - 16) {
        // The flags and marks at the end are short: back from the line's end.
        qsizetype at = m_size - 1;
        for (int k = kContactFieldCount - 1; k > position; --k) {
            --at;
            while (s[at] != kSeparator)
                --at;
        }
        qsizetype before = at - 1;
        while (before >= 0 && s[before] != kSeparator)
            --before;
        return QByteArrayView(s + before + 1, at - before - 1);
    }
    const bool wanted = m_nextWanted[position] == position && (position == 0 || m_nextWanted[position - 1] == position - 1);
    if (!wanted) {
        qsizetype start = 0;
        qsizetype size = 0;
        span(QByteArrayView(s, m_size), f, start, size);
        return QByteArrayView(s + start, size);
    }
    // Sixteen bytes at a time; only a step that holds a wanted separator notes where its separators are.
    int known = m_known;
    qsizetype at = m_scanned;
    while (known <= position) {
        unsigned mask = 0;
#ifdef __SSE2__
        if (at + 16 <= m_size) {
            mask = unsigned(_mm_movemask_epi8(
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at)), _mm_set1_epi8(kSeparator))));
        } else
#endif
        {
            for (int j = 0; j < 16 && at + j < m_size; ++j)
                mask |= unsigned(s[at + j] == kSeparator) << j;
        }
        const int count = bitsIn16(mask);
        if (m_nextWanted[known] < known + count) {
            for (; mask; mask &= mask - 1)
                m_ends[known++] = at + std::countr_zero(mask);
        } else {
            known += count;
        }
        at += 16;
    }
    m_known = known;
    m_scanned = at;
    const qsizetype start = position == 0 ? 0 : m_ends[position - 1] + 1;
    return QByteArrayView(s + start, m_ends[position] - start);
}

bool ContactTable::Fields::isEmpty(ContactField f) const {
    return m_line ? piece(f).isEmpty() : m_record->field(f).isEmpty();
}

bool ContactTable::Fields::equals(ContactField f, QStringView text) const {
    return m_line ? pieceEquals(piece(f), f != cfID, text) : m_record->field(f) == text;
}

void ContactTable::Fields::appendUtf8(ContactField f, std::string& out) const {
    if (m_line)
        appendPieceUtf8(piece(f), f != cfID, out);
    else
        tovik::appendUtf8(m_record->field(f), out);
}

QString ContactTable::Fields::text(ContactField f) const {
    return m_line ? pieceText(piece(f), f != cfID) : m_record->field(f);
}

void ContactTable::reorder(qsizetype low, const std::vector<int>& order) {
    std::vector<Row> moved;
    moved.reserve(order.size());
    for (int from : order)
        moved.push_back(std::move(m_rows[size_t(from)]));
    for (size_t k = 0; k < moved.size(); ++k)
        m_rows[size_t(low) + k] = std::move(moved[k]);
}

} // namespace tovik
