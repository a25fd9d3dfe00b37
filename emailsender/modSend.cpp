#include "modSend.h"

#include "MailService.h"
#include "Platform.h"
#include "frmMain.h"
#include "modLog.h"
#include "modSignOn.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTextEdit>
#include <QTreeWidget>
#include <memory>
#include <optional>

namespace tovik {

namespace {

// Counts in message texts carry one leading blank when not negative.
QString countText(int n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

void logFailure(const QString& address, const QString& reason) {
    LogMessage(QStringLiteral("Failed to send email to ") + address + QStringLiteral(" : ") + reason);
}

// A bulk send under way. Its recipients, subject and body are fixed when it is created, so nothing
// chosen in the window afterwards changes who receives what. It sends one message at a time and moves
// on when the mail service reports the result from the event loop.
class BulkSend {
public:
    BulkSend(frmMain& window, QStringList addresses, QString subject, QString body)
        : m_window(&window), m_addresses(std::move(addresses)), m_subject(std::move(subject)),
          m_body(std::move(body)) {}

    void start() {
        platform::busy().begin();
        if (m_window) {
            m_window->ProgressBar1->show();
            m_window->setPanelText(1, QStringLiteral("Sending Emails to ") + countText(total()) +
                                          QStringLiteral(" recipients?"));
        }
        sendNext();
    }

    // Cuts the message on its way and ends the send now.
    void stop(bool programEnding) {
        if (programEnding) m_window = nullptr; // the window is going: nothing more is shown in it
        if (m_onItsWay) {
            m_onItsWay = false;
            MailService& service = TheMailService();
            const bool accepted = service.StopSend();
            recordResult(m_addresses[m_next - 1], accepted, service.lastError());
        }
        finish(true, programEnding);
    }

    bool reportsTo(const frmMain& window) const { return m_window == &window; }

private:
    int total() const { return static_cast<int>(m_addresses.size()); }

    // Starts the next recipient's message, going past those that cannot even start; finishes after
    // the last. Each call ends either waiting for a result or with the send finished and deleted.
    void sendNext() {
        MailService& service = TheMailService();
        while (m_next < total()) {
            const QString address = m_addresses[m_next++];
            LogMessage(QStringLiteral("Sending email to ") + address + QStringLiteral(" = ") + m_subject);
            MailMessage message;
            message.recipAddress = address;
            message.recipDisplayName = address;
            message.subject = m_subject;
            message.noteText = m_body;
            const bool started = service.StartSend(message, [this, address](bool accepted) {
                m_onItsWay = false;
                recordResult(address, accepted, TheMailService().lastError());
                sendNext();
            });
            if (started) {
                m_onItsWay = true;
                return;
            }
            recordResult(address, false, service.lastError());
        }
        finish(false, false);
    }

    void recordResult(const QString& address, bool accepted, const QString& reason) {
        ++m_handled;
        if (accepted) {
            ++m_sent;
        } else {
            ++m_failed;
            logFailure(address, reason);
        }
        if (!m_window) return;
        if (m_handled < total())
            m_window->ProgressBar1->setValue(static_cast<int>(double(m_handled) / total() * 100));
        m_window->setPanelText(1, QStringLiteral("Sending Email ") + countText(m_handled) +
                                      QStringLiteral(" of ") + countText(total()));
    }

    // Writes the audit line and, unless the program is ending, shows the closing message. Deletes
    // this send: nothing of it may be used after the call.
    void finish(bool stopped, bool programEnding);

    QPointer<frmMain> m_window;
    const QStringList m_addresses;
    const QString m_subject;
    const QString m_body;
    int m_next = 0;    // index of the next recipient to start
    int m_handled = 0; // k: recipients whose attempt is over
    int m_sent = 0;
    int m_failed = 0;
    bool m_onItsWay = false;
};

std::unique_ptr<BulkSend> gBulkSend;

// The single send on its way, if any.
struct SingleSend {
    QString address;
    QPointer<frmMain> window;
};
std::optional<SingleSend> gSingleSend;

void BulkSend::finish(bool stopped, bool programEnding) {
    // From here on no send runs; this object lives until the end of this call.
    const std::unique_ptr<BulkSend> self = std::move(gBulkSend);
    platform::busy().end();
    if (m_window) m_window->ProgressBar1->hide();
    QString audit = platform::programFile(QStringLiteral("audit.log"));
    LogToFile(audit,
              QStringLiteral("Sent email to ") + countText(m_sent) + QStringLiteral(" Contacts. Subject = ") +
                  m_subject,
              kLogFormatAudit, 0, QString());
    if (programEnding) return;
    QString text =
        QStringLiteral("Finished sending emails to the ") + countText(m_sent) + QStringLiteral(" contacts");
    if (m_failed > 0)
        text += QStringLiteral("\r\n\r\nCould not send to") + countText(m_failed) +
                QStringLiteral(" recipients: see email.log for each one.");
    const int notTried = total() - m_handled;
    if (stopped && notTried > 0)
        text += QStringLiteral("\r\n\r\nStopped before the end of the list:") + countText(notTried) +
                QStringLiteral(" recipients were not tried.");
    platform::prompts().message(text, MsgButtons::OK,
                                m_failed > 0 || stopped ? MsgIcon::Exclamation : MsgIcon::Information,
                                QStringLiteral("Finished Sending Emails"));
}

void singleSendEnded(bool accepted) {
    if (!gSingleSend) return;
    const SingleSend send = *gSingleSend;
    gSingleSend.reset();
    platform::busy().end();
    if (accepted) return;
    if (send.window) send.window->setPanelText(1, QStringLiteral("ERROR - cant Send"));
    logFailure(send.address, TheMailService().lastError());
}

bool anySendRunning() {
    return gBulkSend || gSingleSend || TheMailService().isSending();
}

// True, after a box that says so, when the window holds no message: its own design texts, or a letter
// that could not be read.
bool refusedForNoMessage(const frmMain& window) {
    if (window.hasMessage()) return false;
    platform::prompts().message(QStringLiteral("There is no letter to send: choose one from the list of "
                                               "letters, or type a subject and a message."),
                                MsgButtons::OK, MsgIcon::Exclamation);
    return true;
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
    return gBulkSend != nullptr;
}

void StopSending(bool programEnding) {
    if (gBulkSend) {
        gBulkSend->stop(programEnding);
    } else if (gSingleSend) {
        if (programEnding) gSingleSend->window = nullptr;
        singleSendEnded(TheMailService().StopSend());
    }
}

void MailSend(frmMain& window) {
    if (anySendRunning() || refusedForNoMessage(window)) return;
    MailMessage message;
    message.recipAddress = window.txtEmail->text();
    message.recipDisplayName = message.recipAddress;
    message.subject = window.txtSubject->text();
    message.noteText = window.txtDetails->toPlainText();
    MailService& service = TheMailService();
    if (!service.StartSend(message, [](bool accepted) { singleSendEnded(accepted); })) {
        window.setPanelText(1, QStringLiteral("ERROR - cant Send"));
        logFailure(message.recipAddress, service.lastError());
        return;
    }
    gSingleSend = SingleSend{message.recipAddress, &window};
    platform::busy().begin();
}

void MailSendChecked(frmMain& window) {
    if (anySendRunning() || refusedForNoMessage(window)) return;
    const QString subject = window.txtSubject->text();
    if (subject.trimmed().toUpper().endsWith(QLatin1String(".TXT"))) {
        platform::prompts().message(QStringLiteral("You left the .TXT extension on the subject line !!"));
        return;
    }
    // What the user confirms is what is sent.
    QStringList addresses;
    for (int i = 0; i < window.lvContacts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = window.lvContacts->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) addresses.append(RecipientAddress(item->text(0)));
    }
    const QString body = window.txtDetails->toPlainText();
    QPointer<frmMain> alive(&window);
    if (platform::prompts().message(QStringLiteral("Send Emails to ") + countText(int(addresses.size())) +
                                        QStringLiteral(" recipients?"),
                                    MsgButtons::YesNo, MsgIcon::None,
                                    QStringLiteral("Sending Multiple Emails")) != MsgAnswer::Yes)
        return;
    // The box ran events: the window may be gone, or another send begun.
    if (!alive || anySendRunning()) return;
    gBulkSend = std::make_unique<BulkSend>(window, addresses, subject, body);
    gBulkSend->start(); // may finish at once, deleting it
}

void InstallMailCommands() {
    gMailCommands.connect = [](frmMain& w) { MailConnect(w); };
    gMailCommands.signOff = [](frmMain& w) { MailSignOff(w); };
    gMailCommands.send = [](frmMain& w) { MailSend(w); };
    gMailCommands.sendChecked = [](frmMain& w) { MailSendChecked(w); };
    gMailCommands.signOffQuietly = []() { MailSignOffQuietly(); };
    gMailCommands.afterSignOn = [](std::function<void()> then) { MailAfterSignOn(std::move(then)); };
    gMailCommands.windowGone = [](frmMain& w) {
        if ((gBulkSend && gBulkSend->reportsTo(w)) || (gSingleSend && gSingleSend->window == &w))
            StopSending(true);
    };
}

} // namespace tovik
