#include "modContactActions.h"

#include "Platform.h"
#include "modContacts.h"
#include "modHTMLView.h"
#include "modModem.h"
#include "modString.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QUrl>
#include <QWidget>

namespace tovik {

namespace {

// The text of a box on the window by control name; "" when it is missing.
QString boxText(QWidget* window, const QString& name) {
    if (!window) return QString();
    QWidget* w = window->findChild<QWidget*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return QString();
}

// The contact the call window names: the table's current element, or the working copy when the
// current index names no contact (element 0 is the file's header).
const ContactRecord& contactToCall() {
    if (gCurrentIndex >= 1 && gCurrentIndex <= gNumContacts && gCurrentIndex < gContacts.size())
        return std::as_const(gContacts)[gCurrentIndex];
    return gCurrentContact;
}

void dialBox(QWidget* window, int phoneIndex) {
    // The call window names the contact as the card shows it: a contact that Add made has its name
    // only there until the card saves it, and a saved one may be renamed there, unsaved. The call is
    // written for the contact as the table holds it (a new one's with the card's save).
    PhoneContact(boxText(window, QStringLiteral("txtPhone_%1").arg(phoneIndex)), contactToCall(),
                 boxText(window, QStringLiteral("txtKnownAs")));
}

} // namespace

QString MailToAddress(const QString& address) {
    return QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(address, "@"));
}

void OpenContactWebsite(const QString& address) {
    if (address.isEmpty()) return;
    const WebAddress web = CheckWebAddress(address);
    if (web.url.isEmpty()) {
        platform::prompts().message(web.refusal + QStringLiteral(": '") + address + QLatin1Char('\''),
                                    MsgButtons::OK, MsgIcon::Information,
                                    QStringLiteral("Cant visit website"));
        return;
    }
    RunProgram(web.url.toString(QUrl::FullyEncoded), false, QString());
}

void EmailCurrentContact() {
    const QString address = GetContactEmail(gCurrentContact);
    if (!address.isEmpty()) {
        RunProgram(MailToAddress(address), false, QString());
        return;
    }
    platform::prompts().message(gCurrentContact.KnownAs + QStringLiteral(" does not have an email "),
                                MsgButtons::OK, MsgIcon::Information, QStringLiteral("No Email address"));
}

void VisitCurrentContactWebsite() {
    const QString site = GetContactWebsite(gCurrentContact);
    if (!site.isEmpty()) {
        OpenContactWebsite(site);
        return;
    }
    platform::prompts().message(gCurrentContact.KnownAs +
                                    QStringLiteral(" does not have a web address to visit"),
                                MsgButtons::OK, MsgIcon::Information, QStringLiteral("No Webpage entered"));
}

void ContactFieldAction(QWidget* window, int index) {
    switch (index) {
    case 1: // work e-mail, as the box holds it
        RunProgram(MailToAddress(boxText(window, QStringLiteral("txtEmail_0"))), false, QString());
        break;
    case 2: // home web site
        OpenContactWebsite(boxText(window, QStringLiteral("txtWebsite_1")));
        break;
    case 9: // the contact's preferred address, not the home box
        EmailCurrentContact();
        break;
    case 10: // work web site
        OpenContactWebsite(boxText(window, QStringLiteral("txtWebsite_0")));
        break;
    // Every phone button dials the box it stands beside.
    case 11:
        dialBox(window, 0);
        break;
    case 12:
        dialBox(window, 6);
        break;
    case 13:
        dialBox(window, 5);
        break;
    case 14:
        dialBox(window, 4);
        break;
    case 15:
        dialBox(window, 3);
        break;
    case 16:
        dialBox(window, 2);
        break;
    case 17:
        dialBox(window, 1);
        break;
    default:
        break;
    }
}

} // namespace tovik
