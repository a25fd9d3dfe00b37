// First start: the default settings, the sample contacts file, the groups file and the note-types
// file; and the settings loader that reads the file paths and loads the contact table.
#pragma once

#include <QString>

namespace tovik {

// Path globals that LoadContactSettings sets (gDataFile and gNamesFile live with the contact table,
// gIniFile with the settings access).
extern QString gGroupsFile;      // the groups file
extern QString gHistoryTypeFile; // the note-types file read by the add-note dialog
extern QString gDiaryDataPath;   // the diary data folder; the program folder when unset

// Creates Example.lis, Groups.txt and history.txt in the program folder where each is missing, then
// writes the default settings into iniFile in one rewrite, so that a start ended partway leaves no
// settings and the next start completes it; existing files are left alone. Stops at the first step that
// fails, tells the user that the settings file could not be written and why, and returns false.
bool CreateDefaultSettings(const QString& iniFile);
// Whether CreateDefaultSettings could not write the settings into iniFile earlier in this run; the user
// was told then, and a new try would only tell it again.
bool DefaultSettingsFailed(const QString& iniFile);

// Creates or replaces the file with the header line and the 15 sample contacts of today. False when
// the file cannot be written (the old file then stays), with the system's reason in errorText.
bool CreateSampleDatabase(const QString& path, QString* errorText = nullptr);

// Reads the file paths from the settings (gIniFile, set to "<program folder>/<program name>.ini"
// when empty), warns when the settings cannot be read or else when the contacts file is missing, loads
// it and makes its last contact current.
void LoadContactSettings();

// Forgets the paths above (for a fresh start, such as in tests).
void ResetContactSettings();

} // namespace tovik
