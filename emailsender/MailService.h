// The mail service of the email program: sign-on to an SMTP server and sending one plain-text message
// at a time, through libcurl. The server is named in email.ini (section "smtp"). The connection is
// encrypted with TLS and the server's certificate checked; only a server on this computer (loopback)
// may be spoken to without TLS. The password lives only in the connection handle while signed on:
// never written to a file or a log.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace tovik {

enum class MailSecurity {
    StartTls, // plain connection upgraded with STARTTLS before anything else is said
    Tls,      // TLS from the first byte (smtps)
    None      // no encryption: loopback servers only
};

struct MailSettings {
    QString server; // host name or IP address
    int port = 0;   // 0: 587 for StartTls, 465 for Tls, 25 for None
    MailSecurity security = MailSecurity::StartTls;
    QString sender; // the From and envelope address; the user name when empty
    QString caFile; // certificate authorities (PEM) to trust besides the system's, for a private CA
    int timeoutSeconds = 60;
};

// Section "smtp" of the file: server, port, security ("starttls", "tls" or "none", any case; anything
// else reads as starttls), sender, cafile, timeout (seconds).
MailSettings ReadMailSettings(const QString& iniFile);

// "localhost" and loopback IP addresses (127.0.0.0/8, ::1).
bool IsLoopbackHost(const QString& host);

// An address that can go into the envelope as it stands: local part "@" domain, printable, without
// blanks and without the characters that would end or split an address ("<>,;:\"()[]\\").
bool IsUsableMailAddress(const QString& address);

struct MailMessage {
    QString recipAddress;
    QString recipDisplayName;
    QString subject;
    QString noteText; // plain text; line ends of any kind
};

// The message as it goes to the server: headers, a blank line and the body, every line ended by CR LF.
// Header texts lose their line breaks; non-ASCII header text is encoded; a body that is not short-lined
// ASCII goes as base64 UTF-8.
QByteArray BuildMailText(const QString& sender, const MailMessage& message, const QDateTime& date,
                         const QString& messageId);

// What the sign-on saw of authentication.
struct MailAuthWatch {
    bool sent = false;     // AUTH was sent ...
    bool accepted = false; // ... and the server answered 235
};

class MailService {
public:
    MailService();
    ~MailService();
    MailService(const MailService&) = delete;
    MailService& operator=(const MailService&) = delete;

    void setSettings(const MailSettings& settings) { m_settings = settings; }
    const MailSettings& settings() const { return m_settings; }

    // Signs off first, then connects and authenticates. Succeeds only when the server asked for and
    // accepted the user name and password: a server that offers no authentication is refused too.
    bool SignOn(const QString& userName, const QString& password);
    // Ends the sign-on and forgets the password. Never fails.
    void SignOff();
    bool isSignedOn() const { return m_curl != nullptr; }
    // Identifies the present sign-on; 0 while signed off.
    int SessionID() const { return isSignedOn() ? m_sessionId : 0; }
    // Whether the address can be sent to (IsUsableMailAddress).
    bool ResolveName(const QString& address);
    // Sends one message to its one recipient. False, with lastError(), when not signed on, the
    // address is not usable or the server refuses the message.
    bool Send(const MailMessage& message);
    // Why the last SignOn, ResolveName or Send failed. Never holds the password.
    QString lastError() const { return m_lastError; }

private:
    bool fail(const QString& reason);
    bool failTransfer(int code);
    bool checkSettings(const QString& userName);

    MailSettings m_settings;
    void* m_curl = nullptr; // CURL*, kept between sends so the connection is reused; holds the password
    QString m_sender;
    int m_sessionId = 0;
    QString m_lastError;
    char m_errorBuffer[256] = {}; // libcurl's detail of the last failure
    MailAuthWatch m_auth;
};

// The one mail service of the program.
MailService& TheMailService();

} // namespace tovik
