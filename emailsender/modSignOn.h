// Connect and Sign Off of the main window: the login dialog, the sign-on to the mail server and the
// states of the connect and send buttons.
#pragma once

#include <functional>

namespace tovik {

class frmMain;

// Asks for the user name and password in the login dialog and, when both were given, signs on to the
// server named in email.ini. Success enables the send buttons and Sign Off and disables Connect; a
// refused sign-on leaves the buttons alone, shows "ERROR - cant Connect: " and why, and logs why.
void MailConnect(frmMain& window);
// Stops a send under way (StopSending), signs off, whatever the server says, forgets the password
// (gPassword and the login dialog's box) and returns the buttons to the not-connected state; "Send"
// keeps its enabled state.
void MailSignOff(frmMain& window);
// Stops a send under way without a closing message, then signs off and forgets the password as
// MailSignOff does, without touching the main window, for the program's close. Never fails.
void MailSignOffQuietly();
// Runs then now, or, while MailConnect waits for its sign-on, once that sign-on has returned, its
// worker joined and its result shown and logged. A later call replaces a then still waiting.
void MailAfterSignOn(std::function<void()> then);

} // namespace tovik
