#include "ContactTable.h"

#include "modString.h"

#include <array>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tovik {

namespace {

constexpr char16_t kSeparator = 31;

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
    if (n < kContactFieldCount || line.at(n - 1).unicode() != kSeparator) return false;
    const char16_t* s = reinterpret_cast<const char16_t*>(line.constData());
    qsizetype separators = 0;
    bool bad = false;
    qsizetype i = 0;
#ifdef __SSE2__
    // Eight characters at a time: separators counted from the comparison mask, the others only noted.
    const __m128i sep = _mm_set1_epi16(short(kSeparator));
    const __m128i cr = _mm_set1_epi16(short(u'\r'));
    const __m128i lf = _mm_set1_epi16(short(u'\n'));
    const __m128i nul = _mm_setzero_si128();
    __m128i badSeen = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        separators += std::popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(v, sep)))) / 2;
        badSeen = _mm_or_si128(badSeen,
                               _mm_or_si128(_mm_cmpeq_epi16(v, cr),
                                            _mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, nul))));
    }
    bad = _mm_movemask_epi8(badSeen) != 0;
#endif
    for (; i < n; ++i) {
        const char16_t c = s[i];
        separators += c == kSeparator;
        bad |= (c == u'\r') | (c == u'\n') | (c == 0);
    }
    return separators == kContactFieldCount && !bad;
}

// Text that can go into a line as it stands: nothing that formatting would encode or drop, and no
// mark that reading would turn into a line break.
bool plainText(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 32) return false;
    }
    return true;
}

} // namespace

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
    std::vector<Row> rows(other.m_rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& from = other.m_rows[i];
        rows[i].line = from.line;
        if (from.record) rows[i].record = std::make_unique<ContactRecord>(*from.record);
    }
    m_rows = std::move(rows);
    return *this;
}

void ContactTable::resize(qsizetype count) {
    m_rows.resize(size_t(std::max<qsizetype>(count, 0)));
}

void ContactTable::append(const ContactRecord& value) {
    m_rows.push_back(Row{QString(), std::make_unique<ContactRecord>(value)});
}

void ContactTable::append(ContactRecord&& value) {
    m_rows.push_back(Row{QString(), std::make_unique<ContactRecord>(std::move(value))});
}

void ContactTable::append(const QVector<ContactRecord>& values) {
    m_rows.reserve(m_rows.size() + size_t(values.size()));
    for (const ContactRecord& r : values)
        append(r);
}

ContactRecord& ContactTable::emplaceBack() {
    m_rows.push_back(Row{QString(), std::make_unique<ContactRecord>()});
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

void ContactTable::appendLine(QString line) {
    if (formatsBackToItself(line)) {
        m_rows.push_back(Row{std::move(line), nullptr});
        return;
    }
    auto r = std::make_unique<ContactRecord>();
    ParseContactRecord(*r, line, contactFileSeparator());
    m_rows.push_back(Row{QString(), std::move(r)});
}

const QString* ContactTable::line(qsizetype i) const {
    const Row& row = m_rows[size_t(i)];
    return row.record || row.line.isEmpty() ? nullptr : &row.line;
}

ContactRecord& ContactTable::record(qsizetype i) const {
    Row& row = m_rows[size_t(i)];
    if (!row.record) {
        auto r = std::make_unique<ContactRecord>();
        if (!row.line.isEmpty()) ParseContactRecord(*r, row.line, contactFileSeparator());
        row.record = std::move(r);
        row.line = QString();
    }
    return *row.record;
}

const ContactRecord& ContactTable::view(qsizetype i, ContactRecord& scratch) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return *row.record;
    if (row.line.isEmpty())
        scratch = ContactRecord();
    else
        ParseContactRecord(scratch, row.line, contactFileSeparator());
    return scratch;
}

bool ContactTable::span(const QString& line, ContactField f, qsizetype& start, qsizetype& size) {
    const int position = linePositions()[f];
    const qsizetype n = line.size();
    const char16_t* const chars = reinterpret_cast<const char16_t*>(line.constData());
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
    qsizetype start = 0;
    qsizetype n = 0;
    if (row.line.isEmpty() || !span(row.line, f, start, n)) return QString();
    const QString text = row.line.mid(start, n);
    if (f == cfID || !text.contains(kLineBreakMark)) return text;
    return DecodeLineBreaks(text);
}

bool ContactTable::fieldIsEmpty(qsizetype i, ContactField f) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return row.record->field(f).isEmpty();
    qsizetype start = 0;
    qsizetype n = 0;
    return row.line.isEmpty() || !span(row.line, f, start, n) || n == 0;
}

bool ContactTable::fieldEquals(qsizetype i, ContactField f, QStringView text) const {
    const Row& row = m_rows[size_t(i)];
    if (row.record) return row.record->field(f) == text;
    qsizetype start = 0;
    qsizetype n = 0;
    if (row.line.isEmpty() || !span(row.line, f, start, n)) return text.isEmpty();
    const QStringView piece = QStringView(row.line).mid(start, n);
    if (f != cfID && piece.contains(kLineBreakMark)) return DecodeLineBreaks(piece.toString()) == text;
    return piece == text;
}

void ContactTable::setField(qsizetype i, ContactField f, const QString& text) {
    Row& row = m_rows[size_t(i)];
    qsizetype start = 0;
    qsizetype n = 0;
    if (!row.record && !row.line.isEmpty() && plainText(text) && span(row.line, f, start, n)) {
        if (QStringView(row.line).mid(start, n) != text) row.line.replace(start, n, text);
        return;
    }
    record(i).field(f) = text;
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
