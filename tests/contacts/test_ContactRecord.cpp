// The contacts-file line: field order, separators, line-break encoding and the header record.
#include "ContactRecord.h"
#include "TestPlatform.h"
#include "modLog.h"

#include <gtest/gtest.h>

using namespace tovik;

namespace {

// Character 31 is the separator for every line in these tests unless another one is passed in; it
// is also the character that FormatContactRecordToText drops from field texts (see the "character
// 31 is dropped" case).
const QString kSep = QString(QChar(31));

// The header line field by field, in line order, as the first line of every contacts file holds it.
const char* const kHeaderLine[kContactFieldCount] = {"ID",
                                                     "KnownAs",
                                                     "CustomerNo",
                                                     "ReferenceNo",
                                                     "FastestMethod",
                                                     "IQC",
                                                     "Pager",
                                                     "Network",
                                                     "logonID",
                                                     "cyberNick",
                                                     "Salutation",
                                                     "FirstName",
                                                     "LastName",
                                                     "MiddleName",
                                                     "homeName",
                                                     "homeStreet",
                                                     "homeSuburb",
                                                     "homeCity",
                                                     "homePostCode",
                                                     "homeState",
                                                     "homeCountry",
                                                     "homeNotes",
                                                     "homePhone",
                                                     "homeFax",
                                                     "homeMobile",
                                                     "homeEmail",
                                                     "homeWebsite",
                                                     "workBuilding",
                                                     "workStreet",
                                                     "workSuburb",
                                                     "workCity",
                                                     "workPostCode",
                                                     "workState",
                                                     "workCountry",
                                                     "workNotes",
                                                     "workPhone",
                                                     "workFax",
                                                     "workMobile",
                                                     "workEmail",
                                                     "workWebsite",
                                                     "ReferredBy",
                                                     "status",
                                                     "type",
                                                     "JobTitle",
                                                     "CompanyName",
                                                     "CompanyDept",
                                                     "CompanySect",
                                                     "",
                                                     "Salary",
                                                     "JobStarted",
                                                     "JobFinished",
                                                     "FirstDate",
                                                     "FirstProductID",
                                                     "FirstPayment",
                                                     "LastPayment",
                                                     "LastProductID",
                                                     "LastDate",
                                                     "NextPayment",
                                                     "NextProductID",
                                                     "NextDate",
                                                     "Balance",
                                                     "JobToDoID",
                                                     "SpouseName",
                                                     "KidsNames",
                                                     "BirthDate",
                                                     "Interests",
                                                     "Comments",
                                                     "IsSearchResult",
                                                     "IsCurrent",
                                                     "IsSupplier",
                                                     "IsGovernment",
                                                     "IsPersonal",
                                                     "Has1BeenContacted",
                                                     "Has2AskedForQuote",
                                                     "Has3BeenSentAQuote",
                                                     "Has4Ordered",
                                                     "Has5BeenSentProduct",
                                                     "Has6PaidForProduct",
                                                     "Has7FoundBugInProduct",
                                                     "Has8IsHappyWithProduct",
                                                     "Has9BeenAskedForReferrals",
                                                     "IsCustomer"};

// A line of the given texts, each followed by the separator.
QString joined(const QStringList& parts, const QString& sep = kSep) {
    // Every part, the last one included, is followed by the separator, so n parts give n
    // separators. For example, {"a","b"} with "," gives "a,b,". This matches the shape
    // FormatContactRecordToText produces, which is 82 fields and 82 separators.
    QString line;
    for (const QString& p : parts)
        line += p + sep;
    return line;
}

// A record whose every field holds a text of its own.
ContactRecord distinctRecord() {
    // Field i holds "v<i>", so a field that is moved, swapped or left behind shows up as a
    // mismatch. Tests also parse into this record to prove that ParseContactRecord overwrites
    // every field rather than keeping old values.
    ContactRecord r;
    for (int i = 0; i < kContactFieldCount; ++i)
        r.field(i) = QStringLiteral("v%1").arg(i);
    return r;
}

// Log level 0 keeps FormatContactRecordToText from writing debug.log. TearDown sets it back to 0
// because DebugLineOnlyFromLogLevelOne raises it to 1.
class ContactRecordLine : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gLogLevel = 0;
    }
    void TearDown() override {
        gLogLevel = 0;
        TovikTest::TearDown();
    }
};

// The header record must format to exactly the names in kHeaderLine, joined in order. Parsing that
// line back must give the header record again.
TEST_F(ContactRecordLine, HeaderLineHasEveryNameInLineOrderAndReadsBack) {
    QStringList names;
    for (const char* n : kHeaderLine)
        names << QString::fromLatin1(n);
    const ContactRecord header = GetContactHeaderRecord();
    const QString line = FormatContactRecordToText(header, kSep);
    EXPECT_EQ(line, joined(names));
    // Line position 48 (CompanyNotes) has an empty header name, so its line holds two separators
    // in a row between CompanySect and Salary.
    EXPECT_TRUE(line.contains(QStringLiteral("CompanySect") + kSep + kSep + QStringLiteral("Salary")));

    EXPECT_EQ(header.ID, "ID");
    EXPECT_EQ(header.IsCustomer, "IsCustomer");
    EXPECT_EQ(header.CompanyNotes, "");
    // Parsing into a fully filled record, not an empty one, shows that the header line resets
    // every field. This includes CompanyNotes, which goes from "v47" to "".
    ContactRecord parsed = distinctRecord();
    ParseContactRecord(parsed, line, kSep);
    EXPECT_EQ(parsed, header);
}

// Splitting a line that ends in a separator yields one empty piece after the 82 field texts, so
// there are 83 pieces. The pairs check a sample of positions against the field each one must hold:
// both ends, the empty-named position 48 and the run from 67 to 70. The line is then parsed back
// into an equal record.
TEST_F(ContactRecordLine, EveryFieldKeepsItsLinePosition) {
    const ContactRecord r = distinctRecord();
    const QString line = FormatContactRecordToText(r, kSep);
    const QStringList parts = line.split(kSep);
    ASSERT_EQ(parts.size(), 83); // 82 fields, each followed by a separator
    EXPECT_EQ(parts.last(), "");
    // line position (1-based) -> declaration number
    const std::pair<int, int> positions[] = {{1, cfID},
                                             {2, cfKnownAs},
                                             {12, cfFirstName},
                                             {45, cfCompanyName},
                                             {48, cfCompanyNotes},
                                             {67, cfComments},
                                             {68, cfIsSearchResult},
                                             {69, cfIsCurrent},
                                             {70, cfIsSupplier},
                                             {81, cfHas9BeenAskedForReferrals},
                                             {82, cfIsCustomer}};
    for (auto [pos, field] : positions)
        EXPECT_EQ(parts[pos - 1], r.field(field)) << "position " << pos;

    ContactRecord back;
    ParseContactRecord(back, line, kSep);
    EXPECT_EQ(back, r);
}

// The table gives, for each case, the text put into a field, the text written to the line and the
// text read back. CR LF and a lone CR are both written as character 30, and character 30 reads
// back as CR LF. A lone LF and character 31 are dropped. The big case checks that a
// 40,000-character field with a break in it keeps its length and content.
TEST_F(ContactRecordLine, FieldTextsRoundTripThroughTheLine) {
    const QString big =
        QString(20000, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(19998, QLatin1Char('y'));
    const QString bigStored = QString(20000, QLatin1Char('x')) + QChar(30) + QString(19998, QLatin1Char('y'));
    struct Case {
        const char* what;
        QString value;
        QString stored;
        QString readBack;
    } cases[] = {
        {"empty", "", "", ""},
        {"CR LF", "a\r\nb", QStringLiteral("a") + QChar(30) + "b", "a\r\nb"},
        {"lone CR", "a\rb", QStringLiteral("a") + QChar(30) + "b", "a\r\nb"},
        {"lone LF is lost", "a\nb", "ab", "ab"},
        {"character 30", QStringLiteral("a") + QChar(30) + "b", QStringLiteral("a") + QChar(30) + "b",
         "a\r\nb"},
        // A separator inside a field would shift every later field.
        {"character 31 is dropped", QStringLiteral("a") + QChar(31) + "b", "ab", "ab"},
        {"non-ASCII", QStringLiteral("Zoë € \"q\", x"), QStringLiteral("Zoë € \"q\", x"),
         QStringLiteral("Zoë € \"q\", x")},
        {"40,000 characters", big, bigStored, big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactRecord r;
        // Only fields 1 to 81 get the case value. ID is set on its own because it is written
        // without this encoding, as IDIsStoredAsItStands shows.
        for (int i = 1; i < kContactFieldCount; ++i)
            r.field(i) = c.value;
        r.ID = QStringLiteral("C1");
        const QString line = FormatContactRecordToText(r, kSep);
        // The expected line is "C1", then 81 copies of the stored text, each followed by the
        // separator.
        EXPECT_EQ(line, QStringLiteral("C1") + kSep + joined(QStringList(81, c.stored)));

        ContactRecord back = distinctRecord();
        ParseContactRecord(back, line, kSep);
        EXPECT_EQ(back.ID, "C1");
        // ASSERT ends the test at the first wrong field. A failing 40,000-character case is
        // therefore reported once, not 81 times.
        for (int i = 1; i < kContactFieldCount; ++i)
            ASSERT_EQ(back.field(i), c.readBack) << "field " << i;
    }
}

// ID keeps character 30 and the LF both in the written line and after reading back. Any other
// field would have the mark decoded to CR LF and the LF dropped.
TEST_F(ContactRecordLine, IDIsStoredAsItStands) {
    ContactRecord r;
    r.ID = QStringLiteral("C1") + QChar(30) + QStringLiteral("2\n");
    r.KnownAs = QStringLiteral("k");
    const QString line = FormatContactRecordToText(r, kSep);
    EXPECT_TRUE(line.startsWith(r.ID + kSep + QStringLiteral("k") + kSep));
    ContactRecord back;
    ParseContactRecord(back, line, kSep);
    EXPECT_EQ(back.ID, r.ID);
}

// contactLineOrder maps a 0-based line position to the field that position fills. Fields reached
// by no separator end up empty, whatever the record held before. Text after the last separator is
// not a field: with one separator only p1 is kept, and with 82 separators the tail is ignored.
// With 83 separators, piece 83 falls outside the 82 fields and is ignored.
TEST_F(ContactRecordLine, LinesWithOtherSeparatorCountsParse) {
    QStringList values;
    for (int p = 1; p <= 83; ++p)
        values << QStringLiteral("p%1").arg(p);
    const auto& order = contactLineOrder();
    struct Case {
        const char* what;
        QString line;
        int filled; // line positions 1..filled hold "p<position>", the rest are empty
    } cases[] = {
        {"no separator", QStringLiteral("p1 p2 p3"), 0},
        {"one separator, text behind it", QStringLiteral("p1") + kSep + QStringLiteral("p2"), 1},
        {"81 separators", joined(values.mid(0, 81)), 81},
        {"82 separators and trailing text", joined(values.mid(0, 82)) + QStringLiteral("tail"), 82},
        {"83 separators", joined(values.mid(0, 83)), 82},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ContactRecord r = distinctRecord(); // nothing of it may survive
        ParseContactRecord(r, c.line, kSep);
        for (int pos = 1; pos <= kContactFieldCount; ++pos) {
            const QString want = pos <= c.filled ? values[pos - 1] : QString();
            // The field is found through the line order, so the expected value is "p<pos>" for the
            // pos-th piece of the line.
            EXPECT_EQ(r.field(order[pos - 1]), want) << "position " << pos;
        }
    }
}

// The three-character separator is written once after each of the 82 fields, so the line begins
// with the ID text directly and ends with the separator. A comma line parses back to an equal
// record here only because no field text contains a comma.
TEST_F(ContactRecordLine, OtherSeparatorsBuildTheSameLine) {
    ContactRecord r;
    r.ID = QStringLiteral("C7");
    r.KnownAs = QStringLiteral("Kim");
    r.IsCustomer = QStringLiteral("G;");
    const QString quoted = FormatContactRecordToText(r, QStringLiteral("\",\""));
    EXPECT_TRUE(quoted.startsWith(QStringLiteral("C7\",\"Kim\",\"\",\"")));
    EXPECT_TRUE(quoted.endsWith(QStringLiteral("\",\"G;\",\"")));
    // There are 82 occurrences because every field, the last one included, is followed by the
    // separator.
    EXPECT_EQ(quoted.count(QStringLiteral("\",\"")), 82);

    const QString comma = FormatContactRecordToText(r, QStringLiteral(","));
    ContactRecord back;
    ParseContactRecord(back, comma, QStringLiteral(","));
    EXPECT_EQ(back, r);
}

// At log level 0, formatting creates no debug.log. At level 1 it returns the same line and appends
// a label, the line and CR LF to debug.log. The logged text is the encoded line, so the CR LF
// inside Comments appears in it as character 30.
TEST_F(ContactRecordLine, DebugLineOnlyFromLogLevelOne) {
    ContactRecord r;
    r.ID = QStringLiteral("C1");
    r.Comments = QStringLiteral("two\r\nlines");
    const QString line = FormatContactRecordToText(r, kSep);
    EXPECT_FALSE(fileExists(QStringLiteral("debug.log")));

    gLogLevel = 1;
    EXPECT_EQ(FormatContactRecordToText(r, kSep), line);
    EXPECT_EQ(readFile(QStringLiteral("debug.log")),
              (QStringLiteral("FormatContactRecordToText = ") + line).toUtf8() + "\r\n");
}

// A record with no field text formats to the 82 separators alone. CopyContactRecord must leave the
// target equal to the source in every field.
TEST_F(ContactRecordLine, EmptyRecordAndCopy) {
    EXPECT_EQ(FormatContactRecordToText(GetEmptyContactRecord(), kSep), QString(82, QChar(31)));
    ContactRecord copy;
    CopyContactRecord(copy, distinctRecord());
    EXPECT_EQ(copy, distinctRecord());
}

} // namespace
