// The month-file line, the duplicate test and appending events.
#include "DiaryRecord.h"
#include "DiaryWriteTest.h"
#include "FileSizeLimit.h"
#include "KillAtFileChange.h"

#include <QFile>
#include <csignal>
#include <sys/resource.h>

namespace tovik::test {
namespace {

using DiaryRecordLines = DiaryWriteTest;

DiaryRecord phoneNote(const QString& details, const QString& date = "20050714",
                      const QString& time = "1432") {
    DiaryRecord e;
    e.DateEvent = date;
    e.TimeEvent = time;
    e.Reference = "Phone";
    e.length = "5";
    e.Action = "Contacts";
    e.ContactID = "ACME";
    e.URL = "01 234 567";
    e.details = details;
    return e;
}

const QString S(kFieldEnd);

TEST_F(DiaryRecordLines, LineHoldsFifteenFieldsWithDetailsLast) {
    DiaryRecord e = phoneNote("called back");
    e.ID = "D200507140002";
    EXPECT_EQ(FormatDiaryRecordToText(e, S, "\r\n"),
              "D200507140002" + S + "20050714" + S + "Phone" + S + "1432" + S + "5" + S + "Contacts" + S +
                  "ACME" + S + "01 234 567" + S + S + S + S + S + S + S + "called back" + S + "\r\n");
}

TEST_F(DiaryRecordLines, ABlankEventHasNoLine) {
    DiaryRecord e;
    e.ID = "  ";
    e.DateEvent = "20050714";
    e.length = "5";
    e.Action = "Contacts";
    e.ContactID = "ACME";
    e.URL = "x";
    e.status = "Private";
    EXPECT_EQ(FormatDiaryRecordToText(e, S, "\r\n"), "");
}

TEST_F(DiaryRecordLines, IdsAreNumberedWithinTheDateInTheEventsMonthFile) {
    const QString dir = useDiaryFolder();
    writeFile("diary/D200507.dat", ("\r\nD200507140001" + S + "20050714" + S + "\r\nD200507140007" + S +
                                    "20050714" + S + "\r\nD200507130009" + S + "20050713" + S + "\r\n")
                                       .toUtf8());
    DiaryRecord e = phoneNote("first");
    EXPECT_EQ(AddDiaryRecord(e), DiaryWrite::Written);
    EXPECT_EQ(e.ID, "D200507140008");
    EXPECT_EQ(gDiaryFile, dir + "D200507.dat");

    DiaryRecord other = phoneNote("other day", "20050715");
    EXPECT_EQ(AddDiaryRecord(other), DiaryWrite::Written);
    EXPECT_EQ(other.ID, "D200507150001");

    const QStringList lines = diaryLines(dir + "D200507.dat");
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], FormatDiaryRecordToText(e, S));
    EXPECT_TRUE(readFile("diary/D200507.dat").endsWith(("other day" + S + "\r\n").toUtf8()));
}

TEST_F(DiaryRecordLines, AnEventOfAnotherMonthGoesToThatMonthsNewFile) {
    const QString dir = useDiaryFolder();
    DiaryRecord e = phoneNote("old call", "20041130", "0915");
    EXPECT_EQ(AddDiaryRecord(e), DiaryWrite::Written);
    EXPECT_EQ(e.ID, "D200411300001");
    EXPECT_TRUE(QFile::exists(dir + "D202603.dat")) << "the current month's file is made on first use";
    const QByteArray content = readFile("diary/D200411.dat");
    EXPECT_EQ(content, ("\r\n" + FormatDiaryRecordToText(e, S) + "\r\n").toUtf8());
}

TEST_F(DiaryRecordLines, OutOfRangeDatePartsCarryOver) {
    const QString dir = useDiaryFolder();
    DiaryRecord e = phoneNote("carried", "20051301");
    EXPECT_EQ(AddDiaryRecord(e), DiaryWrite::Written);
    EXPECT_EQ(gDiaryFile, dir + "D200601.dat");
    EXPECT_EQ(e.ID, "D200601010001");
}

TEST_F(DiaryRecordLines, TheSameNoteInTheSameMinuteIsWrittenOnce) {
    useDiaryFolder();
    gLogLevel = 3;
    DiaryRecord first = phoneNote("same text", "20260315", "1030");
    DiaryRecord second = first;
    EXPECT_EQ(AddDiaryRecord(first), DiaryWrite::Written);
    EXPECT_EQ(AddDiaryRecord(second), DiaryWrite::AlreadyThere);
    EXPECT_EQ(second.ID, "") << "a refused event keeps its ID";
    EXPECT_TRUE(logText().contains("AddDiaryRecord: Cant add same text  - already exists"));

    DiaryRecord later = phoneNote("same text", "20260315", "1031");
    EXPECT_EQ(AddDiaryRecord(later), DiaryWrite::Written);
    EXPECT_EQ(diaryLines(path("diary/D202603.dat")).size(), 2);
}

TEST_F(DiaryRecordLines, DuplicateTestMatchesWholeFieldsAnywhereInTheLine) {
    gDiaryFile = path("D200507.dat");
    // ID, date, reference, time, then details "a b" in the URL field and an empty details field.
    writeFile("D200507.dat", ("\r\n   \r\nD200507140001" + S + "20050714" + S + "Phone" + S + "1432" + S + S +
                              S + "ACME" + S + "a b" + S + S + "\r\n")
                                 .toUtf8());
    struct Case {
        const char* date;
        const char* time;
        const char* details;
        bool exists;
    };
    const Case cases[] = {
        {"20050714", "1432", "a b", true},       // details found in another field
        {"20050714", "1432", "", true},          // an empty value matches any empty field
        {"20050714", "1432", "a", false},        // part of a field is not the field
        {"20050714", "1433", "a b", false},      // another minute
        {"D200507140001", "1432", "a b", false}, // the ID is searched from its fifth character on
        {"20050714", "Phone", "ACME", true},     // any field will do
    };
    for (const Case& c : cases)
        EXPECT_EQ(DiaryRecordExists(c.date, c.time, c.details), c.exists)
            << c.date << " " << c.time << " " << c.details;

    gDiaryFile = path("missing.dat");
    EXPECT_FALSE(DiaryRecordExists("20050714", "1432", "a b"));
    gDiaryFile.clear();
    EXPECT_FALSE(DiaryRecordExists("20050714", "1432", "a b"));
}

TEST_F(DiaryRecordLines, DetailsKeepLineFeedsAndLoseWhatWouldBreakTheLine) {
    useDiaryFolder();
    DiaryRecord e = phoneNote("one\ntwo\r\nthree" + S + "four", "20260315", "1030");
    EXPECT_EQ(AddDiaryRecord(e), DiaryWrite::Written);
    const QStringList lines = diaryLines(path("diary/D202603.dat"));
    ASSERT_EQ(lines.size(), 1);
    const QStringList f = fields(lines[0]);
    ASSERT_EQ(f.size(), 15);
    EXPECT_EQ(f[14], "one\ntwo\nthreefour");
    EXPECT_EQ(e.details, "one\ntwo\r\nthree" + S + "four") << "the caller's event is not changed";

    QStringList read;
    ASSERT_TRUE(ReadDiaryFileLines(path("diary/D202603.dat"), read));
    EXPECT_EQ(read, QStringList({"", lines[0]}));
}

TEST_F(DiaryRecordLines, AFailedAppendIsReportedNotLost) {
    useDiaryFolder();
    InitDiaryPaths();
    // A folder where the month file should be: it exists, but cannot take a line.
    QDir(folder()).mkpath("diary/D200507.dat");
    prompts.answer(MsgAnswer::OK); // the ID cannot be read from it either
    prompts.answer(MsgAnswer::OK);
    DiaryRecord e = phoneNote("lost?");
    EXPECT_EQ(AddDiaryRecord(e), DiaryWrite::Failed);
    ASSERT_EQ(prompts.records.size(), 2u);
    EXPECT_EQ(prompts.records[1].title, "Problem saving diary record");
    EXPECT_TRUE(logText().contains("AddDiaryRecord - cant write to"));
}

TEST_F(DiaryRecordLines, ANoteOnAFullDiskLeavesTheMonthFileAsItWasAndSaysWhy) {
    useDiaryFolder();
    DiaryRecord first = phoneNote("first", "20260315", "0900");
    first.ID = "D202603150001";
    const QByteArray before = ("\r\n" + FormatDiaryRecordToText(first, S) + "\r\n").toUtf8();
    writeFile("diary/D202603.dat", before);

    // Room for part of the line only.
    const std::optional<QString> told = runWithFileSizeLimit(before.size() + 30, [this] {
        prompts.answer(MsgAnswer::OK);
        DiaryRecord e = phoneNote("Wants a quote for the new van", "20260315", "1000");
        const bool written = AddDiaryRecord(e) == DiaryWrite::Written;
        return (written ? "written|" : "") + prompts.messageTexts().join('|');
    });
    ASSERT_TRUE(told.has_value()) << "the child process did not end normally";
    EXPECT_EQ(*told, "Cant write the diary record to the file " + path("diary/D202603.dat") +
                         "\nMake sure another program is not using it\nFile too large");
    EXPECT_EQ(readFile("diary/D202603.dat"), before);

    // With room again, the note is the next whole line.
    DiaryRecord e = phoneNote("Wants a quote for the new van", "20260315", "1000");
    ASSERT_EQ(AddDiaryRecord(e), DiaryWrite::Written);
    EXPECT_EQ(e.ID, "D202603150002");
    EXPECT_EQ(readFile("diary/D202603.dat"), before + (FormatDiaryRecordToText(e, S) + "\r\n").toUtf8());
}

// A kill while a note goes into the month file can leave its first part there (here that part is
// written and the program killed before the write that would fail and take it back). The next note
// takes that part back, and writes it to the program log, so that the month file holds whole lines;
// what the diary program wrote, before it or after it, is never cut: not even the line end with which
// it ends its own line, where the note would have begun with the same line end.
TEST_F(DiaryRecordLines, ANoteCutByAKillIsTakenBackByTheNextNote) {
    useDiaryFolder();
    QByteArray earlier;
    for (int i = 1; i <= 20; ++i) {
        DiaryRecord e = phoneNote(QStringLiteral("earlier call %1").arg(i), "20260301", "0900");
        e.ID = QStringLiteral("D20260301%1").arg(i, 4, 10, QLatin1Char('0'));
        earlier += (FormatDiaryRecordToText(e, S) + "\r\n").toUtf8();
    }
    const QByteArray theirs = "D202603020001" + S.toUtf8() + "20260302" + S.toUtf8() + "theirs";
    const struct {
        const char* what;
        QByteArray content;
        QByteArray addedLater; // by the diary program, after the kill
        bool takenBack;
    } cases[] = {
        {"after whole lines", "\r\n" + earlier, "", true},
        {"after a line the diary program left unended", "\r\n" + earlier + theirs, "", true},
        {"with a line of the diary program's after it", "\r\n" + earlier, theirs + S.toUtf8() + "\r\n",
         false},
        {"after a line the diary program left unended and ends after the kill", "\r\n" + earlier + theirs,
         "\r\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int cut = 0;
        for (int at = 1;; ++at) {
            SCOPED_TRACE(at);
            writeFile("diary/D202603.dat", c.content);
            const rlimit room{rlim_t(c.content.size() + 40), rlim_t(c.content.size() + 40)};
            const auto outcome = runKilledAtFileChange(at, [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                setrlimit(RLIMIT_FSIZE, &room);
                prompts.answer(MsgAnswer::OK);
                DiaryRecord e = phoneNote("Wants a quote for the new van", "20260315", "1000");
                AddDiaryRecord(e);
            });
            ASSERT_TRUE(outcome.has_value());
            const QByteArray left = readFile("diary/D202603.dat");
            if (*outcome == KillOutcome::Finished) {
                EXPECT_EQ(left, c.content);
                break;
            }
            ASSERT_TRUE(left.startsWith(c.content));
            const QByteArray torn = left.mid(c.content.size());
            // Killed before its first byte, the note can still have been noted.
            if (torn.isEmpty() && c.addedLater.isEmpty()) continue;
            cut += !torn.isEmpty();
            if (!c.addedLater.isEmpty()) {
                QFile month(path("diary/D202603.dat"));
                ASSERT_TRUE(month.open(QIODevice::Append));
                month.write(c.addedLater);
            }

            const qsizetype logged = logText().size();
            DiaryRecord next = phoneNote("called back", "20260315", "1100");
            ASSERT_EQ(AddDiaryRecord(next), DiaryWrite::Written);
            const QByteArray nextLine = (FormatDiaryRecordToText(next, S) + "\r\n").toUtf8();
            const QByteArray lineBreak = c.content.endsWith('\n') || !c.addedLater.isEmpty() ? "" : "\r\n";
            const QByteArray kept = c.takenBack ? QByteArray() : torn + c.addedLater;
            EXPECT_EQ(readFile("diary/D202603.dat"), c.content + kept + lineBreak + nextLine);
            EXPECT_EQ(logText().mid(logged).contains("Removed an unfinished record from the end of " +
                                                     path("diary/D202603.dat") + ": " +
                                                     LogSafeText(QString::fromUtf8(torn))),
                      c.takenBack);
        }
        EXPECT_GE(cut, 1) << "no kill fell between the two parts of the note";
    }
}

TEST_F(DiaryRecordLines, AnEventGoesOnItsOwnLineWhateverTheFileEndsWith) {
    const QString dir = useDiaryFolder();
    DiaryRecord first = phoneNote("first", "20260315", "0900");
    first.ID = "D202603150001";
    const QByteArray firstLine = FormatDiaryRecordToText(first, S).toUtf8();
    const struct {
        const char* ending;
        QByteArray content;
        QByteArray before; // what goes between the old content and the new line
    } cases[] = {
        {"no line end", "\r\n" + firstLine, "\r\n"},
        {"a lone LF, which is text in a month file", "\r\n" + firstLine + "\n", "\r\n"},
        {"CR LF", "\r\n" + firstLine + "\r\n", ""},
        {"a lone CR", "\r\n" + firstLine + "\r", ""},
    };
    for (const auto& c : cases) {
        writeFile("diary/D202603.dat", c.content);
        DiaryRecord e = phoneNote("second", "20260315", "1000");
        ASSERT_EQ(AddDiaryRecord(e), DiaryWrite::Written) << c.ending;
        EXPECT_EQ(e.ID, "D202603150002") << c.ending;
        EXPECT_EQ(readFile("diary/D202603.dat"),
                  c.content + c.before + FormatDiaryRecordToText(e, S).toUtf8() + "\r\n")
            << c.ending;
        // The next event is numbered after it.
        DiaryRecord next = phoneNote("third", "20260315", "1100");
        ASSERT_EQ(AddDiaryRecord(next), DiaryWrite::Written) << c.ending;
        EXPECT_EQ(next.ID, "D202603150003") << c.ending;
        QStringList lines;
        ASSERT_TRUE(ReadDiaryFileLines(dir + "D202603.dat", lines));
        lines.removeAll(QString());
        EXPECT_EQ(lines.size(), 3) << c.ending;
    }
}

TEST_F(DiaryRecordLines, IdsAreReadByTheMonthFilesLineRule) {
    useDiaryFolder();
    // Written by the diary program, the file begins with an event whose note holds an LF. The LF is
    // text within that line, so what follows it is no ID, however it starts.
    DiaryRecord first = phoneNote("order placed\nD202603159999 is its number", "20260315", "0900");
    first.ID = "D202603150001";
    writeFile("diary/D202603.dat", (FormatDiaryRecordToText(first, S) + "\r\n").toUtf8());
    DiaryRecord e = phoneNote("called", "20260315", "1000");
    ASSERT_EQ(AddDiaryRecord(e), DiaryWrite::Written);
    EXPECT_EQ(e.ID, "D202603150002");
}

TEST_F(DiaryRecordLines, DiaryLinesEndAtCarriageReturns) {
    writeFile("x.dat", "a\nb\r\nc\rd\r\n\r\ne");
    QStringList lines;
    ASSERT_TRUE(ReadDiaryFileLines(path("x.dat"), lines));
    EXPECT_EQ(lines, QStringList({"a\nb", "c", "d", "", "e"}));
    writeFile("w.dat", "caf\xe9\r\n");
    ASSERT_TRUE(ReadDiaryFileLines(path("w.dat"), lines));
    EXPECT_EQ(lines, QStringList({QStringLiteral("caf\u00e9")}));
    EXPECT_FALSE(ReadDiaryFileLines(path("none.dat"), lines));
}

} // namespace
} // namespace tovik::test
