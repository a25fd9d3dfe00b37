#include "modGroupsPane.h"

#include "ContactListModel.h"
#include "frmContactGroups.h"
#include "frmMainContacts.h"
#include "modContactEdit.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modExport.h"
#include "modFind.h"
#include "modFirstRun.h"
#include "modMainWindow.h"
#include "modRecordBinding.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeWidget>

namespace tovik {

namespace {

// The mouse handling of the group list and the detail list, which their signals do not carry.
class GroupsPaneMouse : public QObject {
public:
    GroupsPaneMouse(frmMainContacts& window, QObject* parent)
        : QObject(parent), m_window(window), m_groups(window.lstGroups->viewport()),
          m_details(window.lvContactDetails->viewport()) {
        m_groups->installEventFilter(this);
        m_details->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress && watched == m_groups) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            lstGroups_MouseDown(m_window, mouse->button(), mouse->globalPosition().toPoint());
            // The right button only opens the menu: the group it is over is not chosen, so it is not
            // highlighted either; the highlight stays on the group shown.
            if (mouse->button() == Qt::RightButton) return true;
        } else if (event->type() == QEvent::MouseButtonDblClick && watched == m_details) {
            lvContactDetails_DblClick(m_window);
        }
        return false;
    }

private:
    frmMainContacts& m_window;
    QObject* m_groups;
    QObject* m_details;
};

// The card's one instance, made on first use; without the card's hook, a card window already open.
QWidget* contactCard() {
    if (gContactCardHook.instance) return gContactCardHook.instance();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmContactCard")) return w;
    return nullptr;
}

} // namespace

void lstGroups_Click(frmMainContacts& w) {
    ShowSelectedGroupAtCurrent(&w);
}

void lstGroups_ColumnClick(frmMainContacts& w) {
    mnuGroupsShowAll_Click(w);
}

void lstGroups_MouseDown(frmMainContacts& w, Qt::MouseButton button, const QPoint& globalPos) {
    if (button == Qt::RightButton) w.mnuGroups->popup(globalPos);
}

void lvContactDetails_DblClick(frmMainContacts& w) {
    if (gCurrentIndex == 0 && gNumContacts == 0) return;
    gShowingContact = true;
    QWidget* card = contactCard();
    if (card && gCurrentIndex >= 0 && gCurrentIndex < gContacts.size())
        DisplayContact(card, gContacts[gCurrentIndex]);
    const bool saved = gContactCardHook.showModal && gContactCardHook.showModal();
    gShowingContact = false;
    // What was saved shows in the list and the details at once.
    if (saved) ShowContactAfterCard(&w, true);
}

void mnuGroupsShowAll_Click(frmMainContacts& w) {
    SelectGroupItem(w, 1);
    ShowSelectedGroupAtCurrent(&w);
    if (QTreeWidgetItem* first = w.lstGroups->topLevelItem(0)) w.lstGroups->scrollToItem(first);
}

void mnuGroupsEdit_Click(frmMainContacts& w) {
    const QList<QTreeWidgetItem*> selected = w.lstGroups->selectedItems();
    const int shownAt = selected.isEmpty() ? 0 : w.lstGroups->indexOfTopLevelItem(selected.first()) + 1;
    const QString shown = selected.isEmpty() ? QString() : selected.first()->text(0);
    {
        frmContactGroups editor(&w);
        editor.exec();
    }
    LoadGroups(gGroupsFile, w.lstGroups);
    // The group the list shows stays highlighted; one the editor deleted is shown no more, and every
    // contact is, as a refresh would otherwise highlight a group the list does not show.
    if (QTreeWidgetItem* same = SameGroupItem(w.lstGroups, shownAt, shown)) {
        w.lstGroups->setCurrentItem(same);
    } else if (shownAt >= 1) {
        SelectGroupItem(w, 1);
        ShowSelectedGroupAtCurrent(&w);
    }
    if (gCurrentIndex >= 0 && gCurrentIndex < gContacts.size())
        CheckContactGroups(w.lstGroups, gContacts[gCurrentIndex]);
}

void mnuGroupsListBlanks_Click(frmMainContacts&) {
    ShowGroupsWithNoMembers();
}

void mnuGroupExportEmails_Click(frmMainContacts&) {
    CreateGroupEmailLists(false);
}

void ConnectGroupsPaneCommands(frmMainContacts& w) {
    QObject::connect(w.lstGroups, &QTreeWidget::itemClicked, &w,
                     [&w](QTreeWidgetItem*, int) { lstGroups_Click(w); });
    // A key that moves the highlight chooses the group as a click does.
    if (auto* keys = qobject_cast<GroupListView*>(w.lstGroups))
        QObject::connect(keys, &GroupListView::itemChosen, &w, [&w]() { lstGroups_Click(w); });
    w.lstGroups->header()->setSectionsClickable(true);
    QObject::connect(w.lstGroups->header(), &QHeaderView::sectionClicked, &w,
                     [&w](int) { lstGroups_ColumnClick(w); });
    new GroupsPaneMouse(w, &w);
    QObject::connect(w.mnuGroupsShowAll, &QAction::triggered, &w, [&w]() { mnuGroupsShowAll_Click(w); });
    QObject::connect(w.mnuGroupsEdit, &QAction::triggered, &w, [&w]() { mnuGroupsEdit_Click(w); });
    QObject::connect(w.mnuGroupsListBlanks, &QAction::triggered, &w,
                     [&w]() { mnuGroupsListBlanks_Click(w); });
    QObject::connect(w.mnuGroupExportEmails, &QAction::triggered, &w,
                     [&w]() { mnuGroupExportEmails_Click(w); });
}

} // namespace tovik
