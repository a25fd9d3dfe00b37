/*
 * Tests the first start of the program and the loading of contact settings. CreateDefaultSettings
 * writes the settings file and the default groups, history and sample contacts files.
 * LoadContactSettings reads those settings, fills in defaults for missing keys and loads the
 * contacts table. Every test works in the platform's program folder through the TovikTest helpers.
 * Message boxes are scripted in advance with prompts.answer, one answer per box the test expects.
 */
#include "TestPlatform.h"
#include "UnreadableFile.h"

#include "ContactRecord.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDates.h"
#include "modFirstRun.h"

#include <QDir>
#include <QFile>

using namespace tovik;
using namespace tovik::test;

namespace {

// Reads a file from the test data directory. A file that cannot be opened fails the test with its
// name, yet still returns an empty array, so the comparison that uses it fails too.
QByteArray fixture(const QString& name) {
    QFile f(QStringLiteral(TOVIK_TEST_DATA "/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

class FirstRunTest : public TovikTest {
protected:
    // The contact table, contact settings, settings path and active date format are cleared both
    // before and after each test, so a test that stops part-way leaves nothing loaded for the next
    // one.
    void SetUp() override {
        TovikTest::SetUp();
        ResetContactTable();
        ResetContactSettings();
        gIniFile.clear();
        gActiveDateFormat.clear();
    }
    void TearDown() override {
        ResetContactTable();
        ResetContactSettings();
        gIniFile.clear();
        gActiveDateFormat.clear();
        TovikTest::TearDown();
    }
    // Default file paths are compared through path(), but the diary path is compared with this
    // folder string exactly as it is.
    QString folder() const { return platform::context().folder; }
};

TEST_F(FirstRunTest, FirstStartWritesTheDefaultFilesAndLoadsTheSampleDatabase) {
    gIniFile = path("TOVIK.ini");
    EXPECT_TRUE(CreateDefaultSettings(gIniFile));

    // The written settings must match the fixture once each {P} is replaced by the program folder,
    // so the fixture does not depend on where the test runs.
    EXPECT_EQ(readFile("TOVIK.ini"), fixture("firstrun_TOVIK.ini").replace("{P}", folder().toUtf8()));
    EXPECT_EQ(readFile("Groups.txt"), fixture("firstrun_Groups.txt"));
    EXPECT_EQ(readFile("history.txt"), fixture("firstrun_history.txt"));
    EXPECT_EQ(readFile("Example.lis"), fixture("firstrun_Example.lis"));

    // Loading the settings just written must point every file into the program folder and load the
    // sample contacts.
    LoadContactSettings();
    EXPECT_EQ(gDataFile, path("Example.lis"));
    EXPECT_EQ(gNamesFile, path("names.txt"));
    EXPECT_EQ(gGroupsFile, path("Groups.txt"));
    EXPECT_EQ(gHistoryTypeFile, path("history.txt"));
    EXPECT_EQ(gDiaryDataPath, folder()); // the program folder itself, no trailing separator
    EXPECT_EQ(gNumContacts, 15);
    // Index 0 of gContacts is the header record, so the 15 contacts sit at 1 to 15 and the last
    // one is current.
    EXPECT_EQ(gCurrentIndex, 15);
    EXPECT_EQ(gCurrentContact.ID, "C202603150020");
    EXPECT_EQ(gCurrentContact, gContacts[15]);
    // The samples leave room for the day's next contact.
    EXPECT_EQ(GetUniqueID(gDataFile, clock.now(), contactFileSeparator()), "C202603150021");
}

// When the other default files already exist, only the settings file is created. Byte-for-byte
// comparisons prove the existing files were not rewritten.
TEST_F(FirstRunTest, FirstStartLeavesExistingFilesAlone) {
    writeFile("Groups.txt", "Mine\r\n");
    writeFile("history.txt", "Call\r\n");
    writeFile("Example.lis", "not replaced\r\n");
    EXPECT_TRUE(CreateDefaultSettings(path("TOVIK.ini")));
    EXPECT_EQ(readFile("Groups.txt"), "Mine\r\n");
    EXPECT_EQ(readFile("history.txt"), "Call\r\n");
    EXPECT_EQ(readFile("Example.lis"), "not replaced\r\n");
    EXPECT_TRUE(fileExists("TOVIK.ini"));
}

// Unlike the first start, CreateSampleDatabase overwrites a file already at its path.
TEST_F(FirstRunTest, SampleDatabaseReplacesAnExistingFile) {
    writeFile("New.lis", "old content\r\n");
    EXPECT_TRUE(CreateSampleDatabase(path("New.lis")));
    EXPECT_EQ(readFile("New.lis"), fixture("firstrun_Example.lis"));
}

TEST_F(FirstRunTest, FailingFirstStartStopsAndSaysSo) {
    // The settings file cannot be written: WriteINI tells the user, and nothing else is created.
    QDir(folder()).mkdir("TOVIK.ini");
    // The single OK answers WriteINI's error box. It fails because a directory stands where the
    // settings file should go.
    prompts.answer(MsgAnswer::OK);
    EXPECT_FALSE(CreateDefaultSettings(path("TOVIK.ini")));
    // No other default file appears after the failure, so the first start stops at the settings
    // file.
    EXPECT_FALSE(fileExists("Example.lis"));
    EXPECT_FALSE(fileExists("Groups.txt"));
}

// Only dataFile and the diary dataPath are set. The names, groups and history files fall back to
// the program folder, and the diary path is kept exactly as written, trailing separator included.
TEST_F(FirstRunTest, MissingKeysGiveProgramFolderDefaults) {
    writeFile("Only.lis",
              (FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()) + "\r\n" +
               "C202603150001\x1f"
               "Ann\x1f\r\n")
                  .toUtf8());
    writeFile(
        "TOVIK.ini",
        ("[Contacts]\r\ndataFile=" + path("Only.lis") + "\r\n[diary]\r\ndataPath=/data/diary/\r\n").toUtf8());
    LoadContactSettings(); // gIniFile was empty

    // With gIniFile empty, the settings path defaults to TOVIK.ini in the program folder and is
    // stored back in gIniFile.
    EXPECT_EQ(gIniFile, path("TOVIK.ini"));
    EXPECT_EQ(gDataFile, path("Only.lis"));
    EXPECT_EQ(gNamesFile, path("names.txt"));
    EXPECT_EQ(gGroupsFile, path("Groups.txt"));
    EXPECT_EQ(gHistoryTypeFile, path("history.txt"));
    EXPECT_EQ(gDiaryDataPath, "/data/diary/");
    EXPECT_EQ(gNumContacts, 1);
    EXPECT_EQ(gCurrentIndex, 1);
    EXPECT_EQ(gCurrentContact.KnownAs, "Ann");
}

// With no dataFile key the default Contacts.lis is used, and it does not exist. The settings
// loader warns once, then the table loader shows its own box, and the table stays empty.
TEST_F(FirstRunTest, MissingContactsFileIsReportedOnceBeforeTheLoaderReportsIt) {
    writeFile("TOVIK.ini", "[Contacts]\r\ngroupsFile=/elsewhere/g.txt\r\n");
    gIniFile = path("TOVIK.ini");
    prompts.answer(MsgAnswer::OK); // our warning
    prompts.answer(MsgAnswer::OK); // the table loader's own message

    LoadContactSettings();

    EXPECT_EQ(gDataFile, path("Contacts.lis"));
    EXPECT_EQ(gGroupsFile, "/elsewhere/g.txt");
    const QStringList messages = prompts.messageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0], "Cant find the Contacts Database file '" + path("Contacts.lis") + "'");
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_EQ(prompts.records[0].title, "TOVIK");
    // The filter proves that only one box uses the settings loader's wording, so the warning is
    // not repeated.
    EXPECT_EQ(messages.filter("Cant find the Contacts Database file").size(), 1);
    EXPECT_EQ(gNumContacts, 0);
    EXPECT_EQ(gCurrentIndex, 0);
}

// Settings that exist but cannot be read are named as such; the contacts file they would have named is
// unknown, so the default one is loaded, which the loader reports when it is missing.
TEST_F(FirstRunTest, UnreadableSettingsAreReportedAsSuchNotAsAMissingContactsFile) {
    // The settings name an existing Example.lis, but they cannot be read, so that name is never
    // seen and Contacts.lis is tried instead.
    writeFile("TOVIK.ini", ("[Contacts]\r\ndataFile=" + path("Example.lis") + "\r\n").toUtf8());
    writeFile("Example.lis", fixture("firstrun_Example.lis"));
    gIniFile = path("TOVIK.ini");
    // Makes the settings file unreadable, so reading it fails with the permission-denied reason
    // the expected message contains.
    UnreadableFile unreadable(gIniFile);
    prompts.answer(MsgAnswer::OK);
    prompts.answer(MsgAnswer::OK);

    LoadContactSettings();

    const QStringList messages = prompts.messageTexts();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[0],
              "There was an error reading the settings file '" + gIniFile + "'\nErr = Permission denied");
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[1], "Cant load the contacts file '" + path("Contacts.lis") + "'");
    EXPECT_EQ(gNumContacts, 0);
}

} // namespace
