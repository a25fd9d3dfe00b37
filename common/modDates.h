// Dates as text and back. Month and weekday names are English. PickDate, which shows the picker
// window, is declared in frmPickDate.h.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tovik {

// The program-wide cancel flag: set by the picker's Cancel and by the loops of the wait dialog, the
// print preview and the diary extraction that the user can stop.
extern bool gCancelFlag;
// The date text of the last pick; "" for "no date".
extern QString gPickedDate;
// The format FormatDate writes; "" until the first PickDate or FormatDate.
extern QString gActiveDateFormat;

// 30 December 1899: what an empty or unreadable date text reads as.
QDate ZeroDate();

// Translates the program's format codes into a Qt date format: d, dd, ddd, dddd (day, weekday names),
// m, mm, mmm, mmmm (month; minutes right after an hour code), yy, yyyy, h, hh (24-hour unless an
// AM/PM code is present), n, nn (minutes), s, ss, AM/PM, am/pm, A/P, a/p. Letters of the codes are
// read without regard to case; other text is kept literally ("..." and \x quote it explicitly).
QString ToQtDateFormat(const QString& format);
// Formats with the program's format codes (see ToQtDateFormat).
QString FormatDateCodes(const QDateTime& when, const QString& format);

// Writes the date in gActiveDateFormat, which becomes "yyyy-mm-dd" when empty.
QString FormatDate(const QDateTime& when);
QString FormatDate(const QDate& date);

// Reads a stored or imported date text; ZeroDate() when it cannot be read. A weekday name of three
// letters and a comma before a date, and yyyy-mm-dd texts (out-of-range months and days roll over),
// are read by their own rules; everything else by the date reader, which tries the user's date
// format gDateFormat, gActiveDateFormat and the forms the programs write, in that order.
QDate ParseDate(const QString& text);

} // namespace tovik
