#include "modTOVIK.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "cLog.h"
#include "frmContactCard.h"
#include "frmContactsSplash.h"
#include "frmMainContacts.h"
#include "modCardGroups.h"
#include "modConfig.h"
#include "modContactEdit.h"
#include "modContactGroups.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modDisplayCommands.h"
#include "modFileCommands.h"
#include "modFirstRun.h"
#include "modImport.h"
#include "modLoadSequence.h"
#include "modLog.h"
#include "modMainWindow.h"
#include "modSysInfo.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace tovik {

namespace {

bool s_prevInstance = false;
QPointer<frmMainContacts> s_mainWindow;

void startLogger() {
    gLog = cLog();
    QString logFile;
    QString errorFile;
    QString tempFile;
    gLog.init(logFile, errorFile, tempFile, false, 0);
}

} // namespace

void SetPrevInstance(bool running) {
    s_prevInstance = running;
}
bool PrevInstance() {
    return s_prevInstance;
}

void CheckPrevInstance() {
    const ProgramContext& program = platform::context();
    SetPrevInstance(takeInstanceLock(program.folder, program.exeName) == InstanceLock::HeldByAnother);
}

frmMainContacts* MainContacts() {
    return s_mainWindow;
}

void InstallMainWindowHooks(frmMainContacts& window) {
    QPointer<frmMainContacts> w(&window);
    gImportRefreshHook = [w]() {
        if (w) ShowAllContactsAtCurrent(w);
    };
    gSearchResultsShown = [w]() { return w && !w->cmbSearchResults->isHidden(); };
    gContactChangedHook = [w](int tableIndex) {
        if (w) ShowChangedContact(w, tableIndex);
    };
    // The contact card: its one instance behind the hook of the contacts folder, and the main window
    // whose search results it fills with a group's members.
    InstallContactCardHook();
    gCardMainWindowHook = [w]() -> QWidget* { return w.data(); };
}

void ConnectStartUpCommands(frmMainContacts& window) {
    ConnectFileCommands(window);
    ConnectDisplaySettingsCommands(window);
    QObject::connect(window.mnuHelpAbout, &QAction::triggered, &window,
                     []() { frmContactsSplash::mnuHelpAbout_Click(); });
}

void Main() {
    const ProgramContext& program = platform::context();
    gIniFile = platform::programFile(program.exeName + QStringLiteral(".ini"));
    startLogger();
    InstallCutRecordLog();

    if (!QFileInfo(gIniFile).isFile()) {
        LogMessage(QStringLiteral("Starting TOVIK ") + GetAppVersionLong() +
                       QStringLiteral(" - no inifile - creating ") + gIniFile,
                   0);
        CreateDefaultSettings(gIniFile);
    }

    gStartingUp = true;
    // A second running copy is refused by the splash window's load, which ends the program.
    if (!frmContactsSplash::Show()) {
        gStartingUp = false;
        return;
    }
    startLogger();
    frmContactsSplash::Show();
    // Only the copy that runs: another's note may be of an append under way.
    SettleDiaryAppend();
    LoadContactSettings();
    frmContactsSplash::Show();
    QCoreApplication::processEvents();

    if (!s_mainWindow) s_mainWindow = new frmMainContacts;
    InstallMainWindowHooks(*s_mainWindow);
    LoadMainContacts(*s_mainWindow);
    // The main window opened over the splash; the splash stays in front until its timer ends it.
    if (frmContactsSplash* splash = frmContactsSplash::instance()) splash->raise();
    QCoreApplication::processEvents();
    gStartingUp = false;
}

void UnloadStartUp() {
    gImportRefreshHook = nullptr;
    gSearchResultsShown = nullptr;
    gContactChangedHook = nullptr;
    gCardMainWindowHook = nullptr;
    gContactCardHook = {};
    frmContactCard::destroyInstance();
    delete s_mainWindow.data();
    s_mainWindow = nullptr;
    delete frmContactsSplash::instance();
}

} // namespace tovik
