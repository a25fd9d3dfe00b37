// Log-line writers: the program log and any other log named by the caller, above all audit.log,
// which both programs append to in the same line format.
#pragma once

#include <QString>

namespace tovik {

// The program-wide log level: a line of level L is written only when gLogLevel >= L. Both programs
// run with 0.
extern int gLogLevel;

// Formats of LogToFile.
inline constexpr int kLogFormatAudit = 1;    // date,time,user,computer,text
inline constexpr int kLogFormatDateTime = 2; // date,time,text
inline constexpr int kLogFormatExtra = 77;   // date,time,extra,text

// "<program folder>/<program name>.log"
QString ProgramLogPath();

// Appends "yyyymmdd,hh:mm:ss,program,user,computer,text" to the program log.
void LogMessage(const QString& text, int level = 0);
// Appends one line in the given format to file; an empty file becomes the program log's path, in
// the caller's variable too (only when the level passes).
void LogToFile(QString& file, const QString& text, int format = kLogFormatAudit, int level = 0,
               const QString& extra = QString());

// Log text stays on one line: CR and LF become blanks.
QString LogSafeText(const QString& text);

// Makes the program log, in LogMessage's form, take what an append cut back of a record that a killed
// write left unfinished (platform::logCutRecord). Each program's start calls it.
void InstallCutRecordLog();

} // namespace tovik
