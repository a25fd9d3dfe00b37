/*
 * Builds a modal date picker that returns its result through globals. PickDate selects the start
 * date, clears gCancelFlag, stores the format and runs the dialog, then reads gCancelFlag and
 * gPickedDate back. "Use Selected Date" and "Dont Use Date" clear the flag and set the picked
 * text; every path through reject sets the flag. The buttons act when a mouse button is pressed,
 * through an event filter. Activating a calendar day goes through the same path as "Use Selected
 * Date".
 */
#include "frmPickDate.h"

#include "Platform.h"
#include "modConfig.h"
#include "modDates.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace tovik {

frmPickDate::frmPickDate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmPickDate"));
    setWindowTitle(QStringLiteral("Pick Date"));
    // Resized by its border: a size grip would lie over the corner of the Cancel button.

    mv = new QCalendarWidget(this);
    mv->setObjectName(QStringLiteral("mv"));
    // Wide enough to show the zero date that an unreadable text opens on.
    mv->setMinimumDate(QDate(100, 1, 1));
    mv->setMaximumDate(QDate(9999, 12, 31));

    auto makeButton = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // Expanding vertically with a stretch of 1 each, the three buttons share the calendar's
        // height equally.
        b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        b->installEventFilter(this);
        return b;
    };
    cmdOK = makeButton("cmdOK", "Use Selected Date");
    cmdUseNone = makeButton("cmdUseNone", "Dont Use Date");
    cmdNone = makeButton("cmdNone", "Cancel");

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK, 1);
    buttons->addWidget(cmdUseNone, 1);
    buttons->addWidget(cmdNone, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(mv, 1);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmPickDate::cmdOK_Click);
    connect(cmdUseNone, &QPushButton::clicked, this, &frmPickDate::cmdUseNone_Click);
    connect(cmdNone, &QPushButton::clicked, this, &frmPickDate::cmdNone_Click);
    // A double-click on a day (or Enter) uses that day.
    connect(mv, &QCalendarWidget::activated, this, [this](QDate date) {
        mv->setSelectedDate(date);
        cmdOK_Click();
    });
}

void frmPickDate::cmdOK_Click() {
    gCancelFlag = false;
    // The stored text is whatever FormatDate gives for the selected day.
    gPickedDate = FormatDate(mv->selectedDate());
    accept();
}

void frmPickDate::cmdUseNone_Click() {
    gCancelFlag = false;
    gPickedDate.clear();
    accept();
}

void frmPickDate::cmdNone_Click() {
    reject();
}

void frmPickDate::reject() {
    // The flag is set before closing, so Escape and the close box leave the caller's text
    // unchanged, the same as the Cancel button.
    gCancelFlag = true;
    QDialog::reject();
}

bool frmPickDate::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button->isEnabled()) {
            // The press is taken here, so no click follows it.
            if (button == cmdOK)
                cmdOK_Click();
            else if (button == cmdUseNone)
                cmdUseNone_Click();
            else if (button == cmdNone)
                cmdNone_Click();
            else
                return QDialog::eventFilter(watched, event);
            // Returning true consumes the press, so an enabled button acts only once.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString PickDate(const QString& dateText, frmPickDate* picker, int left, int top, const QString& format) {
    // A picker made here is deleted when PickDate returns; a picker passed in by the caller is
    // left alone.
    std::unique_ptr<frmPickDate> own;
    if (!picker) {
        own = std::make_unique<frmPickDate>();
        picker = own.get();
    }
    if (!dateText.isEmpty()) {
        const QDate d = ParseDate(dateText);
        // Only a valid parsed date is selected; otherwise the calendar keeps its current
        // selection.
        if (d.isValid()) picker->mv->setSelectedDate(d);
    } else {
        picker->mv->setSelectedDate(platform::clock().now().date());
    }
    // Integer division converts twips to pixels, dropping any part of a pixel.
    picker->move(left / kTwipsPerPixel, top / kTwipsPerPixel);
    gCancelFlag = false;
    gActiveDateFormat = format;
    picker->exec();
    // After a cancel, the caller's original text is returned as it was.
    return gCancelFlag ? dateText : gPickedDate;
}

} // namespace tovik
