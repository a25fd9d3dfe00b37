#include "modSignOn.h"

#include "MailService.h"
#include "Platform.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "modConfig.h"
#include "modEmail.h"
#include "modLog.h"
#include "modSend.h"

#include <QPointer>
#include <QPushButton>
#include <utility>

namespace tovik {

namespace {

bool gSignOnWaiting = false;        // MailConnect is inside the mail service's SignOn
std::function<void()> gAfterSignOn; // what waits for that sign-on to return

// After a sign-off, the next Connect asks for the password again: none is left in memory or in the
// login dialog.
void forgetPassword() {
    gPassword.clear();
    frmLogin::ForgetPassword();
}

// Shows and logs how the sign-on ended.
void signOnEnded(frmMain* window, bool signedOn) {
    MailService& service = TheMailService();
    if (!signedOn) {
        // The reason goes after the words, so that the user sees what to fix; it never holds the password.
        if (window) window->setPanelText(1, QStringLiteral("ERROR - cant Connect: ") + service.lastError());
        LogMessage(QStringLiteral("Sign on failed: ") + service.lastError());
        return;
    }
    if (!window) {
        service.SignOff();
        return;
    }
    window->cmdSend->setEnabled(true);
    // The instructions letter stays off the lists, whether chosen before or after the sign-on.
    window->cmdSendChecked->setEnabled(!window->instructionsLetterChosen());
    window->cmdConnect->setEnabled(false);
    window->cmdSignOff->setEnabled(true);
    window->setPanelText(1, QStringLiteral("Connected .... ? "));
}

} // namespace

void MailConnect(frmMain& window) {
    if (IsBulkSendRunning() || TheMailService().isSending() || TheMailService().isSigningOn()) return;
    window.setPanelText(1, QStringLiteral("Trying to Connect..."));
    gPassword.clear();
    gUserName.clear();
    frmLogin::instance(&window)->exec();

    if (gPassword.isEmpty() || gUserName.isEmpty()) {
        platform::prompts().message(
            QStringLiteral("Please enter your  username and password to connect to the internet"));
        return;
    }

    MailService& service = TheMailService();
    bool signedOn;
    // The window's events run while the sign-on waits: it may be closed meanwhile.
    QPointer<frmMain> alive(&window);
    {
        BusyCursor busy;
        service.setSettings(ReadMailSettings(gIniFile));
        gSignOnWaiting = true;
        signedOn = service.SignOn(gUserName, gPassword);
        gSignOnWaiting = false;
    }
    signOnEnded(alive, signedOn);
    // The program's end, asked for while the sign-on waited, comes now that nothing of it is left.
    if (gAfterSignOn) std::exchange(gAfterSignOn, nullptr)();
}

void MailAfterSignOn(std::function<void()> then) {
    if (!then) return;
    if (gSignOnWaiting)
        gAfterSignOn = std::move(then);
    else
        then();
}

void MailSignOff(frmMain& window) {
    // A send under way ends first, cut where it is, with its audit line and closing message.
    StopSending(false);
    {
        BusyCursor busy;
        TheMailService().SignOff();
        forgetPassword();
        window.cmdConnect->setEnabled(true);
        window.cmdSendChecked->setEnabled(false);
    }
    window.cmdSignOff->setEnabled(false);
}

void MailSignOffQuietly() {
    StopSending(true);
    TheMailService().SignOff();
    forgetPassword();
}

} // namespace tovik
