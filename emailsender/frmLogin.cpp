/*
 * Modal login dialog kept as one instance per run. instance makes it on first call and fills the
 * user name from email.ini. OK copies both boxes into gUserName and gPassword and stores the user
 * name. ForgetPassword empties the password box between sign-ons.
 */
#include "frmLogin.h"

#include "modConfig.h"
#include "modEmail.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace tovik {

namespace {
// A QPointer becomes null when the dialog is deleted, for instance along with its parent, so the
// next instance call builds a fresh one.
QPointer<frmLogin> gLoginDialog;
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    lblLabels[0] = new QLabel(QStringLiteral("&User Name:"), this);
    lblLabels[0]->setObjectName(QStringLiteral("lblLabels_0"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    // The buddy makes the "&" shortcut of each caption move focus to its box.
    lblLabels[0]->setBuddy(txtUserName);

    lblLabels[1] = new QLabel(QStringLiteral("&Password:"), this);
    lblLabels[1]->setObjectName(QStringLiteral("lblLabels_1"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // one "*" per character
    lblLabels[1]->setBuddy(txtPassword);

    chkSavePassword = new QCheckBox(QStringLiteral("Save Username and Password"), this);
    chkSavePassword->setObjectName(QStringLiteral("chkSavePassword"));
    // Its caption promises more than it does, whatever its state.
    chkSavePassword->setToolTip(QStringLiteral("Only the user name is saved; the password is never stored"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // As the default button, OK is pressed by Enter in either box.
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblLabels[0], 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    grid->addWidget(lblLabels[1], 1, 0);
    grid->addWidget(txtPassword, 1, 1);
    grid->addWidget(chkSavePassword, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // The password comes first in the tab order: it is what is typed at each sign-on.
    setTabOrder(txtPassword, txtUserName);
    setTabOrder(txtUserName, chkSavePassword);
    setTabOrder(chkSavePassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, [this]() { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this]() { cmdCancel_Click(); });
}

frmLogin* frmLogin::instance(QWidget* parent) {
    if (!gLoginDialog) {
        gLoginDialog = new frmLogin(parent);
        // Form_Load runs only on creation; later calls return the existing dialog with whatever
        // its boxes hold.
        gLoginDialog->Form_Load();
    }
    return gLoginDialog;
}

void frmLogin::ForgetPassword() {
    if (gLoginDialog) gLoginDialog->txtPassword->clear();
}

void frmLogin::Form_Load() {
    // gIniFile has to be set first, as frmMain::Form_Load does; the password box always starts
    // empty.
    txtUserName->setText(ReadINI(gIniFile, QStringLiteral("email"), QStringLiteral("username")));
    txtPassword->clear();
    txtPassword->setCursorPosition(0);
}

void frmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus goes to the password each time the dialog is shown, not only the first time.
    txtPassword->setFocus();
}

void frmLogin::cmdOK_Click() {
    gPassword = txtPassword->text();
    gUserName = txtUserName->text();
    // Only the user name is written to the ini file; the password lives only in gPassword.
    WriteINI(QStringLiteral("email"), QStringLiteral("username"), gUserName, gIniFile);
    accept();
}

void frmLogin::cmdCancel_Click() {
    reject();
}

} // namespace tovik
