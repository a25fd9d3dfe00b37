// The History and Money menus' selections, and the Reports menu's Select All and Clear: they put
// contacts into the search results by rule and show them as "<Search Results>".
#pragma once

namespace tovik {

class frmMainContacts;

// Connects the selection items of the History and Money menus and Select All and Clear. History items
// 0 and 2 (the contact history and the add-note dialog) are connected by the menu commands
// (modMenuCommands), which open those windows.
void ConnectSelectionCommands(frmMainContacts& window);

// Every item first clears every contact's mark. Items 4 to 6 and 8 to 11 then select by the date of
// the last contact; items 0 and 2 do nothing more here.
void mnuHistory_Click(frmMainContacts& window, int index);
// Items 0 to 3 select by the sales steps, item 5 by an outstanding balance.
void mnuMoney_Click(frmMainContacts& window, int index);
// Every contact becomes a search result.
void mnuReportSelectAll_Click(frmMainContacts& window);
// Empties the search results and shows every contact.
void mnuReportClear_Click(frmMainContacts& window);

} // namespace tovik
