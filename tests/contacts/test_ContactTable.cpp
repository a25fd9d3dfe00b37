// The contact table keeps file lines as lines until a record is asked for: every way of reading or
// changing a row must give what the parsed record would.
#include "TestPlatform.h"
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

    // Plain text goes into the line; longer, shorter and empty texts move the rest of the line.
    ContactRecord expected = c;
    for (const QString& text : {QStringLiteral("Y"), QStringLiteral("a much longer mark"), QString()}) {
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

} // namespace
