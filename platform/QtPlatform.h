// The real implementations of the platform seams.
#pragma once

#include "Platform.h"
#include "ProgramVersions.h"

#include <QColor>

namespace tovik {

class SystemClock : public Clock {
public:
    QDateTime now() const override;
};

// User and computer names, cached after the first successful look-up.
class PosixSystemInfo : public SystemInfo {
public:
    QString userName() override;
    QString computerName() override;

private:
    QString m_user;
    QString m_computer;
};

class QtPrompts : public Prompts {
public:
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

class DesktopLauncher : public Launcher {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QString& workingFolder) override;
};

class OverrideCursorBusy : public BusyIndicator {
public:
    void begin() override;
    void end() override;
};

// Colour values hold red in the lowest byte, then green, then blue.
QColor colorFromValue(quint32 value);
quint32 valueFromColor(const QColor& color);

// The program font of both programs, set as the application font once the application object
// exists: the family and pixel size that the window layouts, placed in twips, are made for. It also
// maps the family names that windows ask for by name to the installed fonts of the same metrics.
// Tests call it too, so that they measure what users see.
void InstallProgramFont();
// The family and pixel size that InstallProgramFont() makes the application font.
extern const char* const kProgramFontFamily;
constexpr int kProgramFontPixels = 11;

// A write past the process's file-size limit (a quota, `ulimit -f`) then fails with "File too large"
// instead of ending the program, so it is reported and undone like a write to a full disk. Each
// program calls it once at start.
void TreatFileSizeLimitAsWriteError();

// The program context of the running executable: its folder, its file name and its version.
ProgramContext contextOfRunningProgram(const QString& title, const ProgramVersion& version);

// Takes the single-instance lock once at process start and holds it for the life of the process: the
// system's lock on the program folder itself and on the lock file in it. HeldByAnother only when a
// running process holds either; a lock file that none holds (empty, unreadable, left by a killed run
// or by another host) is taken over, even on a full disk. Where no lock file can be used (a link, a
// folder or a pipe of that name, a file this user may not open, no free entries) the folder's lock
// serves alone; such an entry is never waited on, written through or followed. Unavailable only when
// neither can be locked, which is no other copy.
enum class InstanceLock { Taken, HeldByAnother, Unavailable };
InstanceLock takeInstanceLock(const QString& programFolder, const QString& exeName);

} // namespace tovik
