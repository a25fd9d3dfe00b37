/*
 * Builds the field chooser in code, with twip geometries converted by TwipsToPixels, and fills it
 * when it is made: FillFieldChooser puts the fields into lvFields and CheckFieldChooser sets their
 * ticks. OK hands the ticks to ReadFieldChooser before accepting, while Cancel only rejects.
 * ShowModal keeps the dialog on its own stack frame, so it is destroyed when exec returns.
 */
#include "frmChooseContactFields.h"

#include "modConfig.h"
#include "modContactList.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

namespace tovik {

frmChooseContactFields::frmChooseContactFields(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmChooseContactFields"));
    setWindowTitle(QStringLiteral("Choose the List of Fields to display"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(TwipsToPixels(180), TwipsToPixels(120), TwipsToPixels(915), TwipsToPixels(375));
    // Enter presses OK.
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(TwipsToPixels(1200), TwipsToPixels(120), TwipsToPixels(915),
                              TwipsToPixels(375));
    lvFields = new QTreeWidget(this);
    lvFields->setObjectName(QStringLiteral("lvFields"));
    lvFields->setGeometry(TwipsToPixels(180), TwipsToPixels(600), TwipsToPixels(3600), TwipsToPixels(5400));
    lvFields->setRootIsDecorated(false);
    resize(TwipsToPixels(4200), TwipsToPixels(6600));
    connect(OKButton, &QPushButton::clicked, this, &frmChooseContactFields::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmChooseContactFields::CancelButton_Click);
    // Loaded last, once lvFields and both buttons exist.
    Form_Load();
}

bool frmChooseContactFields::ShowModal(QWidget* parent) {
    frmChooseContactFields chooser(parent);
    return chooser.exec() == QDialog::Accepted;
}

void frmChooseContactFields::Form_Load() {
    lvFields->clear();
    lvFields->setColumnCount(2);
    lvFields->setHeaderLabels({QStringLiteral("Field Name"), QStringLiteral("Field ID")});
    lvFields->setColumnWidth(0, TwipsToPixels(2800));
    // The second column, headed Field ID, is hidden; only the names show.
    lvFields->setColumnHidden(1, true);
    // A plain list of ticks, not a report: the headings are not shown.
    lvFields->setHeaderHidden(true);
    FillFieldChooser(lvFields);
    CheckFieldChooser(lvFields);
}

void frmChooseContactFields::OKButton_Click() {
    // The ticks are read before accept closes the dialog.
    ReadFieldChooser(lvFields);
    accept();
}

void frmChooseContactFields::CancelButton_Click() {
    reject();
}

void frmChooseContactFields::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The list keeps its top-left corner and fills to the dialog's right and bottom edges; a
    // dialog too small for that leaves the list as it is.
    const int w = width() - lvFields->x();
    const int h = height() - lvFields->y();
    if (w > 0 && h > 0) lvFields->resize(w, h);
}

} // namespace tovik
