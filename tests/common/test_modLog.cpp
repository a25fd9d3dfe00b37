/*
 * Checks the log writers. LogMessage appends comma-separated lines to the program log, and
 * LogToFile appends to a named file in one of several layouts. Both fall back to error.log when
 * their target cannot be opened. The LoggedTest fixture supplies a fixed clock, user and computer
 * name, so lines can be compared byte for byte; moving clock.time changes the stamp of later
 * lines. The version and name helpers are checked last, against the platform context.
 */
#include "LoggedTest.h"
#include "TestPlatform.h"
#include "cLog.h"
#include "modLog.h"
#include "modSysInfo.h"

#include <QDir>

using namespace tovik;

namespace {

using LogWriters = tovik::test::LoggedTest;

} // namespace

TEST_F(LogWriters, ProgramLogLineByteForByte) {
    // A line holds the date, time, program, user and computer, then the text with its own commas
    // left alone, and ends with CRLF. The second call uses the default level and is written as
    // well.
    LogMessage(QStringLiteral("Loaded 12 contacts, 3 groups"), 0);
    clock.time = clock.time.addSecs(5);
    LogMessage(QStringLiteral("second"));
    EXPECT_EQ(readFile("TOVIK.log"),
              QByteArray("20260315,10:30:00,TOVIK,tester,TESTPC,Loaded 12 contacts, 3 groups\r\n"
                         "20260315,10:30:05,TOVIK,tester,TESTPC,second\r\n"));
    EXPECT_EQ(ProgramLogPath(), path("TOVIK.log"));
}

TEST_F(LogWriters, LinesAboveTheLogLevelWriteNothing) {
    // With the global log level at 0, lines at levels 1 and 3 write nothing and create no file.
    LogMessage(QStringLiteral("quiet"), 1);
    LogMessage(QStringLiteral("quiet"), 3);
    QString file = path("audit.log");
    LogToFile(file, QStringLiteral("quiet"), 1, 1);
    QString empty;
    // A filtered call leaves even an empty path unchanged, so the path is replaced by the program
    // log only when a line is written.
    LogToFile(empty, QStringLiteral("quiet"), 1, 3);
    EXPECT_TRUE(empty.isEmpty()) << "the path is not even replaced";
    EXPECT_TRUE(QDir(programDir.path()).entryList(QDir::Files).isEmpty());

    gLogLevel = 1;
    LogMessage(QStringLiteral("now"), 1);
    EXPECT_TRUE(fileExists("TOVIK.log"));
}

TEST_F(LogWriters, LogToFileFormats) {
    const struct {
        int format;
        const char* extra;
        const char* line;
    } cases[] = {
        {1, "", "20260315,10:30:00,tester,TESTPC,Deleted contact Ann Lee\r\n"},
        {2, "", "20260315,10:30:00,Deleted contact Ann Lee\r\n"},
        {77, "X", "20260315,10:30:00,X,Deleted contact Ann Lee\r\n"},
        {5, "X", "Deleted contact Ann Lee\r\n"},
        {0, "", "Deleted contact Ann Lee\r\n"},
        {-1, "", "Deleted contact Ann Lee\r\n"},
    };
    // Layout 1 adds user and computer, 2 only date and time, and 77 date, time and the extra text;
    // 5, 0 and -1 write the text alone. A path that is not empty is left unchanged in the caller's
    // variable.
    for (const auto& c : cases) {
        QString file = path("audit.log");
        QFile::remove(file);
        LogToFile(file, QStringLiteral("Deleted contact Ann Lee"), c.format, 0, QString::fromLatin1(c.extra));
        EXPECT_EQ(readFile("audit.log"), QByteArray(c.line)) << "format " << c.format;
        EXPECT_EQ(file, path("audit.log"));
    }
}

TEST_F(LogWriters, AuditLinesAreAppendedAfterExistingContent) {
    writeFile("audit.log", "earlier line from the other program\r\n");
    QString file = path("audit.log");
    LogToFile(file, QStringLiteral("added contact Bob"), 1, 0, QString());
    // Existing content is kept, and non-ASCII text is written as UTF-8.
    LogToFile(file, QStringLiteral("Müller, café"), 1, 0, QString());
    EXPECT_EQ(readFile("audit.log"),
              QByteArray("earlier line from the other program\r\n"
                         "20260315,10:30:00,tester,TESTPC,added contact Bob\r\n"
                         "20260315,10:30:00,tester,TESTPC,M\xc3\xbcller, caf\xc3\xa9\r\n"));
}

TEST_F(LogWriters, EmptyPathBecomesTheProgramLogInTheCallersVariable) {
    QString file;
    // An empty path is replaced in the caller's variable by the program log path, which then
    // receives the line.
    LogToFile(file, QStringLiteral("x"), 2, 0, QString());
    EXPECT_EQ(file, path("TOVIK.log"));
    EXPECT_EQ(readFile("TOVIK.log"), QByteArray("20260315,10:30:00,x\r\n"));
}

TEST_F(LogWriters, LineBreaksInLogTextBecomeBlanks) {
    LogMessage(QStringLiteral("a\r\nb\nc\rd"));
    QString file = path("audit.log");
    LogToFile(file, QStringLiteral("note\r\nsecond line"), 77, 0, QStringLiteral("x\ny"));
    // A CRLF becomes two blanks and a lone LF or CR one blank, in the extra field as well as in
    // the text.
    EXPECT_EQ(readFile("TOVIK.log"), QByteArray("20260315,10:30:00,TOVIK,tester,TESTPC,a  b c d\r\n"));
    EXPECT_EQ(readFile("audit.log"), QByteArray("20260315,10:30:00,x y,note  second line\r\n"));
}

TEST_F(LogWriters, UnwritableTargetGivesExactlyOneFallbackLine) {
    // The folder does not exist, so the file cannot be opened. One line goes to error.log, with
    // the text's line breaks turned into blanks.
    QString missing = path("no such folder/audit.log");
    LogToFile(missing, QStringLiteral("lost\r\nline"), 1, 0, QString());
    EXPECT_EQ(readFile("error.log"),
              QByteArray("PIM LOGGING ERROR 2026-03-15 10:30:00 - text = lost  line\r\n"));

    QFile::remove(path("error.log"));
    // A folder with the program log's name cannot be opened as a file. The fallback line from
    // LogMessage lacks the PIM prefix that LogToFile uses.
    ASSERT_TRUE(
        QDir(programDir.path()).mkdir(QStringLiteral("TOVIK.log"))); // the program log cannot be a file
    LogMessage(QStringLiteral("also lost"));
    EXPECT_EQ(readFile("error.log"), QByteArray("LOGGING ERROR 2026-03-15 10:30:00 - text = also lost\r\n"));
}

TEST_F(LogWriters, VersionAndNameTexts) {
    // The fixture runs as TOVIK with its real numbers.
    EXPECT_EQ(GetAppVersion(), QStringLiteral("3.1.203"));
    EXPECT_EQ(GetAppVersionLong(), QStringLiteral("v3.1   (build 203)"));
    // The long version text is built from the platform context, so copying in another set of
    // version numbers changes it.
    ProgramContext c = platform::context();
    c.major = kEmailVersion.major;
    c.minor = kEmailVersion.minor;
    c.revision = kEmailVersion.revision;
    platform::setContext(c);
    EXPECT_EQ(GetAppVersionLong(), QStringLiteral("v1.3   (build 28)"));
    EXPECT_EQ(GetCurrentUserName(), QStringLiteral("tester"));
    EXPECT_EQ(GetCurrentComputerName(), QStringLiteral("TESTPC"));
}
