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

// Writes the default settings into iniFile and creates Example.lis, Groups.txt and history.txt in the
// program folder where each is missing; existing files are left alone. Stops at the first step that
// fails and returns false.
bool CreateDefaultSettings(const QString& iniFile);
// Whether CreateDefaultSettings could not write the settings into iniFile earlier in this run; the user
// was told then, and a new try would only tell it again.
bool DefaultSettingsFailed(const QString& iniFile);

// Creates or replaces the file with the header line and the 15 sample contacts of today. False when
// the file cannot be written (the old file then stays).
bool CreateSampleDatabase(const QString& path);

// Reads the file paths from the settings (gIniFile, set to "<program folder>/<program name>.ini"
// when empty), warns when the contacts file is missing, loads it and makes its last contact current.
void LoadContactSettings();

// Forgets the paths above (for a fresh start, such as in tests).
void ResetContactSettings();

} // namespace tovik
