// Printing of the contact list: the rows of a list view copied onto a print target in evenly spaced
// columns, under a title and the column titles, with a footer that counts them.
#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;
class QAbstractItemView;

namespace tovik {

class PrintTarget;

// A row holds cells 1 to 99; element 0 is not printed.
inline constexpr int kPrintRowCells = 99;

// The error number of a printer that cannot take the printout.
inline constexpr int kPrinterErrorNumber = 482;

// Why a printout stopped: the classic error number and its description.
struct PrintError {
    int number = 0;
    QString description;
};

// The "Error during printing" box: the error's number and description and the hint about the printer.
void ShowPrintError(const PrintError& error);

// Up to this many printed columns each starts at its even place: a twentieth of the width in, then
// steps of the width divided by their number; more share the width right of that twentieth equally.
inline constexpr int kMostEvenColumns = 15;

// Prints cells 1 to columnCount of row: black, not bold or italic, in fontName ("Arial" when empty)
// at fontSize (9 when below 1). Column i starts at its place on the rounded usable width (see
// kMostEvenColumns) and ends a blank's width, at most a quarter of the column, before the next one
// (the last at the right edge); each cell is wrapped inside its column (LinesInside), a line break
// in it included, and the row takes as many lines as its tallest cell. A cell with a character wider
// than its column is printed smaller, so that nothing passes its column. Clears gCancelFlag. False,
// with the reason in error, when nothing could be printed (no columns, or the target refused the
// text).
bool PrintLines(const QStringList& row, int columnCount, PrintTarget& target, int fontSize,
                const QString& fontName, PrintError* error = nullptr);

// Prints the title ("    Selected Contacts from " or "      All Contacts from " and gDataFile, going
// on at the left edge where it would pass the right one), the column titles, one row per item of the
// list in list order at the display font (gFontName, gFontSize), and the footer with the number of
// items and the date. A failure ends the printout with
// the "Error during printing" box; what was printed stays. The printer document is not ended.
void PrintContactList(PrintTarget& target, bool selectedOnly, const QAbstractItemModel* list);
void PrintContactList(PrintTarget& target, bool selectedOnly, const QAbstractItemView* list);

} // namespace tovik
