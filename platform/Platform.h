// Seams over the services of the desktop platform. Programs install the real implementations (the
// defaults); tests install fakes. Interfaces here use QtCore types only so logic code can call them
// without a display.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

namespace tovik {

// What the running program knows of itself.
struct ProgramContext {
    QString folder;  // the program folder, "/" separated, without a trailing "/"
    QString exeName; // the program's file name without extension: "TOVIK" or "email"
    QString title;   // shown on message boxes that have no title of their own
    int major = 1;
    int minor = 0;
    int revision = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemInfo {
public:
    virtual ~SystemInfo() = default;
    virtual QString userName() = 0;
    virtual QString computerName() = 0;
};

// Message box buttons, icons and answers, with the numeric values of the classic message box so
// that code comparing answers reads as the program's own rules do.
enum class MsgButtons {
    OK = 0,
    OKCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5
};
enum class MsgIcon { None = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
enum class MsgAnswer { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct FontChoice {
    QString name;
    double points = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    quint32 color = 0; // red in the lowest byte
};

class Prompts {
public:
    virtual ~Prompts() = default;
    // defaultButton is 1-based (1 = first button), as the classic message box counts them.
    // An empty title shows the program's title.
    virtual MsgAnswer message(const QString& text, MsgButtons buttons = MsgButtons::OK,
                              MsgIcon icon = MsgIcon::None, const QString& title = QString(),
                              int defaultButton = 1) = 0;
    // std::nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = QString(),
                                         const QString& defaultText = QString()) = 0;
    // filter uses Qt's form, "Contacts (*.lis);;All files (*)". std::nullopt when cancelled.
    virtual std::optional<QString> openFile(const QString& title, const QString& startPath,
                                            const QString& filter) = 0;
    virtual std::optional<QString> saveFile(const QString& title, const QString& startPath,
                                            const QString& filter) = 0;
    // Colours are 32-bit values with red in the lowest byte.
    virtual std::optional<quint32> chooseColor(quint32 initial, const QString& title = QString()) = 0;
    // Opens at initial; std::nullopt when cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& initial) = 0;
};

class Launcher {
public:
    virtual ~Launcher() = default;
    // Opens a web or mailto address, or a document (a file: URL), with the desktop's handler.
    virtual bool openUrl(const QUrl& url) = 0;
    // Starts a program directly, each argument passed as one argument; never through a shell.
    virtual bool startProgram(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) = 0;
};

// Shows the busy pointer while at least one BusyCursor lives.
class BusyIndicator {
public:
    virtual ~BusyIndicator() = default;
    virtual void begin() = 0;
    virtual void end() = 0;
};

class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The registry of the installed implementations. Setting nullptr restores the default.
// Installed objects are not owned.
namespace platform {
const ProgramContext& context();
void setContext(const ProgramContext& context);
// The program folder joined with a file name: "<folder>/<name>".
QString programFile(const QString& name);

Clock& clock();
void setClock(Clock* clock);
SystemInfo& systemInfo();
void setSystemInfo(SystemInfo* info);
Prompts& prompts();
void setPrompts(Prompts* prompts);
Launcher& launcher();
void setLauncher(Launcher* launcher);
BusyIndicator& busy();
void setBusy(BusyIndicator* busy);

// Ends the program through its ordinary way out. The default quits the event loop and ends the process.
void requestExit(int code = 0);
void setExitHandler(std::function<void(int)> handler);

// The system beep. Tests install a handler to count beeps; nullptr restores the sound.
void beep();
void setBeepHandler(std::function<void()> handler);

// Writes to the program log what an append took back of a record that a killed write had left
// unfinished, so that its text is not lost. The programs install their log's writer; unset, the text
// goes to "<program>.log" as a line of its own.
void logCutRecord(const QString& text);
void setCutRecordLog(std::function<void(const QString&)> log);
} // namespace platform

} // namespace tovik
