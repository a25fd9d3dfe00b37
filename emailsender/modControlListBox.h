// Writing the entries of a list control to a text file.
#pragma once

#include <QString>
#include <Qt>

class QWidget;

namespace tovik {

// A list-view item read from a file may keep the line it came from in this role (column 0).
constexpr int kSourceLineRole = Qt::UserRole + 1;

// Replaces the file with one line per entry: a list box (QListWidget) writes each entry's text; a
// list view (QTreeWidget) writes the item's text, then the delimiter and its first sub-item when that
// is not empty, and always the delimiter at the end; an item that keeps its source line and still
// shows it (the line, or the line without one trailing delimiter) is written back as that line. An
// empty file name is logged and nothing is written. A failed write keeps the old file and is shown
// and logged. True when the file was written.
bool SaveListboxToFile(QWidget* control, const QString& fileName, const QString& delimiter);

} // namespace tovik
