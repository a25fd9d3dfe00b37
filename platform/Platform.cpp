/*
 * Holds one process-wide registry of platform services, each with a built-in default and an
 * optional installed override, and hands out whichever is current. Every getter returns the
 * installed object when its pointer is set and the default otherwise, so setting nullptr falls
 * back without other bookkeeping. The exit, beep and cut-record functions work the same way: an
 * installed handler replaces the built-in behaviour entirely.
 */
#include "Platform.h"

#include "QtPlatform.h"
#include "TextCodec.h"

#include <QApplication>
#include <cstdlib>

namespace tovik {

namespace {
// The default objects live here for the whole process; the pointers only refer to installed
// objects owned elsewhere.
struct Registry {
    ProgramContext context;
    SystemClock defaultClock;
    PosixSystemInfo defaultInfo;
    QtPrompts defaultPrompts;
    DesktopLauncher defaultLauncher;
    OverrideCursorBusy defaultBusy;
    Clock* clock = nullptr;
    SystemInfo* info = nullptr;
    Prompts* prompts = nullptr;
    Launcher* launcher = nullptr;
    BusyIndicator* busy = nullptr;
    std::function<void(int)> exitHandler;
    std::function<void()> beepHandler;
    std::function<void(const QString&)> cutRecordLog;
};

// Built on first use, so any call reaches a fully constructed registry.
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

// Each BusyCursor calls begin once and end once, on whichever indicator is current at each moment.
BusyCursor::BusyCursor() {
    platform::busy().begin();
}
BusyCursor::~BusyCursor() {
    platform::busy().end();
}

namespace platform {

const ProgramContext& context() {
    return registry().context;
}
void setContext(const ProgramContext& context) {
    registry().context = context;
}

// With folder "/opt/tovik" and name "a.ini" this gives "/opt/tovik/a.ini"; an empty folder leaves
// the bare name, relative to the working directory.
QString programFile(const QString& name) {
    const QString& folder = registry().context.folder;
    if (folder.isEmpty()) return name;
    return folder + QLatin1Char('/') + name;
}

Clock& clock() {
    return registry().clock ? *registry().clock : registry().defaultClock;
}
void setClock(Clock* clock) {
    registry().clock = clock;
}

SystemInfo& systemInfo() {
    return registry().info ? *registry().info : registry().defaultInfo;
}
void setSystemInfo(SystemInfo* info) {
    registry().info = info;
}

Prompts& prompts() {
    return registry().prompts ? *registry().prompts : registry().defaultPrompts;
}
void setPrompts(Prompts* prompts) {
    registry().prompts = prompts;
}

Launcher& launcher() {
    return registry().launcher ? *registry().launcher : registry().defaultLauncher;
}
void setLauncher(Launcher* launcher) {
    registry().launcher = launcher;
}

BusyIndicator& busy() {
    return registry().busy ? *registry().busy : registry().defaultBusy;
}
void setBusy(BusyIndicator* busy) {
    registry().busy = busy;
}

void requestExit(int code) {
    if (registry().exitHandler) {
        registry().exitHandler(code);
        return;
    }
    // QCoreApplication::exit only asks the event loop to stop; std::exit then ends the process at
    // once.
    if (QCoreApplication::instance()) QCoreApplication::exit(code);
    std::exit(code);
}

void setExitHandler(std::function<void(int)> handler) {
    registry().exitHandler = std::move(handler);
}

void beep() {
    if (registry().beepHandler) {
        registry().beepHandler();
        return;
    }
    // Beeps only under a QApplication, so a console or test process without widgets stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void setBeepHandler(std::function<void()> handler) {
    registry().beepHandler = std::move(handler);
}

void logCutRecord(const QString& text) {
    if (registry().cutRecordLog) {
        registry().cutRecordLog(text);
        return;
    }
    QString line = text;
    // CR and LF become spaces so the text stays on one log line.
    line.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    appendTextLine(programFile(context().exeName + QStringLiteral(".log")), line);
}

void setCutRecordLog(std::function<void(const QString&)> log) {
    registry().cutRecordLog = std::move(log);
}

} // namespace platform
} // namespace tovik
