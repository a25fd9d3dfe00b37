// Dialling a contact through a voice modem on a serial port, and the two time routines of the call
// clock. The serial port is the call window's MSComm1 (a QSerialPort); the modem speaks AT commands.
#pragma once

#include "ContactRecord.h"

#include <QString>
#include <QTime>

namespace tovik {

class frmPhoneCall;

// False while a call is dialled or held; the call windows' hang-up, cancel and done buttons set it,
// which ends the wait for the modem and closes the call window on its next clock tick.
extern bool gCallCancelled;
// "NOT SET" until the call clock starts, then the start time "hh:mm:ss".
extern QString gCallStartTime;
// Longest wait for the modem's "OK" after the dial command, in milliseconds.
extern int gModemReplyTimeoutMs;

// The whole dialling sequence for one number as typed in a phone field; the contact is the one the
// call is for, and the call window names it by shownName (its KnownAs when empty) from the moment it
// is loaded, so also when the dial fails and the user talks all the same. All are taken as copies: the
// wait for the modem pumps events, and a click in the main window meanwhile may change the current
// contact or the contact table.
void PhoneContact(QString number, ContactRecord contact, QString shownName = QString());
// The characters "0" to "9" of the text, in order.
QString GetDigitsOnly(const QString& text);
// The modem's serial port number from phone/modemPort of gIniFile, asked for (and stored) when it is
// missing; 0 when there is none.
int GetModemCommPort();
// The serial device of a port number: phone/modemDevice of gIniFile when set, else /dev/ttyS<n-1>
// (port 1 is the first serial port). "" for a port below 1.
QString ModemDevicePath(int port);
// Opens the port on the call window's MSComm1, dials and waits for the modem's "OK". The result is
// the description of the last port or transfer error met ("" when none).
QString DialModem(const QString& digits, frmPhoneCall* window);
// Sends the hang-up command through the window's MSComm1 and closes its port; never fails.
void HangUpModem(frmPhoneCall* window);
// Elapsed time between two "hh:mm:ss" texts, as a time of day.
QTime GetTimeDifference(const QString& start, const QString& end);
// "hh:mm:ss", 24-hour clock.
QString FormatHMS(const QTime& value);

} // namespace tovik
