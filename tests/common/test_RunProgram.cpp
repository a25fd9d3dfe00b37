/*
 * Checks RunProgram through the test platform's launcher and prompt recorders. Each test starts a
 * logger and removes TOVIK.log, so the log holds only lines from the call under test. A program is
 * expected to start from the program folder, with its parameters passed as one argument. Addresses
 * and documents are expected to go to the desktop URL handler. Failures are expected to show a box
 * titled TOVIK and log one "Failed to ShellExecute" line, while an empty name or a successful
 * start logs nothing at the level in use.
 */
#include "LoggedTest.h"
#include "TestPlatform.h"
#include "cLog.h"
#include "modLog.h"
#include "modString.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tovik;

namespace {

class Launching : public tovik::test::LoggedTest {
protected:
    void SetUp() override {
        LoggedTest::SetUp();
        // The log file is removed after the logger starts, so fileExists("TOVIK.log") tells
        // whether the call under test wrote a line.
        startLogger();
        QFile::remove(path("TOVIK.log"));
    }
    // The file gets a shell header and owner execute permission, so it counts as a runnable
    // program rather than a document.
    void makeProgram(const QString& file) const {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    QString programLog() const { return QString::fromUtf8(readFile("TOVIK.log")); }
};

} // namespace

TEST_F(Launching, EmptyNameDoesNothing) {
    RunProgram(QString(), false, QStringLiteral("x"));
    EXPECT_TRUE(launcher.launches.empty());
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_FALSE(fileExists("TOVIK.log"));
}

// The expected box text is "File not found", a CR LF and the full path, with only an OK button.
TEST_F(Launching, MissingProgramShowsFileNotFoundAndLogsOneLine) {
    const QString file = path("Colvane.exe");
    prompts.answer(MsgAnswer::OK);
    RunProgram(file, false, QString());
    EXPECT_TRUE(launcher.launches.empty());
    ASSERT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("File not found\r\n") + file});
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("TOVIK"));
    EXPECT_EQ(programLog(), QStringLiteral("2026-03-15, 10:30:00, TESTPC, tester, Failed to ShellExecute '") +
                                file + QStringLiteral("'\r\n"));
}

// Three spellings are tried: the full path, the full path with .exe, and a bare name with .exe.
// All must resolve to the extensionless script in the program folder. The parameter text contains
// blanks yet must arrive as a single argument, not split.
TEST_F(Launching, ProgramStartsFromTheProgramFolderWithParametersAsOneArgument) {
    makeProgram(path("email"));
    const QString list = path("email-list-2026-03-15.emailList") + QStringLiteral(" with blanks");
    for (const QString& name : {path("email"), path("email.exe"), QStringLiteral("email.exe")}) {
        launcher.launches.clear();
        RunProgram(name, false, list);
        ASSERT_EQ(launcher.launches.size(), 1u) << name.toStdString();
        const test::LaunchRecord& r = launcher.launches[0];
        EXPECT_FALSE(r.isUrl);
        EXPECT_EQ(r.program, path("email"));
        EXPECT_EQ(r.arguments, QStringList{list});
        EXPECT_EQ(r.workingFolder, programDir.path());
    }
    // With the parameters defaulted, the argument list must be empty rather than hold one empty
    // string.
    RunProgram(path("email"));
    EXPECT_TRUE(launcher.launches.back().arguments.isEmpty());
    EXPECT_TRUE(prompts.records.empty());
    EXPECT_FALSE(fileExists("TOVIK.log")) << "success is a level-3 line";
}

// A blank in the address is expected as %20. A relative document name is expected to resolve
// against the program folder into a local file URL, the same as its full path.
TEST_F(Launching, AddressesAndDocumentsOpenWithTheDesktopHandler) {
    writeFile("help-tovik.html", "<html></html>");
    RunProgram(QStringLiteral("https://example.com/a b"));
    RunProgram(QStringLiteral("mailto:ann@example.com"));
    RunProgram(path("help-tovik.html"));
    RunProgram(QStringLiteral("help-tovik.html"));
    ASSERT_EQ(launcher.launches.size(), 4u);
    for (const auto& r : launcher.launches)
        EXPECT_TRUE(r.isUrl);
    EXPECT_EQ(launcher.launches[0].url, QUrl(QStringLiteral("https://example.com/a%20b")));
    EXPECT_EQ(launcher.launches[1].url, QUrl(QStringLiteral("mailto:ann@example.com")));
    EXPECT_EQ(launcher.launches[2].url, QUrl::fromLocalFile(path("help-tovik.html")));
    EXPECT_EQ(launcher.launches[3].url, QUrl::fromLocalFile(path("help-tovik.html")));
    EXPECT_TRUE(prompts.records.empty());
}

// launcher.result decides whether the recorded launcher reports success. A missing folder gives
// "Path not found", and a program outside the program folder gives "Access denied". file: and
// javascript: addresses give "No association" even with a working launcher. An unknown extension
// or an http address whose launch fails gives the same. A program whose launch fails gives
// "Invalid EXE".
TEST_F(Launching, FailuresShowTheMessageOfTheirResultCode) {
    QTemporaryDir elsewhere;
    makeProgram(elsewhere.path() + QStringLiteral("/tool"));
    makeProgram(path("broken"));
    writeFile("notes.xyz", "x");
    const struct {
        QString file;
        bool launcherWorks;
        QString message;
    } cases[] = {
        {path("no folder/email"), true, QStringLiteral("Path not found")},
        {elsewhere.path() + QStringLiteral("/tool"), true, QStringLiteral("Access denied")},
        {QStringLiteral("file:///bin/sh"), true, QStringLiteral("No association for file extension")},
        {QStringLiteral("javascript:alert(1)"), true, QStringLiteral("No association for file extension")},
        {path("notes.xyz"), false, QStringLiteral("No association for file extension")},
        {QStringLiteral("http://example.com"), false, QStringLiteral("No association for file extension")},
        {path("broken"), false, QStringLiteral("Invalid EXE file or error in EXE image")},
    };
    // Launches, boxes and the log are cleared per case, so each expectation sees that case alone.
    for (const auto& c : cases) {
        launcher.launches.clear();
        launcher.result = c.launcherWorks;
        prompts.records.clear();
        QFile::remove(path("TOVIK.log"));
        prompts.answer(MsgAnswer::OK);
        RunProgram(c.file);
        EXPECT_EQ(prompts.messageTexts(), QStringList{c.message}) << c.file.toStdString();
        EXPECT_EQ(programLog(),
                  QStringLiteral("2026-03-15, 10:30:00, TESTPC, tester, Failed to ShellExecute '") + c.file +
                      QStringLiteral("'\r\n"));
        // In these cases the failure must be decided before any launch is recorded.
        if (c.launcherWorks) {
            EXPECT_TRUE(launcher.launches.empty()) << c.file.toStdString();
        }
    }
}
