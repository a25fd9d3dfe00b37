// Choosing a contacts file, and importing another file into the open contacts file: a CSV file is
// merged into the contacts file on disk, any other file is read as contacts-file lines and appended
// to the table.
#pragma once

#include <QString>
#include <functional>

namespace tovik {

// Installed by the main window: refills its contact list with all contacts and refreshes it after a
// CSV import has reloaded the table. Unset, nothing is refreshed.
extern std::function<void()> gImportRefreshHook;

// Lets the user pick a file with the file-open dialog, starting in the program folder. extension is
// the pattern after "*." ("lis", or "LIS;*.CSV" for several). Tests that one line can be read (and
// tells the user when not, still returning the name). With rememberAsDataFile a chosen ".lis" file
// becomes the dataFile setting, the file opened at the next start. "" when nothing was chosen.
QString ChooseContactsFile(const QString& extension, const QString& title, bool rememberAsDataFile = true);

// The File menu's import. Refused while the table has unsaved changes. A CSV file is merged into the
// contacts file, which the table is then reloaded from; any other file's contacts are appended to
// the table, which is then marked changed when any was added.
void ImportContactsData();

} // namespace tovik
