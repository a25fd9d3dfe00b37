// Writing the entries of a list control to a text file.
#pragma once

#include <QString>

class QWidget;

namespace tovik {

// Replaces the file with one line per entry: a list box (QListWidget) writes each entry's text; a
// list view (QTreeWidget) writes the item's text, then the delimiter and its first sub-item when that
// is not empty, and always the delimiter at the end. An empty file name is logged and nothing is
// written. A failed write keeps the old file and is shown and logged.
void SaveListboxToFile(QWidget* control, const QString& fileName, const QString& delimiter);

} // namespace tovik
