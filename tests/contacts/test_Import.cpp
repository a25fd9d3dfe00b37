/*
 * Tests importing contacts. ImportContactsData asks for confirmation and lets the user choose a
 * file. A native contacts file's records are appended to the table in memory. A CSV file is merged
 * into the contacts file on disk, which is then reloaded. ChooseContactsFile, the chooser, is also
 * tested alone for what it returns and when it stores the choice in the settings. Answers for
 * boxes and file dialogs are queued in order through prompts, and the fixture counts calls to the
 * import refresh hook.
 */
#include "ExchangeTestSupport.h"

#include "modImport.h"

#include <QDir>
#include <QRegularExpression>

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

class ImportTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        // Counts refresh requests, so tests can tell the CSV path (one refresh) from the native
        // one (none).
        gImportRefreshHook = [this] { ++refreshes; };
    }
    static ContactRecord existing() {
        return makeContact({{cfID, "C201001010001"}, {cfKnownAs, "Existing"}});
    }
    // Alpha carries a two-line comment, which must survive the import intact.
    static ContactRecord alpha() {
        return makeContact({{cfID, "C201001010002"},
                            {cfKnownAs, "Alpha"},
                            {cfWorkEmail, "a@x.com"},
                            {cfComments, "two\r\nlines"}});
    }
    static ContactRecord companyOnly() { return makeContact({{cfCompanyName, "Only Co"}}); }
    // A record with neither name nor company, which the native import passes over.
    static ContactRecord nameless() { return makeContact({{cfComments, "orphan"}}); }
    // Answers the import's question with Yes and its file dialog with the file.
    void chooseForImport(const QString& name) {
        prompts.answer(MsgAnswer::Yes);
        prompts.answerFile(path(name));
    }
    int refreshes = 0;
};

// A file with its header and alpha, joined to a second file's lines minus its header, gives one
// header and three records.
TEST_F(ImportTest, NativeFilesOfEitherSeparatorAppendTheSameContacts) {
    // A contacts file with its header line, and an archive-like file of comma lines without one.
    QByteArray fieldEnds = contactsFileBytes({alpha()}) + "\r\n" +
                           contactsFileBytes({companyOnly(), nameless()}).split('\n').mid(1).join('\n');
    QByteArray commas;
    // The comma file has no header and includes a blank record, written as a line of commas only.
    for (const ContactRecord& r : {alpha(), ContactRecord(), companyOnly(), nameless()})
        commas += FormatContactRecordToText(r, ",").toUtf8() + "\r\n";
    writeFile("fieldends.lis", fieldEnds);
    writeFile("commas.txt", commas);

    // Both files must give the existing contact plus alpha and companyOnly, with the last one
    // appended current.
    for (const QString name : {"fieldends.lis", "commas.txt"}) {
        SCOPED_TRACE(name.toStdString());
        setTable({existing()});
        gContactsChanged = false;
        // Clearing the records on each pass means back() and the final count see only the latest
        // pass's boxes.
        prompts.records.clear();
        chooseForImport(name);
        // Answers the success box shown after a native import.
        prompts.answer(MsgAnswer::OK);
        ImportContactsData();

        ASSERT_EQ(gNumContacts, 3);
        EXPECT_EQ(gContacts.mid(1, 3), (QVector<ContactRecord>{existing(), alpha(), companyOnly()}));
        EXPECT_EQ(gCurrentIndex, 3);
        EXPECT_TRUE(gContactsChanged); // the appended contacts are offered for saving
        EXPECT_EQ(prompts.records.back().text, "Successfully imported  2 records");
        EXPECT_EQ(logLines("audit.log").last(), auditPrefix() + "Imported  2 contacts from " + path(name));
        EXPECT_EQ(busy.depth, 0);
    }
    // The second pass alone is left: the question, the file dialog and the success box.
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[0].title, "Importing Records from CSV File");
    EXPECT_EQ(prompts.records[0].text, "The import feature will append records to the current database\r\n"
                                       "You should test it on a new blank database before continuing.\r\n"
                                       "Do you want to perform an import into the current database ?");
    EXPECT_EQ(prompts.records[1].title, "Choose a Contacts File to open");
    EXPECT_EQ(prompts.records[1].defaultText, platform::context().folder);
    EXPECT_TRUE(prompts.records[1].filter.contains("*.LIS")) << prompts.records[1].filter.toStdString();
    EXPECT_TRUE(prompts.records[1].filter.contains("*.csv")) << prompts.records[1].filter.toStdString();
    EXPECT_EQ(refreshes, 0); // the File menu refreshes after a native import

    // Passed-over lines are logged: the blank line as 82 commas, in both files.
    const QStringList log = logLines("TOVIK.log");
    // The blank record is logged as skipped once per file. The other skipped lines are the two
    // nameless records and the one header line.
    EXPECT_EQ(log.filter(QRegularExpression("IMPORTCONTACTSDATA: not loading ,{82}$")).size(), 2);
    EXPECT_EQ(log.filter("IMPORTCONTACTSDATA: not loading ").size(), 2 + 2 + 1); // and the header line
    // Importing a file does not make it the file opened at the next start.
    EXPECT_EQ(ReadINI(gIniFile, "Contacts", "dataFile"), "");
}

// A file with only a header adds nothing. The table is not marked changed, though the success box
// still reports 0 records.
TEST_F(ImportTest, NativeFileWithoutContactsLeavesNothingToSave) {
    writeFile("empty.lis", contactsFileBytes({}) + "\r\n");
    setTable({existing()});
    gContactsChanged = false;
    chooseForImport("empty.lis");
    prompts.answer(MsgAnswer::OK);
    ImportContactsData();
    EXPECT_EQ(prompts.records.back().text, "Successfully imported  0 records");
    EXPECT_EQ(gNumContacts, 1);
    EXPECT_FALSE(gContactsChanged);
}

// Unsaved changes stop the import after the question with an explanatory box. A No answer stops it
// at once, and a cancelled dialog stops it after the dialog. None of them changes the table or
// writes the audit log.
TEST_F(ImportTest, ImportIsRefusedOrCancelledWithoutChanges) {
    setTable({existing()});
    gContactsChanged = true;
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK);
    ImportContactsData();
    ASSERT_EQ(prompts.records.size(), 2u); // no file dialog
    EXPECT_EQ(prompts.records[1].title, "Cant Import into an Unsaved Database");
    EXPECT_EQ(prompts.records[1].text,
              "You need to save the database before importing, or you will loose any changes you made");

    gContactsChanged = false;
    prompts.answer(MsgAnswer::No);
    ImportContactsData();
    prompts.answer(MsgAnswer::Yes);
    prompts.answerFile(std::nullopt);
    ImportContactsData();
    EXPECT_EQ(prompts.records.size(), 5u);
    EXPECT_EQ(gNumContacts, 1);
    EXPECT_FALSE(gContactsChanged);
    EXPECT_FALSE(fileExists("audit.log"));
}

// A directory named like a contacts file fails twice: the chooser's read test reports it, then the
// import's own read.
TEST_F(ImportTest, NativeFileThatCannotBeReadChangesNothing) {
    ASSERT_TRUE(QDir(platform::context().folder).mkdir("folder.lis"));
    setTable({existing()});
    chooseForImport("folder.lis");
    prompts.answer(MsgAnswer::OK); // the chooser's read test
    prompts.answer(MsgAnswer::OK); // the import's read
    ImportContactsData();
    EXPECT_EQ(prompts.records[2].title, "Error opening " + path("folder.lis"));
    EXPECT_EQ(prompts.records[2].text,
              "Cant read from the file, or the file is empty \r\nIt may be opened by another program");
    EXPECT_TRUE(
        prompts.records[3].text.startsWith("An error occurred reading from the file " + path("folder.lis")));
    EXPECT_EQ(gNumContacts, 1);
    EXPECT_FALSE(gContactsChanged);
    EXPECT_FALSE(fileExists("audit.log"));
}

// Newcomer is added with the next ID and the default group. The Existing row merges into the
// existing contact without gaining that group.
TEST_F(ImportTest, CsvFileIsMergedIntoTheContactsFileAndReloaded) {
    writeFile("Contacts.lis", contactsFileBytes({existing()}));
    gDataFile = path("Contacts.lis");
    ASSERT_TRUE(LoadContactsData());
    writeFile("new.CSV", "Name,Email\r\nNewcomer,n@x.com\r\nExisting,e@x.com\r\n");

    chooseForImport("new.CSV");
    ImportContactsData();

    EXPECT_EQ(prompts.records.size(), 2u); // no box follows a CSV import
    EXPECT_EQ(gDataFile, path("Contacts.lis"));
    ASSERT_EQ(gNumContacts, 2);
    EXPECT_EQ(gContacts[1].KnownAs, "Existing");
    EXPECT_EQ(gContacts[1].IsCustomer, ""); // the default group is for added contacts only
    EXPECT_EQ(gContacts[2].IsCustomer, "All Email addresses");
    EXPECT_EQ(gContacts[2].KnownAs, "Newcomer");
    EXPECT_EQ(gContacts[2].ID, "C202603150002");
    // The table is reloaded from the merged file, so nothing is left unsaved, and the refresh hook
    // runs once.
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(refreshes, 1);
    // The merge report's first line counts 1 added of 2 rows, 1 merged, and a total of 2.
    EXPECT_TRUE(
        logLines("mergeReport-2026-03-15.TXT")[0].startsWith("1\t of 2\t added (1 merged) \ttot=2\t"));
    EXPECT_EQ(ReadINI(gIniFile, "Contacts", "dataFile"), "");
    EXPECT_EQ(busy.depth, 0);
}

// A missing CSV is reported by the chooser and again by the conversion. The contacts file stays
// byte for byte as written and no merge report is made.
TEST_F(ImportTest, CsvFileThatCannotBeReadLeavesTheContactsFile) {
    const QByteArray before = contactsFileBytes({existing()});
    writeFile("Contacts.lis", before);
    gDataFile = path("Contacts.lis");
    ASSERT_TRUE(LoadContactsData());

    chooseForImport("missing.csv");
    prompts.answer(MsgAnswer::OK); // the chooser's read test
    prompts.answer(MsgAnswer::OK); // the conversion
    ImportContactsData();
    EXPECT_EQ(prompts.records[3].title, "Error converting the CSV File");
    EXPECT_EQ(readFile("Contacts.lis"), before);
    EXPECT_EQ(gNumContacts, 1);
    EXPECT_FALSE(fileExists("mergeReport-2026-03-15.TXT"));
}

TEST_F(ImportTest, ChosenContactsFileIsRememberedOnlyWhenAsked) {
    writeFile("a.lis", "ID\r\n");
    writeFile("b.LIS", "ID\r\n");
    writeFile("c.csv", "Name\r\n");
    writeFile("empty.lis", "");
    struct Case {
        std::optional<QString> answer;
        bool remember;
        QString result;
        QString remembered;
    };
    // One queued dialog answer per case. Only an existing lis or LIS file chosen with remember set
    // is written to dataFile. A cancel or the preset name returns empty.
    const Case cases[] = {
        {std::nullopt, true, "", ""},
        {"*.lis", true, "", ""}, // the preset name itself
        {path("a.lis"), false, path("a.lis"), ""},
        {path("c.csv"), true, path("c.csv"), ""},
        {path("b.LIS"), true, path("b.LIS"), path("b.LIS")},
    };
    for (const Case& c : cases) {
        prompts.answerFile(c.answer);
        EXPECT_EQ(ChooseContactsFile("lis", "Choose a Contacts File to open", c.remember), c.result);
        EXPECT_EQ(ReadINI(gIniFile, "Contacts", "dataFile"), c.remembered);
    }
    // The filter offers the given extension in both letter cases, then all files.
    EXPECT_EQ(prompts.records[0].filter, "Contacts files (*.lis *.LIS);;All files (*)");

    // An empty file is reported and still returned, but not remembered.
    prompts.answerFile(path("empty.lis"));
    prompts.answer(MsgAnswer::OK);
    EXPECT_EQ(ChooseContactsFile("lis", "Choose a Contacts File to open"), path("empty.lis"));
    // The report is critical, and dataFile still holds b.LIS from the last case.
    EXPECT_EQ(prompts.records.back().icon, MsgIcon::Critical);
    EXPECT_EQ(ReadINI(gIniFile, "Contacts", "dataFile"), path("b.LIS"));
}

} // namespace
