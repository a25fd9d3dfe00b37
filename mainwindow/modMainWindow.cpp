#include "modMainWindow.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "frmMainContacts.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modDetailViews.h"
#include "modFirstRun.h"
#include "modHTMLView.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QScopedValueRollback>
#include <QSlider>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <cmath>

namespace tovik {

namespace {

// 1-based position of the selected group item; 0 when none is selected.
int selectedGroupIndex(QTreeWidget* groups) {
    const QList<QTreeWidgetItem*> selected = groups->selectedItems();
    return selected.isEmpty() ? 0 : groups->indexOfTopLevelItem(selected.first()) + 1;
}

void selectGroupIndex(QTreeWidget* groups, int index) {
    if (QTreeWidgetItem* item = groups->topLevelItem(index - 1)) groups->setCurrentItem(item);
}

// Selects the current contact's row by program, unless it is selected already; none when the list
// has no row of it.
void highlightCurrentRow(ContactListView* list) {
    const int row = list->selectedRow();
    if (row >= 0 && gCurrentIndex >= 1 && list->contactModel()->rowTableIndex(row) == gCurrentIndex) return;
    list->selectTableRow(gCurrentIndex);
}

// Highlights the current contact's row; otherwise the first row is current as after a click on it.
// False when the click has refreshed the window already.
bool highlightCurrentContact(frmMainContacts* w) {
    ContactListView* list = w->lvContacts;
    // The fill selects the first row, which is seldom the current contact's.
    if (gCurrentIndex >= 1 && list->selectTableRow(gCurrentIndex)) return true;
    if (list->contactModel()->rowCount() < 1) return true;
    list->selectRow(0, true);
    w->ClickContactOnList();
    return false;
}

// Rounds halves to the even neighbour.
int roundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace

void Beep() {
    platform::beep();
}

QTreeWidgetItem* SameGroupItem(QTreeWidget* groups, int position, const QString& name) {
    if (position < 1) return nullptr;
    QTreeWidgetItem* nearest = nullptr;
    int distance = 0;
    for (int i = 0; i < groups->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = groups->topLevelItem(i);
        if (item->text(0) != name) continue;
        const int d = std::abs(i + 1 - position);
        if (!nearest || d < distance) {
            nearest = item;
            distance = d;
        }
    }
    return nearest;
}

QString PaddedNumber(int n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

void LoadCurrentContact() {
    gShowingContact = true;
    // Index 0 names no contact: element 0 is the file's heading line, never shown as a contact.
    gCurrentContact = gCurrentIndex >= 1 && gCurrentIndex < gContacts.size() ? gContacts[gCurrentIndex]
                                                                             : GetEmptyContactRecord();
    gShowingContact = false;
}

void RefreshMainWindow(frmMainContacts* w) {
    if (!w) return;
    const int rememberedGroup = selectedGroupIndex(w->lstGroups);
    const QString rememberedName =
        rememberedGroup >= 1 ? w->lstGroups->topLevelItem(rememberedGroup - 1)->text(0) : QString();
    gLoadingContact = true;

    QString caption = QStringLiteral("TOVIK - ") + gDataFile;
    if (gContactsChanged) caption += QStringLiteral(" * ");
    w->setWindowTitle(caption);

    ShowCurrentContactDetails(w);

    // The list highlights the contact shown, also after a move through the table; one the list does
    // not show highlights no row.
    highlightCurrentRow(w->lvContacts);
    UpdateStatusBar(w);

    const bool any = gNumContacts >= 1;
    w->cmdDelete->setEnabled(any);
    w->cmdFind[4]->setEnabled(any);
    ShowTablePosition(w);

    w->lblContactHeading->setText(GetContactDisplayName(gCurrentContact));

    LoadGroups(gGroupsFile, w->lstGroups);
    // The group shown stays highlighted by its name: "<Search Results>" comes and goes before the
    // groups, so its old position may be another group's now.
    if (QTreeWidgetItem* same = SameGroupItem(w->lstGroups, rememberedGroup, rememberedName))
        w->lstGroups->setCurrentItem(same);
    else if (rememberedGroup < 1)
        selectGroupIndex(w->lstGroups, w->cmbSearchResults->isHidden() ? 1 : 2);
    else
        selectGroupIndex(w->lstGroups, rememberedGroup);

    gLoadingContact = false;
}

void ShowTablePosition(frmMainContacts* w) {
    if (!w) return;
    const bool any = gNumContacts >= 1;
    // The browse buttons come back as soon as there is a contact to browse; the frame names the current
    // contact's place, as it does while the slider is dragged.
    w->frameBrowse->setVisible(any);
    w->showBrowsePosition(gCurrentIndex);

    // The slider never offers element 0, the header record, while there are contacts. Its change
    // handler, which would go to the contact it names, does nothing while gLoadingContact is set.
    const QScopedValueRollback<bool> loading(gLoadingContact, true);
    w->Slider1->setRange(any ? 1 : 0, std::max(gNumContacts, 0));
    w->Slider1->setValue(gCurrentIndex);
    w->Slider1->setPageStep(roundHalfEven(gNumContacts / 5.0));
    w->Slider1->setSingleStep(roundHalfEven(gNumContacts / 20.0));
}

void ShowCurrentContactDetails(frmMainContacts* w, bool inWebView) {
    if (!w) return;
    // The visible flag of each view decides, whether or not the window is on the screen.
    if (!w->web->isHidden()) {
        if (inWebView) ShowContactAsHTML(gCurrentContact, w->web);
    } else if (!w->txtDetails->isHidden()) {
        ShowContactAsText(gCurrentContact, w->txtDetails);
    } else {
        ShowContactInListView(gCurrentContact, w->lvContactDetails);
        const int listTwips = w->lvContactDetails->width() * kTwipsPerPixel;
        const int firstTwips = w->lvContactDetails->columnWidth(0) * kTwipsPerPixel;
        const int secondTwips = listTwips - firstTwips - 322;
        if (secondTwips >= 0) w->lvContactDetails->setColumnWidth(1, secondTwips / kTwipsPerPixel);
    }
}

void ShowCurrentContactInList(frmMainContacts* w) {
    if (!w) return;
    if (highlightCurrentContact(w)) RefreshMainWindow(w);
}

void ShowSelectedGroupAtCurrent(frmMainContacts* w) {
    if (!w) return;
    w->ShowSelectedGroup();
    ShowCurrentContactInList(w);
}

void ShowContactAfterCard(frmMainContacts* w, bool saved) {
    if (!w) return;
    if (!saved) return w->ClickContactOnList();
    // The details show the table's copy, which the card saved into.
    LoadCurrentContact();
    ShowSelectedGroupAtCurrent(w);
}

void ShowChangedContact(frmMainContacts* w, int tableIndex) {
    if (!w) return;
    RefreshContactListRow(w->lvContacts, tableIndex);
    RefreshMainWindow(w);
}

void ListEveryContact(frmMainContacts* w) {
    if (!w) return;
    // The headings and the status bar name what the list shows: every contact.
    if (QTreeWidgetItem* all = w->lstGroups->topLevelItem(0)) w->lstGroups->setCurrentItem(all);
    w->ShowSelectedGroup();
}

void ListAllContactsAtCurrent(frmMainContacts* w) {
    if (!w) return;
    ListEveryContact(w);
    if (highlightCurrentContact(w)) UpdateStatusBar(w);
}

void ShowAllContactsAtCurrent(frmMainContacts* w) {
    if (!w) return;
    ListAllContactsAtCurrent(w);
    RefreshMainWindow(w);
}

void UpdateStatusBar(frmMainContacts* w) {
    if (!w) return;
    if (gNumContacts < 1) {
        w->setPanelText(1, QStringLiteral("0 of 0 contacts"));
        w->setPanelText(2, QString());
        w->setPanelText(3, QStringLiteral("0 contacts in ") + gDataFile);
        return;
    }
    // A value that cannot be had stops the update; later panels keep their texts.
    const int group = selectedGroupIndex(w->lstGroups);
    if (group < 1) return;
    const int count = w->lvContacts->contactModel()->rowCount();
    // With no row highlighted (an empty list, a current contact the list does not show) the position
    // is 0, where the panel kept an old one.
    const int i = w->lvContacts->selectedRow() + 1;
    if (group > 1)
        w->setPanelText(1, QLatin1Char(' ') + PaddedNumber(i) + QStringLiteral(" of ") + PaddedNumber(count) +
                               QStringLiteral("  in ' ") +
                               w->lstGroups->topLevelItem(group - 1)->text(0).trimmed() + QLatin1Char('\''));
    else
        w->setPanelText(1, QStringLiteral("Record ") + PaddedNumber(i) + QStringLiteral(" of ") +
                               PaddedNumber(count));
    if (gCurrentIndex < 0 || gCurrentIndex >= gContacts.size()) return;
    w->setPanelText(2, QStringLiteral("Viewing ") + gContacts[gCurrentIndex].KnownAs);
    w->setPanelText(3, QLatin1Char(' ') + PaddedNumber(gNumContacts) + QStringLiteral(" contacts in ") +
                           gDataFile);
}

void MoveToNextContact(frmMainContacts* w) {
    ++gCurrentIndex;
    if (gCurrentIndex > gNumContacts) {
        Beep();
        gCurrentIndex = std::max(gNumContacts, 0);
    }
    LoadCurrentContact();
    RefreshMainWindow(w);
}

void MoveToPreviousContact(frmMainContacts* w) {
    --gCurrentIndex;
    if (gCurrentIndex < 1) {
        Beep();
        gCurrentIndex = gNumContacts >= 1 ? 1 : 0;
    }
    LoadCurrentContact();
    RefreshMainWindow(w);
}

void MoveToLastContact(frmMainContacts* w) {
    gCurrentIndex = std::max(gNumContacts, 0);
    LoadCurrentContact();
    RefreshMainWindow(w);
}

void MoveToFirstContact(frmMainContacts* w) {
    gCurrentIndex = gNumContacts >= 1 ? 1 : 0;
    LoadCurrentContact();
    RefreshMainWindow(w);
}

} // namespace tovik
