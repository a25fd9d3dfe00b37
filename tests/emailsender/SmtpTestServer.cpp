/*
 * Runs a loopback SMTP server on its own thread. The constructor binds a port the system picks and
 * starts run, which polls the listener and every client socket, sleeping at most 20 ms each time.
 * Bytes from a client pass through serve into that client's buffer. handleBuffered splits them
 * into CR LF lines, and handleLine acts on each line according to the client's state, answering
 * through reply or holding the answer until a deadline that run checks after every poll. Settings
 * and records sit in fields guarded by m_mutex, so the test thread can change or read them while
 * the server works; each Client is touched only by the server thread.
 */
#include "SmtpTestServer.h"

#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <fcntl.h>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace tovik::test {

// Per-connection state. It lives in run's vector and is used only on the server thread, so it
// needs no lock.
struct SmtpTestServer::Client {
    // Command parses SMTP commands; Data collects message lines until "."; each of the other
    // states expects the client's next line of a sign-on.
    enum class State { Command, Data, AuthPlain, LoginUser, LoginPassword, CramMd5 };
    int fd = -1;
    // Bytes received but not yet split into lines; an unfinished line stays here until its CR LF
    // arrives.
    QByteArray in;
    State state = State::Command;
    bool authenticated = false;
    QByteArray loginUser;
    QList<QByteArray> authLines; // what the client sent after AUTH in the sign-on under way
    SmtpTestMessage message;
    // Set when a send or receive fails, when the peer hangs up or after an undelayed QUIT; run
    // closes and drops the client at the end of its pass.
    bool closing = false;
    // A reply held back until heldUntil; lines that come meanwhile wait in `in`.
    std::optional<QByteArray> heldReply;
    std::chrono::steady_clock::time_point heldUntil;
    bool stalled = false; // no reply ever: the connection hangs
    // While this is true, handleBuffered hands no further lines to handleLine, so replies keep the
    // order of the commands.
    bool waiting() const { return stalled || heldReply.has_value(); }
};

QByteArray SmtpTestMessage::header(const QByteArray& name) const {
    // Only the part before the first blank line is searched; without a blank line the whole data
    // counts as headers.
    const qsizetype end = data.indexOf("\r\n\r\n");
    const QList<QByteArray> lines = data.left(end < 0 ? data.size() : end).split('\n');
    QByteArray value;
    bool inHeader = false;
    // Once the header is found, each following line that starts with a space or tab is appended
    // without its first character; the first other line ends the search, so only the first
    // matching header counts. Example: "Subject: a" then " b" gives "ab".
    for (QByteArray line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (inHeader && (line.startsWith(' ') || line.startsWith('\t'))) {
            value += line.mid(1);
            continue;
        }
        if (inHeader) break;
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines with nothing before the colon; the name is compared without regard
        // to case.
        if (colon > 0 && line.left(colon).compare(name, Qt::CaseInsensitive) == 0) {
            inHeader = true;
            value = line.mid(colon + 1).trimmed();
        }
    }
    return value;
}

QByteArray SmtpTestMessage::body() const {
    const qsizetype end = data.indexOf("\r\n\r\n");
    // The 4 skips the CR LF CR LF itself; with no blank line the body is empty, not the whole
    // data.
    return end < 0 ? QByteArray() : data.mid(end + 4);
}

// On any failure the listener is -1 and m_port stays 0, so listening() is false and no thread
// starts.
SmtpTestServer::SmtpTestServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0) return;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port; getsockname then reads back which one it is.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(m_listener);
        m_listener = -1;
        return;
    }
    m_port = ntohs(addr.sin_port);
    // The thread starts only after m_port is set, so port() is final before any client can
    // connect.
    m_thread = std::thread([this]() { run(); });
}

SmtpTestServer::~SmtpTestServer() {
    // The join must come before the listener is closed, because run keeps polling it until it
    // returns.
    m_stop = true;
    if (m_thread.joinable()) m_thread.join(); // the loop looks at m_stop every 20 ms
    if (m_listener >= 0) ::close(m_listener);
}

void SmtpTestServer::setCredentials(const QString& user, const QString& password) {
    std::lock_guard lock(m_mutex);
    m_user = user;
    m_password = password;
}

void SmtpTestServer::setOfferAuth(bool offer) {
    std::lock_guard lock(m_mutex);
    m_offerAuth = offer;
}

void SmtpTestServer::setAuthMechanisms(const QByteArray& mechanisms) {
    std::lock_guard lock(m_mutex);
    m_mechanisms = mechanisms;
}

void SmtpTestServer::quoteInRefusals(Quote where, QuoteForm form) {
    std::lock_guard lock(m_mutex);
    m_quote = where;
    m_quoteForm = form;
}

// Shapes any text a refusal quotes. It takes m_mutex itself, so callers must not hold the lock
// when they call it.
QByteArray SmtpTestServer::quoted(const QByteArray& text) const {
    std::lock_guard lock(m_mutex);
    switch (m_quoteForm) {
    case QuoteForm::UpperCase:
        return text.toUpper();
    case QuoteForm::LowerCase:
        return text.toLower();
    case QuoteForm::First20Characters:
        return text.left(20);
    case QuoteForm::AsSent:
        break;
    }
    return text;
}

void SmtpTestServer::rejectRecipient(const QString& address) {
    std::lock_guard lock(m_mutex);
    m_rejected.append(address);
}

void SmtpTestServer::setMailFromDelay(int ms) {
    std::lock_guard lock(m_mutex);
    m_mailFromDelayMs = ms;
}

void SmtpTestServer::stallAtMailFrom(int n) {
    std::lock_guard lock(m_mutex);
    m_stallAt = n;
}

void SmtpTestServer::setSilent(bool silent) {
    std::lock_guard lock(m_mutex);
    m_silent = silent;
}

void SmtpTestServer::setQuitDelay(int ms) {
    std::lock_guard lock(m_mutex);
    m_quitDelayMs = ms;
}

void SmtpTestServer::delayEndOfData(int n, int ms) {
    std::lock_guard lock(m_mutex);
    m_delayedEndOfData = n;
    m_endOfDataDelayMs = ms;
}

void SmtpTestServer::refuseEndOfData(int n) {
    std::lock_guard lock(m_mutex);
    m_refusedEndOfData = n;
}

int SmtpTestServer::closedBeforeTheAnswer() const {
    std::lock_guard lock(m_mutex);
    return m_closedBeforeTheAnswer;
}

int SmtpTestServer::openConnections() const {
    std::lock_guard lock(m_mutex);
    return m_open;
}

// received() returns a copy taken under the lock, so the count runs on a snapshot.
int SmtpTestServer::receivedCount(const QString& prefix) const {
    int n = 0;
    for (const QString& line : received())
        if (line.startsWith(prefix, Qt::CaseInsensitive)) ++n;
    return n;
}

std::vector<SmtpTestMessage> SmtpTestServer::messages() const {
    std::lock_guard lock(m_mutex);
    return m_messages;
}

QStringList SmtpTestServer::received() const {
    std::lock_guard lock(m_mutex);
    return m_received;
}

int SmtpTestServer::authFailures() const {
    std::lock_guard lock(m_mutex);
    return m_authFailures;
}

int SmtpTestServer::connections() const {
    std::lock_guard lock(m_mutex);
    return m_connections;
}

// Runs on the caller's thread, checking a fresh copy of the received lines every 10 ms until one
// matches or timeoutMs has passed.
bool SmtpTestServer::waitForLine(const QString& prefix, int timeoutMs) const {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        for (const QString& line : received())
            if (line.startsWith(prefix, Qt::CaseInsensitive)) return true;
        QThread::msleep(10);
    }
    return false;
}

// Loops because send may write only part of the bytes. MSG_NOSIGNAL keeps a vanished peer from
// raising SIGPIPE, and any failure marks the client closing instead.
void SmtpTestServer::reply(Client& c, const QByteArray& text) {
    const QByteArray bytes = text + "\r\n";
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::send(c.fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0) {
            c.closing = true;
            return;
        }
        done += n;
    }
}

// Decodes the PLAIN form "authzid NUL user NUL password" and needs exactly three parts; only user
// and password are compared. Example: "\0user\0secret" splits into "", "user" and "secret" and
// passes with the default credentials.
bool SmtpTestServer::checkPlain(const QByteArray& base64) const {
    const QList<QByteArray> parts = QByteArray::fromBase64(base64).split('\0');
    std::lock_guard lock(m_mutex);
    return parts.size() == 3 && parts[1] == m_user.toUtf8() && parts[2] == m_password.toUtf8();
}

// line comes without its CR LF; in data mode it is message text, otherwise a command or sign-on
// answer.
void SmtpTestServer::handleLine(Client& c, const QByteArray& line) {
    if (c.state == Client::State::Data) {
        if (line == ".") {
            c.state = Client::State::Command;
            int delayMs = 0;
            bool refused;
            Quote quote;
            {
                std::lock_guard lock(m_mutex);
                ++m_endsOfData;
                quote = m_quote;
                // The count grows with every ".", refused or not, so refuseEndOfData and
                // delayEndOfData number messages over the server's whole life. A refused message
                // is not stored; a delayed one is stored now, before its answer goes out.
                refused = m_endsOfData == m_refusedEndOfData || quote == Quote::MessageText;
                if (!refused) m_messages.push_back(c.message);
                if (m_endsOfData == m_delayedEndOfData) delayMs = m_endOfDataDelayMs;
            }
            QByteArray answer = refused ? "554 5.7.1 Message refused" : "250 2.0.0 Ok: queued";
            // Quoting the message replaces the plain refusal: its first 600 bytes, each CR LF
            // turned into a space, shaped by quoted.
            if (quote == Quote::MessageText) {
                QByteArray text = c.message.data.left(600);
                text.replace("\r\n", " ");
                answer = "554 5.7.1 Message refused: [" + quoted(text) + ']';
            }
            // Cleared before answering so the next message on this connection starts empty.
            c.message = SmtpTestMessage{};
            // run sends the held answer once heldUntil has passed; until then waiting() keeps
            // later lines unhandled in `in`.
            if (delayMs > 0) {
                c.heldReply = answer;
                c.heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
                return;
            }
            reply(c, answer);
            return;
        }
        // Undoes dot-stuffing: one leading dot is dropped, so "..x" is stored as ".x".
        c.message.data += (line.startsWith('.') ? line.mid(1) : line) + "\r\n";
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        // Every line outside data mode is recorded, sign-on lines included, even when silence then
        // keeps it unanswered.
        m_received.append(QString::fromUtf8(line));
        // Once stalled, waiting() keeps handleBuffered from passing this client any further line,
        // so the connection stays mute even if setSilent(false) follows.
        c.stalled = m_silent;
    }
    if (c.stalled) return;
    Quote quote;
    {
        std::lock_guard lock(m_mutex);
        quote = m_quote;
    }
    // Ends the sign-on after the client's last line; a quoting server refuses it in its own way.
    auto authResult = [&](bool ok) {
        c.state = Client::State::Command;
        // With AuthLines or UnknownCommand quoting, every sign-on fails whatever the credentials,
        // and it still counts in m_authFailures.
        ok = ok && quote != Quote::AuthLines && quote != Quote::UnknownCommand;
        c.authenticated = ok;
        if (!ok) {
            std::lock_guard lock(m_mutex);
            ++m_authFailures;
        }
        // Takes the sign-on's lines and leaves the list empty, so the next AUTH starts fresh.
        const QList<QByteArray> lines = std::exchange(c.authLines, {});
        if (quote == Quote::AuthLines) {
            reply(c, "535-5.7.8 Authentication failed for input below");
            // Each quoted line but the last begins "535-" and the last "535 ", which ends the
            // multi-line reply; two lines give one 535- line and one 535 line after the heading.
            for (qsizetype i = 0; i < lines.size(); ++i)
                reply(c, (i + 1 < lines.size() ? "535-5.7.8 [" : "535 5.7.8 [") + quoted(lines[i]) + ']');
        } else if (quote == Quote::UnknownCommand) {
            // Only the last line of the sign-on is quoted.
            reply(c, "500 Error: command \"" + quoted(lines.value(lines.size() - 1)) + "\" not recognized");
        } else {
            reply(c, ok ? "235 2.7.0 Authentication successful"
                        : "535 5.7.8 Authentication credentials invalid");
        }
    };
    switch (c.state) {
    case Client::State::AuthPlain:
        c.authLines.append(line);
        authResult(checkPlain(line));
        return;
    case Client::State::LoginUser:
        c.authLines.append(line);
        // The user name arrives in base64; it is kept decoded until the password line comes.
        c.loginUser = QByteArray::fromBase64(line);
        c.state = Client::State::LoginPassword;
        reply(c, "334 UGFzc3dvcmQ6");
        return;
    case Client::State::LoginPassword: {
        c.authLines.append(line);
        // Rebuilds the LOGIN pair as a PLAIN string with an empty authorization part, so both
        // mechanisms are checked by checkPlain in the same way.
        const QByteArray plain = '\0' + c.loginUser + '\0' + QByteArray::fromBase64(line);
        authResult(checkPlain(plain.toBase64()));
        return;
    }
    case Client::State::CramMd5:
        c.authLines.append(line);
        // Any CRAM-MD5 answer fails, whatever it contains.
        authResult(false);
        return;
    default:
        break;
    }
    // Commands match without regard to case; line keeps its case for addresses and AUTH data.
    const QByteArray upper = line.toUpper();
    // Returns the text between the first < and the next >, or an empty string when either is
    // missing; "MAIL FROM:<a@b>" gives "a@b".
    auto inBrackets = [&line]() {
        const qsizetype open = line.indexOf('<');
        const qsizetype close = line.indexOf('>', open + 1);
        return open < 0 || close < 0 ? QString() : QString::fromUtf8(line.mid(open + 1, close - open - 1));
    };
    if (upper.startsWith("EHLO")) {
        bool offer;
        QByteArray mechanisms;
        {
            std::lock_guard lock(m_mutex);
            offer = m_offerAuth;
            mechanisms = m_mechanisms;
        }
        reply(c, "250-tovik-test");
        // Without the AUTH line the reply is two lines; the last uses "250 " to end it.
        if (offer) reply(c, "250-AUTH " + mechanisms);
        reply(c, "250 8BITMIME");
    } else if (upper.startsWith("HELO")) {
        reply(c, "250 tovik-test");
    } else if (upper.startsWith("AUTH PLAIN")) {
        // 10 is the length of "AUTH PLAIN". Credentials on the same line are checked at once;
        // otherwise "334 " asks for them on the next line.
        const QByteArray rest = line.mid(10).trimmed();
        if (rest.isEmpty()) {
            c.state = Client::State::AuthPlain;
            reply(c, "334 ");
        } else {
            c.authLines.append(rest);
            authResult(checkPlain(rest));
        }
    } else if (upper.startsWith("AUTH LOGIN")) {
        c.state = Client::State::LoginUser;
        reply(c, "334 VXNlcm5hbWU6");
    } else if (upper.startsWith("AUTH CRAM-MD5")) {
        c.state = Client::State::CramMd5;
        reply(c, "334 " + QByteArray("<1896.697170952@tovik-test>").toBase64());
    } else if (upper.startsWith("MAIL FROM:")) {
        // Refused until a sign-on has succeeded on this connection, so a client that skips AUTH,
        // for example because none was offered, gets 530.
        if (!c.authenticated) {
            reply(c, "530 5.7.0 Authentication required");
            return;
        }
        // A new MAIL FROM drops the recipients and data of any earlier transaction.
        c.message = SmtpTestMessage{};
        c.message.mailFrom = inBrackets();
        int delayMs;
        {
            std::lock_guard lock(m_mutex);
            // Counted over the server's whole life and every connection, and only once signed on;
            // stallAtMailFrom(2) stalls the second such command even when it comes on a new
            // connection.
            ++m_mailFroms;
            c.stalled = m_mailFroms == m_stallAt;
            delayMs = m_mailFromDelayMs;
        }
        if (c.stalled) return;
        if (delayMs > 0) {
            c.heldReply = "250 2.1.0 Ok";
            c.heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
            return;
        }
        reply(c, "250 2.1.0 Ok");
    } else if (upper.startsWith("RCPT TO:")) {
        const QString to = inBrackets();
        bool rejected;
        {
            std::lock_guard lock(m_mutex);
            // Exact, case-sensitive match against the addresses given to rejectRecipient; a
            // rejected address is not added to the message.
            rejected = m_rejected.contains(to);
        }
        if (rejected) {
            reply(c, "550 5.1.1 No such user");
        } else {
            c.message.rcptTo.append(to);
            reply(c, "250 2.1.5 Ok");
        }
    } else if (upper == "DATA") {
        // From here lines, the closing "." included, are not recorded in received().
        c.state = Client::State::Data;
        reply(c, "354 End data with <CR><LF>.<CR><LF>");
    } else if (upper == "NOOP" || upper == "RSET") {
        // RSET also clears the sender and recipients gathered so far; NOOP keeps them.
        if (upper == "RSET") c.message = SmtpTestMessage{};
        reply(c, "250 2.0.0 Ok");
    } else if (upper.startsWith("HELP")) {
        reply(c, "214 2.0.0 Ok");
    } else if (upper == "QUIT") {
        int delayMs;
        {
            std::lock_guard lock(m_mutex);
            delayMs = m_quitDelayMs;
        }
        // A delayed answer doesn't set closing: after the held 221 is sent, the connection stays
        // open until the client closes it.
        if (delayMs > 0) {
            c.heldReply = "221 2.0.0 Bye";
            c.heldUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds(delayMs);
            return;
        }
        reply(c, "221 2.0.0 Bye");
        c.closing = true;
    } else {
        reply(c, "502 5.5.2 Command not recognized");
    }
}

void SmtpTestServer::serve(Client& c) {
    char buffer[4096];
    // At most 4096 bytes per ready event; anything more is read on a later poll.
    const ssize_t n = ::recv(c.fd, buffer, sizeof(buffer), 0);
    // 0 means the peer closed and a negative value an error; either way the client is dropped, and
    // if an answer was still held or never coming, it counts in closedBeforeTheAnswer.
    if (n <= 0) {
        c.closing = true;
        if (c.waiting()) {
            std::lock_guard lock(m_mutex);
            ++m_closedBeforeTheAnswer;
        }
        return;
    }
    c.in.append(buffer, n);
    handleBuffered(c);
}

void SmtpTestServer::handleBuffered(Client& c) {
    qsizetype end;
    // Stops at a held or stalled answer, leaving later lines in `in` to be handled in order once
    // run sends the held reply.
    while (!c.closing && !c.waiting() && (end = c.in.indexOf("\r\n")) >= 0) {
        const QByteArray line = c.in.left(end);
        c.in.remove(0, end + 2);
        handleLine(c, line);
    }
}

namespace {
// Milliseconds the poll may sleep: 20, or less when a held reply falls due sooner.
template <typename Clients> int heldReplyDue(const Clients& clients) {
    int wait = 20;
    const auto now = std::chrono::steady_clock::now();
    for (const auto& c : clients) {
        if (!c.heldReply) continue;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(c.heldUntil - now).count();
        // Clamping to 0 covers a reply already due. Example: replies due in 7 ms and 30 ms give 7,
        // since the second clamps to the 7 already found.
        wait = std::clamp(static_cast<int>(left), 0, wait);
    }
    return wait;
}
} // namespace

// Owns every client; nothing else touches them, and their sockets are closed before it returns.
void SmtpTestServer::run() {
    std::vector<Client> clients;
    while (!m_stop) {
        std::vector<pollfd> fds;
        // Index 0 is the listener and index i is clients[i - 1], which holds because clients
        // changes only after the serve loop.
        fds.push_back({m_listener, POLLIN, 0});
        for (const Client& c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        // A timeout or poll failure gives ready <= 0, but held replies are still checked below
        // first.
        const int ready = ::poll(fds.data(), fds.size(), heldReplyDue(clients));
        const auto now = std::chrono::steady_clock::now();
        for (Client& c : clients) {
            // After a held reply is sent, lines that arrived meanwhile are handled at once rather
            // than when more bytes come.
            if (c.heldReply && c.heldUntil <= now) {
                reply(c, *c.heldReply);
                c.heldReply.reset();
                handleBuffered(c);
            }
        }
        if (ready <= 0) continue;
        for (size_t i = 1; i < fds.size(); ++i)
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) serve(clients[i - 1]);
        if (fds[0].revents & POLLIN) {
            // New clients are appended only after the serve loop, so the fds indices above still
            // matched clients.
            const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                {
                    std::lock_guard lock(m_mutex);
                    ++m_connections;
                    ++m_open;
                }
                Client c;
                c.fd = fd;
                {
                    std::lock_guard lock(m_mutex);
                    c.stalled = m_silent;
                }
                // Under silence a new client gets no greeting and starts stalled, so nothing it
                // sends is ever answered.
                if (!c.stalled) reply(c, "220 tovik-test ESMTP");
                clients.push_back(std::move(c));
            }
        }
        // Closing clients are removed at the end of the pass, after any last reply such as 221 has
        // been sent.
        for (auto it = clients.begin(); it != clients.end();) {
            if (it->closing) {
                ::close(it->fd);
                it = clients.erase(it);
                std::lock_guard lock(m_mutex);
                --m_open;
            } else {
                ++it;
            }
        }
    }
    // Reached only after m_stop; the listener itself is closed by the destructor.
    for (Client& c : clients)
        ::close(c.fd);
}

} // namespace tovik::test
