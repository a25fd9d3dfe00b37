// The contact table and its file: loading, saving, the name list and sorting.
#include "TestPlatform.h"
#include "UnreadableFile.h"
#include "modContacts.h"
#include "modLog.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace tovik;

namespace {

// The field separator used in every line these tests build with FormatContactRecordToText.
const QString kSep = QString(QChar(31));

// Reads a fixture from the TOVIK_TEST_DATA folder. A failed open is reported with the file's name.
QByteArray dataFile(const QString& name) {
    QFile f(QStringLiteral(TOVIK_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// A record with only ID and KnownAs set; all other fields keep their defaults.
ContactRecord contact(const QString& id, const QString& knownAs) {
    ContactRecord c;
    c.ID = id;
    c.KnownAs = knownAs;
    return c;
}

class ContactTableFile : public test::TovikTest {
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

    // A contacts file of the header line and one line per record, CR LF ended.
    void writeContacts(const QString& name, const QList<ContactRecord>& records) {
        QString text = FormatContactRecordToText(GetContactHeaderRecord(), kSep) + QStringLiteral("\r\n");
        for (const ContactRecord& r : records)
            text += FormatContactRecordToText(r, kSep) + QStringLiteral("\r\n");
        writeFile(name, text.toUtf8());
    }
    // Puts the records into the table as a load would.
    void setTable(const QList<ContactRecord>& records) {
        // Slot 0 holds the header, so the records sit at 1..size.
        gContacts = QVector<ContactRecord>(1, GetContactHeaderRecord());
        gContacts.append(records);
        gNumContacts = int(records.size());
        // Makes the last record current, matching what the load tests assert after
        // LoadContactsData.
        gCurrentIndex = gNumContacts;
    }
    // Sets gDataFile first, so a later SaveContactsData writes back to the same file.
    bool load(const QString& name) {
        gDataFile = path(name);
        return LoadContactsData();
    }
    QString programLog() const { return QString::fromUtf8(readFile(QStringLiteral("TOVIK.log"))); }
};

// Loading then saving the golden file reproduces it exactly: multi-line fields, non-ASCII text,
// quotes, commas and semicolons all round-trip. The save also writes names.txt beside the data
// file and clears gContactsChanged.
TEST_F(ContactTableFile, GoldenFileLoadsAndSavesByteForByte) {
    writeFile(QStringLiteral("in.lis"), dataFile(QStringLiteral("table_golden.lis")));
    ASSERT_TRUE(load(QStringLiteral("in.lis")));
    EXPECT_EQ(gNumContacts, 3);
    EXPECT_EQ(gCurrentIndex, 3);
    EXPECT_EQ(gContacts.size(), 4);
    EXPECT_EQ(gContacts[0], GetContactHeaderRecord());
    EXPECT_EQ(gContacts[1].KnownAs, QStringLiteral("Zoë Müller"));
    EXPECT_EQ(gContacts[1].homeStreet, "12 High St\r\nUnit 4");
    EXPECT_EQ(gContacts[1].Comments, "Likes €uro; says \"hi\", ok");
    EXPECT_EQ(gContacts[1].IsCustomer, "Friends;Work;");
    EXPECT_EQ(gContacts[2].Comments, "a\r\nb\r\nc");
    EXPECT_EQ(gContacts[3].Has9BeenAskedForReferrals, "Y");
    EXPECT_GT(busy.begins, 0);

    gDataFile = path(QStringLiteral("out.lis"));
    gContactsChanged = true;
    EXPECT_TRUE(SaveContactsData());
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(readFile(QStringLiteral("out.lis")), dataFile(QStringLiteral("table_golden.lis")));
    EXPECT_EQ(gNamesFile, path(QStringLiteral("names.txt")));
    EXPECT_EQ(readFile(QStringLiteral("names.txt")), dataFile(QStringLiteral("table_golden_names.txt")));
    EXPECT_TRUE(prompts.records.empty());
}

// A legacy Windows-1252 file loads with its characters intact, and the save rewrites the same file
// as UTF-8.
TEST_F(ContactTableFile, OlderWindows1252FileLoadsAndIsSavedAsUtf8) {
    writeFile(QStringLiteral("old.lis"), dataFile(QStringLiteral("table_legacy1252.lis")));
    ASSERT_TRUE(load(QStringLiteral("old.lis")));
    ASSERT_EQ(gNumContacts, 1);
    EXPECT_EQ(gContacts[1].KnownAs, QStringLiteral("Zoë Café"));
    EXPECT_EQ(gContacts[1].Comments, QStringLiteral("Price €5\r\nThanks"));
    ASSERT_TRUE(SaveContactsData());
    EXPECT_TRUE(readFile(QStringLiteral("old.lis")).contains(QStringLiteral("Zoë Café").toUtf8()));
}

// A header-only file loads as an empty table with 0 current. An empty or missing file fails with
// one prompt and keeps the previous table, count and current index, although gDataFile now names
// the failed file.
TEST_F(ContactTableFile, HeaderOnlyEmptyAndMissingFiles) {
    writeContacts(QStringLiteral("header.lis"), {});
    ASSERT_TRUE(load(QStringLiteral("header.lis")));
    EXPECT_EQ(gNumContacts, 0);
    EXPECT_EQ(gCurrentIndex, 0);
    EXPECT_EQ(gContacts.size(), 1);

    writeContacts(QStringLiteral("two.lis"), {contact("C1", "a"), contact("C2", "b")});
    writeFile(QStringLiteral("empty.lis"), "");
    for (const QString& name : {QStringLiteral("empty.lis"), QStringLiteral("missing.lis")}) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(load(QStringLiteral("two.lis")));
        // Moves the current index away from the loaded value, to show a failed load does not reset
        // it.
        gCurrentIndex = 1;
        prompts.answer(MsgAnswer::OK);
        EXPECT_FALSE(load(name));
        EXPECT_EQ(prompts.records.back().text,
                  QStringLiteral("Cant load the contacts file '") + path(name) + "'");
        EXPECT_EQ(prompts.records.back().title, "TOVIK");
        // The table, count and current index are those of the last good load.
        EXPECT_EQ(gNumContacts, 2);
        EXPECT_EQ(gContacts.size(), 3);
        EXPECT_EQ(gContacts[2].KnownAs, "b");
        EXPECT_EQ(gCurrentIndex, 1);
        EXPECT_EQ(gDataFile, path(name));
        // The busy indicator is balanced even when the load fails.
        EXPECT_EQ(busy.depth, 0);
    }
}

// A line loads when its ID, KnownAs, company, first or last name is set. Blank and empty lines are
// skipped without a log entry, while the line holding only Comments is logged, with commas between
// its fields.
TEST_F(ContactTableFile, LoaderTakesRecordsWithAnIDOrAName) {
    ContactRecord onlyComments;
    onlyComments.Comments = QStringLiteral("no name");
    ContactRecord onlyCompany;
    onlyCompany.CompanyName = QStringLiteral("Acme");
    ContactRecord onlyFirst;
    onlyFirst.FirstName = QStringLiteral("Ann");
    ContactRecord onlyLast;
    onlyLast.LastName = QStringLiteral("Lee");
    QString text = FormatContactRecordToText(GetContactHeaderRecord(), kSep) + "\r\n";
    for (const QString& line :
         {FormatContactRecordToText(contact("C1", ""), kSep), QStringLiteral("   "), QString(),
          FormatContactRecordToText(onlyComments, kSep), FormatContactRecordToText(onlyCompany, kSep),
          FormatContactRecordToText(contact("", "Known"), kSep), FormatContactRecordToText(onlyFirst, kSep),
          FormatContactRecordToText(onlyLast, kSep)})
        text += line + "\r\n";
    writeFile(QStringLiteral("c.lis"), text.toUtf8());

    ASSERT_TRUE(load(QStringLiteral("c.lis")));
    ASSERT_EQ(gNumContacts, 5);
    EXPECT_EQ(gContacts[1].ID, "C1");
    EXPECT_EQ(gContacts[2].CompanyName, "Acme");
    EXPECT_EQ(gContacts[3].KnownAs, "Known");
    EXPECT_EQ(gContacts[4].FirstName, "Ann");
    EXPECT_EQ(gContacts[5].LastName, "Lee");
    const QString log = programLog();
    EXPECT_EQ(log.count(QStringLiteral("LOADCONTACTSDATA: not loading ")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("LOADCONTACTSDATA: not loading ") +
                             FormatContactRecordToText(onlyComments, QStringLiteral(","))));
}

// The first line is the header only when its ID is the text ID. The deleted-contacts archive has no
// header line: its first line is a contact, and a save writes the header before it.
TEST_F(ContactTableFile, FirstLineIsTheHeaderOnlyWhenItsIDIsID) {
    const QByteArray header = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n";
    QByteArray contacts;
    for (const ContactRecord& r : {contact("C1", "first"), contact("C2", "second")})
        contacts += FormatContactRecordToText(r, kSep).toUtf8() + "\r\n";
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"with a header line", header + contacts},
        {"without a header line", contacts},
        // A header saved by an editor that marks UTF-8 files.
        {"with a marked header line", "\xEF\xBB\xBF" + header + contacts},
        {"with a blank first line", "   \r\n" + contacts},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(QStringLiteral("in.lis"), c.file);
        ASSERT_TRUE(load(QStringLiteral("in.lis")));
        ASSERT_EQ(gNumContacts, 2);
        EXPECT_EQ(gContacts.size(), 3);
        EXPECT_EQ(gCurrentIndex, 2);
        ContactRecord first = gContacts[0];
        // Drops a U+FEFF the marked case may leave in the header's ID before comparing it with the
        // plain header.
        first.ID.remove(QChar(0xFEFF));
        EXPECT_EQ(first, GetContactHeaderRecord());
        EXPECT_EQ(gContacts[1], contact("C1", "first"));
        EXPECT_EQ(gContacts[2], contact("C2", "second"));
        ASSERT_TRUE(SaveContactsData());
        // Every case saves back as header first, unmarked, then the contacts, so a file without a
        // header gains one.
        EXPECT_EQ(readFile(QStringLiteral("in.lis")), header + contacts);
        // names.txt's first line is skipped. Each later line holds one KnownAs, CR LF ended, and
        // the last split piece is empty.
        EXPECT_EQ(readFile(QStringLiteral("names.txt")).split('\n').mid(1),
                  (QList<QByteArray>{"first\r", "second\r", ""}));
    }
}

TEST_F(ContactTableFile, ManyContactsAndLfOnlyLines) {
    QList<ContactRecord> records;
    for (int i = 1; i <= 250; ++i)
        records << contact(QStringLiteral("C%1").arg(i), QStringLiteral("n%1").arg(i));
    writeContacts(QStringLiteral("many.lis"), records);
    ASSERT_TRUE(load(QStringLiteral("many.lis")));
    EXPECT_EQ(gNumContacts, 250);
    EXPECT_EQ(gContacts.size(), 251);
    EXPECT_EQ(gCurrentIndex, 250);
    EXPECT_EQ(gContacts[250].KnownAs, "n250");

    // Neighbouring contacts with equal texts, multi-line ones included, each read their own.
    ContactRecord a = contact("C1", "a");
    a.Comments = QStringLiteral("x\r\ny");
    a.IsCustomer = QStringLiteral("G;");
    ContactRecord b = contact("C2", "b");
    b.Comments = a.Comments;
    b.IsCustomer = a.IsCustomer;
    writeContacts(QStringLiteral("same.lis"), {a, b, contact("C3", "c")});
    ASSERT_TRUE(load(QStringLiteral("same.lis")));
    EXPECT_EQ(gContacts[2], b);
    // Changing one record's set must not reach its neighbour's equal text.
    gContacts[1].IsCustomer += QStringLiteral("H;");
    EXPECT_EQ(gContacts[2].IsCustomer, "G;");
    // C3 gets an empty Comments, not text carried over from the records before it.
    EXPECT_EQ(gContacts[3].Comments, "");

    // Lines from Linux tools end in LF alone.
    QByteArray lf = readFile(QStringLiteral("many.lis"));
    ASSERT_FALSE(lf.isEmpty());
    lf.replace("\r\n", "\n");
    writeFile(QStringLiteral("lf.lis"), lf);
    ASSERT_TRUE(load(QStringLiteral("lf.lis")));
    EXPECT_EQ(gNumContacts, 250);
    // The LF-only file loads the same 250 records in the same order.
    EXPECT_EQ(gContacts[17].KnownAs, "n17");
}

// A field never holds a raw LF (it is dropped on writing), so in a contacts file an LF always ends a
// line: contacts a Linux tool appended (echo >>) or a line it changed (sed) each read whole, and a
// save writes every one of them back on its own CR LF line.
TEST_F(ContactTableFile, ContactsEndedByALinuxToolReadWhole) {
    ContactRecord a = contact("C1", "Ann");
    a.Comments = QStringLiteral("two\r\nlines");
    a.IsCustomer = QStringLiteral("Friends;");
    const QList<ContactRecord> records = {a, contact("C2", "Bo"), contact("C3", "Cy"), contact("C4", "Di"),
                                          contact("C5", "Ed")};
    QByteArray lines[6];
    lines[0] = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8();
    for (int i = 0; i < 5; ++i)
        lines[i + 1] = FormatContactRecordToText(records[i], kSep).toUtf8();
    // Mixes CR LF, LF alone and a lone CR between lines. Each of the five contacts must still load
    // equal to the record it was written from.
    const QByteArray content = lines[0] + "\r\n" + lines[1] + "\n" + lines[2] + "\r\n" + lines[3] + "\r" +
                               lines[4] + "\n" + lines[5] + "\n";
    writeFile(QStringLiteral("c.lis"), content);
    ASSERT_TRUE(load(QStringLiteral("c.lis")));
    ASSERT_EQ(gNumContacts, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(gContacts[i + 1], records[i]) << i;

    gContactsChanged = true;
    ASSERT_TRUE(SaveContactsData());
    QByteArray saved;
    // The save ends every line, header included, with CR LF.
    for (const QByteArray& line : lines)
        saved += line + "\r\n";
    EXPECT_EQ(readFile(QStringLiteral("c.lis")), saved);
}

// After a failed load the table still holds a.lis. Saving must then be refused with a prompt,
// leave b.lis's bytes as they were, keep gContactsChanged set and write no names.txt.
TEST_F(ContactTableFile, FailedLoadIsNotFollowedByAnOverwrite) {
    writeContacts(QStringLiteral("a.lis"), {contact("C1", "from a")});
    ASSERT_TRUE(load(QStringLiteral("a.lis")));

    // The table still holds a.lis; a save must not put it into the file that failed to load.
    writeContacts(QStringLiteral("b.lis"), {contact("C9", "only in b")});
    const QByteArray b = readFile(QStringLiteral("b.lis"));
    {
        // b.lis stays unreadable only until this block ends.
        test::UnreadableFile unreadable(path(QStringLiteral("b.lis")));
        prompts.answer(MsgAnswer::OK);
        ASSERT_FALSE(load(QStringLiteral("b.lis")));
        gContactsChanged = true;
        prompts.answer(MsgAnswer::OK);
        EXPECT_FALSE(SaveContactsData());
    }
    EXPECT_TRUE(prompts.records.back().text.startsWith(
        QStringLiteral("An error occurred while saving the contacts file \r\n") +
        path(QStringLiteral("b.lis")) + "\r\n"));
    EXPECT_EQ(readFile(QStringLiteral("b.lis")), b);
    EXPECT_TRUE(gContactsChanged);
    EXPECT_FALSE(fileExists(QStringLiteral("names.txt")));
    EXPECT_TRUE(programLog().contains(QStringLiteral("An error occurred while saving the contacts file ")));

    // Once the file has been rewritten by other means, or another load succeeded, saving works again.
    writeContacts(QStringLiteral("b.lis"), {});
    // No new load took place, yet the now-readable file accepts the save, which writes the table
    // still holding a.lis.
    EXPECT_TRUE(SaveContactsData());
    EXPECT_TRUE(readFile(QStringLiteral("b.lis")).contains("from a"));

    // A missing file has nothing to lose: the save creates it.
    prompts.answer(MsgAnswer::OK);
    // The load fails with a prompt, but the save that follows creates the file.
    ASSERT_FALSE(load(QStringLiteral("new.lis")));
    EXPECT_TRUE(SaveContactsData());
    EXPECT_TRUE(readFile(QStringLiteral("new.lis")).contains("from a"));
}

// A 0-byte file fails to load with one prompt. Blanks-only and empty-lines-only files load with
// none. In every case the later save still writes there and clears gContactsChanged.
TEST_F(ContactTableFile, AFileThatFailedToLoadButHeldNoContactIsSavedInto) {
    // A start on such a file: the load fails, the user adds contacts, and they must be savable there.
    const struct {
        const char* what;
        QByteArray content;
        bool loads;
    } cases[] = {
        {"0 bytes", "", false}, {"blanks only", "   ", true}, {"empty lines only", "\r\n\r\n", true}};
    for (const auto& c : cases) {
        ResetContactTable();
        writeFile(QStringLiteral("start.lis"), c.content);
        prompts.records.clear();
        if (!c.loads) prompts.answer(MsgAnswer::OK);
        EXPECT_EQ(load(QStringLiteral("start.lis")), c.loads) << c.what;
        EXPECT_EQ(prompts.records.size(), c.loads ? 0u : 1u) << c.what;
        setTable({contact("C202603150001", "Added")});
        gContactsChanged = true;
        EXPECT_TRUE(SaveContactsData()) << c.what;
        EXPECT_FALSE(gContactsChanged) << c.what;
        EXPECT_TRUE(readFile(QStringLiteral("start.lis")).contains("Added")) << c.what;
    }
}

// The save gives each record that has a name but no ID the next counter after the day's highest,
// in table order: 0007 exists, so Named gets 0008 and the company record 0009. The nameless record
// gets no ID, stays in the table, is logged and is left out of the file.
TEST_F(ContactTableFile, SaveGivesNamedContactsAnIDAndLeavesOutTheRest) {
    ContactRecord nameless;
    nameless.Comments = QStringLiteral("nothing else");
    ContactRecord company;
    company.CompanyName = QStringLiteral("Acme");
    setTable({contact("C202603150007", "Seven"), contact("", "Named"), nameless, company});
    // The current contact's copy must receive its new ID as well.
    gCurrentIndex = 2;
    gCurrentContact = gContacts[2];
    gDataFile = path(QStringLiteral("c.lis"));

    ASSERT_TRUE(SaveContactsData());
    EXPECT_EQ(gContacts[2].ID, "C202603150008");
    EXPECT_EQ(gContacts[4].ID, "C202603150009");
    EXPECT_EQ(gCurrentContact.ID, "C202603150008");
    EXPECT_EQ(gContacts[3].ID, "");
    EXPECT_EQ(gNumContacts, 4); // the nameless record stays in the table

    const QString saved = QString::fromUtf8(readFile(QStringLiteral("c.lis")));
    // Four line ends: the header and the three records saved.
    EXPECT_EQ(saved.count(QStringLiteral("\r\n")), 4);
    EXPECT_FALSE(saved.contains(QStringLiteral("nothing else")));
    EXPECT_TRUE(programLog().contains(QStringLiteral("NOT SAVING RECORD : ") +
                                      FormatContactRecordToText(nameless, kSep)));
    const QString names = QString::fromUtf8(readFile(QStringLiteral("names.txt")));
    // names.txt ends with Seven, Named, then an empty line for the company record, whose KnownAs
    // is empty.
    EXPECT_TRUE(names.endsWith(QStringLiteral("\r\nSeven\r\nNamed\r\n\r\n")));
}

// A data file in a missing folder fails with a prompt naming the file. gContactsChanged stays set
// and no names.txt is written.
TEST_F(ContactTableFile, SaveFailuresAreReported) {
    setTable({contact("C1", "a")});
    gDataFile = path(QStringLiteral("no such folder/c.lis"));
    gContactsChanged = true;
    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(SaveContactsData());
    EXPECT_TRUE(prompts.records.back().text.startsWith(
        QStringLiteral("An error occurred while saving the contacts file \r\n") + gDataFile + "\r\n"));
    // Longer than the fixed text plus the path, so some error detail follows the file name.
    EXPECT_GT(prompts.records.back().text.size(),
              QStringLiteral("An error occurred while saving the contacts file \r\n\r\n").size() +
                  gDataFile.size());
    EXPECT_TRUE(gContactsChanged);
    EXPECT_FALSE(fileExists(QStringLiteral("names.txt")));

    // The names list fails after the contacts file has been written.
    gDataFile = path(QStringLiteral("c.lis"));
    gNamesFile = path(QStringLiteral("no such folder/names.txt"));
    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(SaveContactsData());
    EXPECT_TRUE(prompts.records.back().text.startsWith(
        QStringLiteral("An error occurred while saving the list of contacts names \r\n") + gNamesFile +
        "\r\n"));
    EXPECT_TRUE(fileExists(QStringLiteral("c.lis")));
    // The contacts file itself was written, so the changed flag is cleared even though the names
    // list failed.
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(busy.depth, 0);
}

// Mode 1 sorts by KnownAs and mode 0 by ID, each after a warning prompt and followed by a save.
// Any other mode only shows the warning.
TEST_F(ContactTableFile, SortByNameAndByIDThenSave) {
    setTable({contact("C3", "beta"), contact("C1", ""), contact("C5", "Alpha"), contact("C2", "alpha"),
              contact("C4", "Zeta")});
    gCurrentIndex = 2;
    gDataFile = path(QStringLiteral("s.lis"));

    prompts.answer(MsgAnswer::OK);
    SortContacts(1);
    EXPECT_EQ(prompts.records.back().text,
              "DO NOT USE THIS FUNCTION - it looses records. Just use listview sort and then resave");
    QStringList names;
    for (int i = 1; i <= gNumContacts; ++i)
        names << gContacts[i].KnownAs;
    // Names compare by character code: the empty name comes first and capitals come before lower
    // case.
    EXPECT_EQ(names, QStringList({"", "Alpha", "Zeta", "alpha", "beta"}));
    // Sorting leaves the current index number as it was.
    EXPECT_EQ(gCurrentIndex, 2);
    // The sort saved the file: C1, whose KnownAs is empty, starts a line directly after a CR LF.
    EXPECT_TRUE(readFile(QStringLiteral("s.lis")).contains("\r\nC1" + kSep.toUtf8() + kSep.toUtf8()));

    prompts.answer(MsgAnswer::OK);
    SortContacts(0);
    QStringList ids;
    for (int i = 1; i <= gNumContacts; ++i)
        ids << gContacts[i].ID;
    EXPECT_EQ(ids, QStringList({"C1", "C2", "C3", "C4", "C5"}));
    EXPECT_EQ(gContacts[0], GetContactHeaderRecord());

    // Any other mode only warns.
    QFile::remove(gDataFile);
    const ContactTable before = gContacts;
    prompts.answer(MsgAnswer::OK);
    SortContacts(2);
    EXPECT_EQ(gContacts, before);
    EXPECT_FALSE(fileExists(QStringLiteral("s.lis")));
    EXPECT_EQ(busy.depth, 0);
}

// 30000 records, of which i multiples of 1000 (30 of them) are named b and the rest empty. After
// sorting by name, empties fill 1..29970 and the b's fill 29971..30000. Every ID survives and
// equal keys keep their order, so C1 comes first and C0 heads the b's.
TEST_F(ContactTableFile, SortKeepsEveryRecordOnLongRunsOfEqualKeys) {
    ContactTable table(1);
    for (int i = 0; i < 30000; ++i)
        table.append(contact(QStringLiteral("C%1").arg(i), i % 1000 == 0 ? QStringLiteral("b") : QString()));
    SortContactsByName(table, 1, int(table.size()) - 1);
    QSet<QString> ids;
    for (int i = 1; i < table.size(); ++i)
        ids.insert(table[i].ID);
    EXPECT_EQ(ids.size(), 30000);
    EXPECT_EQ(table[29970].KnownAs, "");
    EXPECT_EQ(table[29971].KnownAs, "b");
    // Equal keys keep their order.
    EXPECT_EQ(table[1].ID, "C1");
    EXPECT_EQ(table[29971].ID, "C0");

    // A range is sorted within its bounds only; bounds outside the table are clamped.
    ContactTable part = {ContactRecord(), contact("3", ""), contact("2", ""), contact("1", "")};
    // Sorting only 2..3 leaves "3" at 1 and turns "2","1" into "1","2".
    SortContactsByID(part, 2, 3);
    EXPECT_EQ(part[1].ID, "3");
    EXPECT_EQ(part[2].ID, "1");
    // Out-of-range bounds are clamped, so the whole table sorts and "3" lands last.
    SortContactsByID(part, -5, 99);
    EXPECT_EQ(part[3].ID, "3");
}

} // namespace
