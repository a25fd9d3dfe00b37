// The modal window in which the user ticks the fields shown as columns of the contact list. It is
// made afresh for every showing, so it always starts from the field list of that moment.
#pragma once

#include <QDialog>

class QPushButton;
class QTreeWidget;

namespace tovik {

class frmChooseContactFields : public QDialog {
    Q_OBJECT
public:
    explicit frmChooseContactFields(QWidget* parent = nullptr);

    // Shows a new chooser modally and deletes it afterwards. True after OK (gFieldList was rebuilt
    // from the ticks), false after Cancel (gFieldList unchanged).
    static bool ShowModal(QWidget* parent);

    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QTreeWidget* lvFields = nullptr;

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tovik
