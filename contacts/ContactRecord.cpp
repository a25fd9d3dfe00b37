#include "ContactRecord.h"

#include <QHash>

namespace tovik {

namespace {
constexpr QString ContactRecord::*kMembers[kContactFieldCount] = {
    &ContactRecord::ID,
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
    &ContactRecord::Comments
};

const std::array<QString, kContactFieldCount>& names() {
    static const std::array<QString, kContactFieldCount> n = {
    QStringLiteral("ID"),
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
    QStringLiteral("Comments")
    };
    return n;
}
} // namespace

QString& ContactRecord::field(int index) { return this->*kMembers[index]; }
const QString& ContactRecord::field(int index) const { return this->*kMembers[index]; }

QString contactFieldName(int index) {
    if (index < 0 || index >= kContactFieldCount) return QString();
    return names()[index];
}

int contactFieldIndex(const QString& name) {
    static const QHash<QString, int> byName = [] {
        QHash<QString, int> h;
        for (int i = 0; i < kContactFieldCount; ++i) h.insert(names()[i], i);
        return h;
    }();
    return byName.value(name, -1);
}

const std::array<int, kContactFieldCount>& contactLineOrder() {
    static const std::array<int, kContactFieldCount> order = [] {
        std::array<int, kContactFieldCount> o{};
        int n = 0;
        o[n++] = cfID;
        for (int i = 16; i <= 81; ++i) o[n++] = i;
        o[n++] = 1;
        o[n++] = 2;
        for (int i = 4; i <= 15; ++i) o[n++] = i;
        o[n++] = 3;
        return o;
    }();
    return order;
}

} // namespace tovik
