/*
 * Converts contact records to and from a single delimited text line, using tables of member
 * pointers so that each field can be reached by index, by name and by its position on the line.
 * kMembers and names() list the fields in index order, contactLineOrder permutes them into line
 * order, and contactLineMembers combines the two so that the parser and the writer both walk the
 * line's positions. parseContactLine makes one pass over a line to find separators, line-break
 * marks and LFs. It then chooses, field by field, whether to clear it, share the previous record's
 * string or copy the text, and all copied texts go into one FieldBlock allocation.
 * appendContactLine writes the fields in the same order and encodes line breaks in every field
 * except the first.
 */
#include "ContactRecord.h"

#include "Platform.h"
#include "cLog.h"
#include "modLog.h"
#include "modString.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace tovik {

namespace {
// Index order: entry i is the member for field index i, the same order as names(); field(),
// contactFieldName and the header record depend on the two tables staying in step.
constexpr QString ContactRecord::*kMembers[kContactFieldCount] = {&ContactRecord::ID,
                                                                  &ContactRecord::IsSearchResult,
                                                                  &ContactRecord::IsCurrent,
                                                                  &ContactRecord::IsCustomer,
                                                                  &ContactRecord::IsSupplier,
                                                                  &ContactRecord::IsGovernment,
                                                                  &ContactRecord::IsPersonal,
                                                                  &ContactRecord::Has1BeenContacted,
                                                                  &ContactRecord::Has2AskedForQuote,
                                                                  &ContactRecord::Has3BeenSentAQuote,
                                                                  &ContactRecord::Has4Ordered,
                                                                  &ContactRecord::Has5BeenSentProduct,
                                                                  &ContactRecord::Has6PaidForProduct,
                                                                  &ContactRecord::Has7FoundBugInProduct,
                                                                  &ContactRecord::Has8IsHappyWithProduct,
                                                                  &ContactRecord::Has9BeenAskedForReferrals,
                                                                  &ContactRecord::KnownAs,
                                                                  &ContactRecord::CustomerNo,
                                                                  &ContactRecord::ReferenceNo,
                                                                  &ContactRecord::FastestMethod,
                                                                  &ContactRecord::IQC,
                                                                  &ContactRecord::Pager,
                                                                  &ContactRecord::Network,
                                                                  &ContactRecord::logonID,
                                                                  &ContactRecord::cyberNick,
                                                                  &ContactRecord::Salutation,
                                                                  &ContactRecord::FirstName,
                                                                  &ContactRecord::LastName,
                                                                  &ContactRecord::MiddleName,
                                                                  &ContactRecord::homeName,
                                                                  &ContactRecord::homeStreet,
                                                                  &ContactRecord::homeSuburb,
                                                                  &ContactRecord::homeCity,
                                                                  &ContactRecord::homePostCode,
                                                                  &ContactRecord::homeState,
                                                                  &ContactRecord::homeCountry,
                                                                  &ContactRecord::homeNotes,
                                                                  &ContactRecord::homePhone,
                                                                  &ContactRecord::homeFax,
                                                                  &ContactRecord::homeMobile,
                                                                  &ContactRecord::homeEmail,
                                                                  &ContactRecord::homeWebsite,
                                                                  &ContactRecord::workBuilding,
                                                                  &ContactRecord::workStreet,
                                                                  &ContactRecord::workSuburb,
                                                                  &ContactRecord::workCity,
                                                                  &ContactRecord::workPostCode,
                                                                  &ContactRecord::workState,
                                                                  &ContactRecord::workCountry,
                                                                  &ContactRecord::workNotes,
                                                                  &ContactRecord::workPhone,
                                                                  &ContactRecord::workFax,
                                                                  &ContactRecord::workMobile,
                                                                  &ContactRecord::workEmail,
                                                                  &ContactRecord::workWebsite,
                                                                  &ContactRecord::ReferredBy,
                                                                  &ContactRecord::status,
                                                                  &ContactRecord::type,
                                                                  &ContactRecord::JobTitle,
                                                                  &ContactRecord::CompanyName,
                                                                  &ContactRecord::CompanyDept,
                                                                  &ContactRecord::CompanySect,
                                                                  &ContactRecord::CompanyNotes,
                                                                  &ContactRecord::Salary,
                                                                  &ContactRecord::JobStarted,
                                                                  &ContactRecord::JobFinished,
                                                                  &ContactRecord::FirstDate,
                                                                  &ContactRecord::FirstProductID,
                                                                  &ContactRecord::FirstPayment,
                                                                  &ContactRecord::LastPayment,
                                                                  &ContactRecord::LastProductID,
                                                                  &ContactRecord::LastDate,
                                                                  &ContactRecord::NextPayment,
                                                                  &ContactRecord::NextProductID,
                                                                  &ContactRecord::NextDate,
                                                                  &ContactRecord::Balance,
                                                                  &ContactRecord::JobToDoID,
                                                                  &ContactRecord::SpouseName,
                                                                  &ContactRecord::KidsNames,
                                                                  &ContactRecord::BirthDate,
                                                                  &ContactRecord::Interests,
                                                                  &ContactRecord::Comments};

// Field names by index, built on the first call; they also serve as the header record's texts and
// as the keys of contactFieldIndex.
const std::array<QString, kContactFieldCount>& names() {
    static const std::array<QString, kContactFieldCount> n = {QStringLiteral("ID"),
                                                              QStringLiteral("IsSearchResult"),
                                                              QStringLiteral("IsCurrent"),
                                                              QStringLiteral("IsCustomer"),
                                                              QStringLiteral("IsSupplier"),
                                                              QStringLiteral("IsGovernment"),
                                                              QStringLiteral("IsPersonal"),
                                                              QStringLiteral("Has1BeenContacted"),
                                                              QStringLiteral("Has2AskedForQuote"),
                                                              QStringLiteral("Has3BeenSentAQuote"),
                                                              QStringLiteral("Has4Ordered"),
                                                              QStringLiteral("Has5BeenSentProduct"),
                                                              QStringLiteral("Has6PaidForProduct"),
                                                              QStringLiteral("Has7FoundBugInProduct"),
                                                              QStringLiteral("Has8IsHappyWithProduct"),
                                                              QStringLiteral("Has9BeenAskedForReferrals"),
                                                              QStringLiteral("KnownAs"),
                                                              QStringLiteral("CustomerNo"),
                                                              QStringLiteral("ReferenceNo"),
                                                              QStringLiteral("FastestMethod"),
                                                              QStringLiteral("IQC"),
                                                              QStringLiteral("Pager"),
                                                              QStringLiteral("Network"),
                                                              QStringLiteral("logonID"),
                                                              QStringLiteral("cyberNick"),
                                                              QStringLiteral("Salutation"),
                                                              QStringLiteral("FirstName"),
                                                              QStringLiteral("LastName"),
                                                              QStringLiteral("MiddleName"),
                                                              QStringLiteral("homeName"),
                                                              QStringLiteral("homeStreet"),
                                                              QStringLiteral("homeSuburb"),
                                                              QStringLiteral("homeCity"),
                                                              QStringLiteral("homePostCode"),
                                                              QStringLiteral("homeState"),
                                                              QStringLiteral("homeCountry"),
                                                              QStringLiteral("homeNotes"),
                                                              QStringLiteral("homePhone"),
                                                              QStringLiteral("homeFax"),
                                                              QStringLiteral("homeMobile"),
                                                              QStringLiteral("homeEmail"),
                                                              QStringLiteral("homeWebsite"),
                                                              QStringLiteral("workBuilding"),
                                                              QStringLiteral("workStreet"),
                                                              QStringLiteral("workSuburb"),
                                                              QStringLiteral("workCity"),
                                                              QStringLiteral("workPostCode"),
                                                              QStringLiteral("workState"),
                                                              QStringLiteral("workCountry"),
                                                              QStringLiteral("workNotes"),
                                                              QStringLiteral("workPhone"),
                                                              QStringLiteral("workFax"),
                                                              QStringLiteral("workMobile"),
                                                              QStringLiteral("workEmail"),
                                                              QStringLiteral("workWebsite"),
                                                              QStringLiteral("ReferredBy"),
                                                              QStringLiteral("status"),
                                                              QStringLiteral("type"),
                                                              QStringLiteral("JobTitle"),
                                                              QStringLiteral("CompanyName"),
                                                              QStringLiteral("CompanyDept"),
                                                              QStringLiteral("CompanySect"),
                                                              QStringLiteral("CompanyNotes"),
                                                              QStringLiteral("Salary"),
                                                              QStringLiteral("JobStarted"),
                                                              QStringLiteral("JobFinished"),
                                                              QStringLiteral("FirstDate"),
                                                              QStringLiteral("FirstProductID"),
                                                              QStringLiteral("FirstPayment"),
                                                              QStringLiteral("LastPayment"),
                                                              QStringLiteral("LastProductID"),
                                                              QStringLiteral("LastDate"),
                                                              QStringLiteral("NextPayment"),
                                                              QStringLiteral("NextProductID"),
                                                              QStringLiteral("NextDate"),
                                                              QStringLiteral("Balance"),
                                                              QStringLiteral("JobToDoID"),
                                                              QStringLiteral("SpouseName"),
                                                              QStringLiteral("KidsNames"),
                                                              QStringLiteral("BirthDate"),
                                                              QStringLiteral("Interests"),
                                                              QStringLiteral("Comments")};
    return n;
}
} // namespace

// The member for each position on a line, built once on first use.
const std::array<QString ContactRecord::*, kContactFieldCount>& contactLineMembers() {
    static const std::array<QString ContactRecord::*, kContactFieldCount> members = [] {
        std::array<QString ContactRecord::*, kContactFieldCount> m{};
        for (int k = 0; k < kContactFieldCount; ++k)
            m[k] = kMembers[contactLineOrder()[k]];
        return m;
    }();
    return members;
}

QString& ContactRecord::field(int index) {
    // There is no range check here, unlike contactFieldName: index must be from 0 to
    // kContactFieldCount - 1.
    return this->*kMembers[index];
}
const QString& ContactRecord::field(int index) const {
    return this->*kMembers[index];
}

QString contactFieldName(int index) {
    // An out-of-range index gives a null QString.
    if (index < 0 || index >= kContactFieldCount) return QString();
    return names()[index];
}

int contactFieldIndex(const QString& name) {
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kContactFieldCount; ++i)
            h.insert(names()[i], i);
        return h;
    }();
    // An exact, case-sensitive match of the name; an unknown name gives -1.
    return byName.value(name, -1);
}

const std::array<int, kContactFieldCount>& contactLineOrder() {
    static const std::array<int, kContactFieldCount> order = [] {
        std::array<int, kContactFieldCount> o{};
        int n = 0;
        // Line order is ID first, then fields 16 to 81, then 1 and 2, then 4 to 15, and field 3
        // last; so line position 1 holds field 16, and the last position holds field 3.
        o[n++] = cfID;
        for (int i = 16; i <= 81; ++i)
            o[n++] = i;
        o[n++] = 1;
        o[n++] = 2;
        for (int i = 4; i <= 15; ++i)
            o[n++] = i;
        o[n++] = 3;
        return o;
    }();
    return order;
}

namespace {
// True when EncodeLineBreaks would change the text.
bool needsEncoding(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        // Only characters up to 31 can matter, so the cheap bound test comes before the four
        // comparisons.
        if (u <= 31 && (u == u'\r' || u == u'\n' || u == 31 || u == 0)) return true;
    }
    return false;
}

// The texts of one contacts-file line in a single allocation. Each text is a QString that points into
// the block and holds one reference on it, so the block lives as long as any text of it does. Every
// text is followed by a '\0' as QString data must be. A text that is changed while others share the
// block detaches like any shared QString; once it holds the block alone, Qt may change it in place,
// which touches no other live text.
class FieldBlock {
public:
    // Allocates chars UTF-16 units once; texts are cut from the front of the block one after
    // another and never move.
    explicit FieldBlock(qsizetype chars) : m_owner(QTypedArrayData<char16_t>::allocate(chars)) {
        m_next = m_owner.data();
        m_end = m_next + chars;
    }
    // Room for a text of up to size characters; size + 1 characters must be left.
    char16_t* room(qsizetype size) {
        // Strictly greater, because the '\0' that take() writes after the text needs one more
        // unit.
        Q_ASSERT(m_end - m_next > size);
        Q_UNUSED(size);
        return m_next;
    }
    // The text of size characters written at room().
    QString take(qsizetype size) {
        Q_ASSERT(m_end - m_next > size);
        m_next[size] = u'\0';
        QTypedArrayData<char16_t>* header = m_owner.d_ptr();
        // The QString built below adopts the header without adding a reference of its own, so one
        // is added here by hand; without it the block could be freed while texts still point into
        // it.
        header->ref(); // the reference the new text adopts
        QString text(QString::DataPointer(header, m_next, size));
        // Moves past the text and its '\0', so the next text starts right after them.
        m_next += size + 1;
        return text;
    }

private:
    // The block's own reference, dropped when parsing ends: the block is freed then if no text took it.
    QString::DataPointer m_owner;
    // The first free unit; m_end marks the end of the allocation.
    char16_t* m_next = nullptr;
    char16_t* m_end = nullptr;
};

// DecodeLineBreaks of a piece of a line into d: a line-break mark becomes CR LF, LF is dropped.
// Returns the decoded size.
qsizetype decodeInto(char16_t* d, const char16_t* text, qsizetype size) {
    // d must have room for size plus the number of marks minus the number of LFs, which is exactly
    // what parseContactLine reserves through growth.
    char16_t* const start = d;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[i];
        if (c == kLineBreakMark.unicode()) {
            *d++ = u'\r';
            *d++ = u'\n';
        } else if (c != u'\n') {
            *d++ = c;
        }
    }
    return d - start;
}

void writeDebugLine(const QString& line) {
    // Level 1: at the shipped level 0 every save and search would copy the whole database into debug.log.
    if (gLogLevel < 1) return;
    QString file = platform::programFile(QStringLiteral("debug.log"));
    gLog.pimlog(file, QStringLiteral("FormatContactRecordToText = ") + line, 3, 1);
}
} // namespace

// Fills record from line in line order; when previous is not null, a field equal to the same field
// of previous shares that string instead of taking new room.
void parseContactLine(ContactRecord& record, const QString& line, const QString& separator,
                      const ContactRecord* previous) {
    const auto& members = contactLineMembers();
    // QChar and char16_t are both 16-bit units, which lets the scan index raw UTF-16.
    const char16_t* const text = reinterpret_cast<const char16_t*>(line.constData());
    // One pass finds where each field ends and by how much decoding changes its size.
    int count = 0;
    // For each field: where its separator is, the net size change from decoding (+1 for each mark,
    // -1 for each LF), and whether decoding is needed at all.
    qsizetype ends[kContactFieldCount];
    qsizetype growth[kContactFieldCount];
    bool coded[kContactFieldCount];
    // With an empty separator no field is found, count stays 0, and every field is cleared at the
    // end.
    if (!separator.isEmpty()) {
        // Only the separator's first character is looked for.
        const char16_t sep = separator.at(0).unicode();
        const char16_t mark = kLineBreakMark.unicode();
        const qsizetype n = line.size();
        qsizetype marks = 0;
        qsizetype feeds = 0;
        // Takes note of a separator, mark or LF at i; false once the last field has ended.
        const auto see = [&](qsizetype i) {
            const char16_t c = text[i];
            if (c == sep) {
                ends[count] = i;
                // Example: the piece "a<mark>b\n" has size 4, one mark and one LF, so growth is 0,
                // and it decodes to "a\r\nb", still 4 units.
                growth[count] = marks - feeds;
                // True whenever either count is non-zero, even when they cancel to a growth of 0,
                // because decoding still changes the characters.
                coded[count] = marks + feeds > 0;
                marks = feeds = 0;
                // Scanning stops at the kContactFieldCount-th separator, and anything after it on
                // the line is ignored.
                return ++count < kContactFieldCount;
            }
            if (c == mark)
                ++marks;
            else if (c == u'\n')
                ++feeds;
            return true;
        };
        qsizetype i = 0;
        bool more = true;
#ifdef __SSE2__
        // Eight characters at a time: only the few that matter are looked at one by one.
        const __m128i seps = _mm_set1_epi16(short(sep));
        // The separator, mark and LF, each repeated in all eight 16-bit lanes.
        const __m128i marksV = _mm_set1_epi16(short(mark));
        const __m128i feedsV = _mm_set1_epi16(short(u'\n'));
        // Runs until see() reports the last field or fewer than eight characters remain; the
        // scalar loop below carries on from i.
        for (; more && i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
            // A matching lane has all 16 bits set, so movemask gives two bits per hit; clearing
            // the lowest bit twice moves to the next hit, and the lowest set bit halved is its
            // offset. For example, a hit in lane 3 sets bits 6 and 7, giving offset 3.
            const __m128i hits =
                _mm_or_si128(_mm_cmpeq_epi16(v, seps),
                             _mm_or_si128(_mm_cmpeq_epi16(v, marksV), _mm_cmpeq_epi16(v, feedsV)));
            // Two mask bits a character.
            for (unsigned mask = unsigned(_mm_movemask_epi8(hits)); mask && more;
                 mask &= mask - 1, mask &= mask - 1)
                more = see(i + (std::countr_zero(mask) >> 1));
        }
#endif
        // Finishes what the vector loop left, or scans the whole line without SSE2. Characters
        // after the last separator form no field, so a line's last field counts only when a
        // separator follows it.
        for (; more && i < n; ++i) {
            const char16_t c = text[i];
            if (c == sep || c == mark || c == u'\n') more = see(i);
        }
    }

    // Which fields need text of their own, and how much. ID is stored as it stands.
    enum class Source : unsigned char { Empty, Previous, Own };
    Source sources[kContactFieldCount];
    qsizetype room = 0;
    qsizetype start = 0;
    for (int k = 0; k < count; ++k) {
        // start begins at 0 and moves past each separator, so size is the raw length of field k.
        const qsizetype size = ends[k] - start;
        if (size == 0) {
            sources[k] = Source::Empty;
        } else if (previous && QStringView(text + start, size) == previous->*members[k]) {
            // Shared, not copied: flags, marks and groups repeat a lot. Equal to a decoded text, the
            // piece holds nothing to decode.
            sources[k] = Source::Previous;
        } else {
            sources[k] = Source::Own;
            // Room is the decoded size plus one unit for the '\0'; field 0 is not decoded, so its
            // raw size is used.
            room += size + (k > 0 && coded[k] ? growth[k] : 0) + 1;
        }
        // Moves past the one-character separator.
        start = ends[k] + 1;
    }

    std::optional<FieldBlock> block;
    // No block is made when every field is empty or shared; otherwise a single allocation of
    // exactly room units holds all the copied texts.
    if (room > 0) block.emplace(room);
    start = 0;
    for (int k = 0; k < count; ++k) {
        // Members are reached through the line-order table, so k here is a position on the line,
        // not a field index.
        QString& f = record.*members[k];
        const qsizetype size = ends[k] - start;
        const char16_t* const piece = text + start;
        start = ends[k] + 1;
        if (sources[k] == Source::Empty) {
            f.clear();
        } else if (sources[k] == Source::Previous) {
            f = previous->*members[k];
        } else if (k == 0 || !coded[k]) {
            // Field 0, and any field with neither marks nor LFs, is copied raw into the block.
            std::copy_n(piece, size, block->room(size));
            f = block->take(size);
        } else if (size + growth[k] == 0) {
            f = QString(qsizetype(0), Qt::Uninitialized); // a piece of only LFs: empty, not null
        } else {
            // Decoding writes exactly size + growth units, the room reserved earlier for this
            // field.
            const qsizetype decoded = size + growth[k];
            f = block->take(decodeInto(block->room(decoded), piece, size));
        }
    }
    // A short line leaves the fields behind its last separator empty.
    for (int k = count; k < kContactFieldCount; ++k)
        (record.*members[k]).clear();
}

void ParseContactRecord(ContactRecord& record, const QString& line, const QString& separator) {
    // With no previous record, every non-empty field gets its own copy in the block.
    parseContactLine(record, line, separator, nullptr);
}

// Appends to out rather than replacing it, so several records can go into one buffer; every field,
// the last one included, is followed by the separator, which parseContactLine needs in order to
// see that field.
void appendContactLine(QString& out, const ContactRecord& record, const QString& separator) {
    const auto& members = contactLineMembers();
    const qsizetype sepSize = separator.size();
    // Encoding never lengthens a field, so this is room enough.
    qsizetype room = kContactFieldCount * sepSize;
    for (const auto member : members)
        room += (record.*member).size();
    // The buffer is grown once to this upper bound and cut back to what was actually written at
    // the end.
    const qsizetype old = out.size();
    out.resize(old + room);
    // Taken after the resize, since growing may move the buffer.
    QChar* const base = out.data();
    QChar* d = base + old;
    const auto put = [&d](const QChar* text, qsizetype size) {
        std::copy_n(text, size, d);
        d += size;
    };
    for (int k = 0; k < kContactFieldCount; ++k) {
        const QString& f = record.*members[k];
        const qsizetype n = f.size();
        const char16_t* s = reinterpret_cast<const char16_t*>(f.constData());
        char16_t* t = reinterpret_cast<char16_t*>(d);
        // Copy, and look out for the characters that the encoding changes (all below 32).
        char16_t low = 0xFFFF;
        // Copies each field straight into place while finding its smallest character; when the
        // field needs encoding, the encoded text is written over that copy from the same start.
        for (qsizetype i = 0; i < n; ++i) {
            t[i] = s[i];
            low = std::min(low, s[i]);
        }
        // Field 0 is never encoded, which matches the parser never decoding it; encoded text is
        // never longer than the raw text, so it fits over the copy.
        if (k > 0 && low < 32 && needsEncoding(f)) {
            const QString encoded = EncodeLineBreaks(f);
            put(encoded.constData(), encoded.size());
        } else {
            d += n;
        }
        put(separator.constData(), sepSize);
    }
    // Drops the unused part of the bound, which is left wherever encoding removed characters.
    out.resize(d - base);
}

QString FormatContactRecordToText(const ContactRecord& record, const QString& separator) {
    QString line;
    appendContactLine(line, record, separator);
    // Writes to debug.log only when gLogLevel is 1 or more.
    writeDebugLine(line);
    return line;
}

// For callers that build a line with appendContactLine themselves, so debug.log receives it just
// as FormatContactRecordToText would write it.
void logFormattedContactLine(const QString& line) {
    writeDebugLine(line);
}

ContactRecord GetContactHeaderRecord() {
    // Built once, and each call returns a copy; every field holds its own name except
    // CompanyNotes, which is left empty.
    static const ContactRecord header = [] {
        ContactRecord h;
        for (int i = 0; i < kContactFieldCount; ++i) {
            if (i != cfCompanyNotes) h.field(i) = names()[i];
        }
        return h;
    }();
    return header;
}

ContactRecord GetEmptyContactRecord() {
    return ContactRecord();
}

void CopyContactRecord(ContactRecord& destination, const ContactRecord& source) {
    destination = source;
}

} // namespace tovik
