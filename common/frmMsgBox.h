// A resizable message window with a label, a rich text box and four answer buttons. It records no
// answer; every button just closes it.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

namespace tovik {

class frmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget* parent = nullptr);

    QLabel* lblText = nullptr;
    QTextEdit* box = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdOK = nullptr;

    void box_Change() {}
    void cmdCancel_Click();
    void cmdNo_Click();
    void cmdOK_Click();
    void cmdYes_Click();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace tovik
