/*
 * Reads the groups file into gGroups and gNumGroups, fills QTreeWidget or QListWidget group lists
 * with checkable items, and maps between a contact's group list text (IsCustomer) and those ticks.
 * readGroupsFile must run before the table-based routines, and LoadGroups always runs it first.
 * Small overloaded helpers give both widget kinds one row-based interface, so each list routine is
 * written once as a template. markGroupMembers writes cfIsCurrent into the shared contact table as
 * a side effect of listing members.
 */
#include "modContactGroups.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modContacts.h"
#include "modLog.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTreeWidget>

namespace tovik {

// readGroupsFile appends to gGroups and increments gNumGroups together, so the count always equals
// the vector's size.
QVector<GroupRecord> gGroups;
int gNumGroups = 0;
std::function<bool()> gSearchResultsShown;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

// Adds the name to the set; false when it was there already.
bool insertNew(QSet<QString>& names, const QString& name) {
    // QSet::insert does not say whether the name was new, so the size is compared instead:
    // inserting "A" into {"A"} leaves the size at 1 and gives false.
    const qsizetype before = names.size();
    names.insert(name);
    return names.size() != before;
}

// Reads the groups file into the table. False, with the user told, when it cannot be read; the
// table then keeps the names read so far.
bool readGroupsFile(const QString& groupsFile) {
    // The table is emptied before the file is opened, so a file that cannot be opened leaves no
    // groups at all.
    gGroups.clear();
    gNumGroups = 0;

    QFile file(groupsFile);
    bool failed = false;
    int errorNumber = 0;
    QString errorText;
    if (!file.open(QIODevice::ReadOnly)) {
        failed = true;
        errorNumber = static_cast<int>(file.error());
        errorText = file.errorString();
    } else {
        LineReader reader(&file);
        QString line;
        // Names equal once trimmed are one group; the first spelling stands for it.
        QSet<QString> loaded;
        while (reader.readLine(line)) {
            if (line.isEmpty() || IsPseudoGroupName(line)) continue;
            const QString trimmed = line.trimmed();
            // A line of blanks trims to empty, skips the duplicate test and is kept as a group
            // with a blank name; later routines skip blank names. For " Friends" followed by
            // "Friends ", only the first is kept, with its leading blank.
            if (!trimmed.isEmpty() && !insertNew(loaded, trimmed)) continue;
            GroupRecord group;
            group.Name = line;
            gGroups.append(group);
            ++gNumGroups;
        }
        // A read error partway through keeps the groups appended so far, and the file's error is
        // reported.
        if (reader.error()) {
            failed = true;
            errorNumber = static_cast<int>(file.error());
            errorText = file.errorString();
        }
    }
    if (!failed) return true;

    const QString message =
        QStringLiteral("There was a problem loading the file containing the group details '") + groupsFile +
        QStringLiteral("' ") + kLineBreak + QString::number(errorNumber) + QStringLiteral(" = ") + errorText;
    platform::prompts().message(message, MsgButtons::OK);
    LogMessage(message, 0);
    return false;
}

bool searchResultsShown() {
    // An unset hook counts as no search results shown.
    return gSearchResultsShown && gSearchResultsShown();
}

// The item texts that LoadGroups puts into a group list.
QStringList groupListItems(GroupItems offered) {
    QStringList items;
    if (offered == GroupItems::WithPseudoItems) {
        // The pseudo items come first in this order, so a group's row is offset by one or two.
        items.append(kAllGroupsItem);
        if (searchResultsShown()) items.append(kSearchResultsItem);
    }
    for (int i = 0; i < gNumGroups; ++i)
        if (!gGroups[i].Name.trimmed().isEmpty()) items.append(gGroups[i].Name);
    return items;
}

// Marks the members of a group in the table and returns their names in table order.
QStringList markGroupMembers(const QString& groupName) {
    QStringList names;
    // A blank name returns before the loop, so every contact's cfIsCurrent mark stays as it was.
    if (groupName.trimmed().isEmpty()) return names;
    const QString yes = QStringLiteral("Y");
    for (int i = 1; i <= gNumContacts; ++i) {
        // Every row is cleared before it is tested, so marks from an earlier group do not linger.
        // The test is a case-insensitive substring match: "Friends" also marks a contact in "Best
        // Friends;".
        gContacts.setField(i, cfIsCurrent, QString());
        if (GroupListContainsAnyCase(gContacts.field(i, cfIsCustomer), groupName)) {
            gContacts.setField(i, cfIsCurrent, yes);
            names.append(gContacts.fieldIsEmpty(i, cfKnownAs) ? gContacts.field(i, cfFirstName)
                                                              : gContacts.field(i, cfKnownAs));
        }
    }
    return names;
}

// Both list kinds reach their items by row number.
int itemCount(QTreeWidget* list) {
    return list->topLevelItemCount();
}
int itemCount(QListWidget* list) {
    return list->count();
}
QTreeWidgetItem* itemAt(QTreeWidget* list, int row) {
    return list->topLevelItem(row);
}
QListWidgetItem* itemAt(QListWidget* list, int row) {
    return list->item(row);
}
QString itemText(QTreeWidgetItem* item) {
    return item->text(0);
}
QString itemText(QListWidgetItem* item) {
    return item->text();
}
bool isTicked(QTreeWidgetItem* item) {
    return item->checkState(0) == Qt::Checked;
}
bool isTicked(QListWidgetItem* item) {
    return item->checkState() == Qt::Checked;
}
void setTicked(QTreeWidgetItem* item, bool on) {
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}
void setTicked(QListWidgetItem* item, bool on) {
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void addCheckableItem(QTreeWidget* list, const QString& text) {
    // Constructed with the widget as parent, the item is inserted into it and owned by it.
    auto* item = new QTreeWidgetItem(list, QStringList{text});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
}
void addCheckableItem(QListWidget* list, const QString& text) {
    auto* item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
}

template <typename List> bool loadGroupsInto(const QString& groupsFile, List* list, GroupItems offered) {
    if (!readGroupsFile(groupsFile)) return false;
    // With no list, the table is still reloaded and the result is true.
    if (!list) return true;
    list->clear();
    for (const QString& text : groupListItems(offered))
        addCheckableItem(list, text);
    return true;
}

template <typename List> void checkGroups(List* list, const ContactRecord& contact) {
    if (!list) return;
    for (int row = 0; row < itemCount(list); ++row) {
        auto* item = itemAt(list, row);
        setTicked(item, GroupListNamesGroup(contact.IsCustomer, itemText(item)));
    }
}

template <typename List> void collectGroups(List* list, ContactRecord& contact) {
    if (!list) return;
    // Ticks as the contact's group list gives them leave the list as it is written.
    bool asListed = true;
    // The scan stops at the first item whose tick differs from the contact's membership.
    for (int row = 0; row < itemCount(list) && asListed; ++row) {
        auto* item = itemAt(list, row);
        asListed = isTicked(item) == GroupListNamesGroup(contact.IsCustomer, itemText(item));
    }
    // Unchanged ticks keep the text exactly as stored. For example, "Friends, Work" keeps its
    // commas instead of becoming "Friends;Work;".
    if (asListed) return;

    // Each group once, however often the list or the old group list names it.
    QString groupList;
    QSet<QString> shown;
    QSet<QString> taken;
    for (int row = 0; row < itemCount(list); ++row) {
        auto* item = itemAt(list, row);
        // Every item's trimmed text is recorded as shown, ticked or not, so an unticked group is
        // dropped from the old list below.
        const QString name = itemText(item).trimmed();
        shown.insert(name);
        if (isTicked(item) && insertNew(taken, name)) groupList += name + QLatin1Char(';');
    }
    for (const QString& name : SplitGroupList(contact.IsCustomer)) {
        const QString trimmed = name.trimmed();
        // Old names that no item shows are kept behind the ticked ones, untrimmed. For example,
        // old "Friends;Old Club" with items Friends (unticked) and Work (ticked) gives "Work;Old
        // Club;".
        if (!trimmed.isEmpty() && !shown.contains(trimmed) && insertNew(taken, trimmed))
            groupList += name + QLatin1Char(';');
    }
    contact.IsCustomer = groupList;
}

} // namespace

QStringList SplitGroupList(const QString& groupList) {
    // Any semicolon makes ";" the only separator: "A,B;C" splits into "A,B" and "C".
    const QChar separator = groupList.contains(QLatin1Char(';')) ? QLatin1Char(';') : QLatin1Char(',');
    return groupList.split(separator, Qt::SkipEmptyParts);
}

bool IsPseudoGroupName(const QString& name) {
    const QString trimmed = name.trimmed();
    return trimmed == kAllGroupsItem || trimmed == kSearchResultsItem;
}

bool GroupListContainsAnyCase(const QString& groupList, const QString& groupName) {
    const QString wanted = groupName.trimmed();
    // This is a substring test, not a name match, so "Club" is found in "Golf Club;".
    return !wanted.isEmpty() && groupList.contains(wanted, Qt::CaseInsensitive);
}

bool GroupListContainsSameCase(const QString& groupList, const QString& groupName) {
    const QString wanted = groupName.trimmed();
    return !wanted.isEmpty() && groupList.contains(wanted, Qt::CaseSensitive);
}

bool GroupListNamesGroup(const QString& groupList, const QString& groupName) {
    const QString wanted = groupName.trimmed();
    if (wanted.isEmpty()) return false;
    // Each piece is trimmed before the exact comparison, so "Friends, Work" names "Work".
    for (const QString& name : SplitGroupList(groupList))
        if (name.trimmed() == wanted) return true;
    return false;
}

bool LoadGroups(const QString& groupsFile, QTreeWidget* list, GroupItems items) {
    return loadGroupsInto(groupsFile, list, items);
}
bool LoadGroups(const QString& groupsFile, QListWidget* list, GroupItems items) {
    return loadGroupsInto(groupsFile, list, items);
}

int ShowGroupDetails(const QString& groupName, QListWidget* members, QLineEdit* nameBox,
                     QLineEdit* descriptionBox) {
    for (int i = 0; i < gNumGroups; ++i) {
        // The name is compared untrimmed and case-sensitively; the first equal row wins.
        if (gGroups[i].Name != groupName) continue;
        if (nameBox) nameBox->setText(gGroups[i].Name);
        if (descriptionBox) descriptionBox->setText(gGroups[i].Description);
        ListGroupMembers(gGroups[i].Name, members);
        return i;
    }
    return -1;
}

void ListGroupMembers(const QString& groupName, QListWidget* members) {
    // The contact marks are set even when no widget is passed.
    if (members) members->clear();
    const QStringList names = markGroupMembers(groupName);
    if (members) members->addItems(names);
}

void ListGroupMembers(const QString& groupName, QComboBox* members) {
    if (members) members->clear();
    const QStringList names = markGroupMembers(groupName);
    if (members) members->addItems(names);
}

void ShowGroupsWithNoMembers() {
    int examined = 0;
    int withMembers = 0;
    int empty = 0;
    QString emptyGroups;
    for (int g = 0; g < gNumGroups; ++g) {
        const QString& name = gGroups[g].Name;
        // Blank names are not counted among the examined groups.
        if (name.trimmed().isEmpty()) continue;
        ++examined;
        bool hasMembers = false;
        // This uses a same-case substring test, while ListGroupMembers uses any case. A group
        // "Friends" whose only contact holds "friends;" is listed with that member there but
        // reported here as having none.
        for (int i = 1; i <= gNumContacts && !hasMembers; ++i)
            hasMembers = GroupListContainsSameCase(gContacts.field(i, cfIsCustomer), name);
        if (hasMembers) {
            ++withMembers;
        } else {
            emptyGroups += name + kLineBreak;
            ++empty;
        }
    }
    // Numbers carry a leading blank, as the message has always shown them.
    auto number = [](int n) { return QLatin1Char(' ') + QString::number(n); };
    const QString text = QStringLiteral("There were ") + number(withMembers) + QStringLiteral(" of the ") +
                         number(examined) + QStringLiteral(" groups which had contacts") + kLineBreak +
                         QStringLiteral("but the following ") + number(empty) +
                         QStringLiteral(" groups have no contacts attached to them.") + kLineBreak +
                         kLineBreak + emptyGroups;
    platform::prompts().message(text, MsgButtons::OK, MsgIcon::Information,
                                QStringLiteral("List of Groups with No Contacts as members"));
}

void SplitContactGroups(const ContactRecord& contact, QStringList& groups) {
    // Duplicates are detected on the trimmed name, but the first spelling is appended untrimmed.
    groups.clear();
    QSet<QString> taken;
    for (const QString& name : SplitGroupList(contact.IsCustomer))
        if (insertNew(taken, name.trimmed())) groups.append(name);
}

void CheckContactGroups(QTreeWidget* list, const ContactRecord& contact) {
    checkGroups(list, contact);
}
void CheckContactGroups(QListWidget* list, const ContactRecord& contact) {
    checkGroups(list, contact);
}

void CollectCheckedGroups(QTreeWidget* list, ContactRecord& contact) {
    collectGroups(list, contact);
}
void CollectCheckedGroups(QListWidget* list, ContactRecord& contact) {
    collectGroups(list, contact);
}

} // namespace tovik
