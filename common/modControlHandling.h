// Routines on list controls of any kind: a list view is a QTreeWidget (an item's Tag is its
// data(0, Qt::UserRole) as text, its first sub-item is column 1, its check mark the check state of
// column 0); a list box is a QListWidget; a combo box is a QComboBox.
#pragma once

#include <QString>

class QWidget;

namespace tovik {

// The 1-based number of the first list-view item whose Tag or first sub-item equals key (exactly).
// Any other list is searched by entry text, after the message "Only works with text, not tags for
// listboxes", and gives the 0-based entry number. 0 when nothing matches.
int FindListItemIndex(const QString& key, QWidget* list);

// Fills the list from a text file, one item per non-empty line. Mode 1 adds to the items already
// there; any other mode clears the list first. A list view gets ticked items with one trailing ","
// cut. An empty path does nothing; a missing file is logged at level 3 and leaves the list alone.
// False when the file is there but cannot be read (errorText says why): the list is then cleared, or
// left as it was in mode 1, as it would be for an empty file, so callers that must not take it for
// one ask.
bool LoadFileToListBox(QWidget* list, const QString& path, int mode = 0, QString* errorText = nullptr);

} // namespace tovik
