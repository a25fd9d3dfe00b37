// The main window's menu shortcuts reach their menu items wherever the focus is in the window.
#pragma once

class QWidget;

namespace tovik {

// Text boxes and lists claim some key strokes for themselves (Ctrl+A selects all the text of a box).
// From now on, a key stroke in window that is the shortcut of one of its visible, enabled menu items
// runs that item instead, whichever control has the focus.
void LetMenuShortcutsWin(QWidget* window);

} // namespace tovik
