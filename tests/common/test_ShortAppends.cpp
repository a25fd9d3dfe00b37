// Appends that cannot write their whole line (a file-size limit here, a full disk in the field) take
// back what they wrote, so that no log, audit line or archive ends in a torn record.
#include "FileSizeLimit.h"
#include "KillAtFileChange.h"
#include "LoggedTest.h"
#include "cFileIO.h"
#include "cLog.h"
#include "modLog.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <vector>

using namespace tovik;

namespace {

struct AppendCase {
    const char* name;
    QString file;
    std::function<void(const QString& line)> append; // runs in the child
    QString told;                                    // the box, "" when none may be shown
};

class ShortAppends : public tovik::test::LoggedTest {
protected:
    // Each way the programs append a line: logs, audit lines, the text file object.
    std::vector<AppendCase> appendCases() {
        const QString audit = path("audit.log");
        return {
            {"logger", "TOVIK.log", [](const QString& l) { gLog.log(l, 0); }, ""},
            {"program log line", "TOVIK.log", [](const QString& l) { LogMessage(l, 0); }, ""},
            {"audit line", "audit.log",
             [audit](const QString& l) {
                 QString file = audit;
                 LogToFile(file, l, kLogFormatAudit, 0);
             },
             ""},
            {"text file object, closed", "archive.lis",
             [this](const QString& l) { cFileIO(path("archive.lis")).appendLine(l); },
             "An error occurred appending to file " + path("archive.lis") + "\r\nErr = File too large"},
            {"text file object, open for appending", "report.txt",
             [this](const QString& l) {
                 cFileIO f(path("report.txt"));
                 f.openFile(QStringLiteral("APPEND"));
                 f.printLine(l);
                 f.closeFile();
             },
             "An error occurred printing to file " + path("report.txt") + "\r\nErr = File too large"},
        };
    }
};

TEST_F(ShortAppends, LeaveTheFileAsItWasAndTellTheReason) {
    startLogger();
    const QString line = QStringLiteral("a line far longer than the room that is left in the file");
    for (const AppendCase& c : appendCases()) {
        SCOPED_TRACE(c.name);
        QByteArray before = "20260315,10:30:00,an earlier line\r\n";
        if (c.file != "TOVIK.log") writeFile(c.file, before);
        before = readFile(c.file);
        // Room for a few bytes of the line, not for all of it.
        const std::optional<QString> told = test::runWithFileSizeLimit(before.size() + 12, [&] {
            if (!c.told.isEmpty()) prompts.answer(MsgAnswer::OK);
            c.append(line);
            return prompts.messageTexts().join('|');
        });
        ASSERT_TRUE(told.has_value()) << "the child process did not end normally";
        EXPECT_EQ(*told, c.told);
        EXPECT_EQ(readFile(c.file), before);
    }
}

// A kill while the system writes a line can leave its first part in the file (here that part is
// written and the program killed before the write that would fail and take it back). The next append
// takes that part back, so that it ends no line of the file, and writes it to the program log.
TEST_F(ShortAppends, ARecordCutByAKillIsTakenBackByTheNextAppend) {
    startLogger();
    const QString line = QStringLiteral("a line that a kill cuts in two");
    const QString next = QStringLiteral("the next line");
    for (const AppendCase& c : appendCases()) {
        SCOPED_TRACE(c.name);
        int cut = 0;
        for (int at = 1;; ++at) {
            SCOPED_TRACE(at);
            const QByteArray before = "20260315,10:30:00,an earlier line\r\n";
            writeFile(c.file, before);
            const rlimit room{rlim_t(before.size() + 12), rlim_t(before.size() + 12)};
            const auto outcome = test::runKilledAtFileChange(at, [&] {
                std::signal(SIGXFSZ, SIG_IGN);
                setrlimit(RLIMIT_FSIZE, &room);
                if (!c.told.isEmpty()) prompts.answer(MsgAnswer::OK);
                c.append(line);
            });
            ASSERT_TRUE(outcome.has_value());
            const QByteArray left = readFile(c.file);
            if (*outcome == test::KillOutcome::Finished) {
                EXPECT_EQ(left, before);
                break;
            }
            ASSERT_TRUE(left.startsWith(before));
            const QByteArray torn = left.mid(before.size());
            if (torn.isEmpty()) continue;
            ++cut;

            c.append(next);
            const QByteArray after = readFile(c.file);
            ASSERT_TRUE(after.startsWith(before)) << after.toStdString();
            // Whole lines only: the next one, and in the program log the report.
            QList<QByteArray> added = after.mid(before.size()).split('\n');
            EXPECT_TRUE(added.takeLast().isEmpty()) << after.toStdString();
            ASSERT_EQ(added.size(), c.file == "TOVIK.log" ? 2 : 1) << after.toStdString();
            EXPECT_EQ(std::count_if(added.cbegin(), added.cend(),
                                    [&](const QByteArray& l) { return l.endsWith(next.toUtf8() + '\r'); }),
                      1)
                << after.toStdString();
            const QByteArray log = readFile("TOVIK.log");
            EXPECT_TRUE(log.contains("Removed an unfinished record from the end of " + path(c.file).toUtf8() +
                                     ": " + torn + "\r\n"))
                << log.toStdString();
        }
        EXPECT_GE(cut, 1) << "no kill fell between the two parts of the line";
    }
}

} // namespace
