// Fixture of the sign-on and sending tests: the email program's main window with the mail commands
// installed, a loopback SMTP server named in email.ini, and helpers to connect through the login
// dialog.
#pragma once

#include "EmailTestSupport.h"
#include "MailService.h"
#include "SmtpTestServer.h"
#include "frmLogin.h"
#include "modSend.h"

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>

namespace tovik::test {

class MailWindowTest : public EmailTest {
protected:
    static inline const QString kUser = QStringLiteral("ann@example.org");
    static inline const QString kPassword = QStringLiteral("Xy7#secret");

    void SetUp() override {
        EmailTest::SetUp();
        ASSERT_TRUE(server.listening());
        server.setCredentials(kUser, kPassword);
        InstallMailCommands();
        window = new frmMain;
        gMainForm = window;
        writeSmtpSettings();
    }
    void TearDown() override {
        TheMailService().SignOff();
        EmailTest::TearDown();
    }

    void writeSmtpSettings(const QString& server_ = QStringLiteral("127.0.0.1"),
                           const QString& security = QStringLiteral("none"), int timeoutSeconds = 10) {
        writeFile(QStringLiteral("email.ini"),
                  "[smtp]\r\nserver=" + server_.toUtf8() + "\r\nport=" + QByteArray::number(server.port()) +
                      "\r\nsecurity=" + security.toUtf8() +
                      "\r\ntimeout=" + QByteArray::number(timeoutSeconds) + "\r\n");
    }

    // Presses Connect and answers the login dialog: fills the boxes (unless null) and presses OK, or
    // Cancel. seen receives the boxes' texts as the dialog opened.
    void connectWith(const std::optional<QString>& user, const std::optional<QString>& password,
                     bool ok = true, QStringList* seen = nullptr) {
        bool opened = false;
        onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<frmLogin*>(modal);
            ASSERT_NE(dialog, nullptr);
            opened = true;
            if (seen) *seen = {dialog->txtUserName->text(), dialog->txtPassword->text()};
            if (user) dialog->txtUserName->setText(*user);
            if (password) dialog->txtPassword->setText(*password);
            click(dialog, ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel"));
        });
        window->cmdConnect_Click();
        EXPECT_TRUE(opened);
    }
    void connectOk() {
        connectWith(kUser, kPassword);
        ASSERT_TRUE(TheMailService().isSignedOn()) << TheMailService().lastError().toStdString();
    }

    struct Buttons {
        bool connect, signOff, sendChecked, send;
        bool operator==(const Buttons&) const = default;
    };
    Buttons buttons() const {
        return {window->cmdConnect->isEnabled(), window->cmdSignOff->isEnabled(),
                window->cmdSendChecked->isEnabled(), window->cmdSend->isEnabled()};
    }

    // Lines of a file of the program folder.
    QStringList fileLines(const QString& name) const {
        QStringList lines = QString::fromUtf8(readFile(name)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
        return lines;
    }

    // The password and each form in which it may go to the server, base64 of AUTH PLAIN's
    // "\0user\0password" (also with the user as authorisation identity) and of AUTH LOGIN's password.
    static QList<QByteArray> passwordForms(const QString& password) {
        const QByteArray plain = password.toUtf8();
        const QByteArray user = kUser.toUtf8();
        return {plain, ('\0' + user + '\0' + plain).toBase64(),
                (user + '\0' + user + '\0' + plain).toBase64(), plain.toBase64()};
    }
    // The first of texts that text holds, letter case ignored; "" when none.
    static QByteArray heldIn(const QByteArray& text, const QList<QByteArray>& texts) {
        for (const QByteArray& t : texts)
            if (text.toLower().contains(t.toLower())) return t;
        return QByteArray();
    }

    // No file under the program folder holds the password in any of its forms, or any of also, in any
    // letter case.
    void expectPasswordInNoFile(const QString& password, const QList<QByteArray>& also = {}) const {
        const QList<QByteArray> forbidden = passwordForms(password) + also;
        QDirIterator it(platform::context().folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString file = it.next();
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            EXPECT_EQ(heldIn(f.readAll(), forbidden), QByteArray()) << file.toStdString();
            ++files;
        }
        EXPECT_GT(files, 0);
    }

    SmtpTestServer server;
    frmMain* window = nullptr;
};

} // namespace tovik::test
