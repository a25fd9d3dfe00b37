// The diary data folder and its month files: which folder (from the settings, asking the user when it
// is unusable), the month file of a date, and the list of month files for the readers.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace tovik {

// gDiaryDataPath, the diary data folder, is declared in modFirstRun.h; after InitDiaryPaths it ends
// with "/".

// Full path of the current month file: "" until the first InitDiaryPaths of a run, then the month file
// of the current month or of the last event that AddDiaryRecord wrote.
extern QString gDiaryFile;

// Reads the diary folder from section "diary", key "dataPath" of iniFile (gIniFile when empty), checks
// it (asking the user when it is unusable), falls back to the program folder when it is empty or names
// no folder on this system, ends it with "/" and makes gDiaryFile this month's file, created when
// missing.
void InitDiaryPaths(const QString& iniFile = QString());

// Leaves a writable folder alone (with "/" appended), and one that is there but has no room (a full
// disk, a file-size limit; logged). Otherwise asks for a folder, the program folder by default; an
// answer of either kind is stored in the settings and in folder, another is reported and folder stays
// as it was.
void CheckDiaryDataPath(QString& folder);

// "<gDiaryDataPath>D<yyyy><mm>.dat" for the date's month; the folder text is used as it stands. The
// file is created, holding one empty line, when no file of that name exists in any letter case (then
// the existing file's name is returned). A failed creation is reported and the name returned anyway.
QString GetDiaryFileNameForDate(const QDate& date);
inline QString GetDiaryFileNameForDate(const QDateTime& date) {
    return GetDiaryFileNameForDate(date.date());
}

// How many month files GetDiaryFileNameForDate has failed to make in this run, each reported to the
// user, and the last of them: a writer whose file could not be made need not try and report again.
int DiaryFileCreationFailures();
QString LastDiaryFileNotMade();

// Fills list with the month files of the diary folder and returns their number n: element 0 and
// element n + 1 are empty, the files are elements 1 to n as full paths in name order (letter case
// ignored); with none found the list holds 21 empty elements. With allFiles every file named "D*.dat"
// in any letter case is taken and the dates are ignored; otherwise only the month files from the month
// of from to the month of to (each created when missing; a to month before the from month gives those
// two months).
int CreateDiaryDataFileList(const QDate& from, const QDate& to, QStringList& list, bool allFiles);

// The data folder named in the diary program's own settings file (diary.ini, else pellorin.ini, in the
// program folder; else asks where the diary program is installed), or the program folder. Only reads.
QString FindDiaryDataPath();

// Appends bytes to a month file, which the diary program appends to as well, so that a kill during the
// write leaves no part of a record there for good (appendNoted, with its note in the program folder).
bool AppendToDiaryFile(const QString& file, QByteArrayView bytes, QString* errorText);
// Takes back what a killed append left at the end of a month file; the program's start calls it.
void SettleDiaryAppend();

// Forgets gDiaryFile (for a fresh start, such as in tests). gDiaryDataPath is reset with the other
// settings paths.
void ResetDiaryPaths();

} // namespace tovik
