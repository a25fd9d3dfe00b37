// The contact table keeps file lines as lines until a record is asked for: every way of reading or
// changing a row must give what the parsed record would.
#include "TestPlatform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modLog.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace tovik;

namespace {

const QString kSep = QString(QChar(31));

ContactRecord sample() {
    ContactRecord c;
    c.ID = QStringLiteral("C200503140001");
    c.KnownAs = QStringLiteral("Ann Lee");
    c.FirstName = QStringLiteral("Ann");
    c.LastName = QStringLiteral("Lee");
    c.homeNotes = QStringLiteral("first\r\nsecond"); // kept in the line as the line-break mark
    c.IsSearchResult = QStringLiteral("N");
    c.IsCustomer = QStringLiteral("Friends,Work");
    c.Comments = QStringLiteral("Straße");
    return c;
}

// A line kept as it stands reads field by field, and as a whole, exactly like its parsed record.
TEST(ContactTableRows, KeptLineReadsLikeItsRecord) {
    const ContactRecord c = sample();
    const QString line = FormatContactRecordToText(c, kSep);
    ContactTable table;
    table.appendLine(line);
    ASSERT_NE(table.line(0), nullptr);
    EXPECT_EQ(*table.line(0), line);
    for (int f = 0; f < kContactFieldCount; ++f) {
        const auto field = ContactField(f);
        EXPECT_EQ(table.field(0, field), c.field(f)) << contactFieldName(f).toStdString();
        EXPECT_EQ(table.fieldIsEmpty(0, field), c.field(f).isEmpty());
        EXPECT_TRUE(table.fieldEquals(0, field, c.field(f)));
    }
    ContactRecord scratch;
    EXPECT_EQ(table.view(0, scratch), c);
    EXPECT_NE(table.line(0), nullptr) << "a view leaves the line a line";
    EXPECT_EQ(table[0], c);
    EXPECT_EQ(table.line(0), nullptr) << "element access makes the row a record";
}

// Lines that would not format back to themselves are parsed at once, so that saving never writes a
// line other than the record's.
TEST(ContactTableRows, LinesThatDoNotFormatBackAreRecords) {
    const QString good = FormatContactRecordToText(sample(), kSep);
    struct Case {
        const char* what;
        QString line;
    } cases[] = {
        {"short line", QStringLiteral("C1") + kSep + QStringLiteral("Ann")},
        {"extra text after the last field", good + QStringLiteral("extra")},
        {"one separator too many", good + kSep},
        {"a lone CR inside", QString(good).insert(20, QChar(u'\r'))},
        {"a LF inside", QString(good).insert(20, QChar(u'\n'))},
        {"a NUL inside", QString(good).insert(20, QChar(0))},
    };
    for (const Case& k : cases) {
        ContactTable table;
        table.appendLine(k.line);
        EXPECT_EQ(table.line(0), nullptr) << k.what;
        ContactRecord expected;
        ParseContactRecord(expected, k.line, kSep);
        EXPECT_EQ(table[0], expected) << k.what;
    }
}

TEST(ContactTableRows, SetFieldKeepsLineWhenPlainAndParsesOtherwise) {
    const ContactRecord c = sample();
    ContactTable table;
    table.appendLine(FormatContactRecordToText(c, kSep));
    table.appendLine(FormatContactRecordToText(c, kSep));

    // Plain text goes into the line; longer, shorter and empty texts move the rest of the line, and
    // texts beyond ASCII and long ones are written as UTF-8 too.
    ContactRecord expected = c;
    for (const QString& text :
         {QStringLiteral("Y"), QStringLiteral("a much longer mark"), QStringLiteral("Zoë Ł"),
          QStringLiteral("Zoë Ł"), QString(30, QLatin1Char('x')), QString()}) {
        table.setField(0, cfIsSearchResult, text);
        expected.IsSearchResult = text;
        table.setField(0, cfKnownAs, text + QStringLiteral("!"));
        expected.KnownAs = text + QStringLiteral("!");
        ASSERT_NE(table.line(0), nullptr);
        EXPECT_EQ(*table.line(0), FormatContactRecordToText(expected, kSep));
    }
    table.setField(0, cfID, QStringLiteral("C200503140099"));
    expected.ID = QStringLiteral("C200503140099");
    EXPECT_EQ(table.field(0, cfID), expected.ID);

    // A line break cannot be kept in a line as typed: the row becomes a record holding it.
    table.setField(1, cfComments, QStringLiteral("a\r\nb"));
    EXPECT_EQ(table.line(1), nullptr);
    EXPECT_EQ(table[1].Comments, "a\r\nb");
    EXPECT_EQ(table[1].KnownAs, c.KnownAs);
}

TEST(ContactTableRows, CopiesAreDeepAndSortMovesRowsOfBothKinds) {
    ContactTable table(1);
    for (const char* name : {"Cid", "Abe", "Bea"}) {
        ContactRecord c = sample();
        c.KnownAs = QString::fromLatin1(name);
        c.ID = QStringLiteral("C-") + c.KnownAs;
        table.appendLine(FormatContactRecordToText(c, kSep));
    }
    table[2].Comments = QStringLiteral("changed"); // Abe is now a record, the others lines
    const ContactTable copy = table;
    SortContactsByName(table, 1, 3);
    EXPECT_EQ(table.field(1, cfKnownAs), "Abe");
    EXPECT_EQ(table[1].Comments, "changed");
    EXPECT_EQ(table.field(2, cfKnownAs), "Bea");
    EXPECT_EQ(table.field(3, cfKnownAs), "Cid");
    EXPECT_NE(table.line(3), nullptr);

    table.setField(3, cfKnownAs, QStringLiteral("Zed"));
    EXPECT_EQ(copy.field(1, cfKnownAs), "Cid") << "the copy does not share changes";
    EXPECT_EQ(copy.at(2).Comments, "changed");
}

// The fields of a row read together give what field() gives one by one, whichever fields the reader
// was told it would read, for kept lines and records alike.
TEST(ContactTableRows, FieldsReadTogetherAsOneByOne) {
    ContactTable table;
    ContactRecord c = sample();
    c.workPhone = QStringLiteral("555 1");
    c.Has9BeenAskedForReferrals = QStringLiteral(" 1");
    table.appendLine(FormatContactRecordToText(c, kSep));
    table.appendLine(FormatContactRecordToText(c, kSep));
    table[1].Salary = QStringLiteral("a lot"); // a record
    table.appendLine(FormatContactRecordToText(ContactRecord(), kSep));
    ASSERT_NE(table.line(0), nullptr);
    ASSERT_NE(table.line(2), nullptr);
    const std::vector<ContactField> some[] = {
        {}, {cfID, cfKnownAs}, {cfCompanyName, cfWorkPhone, cfHomePhone}, {cfComments, cfIsCustomer}};
    for (const auto& wanted : some) {
        ContactTable::Fields row;
        if (!wanted.empty()) row.want(wanted);
        for (int i = 0; i < table.size(); ++i) {
            table.fields(i, row);
            // In the order of the fields, then backwards: a row is read on as far as it is asked.
            for (int k = 0; k < 2 * kContactFieldCount; ++k) {
                const auto f = ContactField(k < kContactFieldCount ? k : 2 * kContactFieldCount - 1 - k);
                const QString expected = table.field(i, f);
                SCOPED_TRACE(contactFieldName(f).toStdString() + " of row " + std::to_string(i));
                EXPECT_EQ(row.text(f), expected);
                EXPECT_EQ(row.isEmpty(f), expected.isEmpty());
                EXPECT_TRUE(row.equals(f, expected));
                EXPECT_FALSE(row.equals(f, expected + QLatin1Char('x')));
                std::string utf8;
                row.appendUtf8(f, utf8);
                EXPECT_EQ(QString::fromStdString(utf8), expected);
            }
        }
    }
}

class KeptLinesFile : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gLogLevel = 0;
    }
    void TearDown() override {
        ResetContactTable();
        TovikTest::TearDown();
    }
};

// A loaded file that is searched and saved again is written back with only the search marks changed,
// whether its rows were left as lines or made into records on the way.
TEST_F(KeptLinesFile, LoadSearchSaveGivesTheRecordsFile) {
    QList<ContactRecord> records;
    for (int i = 0; i < 6; ++i) {
        ContactRecord c = sample();
        c.ID = QStringLiteral("C20050314000%1").arg(i);
        c.KnownAs = QStringLiteral("Person %1").arg(i);
        if (i % 2) c.workCity = QStringLiteral("Paris");
        records.append(c);
    }
    QString text = FormatContactRecordToText(GetContactHeaderRecord(), kSep) + QStringLiteral("\r\n");
    for (const ContactRecord& r : records)
        text += FormatContactRecordToText(r, kSep) + QStringLiteral("\r\n");
    writeFile(QStringLiteral("c.lis"), text.toUtf8());
    gDataFile = path(QStringLiteral("c.lis"));
    ASSERT_TRUE(LoadContactsData());

    gContacts[2].workCity = QStringLiteral("Lyon"); // one row made a record and changed
    records[1].workCity = QStringLiteral("Lyon");
    QString query = QStringLiteral("paris");
    SearchResultNames names;
    EXPECT_EQ(SearchContacts(query, names, false), 2);
    EXPECT_EQ(names.names, QStringList({"Person 3", "Person 5"}));
    for (int i = 0; i < 6; ++i)
        records[i].IsSearchResult = (i == 3 || i == 5) ? QStringLiteral("Y") : QStringLiteral("N");

    // Finds see the same texts: the word search's text, the ID and the display name.
    EXPECT_EQ(FindContact(QString(), 1, gNumContacts, false, QStringLiteral("straSSe")), 1);
    EXPECT_EQ(FindContact(QStringLiteral("C200503140004"), 1, gNumContacts, false, QString()), 5);
    EXPECT_EQ(FindContactByDisplayName(QStringLiteral("Person 4")), 5);

    ASSERT_TRUE(SaveContactsData());
    QString expected = FormatContactRecordToText(GetContactHeaderRecord(), kSep) + QStringLiteral("\r\n");
    for (const ContactRecord& r : records)
        expected += FormatContactRecordToText(r, kSep) + QStringLiteral("\r\n");
    EXPECT_EQ(QString::fromUtf8(readFile(QStringLiteral("c.lis"))), expected);
}

// Lines are kept as the bytes the file holds only where that reads as the line reader would read
// them: UTF-8 without a byte-order mark at its start. Every other line reads as decodeLine reads it,
// and a save writes what formatting the records gives.
TEST_F(KeptLinesFile, LinesReadAsTheLineReaderDecodesThem) {
    const struct {
        const char* what;
        QByteArray knownAs; // bytes put into the KnownAs field of a kept line
        QByteArray lineStart; // bytes put before the ID
    } cases[] = {
        {"ASCII", "Ann Lee", ""},
        {"UTF-8", "Zo\xC3\xAB \xE2\x82\xAC \xF0\x9F\x98\x80", ""},
        {"a byte-order mark at the start of the line", "Ann", "\xEF\xBB\xBF"},
        {"a byte-order mark inside the line", "\xEF\xBB\xBF" "Ann", ""},
        {"Windows-1252", "Ren\xE9" "e \x80", ""},
        {"an overlong sequence", "a\xC0\xAF", ""},
        {"an encoded surrogate", "a\xED\xA0\x80", ""},
        {"a code point beyond U+10FFFF", "a\xF4\x90\x80\x80", ""},
        {"a sequence cut short", "Zo\xC3", ""},
        {"a continuation byte alone", "Zo\xAB", ""},
    };
    QByteArray file = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n";
    QVector<ContactRecord> expected;
    int n = 0;
    for (const auto& k : cases) {
        ContactRecord c = sample();
        c.ID = QStringLiteral("C2005031400%1").arg(++n, 2, 10, QLatin1Char('0'));
        c.KnownAs = QStringLiteral("@@");
        const QByteArray line = k.lineStart + FormatContactRecordToText(c, kSep).toUtf8().replace("@@", k.knownAs);
        file += line + "\r\n";
        ContactRecord r;
        ParseContactRecord(r, decodeLine(line), kSep);
        expected.append(r);
    }
    writeFile(QStringLiteral("c.lis"), file);
    gDataFile = path(QStringLiteral("c.lis"));
    ASSERT_TRUE(LoadContactsData());
    ASSERT_EQ(gNumContacts, n);
    for (int i = 1; i <= n; ++i) {
        SCOPED_TRACE(cases[i - 1].what);
        ContactRecord scratch;
        EXPECT_EQ(gContacts.view(i, scratch), expected[i - 1]);
        EXPECT_EQ(gContacts.field(i, cfKnownAs), expected[i - 1].KnownAs);
        EXPECT_TRUE(gContacts.fieldEquals(i, cfKnownAs, expected[i - 1].KnownAs));
        ContactTable::Fields row;
        gContacts.fields(i, row);
        EXPECT_EQ(row.text(cfKnownAs), expected[i - 1].KnownAs);
    }
    ASSERT_TRUE(SaveContactsData());
    QString saved = FormatContactRecordToText(GetContactHeaderRecord(), kSep) + QStringLiteral("\r\n");
    for (const ContactRecord& r : expected)
        saved += FormatContactRecordToText(r, kSep) + QStringLiteral("\r\n");
    EXPECT_EQ(readFile(QStringLiteral("c.lis")), saved.toUtf8());
}

// A field changed where its line lies never shows in a copy of the table made before.
TEST_F(KeptLinesFile, ChangesInPlaceNeverReachACopy) {
    QByteArray file = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n";
    for (int i = 0; i < 3; ++i) {
        ContactRecord c = sample();
        c.ID = QStringLiteral("C20050314000%1").arg(i);
        file += FormatContactRecordToText(c, kSep).toUtf8() + "\r\n";
    }
    writeFile(QStringLiteral("c.lis"), file);
    gDataFile = path(QStringLiteral("c.lis"));
    ASSERT_TRUE(LoadContactsData());
    {
        const ContactTable copy = gContacts;
        QString query;
        SearchResultNames names;
        EXPECT_EQ(SearchContacts(query, names, false), 3); // every mark becomes "Y"
        gContacts.setField(2, cfID, QStringLiteral("C200503149999"));
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(copy.field(i, cfIsSearchResult), QStringLiteral("N"));
            EXPECT_EQ(gContacts.field(i, cfIsSearchResult), QStringLiteral("Y"));
        }
        EXPECT_EQ(copy.field(2, cfID), QStringLiteral("C200503140001"));
    }
    // Alone again, the table changes its lines where they lie, and they stay lines.
    QString query = QStringLiteral("nobody");
    SearchResultNames none;
    EXPECT_EQ(SearchContacts(query, none, false), 0);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_NE(gContacts.line(i), nullptr);
        EXPECT_EQ(gContacts.field(i, cfIsSearchResult), QStringLiteral("N"));
    }
    EXPECT_EQ(gContacts.field(2, cfID), QStringLiteral("C200503149999"));
}

} // namespace
