// Display name, work-before-home values, finds and the word search.
#include "TestPlatform.h"
#include "modContacts.h"
#include "modLog.h"

#include <QComboBox>
#include <QFile>
#include <gtest/gtest.h>

using namespace tovik;

namespace {

// The eight values `make` copies into a record, in the order the brace-initialised cases below
// list them.
struct Fields {
    QString knownAs, firstName, lastName, workEmail, homeEmail, workWebsite, homeWebsite, companyName;
};

// Only these eight fields are set; every other field keeps the default a fresh ContactRecord has.
ContactRecord make(const Fields& f) {
    ContactRecord c;
    c.KnownAs = f.knownAs;
    c.FirstName = f.firstName;
    c.LastName = f.lastName;
    c.workEmail = f.workEmail;
    c.homeEmail = f.homeEmail;
    c.workWebsite = f.workWebsite;
    c.homeWebsite = f.homeWebsite;
    c.CompanyName = f.companyName;
    return c;
}

// SetUp and TearDown both reset the contact table and the log level, so neither a table nor debug
// logging carries from one test into the next.
class ContactSearch : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        gLogLevel = 0;
    }
    void TearDown() override {
        gLogLevel = 0;
        ResetContactTable();
        TovikTest::TearDown();
    }
    // Index 0 always holds the header record and the contacts sit at 1..n, so gNumContacts counts
    // the contacts but not the header; gCurrentIndex goes back to 0.
    void setTable(const QList<ContactRecord>& records) {
        gContacts = QVector<ContactRecord>(1, GetContactHeaderRecord());
        gContacts.append(records);
        gNumContacts = int(records.size());
        gCurrentIndex = 0;
    }
    // One character per contact in table order: its IsSearchResult mark, or "-" while it has none.
    // For example, "NNYN" after a search that matched only the third contact.
    QString marks() const {
        QString m;
        for (int i = 1; i <= gNumContacts; ++i)
            m += gContacts[i].IsSearchResult.isEmpty() ? QStringLiteral("-") : gContacts[i].IsSearchResult;
        return m;
    }
    // A small table for the searches.
    void setPeople() {
        // All four IDs share the prefix "C20050714", so "c2005" matches everyone. Each contact
        // also carries one edge: Ab a CR LF in its comments, Acme a ß, Bob a group list, and Zoë a
        // lone LF.
        ContactRecord ab = make({"", "Ab", "Jones", "", "", "", "", ""});
        ab.ID = QStringLiteral("C200507140001");
        ab.Comments = QStringLiteral("likes CD\r\nand tapes");
        ContactRecord acme = make({"", "", "", "", "", "", "", "Acme Pty"});
        acme.ID = QStringLiteral("C200507140002");
        acme.homeStreet = QStringLiteral("Straße 5");
        ContactRecord bob = make({"Bob", "Bob", "Smith", "bob@x.example", "", "", "", ""});
        bob.ID = QStringLiteral("C200507140003");
        bob.IsCustomer = QStringLiteral("Friends;");
        ContactRecord zoe = make({"Zoë", "Zoë", "", "", "", "", "", ""});
        zoe.ID = QStringLiteral("C200507140004");
        zoe.Comments = QStringLiteral("line\none");
        setTable({ab, acme, bob, zoe});
    }
};

// The cases show two fallbacks. The display name tries KnownAs, then "First Last" only when both
// are set, then work email, home email, the websites and the company. The result name tries
// KnownAs, then the company, then first and last name joined by one blank even when either is
// empty, as in " Last" or " ".
TEST_F(ContactSearch, DisplayNameAndResultName) {
    struct Case {
        Fields fields;
        QString display;
        QString result;
    } cases[] = {
        {{"Known", "First", "Last", "w@x", "h@x", "ww", "hw", "Co"}, "Known", "Known"},
        {{"", "First", "Last", "w@x", "", "", "", "Co"}, "First Last", "Co"},
        {{"", "First", "", "", "h@x", "", "", ""}, "h@x", "First "},
        {{"", "First", "", "", "h@x", "", "", "Co"}, "h@x", "Co"},
        {{"", "", "Last", "w@x", "h@x", "", "", ""}, "w@x", " Last"},
        {{"", "", "", "", "", "ww", "hw", "Co"}, "ww", "Co"},
        {{"", "", "", "", "", "", "hw", "Co"}, "hw", "Co"},
        {{"", "", "", "", "", "", "", "Co"}, "Co", "Co"},
        {{"", "", "", "", "", "", "", ""}, "", " "},
        {{" ", "First", "Last", "", "", "", "", ""}, " ", " "}, // a blank counts as set
    };
    QList<ContactRecord> records;
    QStringList results;
    for (const Case& c : cases) {
        const ContactRecord r = make(c.fields);
        EXPECT_EQ(GetContactDisplayName(r), c.display) << c.display.toStdString();
        EXPECT_EQ(GetSearchResultName(r), c.result) << c.result.toStdString();
        records.append(r);
        results.append(c.result);
    }
    // A results box lists the same names, from rows held as records and from rows kept as file lines.
    for (const bool asLines : {false, true}) {
        SCOPED_TRACE(asLines ? "lines" : "records");
        setTable(asLines ? QList<ContactRecord>() : records);
        for (const ContactRecord& r : records) {
            if (!asLines) break;
            gContacts.appendLine(FormatContactRecordToText(r, QString(QChar(31))));
            ++gNumContacts;
            ASSERT_NE(gContacts.line(gNumContacts), nullptr);
        }
        QComboBox box;
        QString everything;
        // An empty query matches every contact. The count returned and the box's items both follow
        // table order, so `listed` must equal the result names case by case.
        EXPECT_EQ(SearchContacts(everything, &box, true), results.size());
        QStringList listed;
        for (int i = 0; i < box.count(); ++i)
            listed.append(box.itemText(i));
        EXPECT_EQ(listed, results);
    }
}

TEST_F(ContactSearch, WorkValueBeforeHomeValue) {
    ContactRecord r;
    r.homePhone = QStringLiteral("h1");
    r.homeEmail = QStringLiteral("h2");
    r.homeWebsite = QStringLiteral("h3");
    EXPECT_EQ(GetContactPhone(r), "h1");
    EXPECT_EQ(GetContactEmail(r), "h2");
    EXPECT_EQ(GetContactWebsite(r), "h3");
    r.workPhone = QStringLiteral("w1");
    r.workEmail = QStringLiteral("w2");
    r.workWebsite = QStringLiteral("w3");
    EXPECT_EQ(GetContactPhone(r), "w1");
    EXPECT_EQ(GetContactEmail(r), "w2");
    EXPECT_EQ(GetContactWebsite(r), "w3");
    EXPECT_EQ(GetContactEmail(ContactRecord()), "");
}

// The record text must equal the blank-joined line in upper case. This holds for a record full of
// control characters, a 3000-character field, letters whose upper case is longer (ß to SS), an
// empty record and the header record. The prefix check shows that the ID's CR LF survives and that
// ß has become SS.
TEST_F(ContactSearch, RecordTextIsTheBlankSeparatedLineInUpperCase) {
    ContactRecord r;
    r.ID = QStringLiteral("c1\r\n");
    r.KnownAs = QStringLiteral("Zoë straße");
    r.homeStreet = QStringLiteral("a\r\nb\nc\rd");
    r.Comments = QStringLiteral("tab\there ~!") + QChar(31) + QChar(30) + QChar(0) + QStringLiteral("x");
    r.IsSearchResult = QStringLiteral("n");
    r.IsCustomer = QString(3000, QLatin1Char('q'));
    r.FirstName = QStringLiteral("µÿßéñ\u00e6");
    r.LastName = QStringLiteral("x\u0151\u0149y\r\n\U0001F600 \U00010428"); // beyond Latin-1, "ŉ" grows
    r.JobTitle = QStringLiteral("after");
    for (const ContactRecord& c : {r, ContactRecord(), GetContactHeaderRecord()})
        EXPECT_EQ(GetContactRecordText(c), FormatContactRecordToText(c, QStringLiteral(" ")).toUpper());
    EXPECT_TRUE(GetContactRecordText(r).startsWith(QStringLiteral("C1\r\n ZOË STRASSE ")));
}

TEST_F(ContactSearch, WordSearchMarksAndListsMatches) {
    setPeople();
    struct Case {
        QString query;
        QString marks;
        QStringList names;
    } cases[] = {
        {"", "YYYY", {"Ab Jones", "Acme Pty", "Bob", "Zoë"}},
        {"smith", "NNYN", {"Bob"}},
        {"ab cd", "YNNN", {"Ab Jones"}}, // words in different fields, any case
        {"cd ab", "YNNN", {"Ab Jones"}},
        {"  ab   cd ", "YNNN", {"Ab Jones"}}, // extra blanks hold no words
        {"ab smith", "NNNN", {}},
        {"strasse", "NYNN", {"Acme Pty"}}, // upper case of ß
        {"zoë", "NNNY", {"Zoë"}},
        {"lineone", "NNNY", {"Zoë"}},  // a lone line feed is dropped from the record text
        {"cdand", "NNNN", {}},         // a CR LF stays a character
        {"friends;", "NNYN", {"Bob"}}, // the group list is part of the record text
        {"c20050714", "YYYY", {"Ab Jones", "Acme Pty", "Bob", "Zoë"}},
    };
    // For each query, every word must occur somewhere in a contact's record text. The query comes
    // back upper-cased in place, every contact gets a Y or N mark, and `selected` is the match
    // count minus one, so it is -1 when nothing matched.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        QString query = c.query;
        SearchResultNames found;
        EXPECT_EQ(SearchContacts(query, found, true), c.names.size());
        EXPECT_EQ(query, c.query.toUpper());
        EXPECT_EQ(marks(), c.marks);
        EXPECT_EQ(found.names, c.names);
        EXPECT_EQ(found.selected, int(c.names.size()) - 1);
    }
    // A search leaves the header at index 0 and gCurrentIndex alone. Its busy indicator calls must
    // balance: depth back at 0 after at least one begin.
    EXPECT_EQ(gContacts[0], GetContactHeaderRecord());
    EXPECT_EQ(gCurrentIndex, 0);
    EXPECT_EQ(busy.depth, 0);
    EXPECT_GT(busy.begins, 0);
}

TEST_F(ContactSearch, MarksAndFlagsAreSearchedToo) {
    setPeople();
    QString query = QStringLiteral("nothing-matches-this");
    SearchResultNames found;
    // The first search marks all four contacts "N", and `selected` is -1 when there are no
    // matches.
    EXPECT_EQ(SearchContacts(query, found, false), 0);
    EXPECT_EQ(found.selected, -1);
    // Every contact now holds the mark "N", so the letter n finds them all.
    query = QStringLiteral("n");
    EXPECT_EQ(SearchContacts(query, found, false), 4);
}

TEST_F(ContactSearch, OnlyTheFirstTenWordsDecide) {
    setPeople();
    // These are eleven words. The first ten single letters all occur in Ab's record (the t in
    // TAPES, the j in JONES), and no other contact holds a J. The eleventh word, "missing", is
    // ignored, so Ab still matches.
    QString query = QStringLiteral("a b j o n e s c d t missing");
    SearchResultNames found;
    EXPECT_EQ(SearchContacts(query, found, false), 1);
    EXPECT_EQ(found.names, QStringList{"Ab Jones"});
}

// Items already in the box keep their text and data, and matches are appended after them. Each
// match gets the table index under Qt::UserRole and the contact's ID under Qt::UserRole + 1.
TEST_F(ContactSearch, ResultListIsAppendedTo) {
    setPeople();
    QComboBox box;
    box.addItems({"old 1", "old 2"});
    box.setItemData(1, 7, Qt::UserRole);
    QString query = QStringLiteral("c2005");
    EXPECT_EQ(SearchContacts(query, &box, true), 4);
    EXPECT_EQ(box.count(), 6);
    EXPECT_EQ(box.itemText(1), "old 2");
    EXPECT_EQ(box.itemData(1, Qt::UserRole), QVariant(7));
    EXPECT_FALSE(box.itemData(0, Qt::UserRole).isValid());
    // Each match carries its contact: table index and ID.
    EXPECT_EQ(box.itemText(2), "Ab Jones");
    EXPECT_EQ(box.itemText(5), "Zoë");
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(box.itemData(i + 1, Qt::UserRole), QVariant(i));
        EXPECT_EQ(box.itemData(i + 1, Qt::UserRole + 1).toString(), gContacts[i].ID);
    }
    // This is the match count minus one (4 − 1 = 3), not the position of the last appended item,
    // which is 5.
    EXPECT_EQ(box.currentIndex(), 3); // position count - 1 of the list

    QComboBox empty;
    query = QStringLiteral("nobody");
    EXPECT_EQ(SearchContacts(query, &empty, true), 0);
    // An empty box and no match leave the box with no current item.
    EXPECT_EQ(empty.currentIndex(), -1);
}

// At log level 0 no debug.log is written. At level 1 each search logs one line per contact, 4
// here, and the file accumulates, so two searches leave 8.
TEST_F(ContactSearch, EachRecordTextLeavesADebugLineFromLevelOne) {
    setPeople();
    QString query = QStringLiteral("bob");
    SearchResultNames found;
    SearchContacts(query, found, false);
    EXPECT_FALSE(fileExists(QStringLiteral("debug.log")));

    gLogLevel = 1;
    EXPECT_EQ(SearchContacts(query, found, false), 1);
    QString log = QString::fromUtf8(readFile(QStringLiteral("debug.log")));
    EXPECT_EQ(log.count(QStringLiteral("FormatContactRecordToText = ")), 4);
    // The empty query, which needs no record text to match, still leaves them.
    query.clear();
    EXPECT_EQ(SearchContacts(query, found, false), 4);
    log = QString::fromUtf8(readFile(QStringLiteral("debug.log")));
    EXPECT_EQ(log.count(QStringLiteral("FormatContactRecordToText = ")), 8);
}

// The match is exact and case-sensitive on the display name, and the lowest index wins: "Bob"
// finds contact 2 before the company "Bob" at 3. A hit moves gCurrentIndex to it; a miss returns 0
// and leaves gCurrentIndex at 3.
TEST_F(ContactSearch, FindByDisplayName) {
    setTable({make({"", "Ann", "Lee", "", "", "", "", ""}), make({"Bob", "", "", "", "", "", "", ""}),
              make({"", "", "", "", "", "", "", "Bob"}), make({"", "", "", "", "h@x", "", "", ""})});
    struct Case {
        QString name;
        int index;
    } cases[] = {{"Ann Lee", 1}, {"Bob", 2},      {"h@x", 4}, {"ann lee", 0},
                 {"Ann", 0},     {"Ann Lee ", 0}, {"", 0}};
    for (const Case& c : cases) {
        gCurrentIndex = 3;
        EXPECT_EQ(FindContactByDisplayName(c.name), c.index) << c.name.toStdString();
        EXPECT_EQ(gCurrentIndex, c.index ? c.index : 3);
    }
}

// A non-empty ID must match whole and overrides the range, the direction and the text. An unknown
// ID returns 0 without searching any text. Without an ID, the text is searched from start to end,
// or from end to start when backward. Empty text returns the start, and bounds outside 1..4 still
// search the table.
TEST_F(ContactSearch, FindContactByIDOrText) {
    setPeople();
    struct Case {
        const char* what;
        QString id;
        int start, end;
        bool backward;
        QString text;
        int index;
    } cases[] = {
        {"by ID", "C200507140003", 1, 4, false, "", 3},
        {"ID ignores the range", "C200507140003", 4, 4, true, "zzz", 3},
        {"unknown ID", "C2", 1, 4, false, "", 0},
        {"empty text finds the start", "", 2, 4, false, "", 2},
        {"text forward", "", 1, 4, false, "c2005", 1},
        {"text backward", "", 1, 4, true, "c2005", 4},
        {"text in a range", "", 2, 3, false, "smith", 3},
        {"outside the range", "", 1, 2, false, "smith", 0},
        {"negative start and a large end", "", -3, 99, true, "ab", 1},
        {"no match", "", 1, 4, false, "nobody", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gCurrentIndex = 2;
        EXPECT_EQ(FindContact(c.id, c.start, c.end, c.backward, c.text), c.index);
        EXPECT_EQ(gCurrentIndex, c.index ? c.index : 2);
    }
}

// n counts matches from the first contact, not from gCurrentIndex (4). An n of 0 or past the last
// match returns 0, beeps once and leaves gCurrentIndex as it was. The text comes back upper-cased,
// and empty text with n = 2 returns contact 2.
TEST_F(ContactSearch, FindNthMatchingContact) {
    setPeople();
    struct Case {
        QString text;
        int n;
        int index;
    } cases[] = {{"c2005", 1, 1}, {"c2005", 3, 3}, {"c2005", 5, 0},
                 {"bob", 1, 3},   {"c2005", 0, 0}, {"", 2, 2}};
    for (const Case& c : cases) {
        gCurrentIndex = 4;
        beeps = 0;
        QString text = c.text;
        EXPECT_EQ(FindNthMatchingContact(text, c.n), c.index) << c.text.toStdString() << " " << c.n;
        EXPECT_EQ(text, c.text.toUpper());
        EXPECT_EQ(gCurrentIndex, c.index ? c.index : 4);
        EXPECT_EQ(beeps, c.index ? 0 : 1) << "a search without an n-th match beeps";
    }
}

} // namespace
