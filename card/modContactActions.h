// Actions on a contact's addresses: writing an e-mail in the desktop's mail program, visiting a web
// site in the browser, and dialling a phone number through the modem.
#pragma once

#include <QString>

class QWidget;

namespace tovik {

// Mails the current contact's preferred address (work, else home); tells the user when it has none.
void EmailCurrentContact();
// Opens the current contact's preferred web site (work, else home); tells the user when it has none.
void VisitCurrentContactWebsite();
// The action of the card's small button at index beside a phone, e-mail or web field of window.
void ContactFieldAction(QWidget* window, int index);

// The mailto: address for a mail address as typed: "mailto:" and the address percent-encoded, so that
// no text of it can add headers or parameters. "mailto:" alone for an empty address.
QString MailToAddress(const QString& address);
// Opens a web address from contact data, only as http(s), as CheckWebAddress gives it: "http://" is
// put in front of an address without a scheme, what an address cannot hold raw is percent-encoded;
// anything else is refused and the box says why. Nothing happens for an empty text.
void OpenContactWebsite(const QString& address);

} // namespace tovik
