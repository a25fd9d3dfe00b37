// Rewrites of files that cannot write all their bytes (a file-size limit here, a full disk in the
// field) must leave the old file in place and tell the user.
#include "ExchangeTestSupport.h"
#include "FileSizeLimit.h"
#include "KillAtFileChange.h"

#include "modExport.h"

#include <QDir>
#include <climits>
#include <functional>

using namespace tovik;
using namespace tovik::exchangetest;

namespace {

// Contacts whose lines together come to several KiB.
QVector<ContactRecord> manyContacts(int n) {
    // Each contact carries 120 comment characters, so 30 of them easily pass the 1024-byte limit
    // used below. IDs take a two-digit, zero-padded running number.
    QVector<ContactRecord> out;
    for (int i = 1; i <= n; ++i)
        out.append(makeContact({{cfID, QStringLiteral("C2025010100%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {cfKnownAs, QStringLiteral("Person %1").arg(i)},
                                {cfFirstName, "Person"},
                                {cfLastName, QString::number(i)},
                                {cfWorkEmail, QStringLiteral("person%1@example.com").arg(i)},
                                {cfIsSearchResult, "Y"},
                                {cfComments, QString(120, QLatin1Char('c'))}}));
    return out;
}

// Adds a scan for temporary files to the exchange fixture.
class WriteFailureTest : public ExchangeTest {
protected:
    // The names of the files in the program folder that begin with name but are not name itself:
    // temporary files a rewrite left behind.
    QStringList leftovers(const QString& name) const {
        // Hidden files are listed as well, so no temporary file escapes the check.
        QStringList out;
        for (const QString& entry : QDir(platform::context().folder).entryList(QDir::Files | QDir::Hidden))
            if (entry.startsWith(name) && entry != name) out.append(entry);
        return out;
    }
};

// setUp runs in the test process before the old bytes are read. operation runs in the child under
// the size limit and returns the message texts as one string. told is the prefix that string must
// begin with.
struct RewriteCase {
    const char* name;
    QString target; // the file the operation rewrites
    std::function<void()> setUp;
    std::function<QString()> operation; // in the child: what the user was told
    QString told;                       // how that message starts
};

// Each rewrite must fail with the operating system's "File too large" text, leave the target's
// bytes unchanged and leave no other file whose name starts with the target's.
TEST_F(WriteFailureTest, RewriteThatCannotWriteEveryByteKeepsTheOldFileAndSaysSo) {
    const QByteArray contactsFile = contactsFileBytes(manyContacts(30));
    // Sixty key lines of about 30 bytes each come to roughly 1.8 KB, above the 1024-byte limit, so
    // the settings rewrite cannot finish.
    QByteArray ini = "[general]\r\n";
    for (int i = 0; i < 60; ++i)
        ini += QStringLiteral("key%1=a value of some length\r\n").arg(i).toUtf8();

    const RewriteCase cases[] = {
        {"contacts file save", "Contacts.lis",
         [&] {
             // The table of 30 contacts is what gets saved over the small old file. A "saved|"
             // prefix, added only if SaveContactsData reports success, makes a false success fail
             // the startsWith check.
             writeFile("Contacts.lis", "the old contacts file\r\n");
             setTable(manyContacts(30));
             gDataFile = path("Contacts.lis");
         },
         [this] {
             prompts.answer(MsgAnswer::OK);
             const bool saved = SaveContactsData();
             return (saved ? "saved|" : "") + prompts.messageTexts().join('|');
         },
         "An error occurred while saving the contacts file \r\n"},
        {"merge of a CSV file through File > Import", "Contacts.lis",
         [&] {
             // The merge needs a loaded contacts file; the import then rewrites it with the CSV
             // row added.
             writeFile("Contacts.lis", contactsFile);
             gDataFile = path("Contacts.lis");
             ASSERT_TRUE(LoadContactsData());
             writeFile("new.csv", "Name,Email\r\nNewcomer,n@x.com\r\n");
         },
         [this] {
             // Answers are queued in the order the import asks: Yes, then the CSV file name, then
             // OK for the error box. mid(1) drops the first message, the question answered Yes, so
             // the string starts with the save error.
             prompts.answer(MsgAnswer::Yes);
             prompts.answerFile(path("new.csv"));
             prompts.answer(MsgAnswer::OK);
             ImportContactsData();
             return prompts.messageTexts().mid(1).join('|');
         },
         "An error occurred while saving the contacts file \r\n"},
        {"settings file write", "TOVIK.ini", [&] { writeFile("TOVIK.ini", ini); },
         [this] {
             // As with the save, "written|" appears only if WriteINI reports success, and that
             // would break the prefix check.
             prompts.answer(MsgAnswer::OK);
             const bool written = WriteINI("Contacts", "dataFile", path("Contacts.lis"), gIniFile);
             return (written ? "written|" : "") + prompts.messageTexts().join('|');
         },
         "There was an error writing the settings file '"},
        {"e-mail list export", "email-list-2026-03-15.emailList",
         [&] {
             writeFile("email-list-2026-03-15.emailList", "old,list@x.com\r\n");
             setTable(manyContacts(60));
         },
         [this] {
             // The name SaveContactListForEmail returns is prepended, so any name returned on
             // failure would break the "Err#" prefix check.
             prompts.answer(MsgAnswer::OK);
             QString folder = platform::context().folder;
             const QString written = SaveContactListForEmail(folder);
             return written + prompts.messageTexts().join('|');
         },
         "Err#"},
    };
    for (const RewriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const QByteArray before = readFile(c.target);
        // runWithFileSizeLimit gives no value when the child does not end normally; the assertion
        // treats that as a failure of its own.
        const std::optional<QString> told = test::runWithFileSizeLimit(1024, c.operation);
        ASSERT_TRUE(told.has_value()) << "the child process did not end normally";
        EXPECT_TRUE(told->startsWith(c.told)) << told->toStdString();
        EXPECT_TRUE(told->contains("File too large")) << told->toStdString();
        EXPECT_EQ(readFile(c.target), before);
        EXPECT_EQ(leftovers(c.target), QStringList());
    }
}

// The old lists of three groups: two whose members have addresses and one whose members have none.
class GroupListTest : public WriteFailureTest {
protected:
    // SetUp registers one GroupRecord per name, with its other two fields empty, and sets
    // gNumGroups to match.
    const QStringList groups{"Friends", "Board", "Quiet"};
    void SetUp() override {
        WriteFailureTest::SetUp();
        for (const QString& name : groups)
            gGroups.append(GroupRecord{QString(), name, QString()});
        gNumGroups = int(gGroups.size());
    }
    void writeOldLists() const {
        for (const QString& name : groups)
            writeFile(name + ".emailList", "old " + name.toUtf8() + ",old@x.com\r\n");
    }
    // The same bytes writeOldLists writes, for comparing a list that was kept.
    QByteArray oldList(const QString& name) const { return "old " + name.toUtf8() + ",old@x.com\r\n"; }
    // The .emailList files of the program folder, which email offers as lists, and their content.
    QMap<QString, QByteArray> lists() const {
        QMap<QString, QByteArray> out;
        for (const QString& entry : QDir(platform::context().folder).entryList({"*.emailList"}, QDir::Files))
            out.insert(entry, readFile(entry));
        return out;
    }
};

// Odd indices join Friends and even ones Board, 50 each, all with addresses. Mute is in Quiet and
// has no address.
TEST_F(GroupListTest, ListsThatCannotBeWrittenKeepTheirOldListsAndSaySo) {
    QVector<ContactRecord> contacts = manyContacts(100);
    for (int i = 0; i < contacts.size(); ++i)
        contacts[i].IsCustomer = i % 2 ? "Friends;" : "Board;";
    contacts.append(makeContact({{cfKnownAs, "Mute"}, {cfIsCustomer, "Quiet;"}}));
    setTable(contacts);
    writeOldLists();

    // A full disk: no list can take its 50 lines.
    const std::optional<QString> told = test::runWithFileSizeLimit(1024, [this] {
        prompts.answer(MsgAnswer::Yes);
        prompts.answer(MsgAnswer::OK); // Friends cannot be written
        prompts.answer(MsgAnswer::OK); // nor Board
        prompts.answer(MsgAnswer::No);
        CreateGroupEmailLists(false);
        return prompts.messageTexts().join('|');
    });
    ASSERT_TRUE(told.has_value()) << "the child process did not end normally";
    const QStringList boxes = told->split('|');
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_EQ(boxes[1], "An error occurred appending to file " + path("Friends.emailList") +
                            "\r\nErr = File too large");
    EXPECT_TRUE(boxes[3].startsWith("Finished creating  0 email lists\r\n")) << boxes[3].toStdString();
    EXPECT_TRUE(boxes[3].contains("The earlier list of the group Friends stays: its new list could not be "
                                  "written (File too large)\r\n"
                                  "The earlier list of the group Board stays: its new list could not be "
                                  "written (File too large)\r\n"))
        << boxes[3].toStdString();
    // Members without an address: that list goes, as a new list would be empty.
    EXPECT_EQ(lists(), (QMap<QString, QByteArray>{{"Board.emailList", oldList("Board")},
                                                  {"Friends.emailList", oldList("Friends")}}));
    EXPECT_EQ(leftovers("Friends.emailList"), QStringList());
}

TEST_F(GroupListTest, AKillAtAnyStepLeavesEachListOldOrNewAndTheNextRunCompletesThem) {
    // Enough contacts that each group's scan takes a while, so that a kill lands inside it.
    const QByteArray line = FormatContactRecordToText(makeContact({{cfID, "C202603150001"},
                                                                   {cfKnownAs, "NAME"},
                                                                   {cfWorkEmail, "ADDR"},
                                                                   {cfIsCustomer, "GROUPS"}}),
                                                      kSep)
                                .toUtf8() +
                            "\r\n";
    QByteArray file = FormatContactRecordToText(GetContactHeaderRecord(), kSep).toUtf8() + "\r\n";
    // With i mod 3, 0 goes to Friends, 1 to Board and 2 to Quiet. Only Quiet's members have an
    // empty address, which is why the fresh run writes no Quiet list.
    for (int i = 1; i <= 60000; ++i) {
        QByteArray l = line;
        l.replace("NAME", "Person " + QByteArray::number(i));
        l.replace("ADDR", i % 3 == 2 ? QByteArray() : "p" + QByteArray::number(i) + "@x.com");
        l.replace("GROUPS", i % 3 == 0 ? "Friends;" : i % 3 == 1 ? "Board;" : "Quiet;");
        file += l;
    }
    writeFile("Contacts.lis", file);
    gDataFile = path("Contacts.lis");
    ASSERT_TRUE(LoadContactsData());

    // The lists a run that is not killed writes.
    CreateGroupEmailLists(true);
    const QMap<QString, QByteArray> fresh = lists();
    ASSERT_EQ(fresh.keys(), (QStringList{"Board.emailList", "Friends.emailList"}));

    // Each pass kills the run at the next file change along. When the run finishes before the kill
    // point, every step has been tried.
    const auto run = [] { CreateGroupEmailLists(true); };
    int killed = 0;
    for (int at = 1;; ++at) {
        SCOPED_TRACE(at);
        writeOldLists();
        const auto outcome = test::runKilledAtFileChange(at, run);
        ASSERT_TRUE(outcome.has_value());
        const QMap<QString, QByteArray> left = lists();
        // A run that reached its end must give exactly the fresh lists, and that ends the loop.
        if (*outcome == test::KillOutcome::Finished) {
            EXPECT_EQ(left, fresh);
            break;
        }
        ++killed;
        // A killed run may leave each list old or new, but never partly written and never missing.
        for (const QString& name : {QStringLiteral("Friends.emailList"), QStringLiteral("Board.emailList")}) {
            ASSERT_TRUE(left.contains(name)) << name.toStdString() << " is gone";
            EXPECT_TRUE(left[name] == oldList(name.section('.', 0, 0)) || left[name] == fresh[name])
                << name.toStdString() << " holds " << left[name].size() << " bytes of neither list";
        }
        // Quiet's old list may already be gone; if it is still there, it must be untouched.
        if (left.contains("Quiet.emailList")) {
            EXPECT_EQ(left["Quiet.emailList"], oldList("Quiet"));
        }
        // The next run writes every list as a run that was never killed.
        CreateGroupEmailLists(true);
        EXPECT_EQ(lists(), fresh);
    }
    // At least four distinct kill points must have been hit before the run finished.
    EXPECT_GE(killed, 4) << "a kill before each list is written and before each is named";
}

} // namespace
