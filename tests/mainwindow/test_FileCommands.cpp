/*
 * Tests the main window's file commands (Exit, New, Open, Save and Import), run through the
 * window, its menus and buttons, or the module functions. Answers to prompts are queued in prompts
 * before each action, in the order the prompts will appear, and every prompt shown is recorded in
 * prompts.records for later checks. The fixture points gIniFile at a TOVIK.ini in the test folder
 * that names Contacts.lis as the data file. Each test then checks the global table state
 * (gContacts, gNumContacts, gCurrentIndex, gDataFile, gContactsChanged), the settings file, and
 * the window's title, panels and list. Exit requests land in exitRequests, and the tests compare
 * that list.
 */
#include "ContactsFileText.h"
#include "IniFile.h"
#include "MainWindowFixture.h"
#include "StartUpFixture.h"
#include "modFileCommands.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <optional>

using namespace tovik;
using tovik::test::MainWindowTest;

namespace {

// Fixture for the file commands, with a settings file of its own that each test may read back or
// repoint.
class FileCommandsTest : public MainWindowTest {
protected:
    // Runs the base SetUp first so that path() resolves inside the test folder. The settings file
    // is then written with CRLF line ends and names Contacts.lis, so later tests can compare the
    // dataFile key with path("Contacts.lis").
    void SetUp() override {
        MainWindowTest::SetUp();
        gIniFile = path(QStringLiteral("TOVIK.ini"));
        writeFile(QStringLiteral("TOVIK.ini"),
                  "[Contacts]\r\ndataFile=" + path(QStringLiteral("Contacts.lis")).toUtf8() + "\r\n");
    }
    // Clears gIniFile before the base teardown so that nothing that runs later writes into this
    // test's settings file, and resets the display settings a test may have changed.
    void TearDown() override {
        gIniFile.clear();
        tovik::test::ResetDisplaySettings();
        MainWindowTest::TearDown();
    }

    // Reads from whatever gIniFile names at the time of the call, so it follows a test that
    // repoints gIniFile.
    QString ini(const QString& section, const QString& key) const {
        return IniFile::read(gIniFile, section, key);
    }

    // A contacts file of the given names on disk.
    void writeContactsFile(const QString& name, const QStringList& knownAs) {
        // The name is relative to the test folder, as with every writeFile call here.
        writeFile(name, test::ContactsFileText(knownAs));
    }

    // Slot 0 of gContacts holds the heading record, so contacts are read from slots 1 to
    // gNumContacts inclusive; with the fixture's five contacts that is slots 1 to 5.
    QStringList tableNames() const {
        QStringList out;
        for (int i = 1; i <= gNumContacts; ++i)
            out.append(gContacts[i].KnownAs);
        return out;
    }
};

// The fixture contacts in table order, which is entry order and not sorted (amy comes second).
// Tests compare tableNames() with this list to show that the table was left untouched.
const QStringList kFixtureNames{QStringLiteral("Zed"), QStringLiteral("amy"), QStringLiteral("Bob"),
                                QStringLiteral("Carl"), QStringLiteral("Dee")};

} // namespace

// Values of zero or more get a leading blank where a negative value has its minus sign, and a
// fractional value keeps its fraction: 5700.5 gives " 5700.5" and -15 gives "-15".
TEST(SplitterPosition, IsStoredWithALeadingBlank) {
    EXPECT_EQ(SplitterPositionText(5900), QStringLiteral(" 5900"));
    EXPECT_EQ(SplitterPositionText(5700.5f), QStringLiteral(" 5700.5"));
    EXPECT_EQ(SplitterPositionText(0), QStringLiteral(" 0"));
    EXPECT_EQ(SplitterPositionText(-15), QStringLiteral("-15"));
}

// Each row gives the input (unsaved changes, the answer to Save Work?, the noEnd flag, and whether
// the save fails) and then the expected result of ExitTOVIK, whether exit is requested and whether
// the data file was written. For example, changed with Yes and a failing save gives false, no exit
// and no file.
TEST_F(FileCommandsTest, ExitStoresSettingsThenSavesEndsOrStaysAsAnswered) {
    const std::optional<MsgAnswer> none;
    const struct {
        bool changed;
        std::optional<MsgAnswer> answer;
        bool noEnd;
        bool saveFails;
        bool result;
        bool ends;
        bool saved;
    } cases[] = {
        {false, none, false, false, true, true, false},
        {false, none, true, false, true, false, false},
        {true, MsgAnswer::Yes, false, false, true, true, true},
        {true, MsgAnswer::Yes, true, false, true, false, true},
        {true, MsgAnswer::No, false, false, true, true, false},
        {true, MsgAnswer::No, true, false, true, false, false},
        {true, MsgAnswer::Cancel, false, false, false, false, false},
        {true, MsgAnswer::Cancel, true, false, false, false, false},
        {true, MsgAnswer::Yes, false, true, false, false, false},
        {true, MsgAnswer::Yes, true, true, false, false, false},
    };
    // The splitter values are set once before the loop, and every case then expects them stored in
    // the settings file.
    frmMainContacts& w = openWindow();
    w.layout().rect[MainLayout::imgSplitter].left = 5700.5f;
    w.layout().dividerPosition = 3000;
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "case " << row++);
        // Both files are deleted for each case, so that the file checks below see only what this
        // case's exit wrote.
        QFile::remove(gIniFile);
        QFile::remove(path(QStringLiteral("Contacts.lis")));
        prompts.records.clear();
        exitRequests.clear();
        // A data file inside a folder that doesn't exist makes the save fail.
        gDataFile =
            path(c.saveFails ? QStringLiteral("missing/Contacts.lis") : QStringLiteral("Contacts.lis"));
        gContactsChanged = c.changed;
        if (c.answer) prompts.answer(*c.answer);
        // After a failed save, Exit shows two more messages, and each needs its OK queued after
        // the Save Work? answer.
        if (c.saveFails) {
            prompts.answer(MsgAnswer::OK); // the save's own error
            prompts.answer(MsgAnswer::OK); // staying open
        }
        gFieldList = QStringLiteral(",Email,");

        bool noEnd = c.noEnd;
        EXPECT_EQ(w.ExitTOVIK(noEnd), c.result);

        // Exit code 0 is requested only when the case ends the program; noEnd set to true
        // suppresses the request in every case.
        EXPECT_EQ(exitRequests, c.ends ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(QFileInfo(path(QStringLiteral("Contacts.lis"))).isFile(), c.saved);
        // Only a successful save clears the changed mark: changed with No keeps it set, and
        // changed with Yes but a failed save also keeps it set.
        EXPECT_EQ(gContactsChanged, c.changed && !c.saved);
        // Written before the question, whatever the answer.
        EXPECT_EQ(ini(QStringLiteral("display"), QStringLiteral("FieldList")), QStringLiteral(",Email,"));
        // As stored, with the leading blank that reading removes again.
        EXPECT_TRUE(
            readFile(QStringLiteral("TOVIK.ini")).contains("HorzSplit= 5700.5\r\nVertSplit= 3000\r\n"));
        // The window's width and state are written on every exit, even when the answer is Cancel.
        EXPECT_FALSE(ini(QStringLiteral("frmMainContacts"), QStringLiteral("Width")).isEmpty());
        EXPECT_EQ(ini(QStringLiteral("frmMainContacts"), QStringLiteral("WindowState")), QStringLiteral("0"));

        // One prompt for Save Work? when there are changes, plus two when the save fails. Changed
        // with Yes and a failing save therefore shows three prompts.
        const size_t expectedPrompts = (c.changed ? 1u : 0u) + (c.saveFails ? 2u : 0u);
        ASSERT_EQ(prompts.records.size(), expectedPrompts);
        if (c.changed) {
            EXPECT_EQ(prompts.records[0].title, QStringLiteral("Save Work?"));
            EXPECT_EQ(prompts.records[0].text,
                      QStringLiteral("Do you want to save the database before exiting ?"));
            EXPECT_EQ(prompts.records[0].buttons, MsgButtons::YesNoCancel);
        }
        if (c.saveFails) {
            // records[1] is the save's own error, and only the stay-open message at records[2] is
            // checked for its text.
            EXPECT_EQ(prompts.records[2].text,
                      QStringLiteral("The contacts database was not saved, so TOVIK stays open."));
        }
    }
}

// A folder named like the settings file makes every key write fail. Exit reports this only once,
// before Save Work?, and then ends as answered.
TEST_F(FileCommandsTest, ExitWithASettingsFileThatCannotBeWrittenSaysSoOnce) {
    frmMainContacts& w = openWindow();
    w.show();
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("Locked.ini")));
    gIniFile = path(QStringLiteral("Locked.ini")); // a folder: no key can be written to it
    gContactsChanged = true;
    prompts.answer(MsgAnswer::OK);
    prompts.answer(MsgAnswer::No);
    test::userChoose(&w, QStringLiteral("mnuFileExit"));

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_TRUE(prompts.records[0].text.startsWith(
        QStringLiteral("There was an error writing the settings file '") + gIniFile + QLatin1Char('\'')));
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Save Work?"));
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

// Closing the window runs the same shut-down as File > Exit. Cancel keeps both the window and the
// changes. No requests exit, yet the window stays visible because the exit hook ends nothing
// itself. With no changes, Exit asks nothing and requests exit at once.
TEST_F(FileCommandsTest, ClosingTheWindowAndFileExitGoThroughTheShutDown) {
    frmMainContacts& w = openWindow();
    w.show();
    gContactsChanged = true;

    prompts.answer(MsgAnswer::Cancel);
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(exitRequests.empty());
    EXPECT_TRUE(gContactsChanged);

    prompts.answer(MsgAnswer::No);
    w.close();
    EXPECT_EQ(exitRequests, std::vector<int>{0});
    EXPECT_TRUE(w.isVisible()) << "the hook decides how the program ends";

    exitRequests.clear();
    gContactsChanged = false;
    w.mnuFileExit->trigger();
    EXPECT_EQ(exitRequests, std::vector<int>{0});
}

// The typed name "Work" gets .lis added and is placed in the test folder. Its file holds only the
// heading line and a CRLF. The new file becomes the data file in memory and in the settings file,
// and the window shows the empty state.
TEST_F(FileCommandsTest, NewFileWithoutSamplesHoldsOnlyTheHeader) {
    frmMainContacts& w = openWindow();
    prompts.answerInput(QStringLiteral("Work"));
    prompts.answer(MsgAnswer::No); // no samples
    w.mnuFile[0]->trigger();

    const QString work = path(QStringLiteral("Work.lis"));
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("Creating New File"));
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Enter a name for the new Contacts File"));
    EXPECT_EQ(prompts.records[0].defaultText, QStringLiteral("MyContacts.lis"));
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Add Sample Records?"));

    EXPECT_EQ(readFile(QStringLiteral("Work.lis")),
              FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()).toUtf8() + "\r\n");
    EXPECT_EQ(gDataFile, work);
    EXPECT_EQ(ini(QStringLiteral("Contacts"), QStringLiteral("dataFile")), work);
    EXPECT_EQ(gNumContacts, 0);
    EXPECT_EQ(gCurrentIndex, 0);
    // The table has two slots although it counts no contacts: slot 0 holds the heading record.
    EXPECT_EQ(gContacts.size(), 2);
    EXPECT_TRUE(w.lvContacts->isHidden());
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("NEW Database - click 'Add' to add new contacts"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + work);
    EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));
    // Panel 3 reads "0 contacts in" here, while a loaded file with two contacts reads "  2
    // contacts in".
    EXPECT_EQ(w.panelText(3), QStringLiteral("0 contacts in ") + work);
}

// A name typed with .lis and one typed without it both lead to Work.lis. When the answer to the
// overwrite question isn't Yes, nothing changes and the samples question is never asked, so only
// two prompts are recorded.
TEST_F(FileCommandsTest, NewFileOverAnExistingOneAsksFirst) {
    frmMainContacts& w = openWindow();
    writeFile(QStringLiteral("Work.lis"), "kept\r\n");
    const QString work = path(QStringLiteral("Work.lis"));

    // Not Yes: nothing changes.
    prompts.answerInput(QStringLiteral("Work.lis"));
    prompts.answer(MsgAnswer::No);
    NewContactsFile(w);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("New Contacts File Already exists"));
    EXPECT_EQ(prompts.records[1].text,
              work + QStringLiteral(" already exists. Do you want to overwrite this file with "
                                    "a new blank contacts database?"));
    EXPECT_EQ(readFile(QStringLiteral("Work.lis")), QByteArray("kept\r\n"));
    EXPECT_EQ(tableNames(), kFixtureNames);
    EXPECT_EQ(gDataFile, path(QStringLiteral("Contacts.lis")));

    // Yes, with samples: the file is replaced by the sample contacts and opened.
    prompts.answerInput(QStringLiteral("Work"));
    // The first Yes allows the overwrite and the second adds the samples, which give 15 contacts.
    prompts.answer(MsgAnswer::Yes);
    prompts.answer(MsgAnswer::Yes);
    NewContactsFile(w);
    EXPECT_EQ(gDataFile, work);
    EXPECT_EQ(gNumContacts, 15);
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 15);
    EXPECT_FALSE(w.lvContacts->isHidden());
    EXPECT_EQ(gCurrentContact.ID, gContacts[1].ID) << "the first row of the new list is chosen";
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + work);
}

// Save Work? names the command that asked it, and Cancel stops both New and Open. After No, the
// new file is made without saving the old table: Contacts.lis is never written.
TEST_F(FileCommandsTest, NewAndOpenOfferToSaveUnsavedChangesFirst) {
    frmMainContacts& w = openWindow();
    w.show();
    gContactsChanged = true;

    // The question names the command at hand.
    prompts.answer(MsgAnswer::Cancel);
    // The menu entry is reached by its object name, and Open by a click on its button, as a user
    // would do it.
    test::userChoose(&w, QStringLiteral("mnuFile_0"));
    prompts.answer(MsgAnswer::Cancel);
    test::userClick(w.cmdOpen);
    ASSERT_EQ(prompts.records.size(), 2u);
    for (const auto& r : prompts.records) {
        EXPECT_EQ(r.title, QStringLiteral("Save Work?"));
        EXPECT_EQ(r.buttons, MsgButtons::YesNoCancel);
    }
    EXPECT_EQ(prompts.records[0].text,
              QStringLiteral("Do you want to save the database before starting a new one ?"));
    EXPECT_EQ(prompts.records[1].text,
              QStringLiteral("Do you want to save the database before opening another one ?"));
    EXPECT_TRUE(gContactsChanged);
    EXPECT_EQ(tableNames(), kFixtureNames);

    // No gives the changes up and goes on.
    prompts.records.clear();
    prompts.answer(MsgAnswer::No);
    prompts.answerInput(QStringLiteral("Fresh"));
    prompts.answer(MsgAnswer::No);
    NewContactsFile(w);
    EXPECT_EQ(gDataFile, path(QStringLiteral("Fresh.lis")));
    EXPECT_FALSE(gContactsChanged) << "the new file matches the table";
    EXPECT_FALSE(fileExists(QStringLiteral("Contacts.lis")));
}

// Prompts in order: the name, No to the samples, and OK to the error, which is three in all. The
// typed path also gets .lis. The failed creation leaves the table, gDataFile and the dataFile key
// unchanged.
TEST_F(FileCommandsTest, NewFileThatCannotBeCreatedChangesNothing) {
    frmMainContacts& w = openWindow();
    prompts.answerInput(QStringLiteral("no such folder/Work"));
    prompts.answer(MsgAnswer::No);
    prompts.answer(MsgAnswer::OK);
    NewContactsFile(w);
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_TRUE(prompts.records[2].text.startsWith(QStringLiteral("Cant create the new contacts file '") +
                                                   path(QStringLiteral("no such folder/Work.lis")) +
                                                   QLatin1Char('\'')));
    EXPECT_EQ(tableNames(), kFixtureNames);
    EXPECT_EQ(gDataFile, path(QStringLiteral("Contacts.lis")));
    EXPECT_EQ(ini(QStringLiteral("Contacts"), QStringLiteral("dataFile")),
              path(QStringLiteral("Contacts.lis")));
}

// Open asks for one file and loads it in place of the table. The loaded file becomes the data file
// in memory and in the settings file. After loading, the current contact here is Lee, at slot 2,
// the second and last. The busy depth is back to 0, so each busy start was matched by an end.
TEST_F(FileCommandsTest, OpenLoadsTheChosenFileAndRemembersIt) {
    frmMainContacts& w = openWindow();
    writeContactsFile(QStringLiteral("Other.lis"), {QStringLiteral("Kim"), QStringLiteral("Lee")});
    const QString other = path(QStringLiteral("Other.lis"));
    prompts.answerFile(other);
    w.cmdOpen->click();

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Choose a Contacts File to open"));
    EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("Kim"), QStringLiteral("Lee")}));
    EXPECT_EQ(gDataFile, other);
    EXPECT_EQ(gCurrentIndex, 2);
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Lee"));
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(ini(QStringLiteral("Contacts"), QStringLiteral("dataFile")), other);
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 2);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + other);
    EXPECT_EQ(w.panelText(3), QStringLiteral("  2 contacts in ") + other);
    EXPECT_EQ(busy.depth, 0);
}

// A file made by New without samples holds no contact: an empty record is current, not its heading line.
TEST_F(FileCommandsTest, OpenAFileWithoutContactsShowsAnEmptyRecord) {
    frmMainContacts& w = openWindow();
    w.show();
    writeContactsFile(QStringLiteral("Empty.lis"), {});
    prompts.answerFile(path(QStringLiteral("Empty.lis")));
    test::userClick(w.cmdOpen);

    EXPECT_EQ(gNumContacts, 0);
    EXPECT_EQ(gCurrentContact, GetEmptyContactRecord());
    EXPECT_EQ(w.lblContactHeading->text(), QString());
    EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));

    // Email and Webpage find no address to act on.
    prompts.answer(MsgAnswer::OK);
    prompts.answer(MsgAnswer::OK);
    test::userClick(w.cmdEmail);
    test::userClick(w.cmdWeb);
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("No Email address"));
    EXPECT_EQ(prompts.records[2].title, QStringLiteral("No Webpage entered"));
    EXPECT_TRUE(launcher.launches.empty());
}

// File > Open shows every contact of a file with or without a heading line, as the deleted-contacts
// archive has none, and File > Save writes the heading line before them.
TEST_F(FileCommandsTest, OpenAndSaveKeepTheFirstContactOfAFileWithoutAHeadingLine) {
    frmMainContacts& w = openWindow();
    w.show();
    // The archive as Delete writes it.
    for (const int index : {2, 1}) {
        gCurrentIndex = index;
        LoadCurrentContact();
        prompts.answer(MsgAnswer::Yes);
        test::userClick(w.cmdDelete);
    }
    const QByteArray archive = readFile(QStringLiteral("z_deleted_contacts.lis"));
    const QByteArray heading =
        FormatContactRecordToText(GetContactHeaderRecord(), contactFileSeparator()).toUtf8() + "\r\n";
    // The same two contacts behind a heading line, so that both file forms are opened and checked
    // the same way.
    writeFile(QStringLiteral("WithHeading.lis"), heading + archive);

    for (const char* name : {"z_deleted_contacts.lis", "WithHeading.lis"}) {
        SCOPED_TRACE(name);
        const QString file = path(QString::fromLatin1(name));
        // The deletes leave unsaved changes, so Save Work? is answered No only while the changed
        // mark is set.
        if (gContactsChanged) prompts.answer(MsgAnswer::No);
        prompts.answerFile(file);
        test::userChoose(w.mnuFile[1]);
        EXPECT_EQ(tableNames(), (QStringList{QStringLiteral("amy"), QStringLiteral("Zed")}));
        EXPECT_EQ(gContacts[0], GetContactHeaderRecord());
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("amy"), QStringLiteral("Zed")}));
        const int row = w.lvContacts->selectedRow();
        ASSERT_GE(row, 0);
        // The highlighted row is table slot 2, Zed, the same contact the details and heading show.
        EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(row), 2);
        EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Zed"));
        EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Zed"));
        EXPECT_EQ(w.panelText(3), QStringLiteral("  2 contacts in ") + file);

        // Save writes the heading line before the contacts in both cases, so the archive file
        // becomes heading plus archive and matches WithHeading.lis.
        test::userChoose(w.mnuFile[2]);
        EXPECT_EQ(w.panelText(3), QStringLiteral(" Saved Database"));
        EXPECT_EQ(readFile(QString::fromLatin1(name)), heading + archive);
        EXPECT_EQ(column(0), (QStringList{QStringLiteral("amy"), QStringLiteral("Zed")}));
    }
}

// A cancelled file dialog asks nothing more. An empty file gives a read error and then a load
// error, for four prompts in all. Neither attempt changes the table, the data file, the settings
// file, the title or panel 3.
TEST_F(FileCommandsTest, OpenThatFailsOrIsCancelledLeavesTableAndFileAlone) {
    frmMainContacts& w = openWindow();
    w.setWindowTitle(QStringLiteral("TOVIK - before"));
    const QString panel = w.panelText(3);

    prompts.answerFile(std::nullopt);
    mnuFile_Click(w, 1);

    writeFile(QStringLiteral("Broken.lis"), "");
    prompts.answerFile(path(QStringLiteral("Broken.lis")));
    prompts.answer(MsgAnswer::OK); // the file cannot be read
    prompts.answer(MsgAnswer::OK); // nor loaded
    mnuFile_Click(w, 1);

    ASSERT_EQ(prompts.records.size(), 4u);
    EXPECT_TRUE(prompts.records[3].text.startsWith(QStringLiteral("Cant load the contacts file '")));
    EXPECT_EQ(tableNames(), kFixtureNames);
    EXPECT_EQ(gDataFile, path(QStringLiteral("Contacts.lis")));
    EXPECT_EQ(ini(QStringLiteral("Contacts"), QStringLiteral("dataFile")),
              path(QStringLiteral("Contacts.lis")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - before"));
    EXPECT_EQ(w.panelText(3), panel) << "nothing was loaded";
    EXPECT_EQ(busy.depth, 0);
}

// While changes are unsaved, the title ends in " * ". Save removes the mark, fills the list again
// with all five rows, and highlights the row of gCurrentIndex.
TEST_F(FileCommandsTest, SaveWritesTheFileAndDropsTheChangedMark) {
    frmMainContacts& w = openWindow();
    gContactsChanged = true;
    RefreshMainWindow(&w);
    ASSERT_TRUE(w.windowTitle().endsWith(QStringLiteral(" * ")));

    w.mnuFile[2]->trigger();
    EXPECT_TRUE(fileExists(QStringLiteral("Contacts.lis")));
    EXPECT_FALSE(gContactsChanged);
    EXPECT_EQ(w.panelText(3), QStringLiteral(" Saved Database"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + gDataFile);
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 5);
    // The refilled list still highlights the contact the details show.
    ASSERT_GE(w.lvContacts->selectedRow(), 0);
    EXPECT_EQ(w.lvContacts->contactModel()->rowTableIndex(w.lvContacts->selectedRow()), gCurrentIndex);
}

// A data file in a missing folder gives one error prompt, and the changed mark, the panel and the
// starred title all stay as they were.
TEST_F(FileCommandsTest, FailedSaveIsNotReportedAsSaved) {
    frmMainContacts& w = openWindow();
    gDataFile = path(QStringLiteral("missing/Contacts.lis"));
    gContactsChanged = true;
    RefreshMainWindow(&w);
    const QString panel = w.panelText(3);

    prompts.answer(MsgAnswer::OK);
    SaveContactsFile(w);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(gContactsChanged);
    EXPECT_EQ(w.panelText(3), panel);
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral(" * ")));
}

// The first prompt is answered Yes to go on. The second refuses the import because changes are
// unsaved, and the table and list keep their five contacts.
TEST_F(FileCommandsTest, ImportIsRefusedWhileChangesAreUnsaved) {
    frmMainContacts& w = openWindow();
    gContactsChanged = true;
    prompts.answer(MsgAnswer::Yes); // go on with the import
    prompts.answer(MsgAnswer::OK);  // refused
    w.mnuFile[4]->trigger();

    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, QStringLiteral("Cant Import into an Unsaved Database"));
    EXPECT_EQ(tableNames(), kFixtureNames);
    EXPECT_TRUE(gContactsChanged);
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 5);
}

TEST_F(FileCommandsTest, ImportedCsvNotesOverSeveralLinesStayWithTheirContact) {
    // Saved first so that no changes are unsaved; otherwise the import would be refused, as the
    // test above shows.
    ASSERT_TRUE(SaveContactsData());
    frmMainContacts& w = openWindow();
    w.show();
    // Quoted notes run over two lines, one with CRLF and a comma and one with a bare LF; each note
    // must stay in a single contact.
    writeFile(QStringLiteral("address book.csv"), "First Name,Last Name,E-mail Address,Notes\r\n"
                                                  "Ann,Lee,ann@x.com,\"first line\r\nsecond line, more\"\r\n"
                                                  "Cy,Moss,cy@x.com,\"one\ntwo\"\r\n");
    prompts.answer(MsgAnswer::Yes);
    prompts.answerFile(path(QStringLiteral("address book.csv")));
    tovik::test::userChoose(w.mnuFile[4]);

    EXPECT_EQ(prompts.records.size(), 2u);
    const QStringList names =
        kFixtureNames + QStringList{QStringLiteral("Ann Lee"), QStringLiteral("Cy Moss")};
    EXPECT_EQ(tableNames(), names);
    // The imported contacts follow the five fixture contacts, in slots 6 and 7. Each is named by
    // its first and last name, and the bare LF is stored as CRLF.
    EXPECT_EQ(gContacts[6].Comments, QStringLiteral("first line\r\nsecond line, more"));
    EXPECT_EQ(gContacts[7].Comments, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 7);
    EXPECT_FALSE(w.windowTitle().endsWith(QStringLiteral(" * ")));
}

// Importing a native file with no contacts reports "Successfully imported  0 records" with two
// blanks, adds nothing and sets no changed mark. An Exit called with noEnd set to true then shows
// no Save Work?, so the prompt count stays at three.
TEST_F(FileCommandsTest, ImportOfANativeFileWithoutContactsLeavesNothingToSave) {
    frmMainContacts& w = openWindow();
    w.show();
    writeContactsFile(QStringLiteral("Empty.lis"), {});
    prompts.answer(MsgAnswer::Yes);
    prompts.answerFile(path(QStringLiteral("Empty.lis")));
    prompts.answer(MsgAnswer::OK); // "Successfully imported  0 records"
    tovik::test::userChoose(w.mnuFile[4]);

    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[2].text, QStringLiteral("Successfully imported  0 records"));
    EXPECT_EQ(tableNames(), kFixtureNames);
    EXPECT_FALSE(gContactsChanged);
    EXPECT_FALSE(w.windowTitle().endsWith(QStringLiteral(" * ")));
    // Nothing is offered for saving on the way out.
    bool noEnd = true;
    EXPECT_TRUE(w.ExitTOVIK(noEnd));
    EXPECT_EQ(prompts.records.size(), 3u);
}
