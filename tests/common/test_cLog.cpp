/*
 * Exercises the global logger gLog through the LoggedTest fixture, which supplies the program
 * folder, a path helper, file readers and recorded prompts. init fills in empty log, error and
 * temp paths in the program folder. It then writes an optional start line, gated by the global
 * gLogLevel and the silent flag, followed by a dash separator. log appends level-filtered lines,
 * stamped with the fixed test clock and the machine and user names. pimlog writes to a named file
 * in layouts picked by type, falling back to the program log for an empty name and to error.log
 * when writing fails. logArray writes indexed items.
 */
#include "LoggedTest.h"
#include "TestPlatform.h"
#include "cLog.h"
#include "modLog.h"

#include <QDir>
#include <QListWidget>

using namespace tovik;

namespace {

// The separator line that init writes last; the expected texts build it from these 54 dashes.
const QByteArray kDashes(54, '-');

// Local fixture that adds one shortcut on top of the shared logged-test setup.
class Logger : public tovik::test::LoggedTest {
protected:
    // Hands the silent flag to the fixture's startLogger, so tests that only need a ready log skip
    // passing paths.
    void initDefaults(bool runSilent = false) { startLogger(runSilent); }
};

} // namespace

TEST_F(Logger, InitFillsTheDefaultPathsAndWritesTheDashLine) {
    QString logFile, errorFile, tempFile;
    // All three names go in empty and come back filled through the references. With the global
    // level at its fixture value, only the dash line reaches the log.
    gLog.init(logFile, errorFile, tempFile, false, 0);
    EXPECT_EQ(logFile, path("TOVIK.log"));
    EXPECT_EQ(errorFile, path("error.log"));
    EXPECT_EQ(tempFile, path("temp.log"));
    EXPECT_EQ(gLog.logFile(), logFile);
    EXPECT_EQ(gLog.errorFile(), errorFile);
    EXPECT_EQ(gLog.tempFile(), tempFile);
    // "Started Program" is a level-1 line.
    EXPECT_EQ(readFile("TOVIK.log"), "2026-03-15, 10:30:00, TESTPC, tester, " + kDashes + "\r\n");
}

TEST_F(Logger, InitKeepsGivenPathsAndWritesStartedProgramWhenTheLevelAllows) {
    gLogLevel = 1;
    QString logFile = path("mine.log"), errorFile = path("e.log"), tempFile = path("t.log");
    gLog.init(logFile, errorFile, tempFile, false, 0);
    EXPECT_EQ(logFile, path("mine.log"));
    EXPECT_EQ(readFile("mine.log"), "2026-03-15, 10:30:00, TESTPC, tester, Started Program\r\n"
                                    "2026-03-15, 10:30:00, TESTPC, tester, " +
                                        kDashes + "\r\n");

    // A fresh cLog and a deleted file let the second init be checked on its own. With runSilent
    // true the start line is left out even though gLogLevel is still 1.
    gLog = cLog();
    QFile::remove(path("mine.log"));
    gLog.init(logFile, errorFile, tempFile, true, 0);
    EXPECT_EQ(readFile("mine.log"), "2026-03-15, 10:30:00, TESTPC, tester, " + kDashes + "\r\n");
    EXPECT_TRUE(gLog.runSilent());
}

TEST_F(Logger, LogFollowsTheProgramLevelNotTheProperty) {
    initDefaults();
    QFile::remove(path("TOVIK.log"));
    // This sets only the object's property. The filter reads the global level, so the level 1 and
    // level 3 lines are dropped and no file is created.
    gLog.setLogLevel(5);
    gLog.log(QStringLiteral("hidden"), 1, 0, 0, 0);
    gLog.log(QStringLiteral("hidden"), 3);
    EXPECT_FALSE(fileExists("TOVIK.log"));
    // CR and LF each become a space, so the break turns into two spaces, while the comma is kept
    // as it is.
    gLog.log(QStringLiteral("shown, with a comma\r\nand a break"), 0);
    EXPECT_EQ(readFile("TOVIK.log"),
              QByteArray("2026-03-15, 10:30:00, TESTPC, tester, shown, with a comma  and a break\r\n"));
    EXPECT_EQ(gLog.LogLevel(), 5);
}

TEST_F(Logger, LogBeforeInitLosesTheLine) {
    // Before init there is no log path, so the line is lost and the program folder stays empty.
    gLog.log(QStringLiteral("nowhere"), 0);
    EXPECT_TRUE(QDir(programDir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(Logger, UnwritableLogFileLosesLinesSilently) {
    // A folder with the log file's name makes the file unopenable. The line is dropped with no
    // prompt and no error.log.
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("TOVIK.log")));
    initDefaults();
    gLog.log(QStringLiteral("lost"), 0);
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_FALSE(fileExists("error.log"));
}

TEST_F(Logger, PimlogLayouts) {
    initDefaults();
    // The type picks the layout. Type 3 gives the text alone, 1 a compact date and time then user
    // and machine, and 2 date and time only. Type 77 inserts the last argument, and 78 gives the
    // text alone.
    const struct {
        int type;
        const char* line;
    } cases[] = {
        {3, "FormatContactRecordToText = \r\n"},
        {1, "20260315,10:30:00,tester,TESTPC,FormatContactRecordToText = \r\n"},
        {2, "20260315,10:30:00,FormatContactRecordToText = \r\n"},
        {77, "20260315,10:30:00,X,FormatContactRecordToText = \r\n"},
        {78, "FormatContactRecordToText = \r\n"},
    };
    for (const auto& c : cases) {
        // Removing the file per case makes each read hold exactly one line.
        QFile::remove(path("debug.log"));
        QString file = path("debug.log");
        gLog.pimlog(file, QStringLiteral("FormatContactRecordToText = "), c.type, 0, QStringLiteral("X"));
        EXPECT_EQ(readFile("debug.log"), QByteArray(c.line)) << "type " << c.type;
    }
    QString file = path("debug.log");
    // A level argument of 1 is above the global level, so nothing is written.
    gLog.pimlog(file, QStringLiteral("hidden"), 3, 1, QString());
    EXPECT_FALSE(readFile("debug.log").contains("hidden"));
}

TEST_F(Logger, PimlogEmptyFileGoesToTheProgramLogAndFailuresToErrorLog) {
    QString file;
    // No init has run, yet the empty name is filled with the program log path and written back.
    gLog.pimlog(file, QStringLiteral("text alone"), 3, 0);
    EXPECT_EQ(file, path("TOVIK.log"));
    EXPECT_EQ(readFile("TOVIK.log"), QByteArray("text alone\r\n"));

    QString missing = path("gone/debug.log");
    // A file in a missing folder cannot be opened, so a "PIM LOGGING ERROR" line with the time and
    // text goes to error.log instead.
    gLog.pimlog(missing, QStringLiteral("x"), 3, 0);
    EXPECT_EQ(readFile("error.log"), QByteArray("PIM LOGGING ERROR 2026-03-15 10:30:00 - text = x\r\n"));
}

TEST_F(Logger, LogArrayWritesNonEmptyElementsWithTheirIndexes) {
    initDefaults();
    QFile::remove(path("TOVIK.log"));
    gLogLevel = -1; // no level test
    // The empty item at index 1 is skipped and indexes count from 0. The stamp is compact, with
    // hours and minutes and no seconds.
    gLog.logArray(QStringList{"a", "", "c", "d e"});
    EXPECT_EQ(readFile("TOVIK.log"), QByteArray("20260315,1030,tester,TESTPC, ARRAY= 0-a 2-c 3-d e\r\n"));

    // With the log file in a missing folder, error.log receives a fixed text rather than the
    // items.
    gLog.setLogFile(path("gone/x.log"));
    gLog.logArray(QStringList{"a"});
    EXPECT_EQ(readFile("error.log"),
              QByteArray("ARRAY LOGGING ERROR 2026-03-15 10:30:00 - text = error logging array\r\n"));
}

TEST_F(Logger, EchoesProgramLogLinesToAListBoxAfterInit) {
    QListWidget box;
    gLog.setlistBox(&box);
    // A line logged before init is not echoed, because no log path exists yet.
    gLog.log(QStringLiteral("before init"), 0);
    EXPECT_EQ(box.count(), 0);
    initDefaults();
    gLog.log(QStringLiteral("echoed"), 0);
    ASSERT_EQ(box.count(), 1); // init's own lines come before the echo is switched on
    // The echoed item is the log line without its CR LF.
    EXPECT_EQ(box.item(0)->text(), QStringLiteral("2026-03-15, 10:30:00, TESTPC, tester, echoed"));
    EXPECT_EQ(gLog.listBox(), &box);
}

TEST_F(Logger, VersionTextsAndFileAvailability) {
    // The display form spaces out the version and build, while the numeric form joins them with
    // dots.
    EXPECT_EQ(gLog.getAppVersionString(), QStringLiteral("v3.1   (build 203)"));
    EXPECT_EQ(gLog.getAppVersionNum(), QStringLiteral("3.1.203"));
    // True for a free name in an existing folder, false when the folder is missing.
    EXPECT_TRUE(gLog.CheckFileAvailability(path("free.log")));
    EXPECT_FALSE(gLog.CheckFileAvailability(path("gone/x.log")));
}
