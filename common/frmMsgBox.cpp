/*
 * Builds a message dialog whose children are placed by design positions converted from twips with
 * TwipsToPixels. On every resize, resizeEvent works in twips again: it stretches the label to fill
 * the window minus its margins and moves the button row to a fixed distance above the bottom edge.
 * The text box keeps its design geometry. Each button only closes the dialog.
 */
#include "frmMsgBox.h"

#include "modConfig.h"

#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTextEdit>

namespace tovik {

// Design positions are in twips, like the stored window geometry.
frmMsgBox::frmMsgBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(QStringLiteral("Information"));
    setSizeGripEnabled(true);

    lblText = new QLabel(QStringLiteral("lblText"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblText->setGeometry(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(6840), TwipsToPixels(1200));

    box = new QTextEdit(this);
    box->setObjectName(QStringLiteral("box"));
    box->setPlainText(QStringLiteral("RichTextBox1"));
    box->setGeometry(TwipsToPixels(120), TwipsToPixels(1440), TwipsToPixels(6840), TwipsToPixels(1500));
    connect(box, &QTextEdit::textChanged, this, &frmMsgBox::box_Change);

    auto makeButton = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        // With auto-default off, Enter does not press whichever button has the focus.
        b->setAutoDefault(false);
        b->setGeometry(TwipsToPixels(left), TwipsToPixels(3120), TwipsToPixels(1575), TwipsToPixels(450));
        return b;
    };
    cmdYes = makeButton("cmdYes", "Yes", 120);
    cmdNo = makeButton("cmdNo", "No", 1800);
    cmdCancel = makeButton("cmdCancel", "Cancel", 3480);
    cmdOK = makeButton("cmdOK", "OK", 5160);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMsgBox::cmdCancel_Click);
    connect(cmdNo, &QPushButton::clicked, this, &frmMsgBox::cmdNo_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmMsgBox::cmdOK_Click);
    connect(cmdYes, &QPushButton::clicked, this, &frmMsgBox::cmdYes_Click);

    resize(TwipsToPixels(7200), TwipsToPixels(3720));
}

void frmMsgBox::cmdCancel_Click() {
    close();
}
void frmMsgBox::cmdNo_Click() {
    close();
}
void frmMsgBox::cmdOK_Click() {
    close();
}
void frmMsgBox::cmdYes_Click() {
    close();
}

void frmMsgBox::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The sizes are converted to twips so that the margins below stay in design units.
    const int innerHeight = height() * kTwipsPerPixel;
    const int innerWidth = width() * kTwipsPerPixel;
    const int labelTop = lblText->y() * kTwipsPerPixel;
    // The label's own offset serves as the margin on both sides: with the design's 3720 twips of
    // height and a top of about 120, the label gets about 3720 - 240 - 630 = 2850 twips.
    const int labelLeft = lblText->x() * kTwipsPerPixel;
    // A size that would be negative is not applied; the label keeps its size then.
    const int labelHeight = innerHeight - 2 * labelTop - 630;
    if (labelHeight >= 0) lblText->resize(lblText->width(), labelHeight / kTwipsPerPixel);
    const int labelWidth = innerWidth - 2 * labelLeft;
    if (labelWidth >= 0) lblText->resize(labelWidth / kTwipsPerPixel, lblText->height());
    // The buttons sit 600 twips above the bottom edge; only their vertical position changes.
    const int buttonTop = (innerHeight - 600) / kTwipsPerPixel;
    for (QPushButton* b : {cmdYes, cmdNo, cmdCancel, cmdOK})
        b->move(b->x(), buttonTop);
}

} // namespace tovik
