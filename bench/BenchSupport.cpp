/*
 * Shared helpers for the benchmarks: timing and medians, and child processes started with
 * posix_spawn that report wall time, exit code and peak memory. It also reads this process's own
 * memory from /proc, answers every dialog without a user, and formats the result table. runProcess
 * waits for a child to end; runUntilSignal reads the child's output for a signal line and kills
 * its process group when time runs out. Both search PATH for a program name without a slash and
 * let the spec's variables replace inherited ones.
 */
#include "BenchSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace tovik::bench {

double timeMs(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The vector is taken by value so sorting leaves the caller's samples alone; {3, 1, 4, 2} gives (2
// + 3) / 2 = 2.5, and an empty vector gives 0.
double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

QString findProgram(const QString& name) {
    return QStandardPaths::findExecutable(name);
}

ProcessResult runProcess(const ProcessSpec& spec) {
    ProcessResult result;
    // A name containing '/' is used as given, otherwise it is looked up on PATH; when the lookup
    // finds nothing, the untouched result returns before any spawn.
    const QString program = spec.program.contains('/') ? spec.program : findProgram(spec.program);
    if (program.isEmpty()) return result;

    // Arguments go to the program as they are; there is no shell in between.
    std::vector<QByteArray> argStore{QFile::encodeName(program)};
    for (const QString& a : spec.arguments)
        argStore.push_back(a.toLocal8Bit());
    // argStore is filled completely before argv takes pointers into it, so the pointers stay valid
    // until the spawn.
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envStore;
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        // The name keeps its '=', so an extra "PATH=…" replaces PATH but not PATHEXT. An entry
        // with no '=' gets an empty name, which every extra variable matches, so it is dropped
        // whenever extraEnvironment is non-empty.
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        const bool replaced = std::any_of(spec.extraEnvironment.begin(), spec.extraEnvironment.end(),
                                          [&](const QString& x) { return x.toLocal8Bit().startsWith(name); });
        if (!replaced) envStore.push_back(entry);
    }
    for (const QString& x : spec.extraEnvironment)
        envStore.push_back(x.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray out =
        spec.stdoutPath.isEmpty() ? QByteArray("/dev/null") : QFile::encodeName(spec.stdoutPath);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdin reads /dev/null, its stdout goes to stdoutPath (created or truncated with
    // mode 0644) or to /dev/null, and its stderr is discarded.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // The clock starts before the spawn, so ms includes starting the program.
    const auto start = Clock::now();
    pid_t pid = 0;
    // posix_spawn, unlike posix_spawnp, takes argv[0] as a path, which is why the program was
    // resolved above.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return result;
    result.started = true;

    int status = 0;
    rusage usage{};
    // wait4 is retried when a signal interrupts it; any other error returns without ms or peak
    // memory.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return result;
    }
    result.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // ru_maxrss is the child's peak resident size, in kilobytes on Linux; exitCode is set only for
    // a normal exit, not for death by a signal.
    result.peakKiB = usage.ru_maxrss;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

namespace {
// argv and envp of a spec: the program's path, its arguments, the inherited environment with the
// spec's variables in place of ones of the same name.
struct SpawnArguments {
    std::vector<QByteArray> argStore;
    std::vector<char*> argv;
    std::vector<QByteArray> envStore;
    std::vector<char*> envp;
    // argv and envp point into argStore and envStore, so they are valid only while this object
    // lives and those vectors are left unchanged.
    SpawnArguments(const QString& program, const ProcessSpec& spec) {
        argStore.push_back(QFile::encodeName(program));
        for (const QString& a : spec.arguments)
            argStore.push_back(a.toLocal8Bit());
        for (QByteArray& a : argStore)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        for (char** e = environ; *e; ++e) {
            const QByteArray entry(*e);
            const QByteArray name = entry.left(entry.indexOf('=') + 1);
            const bool replaced =
                std::any_of(spec.extraEnvironment.begin(), spec.extraEnvironment.end(),
                            [&](const QString& x) { return x.toLocal8Bit().startsWith(name); });
            if (!replaced) envStore.push_back(entry);
        }
        for (const QString& x : spec.extraEnvironment)
            envStore.push_back(x.toLocal8Bit());
        for (QByteArray& e : envStore)
            envp.push_back(e.data());
        envp.push_back(nullptr);
    }
};
} // namespace

SignalResult runUntilSignal(const ProcessSpec& spec, const QByteArray& signal, double timeoutMs) {
    SignalResult result;
    const QString program = spec.program.contains('/') ? spec.program : findProgram(spec.program);
    if (program.isEmpty()) return result;
    SpawnArguments args(program, spec);
    int fds[2];
    if (pipe(fds) != 0) return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The child's stdout becomes the pipe's write end, and the child closes both original
    // descriptors, so its stdout is the only copy it holds.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    // A group of its own, so that a time-out ends whatever the program started too.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);

    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, args.argv[0], &actions, &attributes, args.argv.data(), args.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent closes its write end at once; otherwise read would never see end of file after
    // the child exits.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return result;
    }
    result.started = true;
    const auto elapsedMs = [&start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };

    // Read until the signal line, then to the end of the output, which comes when the program ends.
    QByteArray output;
    bool open = true;
    // The first deadline is timeoutMs after the start; once the signal line is seen it moves to
    // timeoutMs after the signal, so a 5,000 ms timeout with the signal at 1,200 ms lets the
    // program run until 6,200 ms.
    double deadline = timeoutMs;
    while (open) {
        const double left = deadline - elapsedMs();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most a second, plus 1 ms so that a remainder below 1 ms never becomes a zero
        // wait, then rechecks the deadline; a poll timeout or interruption loops again.
        const int ready = poll(&p, 1, static_cast<int>(std::min(left, 1000.0)) + 1);
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t got = read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // End of file or a read error ends the loop with open false, meaning the output closed
        // before the deadline.
        if (got <= 0) {
            open = false;
            break;
        }
        output.append(buffer, got);
        // The whole output so far is searched, so a signal split across two reads is still found;
        // it counts only at the start of the output or of a line.
        if (!result.signalled && (output.startsWith(signal) || output.contains('\n' + signal))) {
            result.signalled = true;
            result.signalMs = elapsedMs();
            deadline = result.signalMs + timeoutMs;
        }
    }
    close(fds[0]);
    result.output = output;
    // Output still open means the deadline passed or poll failed; the negative pid kills the whole
    // process group made at spawn.
    if (open) {
        kill(-pid, SIGKILL);
        result.killed = true;
    }
    int status = 0;
    rusage usage{};
    // Reaping follows the kill, so a killed child is still collected; exitCode stays unset when
    // SIGKILL ended it.
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) return result;
    }
    result.peakKiB = usage.ru_maxrss;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

namespace {
// Reads a line such as "VmHWM:    51200 kB" from /proc/self/status: the text after the key,
// trimmed and cut at the first space, gives 51200. A missing file or key gives 0.
long statusKiB(const char* key) {
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) return 0;
    const QByteArray keyText(key);
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith(keyText)) return line.mid(keyText.size()).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}
} // namespace

// VmHWM is this process's peak resident size and VmRSS its current one, both in kB.
long selfPeakKiB() {
    return statusKiB("VmHWM:");
}
long selfCurrentKiB() {
    return statusKiB("VmRSS:");
}

// Records every message and answers without a user: Yes to yes/no questions, Ignore to
// abort/retry/ignore, Cancel to retry/cancel, and OK to everything else.
MsgAnswer BenchPrompts::message(const QString& text, MsgButtons buttons, MsgIcon, const QString&, int) {
    messages << text;
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Ignore;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Cancel;
    default:
        return MsgAnswer::OK;
    }
}

// Queued answers in inputs are taken in order; when none remain, the dialog's default text is
// accepted.
std::optional<QString> BenchPrompts::input(const QString&, const QString&, const QString& defaultText) {
    if (!inputs.isEmpty()) return inputs.takeFirst();
    return defaultText;
}

// With no queued answer the file dialog counts as cancelled.
std::optional<QString> BenchPrompts::openFile(const QString&, const QString&, const QString&) {
    if (!inputs.isEmpty()) return inputs.takeFirst();
    return std::nullopt;
}

std::optional<QString> BenchPrompts::saveFile(const QString&, const QString&, const QString&) {
    if (!inputs.isEmpty()) return inputs.takeFirst();
    return std::nullopt;
}

// The colour and font dialogs are always cancelled.
std::optional<quint32> BenchPrompts::chooseColor(quint32, const QString&) {
    return std::nullopt;
}
std::optional<FontChoice> BenchPrompts::chooseFont(const FontChoice&) {
    return std::nullopt;
}

// Fewer decimals for larger times: 1234.56 gives "1235", 12.34 gives "12.3", 0.456 gives "0.46"; a
// missing time prints "n/a".
QString formatMs(std::optional<double> ms) {
    if (!ms) return QStringLiteral("n/a");
    if (*ms >= 100) return QString::number(*ms, 'f', 0);
    if (*ms >= 10) return QString::number(*ms, 'f', 1);
    return QString::number(*ms, 'f', 2);
}

// Commas go in from the right every three digits, so 1234567 becomes "1234,567" and then
// "1,234,567"; the sign is added back afterwards.
QString formatCount(long long n) {
    QString digits = QString::number(n < 0 ? -n : n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, ',');
    return n < 0 ? '-' + digits : digits;
}

// No ratio when either side is missing or the denominator is zero or negative.
std::optional<double> ratio(std::optional<double> ours, std::optional<double> theirs) {
    if (!ours || !theirs || *theirs <= 0) return std::nullopt;
    return *ours / *theirs;
}

// Seven columns; a row with no comparison shows "-" for the comparison, its time and the ratio.
QString formatTable(const std::vector<Row>& rows) {
    const QStringList heads = {QStringLiteral("N"),         QStringLiteral("operation"),
                               QStringLiteral("ours ms"),   QStringLiteral("compared with"),
                               QStringLiteral("theirs ms"), QStringLiteral("ratio"),
                               QStringLiteral("")};
    std::vector<QStringList> cells;
    cells.push_back(heads);
    for (const Row& r : rows) {
        const auto q = ratio(r.ours, r.theirs);
        cells.push_back(
            {formatCount(r.n), r.operation, formatMs(r.ours), r.against.isEmpty() ? "-" : r.against,
             r.against.isEmpty() ? "-" : formatMs(r.theirs), q ? QString::number(*q, 'f', 2) : "-", r.note});
    }
    // Each column is as wide as its widest cell, heading included.
    std::vector<qsizetype> width(heads.size(), 0);
    for (const QStringList& c : cells)
        for (qsizetype i = 0; i < c.size(); ++i)
            width[i] = std::max(width[i], c[i].size());
    // Numbers right-aligned, texts left-aligned.
    const std::vector<bool> right = {true, false, true, false, true, true, false};
    QString out;
    for (const QStringList& c : cells) {
        QString line;
        for (qsizetype i = 0; i < c.size(); ++i) {
            line += right[i] ? c[i].rightJustified(width[i]) : c[i].leftJustified(width[i]);
            line += QStringLiteral("  ");
        }
        // The padding of the last columns is trimmed so that no line ends in spaces.
        while (line.endsWith(' '))
            line.chop(1);
        out += line + '\n';
    }
    return out;
}

} // namespace tovik::bench
