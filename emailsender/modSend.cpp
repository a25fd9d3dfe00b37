#include "modSend.h"

#include "MailService.h"
#include "Platform.h"
#include "frmMain.h"
#include "modLog.h"
#include "modSignOn.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <QTreeWidget>

namespace tovik {

namespace {

bool gBulkSendRunning = false;

// Counts in message texts carry one leading blank when not negative.
QString countText(int n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

void logFailure(const QString& address, const QString& reason) {
    LogMessage(QStringLiteral("Failed to send email to ") + address + QStringLiteral(" : ") + reason);
}

} // namespace

QString RecipientAddress(const QString& line) {
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) return line.trimmed();
    const QString after = line.mid(comma + 1).trimmed();
    // The group-list editor asks for "email,name": such an entry has its address before the comma.
    const QString before = line.left(comma).trimmed();
    if (!IsUsableMailAddress(after) && IsUsableMailAddress(before)) return before;
    return after;
}

bool IsBulkSendRunning() {
    return gBulkSendRunning;
}

void MailSend(frmMain& window) {
    if (gBulkSendRunning) return;
    BusyCursor busy;
    MailMessage message;
    message.recipAddress = window.txtEmail->text();
    message.recipDisplayName = message.recipAddress;
    message.subject = window.txtSubject->text();
    message.noteText = window.txtDetails->toPlainText();
    MailService& service = TheMailService();
    if (!service.Send(message)) {
        window.setPanelText(1, QStringLiteral("ERROR - cant Send"));
        logFailure(message.recipAddress, service.lastError());
    }
}

void MailSendChecked(frmMain& window) {
    if (gBulkSendRunning) return;
    const QString subject = window.txtSubject->text();
    if (subject.trimmed().toUpper().endsWith(QLatin1String(".TXT"))) {
        platform::prompts().message(QStringLiteral("You left the .TXT extension on the subject line !!"));
        return;
    }
    const int n = window.checkedRecipientCount();
    if (platform::prompts().message(
            QStringLiteral("Send Emails to ") + countText(n) + QStringLiteral(" recipients?"),
            MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Sending Multiple Emails")) != MsgAnswer::Yes)
        return;

    gBulkSendRunning = true;
    QPointer<frmMain> alive(&window);
    MailService& service = TheMailService();
    int handled = 0; // k: recipients whose attempt is over
    int sent = 0;
    int failed = 0;
    QString lastSubject = subject;
    {
        BusyCursor busy;
        window.ProgressBar1->show();
        window.setPanelText(1, QStringLiteral("Sending Emails to ") + countText(n) +
                                   QStringLiteral(" recipients?"));
        const int count = window.lvContacts->topLevelItemCount();
        for (int i = 0; i < count && alive; ++i) {
            // Events run between recipients: the list may have changed under the loop.
            QTreeWidgetItem* item = window.lvContacts->topLevelItem(i);
            if (!item) break;
            if (item->checkState(0) != Qt::Checked) continue;
            MailMessage message;
            message.recipAddress = RecipientAddress(item->text(0));
            message.recipDisplayName = message.recipAddress;
            message.subject = window.txtSubject->text();
            message.noteText = window.txtDetails->toPlainText();
            lastSubject = message.subject;
            LogMessage(QStringLiteral("Sending email to ") + message.recipAddress + QStringLiteral(" = ") +
                       message.subject);
            if (service.ResolveName(message.recipAddress) && service.Send(message)) {
                ++sent;
            } else {
                ++failed;
                logFailure(message.recipAddress, service.lastError());
            }
            ++handled;
            if (handled < n) window.ProgressBar1->setValue(static_cast<int>(double(handled) / n * 100));
            window.setPanelText(1, QStringLiteral("Sending Email ") + countText(handled) +
                                       QStringLiteral(" of ") + countText(n));
            QCoreApplication::processEvents();
        }
        if (alive) window.ProgressBar1->hide();
    }
    gBulkSendRunning = false;

    QString audit = platform::programFile(QStringLiteral("audit.log"));
    const QString auditSubject = alive ? window.txtSubject->text() : lastSubject;
    LogToFile(audit,
              QStringLiteral("Sent email to ") + countText(sent) + QStringLiteral(" Contacts. Subject = ") +
                  auditSubject,
              kLogFormatAudit, 0, QString());
    QString text =
        QStringLiteral("Finished sending emails to the ") + countText(sent) + QStringLiteral(" contacts");
    if (failed > 0)
        text += QStringLiteral("\r\n\r\nCould not send to") + countText(failed) +
                QStringLiteral(" recipients: see email.log for each one.");
    platform::prompts().message(text, MsgButtons::OK,
                                failed > 0 ? MsgIcon::Exclamation : MsgIcon::Information,
                                QStringLiteral("Finished Sending Emails"));
}

void InstallMailCommands() {
    gMailCommands.connect = [](frmMain& w) { MailConnect(w); };
    gMailCommands.signOff = [](frmMain& w) { MailSignOff(w); };
    gMailCommands.send = [](frmMain& w) { MailSend(w); };
    gMailCommands.sendChecked = [](frmMain& w) { MailSendChecked(w); };
    gMailCommands.signOffQuietly = []() { MailSignOffQuietly(); };
}

} // namespace tovik
