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

namespace tovik {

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
        signedOn = service.SignOn(gUserName, gPassword);
    }
    if (!signedOn) {
        if (alive) alive->setPanelText(1, QStringLiteral("ERROR - cant Connect"));
        LogMessage(QStringLiteral("Sign on failed: ") + service.lastError());
        return;
    }
    if (!alive) {
        service.SignOff();
        return;
    }
    window.cmdSend->setEnabled(true);
    window.cmdSendChecked->setEnabled(true);
    window.cmdConnect->setEnabled(false);
    window.cmdSignOff->setEnabled(true);
    window.setPanelText(1, QStringLiteral("Connected .... ? "));
}

void MailSignOff(frmMain& window) {
    // A send under way ends first, cut where it is, with its audit line and closing message.
    StopSending(false);
    {
        BusyCursor busy;
        TheMailService().SignOff();
        window.cmdConnect->setEnabled(true);
        window.cmdSendChecked->setEnabled(false);
    }
    window.cmdSignOff->setEnabled(false);
}

void MailSignOffQuietly() {
    StopSending(true);
    TheMailService().SignOff();
}

} // namespace tovik
