// Appends that cannot write their whole line (a file-size limit here, a full disk in the field) take
// back what they wrote, so that no log, audit line or archive ends in a torn record.
#include "FileSizeLimit.h"
#include "LoggedTest.h"
#include "cFileIO.h"
#include "cLog.h"
#include "modLog.h"

#include <functional>

using namespace tovik;

namespace {

class ShortAppends : public tovik::test::LoggedTest {};

struct AppendCase {
    const char* name;
    QString file;
    std::function<void(const QString& line)> append; // runs in the child
    QString told;                                    // the box, "" when none may be shown
};

TEST_F(ShortAppends, LeaveTheFileAsItWasAndTellTheReason) {
    startLogger();
    const QString line = QStringLiteral("a line far longer than the room that is left in the file");
    const QString audit = path("audit.log");
    const AppendCase cases[] = {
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
    for (const AppendCase& c : cases) {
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

} // namespace
