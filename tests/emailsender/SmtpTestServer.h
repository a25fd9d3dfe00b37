// A small SMTP server on 127.0.0.1 for the tests of the mail service: plain text, any number of
// connections at once, served on its own thread so that the client can talk to it from any thread. It
// checks AUTH PLAIN and LOGIN against one user name and password, can refuse chosen recipients or a
// message, can quote what it was sent in its refusals, can be slow or stall, and records every line it
// receives and every message it accepts.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace tovik::test {

struct SmtpTestMessage {
    QString mailFrom;   // inside the <> of MAIL FROM
    QStringList rcptTo; // inside the <> of each accepted RCPT TO
    QByteArray data;    // the message as sent, dot-stuffing undone, lines ended by CR LF
    QByteArray header(const QByteArray& name) const; // a header's value, folded lines joined; "" if none
    QByteArray body() const;                         // everything after the blank line
};

class SmtpTestServer {
public:
    SmtpTestServer();
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    bool listening() const { return m_port != 0; }
    quint16 port() const { return m_port; }

    // Set before the client connects.
    void setCredentials(const QString& user, const QString& password);
    void setOfferAuth(bool offer); // advertise AUTH in the EHLO reply (default on)
    // The mechanisms the EHLO reply offers, "PLAIN LOGIN" by default. CRAM-MD5 gets a challenge, but
    // its answer is never accepted.
    void setAuthMechanisms(const QByteArray& mechanisms);
    void rejectRecipient(const QString& address); // answer its RCPT TO with 550
    // Answers each MAIL FROM only after ms milliseconds, so every message takes at least that long.
    void setMailFromDelay(int ms);
    // Never answers the nth MAIL FROM it receives (counted from 1 over its whole life; 0: none): that
    // connection hangs until the client gives up on it.
    void stallAtMailFrom(int n);
    // From now on the server answers nothing, as one that has hung: a new connection gets no greeting,
    // and the next line on an open one is recorded but never answered.
    void setSilent(bool silent);
    // Answers QUIT only after ms milliseconds.
    void setQuitDelay(int ms);
    // Answers the end of the nth message's data (the line ".", counted from 1 over its whole life; 0:
    // none) only after ms milliseconds. The message counts as received when the "." comes, as a real
    // server delivers it even when the client goes before the answer.
    void delayEndOfData(int n, int ms);
    // Refuses the nth message (counted as delayEndOfData counts) at the end of its data with
    // "554 5.7.1 Message refused"; it is not received.
    void refuseEndOfData(int n);

    // Where the server quotes what the client sent in a refusal, as some servers do.
    enum class Quote {
        None,
        // Every sign-on is refused: "535-5.7.8 Authentication failed for input below", then
        // "535-5.7.8 [<line>]" for each line the client sent after AUTH, the last one "535 5.7.8 [...]".
        AuthLines,
        // The last line the client sends in a sign-on is answered as an unknown command:
        // 500 Error: command "<line>" not recognized
        UnknownCommand,
        // Every message is refused at the end of its data: "554 5.7.1 Message refused: [<its first 600
        // characters, each line end a blank>]".
        MessageText,
    };
    enum class QuoteForm { AsSent, UpperCase, LowerCase, First20Characters };
    void quoteInRefusals(Quote where, QuoteForm form = QuoteForm::AsSent);

    std::vector<SmtpTestMessage> messages() const;
    QStringList received() const; // every command line received, in order, AUTH data included
    int authFailures() const;
    int connections() const;     // accepted so far
    int openConnections() const; // not yet closed by either side
    // Connections the client closed while the server still held back its answer.
    int closedBeforeTheAnswer() const;
    // How many received command lines start with prefix (any case).
    int receivedCount(const QString& prefix) const;
    // True once a received line starts with prefix (any case); false after timeoutMs.
    bool waitForLine(const QString& prefix, int timeoutMs = 5000) const;

private:
    struct Client;
    void run();
    void serve(Client& c);
    void handleLine(Client& c, const QByteArray& line);
    void handleBuffered(Client& c);
    bool checkPlain(const QByteArray& base64) const;
    QByteArray quoted(const QByteArray& text) const;
    static void reply(Client& c, const QByteArray& text);

    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;

    mutable std::mutex m_mutex;
    QString m_user = QStringLiteral("user");
    QString m_password = QStringLiteral("secret");
    bool m_offerAuth = true;
    QByteArray m_mechanisms = "PLAIN LOGIN";
    Quote m_quote = Quote::None;
    QuoteForm m_quoteForm = QuoteForm::AsSent;
    int m_mailFromDelayMs = 0;
    int m_stallAt = 0;
    bool m_silent = false;
    int m_quitDelayMs = 0;
    int m_delayedEndOfData = 0;
    int m_endOfDataDelayMs = 0;
    int m_refusedEndOfData = 0;
    int m_endsOfData = 0;
    int m_closedBeforeTheAnswer = 0;
    int m_mailFroms = 0;
    int m_open = 0;
    QStringList m_rejected;
    std::vector<SmtpTestMessage> m_messages;
    QStringList m_received;
    int m_authFailures = 0;
    int m_connections = 0;
};

} // namespace tovik::test
