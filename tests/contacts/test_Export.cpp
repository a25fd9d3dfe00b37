/*
 * Tests the CSV export, the e-mail list of search results, the per-group e-mail lists and the
 * start of the e-mail program, judged by the files left in the test folder, the prompts recorded
 * and the launches recorded. ExportTest builds on ExchangeTest, whose prompts, busy, launcher,
 * setTable and file helpers every test here uses. Answers are queued on prompts before the call
 * that asks for them, in the order its boxes come, so each test's queue must match the dialogue it
 * expects.
 */
#include "ExchangeTestSupport.h"
#include "UnwritableFolder.h"

#include "modCSVImport.h"
#include "modContactGroups.h"
#include "modExport.h"

#include <QDir>

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

// Fixture holding two contacts chosen to make CSV quoting matter, and a helper that runs one
// export end to end.
class ExportTest : public ExchangeTest {
protected:
    // A KnownAs with double quotes and Comments with a CR LF, so the export must quote, double the
    // inner quotes and carry the line break; marked "Y" so a results-only export takes it.
    static ContactRecord quoteAndBreak() {
        return makeContact({{cfID, "C202603150001"},
                            {cfKnownAs, "Say \"Hi\""},
                            {cfFirstName, "Hal"},
                            {cfComments, "line1\r\nline2"},
                            {cfWorkEmail, "hal@x.com"},
                            {cfIsSearchResult, "Y"}});
    }
    // A company name with a comma tests that quoting keeps later columns in place; marked "N", so
    // of the two contacts only the other is a search result.
    static ContactRecord comma() {
        return makeContact({{cfID, "C202603150002"},
                            {cfKnownAs, "Jones"},
                            {cfCompanyName, "Smith, Jones & Co"},
                            {cfIsSearchResult, "N"},
                            {cfIsCustomer, "Friends;"}});
    }
    // Answers the file-name question with the name and expects the "Done" box.
    void exportTo(const QString& name, bool searchResultsOnly, int expectedCount) {
        // The input box takes the file name and the "Done" box takes OK; any error box would make
        // more than the two records checked next.
        prompts.answerInput(path(name));
        prompts.answer(MsgAnswer::OK);
        ExportContactsToCSV(searchResultsOnly);
        ASSERT_EQ(prompts.records.size(), 2u);
        EXPECT_EQ(prompts.records[0].text, "Enter the file name to export the database to");
        EXPECT_EQ(prompts.records[0].title, "Export Database to CSV");
        // The proposed name is "exported contacts.csv" in the folder that path() resolves to.
        EXPECT_EQ(prompts.records[0].defaultText, path("exported contacts.csv"));
        EXPECT_EQ(prompts.records[1].title, "Done");
        EXPECT_EQ(prompts.records[1].icon, MsgIcon::Information);
        // Two spaces before the count and a CR LF before the path are part of the message;
        // expectedCount is the rows written, for example 1 when only the "Y" contact is exported.
        EXPECT_EQ(prompts.records[1].text,
                  QStringLiteral("Successfully Exported  %1 records to \r\n").arg(expectedCount) +
                      path(name));
    }
};

// Export from rows that are records, compared byte for byte with the golden file.
TEST_F(ExportTest, CsvExportMatchesTheGoldenFileAndImportsBack) {
    setTable({quoteAndBreak(), comma()});
    // A fixed data-file path keeps the exported bytes from depending on the temporary folder, so
    // they can equal the golden file.
    gDataFile = "/data/Contacts.lis";
    exportTo("out.csv", false, 2);
    EXPECT_EQ(readFile("out.csv"), testData("export_golden.csv"));
    // The export enters the busy state once.
    EXPECT_EQ(busy.begins, 1);

    // Read back by the CSV conversion, every value lands in its own field again.
    // Its headings name the fields they fill, so none is reported as ignored.
    prompts.records.clear();
    // No prompt and no merge_error.txt after conversion means every CSV heading matched a field.
    ASSERT_TRUE(ConvertCSVToContactsFile(path("out.csv"), path("out.converted")));
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_FALSE(fileExists("merge_error.txt"));
    QStringList lines = QString::fromUtf8(readFile("out.converted")).split("\r\n");
    // Comments' line break is held in the converted line by its mark, so it adds no line; the
    // third piece is what follows the last CR LF.
    ASSERT_EQ(lines.size(), 3); // two contacts and the end: the trailer line is no contact
    ContactRecord first;
    ContactRecord second;
    ParseContactRecord(first, lines[0], kSep);
    ParseContactRecord(second, lines[1], kSep);
    EXPECT_EQ(first.ID, "C202603150001");
    EXPECT_EQ(first.KnownAs, "Say \"Hi\"");
    EXPECT_EQ(first.FirstName, "Hal");
    EXPECT_EQ(first.Comments, "line1\r\nline2");
    EXPECT_EQ(first.workEmail, "hal@x.com");
    EXPECT_EQ(first.IsSearchResult, "Y");
    EXPECT_EQ(second.CompanyName, "Smith, Jones & Co");
    EXPECT_EQ(second.CompanySect, "");
    // CompanySect and Salary stay empty: had the comma in CompanyName split it, text would have
    // moved into them.
    EXPECT_EQ(second.Salary, ""); // the columns after the comma did not shift
    EXPECT_EQ(second.IsCustomer, "Friends;");
}

// Contacts loaded from the contacts file are exported from their lines as they stand: the same file
// as from the records.
TEST_F(ExportTest, CsvExportOfALoadedFileMatchesTheGoldenFileToo) {
    // The same two contacts, written as a contacts file and loaded, so the export reads their kept
    // lines rather than records.
    writeFile("c.lis", contactsFileBytes({quoteAndBreak(), comma()}));
    gDataFile = path("c.lis");
    ASSERT_TRUE(LoadContactsData());
    ASSERT_NE(gContacts.line(1), nullptr) << "the contacts are kept as their lines";
    // Reset after loading so this export sees the same data-file path as the record-based test and
    // can match the same golden file.
    gDataFile = "/data/Contacts.lis";
    exportTo("out.csv", false, 2);
    EXPECT_EQ(readFile("out.csv"), testData("export_golden.csv"));
    prompts.records.clear();
    exportTo("results.csv", true, 1);
    const QList<QByteArray> lines = readFile("results.csv").split('\n');
    ASSERT_EQ(lines.size(), 7);
    // Piece 1 of the golden file is the first contact's row, so the results-only row built from a
    // kept line equals the one built from a record.
    EXPECT_EQ(lines[1], testData("export_golden.csv").split('\n')[1]);
}

TEST_F(ExportTest, SearchResultsOnlyExportsTheMarkedContacts) {
    setTable({quoteAndBreak(), comma()});
    exportTo("results.csv", true, 1);
    const QList<QByteArray> lines = readFile("results.csv").split('\n');
    ASSERT_EQ(lines.size(), 7); // header, one contact, trailer of four lines, end
    // The ID and KnownAs are quoted, and each quote inside KnownAs is doubled: Say "Hi" becomes
    // "Say ""Hi""".
    EXPECT_TRUE(lines[1].startsWith("\"C202603150001\",\"Say \"\"Hi\"\"\","));
}

TEST_F(ExportTest, EmptyTableWritesHeaderAndTrailer) {
    exportTo("empty.csv", false, 0);
    // Five CR LFs: the header line and the four trailer lines, with no contact row between them.
    EXPECT_EQ(readFile("empty.csv").count("\r\n"), 5);
}

TEST_F(ExportTest, CsvExportThatIsCancelledRefusedOrFailsWritesNothing) {
    setTable({comma()});
    writeFile("Contacts.lis", "the open file\r\n");
    gDataFile = path("Contacts.lis");

    // Both a cancelled input (no value) and an empty name end the export quietly, so only the two
    // file-name questions are recorded.
    prompts.answerInput(std::nullopt);
    ExportContactsToCSV(false);
    prompts.answerInput(QString());
    ExportContactsToCSV(false);
    EXPECT_EQ(prompts.records.size(), 2u);

    // The "./" spelling still names the open contacts file; the export refuses it with a message
    // and the file keeps its bytes.
    prompts.answerInput(path("./Contacts.lis"));
    prompts.answer(MsgAnswer::OK);
    ExportContactsToCSV(false);
    EXPECT_EQ(prompts.records.back().kind, test::PromptRecord::Kind::Message);
    EXPECT_TRUE(
        prompts.records.back().text.startsWith("The contacts file that is open cannot be exported over"));
    EXPECT_EQ(readFile("Contacts.lis"), "the open file\r\n");

    // A name inside a folder that does not exist makes the write fail, reported as "Err#" text
    // ending with the export's error line.
    prompts.answerInput(path("no such folder/out.csv"));
    prompts.answer(MsgAnswer::OK);
    ExportContactsToCSV(false);
    EXPECT_TRUE(prompts.records.back().text.startsWith("Err#"));
    EXPECT_TRUE(prompts.records.back().text.endsWith("\r\nError during export"));
    // After the refusal and the failure the busy state is left, and no output file was created
    // beside Contacts.lis.
    EXPECT_EQ(busy.depth, 0);
    EXPECT_EQ(QDir(platform::context().folder).entryList(QDir::Files), QStringList{"Contacts.lis"});
}

TEST_F(ExportTest, SearchResultListHasOneLinePerAddress) {
    // Covers a "Y" contact without KnownAs, an "N" contact, a name with a comma and a CR LF, a "Y"
    // contact with no address and a lower-case "y" mark.
    setTable({
        makeContact({{cfKnownAs, "Ann"}, {cfWorkEmail, "a@x.com"}, {cfIsSearchResult, "Y"}}),
        makeContact(
            {{cfHomeEmail, "h@x.com"}, {cfIsSearchResult, "Y"}}), // no KnownAs: the line starts with ","
        makeContact({{cfKnownAs, "Zed"}, {cfWorkEmail, "z@x.com"}, {cfIsSearchResult, "N"}}),
        makeContact({{cfKnownAs, "Smith, Bob\r\nJr"},
                     {cfWorkEmail, "w@x.com"},
                     {cfHomeEmail, "home@x.com"},
                     {cfIsSearchResult, "Y"}}),
        makeContact({{cfKnownAs, "NoMail"}, {cfIsSearchResult, "Y"}}),
        makeContact({{cfKnownAs, "Lower"}, {cfWorkEmail, "l@x.com"}, {cfIsSearchResult, "y"}}),
    });
    // The folder is passed by reference and comes back with a trailing "/" added.
    QString folder = platform::context().folder;
    const QString listPath = SaveContactListForEmail(folder);
    EXPECT_EQ(folder, platform::context().folder + "/");
    // The list is named after the day of the test clock, in the test folder.
    EXPECT_EQ(listPath, path("email-list-2026-03-15.emailList"));
    // Only "Y" rows with an address appear; the lower-case "y" and the address-less contact do
    // not. The work address wins over the home one, and the comma, CR and LF in "Smith, Bob\r\nJr"
    // each become a space.
    EXPECT_EQ(readFile("email-list-2026-03-15.emailList"),
              "Ann,a@x.com\r\n,h@x.com\r\nSmith  Bob  Jr,w@x.com\r\n");
    // The log line records the count of three written and the returned path.
    EXPECT_EQ(logLines("TOVIK.log").last(),
              "20260315,10:30:00,TOVIK,tester,TESTPC,Successfully Exported  3 records for emailing to " +
                  listPath);

    // A later list of the same day replaces it; no results give an empty list.
    setTable({});
    // A second list of the same day has the same path and overwrites the first, here with nothing.
    EXPECT_EQ(SaveContactListForEmail(folder), listPath);
    EXPECT_EQ(readFile("email-list-2026-03-15.emailList"), "");
    EXPECT_TRUE(logLines("TOVIK.log").last().contains("Successfully Exported  0 records"));
}

TEST_F(ExportTest, SearchResultListThatCannotBeWrittenGivesNoPath) {
    // A folder that does not exist: the list cannot be written.
    QString folder = path("missing");
    prompts.answer(MsgAnswer::OK);
    // The failure returns an empty path after one error box naming SaveContactListForEmail.
    EXPECT_EQ(SaveContactListForEmail(folder), "");
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.endsWith("\r\nError during SaveContactListForEmail"));
}

TEST_F(ExportTest, GroupListsFollowTheGroupNames) {
    // Names that differ only in case, a name with trailing blanks, a blank name, two names unfit
    // as file names, a group without addresses and one whose list path is taken by a folder.
    for (const char* name :
         {"Friends", "Old Friends", "friends", "Work   ", " ", "../evil", "NoAddr", "Club\\Golf", "Blocked"})
        gGroups.append(GroupRecord{QString(), QString::fromUtf8(name), QString()});
    gNumGroups = int(gGroups.size());
    setTable({
        makeContact({{cfKnownAs, "One"}, {cfWorkEmail, "1@x.com"}, {cfIsCustomer, "Friends;"}}),
        makeContact({{cfKnownAs, "Two"}, {cfHomeEmail, "2@x.com"}, {cfIsCustomer, "Old Friends;Work;"}}),
        makeContact({{cfKnownAs, "Three"}, {cfWorkEmail, "3@x.com"}, {cfIsCustomer, "friends;"}}),
        makeContact({{cfKnownAs, "Four"}, {cfIsCustomer, "Friends;NoAddr;"}}),
        makeContact({{cfKnownAs, "Five"}, {cfWorkEmail, "5@x.com"}, {cfIsCustomer, "../evil;"}}),
        makeContact({{cfKnownAs, "Six"}, {cfWorkEmail, "6@x.com"}, {cfIsCustomer, "Club\\Golf;Blocked;"}}),
    });
    writeFile("NoAddr.emailList", "stale\r\n");
    // A folder where the list file should go: the list cannot be written.
    ASSERT_TRUE(QDir(programDir.path()).mkdir("Blocked.emailList"));

    // Answers in order: Yes to the confirmation, OK to Blocked's write error, Yes to starting the
    // e-mail program.
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::OK); // the write failure of Blocked
    prompts.answer(MsgAnswer::Yes);
    CreateGroupEmailLists(false);

    EXPECT_EQ(readFile("Friends.emailList"), "One,1@x.com\r\nTwo,2@x.com\r\n");
    EXPECT_EQ(readFile("Old Friends.emailList"), "Two,2@x.com\r\n");
    // "friends" is its own group with its own file, separate from "Friends".
    EXPECT_EQ(readFile("friends.emailList"), "Three,3@x.com\r\n");
    // A name a text editor left with blanks is the group of the trimmed name.
    EXPECT_EQ(readFile("Work.emailList"), "Two,2@x.com\r\n");
    // NoAddr's stale list is removed because its only member has no address.
    EXPECT_FALSE(fileExists("NoAddr.emailList")); // members without addresses: the old list goes
    // "../evil" gets no file outside the program folder, and the refusal is logged once with the
    // name in quotes.
    EXPECT_FALSE(QFile::exists(path("../evil.emailList")));
    EXPECT_TRUE(logLines("TOVIK.log").filter("'../evil'").size() == 1);
    // "Club\Golf" is refused too: nothing starting with "Club" is created.
    EXPECT_TRUE(QDir(programDir.path()).entryList({"Club*"}).isEmpty());

    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_TRUE(prompts.records[1].text.startsWith("An error occurred appending to file " +
                                                   path("Blocked.emailList") + "\r\nErr = "));
    // The system's error text varies, so it is taken from the Blocked box to build the expected
    // summary; removing that box leaves the confirmation and the summary at indexes 0 and 1.
    const QString writeError = prompts.records[1].text.section("\r\nErr = ", 1);
    prompts.records.erase(prompts.records.begin() + 1);
    EXPECT_EQ(prompts.records[0].title, "About to create Email List");
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompts.records[0].text, "This function will create a separate email list for each\r\n"
                                       "of the groups in this contacts database, ready for use by\r\n"
                                       "the emailing program 'EMAIL.EXE' \r\n\r\nDo you want to continue?");
    EXPECT_EQ(prompts.records[1].title, "Done making Email Lists - launch Email program ?");
    // The count of 4 is the lists written; Friends counts three contacts but two e-mails, since
    // Four has none. Written lists come first in group order, then a blank line and the groups
    // left without a list; the blank group gets no line at all.
    EXPECT_EQ(prompts.records[1].text,
              "Finished creating  4 email lists\r\n\r\n"
              "Creating Email Lists on Sun, 15-Mar-2026 10:30:00\r\n\r\n"
              "Extracted  2 emails from  3 contacts in the group Friends\r\n"
              "Extracted  1 emails from  1 contacts in the group Old Friends\r\n"
              "Extracted  1 emails from  1 contacts in the group friends\r\n"
              "Extracted  1 emails from  1 contacts in the group Work\r\n"
              "\r\n"
              "No list for the group ../evil: its name cannot be a file name in the program folder\r\n"
              "The earlier list of the group NoAddr was removed: no member has an e-mail address\r\n"
              "No list for the group Club\\Golf: its name cannot be a file name in the program folder\r\n"
              "No list for the group Blocked: its file could not be written (" +
                  writeError +
                  ")\r\n"
                  "\r\n\r\nWould you like to launch the email program to view the lists?");
    // The Yes starts "email" from the test folder with no arguments, in the program folder.
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, path("email"));
    EXPECT_TRUE(launcher.launches[0].arguments.isEmpty());
    EXPECT_EQ(launcher.launches[0].workingFolder, platform::context().folder);
}

// The groups file names a group twice (as the first start writes it) and in spellings equal once
// trimmed: each group gets one list and one summary line, and the count is the lists written. A group
// whose members have no address loses its earlier list, and the summary says so, and why.
TEST_F(ExportTest, GroupListsCountTheFilesWrittenAndNameTheListsRemoved) {
    // Names repeat, exactly or with blanks before or after, as the loaded groups file may hold
    // them.
    writeFile("Groups.txt", "Resources\r\nFriends\r\nGovernment\r\nVIP\r\nLeads\r\nBad Debts\r\n"
                            "Resources\r\nFriends \r\nVIP  \r\n Government\r\n");
    // The null tree is cast so the overload taking a QTreeWidget is chosen.
    ASSERT_TRUE(LoadGroups(path("Groups.txt"), static_cast<QTreeWidget*>(nullptr)));
    setTable({
        makeContact({{cfKnownAs, "Ann"}, {cfWorkEmail, "a@x.com"}, {cfIsCustomer, "Resources;Friends;VIP;"}}),
        makeContact({{cfKnownAs, "Bob"}, {cfHomeEmail, "b@x.com"}, {cfIsCustomer, "Friends ;"}}),
        makeContact({{cfKnownAs, "Tax Office"}, {cfIsCustomer, "Government,Bad Debts"}}),
    });
    // Lists of an earlier export: Government's member has no address since, Leads has no members.
    writeFile("Government.emailList", "Old One,one@x.com\r\nOld Two,two@x.com\r\n");
    // Leads has a list but no members in the table.
    writeFile("Leads.emailList", "Old Three,three@x.com\r\n");

    prompts.answer(MsgAnswer::Yes);
    // No to starting the e-mail program, so only the confirmation and the summary are recorded.
    prompts.answer(MsgAnswer::No);
    CreateGroupEmailLists(false);

    // Government's and Leads' old lists are gone; only the three lists written remain.
    const QStringList lists = QDir(programDir.path()).entryList({"*.emailList"}, QDir::Files, QDir::Name);
    EXPECT_EQ(lists, (QStringList{"Friends.emailList", "Resources.emailList", "VIP.emailList"}));
    EXPECT_EQ(readFile("Friends.emailList"), "Ann,a@x.com\r\nBob,b@x.com\r\n");
    EXPECT_EQ(readFile("VIP.emailList"), "Ann,a@x.com\r\n");
    ASSERT_EQ(prompts.records.size(), 2u);
    // Groups appear once each, in their first order in the file; Bad Debts had neither members
    // with addresses nor an old list, so it gets no line.
    EXPECT_EQ(prompts.records[1].text,
              "Finished creating  3 email lists\r\n\r\n"
              "Creating Email Lists on Sun, 15-Mar-2026 10:30:00\r\n\r\n"
              "Extracted  1 emails from  1 contacts in the group Resources\r\n"
              "Extracted  2 emails from  2 contacts in the group Friends\r\n"
              "Extracted  1 emails from  1 contacts in the group VIP\r\n"
              "\r\n"
              "The earlier list of the group Government was removed: no member has an e-mail address\r\n"
              "The earlier list of the group Leads was removed: the group has no members\r\n"
              "\r\n\r\nWould you like to launch the email program to view the lists?");
}

// An earlier list that cannot be removed stays, and email still offers it: the summary says so.
TEST_F(ExportTest, GroupListThatCannotBeRemovedIsNamedAsStaying) {
    gGroups.append(GroupRecord{QString(), "Government", QString()});
    gNumGroups = 1;
    setTable({makeContact({{cfKnownAs, "Tax Office"}, {cfIsCustomer, "Government;"}})});
    writeFile("Government.emailList", "Old One,one@x.com\r\n");
    {
        // The folder refuses writes only inside this scope, so the file can be read afterwards.
        test::UnwritableFolder folder(programDir.path());
        // Where the platform cannot refuse writes to the folder, the test is skipped rather than
        // failed.
        if (!folder.refusesWrites()) GTEST_SKIP() << "the program folder cannot be made unwritable here";
        prompts.answer(MsgAnswer::Yes);
        prompts.answer(MsgAnswer::No);
        CreateGroupEmailLists(false);
    }
    // The old list survives because it could not be removed.
    EXPECT_EQ(readFile("Government.emailList"), "Old One,one@x.com\r\n");
    ASSERT_EQ(prompts.records.size(), 2u);
    const QString text = prompts.records[1].text;
    // Nothing was written, so the count is 0, and the summary states that the list stays and why.
    EXPECT_TRUE(text.startsWith("Finished creating  0 email lists\r\n")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("\r\n\r\nThe earlier list of the group Government stays: no member has an e-mail "
                      "address, but it could not be removed ("))
        << text.toStdString();
}

TEST_F(ExportTest, GroupListsSilentlyOrNotAtAll) {
    gGroups.append(GroupRecord{QString(), "Friends", QString()});
    gNumGroups = 1;
    setTable({makeContact({{cfKnownAs, "One"}, {cfWorkEmail, "1@x.com"}, {cfIsCustomer, "Friends;"}})});

    // A No at the confirmation stops before any list is written.
    prompts.answer(MsgAnswer::No);
    CreateGroupEmailLists(false);
    EXPECT_FALSE(fileExists("Friends.emailList"));

    // With true no confirmation, summary or launch happens: only the earlier confirmation is
    // recorded.
    CreateGroupEmailLists(true);
    EXPECT_EQ(readFile("Friends.emailList"), "One,1@x.com\r\n");
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(ExportTest, EmailProgramGetsTheListAsOneArgument) {
    // A path with a space reaches the program as one argument, not split at the blank.
    EXPECT_TRUE(LaunchEmailProgram(path("email-list 2026-03-15.emailList")));
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, path("email"));
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{path("email-list 2026-03-15.emailList")});

    // A launch that fails makes one error box, answered with OK, and LaunchEmailProgram returns
    // false.
    launcher.result = false;
    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(LaunchEmailProgram());
}

} // namespace
