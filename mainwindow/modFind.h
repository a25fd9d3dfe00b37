// Find, the steps through its matches, the results drop-down, the search box and the quick-jump
// letters of the main window.
#pragma once

namespace tovik {

class frmMainContacts;

// Connects the Find and arrow buttons, the results drop-down, the search box and the letters.
void ConnectFindCommands(frmMainContacts& window);

// Index 0 to 3 select the first, previous, next or last match; 4 asks for a text and searches the
// whole table. Either way the selected match is then shown with the search results in the list.
void cmdFind_Click(frmMainContacts& window, int index);
// The user chose a match: it becomes the current contact (ignored while gFillingSearchResults).
void cmbSearchResults_Click(frmMainContacts& window);
// Enter at the end of the search box starts a new Find.
void txtSearch_Change(frmMainContacts& window);
// Selects the first row of the contact list whose name starts at or after the button's letter.
void cmdAlphabet_Click(frmMainContacts& window, int index);

// The position label of the results and panel 2: " 3 of  5 matches" and "  5 matches ".
void ShowSearchResultPosition(frmMainContacts& window);
// Selects the item at the 1-based position of the group list (nothing when there is none); the
// contact list is not refilled.
void SelectGroupItem(frmMainContacts& window, int position);
// After a search or a selection that found nothing: a list that shows "<Search Results>", whose
// contacts are marked so no more, shows every contact instead, at the current one.
void LeaveEmptySearchResults(frmMainContacts& window);

} // namespace tovik
