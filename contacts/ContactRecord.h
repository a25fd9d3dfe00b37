// One contact: 82 text fields in declaration order. The order of the fields in a contacts-file line
// differs from this order; see ContactRecord.cpp.
#pragma once

#include <QString>
#include <array>

namespace tovik {

constexpr int kContactFieldCount = 82;

// Field numbers in declaration order.
enum ContactField : int {
    cfID,
    cfIsSearchResult,
    cfIsCurrent,
    cfIsCustomer,
    cfIsSupplier,
    cfIsGovernment,
    cfIsPersonal,
    cfHas1BeenContacted,
    cfHas2AskedForQuote,
    cfHas3BeenSentAQuote,
    cfHas4Ordered,
    cfHas5BeenSentProduct,
    cfHas6PaidForProduct,
    cfHas7FoundBugInProduct,
    cfHas8IsHappyWithProduct,
    cfHas9BeenAskedForReferrals,
    cfKnownAs,
    cfCustomerNo,
    cfReferenceNo,
    cfFastestMethod,
    cfIQC,
    cfPager,
    cfNetwork,
    cfLogonID,
    cfCyberNick,
    cfSalutation,
    cfFirstName,
    cfLastName,
    cfMiddleName,
    cfHomeName,
    cfHomeStreet,
    cfHomeSuburb,
    cfHomeCity,
    cfHomePostCode,
    cfHomeState,
    cfHomeCountry,
    cfHomeNotes,
    cfHomePhone,
    cfHomeFax,
    cfHomeMobile,
    cfHomeEmail,
    cfHomeWebsite,
    cfWorkBuilding,
    cfWorkStreet,
    cfWorkSuburb,
    cfWorkCity,
    cfWorkPostCode,
    cfWorkState,
    cfWorkCountry,
    cfWorkNotes,
    cfWorkPhone,
    cfWorkFax,
    cfWorkMobile,
    cfWorkEmail,
    cfWorkWebsite,
    cfReferredBy,
    cfStatus,
    cfType,
    cfJobTitle,
    cfCompanyName,
    cfCompanyDept,
    cfCompanySect,
    cfCompanyNotes,
    cfSalary,
    cfJobStarted,
    cfJobFinished,
    cfFirstDate,
    cfFirstProductID,
    cfFirstPayment,
    cfLastPayment,
    cfLastProductID,
    cfLastDate,
    cfNextPayment,
    cfNextProductID,
    cfNextDate,
    cfBalance,
    cfJobToDoID,
    cfSpouseName,
    cfKidsNames,
    cfBirthDate,
    cfInterests,
    cfComments
};

struct ContactRecord {
    QString ID;
    QString IsSearchResult;
    QString IsCurrent;
    QString IsCustomer;
    QString IsSupplier;
    QString IsGovernment;
    QString IsPersonal;
    QString Has1BeenContacted;
    QString Has2AskedForQuote;
    QString Has3BeenSentAQuote;
    QString Has4Ordered;
    QString Has5BeenSentProduct;
    QString Has6PaidForProduct;
    QString Has7FoundBugInProduct;
    QString Has8IsHappyWithProduct;
    QString Has9BeenAskedForReferrals;
    QString KnownAs;
    QString CustomerNo;
    QString ReferenceNo;
    QString FastestMethod;
    QString IQC;
    QString Pager;
    QString Network;
    QString logonID;
    QString cyberNick;
    QString Salutation;
    QString FirstName;
    QString LastName;
    QString MiddleName;
    QString homeName;
    QString homeStreet;
    QString homeSuburb;
    QString homeCity;
    QString homePostCode;
    QString homeState;
    QString homeCountry;
    QString homeNotes;
    QString homePhone;
    QString homeFax;
    QString homeMobile;
    QString homeEmail;
    QString homeWebsite;
    QString workBuilding;
    QString workStreet;
    QString workSuburb;
    QString workCity;
    QString workPostCode;
    QString workState;
    QString workCountry;
    QString workNotes;
    QString workPhone;
    QString workFax;
    QString workMobile;
    QString workEmail;
    QString workWebsite;
    QString ReferredBy;
    QString status;
    QString type;
    QString JobTitle;
    QString CompanyName;
    QString CompanyDept;
    QString CompanySect;
    QString CompanyNotes;
    QString Salary;
    QString JobStarted;
    QString JobFinished;
    QString FirstDate;
    QString FirstProductID;
    QString FirstPayment;
    QString LastPayment;
    QString LastProductID;
    QString LastDate;
    QString NextPayment;
    QString NextProductID;
    QString NextDate;
    QString Balance;
    QString JobToDoID;
    QString SpouseName;
    QString KidsNames;
    QString BirthDate;
    QString Interests;
    QString Comments;

    // Field by declaration number, 0 to 81.
    QString& field(int index);
    const QString& field(int index) const;
    bool operator==(const ContactRecord& other) const = default;
};

// The internal name of a field ("ID", "KnownAs", ... "CompanyNotes" for field 62).
QString contactFieldName(int index);
// The declaration number of a field name, compared exactly; -1 when no field has that name.
int contactFieldIndex(const QString& name);
// Declaration numbers in contacts-file line order: ID, fields 16 to 81, 1, 2, 4 to 15, then 3.
const std::array<int, kContactFieldCount>& contactLineOrder();
// The same order as members, for loops over every field of many records.
const std::array<QString ContactRecord::*, kContactFieldCount>& contactLineMembers();

// The field separator of the contacts file, the deleted-contacts archive and the diary files.
inline QString contactFileSeparator() {
    return QString(QChar(31));
}

// Fills all 82 fields of the record from one line; every field is overwritten. The separator is
// taken to be one character. Never fails: a line without a separator gives an empty record, and
// fields past the last separator of a short line are empty.
void ParseContactRecord(ContactRecord& record, const QString& line, const QString& separator);
// The record as one line in file order, every field (the last too) followed by the separator, every
// field but ID with its line breaks encoded. Writes the line to debug.log at log level 1.
QString FormatContactRecordToText(const ContactRecord& record, const QString& separator);
// Every field holds its own name, except CompanyNotes, which is empty.
ContactRecord GetContactHeaderRecord();
ContactRecord GetEmptyContactRecord();
void CopyContactRecord(ContactRecord& destination, const ContactRecord& source);

// ParseContactRecord for a loader: a field whose text equals that of the same field of previous
// (a record parsed before) shares its text instead of holding a copy. The other texts of the line
// share one allocation; each is an ordinary QString that detaches when it is changed.
void parseContactLine(ContactRecord& record, const QString& line, const QString& separator,
                      const ContactRecord* previous);
// FormatContactRecordToText without its debug line, appended to out: for callers that write many
// lines and log each one themselves (logFormattedContactLine).
void appendContactLine(QString& out, const ContactRecord& record, const QString& separator);
// The debug line that FormatContactRecordToText writes for a line.
void logFormattedContactLine(const QString& line);

} // namespace tovik

// A record is 82 texts, which may be moved in memory as bytes; growing a large table then needs no
// per-field moves.
Q_DECLARE_TYPEINFO(tovik::ContactRecord, Q_RELOCATABLE_TYPE);
