#include "ContactRecord.h"

#include "Platform.h"
#include "cLog.h"
#include "modLog.h"
#include "modString.h"

#include <QHash>
#include <algorithm>

namespace tovik {

namespace {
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
    return this->*kMembers[index];
}
const QString& ContactRecord::field(int index) const {
    return this->*kMembers[index];
}

QString contactFieldName(int index) {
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
    return byName.value(name, -1);
}

const std::array<int, kContactFieldCount>& contactLineOrder() {
    static const std::array<int, kContactFieldCount> order = [] {
        std::array<int, kContactFieldCount> o{};
        int n = 0;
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
        if (u <= 31 && (u == u'\r' || u == u'\n' || u == 31 || u == 0)) return true;
    }
    return false;
}

// DecodeLineBreaks of a piece of a line, built in one allocation: a load decodes every field of
// every contact.
QString decodedField(const QChar* text, qsizetype size) {
    qsizetype marks = 0;
    qsizetype feeds = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] == kLineBreakMark)
            ++marks;
        else if (text[i] == QLatin1Char('\n'))
            ++feeds;
    }
    if (marks == 0 && feeds == 0) return QString(text, size);
    QString out(size + marks - feeds, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c == kLineBreakMark) {
            *d++ = QLatin1Char('\r');
            *d++ = QLatin1Char('\n');
        } else if (c != QLatin1Char('\n')) {
            *d++ = c;
        }
    }
    return out;
}

void writeDebugLine(const QString& line) {
    // Level 1: at the shipped level 0 every save and search would copy the whole database into debug.log.
    if (gLogLevel < 1) return;
    QString file = platform::programFile(QStringLiteral("debug.log"));
    gLog.pimlog(file, QStringLiteral("FormatContactRecordToText = ") + line, 3, 1);
}
} // namespace

void parseContactLine(ContactRecord& record, const QString& line, const QString& separator,
                      const ContactRecord* previous) {
    const auto& members = contactLineMembers();
    int k = 0;
    if (!separator.isEmpty()) {
        const QChar sep = separator.at(0);
        const QChar* data = line.constData();
        qsizetype start = 0;
        for (; k < kContactFieldCount; ++k) {
            const qsizetype end = line.indexOf(sep, start);
            if (end < 0) break;
            QString& f = record.*members[k];
            const QStringView piece(data + start, end - start);
            if (piece.isEmpty())
                f.clear();
            else if (previous && piece == previous->*members[k])
                f = previous->*members[k]; // shared, not copied: flags, marks and groups repeat a lot
            else if (k == 0)
                f = piece.toString(); // ID is stored as it stands
            else
                f = decodedField(piece.data(), piece.size());
            start = end + 1;
        }
    }
    // A short line leaves the fields behind its last separator empty.
    for (; k < kContactFieldCount; ++k)
        (record.*members[k]).clear();
}

void ParseContactRecord(ContactRecord& record, const QString& line, const QString& separator) {
    parseContactLine(record, line, separator, nullptr);
}

void appendContactLine(QString& out, const ContactRecord& record, const QString& separator) {
    const auto& members = contactLineMembers();
    const qsizetype sepSize = separator.size();
    // Encoding never lengthens a field, so this is room enough.
    qsizetype room = kContactFieldCount * sepSize;
    for (const auto member : members)
        room += (record.*member).size();
    const qsizetype old = out.size();
    out.resize(old + room);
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
        for (qsizetype i = 0; i < n; ++i) {
            t[i] = s[i];
            low = std::min(low, s[i]);
        }
        if (k > 0 && low < 32 && needsEncoding(f)) {
            const QString encoded = EncodeLineBreaks(f);
            put(encoded.constData(), encoded.size());
        } else {
            d += n;
        }
        put(separator.constData(), sepSize);
    }
    out.resize(d - base);
}

QString FormatContactRecordToText(const ContactRecord& record, const QString& separator) {
    QString line;
    appendContactLine(line, record, separator);
    writeDebugLine(line);
    return line;
}

void logFormattedContactLine(const QString& line) {
    writeDebugLine(line);
}

ContactRecord GetContactHeaderRecord() {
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
