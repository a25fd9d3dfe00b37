#include "ExchangeTestSupport.h"

#include "modColvane.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

class ColvaneTest : public ExchangeTest {
protected:
    // Gives a file a fixed modification time, which the report line shows.
    void stamp(const QString& name) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2026, 3, 14), QTime(9, 8, 7)), QFileDevice::FileModificationTime));
    }
};

TEST_F(ColvaneTest, PreferNonEmptyTrimsWhicheverValueIsKept) {
    const std::tuple<QString, QString, QString> cases[] = {
        {"new", "old", "new"}, {"  new ", "old", "new"}, {"", " old ", "old"}, {"   ", "old", "old"},
        {"", "", ""},
    };
    for (const auto& [newValue, existing, expected] : cases)
        EXPECT_EQ(PreferNonEmpty(newValue, existing), expected) << newValue.toStdString();
}

TEST_F(ColvaneTest, DatesKeepTheLaterOneInTheDateFormat) {
    gMergeOptions() = MergeOptions{};
    const std::tuple<QString, QString, QString> cases[] = {
        {"2026-01-05", "2025-12-31", "2026-01-05"},  // a later new date replaces
        {"2020-01-01", "2025-12-31", "2025-12-31"},  // an earlier one keeps the existing date
        {"2025-12-31", "2025-12-31", "2025-12-31"},  // a tie keeps the existing date
        {"", "2025-12-31", "2025-12-31"},            // an empty new date keeps
        {"2026-01-05", "", "2026-01-05"},            // an empty existing date gives way
        {"2026-01-05 10:30:00 ", "", "2026-01-05"},  // rewritten in the date format
        {"2026-02-30", "", "2026-03-02"},            // a rolled-over date is written as read
        {"", "", ""},                                // empty stays empty
        {"", " next spring ", "next spring"},        // a kept text that is no date stays as written
        {"2026-01-05", "next spring", "2026-01-05"}, // and gives way to a readable new date
        {"soon", "2025-12-31", "2025-12-31"},
    };
    for (const auto& [newValue, existing, expected] : cases)
        EXPECT_EQ(MergeDateValue(newValue, existing), expected)
            << newValue.toStdString() << " / " << existing.toStdString();

    gMergeOptions().convertDates = false;
    EXPECT_EQ(MergeDateValue("2026-01-05 10:30:00 ", "2025-12-31"), "2026-01-05 10:30:00");
}

TEST_F(ColvaneTest, MergedRecordChangesOnlyTheEightFields) {
    gMergeOptions() = MergeOptions{};
    ContactRecord existing;
    for (int f = 0; f < kContactFieldCount; ++f)
        existing.field(f) = QStringLiteral("old %1").arg(f);
    existing.FirstDate = "2025-01-01";
    existing.LastDate = "2026-06-01";
    existing.NextDate = "2025-01-01";
    ContactRecord incoming;
    for (int f = 0; f < kContactFieldCount; ++f)
        incoming.field(f) = QStringLiteral("new %1").arg(f);
    incoming.Balance = "";
    incoming.FirstDate = "2026-03-15";
    incoming.LastDate = "2026-03-15";
    incoming.NextDate = "";

    ContactRecord expected = existing;
    expected.BirthDate = incoming.BirthDate;
    expected.Comments = incoming.Comments;
    expected.CompanyDept = incoming.CompanyDept;
    expected.IsCustomer = incoming.IsCustomer;
    expected.FirstDate = "2026-03-15";
    EXPECT_EQ(MergeContactRecords(incoming, existing), expected);
}

TEST_F(ColvaneTest, DisplayNameRepair) {
    struct Case {
        ContactRecord record;
        QString knownAs, first, middle, last;
    };
    const Case cases[] = {
        {makeContact({{cfKnownAs, "Smith, John A"}}), "Smith, John A", "John", "A", "Smith"},
        {makeContact({{cfKnownAs, "John A Smith"}}), "John A Smith", "John", "A", "Smith"},
        {makeContact({{cfKnownAs, "  John Smith "}}), "John Smith", "John", "", "Smith"},
        {makeContact({{cfKnownAs, "John Paul Smith"}}), "John Paul Smith", "John", "", "Paul"},
        {makeContact({{cfKnownAs, "Madonna"}}), "Madonna", "", "", ""},
        {makeContact({{cfKnownAs, "John  Smith"}}), "John  Smith", "", "", ""}, // two blanks: no second word
        {makeContact({{cfFirstName, "Ann"}, {cfLastName, "Lee"}}), "Ann Lee", "Ann", "", "Lee"},
        {makeContact({{cfKnownAs, "Big Co"}, {cfLastName, "Keep"}}), "Big Co", "", "", "Keep"},
        {makeContact({{cfHomeEmail, "x@y.com"}}), "x@y.com", "", "", ""},
        {makeContact({{cfHomeWebsite, "www.y.com"}}), "www.y.com", "", "", ""},
        {makeContact({{cfCompanyName, "Acme Widgets"}}), "Acme Widgets", "Acme", "", "Widgets"},
    };
    for (const Case& c : cases) {
        ContactRecord r = c.record;
        FixDisplayName(r);
        EXPECT_EQ(r.KnownAs, c.knownAs) << c.knownAs.toStdString();
        EXPECT_EQ(r.FirstName, c.first) << c.knownAs.toStdString();
        EXPECT_EQ(r.MiddleName, c.middle) << c.knownAs.toStdString();
        EXPECT_EQ(r.LastName, c.last) << c.knownAs.toStdString();
    }
}

TEST_F(ColvaneTest, MergeOrAddMatchesTheFirstExactKnownAs) {
    setTable({makeContact({{cfKnownAs, "Carol"}, {cfBalance, "1"}}),
              makeContact({{cfKnownAs, "Carol"}, {cfHomeEmail, "c2@x.com"}})});
    EXPECT_EQ(MergeOrAddContact(makeContact({{cfKnownAs, "Carol"}, {cfBalance, "9"}})), "Merging Contact  ");
    // Of two namesakes, the one with the record's address.
    EXPECT_EQ(
        MergeOrAddContact(makeContact({{cfKnownAs, "Carol"}, {cfWorkEmail, " C2@X.com"}, {cfBalance, "8"}})),
        "Merging Contact  ");
    EXPECT_EQ(MergeOrAddContact(makeContact({{cfKnownAs, "carol"}})), "Adding Contact  ");
    EXPECT_EQ(MergeOrAddContact(makeContact({{cfKnownAs, "KnownAs"}})), "Adding Contact  "); // not the header
    EXPECT_EQ(gNumContacts, 4);
    EXPECT_EQ(gContacts[1].Balance, "9");
    EXPECT_EQ(gContacts[2].Balance, "8");
    EXPECT_EQ(gContacts[3].KnownAs, "carol");
    EXPECT_EQ(gContacts[4].KnownAs, "KnownAs");
}

TEST_F(ColvaneTest, RecordWithoutANameMatchesNobody) {
    const ContactRecord nameless =
        makeContact({{cfWorkPhone, "555 0000"}, {cfIsCustomer, "VIP;Golf;"}, {cfBalance, "100"}});
    const ContactRecord blank = makeContact({{cfKnownAs, "  "}, {cfBalance, "7"}});
    setTable({nameless, blank});
    for (const QString& knownAs : {QString(), QStringLiteral("  ")}) {
        SCOPED_TRACE(knownAs.toStdString());
        EXPECT_EQ(MergeOrAddContact(makeContact({{cfKnownAs, knownAs},
                                                 {cfWorkPhone, "555 1234"},
                                                 {cfBalance, "0"},
                                                 {cfIsCustomer, "All Email addresses"}})),
                  "Adding Contact  ");
    }
    ASSERT_EQ(gNumContacts, 4);
    EXPECT_EQ(gContacts[1], nameless);
    EXPECT_EQ(gContacts[2], blank);
    EXPECT_EQ(gContacts[3].workPhone, "555 1234");
    EXPECT_EQ(gContacts[4].workPhone, "555 1234");
}

TEST_F(ColvaneTest, ValuesTheConversionMadeUpNeverReplaceAContactsOwn) {
    gMergeOptions() = MergeOptions{};
    const ContactRecord existing = makeContact({{cfKnownAs, "Ann"},
                                                {cfComments, "met at the fair"},
                                                {cfIsCustomer, "VIP;"},
                                                {cfFirstDate, "2025-01-10"},
                                                {cfLastDate, ""}});
    const ContactRecord incoming = makeContact({{cfKnownAs, "Ann"},
                                                {cfComments, "/tmp/import.csv"},
                                                {cfIsCustomer, "All Email addresses"},
                                                {cfFirstDate, "2026-03-15"},
                                                {cfLastDate, "2026-03-15"},
                                                {cfBalance, "12"}});
    ContactFieldSet generated;
    for (ContactField f : {cfComments, cfIsCustomer, cfFirstDate, cfLastDate})
        generated.set(f);
    ContactRecord expected = existing;
    expected.Balance = "12"; // read from the file: merged as always
    EXPECT_EQ(MergeContactRecords(incoming, existing, generated), expected);

    // Read from a column, the same values merge by the ordinary rules.
    expected.Comments = "/tmp/import.csv";
    expected.IsCustomer = "All Email addresses";
    expected.FirstDate = "2026-03-15";
    expected.LastDate = "2026-03-15";
    EXPECT_EQ(MergeContactRecords(incoming, existing), expected);
}

TEST_F(ColvaneTest, ReportThatCannotBeWrittenIsReported) {
    writeFile("Contacts.lis",
              contactsFileBytes({makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Only"}})}));
    writeFile("import.csv", "Name\r\nNewcomer\r\n");
    ASSERT_TRUE(QDir(platform::context().folder).mkdir("report.TXT"));
    prompts.answer(MsgAnswer::OK);
    // The contacts file is written; only the report line is lost, and the user hears of it.
    EXPECT_TRUE(MergeIntoContactsFile(path("import.csv"), path("Contacts.lis"), path("report.TXT"), true));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith("An error occurred appending to file " +
                                                   path("report.TXT") + "\r\nErr = "))
        << prompts.records[0].text.toStdString();
    EXPECT_EQ(gNumContacts, 2);
    EXPECT_EQ(logLines("audit.log").size(), 1);
}

TEST_F(ColvaneTest, MergeOfACsvRewritesTheContactsFile) {
    // Existing contacts: a match with dates and a balance, a name that differs only in case, a KnownAs
    // held twice, a contact without KnownAs and one without ID.
    QVector<ContactRecord> existing = {
        makeContact({{cfID, "C202001010001"},
                     {cfKnownAs, "Alice Archer"},
                     {cfFirstName, "Alice"},
                     {cfLastName, "Archer"},
                     {cfWorkEmail, "alice@a.com"},
                     {cfBalance, " 10.00 "},
                     {cfFirstDate, "2025-01-10"},
                     {cfLastDate, "2026-04-01"},
                     {cfNextDate, "2026-02-01"},
                     {cfIsCustomer, "Friends;"},
                     {cfCompanyDept, "Sales"},
                     {cfComments, "old comment"}}),
        makeContact({{cfID, "C202001010002"}, {cfKnownAs, "bob"}, {cfFirstName, "Bob"}}),
        makeContact(
            {{cfID, "C202001010003"}, {cfKnownAs, "Carol"}, {cfBalance, "5"}, {cfNextDate, "sometime"}}),
        makeContact({{cfID, "C202001010004"}, {cfKnownAs, "Carol"}, {cfFirstName, "Second Carol"}}),
        makeContact({{cfID, "C202001010005"}, {cfFirstName, "Dan"}, {cfLastName, "Dole"}}),
        makeContact({{cfKnownAs, "Eve Evans"}}),
    };
    writeFile("Contacts.lis", contactsFileBytes(existing));
    writeFile("import.csv", "Name,Email,Balance,NextDate,Notes\r\n"
                            "Alice Archer,alice@new.com,,2026-05-01,new comment\r\n"
                            "BOB,bob@x.com,3,,\r\n"
                            "Carol,carol@x.com, 7 ,,\r\n"
                            "\r\n"
                            "New Guy,new@guy.com,1,,\r\n"
                            "New Guy,,2,,\r\n");
    stamp("import.csv");

    gDataFile = path("Other.lis"); // the merge works on the file it is given
    ASSERT_TRUE(MergeIntoContactsFile(path("import.csv"), path("Contacts.lis"), path("report.TXT"), true));
    EXPECT_EQ(gDataFile, path("Other.lis"));
    EXPECT_TRUE(prompts.messageTexts().isEmpty()); // Balance is no alias, but it names its field

    const QString csv = path("import.csv");
    const QString note = "This email contact was imported on Sun,15-Mar-2026 10:30:00 from " + csv;
    auto imported = [&](const QString& id, const QString& name, const QString& email,
                        const QString& balance) {
        ContactRecord r = makeContact({{cfID, id},
                                       {cfKnownAs, name},
                                       {cfWorkEmail, email},
                                       {cfBalance, balance},
                                       {cfFirstDate, "2026-03-15"},
                                       {cfLastDate, "2026-03-15"},
                                       {cfIsCustomer, "All Email addresses"},
                                       {cfType, "Person"},
                                       {cfReferredBy, "Imported from Email"},
                                       {cfHas1BeenContacted, "1"},
                                       {cfFastestMethod, "Email"},
                                       {cfFirstProductID, csv},
                                       {cfHomeNotes, note}});
        if (email.contains('@')) {
            r.workWebsite = "http://www." + email.section('@', 1);
            r.cyberNick = email.section('@', 0, 0);
        }
        return r;
    };

    QVector<ContactRecord> expected = existing;
    // Alice: the eight fields merged from what the file gave, the rest kept (her own work address
    // included). The file has no group or first and last date columns: the defaults the conversion
    // puts there for added contacts leave her own values alone.
    expected[0].Balance = "10.00";
    expected[0].NextDate = "2026-05-01";
    expected[0].Comments = "new comment";
    // The first Carol only; she had no groups or dates and gets none from defaults either.
    expected[2].Balance = "7";
    // Repaired names and renumbered IDs.
    expected[4].KnownAs = "Dan Dole";
    expected[5].ID = "0006";
    expected[5].FirstName = "Eve";
    expected[5].LastName = "Evans";
    // Added: BOB (a case variant) and both New Guy rows, as two rows of one file are two people.
    expected.append(imported("C202603150007", "BOB", "bob@x.com", "3"));
    ContactRecord newGuy = imported("C202603150008", "New Guy", "new@guy.com", "1");
    newGuy.FirstName = "New";
    newGuy.LastName = "Guy";
    expected.append(newGuy);
    ContactRecord otherNewGuy = imported("C202603150009", "New Guy", "", "2");
    otherNewGuy.FirstName = "New";
    otherNewGuy.LastName = "Guy";
    expected.append(otherNewGuy);
    EXPECT_EQ(readFile("Contacts.lis"), contactsFileBytes(expected));

    const QString report = "3\t of 5\t added (2 merged) \ttot=9\t [14-Mar-2026 09:08:07] from import.csv";
    EXPECT_EQ(readFile("report.TXT"), (report + "\r\n").toUtf8());
    EXPECT_EQ(logLines("audit.log"), QStringList{auditPrefix() + "Merged Contacts :- " + report});
    const QStringList log = logLines("TOVIK.log");
    EXPECT_TRUE(log.filter(" updating Contacts.lis from import.csv.converted Adding BOB").size() == 1);
    EXPECT_TRUE(log.filter("Fixing Display from Name").size() == 1);
    EXPECT_TRUE(fileExists("import.csv.converted")); // the converted copy stays beside the CSV file

    // The table holds what was written.
    EXPECT_EQ(gNumContacts, 9);
    EXPECT_EQ(gContacts[8], newGuy);

    // A second merge on the same day adds a line to the same report; each New Guy row now finds the
    // New Guy it added, in table order.
    ASSERT_TRUE(MergeIntoContactsFile(path("import.csv"), path("Contacts.lis"), path("report.TXT"), true));
    EXPECT_EQ(logLines("report.TXT").size(), 2);
    EXPECT_TRUE(logLines("report.TXT")[1].startsWith("0\t of 5\t added (5 merged) \ttot=9\t"));
    EXPECT_EQ(gContacts[8].Balance, "1");
    EXPECT_EQ(gContacts[9].Balance, "2");
}

// Contacts and rows meet by the KnownAs they are stored with, so a second merge adds nothing.
TEST_F(ColvaneTest, NamesMatchAsTheyAreStored) {
    writeFile("Contacts.lis",
              contactsFileBytes(
                  {makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Kim Lo "}}),
                   makeContact({{cfID, "C202001010002"}, {cfFirstName, "Dan"}, {cfLastName, "Dole"}})}));
    writeFile("import.csv", "Name,Department\r\nKim Lo,Sales\r\nDan Dole,Works\r\nAnn Lee ,Tea\r\n");
    for (const char* report :
         {"1\t of 3\t added (2 merged) \ttot=3\t", "0\t of 3\t added (3 merged) \ttot=3\t"}) {
        SCOPED_TRACE(report);
        ASSERT_TRUE(
            MergeIntoContactsFile(path("import.csv"), path("Contacts.lis"), path("report.TXT"), true));
        EXPECT_TRUE(logLines("report.TXT").last().startsWith(report))
            << logLines("report.TXT").last().toStdString();
        ASSERT_EQ(gNumContacts, 3);
        EXPECT_EQ(gContacts[1].KnownAs, "Kim Lo");
        EXPECT_EQ(gContacts[1].CompanyDept, "Sales");
        EXPECT_EQ(gContacts[2].KnownAs, "Dan Dole");
        EXPECT_EQ(gContacts[2].CompanyDept, "Works");
        EXPECT_EQ(gContacts[3].KnownAs, "Ann Lee");
    }
}

// Rows of a name meet the contacts of that name by their e-mail addresses first, across the whole
// file, and only then, in file order, the first contact of the name still free; a second merge of the
// same rows changes nothing.
TEST_F(ColvaneTest, NamesakesMeetByTheirAddressesFirst) {
    struct Case {
        const char* name;
        QVector<std::pair<QString, QString>> contacts; // work and home address of each John Smith
        QByteArray rows;                               // Name,Email,Home Email,Notes
        QStringList notes;                             // each contact's notes afterwards, added ones too
    };
    const Case cases[] = {
        {"rows in the other order",
         {{"john@one.com", ""}, {"john@two.com", ""}},
         "John Smith,john@two.com,,b\r\nJohn Smith,john@one.com,,a\r\n",
         {"a", "b"}},
        {"a row without an address before the row whose address names the first",
         {{"john@one.com", ""}, {"john@two.com", ""}},
         "John Smith,,,x\r\nJohn Smith,john@one.com,,a\r\n",
         {"a", "x"}},
        {"a row with another address before the row whose address names the first",
         {{"john@one.com", ""}, {"john@two.com", ""}},
         "John Smith,john@three.com,,x\r\nJohn Smith,,john@one.com,a\r\n",
         {"a", "x"}},
        {"work and home addresses, trimmed, in any case",
         {{"john@one.com", ""}, {"", "John@Two.COM "}},
         "John Smith, JOHN@two.com ,,b\r\nJohn Smith,,,x\r\n",
         {"x", "b"}},
        {"blank addresses match nobody",
         {{"john@one.com", ""}, {" ", " "}},
         "John Smith,,\" \",x\r\n",
         {"x", "second"}},
        {"a row beyond the contacts of the name is added",
         {{"john@one.com", ""}},
         "John Smith,john@two.com,,x\r\nJohn Smith,john@one.com,,a\r\n",
         {"a", "x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<ContactRecord> contacts;
        const QStringList initial = {"first", "second"};
        for (const auto& [work, home] : c.contacts)
            contacts.append(makeContact({{cfID, "C20200101000" + QString::number(contacts.size() + 1)},
                                         {cfKnownAs, "John Smith"},
                                         {cfFirstName, "John"},
                                         {cfLastName, "Smith"},
                                         {cfWorkEmail, work},
                                         {cfHomeEmail, home},
                                         {cfComments, initial[contacts.size()]}}));
        writeFile("Contacts.lis", contactsFileBytes(contacts));
        writeFile("import.csv", "Name,Email,Home Email,Notes\r\n" + c.rows);
        ASSERT_TRUE(
            MergeIntoContactsFile(path("import.csv"), path("Contacts.lis"), path("report.TXT"), true));
        QStringList notes;
        for (int i = 1; i <= gNumContacts; ++i)
            notes.append(gContacts[i].Comments);
        EXPECT_EQ(notes, c.notes);

        const QByteArray merged = readFile("Contacts.lis");
        ASSERT_TRUE(
            MergeIntoContactsFile(path("import.csv"), path("Contacts.lis"), path("report.TXT"), true));
        EXPECT_EQ(readFile("Contacts.lis"), merged) << "the second merge";
    }
}

TEST_F(ColvaneTest, UnreadableSourceLeavesTheContactsFileUnchanged) {
    const QByteArray before =
        contactsFileBytes({makeContact({{cfID, "C202001010007"}, {cfKnownAs, "Only"}})}) + "trailing junk";
    writeFile("Contacts.lis", before);
    setTable({makeContact({{cfKnownAs, "In memory"}})});

    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(MergeIntoContactsFile(path("missing.csv"), path("Contacts.lis"), path("report.TXT"), true));
    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(MergeIntoContactsFile(path("missing.lis"), path("Contacts.lis"), path("report.TXT"), true));

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].title, "Error converting the CSV File");
    EXPECT_TRUE(
        prompts.records[1].text.startsWith("An error occurred reading from the file " + path("missing.lis")));
    EXPECT_EQ(readFile("Contacts.lis"), before);
    EXPECT_FALSE(fileExists("report.TXT"));
    EXPECT_FALSE(fileExists("audit.log"));
    EXPECT_EQ(gNumContacts, 1);
    EXPECT_EQ(gContacts[1].KnownAs, "In memory");
}

TEST_F(ColvaneTest, MissingContactsFileIsCreatedFromTheSource) {
    const QByteArray source =
        FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n" +
        FormatContactRecordToText(makeContact({{cfID, "C201001010042"}, {cfKnownAs, "Solo"}}), kSep)
            .toUtf8() +
        "\r\n";
    writeFile("native.lis", source);
    ASSERT_TRUE(MergeIntoContactsFile(path("native.lis"), path("New.lis"), path("report.TXT"), false));
    // The source's own header line is no contact: neither written nor counted.
    EXPECT_EQ(readFile("New.lis"),
              contactsFileBytes({makeContact({{cfID, "C201001010001"}, {cfKnownAs, "Solo"}})}));
    EXPECT_TRUE(logLines("report.TXT")[0].startsWith("1\t of 1\t added (0 merged) \ttot=1\t"));
}

// A contacts file without a header line (the deleted-contacts archive) keeps its first contact: the
// CSV row of that name merges into it, and the file is written with its header line.
TEST_F(ColvaneTest, MergeIntoAFileWithoutAHeaderLineKeepsItsFirstContact) {
    QByteArray archive;
    for (const ContactRecord& r : {makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Ann"}}),
                                   makeContact({{cfID, "C202001010002"}, {cfKnownAs, "Bob"}})})
        archive += FormatContactRecordToText(r, kSep).toUtf8() + "\r\n";
    writeFile("z_deleted_contacts.lis", archive);
    writeFile("import.csv", "Name,Department\r\nAnn,Sales\r\n");
    ASSERT_TRUE(
        MergeIntoContactsFile(path("import.csv"), path("z_deleted_contacts.lis"), path("report.TXT"), false));
    EXPECT_TRUE(logLines("report.TXT")[0].startsWith("0\t of 1\t added (1 merged) \ttot=2\t"))
        << logLines("report.TXT")[0].toStdString();
    EXPECT_EQ(readFile("z_deleted_contacts.lis"),
              contactsFileBytes(
                  {makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Ann"}, {cfCompanyDept, "Sales"}}),
                   makeContact({{cfID, "C202001010002"}, {cfKnownAs, "Bob"}})}));
}

// Two contacts files joined into one hold a header line among the contacts: the rewritten file leaves
// it out, and the report's total counts only the contacts written.
TEST_F(ColvaneTest, HeaderLineAmongTheContactsIsNeitherWrittenNorCounted) {
    writeFile("Contacts.lis",
              contactsFileBytes({makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Ann"}})}) +
                  contactsFileBytes({makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Bob"}})}));
    writeFile(
        "native.lis",
        FormatContactRecordToText(makeContact({{cfID, "C201001010042"}, {cfKnownAs, "Cy"}}), kSep).toUtf8());
    ASSERT_TRUE(MergeIntoContactsFile(path("native.lis"), path("Contacts.lis"), path("report.TXT"), false));
    EXPECT_EQ(readFile("Contacts.lis"),
              contactsFileBytes({makeContact({{cfID, "C202001010001"}, {cfKnownAs, "Ann"}}),
                                 makeContact({{cfID, "C202001010003"}, {cfKnownAs, "Bob"}}),
                                 makeContact({{cfID, "C201001010004"}, {cfKnownAs, "Cy"}})}));
    EXPECT_TRUE(logLines("report.TXT")[0].startsWith("1\t of 1\t added (0 merged) \ttot=3\t"))
        << logLines("report.TXT")[0].toStdString();
}

TEST_F(ColvaneTest, RenumberedIdsStayUniquePastTenThousand) {
    QByteArray source;
    for (int i = 1; i <= 10001; ++i)
        source += FormatContactRecordToText(
                      makeContact({{cfID, "C202001010001"}, {cfKnownAs, QString::number(i)}}), kSep)
                      .toUtf8() +
                  "\r\n";
    writeFile("many.lis", source);
    ASSERT_TRUE(MergeIntoContactsFile(path("many.lis"), path("Contacts.lis"), path("report.TXT"), false));
    ASSERT_EQ(gNumContacts, 10001);
    EXPECT_EQ(gContacts[7].ID, "C202001010007");
    EXPECT_EQ(gContacts[9999].ID, "C202001019999");
    EXPECT_EQ(gContacts[10000].ID, "C2020010110000");
    EXPECT_EQ(gContacts[10001].ID, "C2020010110001");
    EXPECT_TRUE(logLines("report.TXT")[0].startsWith("10,001\t of 10,001\t added (0 merged) \ttot=10,001\t"));
}

} // namespace
