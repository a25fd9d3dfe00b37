/*
 * Fills the group views of the contact card: a member list with a counted heading, the main
 * window's search results box (found by control name through gCardMainWindowHook), and the lookup
 * from a listed member back to its table index. ShowGroupAsSearchResults holds
 * gFillingSearchResults true while it fills the box.
 */
#include "modCardGroups.h"

#include "Platform.h"
#include "StatusPanels.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modSearchState.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace tovik {

// Stays empty until the main window installs it, and every caller here tests it before calling.
std::function<QWidget*()> gCardMainWindowHook;

namespace {

// Puts a blank before zero and positive counts, but none before a minus sign: 5 gives " 5", -1
// gives "-1".
QString padded(qsizetype n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

// The name a member list shows for a contact.
QString listedName(const ContactRecord& c) {
    return c.KnownAs.isEmpty() ? c.FirstName : c.KnownAs;
}

// A null main window gives nullptr, so callers only need to test the control.
template <typename T> T* mainControl(QWidget* main, const char* name) {
    return main ? main->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

void ShowGroupMembers(const QString& item, QListWidget* members, QLabel* heading) {
    // The groups file may hold blanks after a name; the group is the trimmed name.
    const QString group = item.trimmed();
    ListGroupMembers(group, members);
    if (!heading) return;
    // With no member list the count shown is 0, as in " 0 Contacts in Sales".
    heading->setText(padded(members ? members->count() : 0) + QStringLiteral(" Contacts in ") + group);
    heading->repaint();
}

int ShowGroupAsSearchResults(const QString& item) {
    const QString group = item.trimmed();
    QWidget* main = gCardMainWindowHook ? gCardMainWindowHook() : nullptr;
    auto* frame = mainControl<QWidget>(main, "frameSearchResults");
    auto* label = mainControl<QLabel>(main, "lblSearchResults");
    auto* results = mainControl<QComboBox>(main, "cmbSearchResults");
    if (frame) frame->setVisible(true);
    if (label) label->setVisible(true);
    if (results) results->clear();

    // Both branches below reach the reset before the return.
    gFillingSearchResults = true;
    // Without a main window the members are still counted, so the user hears of an empty group.
    QComboBox scratch;
    QComboBox* box = results ? results : &scratch;
    ListGroupMembers(group, box);
    // Selects the last entry; an empty box gets index -1, which means nothing is selected.
    box->setCurrentIndex(box->count() - 1);
    const int count = box->count();
    if (count > 0) {
        if (label)
            label->setText(padded(count) + QStringLiteral(" of ") + padded(count) +
                           QStringLiteral(" in group '") + group + QLatin1Char('\''));
        SetStatusPanelText(main, 3,
                           QStringLiteral(" Viewing Contacts from Group '") + group + QLatin1Char('\''));
    } else {
        if (frame) frame->setVisible(false);
        platform::prompts().message(QStringLiteral("No contacts in the group ") + group, MsgButtons::OK);
        SetStatusPanelText(main, 2, QStringLiteral(" "));
    }
    gFillingSearchResults = false;
    return count;
}

// Walks the contacts in table order and counts only group members, or every contact when the group
// is blank. For example, row 2 gives the third member if it has that name, else the first member
// with that name.
int FindGroupMember(const QString& group, const QString& name, int row) {
    int firstByName = 0;
    int member = 0;
    const bool byGroup = !group.trimmed().isEmpty();
    for (int i = 1; i <= gNumContacts && i < gContacts.size(); ++i) {
        const ContactRecord& c = std::as_const(gContacts)[i];
        if (byGroup && !GroupListContainsAnyCase(c.IsCustomer, group)) continue;
        const bool named = listedName(c) == name;
        if (named && member == row) return i;
        if (named && firstByName == 0) firstByName = i;
        ++member;
    }
    return firstByName;
}

} // namespace tovik
