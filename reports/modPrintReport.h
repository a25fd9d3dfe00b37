// The printed contact report: every detail of one contact and its diary history, printed on the
// printer or drawn in a preview window.
#pragma once

#include "ContactRecord.h"

#include <QString>

namespace tovik {

class PrintTarget;

// The diary extract that the report copies its history from, in the program folder.
inline const QString kPrintExtractFile = QStringLiteral("tmpExtract001.tmp");

// Prints the report onto target and then ends the printer's document (also after a preview, as the
// printer may hold text from before). A click on the preview (gCancelFlag) while the history is copied
// stops the report at once, without ending the printer document. With no diary folder set
// (gDiaryDataPath empty) the report has no history. The contact is taken as a copy: the report pumps
// events, and a Delete or Open handled meanwhile changes the contact table. No text passes the right
// edge: what would goes on in its own column on the next lines, which the page breaks count.
void PrintContactDetails(ContactRecord contact, PrintTarget& target);

// Six blanks and the label, then the value from a fifth of the width on, at the given size; nothing
// when the value is blank, unless printIfBlank. A value that would pass the right edge goes on from a
// fifth of the width on the next lines, broken after a blank where it can and at the edge where not.
void PrintLabelValue(PrintTarget& target, const QString& label, const QString& value, double size,
                     bool printIfBlank);

// Prints the text as lines of at most width characters, each after a tab; a line that would pass the
// right edge is cut shorter, after a blank where it can. A line break (CR, LF or CR LF) starts a new
// line, after its own tab too.
void PrintWrapped(PrintTarget& target, const QString& text, int width);

} // namespace tovik
