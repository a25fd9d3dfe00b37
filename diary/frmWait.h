// The wait window of the diary extraction: a version line, what is being read, a progress bar and a
// Cancel button that stops the extraction. A small window without a title bar, with a fixed border.
#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tovik {

class frmWait : public QFrame {
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);

    // Shows the version line in lblTitle.
    void Form_Load();
    // Sets gCancelFlag and unloads the window; the extraction stops at its next month file.
    void cmdCancel_Click();

    QLabel* lblTitle = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblStatus = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// "<program><major>.<minor>  (build <revision>) - created <yyyy-mm-dd HH:mm:ss>", the date being the
// last change of the program file (empty when it cannot be found).
QString WaitVersionLine();

} // namespace tovik
