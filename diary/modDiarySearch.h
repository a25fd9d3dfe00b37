// The diary search: finds the month-file lines that mention a contact and lists them in the history
// window or writes them to the extract file of the printed report.
//
// A line belongs to the contact when the search text, upper-cased, occurs in the upper-cased line from
// its 22nd character on (the ID and most of the event date are not searched). An empty search text
// matches every line of at least 22 characters. Both extractions read the month files in list order,
// each file's lines in file order, and never write to them. The cancel request is gCancelFlag
// (modDates.h).
#pragma once

#include "DiaryRecord.h"

#include <QString>
#include <QStringList>

class QStatusBar;
class QTreeWidget;

namespace tovik {

// Whether the month-file line belongs to the contact. upperSearchText must already be upper-cased.
bool DiaryLineMatches(const QString& line, const QString& upperSearchText);

// The number a text begins with, after leading blanks: an optional sign, digits and a decimal
// fraction; 0 when it begins with no number.
double DiaryNumericValue(const QString& text);

// Cuts one month-file line into the record's 15 fields, untrimmed and undecoded. A field whose
// character 31 is missing takes the value of the field before it, and the search for the next field
// starts again at the start of the line; a line without any character 31 gives 15 empty fields.
void ParseDiaryLine(const QString& line, DiaryRecord& record);

// Fills the history list: columns "Date", "Time", "Length", "Details" and one row per matching event
// of the files list[1 .. count] (empty entries skipped), leaving out PC-usage and file-access events.
// The details keep their line breaks, stored as character 30 or as a line feed, as "\n".
// Panel 1 of the status bar (its child label "<bar name>_1") shows the progress and then the number of
// events, panel 2 their total time. Pumps window events while it runs and stops, without touching
// them again, when the list or the status bar is deleted meanwhile. Rows go into the list in batches,
// so that the time per row stays flat; a Clear of the list during the search also drops the rows found
// but not yet shown. Returns the number of events found.
int ExtractDiaryEventsToListView(int count, const QStringList& list, const QString& searchText,
                                 QTreeWidget* listView, QStatusBar* status);

// Writes every matching line of list[1 .. count] to outputPath (replaced): two heading lines, one row
// "DateEvent, TimeEvent,<length padded>, details" per line, then the totals. Shows the wait window
// while it reads the files and stops after a month file when gCancelFlag is set, keeping the rows
// written so far (the totals are not written) and returning 0. Returns the number of rows written, or
// -1 when the output file cannot be written (the old file then stays; errorText says why).
int ExtractDiaryEventsToFile(int count, const QStringList& list, const QString& searchText,
                             const QString& outputPath, QString* errorText = nullptr);

} // namespace tovik
