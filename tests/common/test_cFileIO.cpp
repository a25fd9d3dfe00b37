/*
 * Checks cFileIO, the line-based text file object. It covers opening in INPUT, OUTPUT and APPEND
 * modes in any letter case, reading lines at CR LF, lone CR or lone LF, and writing CR LF lines in
 * UTF-8. Open failures go to the program log. Write failures show one box per open file. Read
 * failures show an Abort/Retry/Ignore box whose answer ends the read, repeats it, or asks the
 * program to exit. Output mode leaves the old file in place until close, so a failed write keeps
 * it.
 */
#include "LoggedTest.h"
#include "TestPlatform.h"
#include "cFileIO.h"
#include "cLog.h"
#include "clsArray.h"
#include "modLog.h"

#include <QDir>
#include <QTimer>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace tovik;

namespace {

class TextFile : public tovik::test::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // The log file is removed after the logger starts, so programLog holds only lines written
        // by the test.
        startLogger();
        QFile::remove(path("TOVIK.log"));
    }
    // Reads until moreData is false. As ReadsLinesAtEveryLineEnd shows, the last text gathered is
    // the empty one from the read that meets the end.
    QStringList readAll(cFileIO& f) {
        QStringList lines;
        while (f.moreData())
            lines << f.getLine();
        return lines;
    }
    QString programLog() const { return QString::fromUtf8(readFile("TOVIK.log")); }
};

} // namespace

// A missing input file gives one log line carrying the system error text and no box. The quiet
// argument on the second open suppresses even that log line.
TEST_F(TextFile, MissingInputFileGivesNoLinesOneLogLineAndNoBox) {
    cFileIO f;
    f.init(path("missing.txt"));
    EXPECT_FALSE(f.openFile(QStringLiteral("INPUT")));
    EXPECT_FALSE(f.moreData());
    EXPECT_FALSE(f.isOpen());
    EXPECT_TRUE(readAll(f).isEmpty());
    EXPECT_EQ(programLog(),
              QStringLiteral("2026-03-15, 10:30:00, TESTPC, tester, cFileIO - An error occurred opening "
                             "the file ") +
                  path("missing.txt") + QStringLiteral("  Err = No such file or directory\r\n"));
    EXPECT_TRUE(prompts.records.empty());

    QFile::remove(path("TOVIK.log"));
    EXPECT_FALSE(f.openFile(QStringLiteral("input"), true)); // quiet
    EXPECT_FALSE(fileExists("TOVIK.log"));
}

// The failed reopen must clear moreData. If it did not, readAll would call getLine on a file that
// never opened and raise the read-error box.
TEST_F(TextFile, FailedOpenAfterAReadLeavesNoDataToRead) {
    writeFile("a.txt", "x\r\n");
    cFileIO f(path("a.txt"));
    f.openFile(QStringLiteral("INPUT"));
    EXPECT_EQ(f.getLine(), QStringLiteral("x"));
    f.closeFile();
    QFile::remove(path("a.txt"));
    f.openFile(QStringLiteral("INPUT"));
    EXPECT_TRUE(readAll(f).isEmpty()); // no read-error box for a file that never opened
}

// The cases mix CR LF, lone CR and lone LF, a missing final line end, and an empty file. A byte
// that is not valid UTF-8 is expected to read as Latin-1, while valid UTF-8 is decoded.
TEST_F(TextFile, ReadsLinesAtEveryLineEnd) {
    const struct {
        QByteArray content;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
        {"one\ntwo\n", {"one", "two"}},
        // Lines that a Linux tool changed (sed) or added (echo >>) amid CR LF lines.
        {"a\r\nb\nc\r\n", {"a", "b", "c"}},
        {"a\r\nb\r\nc\nd\n", {"a", "b", "c", "d"}},
        {"a\nb\rc\r\n", {"a", "b", "c"}},
        {"caf\xe9\r\nM\xc3\xbcller\r\n", {QStringLiteral("caf\u00e9"), QStringLiteral("M\u00fcller")}},
        {"", {}},
    };
    for (const auto& c : cases) {
        writeFile("in.txt", c.content);
        cFileIO f(path("in.txt"));
        ASSERT_TRUE(f.openFile(QStringLiteral("Input")));
        QStringList lines = readAll(f);
        // The read that meets the end gives one last empty text.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeLast(), QString());
        EXPECT_EQ(lines, c.lines) << c.content.toStdString();
        EXPECT_EQ(f.getLine(), QString()) << "a further read at the end stays empty";
        EXPECT_FALSE(f.moreData());
        f.closeFile();
    }
    EXPECT_TRUE(prompts.records.empty());
}

// All three spellings open in append mode. moreData is expected true while the file is open for
// appending, and each printLine adds one CR LF line to the same file.
TEST_F(TextFile, ModesAreMatchedInAnyCase) {
    for (const char* mode : {"append", "Append", "APPEND"}) {
        cFileIO f(path("modes.txt"));
        EXPECT_TRUE(f.openFile(QString::fromLatin1(mode))) << mode;
        EXPECT_TRUE(f.isOpen());
        EXPECT_TRUE(f.moreData());
        f.printLine(QString::fromLatin1(mode));
        f.closeFile();
        EXPECT_FALSE(f.isOpen());
    }
    EXPECT_EQ(readFile("modes.txt"), QByteArray("append\r\nAppend\r\nAPPEND\r\n"));
}

// READ is not a mode, so the expected result is a box titled TOVIK, an object still closed, and no
// file created.
TEST_F(TextFile, InvalidModeShowsTheBoxAndLeavesTheObjectClosed) {
    prompts.answer(MsgAnswer::OK);
    cFileIO f(path("x.txt"));
    EXPECT_FALSE(f.openFile(QStringLiteral("READ")));
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Invalid method of opening file"});
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("TOVIK"));
    EXPECT_FALSE(f.isOpen());
    EXPECT_FALSE(f.moreData());
    EXPECT_FALSE(fileExists("x.txt"));
}

// The lines read are "a", "b" and the final empty text, each followed by the separator: "a," +
// "b," + "," gives "a,b,,". A missing file gives an empty result.
TEST_F(TextFile, LoadFileToStringAddsOneMoreSeparatorAndCloses) {
    writeFile("two.txt", "a\r\nb\r\n");
    cFileIO f(path("two.txt"));
    EXPECT_EQ(f.LoadFileToString(QStringLiteral(",")), QStringLiteral("a,b,,"));
    EXPECT_FALSE(f.isOpen());
    cFileIO missing(path("none.txt"));
    EXPECT_EQ(missing.LoadFileToString(QStringLiteral(",")), QString());
}

// On a closed object, appendLine opens the file for appending, writes, and closes again, so a
// second call adds to the same file.
TEST_F(TextFile, AppendLineOnAClosedObjectOpensAndClosesAgain) {
    cFileIO f(path("new.txt"));
    f.appendLine(QStringLiteral("first"));
    EXPECT_FALSE(f.isOpen());
    f.appendLine(QStringLiteral("second"));
    EXPECT_EQ(readFile("new.txt"), QByteArray("first\r\nsecond\r\n"));
}

// Element 0 is skipped, as are the " " and "" elements. Each remaining line gets the "> " prefix
// and goes after the existing content.
TEST_F(TextFile, DumpArraySkipsElementZeroAndBlankElements) {
    writeFile("dump.txt", "kept\r\n");
    cFileIO f(path("dump.txt"));
    f.dumpArray(QStringList{"x", "a", " ", "b", ""}, false, QStringLiteral("> "));
    EXPECT_FALSE(f.isOpen());
    EXPECT_EQ(readFile("dump.txt"), QByteArray("kept\r\n> a\r\n> b\r\n"));
}

// Output written before closeFile must not be visible in the file. Close puts the new lines, UTF-8
// encoded, in place of the old content.
TEST_F(TextFile, OutputReplacesTheOldFileOnlyWhenClosed) {
    writeFile("out.txt", "old content\r\n");
    cFileIO f(path("out.txt"));
    ASSERT_TRUE(f.openFile(QStringLiteral("output")));
    f.printLine(QStringLiteral("new 1"));
    f.printLine(QStringLiteral("Z\u00fcrich"));
    EXPECT_EQ(readFile("out.txt"), QByteArray("old content\r\n"));
    f.closeFile();
    EXPECT_EQ(readFile("out.txt"), QByteArray("new 1\r\nZ\xc3\xbcrich\r\n"));
}

// An output file left open is completed when the object goes out of scope.
TEST_F(TextFile, OutputLeftOpenIsCompletedWhenTheObjectEnds) {
    {
        cFileIO f(path("left.txt"));
        f.openFile(QStringLiteral("OUTPUT"));
        f.printLine(QStringLiteral("kept"));
    }
    EXPECT_EQ(readFile("left.txt"), QByteArray("kept\r\n"));
}

// Twenty lines of 3000 bytes exceed the 4096-byte limit.
TEST_F(TextFile, FailedOutputWriteKeepsThePreviousFileAndShowsOneBox) {
    writeFile("big.txt", "previous\r\n");
    // A file size limit makes the writes fail as a full disk would.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);

    prompts.answer(MsgAnswer::OK);
    {
        cFileIO f(path("big.txt"));
        ASSERT_TRUE(f.openFile(QStringLiteral("OUTPUT")));
        for (int i = 0; i < 20; ++i)
            f.printLine(QString(3000, QLatin1Char('x')));
        f.closeFile();
    }
    // The limit and handler are restored before the assertions, so reading files afterwards is not
    // affected.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith(QStringLiteral("An error occurred printing to file ") +
                                                   path("big.txt") + QStringLiteral("\r\nErr = ")));
    EXPECT_EQ(readFile("big.txt"), QByteArray("previous\r\n"));
    // Hidden files are listed too. This shows the failed output left no extra file beside big.txt.
    EXPECT_EQ(QDir(programDir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.txt"}));
}

// Two prints on an object that was never opened must show a single "Bad file name or number" box.
TEST_F(TextFile, WriteFailuresShowTheirBoxOncePerOpenFile) {
    prompts.answer(MsgAnswer::OK);
    cFileIO never(path("p.txt"));
    never.printLine(QStringLiteral("a"));
    never.printLine(QStringLiteral("b"));
    ASSERT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral("An error occurred printing to file ") + path("p.txt") +
                          QStringLiteral("\r\nErr = Bad file name or number")});

    // A folder that does not exist: the open failure is logged, the write failure shown.
    prompts.answer(MsgAnswer::OK);
    // The folder does not exist, so the open failure goes to the log and the append failure goes
    // to a box.
    cFileIO f(path("gone/a.txt"));
    f.appendLine(QStringLiteral("x"));
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].text, QStringLiteral("An error occurred appending to file ") +
                                           path("gone/a.txt") +
                                           QStringLiteral("\r\nErr = Bad file name or number"));
    EXPECT_TRUE(programLog().contains(QStringLiteral("cFileIO - An error occurred opening the file ")));
    // The quiet flag must add no further box.
    f.printLine(QStringLiteral("quiet"), true);
    EXPECT_EQ(prompts.records.size(), 2u);
}

// Reading a file opened for appending fails with a bad file mode error. Retry repeats the same
// box, and Ignore returns an empty text without an exit request or a lasting read failure.
TEST_F(TextFile, ReadErrorBoxRetryThenIgnore) {
    writeFile("w.txt", "x\r\n");
    cFileIO f(path("w.txt"));
    f.openFile(QStringLiteral("APPEND")); // not open for reading
    prompts.answer(MsgAnswer::Retry);
    prompts.answer(MsgAnswer::Ignore);
    EXPECT_EQ(f.getLine(), QString());
    ASSERT_EQ(prompts.records.size(), 2u);
    for (const auto& r : prompts.records) {
        EXPECT_EQ(r.title, QStringLiteral("Error reading from File"));
        EXPECT_EQ(r.buttons, MsgButtons::AbortRetryIgnore);
        EXPECT_EQ(r.text, QStringLiteral("An error occurred reading from the file ") + path("w.txt") +
                              QStringLiteral("\r\nErr = Bad file modeClick OK to resume"));
    }
    EXPECT_TRUE(exitRequests.empty());
    EXPECT_FALSE(f.readFailed());
}

// Points name at a file that opens but cannot be read, as on a failing disk or a share that went away:
// the process's own memory, whose first page is never mapped.
void makeUnreadable(const QString& name) {
    // QFile::link does not replace an existing file, so any earlier file at that name is removed
    // first.
    QFile::remove(name);
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), name));
}

// Ignore must end each loop after one box. LoadFileToString gives "," (the failed read's empty
// text plus one separator), and LoadFromDisk counts one entry.
TEST_F(TextFile, IgnoreInTheReadErrorBoxEndsTheReadLoops) {
    makeUnreadable(path("bad.txt"));
    const struct {
        const char* loop;
        std::function<QString()> read;
        QString result;
    } cases[] = {
        {"LoadFileToString", [&] { return cFileIO(path("bad.txt")).LoadFileToString(QStringLiteral(",")); },
         QStringLiteral(",")},
        {"clsArray::LoadFromDisk",
         [&] {
             clsArray list;
             const int count = list.LoadFromDisk(path("bad.txt"), false);
             return QString::number(count) + QLatin1Char('/') + QString::number(list.Count());
         },
         QStringLiteral("1/1")},
    };
    for (const auto& c : cases) {
        prompts.records.clear();
        prompts.answer(MsgAnswer::Ignore);
        // Only this one box may come: a second would be answered Abort and fail the test.
        EXPECT_EQ(c.read(), c.result) << c.loop;
        ASSERT_EQ(prompts.records.size(), 1u) << c.loop;
        EXPECT_EQ(prompts.records[0].title, QStringLiteral("Error reading from File"));
        EXPECT_TRUE(
            prompts.records[0].text.startsWith(QStringLiteral("An error occurred reading from the file ") +
                                               path("bad.txt") + QStringLiteral("\r\nErr = ")));
    }
    EXPECT_TRUE(exitRequests.empty());
}

// The timer fires while the box stays open for 20 ms. It swaps the unreadable link for one to a
// readable file, so the Retry reads "x,y,," and only one box is shown.
TEST_F(TextFile, RetryInTheReadErrorBoxReadsTheFileAgain) {
    writeFile("back.txt", "x\r\ny\r\n");
    makeUnreadable(path("w.txt"));
    // While the box is open, the file becomes readable again.
    QTimer::singleShot(0, [&] {
        // The old link is removed first, because QFile::link will not replace it.
        QFile::remove(path("w.txt"));
        QFile::link(path("back.txt"), path("w.txt"));
    });
    prompts.openForMs = 20;
    prompts.answer(MsgAnswer::Retry);
    cFileIO f(path("w.txt"));
    EXPECT_EQ(f.LoadFileToString(QStringLiteral(",")), QStringLiteral("x,y,,"));
    EXPECT_EQ(prompts.records.size(), 1u);
    EXPECT_FALSE(f.readFailed());

    // A Retry while the file still cannot be read shows the box again.
    makeUnreadable(path("w.txt"));
    prompts.openForMs = 0;
    prompts.records.clear();
    prompts.answer(MsgAnswer::Retry);
    prompts.answer(MsgAnswer::Ignore);
    cFileIO again(path("w.txt"));
    again.openFile(QStringLiteral("INPUT"));
    EXPECT_EQ(again.getLine(), QString());
    EXPECT_EQ(prompts.records.size(), 2u);
    EXPECT_FALSE(again.moreData());
}

// Reading a file opened for output fails. Abort is expected to request exit code 1, mark
// readFailed and clear moreData.
TEST_F(TextFile, ReadErrorAbortStopsTheReadAndAsksTheProgramToEnd) {
    cFileIO f(path("w.txt"));
    f.openFile(QStringLiteral("OUTPUT"));
    prompts.answer(MsgAnswer::Abort);
    EXPECT_EQ(f.getLine(), QString());
    EXPECT_EQ(exitRequests, std::vector<int>{1});
    EXPECT_TRUE(f.readFailed());
    EXPECT_FALSE(f.moreData());
}

// Exists is true only for a visible regular file. A dot-file, a folder, a missing file and an
// object with no name all give false. A second Clear on a file already gone shows no box.
TEST_F(TextFile, ExistsAndClear) {
    writeFile("here.txt", "x");
    writeFile(".hidden", "x");
    QDir(programDir.path()).mkdir(QStringLiteral("folder"));
    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"here.txt", true}, {".hidden", false}, {"folder", false}, {"missing.txt", false}};
    for (const auto& c : cases)
        EXPECT_EQ(cFileIO(path(QString::fromLatin1(c.name))).Exists(), c.exists) << c.name;
    EXPECT_FALSE(cFileIO().Exists());

    cFileIO f(path("here.txt"));
    f.Clear();
    EXPECT_FALSE(fileExists("here.txt"));
    f.Clear(); // a missing file is no error
    EXPECT_TRUE(prompts.records.empty());
}

TEST_F(TextFile, WaitUntilFileCanBeOpened) {
    // Level 1 lets both the success line and the failure line reach the log.
    gLogLevel = 1; // both of its lines are level 1
    writeFile("ready.txt", "x");
    cFileIO ready(path("ready.txt"));
    EXPECT_TRUE(ready.waitUntilFileCanBeOpened(5));
    cFileIO missing(path("missing.txt"));
    // A timeout of 0 on a missing file fails after 0 attempts.
    EXPECT_FALSE(missing.waitUntilFileCanBeOpened(0));
    const QString log = programLog();
    EXPECT_TRUE(log.contains(QStringLiteral("SUCCESS - waitUntilFileCanOpened took  0 attempts for ") +
                             path("ready.txt") + QStringLiteral("\r\n")));
    EXPECT_TRUE(
        log.contains(QStringLiteral("FAIL - waitUntilFileCanOpened Timed out waiting for file to be opened "
                                    "after  0 attempts for file ") +
                     path("missing.txt") + QStringLiteral("\r\n")));
    // Each of the two waits is expected to begin the busy indicator once.
    EXPECT_EQ(busy.begins, 2);
}
