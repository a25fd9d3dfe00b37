// Carries one contact between a ContactRecord and the controls of a window (the contact card), each
// control found by its name. A control the window lacks, or one of a kind that cannot take the value,
// is skipped. Records hold CR LF line breaks, widgets LF; the binding converts both ways.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <vector>

class QWidget;

namespace tovik {

struct RecordBinding {
    enum class Property { Text, Caption, Value };
    int field;       // ContactField
    QString control; // objectName; a control array member is "name_index"
    Property property;
};

// The binding table in its order: the ID label, the nine sales-progress check boxes, then the text
// fields. The group list (IsCustomer) is bound separately through the window's lstGroups.
const std::vector<RecordBinding>& RecordBindingTable();

// Fills the window from the record: caption "Record i of n", panel 1 of its status bar, every bound
// control, the ticks of lstGroups, and an empty lstOtherContactsInGroup. gLoadingContact is set for
// the whole call, gUpdatingList for its first steps.
void DisplayContact(QWidget* window, const ContactRecord& record);
// Overwrites the bound fields of the record with what the window shows, completing the display name
// by the card's rule; fields without a control keep their values.
void SaveFormToRecord(QWidget* window, ContactRecord& record);
// The record as SaveFormToRecord read it back from a window filled with stored says what stored says:
// every field the same, a check box's field the same tick (a flag kept as "Y" reads back as " 1").
bool SaysTheSame(const ContactRecord& stored, const ContactRecord& read);

} // namespace tovik
