#include "ContactRecord.h"

#include "Platform.h"
#include "cLog.h"
#include "modLog.h"
#include "modString.h"

#include <QHash>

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

void ParseContactRecord(ContactRecord& record, const QString& line, const QString& separator) {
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
            if (end == start)
                f.clear();
            else if (k == 0)
                f = QString(data + start, end - start); // ID is stored as it stands
            else
                f = decodedField(data + start, end - start);
            start = end + 1;
        }
    }
    // A short line leaves the fields behind its last separator empty.
    for (; k < kContactFieldCount; ++k)
        (record.*members[k]).clear();
}

void appendContactLine(QString& out, const ContactRecord& record, const QString& separator) {
    const auto& members = contactLineMembers();
    qsizetype size = out.size() + kContactFieldCount * separator.size();
    for (int i = 0; i < kContactFieldCount; ++i)
        size += record.field(i).size();
    out.reserve(size);
    out += record.ID;
    out += separator;
    for (int k = 1; k < kContactFieldCount; ++k) {
        const QString& f = record.*members[k];
        if (!f.isEmpty()) {
            if (needsEncoding(f))
                out += EncodeLineBreaks(f);
            else
                out += f;
        }
        out += separator;
    }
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
