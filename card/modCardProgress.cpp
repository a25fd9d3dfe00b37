/*
 * Links the card's progress check boxes and date labels to dialogs. A box the user sets presets
 * the add-note dialog with a note looked up by the box's object name. A date label opens the date
 * picker at a position worked out in twips from the card and the label.
 */
#include "modCardProgress.h"

#include "frmContactAddNote.h"
#include "frmPickDate.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDisplaySettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

namespace tovik {

QString ProgressNoteText(const QString& checkBoxName) {
    // The texts go into the contact's history as typed, trailing blanks included.
    static const struct {
        const char* box;
        const char* note;
    } notes[] = {
        {"chkHas1BeenContacted", "Has been Contacted "},
        {"chkHas2AskedForQuote", "Has Asked for Quote"},
        {"chkHas3BeenSentAQuote", "Sent Quote"},
        {"chkHas4Ordered", "Has ordered product "},
        {"chkHas5BeenSentProduct", "Has been Sent Product "},
        {"chkHas6PaidForProduct", "Has Paid for product "},
        {"chkHas7FoundBugInProduct", "Has found bug in product "},
        {"chkHas8IsHappyWithProduct", "Is happy with product  "},
        {"chkHas9BeenAskedForReferrals", "Asked for referrals "},
    };
    // Matches the name exactly, case included; a box not in the table gives an empty note.
    for (const auto& n : notes)
        if (checkBoxName == QLatin1String(n.box)) return QString::fromLatin1(n.note);
    return QString();
}

void ProgressCheckChanged(QCheckBox* box) {
    // Filling the card sets boxes too; only the user's step is worth a note.
    if (!box || box->checkState() != Qt::Checked || gLoadingContact) return;
    frmContactAddNote& note = frmContactAddNote::instance();
    if (note.txtDetails) note.txtDetails->setPlainText(ProgressNoteText(box->objectName()));
    frmContactAddNote::showModal();
}

int DatePickerLeft(const QWidget* card) {
    // Converts pixels to twips by kTwipsPerPixel and adds 500; with no card the picker opens at
    // 500.
    return card ? card->x() * kTwipsPerPixel + 500 : 500;
}

int DatePickerTop(const QWidget* card, const QLabel* label) {
    const int cardTop = card ? card->y() * kTwipsPerPixel : 0;
    const int labelTop = label ? label->y() * kTwipsPerPixel : 0;
    // With kTwipsPerPixel at 15, card y 10 and label y 20, this gives 150 + 300 + 300 = 750.
    return cardTop + 300 + labelTop;
}

void ChangeCardDate(QWidget* card, QLabel* label) {
    if (!label) return;
    const QString old = label->text();
    const QString picked =
        PickDate(old, nullptr, DatePickerLeft(card), DatePickerTop(card, label), gDateFormat);
    label->setText(picked);
}

} // namespace tovik
