/*
 * Fills the search-results combo box with contacts chosen by a History or Money menu rule, and
 * presents them, or empties it for Clear. Each selecting item is a table entry found by its menu
 * index. A click clears the contacts' marks and shows the empty results box with
 * gFillingSearchResults set. It then runs the entry's rule on the combo box, puts the entry's
 * status text in panel 3 and hands over to showSelection. showSelection selects the last match,
 * switches the group list to the search results and shows the current contact.
 * ConnectSelectionCommands connects each table entry's action by that same index.
 */
#include "modSelectionCommands.h"

#include "Platform.h"
#include "frmMainContacts.h"
#include "modContacts.h"
#include "modFind.h"
#include "modMainWindow.h"
#include "modSearchState.h"
#include "modSelectionFilters.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace tovik {

namespace {

// A History menu item: its menu index, whether it picks contacts contacted within the period or
// those not contacted since it, the period in days, and the status panel text. The -1 period is
// passed to the rule unchanged, for the items whose text names no period.
struct HistoryItem {
    int index;
    bool contactedWithin; // else not contacted since
    int days;
    const char* status;
};

// Indexes not in this table (3 and 7) find no entry in mnuHistory_Click, so they only clear the
// marks.
const HistoryItem kHistoryItems[] = {
    {4, false, -1, " Viewing Contacts who have NEVER been contacted"},
    {5, false, 365, " Viewing Contacts who havent been called for a Year  "},
    {6, false, 31, " Viewing Contacts who havent been called for a month "},
    {8, true, 7, " Viewing Recent Contacts contacted this Week "},
    {9, true, 31, " Viewing Contacts contacted within a Month "},
    {10, true, 365, " Viewing Contacts contacted within a Year "},
    {11, true, -1, " Viewing ANY Contacts which have been contacted "},
};

// A Money menu item: the rule fills the given combo box with matches, and its int result is not
// used here.
struct MoneyItem {
    int index;
    int (*rule)(QComboBox&);
    const char* status;
};

const MoneyItem kMoneyItems[] = {
    {0, SelectContactsWantingQuote, " Viewing Contacts who want a quote "},
    {1, SelectContactsQuotedNotOrdered, " Viewing Contacts who have got a quote but haven't ordered "},
    {2, SelectContactsOrderedNotReceived,
     " Viewing Contacts who have ordered but haven't received products "},
    {3, SelectContactsReceivedNotPaid, " Viewing Contacts who have recieved product but havent paid "},
    {5, SelectContactsWithBalance, " Viewing Contacts with a Balance outstanding "},
};

// Shows the results box, empty, while its refill is guarded.
void startRefill(frmMainContacts& w) {
    w.frameSearchResults->setVisible(true);
    w.lblSearchResults->setVisible(true);
    w.cmbSearchResults->setVisible(true);
    // The guard is set before clear(), so the emptying of the box already happens under it.
    gFillingSearchResults = true;
    w.cmbSearchResults->clear();
}

// Presents what a selection found: the last match selected, the position and count, the search
// results listed and the first of them current. Nothing found is told and hides the results box.
void showSelection(frmMainContacts& w, bool lookUpCurrent) {
    QComboBox* results = w.cmbSearchResults;
    const int count = results->count();
    // Nothing found hides the frame, blanks panel 2, tells the user and drops the guard itself
    // before returning.
    if (count == 0) {
        w.frameSearchResults->setVisible(false);
        LeaveEmptySearchResults(w);
        w.setPanelText(2, QStringLiteral(" "));
        platform::prompts().message(QStringLiteral("Nothing found"));
        gFillingSearchResults = false;
        return;
    }
    // The last entry is selected; with 5 matches that is index 4.
    results->setCurrentIndex(count - 1);
    // Only Money items look the entry up; a table index above 0 becomes the current contact, while
    // History items keep the current contact.
    if (lookUpCurrent)
        if (const int i = SearchResultEntryIndex(*results, results->currentIndex()); i > 0) gCurrentIndex = i;
    ShowSearchResultPosition(w);
    // Panel 3 already holds the item's status text, set by the caller before this call.
    gLastSearchText = w.panelText(3);
    RefreshMainWindow(&w);
    // Group item 2 is the search results group, which then lists the matches and shows its first
    // contact.
    SelectGroupItem(w, 2);
    w.ShowSelectedGroup();
    w.ClickContactOnList();
}

} // namespace

void mnuHistory_Click(frmMainContacts& w, int index) {
    ClearContactSelection();
    if (index <= 2) return; // the history window and the add-note dialog select nothing
    const HistoryItem* item = nullptr;
    // A linear search; the menu indexes in the table are distinct, so at most one entry matches.
    for (const HistoryItem& h : kHistoryItems)
        if (h.index == index) item = &h;
    if (!item) return;
    startRefill(w);
    w.setPanelText(3, QString::fromLatin1(item->status));
    if (item->contactedWithin)
        SelectContactsContactedWithin(*w.cmbSearchResults, item->days);
    else
        SelectContactsNotContactedSince(*w.cmbSearchResults, item->days);
    showSelection(w, false);
    // The guard is dropped only after showSelection, so the refill and its presentation both run
    // under it.
    gFillingSearchResults = false;
}

void mnuMoney_Click(frmMainContacts& w, int index) {
    const MoneyItem* item = nullptr;
    for (const MoneyItem& m : kMoneyItems)
        if (m.index == index) item = &m;
    // Unlike History, an unknown index returns before the marks are cleared.
    if (!item) return;
    startRefill(w);
    ClearContactSelection();
    item->rule(*w.cmbSearchResults);
    w.setPanelText(3, QString::fromLatin1(item->status));
    showSelection(w, true);
    gFillingSearchResults = false;
}

void mnuReportSelectAll_Click(frmMainContacts& w) {
    // SelectAllContacts does the selecting, without the refill guard that the rule-based items
    // set.
    SelectAllContacts(w);
    w.cmbSearchResults->setVisible(true);
    RefreshMainWindow(&w);
    SelectGroupItem(w, 2);
    w.ShowSelectedGroup();
    w.ClickContactOnList();
}

void mnuReportClear_Click(frmMainContacts& w) {
    w.frameSearchResults->setVisible(false);
    w.lblSearchResults->setVisible(true);
    w.cmbSearchResults->clear();
    w.setPanelText(2, QStringLiteral(" "));
    w.setPanelText(3, QStringLiteral(" Viewing All Contacts "));
    // Clearing the marks and the last search text leaves nothing selected, so group item 1 shows
    // every contact.
    ClearContactSelection();
    gLastSearchText.clear();
    SelectGroupItem(w, 1);
    w.ShowSelectedGroup();
    w.ClickContactOnList();
}

void ConnectSelectionCommands(frmMainContacts& w) {
    for (const HistoryItem& h : kHistoryItems) {
        const int i = h.index;
        // The window is the connection's context object, so Qt removes these connections when the
        // window is destroyed and the captured reference is never used after that.
        QObject::connect(w.mnuHistory[i], &QAction::triggered, &w, [&w, i]() { mnuHistory_Click(w, i); });
    }
    for (const MoneyItem& m : kMoneyItems) {
        const int i = m.index;
        QObject::connect(w.mnuMoney[i], &QAction::triggered, &w, [&w, i]() { mnuMoney_Click(w, i); });
    }
    QObject::connect(w.mnuReportSelectAll, &QAction::triggered, &w, [&w]() { mnuReportSelectAll_Click(w); });
    QObject::connect(w.mnuReportClear, &QAction::triggered, &w, [&w]() { mnuReportClear_Click(w); });
}

} // namespace tovik
