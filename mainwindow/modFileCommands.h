// The File menu of the main window and its Open button: a new contacts file, opening another one,
// saving, importing and exporting; and the shut-down, which stores the window's settings, offers to
// save unsaved changes and ends the program.
#pragma once

#include <QString>

class QCloseEvent;

namespace tovik {

class frmMainContacts;

// Stores the window position, the field list and the splitter positions, then asks whether to save
// unsaved changes. Cancel, or a save that failed, keeps the program running and gives false. Otherwise
// the program ends through platform::requestExit unless noEnd is set, and the result is true.
bool ExitTOVIK(frmMainContacts& window, bool noEnd);
// The user closes the window: it stays open, and the shut-down runs.
void Form_Unload(frmMainContacts& window, QCloseEvent* event);

// Offers to save unsaved changes before the open table is given up, asking the question given (which
// names the command at hand) under the title "Save Work?". True to go on: saved, nothing to save, or
// the user chose not to save. False after Cancel, or when the save failed.
bool OfferToSaveChanges(const QString& question);

// Asks for a name, creates "<name>.lis" in the program folder, with sample contacts when the user
// wants them, and makes it the open contacts file. Nothing changes when the file cannot be created.
void NewContactsFile(frmMainContacts& window);
// Lets the user pick a contacts file and loads it. A file that fails to load leaves the table, the
// open file and the file opened at the next start as they were.
void OpenContactsFile(frmMainContacts& window);
// File > Save: writes the table and relists every contact; the caption then shows the saved state.
void SaveContactsFile(frmMainContacts& window);

// After a print on the system printer: when the document went to a PDF file (there is no printer),
// the third status panel names that file.
void ShowWherePrinted(frmMainContacts& window);

// The File menu's entries by index: 0 New, 1 Open, 2 Save, 4 Import, 5 Export, 7 Print the current
// contact's details on the printer, 9 the same on a new print preview.
void mnuFile_Click(frmMainContacts& window, int index);

// Connects the File menu, the Open button and File > Exit.
void ConnectFileCommands(frmMainContacts& window);

// " 5970": a splitter position as the settings store it, with a leading blank when not negative.
QString SplitterPositionText(float twips);

} // namespace tovik
