// The single-instance lock as copies of the program meet it: each copy is a child process, as only one
// lock is taken per process, and a copy ends by SIGKILL, as a crash ends one, leaving its file behind.
#include "FileSizeLimit.h"
#include "FullDisk.h"
#include "QtPlatform.h"
#include "TestPlatform.h"
#include "UnreadableFile.h"
#include "UnwritableFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tovik;
using tovik::test::TovikTest;

namespace {

// A copy of the program in a child process: it waits for the start signal (if any), takes the lock,
// says what it got and then runs, holding what it took, until it is killed.
class RunningCopy {
public:
    RunningCopy(const QString& folder, int startSignal = -1, int startSignalWriteEnd = -1) {
        int result[2];
        if (pipe(result) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(result[0]);
            if (startSignalWriteEnd >= 0) close(startSignalWriteEnd);
            char c;
            if (startSignal >= 0)
                while (read(startSignal, &c, 1) < 0 && errno == EINTR) {
                }
            const char got = char(takeInstanceLock(folder, QStringLiteral("TOVIK")));
            if (write(result[1], &got, 1) != 1) _exit(2);
            for (;;)
                pause();
        }
        close(result[1]);
        m_result = result[0];
    }
    ~RunningCopy() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
        if (m_result >= 0) close(m_result);
    }
    RunningCopy(const RunningCopy&) = delete;
    RunningCopy& operator=(const RunningCopy&) = delete;

    // What takeInstanceLock gave the copy; waits for it.
    std::optional<InstanceLock> got() {
        char c = 0;
        ssize_t n;
        while ((n = read(m_result, &c, 1)) < 0 && errno == EINTR) {
        }
        if (n != 1) return std::nullopt;
        return InstanceLock(c);
    }

private:
    pid_t m_pid = -1;
    int m_result = -1;
};

const char* name(std::optional<InstanceLock> lock) {
    if (!lock) return "no answer";
    switch (*lock) {
    case InstanceLock::Taken:
        return "Taken";
    case InstanceLock::HeldByAnother:
        return "HeldByAnother";
    case InstanceLock::Unavailable:
        return "Unavailable";
    }
    return "?";
}

// The number of a process that has ended.
qint64 endedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class InstanceLockTest : public TovikTest {
protected:
    QString folder() const { return programDir.path(); }
    QString lockFile() const { return path(QStringLiteral("TOVIK.lock")); }

    struct Outcome {
        int taken = 0;
        int refused = 0;
    };
    // Starts copies that all take the lock at the same moment, and counts what they got.
    static Outcome startTogether(const QString& programFolder, int copies) {
        int start[2];
        if (pipe(start) != 0) return {};
        std::vector<std::unique_ptr<RunningCopy>> running;
        for (int i = 0; i < copies; ++i)
            running.push_back(std::make_unique<RunningCopy>(programFolder, start[0], start[1]));
        close(start[1]); // every copy tries at once
        Outcome out;
        for (auto& copy : running) {
            const auto got = copy->got();
            out.taken += got == InstanceLock::Taken;
            out.refused += got == InstanceLock::HeldByAnother;
        }
        close(start[0]);
        return out;
    }
};

} // namespace

// A lock file that no running copy holds is taken over, whatever it holds; the copy that took it then
// holds it against the next.
TEST_F(InstanceLockTest, LockFileNoRunningCopyHoldsIsTakenOverAndThenHeld) {
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    const struct {
        const char* what;
        QByteArray content; // a null array: no file at all
        bool unreadable;
    } cases[] = {
        {"no lock file", QByteArray(), false},
        {"an empty file, as a kill during a start leaves", QByteArray(""), false},
        {"bytes that are no lock", QByteArray("\xff\xfe\0garbage\r\n\x01", 14), false},
        {"written on another host", "4242\nTOVIK\nelsewhere.example\n", false},
        {"of a copy here that has ended", QByteArray::number(endedProcess()) + "\nTOVIK\n" + here + "\n",
         false},
        {"naming a running process that holds no lock",
         QByteArray::number(qint64(getpid())) + "\nTOVIK\n" + here + "\n", false},
        {"that cannot be read", QByteArray("1\nTOVIK\n") + here + "\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(lockFile());
        if (!c.content.isNull()) writeFile(QStringLiteral("TOVIK.lock"), c.content);
        std::unique_ptr<tovik::test::UnreadableFile> unreadable;
        if (c.unreadable) unreadable = std::make_unique<tovik::test::UnreadableFile>(lockFile());

        RunningCopy first(folder());
        EXPECT_STREQ(name(first.got()), "Taken");
        EXPECT_STREQ(name(takeInstanceLock(folder(), QStringLiteral("TOVIK"))), "HeldByAnother");
        RunningCopy second(folder());
        EXPECT_STREQ(name(second.got()), "HeldByAnother");
    }
}

// Taking over a lock needs no disk space: on a full disk (here: files that may not grow) a leftover lock
// does not keep the program from starting.
TEST_F(InstanceLockTest, LeftOverLockIsTakenOverWhenNothingCanBeWritten) {
    const QByteArray here = QSysInfo::machineHostName().toUtf8();
    for (const QByteArray& content :
         {QByteArray(), QByteArray::number(endedProcess()) + "\nTOVIK\n" + here + "\n"}) {
        SCOPED_TRACE(content.toStdString());
        writeFile(QStringLiteral("TOVIK.lock"), content);
        const auto got = tovik::test::runWithFileSizeLimit(0, [this] {
            return QString::fromLatin1(name(takeInstanceLock(folder(), QStringLiteral("TOVIK"))));
        });
        EXPECT_EQ(got, QStringLiteral("Taken"));
    }
}

// Copies started at the same moment, with no lock file or with one left over: exactly one runs.
TEST_F(InstanceLockTest, OfCopiesStartedTogetherExactlyOneRuns) {
    constexpr int kCopies = 6;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(lockFile());
        if (round % 2) writeFile(QStringLiteral("TOVIK.lock"), "");
        const Outcome got = startTogether(folder(), kCopies);
        EXPECT_EQ(got.taken, 1);
        EXPECT_EQ(got.refused, kCopies - 1);
    }
}

// A lock file that cannot be used at all still lets exactly one of the copies started together run,
// and no copy waits on it, writes through it or follows it.
TEST_F(InstanceLockTest, OfCopiesStartedTogetherOneRunsWhateverStandsInPlaceOfTheLockFile) {
    constexpr int kCopies = 5;
    const QString other = path(QStringLiteral("other.txt"));
    const struct {
        const char* what;
        std::function<void()> make;
        std::function<void()> unchanged; // checks that the entry is as it was made
    } cases[] = {
        {"a link to nowhere", [&] { ASSERT_TRUE(QFile::link(path("nowhere"), lockFile())); },
         [&] {
             EXPECT_TRUE(QFileInfo(lockFile()).isSymLink());
             EXPECT_FALSE(QFileInfo::exists(path("nowhere")));
         }},
        {"a link to another file",
         [&] {
             writeFile(QStringLiteral("other.txt"), "another program's file\n");
             ASSERT_TRUE(QFile::link(other, lockFile()));
         },
         [&] { EXPECT_EQ(readFile(QStringLiteral("other.txt")), "another program's file\n"); }},
        {"a folder", [&] { ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("TOVIK.lock"))); },
         [&] { EXPECT_TRUE(QFileInfo(lockFile()).isDir()); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(QFile::encodeName(lockFile()).constData(), 0666), 0); },
         [&] {
             struct stat st {};
             EXPECT_EQ(lstat(QFile::encodeName(lockFile()).constData(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(lockFile()).removeRecursively();
        QFile::remove(lockFile());
        c.make();
        const Outcome got = startTogether(folder(), kCopies);
        EXPECT_EQ(got.taken, 1);
        EXPECT_EQ(got.refused, kCopies - 1);
        c.unchanged();
    }

    SCOPED_TRACE("a file this user may not open");
    QDir(lockFile()).removeRecursively();
    QFile::remove(lockFile());
    writeFile(QStringLiteral("TOVIK.lock"), "1\nTOVIK\nelsewhere\n");
    {
        tovik::test::UnreadableFile closed(lockFile(), {});
        const Outcome got = startTogether(folder(), kCopies);
        EXPECT_EQ(got.taken, 1);
        EXPECT_EQ(got.refused, kCopies - 1);
    }
    EXPECT_EQ(readFile(QStringLiteral("TOVIK.lock")), "1\nTOVIK\nelsewhere\n");
}

// A program folder that cannot be written takes no lock file, which is no other copy: the first copy
// runs, and refuses the next.
TEST_F(InstanceLockTest, InAFolderThatCannotBeWrittenTheFirstCopyRunsAndRefusesTheNext) {
    tovik::test::UnwritableFolder locked(folder());
    if (!locked.refusesWrites()) GTEST_SKIP() << "no way here to make a folder refuse new files";
    RunningCopy first(folder());
    EXPECT_STREQ(name(first.got()), "Taken");
    RunningCopy second(folder());
    EXPECT_STREQ(name(second.got()), "HeldByAnother");
}

// A disk without free file entries cannot take a lock file: still exactly one copy runs.
TEST_F(InstanceLockTest, OfCopiesStartedTogetherOneRunsWhereNoLockFileCanBeMade) {
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("full")));
    const QString programFolder = path(QStringLiteral("full"));
    tovik::test::FullDisk disk(programFolder);
    if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system here";
    disk.fillEntries();
    constexpr int kCopies = 5;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Outcome got = startTogether(programFolder, kCopies);
        EXPECT_EQ(got.taken, 1);
        EXPECT_EQ(got.refused, kCopies - 1);
    }
    EXPECT_FALSE(QFileInfo::exists(programFolder + QStringLiteral("/TOVIK.lock")));
}
