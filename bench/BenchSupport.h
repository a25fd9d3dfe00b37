// Timing, child processes, peak memory and the results table of the benchmark driver.
#pragma once

#include "Platform.h"

#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

namespace tovik::bench {

using Clock = std::chrono::steady_clock;

// Milliseconds taken by one call.
double timeMs(const std::function<void()>& work);
double median(std::vector<double> samples);

// One run of a program found on PATH, started directly (no shell), its output sent to a file or
// discarded.
struct ProcessResult {
    bool started = false;
    int exitCode = -1; // -1 when it did not end normally
    double ms = 0;
    long peakKiB = 0; // the child's peak resident set
};
struct ProcessSpec {
    QString program;
    QStringList arguments;
    QString stdoutPath;           // empty: discarded
    QStringList extraEnvironment; // "NAME=value", replacing inherited ones of the same name
};
ProcessResult runProcess(const ProcessSpec& spec);
// Starts a program in a process group of its own and times it until it writes a line that begins
// with signal on its standard output; then waits for its end. When no such line comes within
// timeoutMs, or the program does not end within timeoutMs after it, the group is killed.
struct SignalResult {
    bool started = false;
    bool signalled = false; // the line came
    bool killed = false;    // it was killed after the time-out
    int exitCode = -1;      // -1 when it did not end normally
    double signalMs = 0;    // from the start to the line
    long peakKiB = 0;       // the child's peak resident set as wait4 gives it
    QByteArray output;      // all it wrote on its standard output
};
SignalResult runUntilSignal(const ProcessSpec& spec, const QByteArray& signal, double timeoutMs);
// The full path of a program on PATH, or empty.
QString findProgram(const QString& name);

// The process's own peak and current resident set, from /proc/self/status, in KiB.
long selfPeakKiB();
long selfCurrentKiB();

// Answers every question as a user who wants the operation done would: OK and Yes, the given file
// names, the default text of an input box when no answer was queued.
class BenchPrompts : public Prompts {
public:
    QStringList inputs;   // answers to input boxes, taken in order
    QStringList messages; // texts of the message boxes shown, for the run's log
    MsgAnswer message(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                      int defaultButton) override;
    std::optional<QString> input(const QString& prompt, const QString& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(const QString& title, const QString& startPath,
                                    const QString& filter) override;
    std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                    const QString& filter) override;
    std::optional<quint32> chooseColor(quint32 initial, const QString& title) override;
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override;
};

// Starts nothing: a benchmark never opens a browser or another program.
class NullLauncher : public Launcher {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool startProgram(const QString&, const QStringList&, const QString&) override { return true; }
};

// One line of the results table.
struct Row {
    int n = 0;
    QString operation;
    std::optional<double> ours;   // ms
    QString against;              // what it is compared with
    std::optional<double> theirs; // ms
    QString note;
};
QString formatTable(const std::vector<Row>& rows);
QString formatMs(std::optional<double> ms);
QString formatCount(long long n);
std::optional<double> ratio(std::optional<double> ours, std::optional<double> theirs);

} // namespace tovik::bench
