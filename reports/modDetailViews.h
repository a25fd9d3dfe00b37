// Two of the main window's detail views of a contact: a two-column list grouped under section
// headings, and a formatted text with the field names as labels.
#pragma once

#include "ContactRecord.h"

#include <QString>

class QTextEdit;
class QTreeWidget;

namespace tovik {

// Grey of the labels and heading rows (red in the lowest byte).
inline constexpr quint32 kDetailLabelColor = 8421504;
// Item data (column 0) set on the dimmed heading rows of the list view.
inline constexpr int kGhostedRole = 0x0101; // Qt::UserRole + 1

// The number at the start of a font size text ("10pt" gives 10, "abc" 0).
double FontSizePoints(const QString& fontSize);

// Rebuilds the list with one row per non-blank field under bold-free section headings, ending with
// the contact's groups. The header record of a contacts file gives the column headings only.
void ShowContactInListView(const ContactRecord& contact, QTreeWidget* list);
// Appends one row. A label that begins with "-----" or three blanks makes a heading row, always
// added and dimmed; any other row is added only when its value is not blank.
void AddDetailRow(QTreeWidget* list, const QString& label, const QString& value);

// Replaces the text by the display name as a title, one "label  value" line per non-blank field with
// the labels padded to 30 characters, and the stored group list. Contact text is inserted as plain
// text; the box is read-only afterwards.
void ShowContactAsText(const ContactRecord& contact, QTextEdit* box);
// Appends one line; nothing when the value is blank.
void AppendLabelValueText(QTextEdit* box, const QString& label, const QString& value);

} // namespace tovik
