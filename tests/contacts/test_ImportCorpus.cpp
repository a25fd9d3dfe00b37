// CSV files shaped as address books and spreadsheets write them, each imported through File > Import
// into the same small contacts file: no contact may lose a value and no junk contact may appear.
#include "ExchangeTestSupport.h"

#include "modExport.h"

#include <QDir>
#include <map>
#include <vector>

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

using Fields = std::vector<std::pair<int, QString>>;

// The contacts file every case imports into. Each ID already ends in its position, so the merge's
// renumbering leaves it as it is.
QVector<ContactRecord> fixtureContacts() {
    return {
        makeContact({{cfID, "C202501010001"},
                     {cfKnownAs, "Ann Lee"},
                     {cfFirstName, "Ann"},
                     {cfLastName, "Lee"},
                     {cfWorkEmail, "ann@x.com"},
                     {cfHomeStreet, "1 Long Rd\r\nFlat 2"},
                     {cfHomeNotes, "likes tea"},
                     {cfComments, "met at the fair"},
                     {cfIsCustomer, "VIP;Golf;"},
                     {cfBalance, "100"},
                     {cfFirstDate, "2025-01-10"},
                     {cfLastDate, "2026-03-01"},
                     {cfNextDate, "2026-04-01"}}),
        // A contact nobody has named yet: only a phone number.
        makeContact({{cfID, "C202501010002"},
                     {cfWorkPhone, "555 0000"},
                     {cfComments, "no name yet"},
                     {cfIsCustomer, "VIP;Golf;"},
                     {cfBalance, "100"},
                     {cfFirstDate, "2025-02-02"},
                     {cfLastDate, "2025-02-03"}}),
        makeContact({{cfID, "C202501010003"},
                     {cfKnownAs, "Bob Stone"},
                     {cfFirstName, "Bob"},
                     {cfLastName, "Stone"},
                     {cfCompanyName, "Stone & Co"},
                     {cfHomeEmail, "bob@stone.com"},
                     {cfFirstProductID, "met at the expo"},
                     {cfComments, "pays late"},
                     {cfIsCustomer, "Customers;"},
                     {cfBalance, "-25.50"},
                     {cfFirstDate, "2024-12-24"},
                     {cfLastDate, "2026-01-15"}}),
    };
}

QByteArray utf16(const QString& text, bool bigEndian, bool byteOrderMark) {
    QByteArray out;
    if (byteOrderMark) out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (QChar c : text) {
        const char hi = char(c.unicode() >> 8);
        const char lo = char(c.unicode() & 0xFF);
        out.append(bigEndian ? hi : lo);
        out.append(bigEndian ? lo : hi);
    }
    return out;
}

struct CorpusCase {
    const char* name;
    QByteArray csv;                 // empty: the CSV export of the fixture itself
    bool unknownHeadingBox = false; // the box for the first title that is not an alias
    QString refusal;                // what the box that refuses the file says: nothing is merged
    std::map<int, Fields> changes;  // by index: the fields of fixture contacts the merge updates
    std::vector<Fields> added;      // the contacts added, in order
    QString report;                 // how the report line starts
    QStringList unknownTitles = {}; // the lines of merge_error.txt
    QString reimportReport = {};    // if set, the file is imported again: adds nothing, report starts so
    std::vector<QVector<ContactRecord>> joinedExports = {}; // if set, the file is their CSV exports joined
    QByteArray reimportCsv = {}; // if set, what the file holds at the second import
};

const QByteArray kMultiLineRows = "Ann,Lee,ann@x.com,\"first line\r\nsecond line, more\"\r\n"
                                  "Cara,Moss,cara@x.com,\"call after 5\r\n\r\nnot Mondays\"\r\n"
                                  "Dan,Reed,dan@x.com,plain\r\n";

QByteArray lfOnly(QByteArray bytes) {
    return bytes.replace("\r\n", "\n");
}

std::vector<CorpusCase> corpus() {
    const Fields cara = {{cfKnownAs, "Cara Moss"}, {cfComments, "call after 5\r\n\r\nnot Mondays"}};
    const Fields dan = {{cfKnownAs, "Dan Reed"}, {cfComments, "plain"}};
    const std::map<int, Fields> annNotes = {{1, {{cfComments, "first line\r\nsecond line, more"}}}};
    const QString multiLineReport = "2\t of 3\t added (1 merged) \ttot=5\t";
    return {
        {"quoted notes over several lines, CR LF",
         "First Name,Last Name,E-mail Address,Notes\r\n" + kMultiLineRows,
         false,
         {},
         annNotes,
         {cara, dan},
         multiLineReport},
        {"quoted notes over several lines, LF only",
         lfOnly("First Name,Last Name,E-mail Address,Notes\r\n" + kMultiLineRows),
         false,
         {},
         annNotes,
         {cara, dan},
         multiLineReport},
        {"a lone LF inside a cell of a CR LF file",
         "Name,Home Street,Email\r\nEve Hart,\"12 High St\nSuite 4\",eve@x.com\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Eve Hart"}, {cfHomeStreet, "12 High St\r\nSuite 4"}}},
         "1\t of 1\t added (0 merged) \ttot=4\t"},
        {"UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF"
         "First Name,Last Name,Email\r\nZo\xC3\xAB,Kim,zoe@x.com\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Zo\u00EB Kim"}, {cfFirstName, "Zo\u00EB"}}},
         "1\t of 1\t added (0 merged) \ttot=4\t"},
        {"Windows-1252 with a note over two lines",
         "Name,Email,Notes\r\nJos\xE9 Garc\xED"
         "a,jose@x.com,\"caf\xE9 owner\r\n\x93"
         "best\x94 table\"\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Jos\u00E9 Garc\u00EDa"}, {cfComments, "caf\u00E9 owner\r\n\u201Cbest\u201D table"}}},
         "1\t of 1\t added (0 merged) \ttot=4\t"},
        {"UTF-16 LE tab-separated, as spreadsheets save Unicode text",
         utf16("First Name\tLast Name\tE-mail Address\tNotes\r\nFay\tNg\tfay@x.com\t\"two\r\nlines\"\r\n",
               false, true),
         false,
         {},
         {},
         {{{cfKnownAs, "Fay Ng"}, {cfWorkEmail, "fay@x.com"}, {cfComments, "two\r\nlines"}}},
         "1\t of 1\t added (0 merged) \ttot=4\t"},
        {"UTF-16 BE comma-separated",
         utf16("Name,Email\r\nGus Park,gus@x.com\r\nAnn Lee,\r\n", true, true),
         false,
         {},
         {},
         {{{cfKnownAs, "Gus Park"}, {cfWorkEmail, "gus@x.com"}}},
         "1\t of 2\t added (1 merged) \ttot=4\t"},
        {"rows of only commas at the end",
         "Name,Email,Phone\r\nHal Poe,hal@x.com,555 1111\r\n,,\r\n, ,\r\n\"\",\"\",\"\"\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Hal Poe"}, {cfWorkPhone, "555 1111"}}},
         "1\t of 4\t added (0 merged, 3 empty rows skipped) \ttot=4\t"},
        // "Balance" is no alias but names the field it fills, so it is not reported.
        {"a row without a name",
         "Business Phone,Balance\r\n555 1234,0\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, ""}, {cfWorkPhone, "555 1234"}, {cfBalance, "0"}}},
         "1\t of 1\t added (0 merged) \ttot=4\t"},
        {"work and business names",
         "Name,Work Name,Business Name\r\nIvy Cole,Acme,Acme Ltd\r\n",
         true,
         {},
         {},
         {{{cfKnownAs, "Ivy Cole"}, {cfCompanyName, ""}}},
         "1\t of 1\t added (0 merged) \ttot=4\t",
         {"WORK NAME", "BUSINESS NAME"}},
        // The contact without a name comes back as a new one: a row without a name matches nobody,
        // since IDs alone repeat between contacts files. Every title names the field it fills.
        {"the program's own CSV export",
         QByteArray(),
         false,
         {},
         {},
         {{{cfKnownAs, ""}, {cfWorkPhone, "555 0000"}, {cfComments, "no name yet"}, {cfBalance, "100"}}},
         "1\t of 3\t added (2 merged) \ttot=4\t"},
        {"UTF-16 without a byte-order mark",
         utf16("Name,Email\r\nKim Lo,kim@x.com\r\n", false, false),
         false,
         "is not a text file",
         {},
         {},
         QString()},
        // Name comes first and a mostly empty Nickname later; an empty cell keeps the name.
        {"a heading as address-book exports write it, with a later empty Nickname",
         "Name,Given Name,Family Name,Nickname,Notes,Group Membership,E-mail 1 - Type,E-mail 1 - Value\r\n"
         "Ann Lee,Ann,Lee,,new note,* myContacts,* Home,ann@x.com\r\n"
         "Cara Moss,Cara,Moss,,,* myContacts,* Work,cara@x.com\r\n"
         "Daniel Reed,Daniel,Reed,Danny,,* myContacts ::: Friends,,\r\n"
         // Values only in columns that fill no field: no contact.
         ",,,,,* myContacts,* Other,eve@x.com\r\n",
         true,
         {},
         {{1, {{cfComments, "new note"}}}},
         {{{cfKnownAs, "Cara Moss"}, {cfFirstName, "Cara"}, {cfLastName, "Moss"}}, {{cfKnownAs, "Danny"}}},
         "2\t of 4\t added (1 merged, 1 empty rows skipped) \ttot=5\t",
         {"GIVEN NAME", "FAMILY NAME", "GROUP MEMBERSHIP", "E-MAIL 1 - TYPE", "E-MAIL 1 - VALUE"}},
        {"two columns for one field, one of them empty",
         "Name,Email,Phone,Business Phone\r\n"
         "Hal Poe,hal@x.com,555 1111,\r\n"
         "Ida Rusk,ida@x.com,,555 2222\r\n"
         "Jo Tam,jo@x.com,555 3333,555 4444\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Hal Poe"}, {cfWorkPhone, "555 1111"}},
          {{cfKnownAs, "Ida Rusk"}, {cfWorkPhone, "555 2222"}},
          {{cfKnownAs, "Jo Tam"}, {cfWorkPhone, "555 4444"}}},
         "3\t of 3\t added (0 merged) \ttot=6\t"},
        // A connections export: a paragraph of notes, a blank line, then the headings.
        {"a paragraph of notes before the heading line",
         "Notes:\r\n"
         "\"When exporting your connection data, you may notice that some of the e-mail addresses are "
         "missing.\"\r\n"
         "\r\n"
         "First Name,Last Name,URL,Email Address,Company,Position,Connected On\r\n"
         "Ann,Lee,https://example.net/in/ann-lee,ann@x.com,Lee Tea,Owner,01 Mar 2026\r\n"
         "Cara,Moss,https://example.net/in/cara-moss,,\"Moss, Sons\",Buyer,14 Feb 2026\r\n",
         false,
         "none of its column headings was recognised",
         {},
         {},
         QString(),
         {"NOTES:"}},
        {"a \";\"-separated Windows-1252 file with decimal commas",
         "Name;E-mail Address;Business Phone;Notes\r\n"
         "J\xFCrgen M\xFCller;juergen@x.de;030 1234;zahlt p\xFCnktlich, 12,50 \x80 offen\r\n"
         "Ann Lee;ann@x.com;;Tee, kein Kaffee\r\n",
         false,
         {},
         {{1, {{cfComments, "Tee, kein Kaffee"}}}},
         {{{cfKnownAs, "J\u00FCrgen M\u00FCller"},
           {cfWorkEmail, "juergen@x.de"},
           {cfWorkPhone, "030 1234"},
           {cfComments, "zahlt p\u00FCnktlich, 12,50 \u20AC offen"}}},
         "1\t of 2\t added (1 merged) \ttot=4\t"},
        // Two people of one name are two contacts; a second import finds each of them again.
        {"two rows of one name",
         "Name,Email,City,Notes,Department\r\n"
         "John Smith,john@one.com,Oslo,Oslo John: allergic to nuts,Sales\r\n"
         "John Smith,john@two.com,Perth,Perth John: owes $500,Legal\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "John Smith"},
           {cfWorkEmail, "john@one.com"},
           {cfWorkCity, "Oslo"},
           {cfComments, "Oslo John: allergic to nuts"},
           {cfCompanyDept, "Sales"}},
          {{cfKnownAs, "John Smith"},
           {cfWorkEmail, "john@two.com"},
           {cfWorkCity, "Perth"},
           {cfComments, "Perth John: owes $500"},
           {cfCompanyDept, "Legal"}}},
         "2\t of 2\t added (0 merged) \ttot=5\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=5\t"},
        // The contacts file holds one Ann Lee: the first row updates her, the second is someone else.
        {"two rows of a name the contacts file holds once",
         "Name,Notes\r\nAnn Lee,first Ann\r\nAnn Lee,second Ann\r\n",
         false,
         {},
         {{1, {{cfComments, "first Ann"}}}},
         {{{cfKnownAs, "Ann Lee"}, {cfComments, "second Ann"}}},
         "1\t of 2\t added (1 merged) \ttot=4\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=4\t"},
        // Address books write a blank for a field they have nothing for.
        {"cells holding only a blank",
         "Name,Nickname,Phone,Business Phone,Email\r\n"
         "Bea Blank,\" \",,,bea@x.com\r\n"
         "Cal Ray,,555 1111,\" \",cal@x.com\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Bea Blank"}, {cfWorkPhone, ""}, {cfWorkEmail, "bea@x.com"}},
          {{cfKnownAs, "Cal Ray"}, {cfWorkPhone, "555 1111"}, {cfWorkEmail, "cal@x.com"}}},
         "2\t of 2\t added (0 merged) \ttot=5\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=5\t"},
        // A cell that reads like the contacts file's own header, and a blank one, keep the new ID.
        {"an ID cell reading ID, and a blank one",
         "ID,Name,Email\r\nID,Lea Moe,lea@x.com\r\n\" \",Max Orr,max@x.com\r\n",
         false,
         {},
         {},
         {{{cfID, "C202603150004"}, {cfKnownAs, "Lea Moe"}, {cfWorkEmail, "lea@x.com"}},
          {{cfID, "C202603150005"}, {cfKnownAs, "Max Orr"}, {cfWorkEmail, "max@x.com"}}},
         "2\t of 2\t added (0 merged) \ttot=5\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=5\t"},
        // A heading written on one system, rows added on another.
        {"a CR LF heading over LF rows",
         "Name,Email\r\nAnn Lee,ann@x.com\nBob Ray,bob@x.com\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Bob Ray"}, {cfWorkEmail, "bob@x.com"}}},
         "1\t of 2\t added (1 merged) \ttot=4\t"},
        {"an LF heading over CR rows, a CR LF inside quotes",
         "Name,Email,Notes\nBob Ray,bob@x.com,\"call\r\nlater\"\rCy Dee,cy@x.com,x\r",
         false,
         {},
         {},
         {{{cfKnownAs, "Bob Ray"}, {cfWorkEmail, "bob@x.com"}, {cfComments, "call\r\nlater"}},
          {{cfKnownAs, "Cy Dee"}, {cfWorkEmail, "cy@x.com"}, {cfComments, "x"}}},
         "2\t of 2\t added (0 merged) \ttot=5\t"},
        // Titles that are no alias but name a field fill it and are not reported.
        {"a Pager title",
         "Name,Pager,IQC,Email\r\nMo Pike,555 9999,7,mo@x.com\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Mo Pike"}, {cfPager, "555 9999"}, {cfIQC, "7"}}},
         "1\t of 1\t added (0 merged) \ttot=4\t"},
        {"a trailing blank in a last name",
         "First Name,Last Name,E-mail Address\r\nAnn,Lee ,ann@x.com\r\nKim,Lo ,kim@x.com\r\n",
         false,
         {},
         {},
         {{{cfKnownAs, "Kim Lo"}, {cfFirstName, "Kim"}, {cfLastName, "Lo "}}},
         "1\t of 2\t added (1 merged) \ttot=4\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=4\t"},
        // Two exports joined into one file: the second heading line is no contact.
        {"two files joined, each with its heading line",
         "ID,KnownAs,workEmail\r\nC202001010001,Ann Lee,ann@x.com\r\n"
         "ID,KnownAs,workEmail\r\nC202001010002,Bob Ray,bob@x.com\r\n",
         false,
         {},
         {},
         {{{cfID, "C202001010004"}, {cfKnownAs, "Bob Ray"}, {cfWorkEmail, "bob@x.com"}}},
         "1\t of 2\t added (1 merged) \ttot=4\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=4\t"},
        {"two of the program's own CSV exports joined",
         QByteArray(),
         false,
         {},
         {},
         {{{cfID, "C202001010004"},
           {cfKnownAs, "Dee Fox"},
           {cfWorkEmail, "dee@x.com"},
           {cfComments, "second export"},
           {cfIsCustomer, "Golf;"}}},
         "1\t of 2\t added (1 merged) \ttot=4\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=4\t",
         {{fixtureContacts()[0]},
          {makeContact({{cfID, "C202001019999"},
                        {cfKnownAs, "Dee Fox"},
                        {cfWorkEmail, "dee@x.com"},
                        {cfComments, "second export"},
                        {cfIsCustomer, "Golf;"}})}}},
        // A re-sorted export of two people of one name: each row finds the contact with its address.
        {"two rows of one name, imported again in the other order",
         "Name,Email,City,Notes,Department\r\n"
         "John Smith,john@one.com,Oslo,Oslo John: allergic to nuts,Sales\r\n"
         "John Smith,john@two.com,Perth,Perth John: owes $500,Legal\r\n",
         false,
         {},
         {},
         {{{cfWorkEmail, "john@one.com"},
           {cfComments, "Oslo John: allergic to nuts"},
           {cfCompanyDept, "Sales"}},
          {{cfWorkEmail, "john@two.com"}, {cfComments, "Perth John: owes $500"}, {cfCompanyDept, "Legal"}}},
         "2\t of 2\t added (0 merged) \ttot=5\t",
         {},
         "0\t of 2\t added (2 merged) \ttot=5\t",
         {},
         "Name,Email,City,Notes,Department\r\n"
         "John Smith,john@two.com,Perth,Perth John: owes $500,Legal\r\n"
         "John Smith,john@one.com,Oslo,Oslo John: allergic to nuts,Sales\r\n"},
        // IDs a CRM export holds, one with a line break and one with the contacts file's field end.
        {"an ID with a line break",
         "ID,Name,Salary\r\n\"C1\r\nX\",Zelmo,10\r\n\"C2\x1FY\",Quinn,20\r\n",
         false,
         {},
         {},
         {{{cfID, "C1X0004"}, {cfKnownAs, "Zelmo"}, {cfSalary, "10"}},
          {{cfID, "C2Y0005"}, {cfKnownAs, "Quinn"}, {cfSalary, "20"}}},
         "2\t of 2\t added (0 merged) \ttot=5\t"},
    };
}

class ImportCorpusTest : public ExchangeTest {
protected:
    void importCase(const CorpusCase& c);
};

// Imports the case's file through File > Import into the fixture's contacts file and checks the result.
void ImportCorpusTest::importCase(const CorpusCase& c) {
    const QByteArray fixtureFile = contactsFileBytes(fixtureContacts());
    const QDir folder(platform::context().folder);
    for (const QString& name : folder.entryList(QDir::Files))
        QFile::remove(folder.filePath(name));
    prompts.records.clear();
    if (!c.joinedExports.empty()) {
        QByteArray joined;
        for (const QVector<ContactRecord>& contacts : c.joinedExports) {
            setTable(contacts);
            prompts.answerInput(path("part.csv"));
            prompts.answer(MsgAnswer::OK);
            ExportContactsToCSV(false);
            joined += readFile("part.csv");
        }
        QFile::remove(path("part.csv"));
        writeFile("import.csv", joined);
        prompts.records.clear();
    }
    writeFile("Contacts.lis", fixtureFile);
    gDataFile = path("Contacts.lis");
    ASSERT_TRUE(LoadContactsData());
    gContactsChanged = false;

    if (c.csv.isEmpty() && c.joinedExports.empty()) {
        prompts.answerInput(path("import.csv"));
        prompts.answer(MsgAnswer::OK);
        ExportContactsToCSV(false);
        prompts.records.clear();
    } else if (c.joinedExports.empty()) {
        writeFile("import.csv", c.csv);
    }
    const bool refused = !c.refusal.isEmpty();
    const auto import = [&] {
        prompts.answer(MsgAnswer::Yes);
        prompts.answerFile(path("import.csv"));
        if (c.unknownHeadingBox || refused) prompts.answer(MsgAnswer::OK);
        ImportContactsData();
        // An answer a case queued but no prompt took must not answer the next case.
        EXPECT_EQ(prompts.pending(), 0u);
        prompts.clearPending();
    };
    import();

    ASSERT_EQ(prompts.records.size(), c.unknownHeadingBox || refused ? 3u : 2u)
        << prompts.messageTexts().join(" | ").toStdString();
    if (c.unknownHeadingBox) {
        EXPECT_EQ(prompts.records[2].title, "Dont know how to Parse this Field Heading");
    }
    if (refused) {
        EXPECT_EQ(prompts.records[2].title, "Error converting the CSV File");
        EXPECT_TRUE(prompts.records[2].text.contains(c.refusal)) << prompts.records[2].text.toStdString();
        EXPECT_TRUE(prompts.records[2].text.contains(path("import.csv")))
            << prompts.records[2].text.toStdString();
        EXPECT_EQ(readFile("Contacts.lis"), fixtureFile);
        EXPECT_FALSE(fileExists("import.csv.converted"));
        EXPECT_FALSE(fileExists("mergeReport-2026-03-15.TXT"));
    } else {
        EXPECT_TRUE(logLines("mergeReport-2026-03-15.TXT").value(0).startsWith(c.report))
            << logLines("mergeReport-2026-03-15.TXT").value(0).toStdString();
    }
    // Exactly the titles that fill no field are listed as ignored.
    QStringList unknown;
    for (const QString& title : c.unknownTitles)
        unknown.append(auditPrefix() + "Unknown Field in ParseCSVHeader :" + title);
    EXPECT_EQ(logLines("merge_error.txt"), unknown);

    // The fixture's contacts keep every value but those the case updates.
    QVector<ContactRecord> expected = fixtureContacts();
    for (const auto& [index, fields] : c.changes)
        for (const auto& [f, value] : fields)
            expected[index - 1].field(f) = value;
    ASSERT_EQ(gNumContacts, expected.size() + qsizetype(c.added.size()));
    for (int i = 1; i <= expected.size(); ++i)
        EXPECT_EQ(gContacts[i], expected[i - 1]) << "contact " << i;
    // The added contacts are the rows of the file, each with its values.
    for (size_t j = 0; j < c.added.size(); ++j) {
        const ContactRecord& r = gContacts[int(expected.size() + j + 1)];
        for (const auto& [f, value] : c.added[j])
            EXPECT_EQ(r.field(f), value) << "added " << j << ", field " << contactFieldName(f).toStdString();
    }
    for (int i = 1; i <= gNumContacts; ++i) {
        for (int f = 0; f < kContactFieldCount; ++f)
            EXPECT_FALSE(gContacts[i].field(f).contains(QChar(0))) << "contact " << i;
        EXPECT_FALSE(gContacts[i].ID.contains('\r') || gContacts[i].ID.contains('\n')) << "contact " << i;
    }
    EXPECT_FALSE(gContactsChanged);

    const QByteArray imported = readFile("Contacts.lis");

    // The same file imported again, or the same rows in another order, finds every contact it added or
    // updated and changes none.
    if (!c.reimportReport.isEmpty()) {
        if (!c.reimportCsv.isEmpty()) writeFile("import.csv", c.reimportCsv);
        import();
        EXPECT_EQ(gNumContacts, expected.size() + qsizetype(c.added.size())) << "the second import";
        EXPECT_TRUE(logLines("mergeReport-2026-03-15.TXT").value(1).startsWith(c.reimportReport))
            << logLines("mergeReport-2026-03-15.TXT").value(1).toStdString();
        EXPECT_EQ(readFile("Contacts.lis"), imported) << "the second import";
    }
}

TEST_F(ImportCorpusTest, NoContactLosesAValueAndNoJunkContactAppears) {
    for (const CorpusCase& c : corpus()) {
        SCOPED_TRACE(c.name);
        importCase(c);
    }
}

} // namespace
