// The contact list of the main window: the fixed table of displayable fields, the field list that
// chooses the list's columns, filling the list, and the field check lists.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <vector>

class QTreeWidget;

namespace tovik {

class ContactListModel;
class ContactListView;

// One displayable field: its internal name (what the field list holds) and its label (the column
// heading and the check-list text).
struct ContactListField {
    QString name;
    QString label;
};
// The 71 fields in column order.
const std::vector<ContactListField>& ContactListFields();

// Set while CheckFieldChooser changes ticks; ReadFieldChooser does nothing meanwhile.
extern bool gFieldChooserBusy;

// Mode of FillContactList that lists the contacts marked "Y" as search results.
inline const QString kSearchResultsMode = QStringLiteral("SEARCH_RESULTS");

// A field is chosen when the field list holds "," + name + "," (exact, case-sensitive).
bool FieldListChooses(const QString& fieldList, const QString& name);

// The value shown for an internal name; "" and a message box for a name not in the table.
QString GetFieldData(const ContactRecord& record, const QString& name);
// True for an empty group, else when the group list holds the name in any case.
bool ContactInGroup(const ContactRecord& record, const QString& group);

// What one field's share of a fill works on: the contact list and its row, or a check list.
struct ContactFieldTarget {
    ContactListModel* contacts = nullptr;
    int row = -1;
    QTreeWidget* checkList = nullptr;
};
// Mode "COLUMNHEADER" adds the field's column when chosen, "RECORD" the row's sub-item when
// chosen, "CREATEFIELDLIST" a check-list row ticked when chosen; any other mode only tells the user.
void ApplyContactField(ContactFieldTarget& target, const ContactRecord& record, const QString& mode,
                       const QString& fieldList, const QString& label, const QString& name);
void ForEachContactField(ContactFieldTarget& target, const ContactRecord& record, const QString& mode,
                         const QString& fieldList);

// Replaces the list's columns: "Name" and one per chosen field of gFieldList, in table order.
// Called between ContactListModel::beginFill and endFill.
void SetupContactColumns(ContactListModel* list);
// Appends the row for the contact at tableIndex of gContacts.
void AddContactToListView(const ContactRecord& record, int tableIndex, ContactListModel* list,
                          const QString& fieldList);
// Refills the list with the contacts of a group (an empty group lists all), or with mode
// "SEARCH_RESULTS" with the contacts marked "Y"; the first row then counts as selected.
void FillContactList(ContactListView* list, const QString& group, const QString& mode);
// The list's row of the contact at tableIndex shows what the table holds now, its name and the
// values of the list's columns, in its place by the list's sort; the other rows and the highlight
// stay, as nothing is refilled. False when the list has no row of that contact.
bool RefreshContactListRow(ContactListView* list, int tableIndex);

// The 71 rows of the field table, ticked by gFieldList; the list is not emptied first.
void FillFieldChooser(QTreeWidget* list);
// gFieldList from the ticked rows: "," and each ticked row's Tag followed by ",".
void ReadFieldChooser(QTreeWidget* list);
// Ticks the rows that gFieldList chooses and unticks the others, raising no tick events.
void CheckFieldChooser(QTreeWidget* list);

} // namespace tovik
