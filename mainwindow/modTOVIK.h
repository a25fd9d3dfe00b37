// Start-up of TOVIK: the settings path and the logger, the first-run files, the splash window, the
// settings and the contacts file, and the main window.
#pragma once

namespace tovik {

class frmMainContacts;

// Whether another copy of the program held the single-instance lock when this process started. The
// lock is taken once, before Main; the splash window only reads the result.
void SetPrevInstance(bool running);
bool PrevInstance();
// Takes the single-instance lock in the program folder and records whether another running copy
// holds it. A lock that cannot be made (a folder that cannot be written) is no other copy: the
// program then runs without the lock.
void CheckPrevInstance();

// The start procedure. Returns once the main window is shown, or early when another copy is running
// (the program is then ending).
void Main();

// The main window that Main made; nullptr before.
frmMainContacts* MainContacts();

// The hooks through which the contacts folder reaches the main window: the import refresh and the
// search-results test of the group lists.
void InstallMainWindowHooks(frmMainContacts& window);

// Connects the commands of start-up and shut-down on the main window: the File menu, the Open
// button, the display items of the Options menu and Help > About.
void ConnectStartUpCommands(frmMainContacts& window);

// Deletes the main window and the splash window and removes the hooks.
void UnloadStartUp();

} // namespace tovik
