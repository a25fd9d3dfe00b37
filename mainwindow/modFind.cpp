/*
 * Drives the main window's search and quick-jump: a new search prompts for text, fills the results
 * combo through SearchContacts and shows the group list's search-results entry, while the First,
 * Previous, Next and Last buttons move along that combo. Each move makes the chosen match current
 * and refreshes the window and the contact list. The letter buttons sort the contact list
 * ascending and highlight the first row whose name starts at or after the letter.
 * gFillingSearchResults is set for the whole of a button command, so cmbSearchResults_Click
 * ignores any combo change made meanwhile.
 */
#include "modFind.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "frmMainContacts.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modMainWindow.h"
#include "modSearchState.h"
#include "modSelectionFilters.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace tovik {

namespace {

// Asks for a text, searches the table and fills the results. False when nothing matched.
bool newSearch(frmMainContacts& w) {
    gLastSearchText.clear();
    // A cancelled prompt searches for the empty text.
    QString text = platform::prompts()
                       .input(QStringLiteral("Enter name, phone number or other text to look for"),
                              QStringLiteral("Searching for Contacts"), QString())
                       .value_or(QString());
    {
        // Putting the answer in is no typing: it must not start another search.
        const QSignalBlocker quiet(w.txtSearch);
        w.txtSearch->setPlainText(text);
    }
    w.frameSearchResults->setVisible(true);
    w.lblSearchResults->setVisible(true);
    w.cmbSearchResults->setVisible(true);
    w.cmbSearchResults->clear();

    // The count decides success; the combo already holds the matches when it is at least 1.
    const int count = SearchContacts(text, w.cmbSearchResults, true); // upper-cases text
    if (count >= 1) {
        w.setPanelText(3,
                       QStringLiteral(" Viewing Contacts containing the text '") + text + QLatin1Char('\''));
        gLastSearchText = text;
        return true;
    }
    w.frameSearchResults->setVisible(false);
    w.cmbSearchResults->setVisible(false);
    platform::prompts().message(QStringLiteral("Nothing found for ") + text);
    // Failure also moves the group list off the search-results entry when it was selected, as that
    // entry now has nothing to show.
    LeaveEmptySearchResults(w);
    w.setPanelText(2, QStringLiteral(" "));
    return false;
}

// The selected match becomes current and the contact list shows the search results.
void showSelectedMatch(frmMainContacts& w) {
    // Only a table index above 0 is taken, so a combo entry that maps to no contact keeps the
    // current index.
    if (const int i = SearchResultEntryIndex(*w.cmbSearchResults, w.cmbSearchResults->currentIndex()); i > 0)
        gCurrentIndex = i;
    ShowSearchResultPosition(w);
    RefreshMainWindow(&w);
    // Position 2 is the group list's second top-level item, which is expected to be the
    // search-results entry.
    SelectGroupItem(w, 2);
    w.ShowSelectedGroup();
    w.ClickContactOnList();
}

void showSortIndicator(frmMainContacts& w) {
    const ContactListModel* model = w.lvContacts->contactModel();
    if (!model->sorted()) return;
    w.lvContacts->header()->setSortIndicatorShown(true);
    // Sort order 0 means ascending; any other value is shown as descending.
    w.lvContacts->header()->setSortIndicator(model->sortKey(), model->sortOrder() == 0 ? Qt::AscendingOrder
                                                                                       : Qt::DescendingOrder);
}

const QString kSortQuestionTitle = QStringLiteral("QuickJump - Would you like to sort the list first ?");
const QString kSortQuestion =
    QStringLiteral("The contacts list is currently sorted in the order which you\r\n"
                   "entered them. Click [Ok] to sort by Name and jump to the \r\n"
                   "letter you selected, or click [Cancel] to leave the list \r\n"
                   "unsorted. \r\n\r\n"
                   "(Note -although the data is saved in the order you add them\r\n"
                   "you can sort by any field simply by clicking on the field \r\n"
                   "headers of the list of contacts)\r\n\r\n");

} // namespace

void ShowSearchResultPosition(frmMainContacts& w) {
    const int count = w.cmbSearchResults->count();
    // The combo's index is 0-based, so the first match reads "1 of N"; with nothing selected
    // (index -1) it reads "0 of N".
    w.lblSearchResults->setText(PaddedNumber(w.cmbSearchResults->currentIndex() + 1) +
                                QStringLiteral(" of ") + PaddedNumber(count) + QStringLiteral(" matches"));
    w.setPanelText(2, QLatin1Char(' ') + PaddedNumber(count) + QStringLiteral(" matches "));
}

void SelectGroupItem(frmMainContacts& w, int position) {
    // Position is 1-based; a position with no item selects nothing.
    if (QTreeWidgetItem* item = w.lstGroups->topLevelItem(position - 1)) w.lstGroups->setCurrentItem(item);
}

void LeaveEmptySearchResults(frmMainContacts& w) {
    const QList<QTreeWidgetItem*> selected = w.lstGroups->selectedItems();
    // Only the search-results entry is left; any other selection, or none, stays as it is.
    if (selected.isEmpty() || selected.first()->text(0) != kSearchResultsItem) return;
    SelectGroupItem(w, 1);
    ShowSelectedGroupAtCurrent(&w);
}

void cmdFind_Click(frmMainContacts& w, int index) {
    // Index 0 First, 1 Previous, 2 Next, 3 Last, 4 new search; anything else is ignored.
    if (index < 0 || index > 4) return;
    BusyCursor busy;
    gFillingSearchResults = true;
    QComboBox* results = w.cmbSearchResults;
    const int position = results->currentIndex();
    const int count = results->count();
    bool found = true;
    switch (index) {
    case 0:
        if (count > 0) results->setCurrentIndex(0);
        break;
    case 1:
        if (position > 0)
            results->setCurrentIndex(position - 1);
        else
            Beep();
        break;
    case 2:
        if (position < count - 1)
            results->setCurrentIndex(position + 1);
        else
            Beep();
        break;
    case 3:
        // With an empty combo this sets index -1, which the entry lookup in showSelectedMatch does
        // not accept as a contact.
        results->setCurrentIndex(count - 1);
        break;
    default:
        found = newSearch(w);
        break;
    }
    if (found) showSelectedMatch(w);
    gFillingSearchResults = false;
}

void cmbSearchResults_Click(frmMainContacts& w) {
    if (gFillingSearchResults) return;
    if (const int i = SearchResultEntryIndex(*w.cmbSearchResults, w.cmbSearchResults->currentIndex());
        i > 0) {
        gCurrentIndex = i;
        gCurrentContact = gContacts[i];
    }
    RefreshMainWindow(&w);
    ShowSearchResultPosition(w);
}

void txtSearch_Change(frmMainContacts& w) {
    // The box holds LF line breaks; Enter at the very end asks for a new search.
    if (!w.txtSearch->toPlainText().endsWith(QLatin1Char('\n'))) return;
    {
        const QSignalBlocker quiet(w.txtSearch);
        QTextCursor cursor(w.txtSearch->document());
        cursor.movePosition(QTextCursor::End);
        // The newline is removed with signals blocked, so the deletion does not call this handler
        // again.
        cursor.deletePreviousChar();
    }
    cmdFind_Click(w, 4);
}

void cmdAlphabet_Click(frmMainContacts& w, int index) {
    if (index < 0 || index >= static_cast<int>(w.cmdAlphabet.size()) || !w.cmdAlphabet[index]) return;
    ContactListView* list = w.lvContacts;
    ContactListModel* model = list->contactModel();
    // The question is asked only while the list is unsorted; OK sorts by key 0, the name column,
    // keeping the current order.
    if (!model->sorted() && platform::prompts().message(kSortQuestion, MsgButtons::OKCancel, MsgIcon::None,
                                                        kSortQuestionTitle) == MsgAnswer::OK) {
        model->setSortState(true, 0, model->sortOrder());
        model->sortRows();
        showSortIndicator(w);
    }
    const QString letter = w.cmdAlphabet[index]->text().left(1).toUpper();
    // The "1" button jumps to the first row without a letter search.
    if (letter == QLatin1String("1")) {
        list->selectRow(0, true);
        w.ClickContactOnList();
        return;
    }
    // The order is forced to ascending, as the scan below needs names in rising order; the key
    // stays whatever it was.
    model->setSortState(model->sorted(), model->sortKey(), 0);
    model->sortRows();
    showSortIndicator(w);
    const int rows = model->rowCount();
    // When no name reaches the letter, the last row is highlighted; for letter "M" and names
    // "Adams", "Miller" the scan stops at row 1.
    int target = rows - 1;
    for (int r = 0; r < rows; ++r) {
        // Compared as the list sorts its names, case-folded: "_" and "[" sort before the letters there,
        // as they would not by their codes against the upper-case letter.
        const QString first = model->row(r).cells.value(0).left(1);
        if (!first.isEmpty() && QString::compare(first, letter, Qt::CaseInsensitive) >= 0) {
            target = r;
            break;
        }
    }
    list->selectRow(target, true);
    w.ClickContactOnList();
}

void ConnectFindCommands(frmMainContacts& w) {
    for (int i = 0; i < static_cast<int>(w.cmdFind.size()); ++i)
        if (w.cmdFind[i])
            QObject::connect(w.cmdFind[i], &QToolButton::clicked, &w, [&w, i]() { cmdFind_Click(w, i); });
    // activated fires only on a user choice, not on setCurrentIndex.
    QObject::connect(w.cmbSearchResults, &QComboBox::activated, &w, [&w](int) { cmbSearchResults_Click(w); });
    QObject::connect(w.txtSearch, &QTextEdit::textChanged, &w, [&w]() { txtSearch_Change(w); });
    for (int i = 0; i < static_cast<int>(w.cmdAlphabet.size()); ++i)
        if (w.cmdAlphabet[i])
            QObject::connect(w.cmdAlphabet[i], &QToolButton::clicked, &w,
                             [&w, i]() { cmdAlphabet_Click(w, i); });
}

} // namespace tovik
