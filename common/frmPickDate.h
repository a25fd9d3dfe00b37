// The date picker: a month calendar and three buttons, shown modally through PickDate.
#pragma once

#include <QDialog>

class QCalendarWidget;
class QPushButton;

namespace tovik {

class frmPickDate : public QDialog {
    Q_OBJECT
public:
    explicit frmPickDate(QWidget* parent = nullptr);

    QCalendarWidget* mv = nullptr;
    QPushButton* cmdOK = nullptr;      // "Use Selected Date"
    QPushButton* cmdUseNone = nullptr; // "Dont Use Date"
    QPushButton* cmdNone = nullptr;    // "Cancel"

    void cmdOK_Click();
    void cmdUseNone_Click();
    void cmdNone_Click();

    // The close box and Escape count as Cancel.
    void reject() override;

protected:
    // The buttons act as soon as any mouse button goes down on them.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the picker at left, top (twips, screen coordinates) on the date of dateText (today when it is
// empty) and returns the text to store: the chosen date in format, "" for "Dont Use Date", or dateText
// unchanged after Cancel or the close box. With picker nullptr a picker is made for this call.
QString PickDate(const QString& dateText, frmPickDate* picker, int left, int top, const QString& format);

} // namespace tovik
