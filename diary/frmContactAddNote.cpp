#include "frmContactAddNote.h"

#include "FitText.h"
#include "Platform.h"
#include "modConfig.h"
#include "modContactEdit.h"
#include "modContacts.h"
#include "modControlHandling.h"
#include "modDates.h"
#include "modDiaryNotes.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modString.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace tovik {

namespace {

QPointer<frmContactAddNote> s_instance;
bool s_unloaded = false;

// Design sizes are in twips.

// The current contact's element, or nullptr when there is no current contact.
ContactRecord* currentContact() {
    if (gCurrentIndex < 1 || gCurrentIndex > gNumContacts || gCurrentIndex >= gContacts.size())
        return nullptr;
    return &gContacts[gCurrentIndex];
}

// Sets a label's or text box's text on another window; a missing control is skipped.
void setControlText(QWidget* window, const QString& name, const QString& text) {
    QWidget* w = window->findChild<QWidget*>(name);
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(w))
        rich->setPlainText(text);
}

void writeNoteAuditLine(const ContactRecord& contact, const QString& details) {
    QString auditLog = platform::programFile(QStringLiteral("audit.log"));
    LogToFile(auditLog,
              QStringLiteral("Added note to Contact ") + contact.KnownAs + QStringLiteral(" :- ") + details,
              kLogFormatAudit, 0);
}

} // namespace

frmContactAddNote::frmContactAddNote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmContactAddNote"));
    setWindowTitle(QStringLiteral("Adding Note for Contact to History"));
    resize(TwipsToPixels(4800), TwipsToPixels(2580));

    lblContactName = new QLabel(this);
    lblContactName->setObjectName(QStringLiteral("lblContactName"));
    // A contact's name is shown as typed, never read as markup.
    lblContactName->setTextFormat(Qt::PlainText);
    lblContactName->setGeometry(TwipsToPixels(90), TwipsToPixels(90), TwipsToPixels(3375),
                                TwipsToPixels(390));
    QFont nameFont(QStringLiteral("MS Sans Serif"), 12);
    nameFont.setBold(true);
    lblContactName->setFont(nameFont);
    lblContactName->setWordWrap(true);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(TwipsToPixels(3690), TwipsToPixels(90), TwipsToPixels(945), TwipsToPixels(375));
    OKButton->setAutoDefault(false);

    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(TwipsToPixels(3690), TwipsToPixels(630), TwipsToPixels(945),
                              TwipsToPixels(375));
    CancelButton->setAutoDefault(false);

    cmbType = new QComboBox(this);
    cmbType->setObjectName(QStringLiteral("cmbType"));
    cmbType->setGeometry(TwipsToPixels(90), TwipsToPixels(630), TwipsToPixels(1635), TwipsToPixels(315));

    txtLength = new QLineEdit(QStringLiteral("5"), this);
    txtLength->setObjectName(QStringLiteral("txtLength"));
    txtLength->setGeometry(TwipsToPixels(1980), TwipsToPixels(630), TwipsToPixels(465), TwipsToPixels(285));

    Label1_0 = new QLabel(QStringLiteral("minutes"), this);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    Label1_0->setGeometry(TwipsToPixels(2520), TwipsToPixels(660), TwipsToPixels(855), TwipsToPixels(255));

    Label1_1 = new QLabel(QStringLiteral("Notes on Call :"), this);
    Label1_1->setObjectName(QStringLiteral("Label1_1"));
    Label1_1->setTextFormat(Qt::PlainText);
    Label1_1->setWordWrap(true);
    Label1_1->setGeometry(TwipsToPixels(90), TwipsToPixels(1080), TwipsToPixels(3375), TwipsToPixels(255));

    txtDetails = new QPlainTextEdit(this);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setGeometry(TwipsToPixels(90), TwipsToPixels(1350), TwipsToPixels(4605), TwipsToPixels(1185));
    txtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDetails->setTabChangesFocus(true);

    connect(OKButton, &QPushButton::clicked, this, &frmContactAddNote::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmContactAddNote::CancelButton_Click);
    connect(cmbType, &QComboBox::activated, this, &frmContactAddNote::cmbType_Click);
}

frmContactAddNote& frmContactAddNote::instance() {
    if (s_instance && s_unloaded) unload();
    if (!s_instance) {
        s_instance = new frmContactAddNote();
        s_unloaded = false;
        s_instance->Form_Load();
    }
    return *s_instance;
}

int frmContactAddNote::showModal() {
    const int result = instance().exec();
    unload();
    return result;
}

void frmContactAddNote::unload() {
    delete s_instance.data();
    s_instance = nullptr;
    s_unloaded = false;
}

void frmContactAddNote::Form_Load() {
    if (const ContactRecord* contact = currentContact()) {
        QString name = contact->KnownAs;
        // A contact that Add made has its name only on its card until the card saves it.
        if (IsUnsavedNewContact(*contact) && gContactCardHook.instance)
            if (QWidget* card = gContactCardHook.instance())
                if (auto* knownAs = card->findChild<QLineEdit*>(QStringLiteral("txtKnownAs")))
                    name = knownAs->text();
        lblContactName->setText(name);
        fitContactName();
    }
    LoadFileToListBox(cmbType, gHistoryTypeFile, 0);
    fitNoteTypes();
    if (cmbType->count() > 0) {
        cmbType->setCurrentIndex(0);
        cmbType_Click();
    }
}

void frmContactAddNote::fitContactName() {
    fitLabel(lblContactName, lblContactName->text(), {OKButton, CancelButton},
             {cmbType, txtLength, Label1_0, Label1_1, txtDetails});
}

void frmContactAddNote::fitNoteTypes() {
    // The heading of the notes spans the notes box's row, and is as high as the longest type needs, so
    // that the dialog keeps its shape while the user picks a type.
    Label1_1->resize(std::max(Label1_1->width(), width() - Label1_1->x() - TwipsToPixels(150)),
                     Label1_1->height());
    QString longest;
    const QFontMetrics fm(Label1_1->font());
    for (int i = 0; i < cmbType->count(); ++i) {
        const QString text = QStringLiteral("Notes on ") + cmbType->itemText(i);
        if (fm.horizontalAdvance(text) > fm.horizontalAdvance(longest)) longest = text;
    }
    fitLabel(Label1_1, longest, {}, {txtDetails});
}

void frmContactAddNote::fitLabel(QLabel* label, const QString& text, std::initializer_list<QWidget*> beside,
                                 std::initializer_list<QWidget*> below) {
    // The text wraps at its blanks; a word too wide for the label widens it. The controls beside and
    // below move over and the dialog grows by as much, so that the whole text shows, up to the
    // screen's width.
    const QSize extra = ExtraRoomForText(label, text, WidthLeftOnScreen(this));
    if (extra.isNull()) return;
    label->resize(label->size() + extra);
    for (QWidget* w : beside)
        w->move(w->x() + extra.width(), w->y());
    for (QWidget* w : below)
        w->move(w->x(), w->y() + extra.height());
    resize(size() + extra);
}

void frmContactAddNote::Form_Resize() {
    const QRect area = contentsRect();
    const int margin = TwipsToPixels(150);
    txtDetails->resize(std::max(0, area.width() - txtDetails->x() - margin),
                       std::max(0, area.height() - txtDetails->y() - margin));
}

void frmContactAddNote::cmbType_Click() {
    Label1_1->setText(QStringLiteral("Notes on ") + cmbType->currentText());
}

void frmContactAddNote::OKButton_Click() {
    ContactRecord* contact = currentContact();
    if (!contact) {
        // Nothing to attach the note to.
        reject();
        return;
    }
    const int index = gCurrentIndex;
    const QString type = cmbType->currentText();
    const QString details = RemoveCarriageReturns(txtDetails->toPlainText());
    const QString length = txtLength->text();
    const QDateTime now = platform::clock().now();
    // A contact that Add made has no name until its card saves it: the note goes into its history
    // with that save, under the saved name, and is dropped with the contact when the card closes
    // without saving.
    const bool held = IsUnsavedNewContact(*contact);
    if (held) {
        HoldNoteOfNewContact([type, details, length, now](const ContactRecord& saved) {
            if (AddContactNoteToDiary(saved, type, details, length, now) != DiaryWrite::Failed)
                writeNoteAuditLine(saved, details);
        });
    } else if (AddContactNoteToDiary(*contact, type, details, length) == DiaryWrite::Failed) {
        // A note the diary could not take is no note of the contact's: the box has said why, and the
        // dialog stays open with the text, to try again or copy it elsewhere.
        return;
    }

    const QString lastNote = QStringLiteral("(") + type + QStringLiteral(") ") + details;
    if (gContactCardHook.instance) {
        if (QWidget* card = gContactCardHook.instance()) {
            setControlText(card, QStringLiteral("lblLastDate"), FormatDate(now));
            setControlText(card, QStringLiteral("txtLastProductID"), lastNote);
        }
    }

    // Records hold CR LF line breaks, which the contacts file keeps; a lone LF would be dropped there.
    contact->LastDate = now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    contact->LastProductID = WidgetTextToRecord(lastNote);
    // The table now differs from the file, and the working copy must not carry the old values back
    // into the table when the card is next saved. A new contact's changes count once its card saves it.
    if (!held) gContactsChanged = true;
    if (gCurrentContact.ID == contact->ID) {
        gCurrentContact.LastDate = contact->LastDate;
        gCurrentContact.LastProductID = contact->LastProductID;
    }

    if (!held) writeNoteAuditLine(*contact, details);
    accept();
    // What shows the contact's last date and note shows the new ones at once; a new contact is shown
    // nowhere before its card saves it, and that save shows it everywhere.
    if (!held) ContactChanged(index);
}

void frmContactAddNote::CancelButton_Click() {
    reject();
}

void frmContactAddNote::done(int result) {
    QDialog::done(result);
    if (this == s_instance) s_unloaded = true;
}

void frmContactAddNote::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

} // namespace tovik
