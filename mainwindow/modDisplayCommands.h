// The display items of the main window's Options menu: the field chooser, the background colour and
// the font with its text colour. Each stores the font settings and applies them to the window.
#pragma once

namespace tovik {

class frmMainContacts;

// 0 field chooser, 1 background colour, 2 font; any other index only stores and applies. A cancelled
// dialog writes a log line and changes, stores and applies nothing.
void mnuOptions_Click(frmMainContacts& window, int index);

// Connects the Options menu's entries 0, 1, 2, 4 and 6.
void ConnectDisplaySettingsCommands(frmMainContacts& window);

} // namespace tovik
