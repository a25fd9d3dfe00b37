// Sending from the main window: one message to the address in the To box, or one message to each
// ticked recipient with confirmation, progress, a program-log line per recipient and an audit line.
#pragma once

#include <QString>

namespace tovik {

class frmMain;

// The address of a recipient line: the text after its first comma, trimmed; a line without a comma
// is the address alone. When only the text before the comma is an address (an entry typed as
// "email,name", as the group-list editor asks), that text.
QString RecipientAddress(const QString& line);

// "Send": one message to the whole text of the To box. A failure shows "ERROR - cant Send" in the
// status bar and is logged.
void MailSend(frmMain& window);
// "Send to Checked Recipients". The audit line and the closing message count the messages the server
// took; recipients it refused are logged one by one and counted in the closing message.
void MailSendChecked(frmMain& window);
// True while a bulk send runs. It pumps window events; the other mail commands do nothing meanwhile.
bool IsBulkSendRunning();

// Fills frmMain's mail command hooks with the routines of this module and of modSignOn.
void InstallMailCommands();

} // namespace tovik
