// Status bars with numbered text panels, as the windows' status bars are addressed: panel n of a
// status bar named "statusBar" is the label "statusBar_n" inside it.
#pragma once

#include <QString>

class QLabel;
class QStatusBar;
class QWidget;

namespace tovik {

// Adds count panel labels, named after the status bar with "_1", "_2", ...; they show plain text.
void AddStatusPanels(QStatusBar* bar, int count);
// Makes panel number (1-based) of the bar the one that takes the bar's spare width. A text too wide
// for it shows cut with "...", and its tool tip, the one it has now, adds the whole text; the
// routines below still set and give the whole text.
void StretchStatusPanel(QStatusBar* bar, int number);
// Panel number (1-based) of the status bar named "statusBar" in the window; nullptr when missing.
QLabel* StatusPanel(QWidget* window, int number);
// "" when the panel is missing.
QString StatusPanelText(QWidget* window, int number);
// False when the panel is missing.
bool SetStatusPanelText(QWidget* window, int number, const QString& text);

} // namespace tovik
