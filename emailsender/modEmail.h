// Start-up of the email program, its program-wide variables, the sample letters of the first start,
// the listing of file names in a list view and the small text-file writer.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;
class QTreeWidget;

namespace tovik {

class frmMain;

// The one main window, created by Main. The settings file of this program, "<program folder>/email.ini",
// is the shared gIniFile of modConfig.h, set by the main window's load.
extern frmMain* gMainForm;
// "<program folder>/letters/" once the main window has loaded; always ends with "/".
extern QString gLettersDir;
// The values of the last OK in the login dialog. The password lives only in memory, until Sign Off or
// the program's close empties it.
extern QString gUserName;
extern QString gPassword;

// Addresses the program ships with. They are settings kept here, not in email.ini.
QString SupportEmailAddress();  // the one line of TEST.emailList and of the support list
QString DefaultSenderAddress(); // what txtFrom shows before a list is named

// The argument text: everything after the program's name, one argument or several joined by blanks.
QString EmailArgumentText(const QStringList& commandLine);

// Creates and shows the main window. An empty argument text is manual mode on TEST.emailList in the
// program folder (created when missing); otherwise the text is the path of the list to send to.
void Main(const QString& argumentText);

// Prepares the folder (trimmed, one trailing separator removed from the caller's variable, created
// with missing parents) and writes the five sample letters into "<program folder>/letters/" and the
// support list into the program folder.
void CreateSampleLetters(QString& folder);

// Creates or replaces the file with text followed by CR LF. Failures are ignored.
void WriteTextFile(const QString& fileName, const QString& text);

// Replaces the items with the names of the plain files of folder that match pattern (case ignored).
// lvFormLetter shows names without ".TXT", lvGroups without ".emailList" (any case).
void LoadFileNamesToListView(QTreeWidget* list, const QString& folder, const QString& pattern);

// The file that a list of letters or lists shows as name, its extension (".txt", ".emailList") cut:
// "<folder>/<name><extension>" with the extension in any case, or the name as given when it ends with
// the extension already. Two files whose names differ only in letter case are two letters or lists, so
// the file of exactly that name is the one; only where there is none, one whose name differs in letter
// case (a name typed or kept in other case). With no match, the path of the name as given.
QString FindListedFile(const QString& folder, const QString& name, const QString& extension);
// The e-mail list file of the program folder that a list name names (FindListedFile, ".emailList").
QString ListFilePath(const QString& listName);
// The letter file of the letters folder that a letter name names (FindListedFile, ".txt").
QString LetterFilePath(const QString& letterName);

// Says in a box, with the file's path and the reason, that a list or letter file ("list", "letter")
// cannot be read, and logs it: a list that cannot be read must never pass for an empty one, nor a
// letter for another's text.
void ShowUnreadableFile(const QString& kind, const QString& path, const QString& reason);

// The per-user settings store of this program: application "email", organisation "TOVIK".
// The window position lives in its section "Settings".
std::unique_ptr<QSettings> NewEmailSettings();

} // namespace tovik
