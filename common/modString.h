// Text, line and time-text routines shared by both programs, and program launching.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace tovik {

// Marks of stored lines: character 31 ends each field, character 30 stands for a line break inside one.
inline constexpr QChar kFieldEnd = QChar(31);
inline constexpr QChar kLineBreakMark = QChar(30);

// "h hr m min  " from 61 minutes on, else "n min  " (always two trailing blanks).
QString FormatMinutesAsDuration(int minutes);
// Minutes of a fixed-position "hh:mm:ss" text, optionally followed by AM or PM; seconds over 29 add one.
int ConvertTimeTextToMinutes(const QString& timeText);

// Word and field arrays belong to the caller and keep their size: the routines never grow or shrink
// them, so size the list before the call (for example QStringList(10)).

// Empties every element of fields, then stores the text before the first delimiter in element 0 and
// the pieces between later delimiters from element 1 on. With lastIndex 0 only pieces followed by a
// delimiter are stored; otherwise elements up to lastIndex, the last one taking the rest of the text.
void splitTextIntoFields(QStringList& fields, const QString& text, int lastIndex, const QString& delimiter);
// Refills words with the upper-cased blank-separated words of query; returns the number of words.
int SplitWords(const QString& query, QStringList& words);
// True when each of words[0 .. count-1] occurs in text (case-sensitive); true for count 0.
bool FindString(const QStringList& words, int count, const QString& text);
// CR becomes character 30; LF, character 31 and NUL are dropped.
QString EncodeLineBreaks(const QString& text);
// Character 30 becomes CR LF; LF is dropped.
QString DecodeLineBreaks(const QString& text);
QString RemoveCarriageReturns(const QString& text);
// The text before the first NUL.
QString StripNull(const QString& text);
// Appends a separator to the caller's folder when it ends in neither "/" nor "\", then returns
// folder + name.
QString JoinPath(QString& folder, const QString& name);
// Puts (width - length + 1) blanks in front of a text no longer than width, in place; returns it.
QString PadLeft(QString& text, int width);
// Records hold CR LF line breaks, widgets give and take LF alone: the conversions where the two meet.
// A lone CR in a record is a line break too.
QString RecordTextToWidget(const QString& text);
QString WidgetTextToRecord(const QString& text);
// Index of the first element that is empty or blank; the element count when there is none.
int CountNonBlankEntries(const QStringList& words);

// The lines of a diary month file's bytes, by the month files' own line rule: a line ends at CR, an
// LF right after a CR belongs to that line end, and any other LF is text within its line. A last line
// without a line end is still a line; content that ends with a line end has no empty last line. The
// views point into content.
QList<QByteArrayView> SplitMonthFileLines(QByteArrayView content);

// Opens a web or mailto address or a document with the desktop's handler, or starts a program from the
// program folder with parameters as one argument. Failures are logged and shown; the caller is not told.
// The minimized flag is accepted and ignored.
void RunProgram(const QString& file, bool minimized = false, const QString& parameters = QString());

} // namespace tovik
