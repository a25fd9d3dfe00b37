// The sales-progress check boxes and the date labels of the contact card: setting a box asks for a
// note about the step, clicking a date label lets the user pick the date.
#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QWidget;

namespace tovik {

// The note text a check box presets in the add-note dialog, by the box's name; "" for other names.
QString ProgressNoteText(const QString& checkBoxName);

// A check box that is now set, outside a fill of the card, opens the add-note dialog with the box's
// note text. The box stays set whatever the dialog does.
void ProgressCheckChanged(QCheckBox* box);

// Where the picker opens for a date label (twips): the card's left + 500, and its top + 300 + the
// label's top within its panel.
int DatePickerLeft(const QWidget* card);
int DatePickerTop(const QWidget* card, const QLabel* label);

// Lets the user pick the label's date; the caption becomes the picked date, "" for no date, or stays
// as it was after Cancel.
void ChangeCardDate(QWidget* card, QLabel* label);

} // namespace tovik
