// Sending from the main window: one message to the address in the To box, or one message to each
// ticked recipient with confirmation, progress, a program-log line per recipient and an audit line.
// Messages travel on the mail service's worker, one at a time; the window stays usable meanwhile.
#pragma once

#include <QString>

namespace tovik {

class frmMain;

// The address of a recipient line: the text after its first comma, trimmed; a line without a comma
// is the address alone. When only the text before the comma is an address (an entry typed as
// "email,name", as the group-list editor asks), that text.
QString RecipientAddress(const QString& line);

// "Send": one message to the whole text of the To box. A failure shows "ERROR - cant Send" in the
// status bar and is logged. Does nothing while another message is on its way.
void MailSend(frmMain& window);
// "Send to Checked Recipients". The ticked recipients, the subject and the body are taken when the
// question is asked, and the send goes to exactly those, whatever is chosen in the window meanwhile.
// The audit line and the closing message count the messages the server took; recipients it refused
// are logged one by one and counted in the closing message. Does nothing while a send runs.
void MailSendChecked(frmMain& window);
// True from the confirmation of a bulk send until its audit line is written.
bool IsBulkSendRunning();
// Ends any send at once, cutting the message on its way, which counts only if the server accepts it: one
// the server has whole gets about a second for its answer first. A bulk send writes its audit line;
// unless the program or its window is going (programEnding), it also shows its closing message.
void StopSending(bool programEnding);

// Fills frmMain's mail command hooks with the routines of this module and of modSignOn.
void InstallMailCommands();

} // namespace tovik
