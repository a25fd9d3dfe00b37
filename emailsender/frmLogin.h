// The login dialog of the email program: user name and password for the mail server's sign-on. It is
// only hidden by its buttons, so a later Connect in the same run shows the user name left from the last
// time, and the password too unless a sign-off emptied it (ForgetPassword); the user name comes from
// email.ini once, when the dialog is first made.
#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tovik {

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    // The one dialog, made and loaded on first use as a child of parent; it goes when parent goes.
    static frmLogin* instance(QWidget* parent);
    // Empties the password box of the one dialog, if it was made, so that the next Connect asks for the
    // password again.
    static void ForgetPassword();

    // --- Event handlers ---
    void Form_Load();
    // Takes the password and user name into gPassword and gUserName, stores the user name (never the
    // password) in email.ini and hides the dialog.
    void cmdOK_Click();
    // Hides the dialog; gUserName and gPassword stay as they are.
    void cmdCancel_Click();

    // --- Controls ---
    std::array<QLabel*, 2> lblLabels{}; // objectNames lblLabels_0, lblLabels_1
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkSavePassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace tovik
