// The mail service of the email program: sign-on to an SMTP server and sending one plain-text message
// at a time, through libcurl. The server is named in email.ini (section "smtp"). The connection is
// encrypted with TLS and the server's certificate checked; only a server on this computer (loopback)
// may be spoken to without TLS. The password lives only in the connection handle and in the list of
// texts hidden from the server's replies while signed on: never written to a file or a log.
//
// A message travels on a worker thread, so that a slow or stalled server never holds up the window;
// everything else, the result included, happens on the thread that owns the service.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class QObject;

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

// A line of a server's reply with what the client sent hidden, before it is kept anywhere: every
// occurrence of each of secrets, and every run of kHiddenRunLength or more characters that occurs in
// one of sentTexts, becomes "[hidden]", letter case ignored. The reply code and the enhanced status
// code at the start of the line stay, as do the server's other words. Linear in the length of
// sentTexts, so a message of several MB costs one pass.
constexpr qsizetype kHiddenRunLength = 8;
QByteArray HideSentText(QByteArrayView line, const QList<QByteArray>& secrets,
                        const QList<QByteArrayView>& sentTexts);

// What the conversation showed: the sign-on's authentication and the server's last refusal, and what
// a reply must not bring back.
struct MailConversation {
    bool sent = false;      // AUTH was sent ...
    bool accepted = false;  // ... and the server answered 235
    QByteArray lastRefusal; // the last whole reply with a 4xx or 5xx code, its lines joined by blanks
    QByteArray replyLines;  // the lines so far of a refusal of several lines
    // Hidden in every reply, kept while signed on, as libcurl authenticates again on a new connection:
    QList<QByteArray> secrets;     // the user name and the password
    QList<QByteArray> credentials; // their base64 forms (AUTH PLAIN, AUTH LOGIN) and every line sent in
                                   // an AUTH exchange; runs of them are hidden too, as a reply may cut one
    bool inAuth = false;           // AUTH was said and the server has not given its final answer
    QByteArrayView message;        // the message of the send under way: hidden from replies ...
    bool dataSaid = false;         // ... once DATA has been said
    // Empties secrets and credentials, overwriting them first.
    void forgetSecrets();
};

class MailService {
public:
    MailService();
    ~MailService();
    MailService(const MailService&) = delete;
    MailService& operator=(const MailService&) = delete;

    void setSettings(const MailSettings& settings) { m_settings = settings; }
    const MailSettings& settings() const { return m_settings; }

    // Signs off first, then connects and authenticates. The conversation runs on a worker thread while
    // this thread's events go on, so the window keeps working while the server is slow; the call
    // returns when the sign-on is over. Succeeds only when the server asked for and accepted the user
    // name and password: a server that offers no authentication is refused too.
    bool SignOn(const QString& userName, const QString& password);
    // Stops a message on its way (its done is not called), ends the sign-on and forgets the password.
    // Says QUIT, but waits for a server that does not answer it only about a second. Called while a
    // SignOn waits, it cuts that sign-on, which then fails. Never fails.
    void SignOff();
    bool isSignedOn() const { return m_curl != nullptr; }
    // True while SignOn waits for the server.
    bool isSigningOn() const;
    // Identifies the present sign-on; 0 while signed off.
    int SessionID() const { return isSignedOn() ? m_sessionId : 0; }
    // Whether the address can be sent to (IsUsableMailAddress).
    bool ResolveName(const QString& address);
    // Starts sending one message to its one recipient and returns at once. done runs later, from this
    // thread's event loop and never from inside this call, with true when the server accepted the
    // message; otherwise lastError() says why not. False, with lastError() and without done, when not
    // signed on, another message is on its way or the address is not usable. The per-message time-out
    // of the settings applies.
    bool StartSend(const MailMessage& message, std::function<void(bool accepted)> done);
    bool isSending() const { return m_transfer != nullptr; }
    // Stops the message on its way: its connection is cut, so a stalled server cannot hold it up, and
    // done is not called. A message the server already has whole gets about a second for its answer
    // first. True when the server accepted the message; false when it had not (lastError() says so) or
    // no message was on its way.
    bool StopSend();
    // Worker threads of all mail services that were started and are not yet joined. None may be left
    // when the program ends.
    static int runningWorkers();
    // Why the last SignOn, ResolveName or send failed. Never holds the password.
    QString lastError() const { return m_lastError; }

    struct Transfer;
    struct ConnectionWatch;
    struct WorkerEnd;

private:
    bool fail(const QString& reason);
    bool failTransfer(int code);
    bool checkSettings(const QString& userName);
    void transferEnded(quint64 id);
    bool endTransfer(Transfer& transfer);
    int performWhileEventsRun(void* curl);
    void closeConnection(void* curl);
    void cutUntilEnded(WorkerEnd& end);

    MailSettings m_settings;
    void* m_curl = nullptr; // CURL*, kept between sends so the connection is reused; holds the password
    QString m_sender;
    int m_sessionId = 0;
    std::shared_ptr<WorkerEnd> m_signOn; // the sign-on's worker, while SignOn runs
    bool m_signOnCut = false;            // SignOff came while SignOn waited
    QString m_lastError;
    char m_errorBuffer[256] = {};             // libcurl's detail of the last failure
    MailConversation m_conversation;          // written by the worker, read once it has been joined
    std::unique_ptr<ConnectionWatch> m_watch; // the connection's sockets, to cut a transfer
    std::unique_ptr<Transfer> m_transfer;     // the message on its way
    quint64 m_transfers = 0;
    std::unique_ptr<QObject> m_mailbox; // receives the worker's word that a transfer has ended
};

// The one mail service of the program.
MailService& TheMailService();

} // namespace tovik
