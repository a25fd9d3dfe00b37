// The diary data folder, month-file names and creation, and the month-file list.
#include "DiaryRecord.h"
#include "DiaryWriteTest.h"
#include "FileSizeLimit.h"
#include "FullDisk.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

namespace tovik::test {
namespace {

using DiaryFiles = DiaryWriteTest;

// Title of the input box that asks for the data folder; tests compare a prompt record's title with
// it to tell this question apart from the error boxes around it.
const QString kAskTitle = QStringLiteral("Zelmo Softwares Diary - Path for Datafiles");

// With no dataPath setting, InitDiaryPaths asks once and offers the program folder as the default.
// Accepting it stores the folder with a separator added, sets both globals, and creates this
// month's file.
TEST_F(DiaryFiles, FirstUseWithEmptySettingAsksAndStoresTheProgramFolder) {
    prompts.answerInput(folder()); // OK on the default
    InitDiaryPaths();

    // Exactly one prompt means the question alone, with no error box before or after it.
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, kAskTitle);
    EXPECT_EQ(prompts.records[0].defaultText, folder());
    EXPECT_EQ(ReadINI(gIniFile, "diary", "dataPath"), folder() + "/");
    EXPECT_EQ(gDiaryDataPath, folder() + "/");
    EXPECT_EQ(gDiaryFile, folder() + "/D202603.dat");
    // A newly made month file holds one empty line and no records.
    EXPECT_EQ(readFile("D202603.dat"), QByteArray("\r\n"));
}

// Cancelling the question gives the same result as accepting the default.
TEST_F(DiaryFiles, CancelMeansTheProgramFolder) {
    prompts.answerInput(std::nullopt);
    InitDiaryPaths();
    EXPECT_EQ(ReadINI(gIniFile, "diary", "dataPath"), folder() + "/");
    EXPECT_EQ(gDiaryFile, folder() + "/D202603.dat");
}

// An answer without a trailing separator gets one added, both in the stored setting and in the
// global, and the month file is made in that folder only.
TEST_F(DiaryFiles, AnotherWritableFolderIsStoredAndUsedAtOnce) {
    QDir(folder()).mkpath("elsewhere");
    prompts.answerInput(path("elsewhere")); // no trailing separator
    InitDiaryPaths();

    EXPECT_EQ(ReadINI(gIniFile, "diary", "dataPath"), path("elsewhere/"));
    EXPECT_EQ(gDiaryDataPath, path("elsewhere/"));
    EXPECT_TRUE(fileExists("elsewhere/D202603.dat"));
    EXPECT_FALSE(fileExists("D202603.dat"));
}

// Three answers are queued in the order the boxes appear: the folder, then OK for each of the two
// error boxes.
TEST_F(DiaryFiles, AFolderThatDoesNotExistKeepsTheOldOne) {
    prompts.answerInput(path("missing/deeper"));
    prompts.answer(MsgAnswer::OK); // the writable test's own report
    prompts.answer(MsgAnswer::OK); // "Path not valid - run Config"
    InitDiaryPaths();

    // The invalid-path box comes third, after the question and the writable test's report.
    ASSERT_EQ(prompts.records.size(), 3u);
    EXPECT_EQ(prompts.records[2].title, "Path not valid - run Config");
    EXPECT_EQ(prompts.records[2].text,
              "The path you chose does not exist , or is invalid. \nPlease run the config screen again.");
    // The bad answer is never stored, so the setting stays empty while the globals fall back to
    // the program folder and its month file is made there.
    EXPECT_EQ(ReadINI(gIniFile, "diary", "dataPath"), "");
    EXPECT_EQ(gDiaryDataPath, folder() + "/");
    EXPECT_TRUE(fileExists("D202603.dat"));
}

TEST_F(DiaryFiles, AFolderSettingOfAnotherSystemIsNotValidHere) {
    // Carried over from Windows: no folder here. Used as one, its files would land in the working
    // folder under names such as "C:\Diary\D202603.dat".
    const QString setting = QStringLiteral("C:\\Diary\\");
    // These are the names the files would get if each backslash path were used as a plain file
    // name: a temporary file and a month file for the stored setting and for the answer.
    const QStringList strayNames = {"C:\\Diary\\TOVIK.tmp", "C:\\Diary\\D202603.dat", "D:\\Data\\TOVIK.tmp",
                                    "D:\\Data\\D202603.dat"};
    // Each case pairs an answer to the question (nullopt is a cancel) with the setting expected
    // afterwards.
    const struct {
        const char* what;
        std::optional<QString> answer;
        QString stored; // the setting afterwards
    } cases[] = {
        {"cancelled: the program folder", std::nullopt, folder() + "/"},
        {"another such folder: not valid", QStringLiteral("D:\\Data\\"), setting},
    };
    // Each pass restores the setting and clears the recorded prompts, so one case's answers and
    // records cannot carry into the next.
    for (const auto& c : cases) {
        WriteINI("diary", "dataPath", setting, gIniFile);
        prompts.records.clear();
        // The boxes appear in this order: the report on the stored setting, the question, and,
        // only when a folder is given, its own report followed by the invalid-path box.
        prompts.answer(MsgAnswer::OK); // "Problem writing to Directory" for the setting
        prompts.answerInput(c.answer);
        if (c.answer) {
            prompts.answer(MsgAnswer::OK); // the same for the answer
            prompts.answer(MsgAnswer::OK); // "Path not valid - run Config"
        }
        InitDiaryPaths();

        // Both the working folder and the program folder are checked, and any stray file is
        // removed so that it does not also fail the next case.
        for (const QString& name : strayNames) {
            for (const QString& where : {QDir::currentPath(), folder()}) {
                const QString stray = where + "/" + name;
                EXPECT_FALSE(QFileInfo::exists(stray)) << c.what << ": " << stray.toStdString();
                QFile::remove(stray);
            }
        }
        // The report on the stored setting always comes before the question, so the first two
        // records are checked by index.
        ASSERT_GE(prompts.records.size(), 2u) << c.what;
        EXPECT_EQ(prompts.records[0].title, "Problem writing to Directory") << c.what;
        EXPECT_EQ(prompts.records[1].title, kAskTitle) << c.what;
        // A cancel stores the program folder; an invalid answer leaves the old setting as it was.
        // In both cases the globals use the program folder.
        EXPECT_EQ(ReadINI(gIniFile, "diary", "dataPath"), c.stored) << c.what;
        EXPECT_EQ(gDiaryDataPath, folder() + "/") << c.what;
        EXPECT_EQ(gDiaryFile, folder() + "/D202603.dat") << c.what;
    }
}

// A setting that names a writable folder is used as it is, with no prompt. The folder string ends
// in a separator, so the month file name is the folder plus the file name.
TEST_F(DiaryFiles, AWritableSettingIsUsedWithoutAQuestion) {
    const QString dir = useDiaryFolder();
    InitDiaryPaths();
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_EQ(gDiaryDataPath, dir);
    EXPECT_EQ(gDiaryFile, dir + "D202603.dat");
}

// A diary folder that exists but has no room (a full disk, a file-size limit) is still the diary
// folder: nothing asks for another, the setting stays, and the one box is the note's, with the
// system's reason, whether this month's file is there or has to be made.
TEST_F(DiaryFiles, AFolderWithoutRoomStaysTheDiaryFolderAndTheNoteSaysWhy) {
    const QString dir = useDiaryFolder();
    const QString monthFile = dir + "D202603.dat";
    // The month file's earlier content is an empty first line followed by one fifteen-field
    // record. Each field ends with the field separator, and the details field comes last.
    const QByteArray earlier = "\r\nD202603010001\x1f"
                               "20260301\x1f"
                               "Phone\x1f"
                               "0900\x1f\x1f\x1f"
                               "ACME\x1f\x1f\x1f\x1f\x1f\x1f\x1f\x1f"
                               "called\x1f\r\n";
    // The four cases combine the cause of no room with whether the month file already exists. The
    // box title depends on whether saving or creating failed. The reason is the system's error
    // text, and it ends the message.
    const struct {
        const char* what;
        bool fullDisk; // else a file-size limit
        bool monthFileThere;
        QString title;
        QString reason;
    } cases[] = {
        {"full disk", true, true, "Problem saving diary record", "No space left on device"},
        {"full disk, new month", true, false, "Problem creating datafile", "No space left on device"},
        {"file-size limit", false, true, "Problem saving diary record", "File too large"},
        {"file-size limit, new month", false, false, "Problem creating datafile", "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with reset paths, no recorded prompts and no month file.
        ResetDiaryPaths();
        prompts.records.clear();
        QFile::remove(monthFile);
        // At most one of these holds a value in a case; going out of scope at the end of each pass
        // ends the full disk or the limit.
        std::unique_ptr<FullDisk> disk;
        std::unique_ptr<ScopedFileSizeLimit> limit;
        if (c.fullDisk) {
            disk = std::make_unique<FullDisk>(dir);
            if (!disk->mounted()) continue; // no right to mount here
        }
        // The earlier content is written before the disk is filled or the limit is set, so that it
        // lands in full.
        if (c.monthFileThere) writeFile("diary/D202603.dat", earlier);
        if (c.fullDisk)
            disk->fillSpace();
        else
            limit = std::make_unique<ScopedFileSizeLimit>(1);

        // One OK for the one box each case expects.
        prompts.answer(MsgAnswer::OK);
        DiaryRecord e;
        e.DateEvent = "20260315";
        e.TimeEvent = "1030";
        e.Reference = "Phone";
        e.ContactID = "ACME";
        e.details = QString(6000, QLatin1Char('n')); // more than a page, as a full disk takes bytes by pages
        EXPECT_EQ(AddDiaryRecord(e), DiaryWrite::Failed);
        // The limit is lifted before the checks read the files back.
        limit.reset();

        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_EQ(prompts.records[0].kind, PromptRecord::Kind::Message);
        EXPECT_EQ(prompts.records[0].title, c.title);
        EXPECT_TRUE(prompts.records[0].text.startsWith("Cant ")) << prompts.records[0].text.toStdString();
        EXPECT_TRUE(prompts.records[0].text.endsWith("\n" + c.reason))
            << prompts.records[0].text.toStdString();
        // The setting and both globals stay on the diary folder, and no prompt asks for another
        // one.
        EXPECT_EQ(ReadINI(gIniFile, "diary", "dataPath"), dir);
        EXPECT_EQ(gDiaryDataPath, dir);
        EXPECT_EQ(gDiaryFile, monthFile);
        // The failed note adds nothing: the earlier content is left intact, or there is no content
        // when the file had to be made.
        EXPECT_EQ(readFile("diary/D202603.dat"), c.monthFileThere ? earlier : QByteArray());
    }
}

// GetDiaryFileNameForDate joins the data folder with D, the year and a two-digit month. Year 7 and
// month 1 give D0701, so the year is not padded to four digits.
TEST_F(DiaryFiles, MonthFileNames) {
    struct Case {
        QDate date;
        const char* folderText;
        const char* expected;
    };
    // The folder must exist because the call also creates the file it names.
    QDir(folder()).mkpath("d");
    const Case cases[] = {
        {QDate(2006, 3, 3), "d/", "d/D200603.dat"},
        {QDate(2005, 12, 31), "d/", "d/D200512.dat"},
        {QDate(7, 1, 5), "d/", "d/D0701.dat"},
        // A folder set without its separator still gets its files inside it.
        {QDate(2006, 3, 3), "d", "d/D200603.dat"},
    };
    for (const Case& c : cases) {
        // Each case sets the global directly, without InitDiaryPaths.
        gDiaryDataPath = path(c.folderText);
        EXPECT_EQ(GetDiaryFileNameForDate(c.date), path(c.expected)) << c.expected;
        // The separator missing from "d" is added only to the returned name and not to
        // gDiaryDataPath.
        EXPECT_EQ(gDiaryDataPath, path(c.folderText)) << "the global is left as it was";
    }
}

// An existing month file's name is returned, and its content is left byte for byte unchanged.
TEST_F(DiaryFiles, AnExistingMonthFileIsNeitherReadNorChanged) {
    gDiaryDataPath = folder() + "/";
    writeFile("D200603.dat", "existing\r\nline\r\n");
    EXPECT_EQ(GetDiaryFileNameForDate(QDate(2006, 3, 3)), path("D200603.dat"));
    EXPECT_EQ(readFile("D200603.dat"), QByteArray("existing\r\nline\r\n"));
}

// A file whose name differs only in letter case is taken as the month's file and returned under
// its own name, so no second file is made.
TEST_F(DiaryFiles, AMonthFileInOtherLetterCaseIsTheMonthsFile) {
    gDiaryDataPath = folder() + "/";
    writeFile("d200603.DAT", "theirs\r\n");
    EXPECT_EQ(GetDiaryFileNameForDate(QDate(2006, 3, 3)), path("d200603.DAT"));
    EXPECT_FALSE(fileExists("D200603.dat"));
}

// When creation fails in a folder that does not exist, one critical box shows the path and the
// system's reason, a log line is written, and the name is still returned.
TEST_F(DiaryFiles, AFailedCreationIsReportedAndTheNameStillReturned) {
    gDiaryDataPath = path("missing/");
    prompts.answer(MsgAnswer::OK);
    EXPECT_EQ(GetDiaryFileNameForDate(QDate(2006, 3, 3)), path("missing/D200603.dat"));
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].title, "Problem creating datafile");
    EXPECT_EQ(prompts.records[0].icon, MsgIcon::Critical);
    EXPECT_EQ(prompts.records[0].text, "Cant open the file " + path("missing/D200603.dat") +
                                           "\nMake sure another program is not using it"
                                           "\nNo such file or directory");
    EXPECT_TRUE(logText().contains("ErrGetDiaryFileNameForDate: Cant open " + path("missing/D200603.dat")));
}

// In all-files mode the list is replaced, not appended to ("stale" goes). It holds every month
// file whatever its letter case, skips other files, and has an empty entry at each end. The return
// value counts only the files.
TEST_F(DiaryFiles, AllFilesListTakesMonthFilesInAnyCase) {
    gDiaryDataPath = folder(); // joined with a separator added to the global
    writeFile("D200501.dat", "\r\n");
    writeFile("d200502.DAT", "\r\n");
    writeFile("notes.txt", "\r\n");
    QStringList list{"stale"};
    EXPECT_EQ(CreateDiaryDataFileList(QDate(), QDate(), list, true), 2);
    EXPECT_EQ(list, QStringList({"", path("D200501.dat"), path("d200502.DAT"), ""}));
    EXPECT_EQ(gDiaryDataPath, folder() + "/");
}

// The list must also hold every file beyond its growth steps; its size is the count plus the two
// empty ends.
TEST_F(DiaryFiles, AllFilesListGrowsPastItsSteps) {
    gDiaryDataPath = folder() + "/";
    for (int i = 0; i < 45; ++i)
        writeFile(QStringLiteral("D%1.dat").arg(190001 + (i / 12) * 100 + i % 12), "\r\n");
    QStringList list;
    EXPECT_EQ(CreateDiaryDataFileList(QDate(), QDate(), list, true), 45);
    ASSERT_EQ(list.size(), 47);
    EXPECT_EQ(list[0], "");
    EXPECT_EQ(list[1], path("D190001.dat"));
    EXPECT_EQ(list[45], path("D190309.dat"));
    EXPECT_EQ(list[46], "");
}

// An empty folder gives a count of 0, no box and a log line.
TEST_F(DiaryFiles, AnEmptyFolderGivesNoFilesAndALogLine) {
    QDir(folder()).mkpath("empty");
    gDiaryDataPath = path("empty/");
    QStringList list;
    EXPECT_EQ(CreateDiaryDataFileList(QDate(), QDate(), list, true), 0);
    // The list comes back as 21 empty strings rather than as an empty list.
    EXPECT_EQ(list, QStringList(21));
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_TRUE(
        logText().contains("hmmm.. cant seem to find any datafiles - aborting CreateDiaryDataFileList"));
}

// In range mode (last argument false) each month from the from date to the to date gets an entry,
// and a missing file is made for it. A four-month span gives four entries, and files outside it
// are left out.
TEST_F(DiaryFiles, MonthRangeCreatesAndListsItsMonthsOnly) {
    gDiaryDataPath = folder() + "/";
    writeFile("D200509.dat", "\r\n");
    writeFile("D200603.dat", "\r\n");
    QStringList list;
    EXPECT_EQ(CreateDiaryDataFileList(QDate(2005, 11, 15), QDate(2006, 2, 3), list, false), 4);
    EXPECT_EQ(list, QStringList({"", path("D200511.dat"), path("D200512.dat"), path("D200601.dat"),
                                 path("D200602.dat"), ""}));

    // A to date before the from date still ends.
    EXPECT_EQ(CreateDiaryDataFileList(QDate(2006, 3, 1), QDate(2005, 9, 1), list, false), 2);
    // A reversed range lists only the two files already there, in order, and none of the months
    // between them.
    EXPECT_EQ(list, QStringList({"", path("D200509.dat"), path("D200603.dat"), ""}));
}

// FindDiaryDataPath reads dataPath from the diary program's ini files in the program folder. If
// neither has it, it asks for the install folder and reads the ini there; on cancel it returns the
// program folder and logs it.
TEST_F(DiaryFiles, TheDiaryProgramsSettingsNameItsFolder) {
    writeFile("diary.ini", "[diary]\r\ndataPath=/data/diary/\r\n");
    EXPECT_EQ(FindDiaryDataPath(), "/data/diary/");
    QFile::remove(path("diary.ini"));

    // The section and key match in any letter case, and the spaces around the equals sign are
    // dropped.
    writeFile("pellorin.ini", "[Diary]\r\ndatapath = /data/other/\r\n");
    EXPECT_EQ(FindDiaryDataPath(), "/data/other/");
    QFile::remove(path("pellorin.ini"));

    QDir(folder()).mkpath("installed");
    writeFile("installed/pellorin.ini", "[diary]\r\ndataPath=/data/installed/\r\n");
    // Neither ini file is now in the program folder, so the question is asked and answered with
    // the folder that holds one.
    prompts.answerInput(path("installed/"));
    EXPECT_EQ(FindDiaryDataPath(), "/data/installed/");
    EXPECT_EQ(prompts.records.back().title, "Path where Zelmo Software's Diary is installed");

    prompts.answerInput(std::nullopt);
    EXPECT_EQ(FindDiaryDataPath(), folder());
    EXPECT_TRUE(logText().contains("Diary Files are located in :" + folder()));
    // The installed ini is only read and never rewritten.
    EXPECT_EQ(readFile("installed/pellorin.ini"), QByteArray("[diary]\r\ndataPath=/data/installed/\r\n"));
}

} // namespace
} // namespace tovik::test
