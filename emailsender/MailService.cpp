#include "MailService.h"

#include "Platform.h"
#include "modConfig.h"

#include <QEventLoop>
#include <QObject>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <curl/curl.h>
#include <mutex>
#include <sys/socket.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace tovik {

namespace {

constexpr int kConnectTimeoutSeconds = 15;
// How long a sign-off waits for the server to answer QUIT before it cuts the connection.
constexpr std::chrono::milliseconds kQuitWait{1000};
// How long a stop waits for the server's answer to a message it has whole before it cuts the connection.
constexpr std::chrono::milliseconds kEndOfDataWait{1000};
constexpr qsizetype kMaxLineLength = 998; // longest line SMTP carries
constexpr qsizetype kMaxHeaderText = 900;
constexpr qsizetype kMaxReplyText = 512; // of a server's reply kept for the log

CURL* handleOf(void* curl) {
    return static_cast<CURL*>(curl);
}

std::atomic<int> gRunningWorkers{0};

// Starts a worker thread, counted until joinWorker joins it. Throws std::system_error as std::thread does.
template <typename Function> std::thread startWorker(Function&& function) {
    std::thread worker(std::forward<Function>(function));
    ++gRunningWorkers;
    return worker;
}

void joinWorker(std::thread& worker) {
    if (!worker.joinable()) return;
    worker.join();
    --gRunningWorkers;
}

bool isIpv6Literal(const QString& host, in6_addr* out = nullptr) {
    in6_addr a{};
    if (inet_pton(AF_INET6, host.toLatin1().constData(), &a) != 1) return false;
    if (out) *out = a;
    return true;
}

bool isIpv4Literal(const QString& host, in_addr* out = nullptr) {
    in_addr a{};
    if (inet_pton(AF_INET, host.toLatin1().constData(), &a) != 1) return false;
    if (out) *out = a;
    return true;
}

// A host name of letters, digits and hyphens in dot-separated labels, or an IP address. Nothing that
// could add a user, a path or another scheme to the server's address.
bool isValidHost(const QString& host) {
    if (host.isEmpty() || host.size() > 253) return false;
    for (QChar c : host)
        if (c.unicode() > 0x7E) return false;
    if (isIpv4Literal(host) || isIpv6Literal(host)) return true;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QString& label = labels[i];
        if (label.isEmpty()) {
            if (i == labels.size() - 1 && i > 0) continue; // a fully qualified name's final dot
            return false;
        }
        if (label.size() > 63 || label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
            return false;
        for (QChar c : label)
            if (!(c.isLetterOrNumber() || c == QLatin1Char('-'))) return false;
    }
    return true;
}

int defaultPort(MailSecurity security) {
    switch (security) {
    case MailSecurity::Tls:
        return 465;
    case MailSecurity::None:
        return 25;
    case MailSecurity::StartTls:
        break;
    }
    return 587;
}

QString oneLine(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

bool isPlainAscii(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u > 0x7E || (u < 0x20 && u != '\t')) return false;
    }
    return true;
}

// RFC 2047 encoded words, each under the 75-character limit, cut between whole characters.
QByteArray encodedWords(const QString& text) {
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size()) n = 2;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        i += n - 1;
        if (chunk.size() + bytes.size() > 45) {
            words.append(chunk);
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty()) words.append(chunk);
    QByteArray out;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i) out += "\r\n ";
        out += "=?UTF-8?B?" + words[i].toBase64() + "?=";
    }
    return out;
}

QByteArray headerText(const QString& text) {
    const QString line = oneLine(text);
    if (isPlainAscii(line) && line.size() <= kMaxHeaderText) return line.toLatin1();
    return encodedWords(line);
}

QByteArray addressHeader(const QString& displayName, const QString& address) {
    const QString name = oneLine(displayName).trimmed();
    if (name.isEmpty() || name == address) return address.toUtf8();
    QByteArray phrase;
    if (isPlainAscii(name) && name.size() <= kMaxHeaderText) {
        QString quoted = name;
        quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('"'), QStringLiteral("\\\""));
        phrase = '"' + quoted.toLatin1() + '"';
    } else {
        phrase = encodedWords(name);
    }
    return phrase + " <" + address.toUtf8() + '>';
}

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
    // libcurl has the whole message: it sends the end-of-data marker by itself, and the server may
    // take the message from then on. Set by the worker, read by the owner's thread.
    std::atomic<bool> handedOver{false};
};

size_t readUpload(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const qsizetype room = static_cast<qsizetype>(size * count);
    const qsizetype n = std::min(room, up->data.size() - up->pos);
    memcpy(buffer, up->data.constData() + up->pos, static_cast<size_t>(n));
    up->pos += n;
    if (up->pos == up->data.size()) up->handedOver = true;
    return static_cast<size_t>(n);
}

// Replies to commands (HELP, NOOP) are not wanted anywhere.
size_t discardReply(char*, size_t size, size_t count, void*) {
    return size * count;
}

// A reply code that refuses: 4xx (for now) or 5xx (for good).
bool isRefusal(QByteArrayView reply) {
    return reply.size() >= 3 && (reply[0] == '4' || reply[0] == '5') &&
           std::isdigit(static_cast<unsigned char>(reply[1])) &&
           std::isdigit(static_cast<unsigned char>(reply[2]));
}

char foldCase(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the reply code and the enhanced status code at the start of a reply line, each with
// the blank or hyphen after it: 10 in "535-5.7.8 Authentication failed", 4 in "500 Error".
qsizetype replyCodeLength(QByteArrayView line) {
    auto digits = [&line](qsizetype from, qsizetype most) {
        qsizetype n = 0;
        while (from + n < line.size() && n < most && std::isdigit(static_cast<unsigned char>(line[from + n])))
            ++n;
        return n;
    };
    if (digits(0, 3) != 3) return 0;
    if (line.size() == 3) return 3;
    if (line[3] != ' ' && line[3] != '-') return 0; // no reply code, only digits
    const qsizetype code = 4;
    // class "." subject "." detail, as in "5.7.8"
    qsizetype at = code;
    const qsizetype longest[] = {1, 3, 3};
    for (int part = 0; part < 3; ++part) {
        const qsizetype n = digits(at, longest[part]);
        if (n == 0) return code;
        at += n;
        if (part == 2) break;
        if (at >= line.size() || line[at] != '.') return code;
        ++at;
    }
    if (at == line.size()) return at;
    return line[at] == ' ' ? at + 1 : code;
}

// Marks each run of kHiddenRunLength or more characters of text, which is folded to lower case, that
// occurs in one of sources, letter case ignored. A window of kHiddenRunLength characters is one 64-bit
// number: the text's windows go into a set, and each source is read once, its window rolled on by one
// character at a time; a small bit table spares most of a long source's set look-ups.
void hideRunsFoundIn(QByteArrayView text, const QList<QByteArrayView>& sources, std::vector<bool>& hidden) {
    static_assert(kHiddenRunLength == sizeof(quint64));
    if (text.size() < kHiddenRunLength) return;
    auto pushed = [](quint64 window, char c) {
        return (window << 8) | static_cast<unsigned char>(foldCase(c));
    };
    auto slot = [](quint64 window) { return static_cast<size_t>((window * 0x9E3779B97F4A7C15ULL) >> 48); };
    QSet<quint64> wanted;
    std::vector<bool> mayBeWanted(size_t{1} << 16);
    quint64 window = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        window = pushed(window, text[i]);
        if (i < kHiddenRunLength - 1) continue;
        wanted.insert(window);
        mayBeWanted[slot(window)] = true;
    }
    QSet<quint64> found;
    for (QByteArrayView source : sources) {
        window = 0;
        for (qsizetype i = 0; i < source.size() && found.size() < wanted.size(); ++i) {
            window = pushed(window, source[i]);
            if (i >= kHiddenRunLength - 1 && mayBeWanted[slot(window)] && wanted.contains(window))
                found.insert(window);
        }
    }
    if (found.isEmpty()) return;
    window = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        window = pushed(window, text[i]);
        if (i >= kHiddenRunLength - 1 && found.contains(window))
            std::fill(hidden.begin() + (i + 1 - kHiddenRunLength), hidden.begin() + (i + 1), true);
    }
}

// The forms in which libcurl sends the user name and password: AUTH PLAIN's "\0user\0password", also
// with the user as authorisation identity, and AUTH LOGIN's user and password, each in base64.
QList<QByteArray> credentialForms(const QByteArray& user, const QByteArray& password) {
    return {('\0' + user + '\0' + password).toBase64(), (user + '\0' + user + '\0' + password).toBase64(),
            user.toBase64(), password.toBase64()};
}

QByteArrayView withoutLineEnd(QByteArrayView bytes) {
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes;
}

// A line the client sent in an AUTH exchange, kept to be hidden; SASL's "*" (cancel) and "=" (empty
// response) say nothing.
void keepCredential(MailConversation& watch, QByteArrayView line) {
    line = line.trimmed();
    if (line.isEmpty() || line == "*" || line == "=") return;
    if (!watch.credentials.contains(line)) watch.credentials.append(line.toByteArray());
}

// Watches the conversation for the sign-on's AUTH and the server's 235, and keeps the server's last
// refusal, which says why it refused something; the library says QUIT after it, so the last reply is
// mostly "221". Outgoing data is never kept, but the lines of an AUTH exchange are remembered, and each
// line of a reply has them, the user name, the password and the message hidden before it is kept.
int watchConversation(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* watch = static_cast<MailConversation*>(user);
    const QByteArrayView bytes = withoutLineEnd(QByteArrayView(data, static_cast<qsizetype>(size)));
    if (type == CURLINFO_HEADER_OUT) {
        if (bytes.size() >= 5 && QByteArrayView(bytes.first(5)).compare("AUTH ", Qt::CaseInsensitive) == 0) {
            watch->sent = true;
            watch->inAuth = true;
            // "AUTH mechanism initial-response"
            const qsizetype blank = bytes.indexOf(' ', 5);
            if (blank > 0) keepCredential(*watch, bytes.sliced(blank + 1));
        } else if (watch->inAuth) {
            keepCredential(*watch, bytes); // the answer to a challenge
        } else if (bytes.compare("DATA", Qt::CaseInsensitive) == 0) {
            watch->dataSaid = true;
        }
    } else if (type == CURLINFO_HEADER_IN) {
        if (watch->sent && bytes.startsWith("235")) watch->accepted = true;
        // Only a refusal is kept, so only its lines are cleaned: the message is not read again for
        // each reply that accepts it.
        if (isRefusal(bytes)) {
            QList<QByteArrayView> sentTexts(watch->credentials.cbegin(), watch->credentials.cend());
            if (watch->dataSaid) sentTexts.append(watch->message);
            const QByteArray line = HideSentText(bytes, watch->secrets + watch->credentials, sentTexts);
            if (!watch->replyLines.isEmpty()) watch->replyLines += ' ';
            watch->replyLines += line.first(std::min(line.size(), kMaxReplyText));
        }
        // "554-" goes on in the next line; "554 " or "554" alone ends the reply.
        if (bytes.size() < 4 || bytes[3] != '-') {
            // Only a challenge keeps an AUTH exchange going.
            if (!bytes.startsWith("334")) watch->inAuth = false;
            QByteArray reply = std::exchange(watch->replyLines, QByteArray()).left(kMaxReplyText);
            if (!reply.isEmpty()) watch->lastRefusal = std::move(reply);
        }
    }
    return 0;
}

} // namespace

QByteArray HideSentText(QByteArrayView line, const QList<QByteArray>& secrets,
                        const QList<QByteArrayView>& sentTexts) {
    const qsizetype start = replyCodeLength(line);
    const QByteArray text = line.sliced(start).toByteArray().toLower(); // ASCII letters only: same length
    std::vector<bool> hidden(static_cast<size_t>(text.size()));
    for (const QByteArray& secret : secrets) {
        if (secret.isEmpty()) continue;
        const QByteArray folded = secret.toLower();
        for (qsizetype at = text.indexOf(folded); at >= 0; at = text.indexOf(folded, at + 1))
            std::fill(hidden.begin() + at, hidden.begin() + at + folded.size(), true);
    }
    hideRunsFoundIn(text, sentTexts, hidden);
    QByteArray out = line.first(start).toByteArray();
    for (qsizetype i = 0; i < text.size();) {
        if (!hidden[static_cast<size_t>(i)]) {
            out += line[start + i++];
            continue;
        }
        out += "[hidden]";
        while (i < text.size() && hidden[static_cast<size_t>(i)])
            ++i;
    }
    return out;
}

void MailConversation::forgetSecrets() {
    for (QByteArray& secret : secrets)
        secret.fill('\0');
    for (QByteArray& credential : credentials)
        credential.fill('\0');
    secrets.clear();
    credentials.clear();
    inAuth = false;
}

// The sockets libcurl has open for the connection, so that another thread can cut a transfer: a
// shut-down socket wakes every wait on it at once, and libcurl then gives up on the connection. The
// sockets are opened and closed through the callbacks below, under the same lock, so a socket is
// never shut down after its number has gone to something else.
struct MailService::ConnectionWatch {
    std::mutex mutex;
    std::vector<curl_socket_t> sockets;
    std::atomic<bool> stopping{false}; // refuse new sockets and end the transfer

    void cut() {
        std::lock_guard lock(mutex);
        stopping = true;
        for (curl_socket_t s : sockets)
            ::shutdown(s, SHUT_RDWR);
    }
};

namespace {

curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* watch = static_cast<MailService::ConnectionWatch*>(user);
    std::lock_guard lock(watch->mutex);
    if (watch->stopping) return CURL_SOCKET_BAD;
    const int s = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    if (s < 0) return CURL_SOCKET_BAD;
    watch->sockets.push_back(s);
    return s;
}

int closeSocket(void* user, curl_socket_t s) {
    auto* watch = static_cast<MailService::ConnectionWatch*>(user);
    std::lock_guard lock(watch->mutex);
    std::erase(watch->sockets, s);
    return ::close(s);
}

// Also ends a transfer inside libcurl's own waits, which call it about once a second.
int checkStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<MailService::ConnectionWatch*>(user)->stopping ? 1 : 0;
}

} // namespace

// One message on its way. The worker thread runs the transfer; everything else stays on the owner's
// thread. The upload and the recipient list must live until the worker is joined.
struct MailService::Transfer {
    quint64 id = 0;
    Upload upload;
    curl_slist* recipients = nullptr;
    std::function<void(bool)> done;
    std::thread worker;
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;      // guarded by mutex
    CURLcode result = CURLE_OK; // set by the worker before finished

    ~Transfer() { curl_slist_free_all(recipients); }
};

MailSettings ReadMailSettings(const QString& iniFile) {
    const QString section = QStringLiteral("smtp");
    MailSettings s;
    s.server = ReadINI(iniFile, section, QStringLiteral("server"));
    s.port = ReadINI(iniFile, section, QStringLiteral("port")).toInt();
    if (s.port < 0 || s.port > 65535) s.port = 0;
    const QString security = ReadINI(iniFile, section, QStringLiteral("security")).toLower();
    if (security == QLatin1String("tls"))
        s.security = MailSecurity::Tls;
    else if (security == QLatin1String("none"))
        s.security = MailSecurity::None;
    else
        s.security = MailSecurity::StartTls;
    s.sender = ReadINI(iniFile, section, QStringLiteral("sender"));
    s.caFile = ReadINI(iniFile, section, QStringLiteral("cafile"));
    const int timeout = ReadINI(iniFile, section, QStringLiteral("timeout")).toInt();
    if (timeout > 0) s.timeoutSeconds = timeout;
    return s;
}

bool IsLoopbackHost(const QString& host) {
    QString h = host.trimmed();
    if (h.startsWith(QLatin1Char('[')) && h.endsWith(QLatin1Char(']'))) h = h.mid(1, h.size() - 2);
    if (h.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return true;
    in_addr v4{};
    if (isIpv4Literal(h, &v4)) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (isIpv6Literal(h, &v6)) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool IsUsableMailAddress(const QString& address) {
    if (address.isEmpty() || address.size() > 254) return false;
    static const QString forbidden = QStringLiteral("<>,;:\"()[]\\");
    for (QChar c : address) {
        if (c.isSpace() || !c.isPrint() || forbidden.contains(c)) return false;
    }
    const qsizetype at = address.indexOf(QLatin1Char('@'));
    if (at <= 0 || at != address.lastIndexOf(QLatin1Char('@'))) return false;
    const QString domain = address.mid(at + 1);
    return !domain.isEmpty() && !domain.startsWith(QLatin1Char('.')) && !domain.endsWith(QLatin1Char('.')) &&
           !domain.contains(QStringLiteral(".."));
}

QByteArray BuildMailText(const QString& sender, const MailMessage& message, const QDateTime& date,
                         const QString& messageId) {
    QString body = message.noteText;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = body.split(QLatin1Char('\n'));
    bool plain = true;
    for (const QString& line : lines)
        if (!isPlainAscii(line) || line.size() > kMaxLineLength) plain = false;

    QByteArray out;
    auto header = [&out](const char* name, const QByteArray& value) {
        out += name;
        out += ": ";
        out += value;
        out += "\r\n";
    };
    static const char* const weekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    const int weekday = date.date().dayOfWeek();
    const QByteArray day =
        weekday >= 1 && weekday <= 7 ? QByteArray(weekdays[weekday - 1]) + ", " : QByteArray();
    header("Date", day + date.toString(Qt::RFC2822Date).toLatin1());
    header("From", sender.toUtf8());
    header("To", addressHeader(message.recipDisplayName, message.recipAddress));
    header("Subject", headerText(message.subject));
    header("Message-ID", '<' + messageId.toUtf8() + '>');
    header("MIME-Version", "1.0");
    header("Content-Type", "text/plain; charset=UTF-8");
    header("Content-Transfer-Encoding", plain ? "7bit" : "base64");
    out += "\r\n";
    if (plain) {
        for (const QString& line : lines) {
            out += line.toLatin1();
            out += "\r\n";
        }
    } else {
        const QByteArray encoded = lines.join(QStringLiteral("\r\n")).toUtf8().toBase64();
        for (qsizetype i = 0; i < encoded.size(); i += 76) {
            out += encoded.mid(i, 76);
            out += "\r\n";
        }
    }
    return out;
}

MailService::MailService()
    : m_watch(std::make_unique<ConnectionWatch>()), m_mailbox(std::make_unique<QObject>()) {
    static std::once_flag once;
    std::call_once(once, []() { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

MailService::~MailService() {
    SignOff();
}

bool MailService::fail(const QString& reason) {
    m_lastError = reason;
    return false;
}

bool MailService::failTransfer(int code) {
    // A refusal is best told in the server's own words: the library only says that the reply was not
    // the one it wanted ("Weird server reply") or gives the code alone.
    const QByteArray& refusal = m_conversation.lastRefusal;
    switch (static_cast<CURLcode>(code)) {
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_SEND_ERROR:
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_LOGIN_DENIED:
    case CURLE_USE_SSL_FAILED:
        if (!refusal.isEmpty())
            return fail(QStringLiteral("Refused by the server: ") + oneLine(QString::fromUtf8(refusal)));
        break;
    default:
        break;
    }
    QString reason = QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code)));
    const QString detail = QString::fromUtf8(m_errorBuffer).trimmed();
    // The detail mostly ends with the reason already.
    if (detail.endsWith(reason))
        reason = detail;
    else if (!detail.isEmpty())
        reason += QStringLiteral(": ") + detail;
    return fail(oneLine(reason));
}

bool MailService::checkSettings(const QString& userName) {
    const QString host = m_settings.server.trimmed();
    if (host.isEmpty())
        return fail(QStringLiteral("No mail server is set (email.ini, section smtp, key server)"));
    if (!isValidHost(host)) return fail(QStringLiteral("The mail server name is not a host name: ") + host);
    if (m_settings.security == MailSecurity::None && !IsLoopbackHost(host))
        return fail(QStringLiteral("Refused to send the password without TLS to ") + host +
                    QStringLiteral(": only a server on this computer may be used without TLS"));
    m_sender = m_settings.sender.trimmed().isEmpty() ? userName.trimmed() : m_settings.sender.trimmed();
    if (!IsUsableMailAddress(m_sender))
        return fail(QStringLiteral("No usable sender address: set sender in email.ini, section smtp"));
    return true;
}

bool MailService::SignOn(const QString& userName, const QString& password) {
    if (m_signOn) return fail(QStringLiteral("A sign-on is already under way"));
    SignOff();
    m_lastError.clear();
    if (userName.isEmpty() || password.isEmpty()) return fail(QStringLiteral("No user name or password"));
    if (!checkSettings(userName)) return false;

    CURL* curl = curl_easy_init();
    if (!curl) return fail(QStringLiteral("The mail library could not start"));
    const QString host = m_settings.server.trimmed();
    const bool tls = m_settings.security == MailSecurity::Tls;
    const int port = m_settings.port > 0 ? m_settings.port : defaultPort(m_settings.security);
    const QString hostPart = isIpv6Literal(host) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    const QByteArray url =
        (QLatin1String(tls ? "smtps://" : "smtp://") + hostPart + QLatin1Char(':') + QString::number(port))
            .toLatin1();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(
        curl, CURLOPT_USE_SSL,
        static_cast<long>(m_settings.security == MailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = m_settings.caFile.trimmed().toLocal8Bit();
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(kConnectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(m_settings.timeoutSeconds));
    // Also bounds the QUIT of a sign-off, which the transfer timeout does not cover.
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(m_settings.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discardReply);
    m_conversation = {};
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, watchConversation);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &m_conversation);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    m_watch->stopping = false;
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, m_watch.get());
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, closeSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, m_watch.get());
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, m_watch.get());
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    QByteArray user = userName.toUtf8();
    QByteArray secret = password.toUtf8();
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, secret.constData()); // libcurl keeps its own copy
    // A server may quote what it was sent in its refusal.
    m_conversation.secrets = {user, secret};
    m_conversation.credentials = credentialForms(user, secret);
    secret.fill('\0');
    secret.clear();

    // A NOOP after the greeting, TLS and AUTH proves the sign-on; the connection stays for the sends.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "NOOP");
    m_errorBuffer[0] = '\0';
    const auto rc = static_cast<CURLcode>(performWhileEventsRun(curl));
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    const bool authenticated = m_conversation.accepted;
    if (m_signOnCut || rc != CURLE_OK || !authenticated) {
        if (m_signOnCut)
            fail(QStringLiteral("Stopped before the server accepted the sign-on"));
        else if (rc != CURLE_OK)
            failTransfer(rc);
        else
            fail(QStringLiteral("The server did not check the user name and password (no AUTH)"));
        closeConnection(curl);
        m_conversation.forgetSecrets();
        return false;
    }
    m_curl = curl;
    ++m_sessionId;
    return true;
}

void MailService::SignOff() {
    StopSend();
    if (m_signOn) {
        // SignOn waits further down this thread's stack: its conversation is cut, and it fails there.
        // The worker is over on return, since the program may end before SignOn goes on.
        m_signOnCut = true;
        cutUntilEnded(*m_signOn);
        return;
    }
    if (!m_curl) return;
    void* curl = m_curl;
    m_curl = nullptr;
    m_sender.clear();
    closeConnection(curl);
    m_conversation.forgetSecrets();
}

// The end of a worker's call into libcurl, told to the thread that waits for it.
struct MailService::WorkerEnd {
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false; // guarded by mutex
    CURLcode result = CURLE_OK;

    void finish(CURLcode rc) {
        {
            std::lock_guard lock(mutex);
            result = rc;
            finished = true;
        }
        ended.notify_all();
    }
    bool isFinished() {
        std::lock_guard lock(mutex);
        return finished;
    }
};

bool MailService::isSigningOn() const {
    return m_signOn && !m_signOn->isFinished();
}

void MailService::cutUntilEnded(WorkerEnd& end) {
    // Cut again until the worker is out: a socket opened just before the first cut is cut too.
    std::unique_lock lock(end.mutex);
    while (!end.finished) {
        lock.unlock();
        m_watch->cut();
        lock.lock();
        end.ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return end.finished; });
    }
}

int MailService::performWhileEventsRun(void* handle) {
    CURL* curl = handleOf(handle);
    auto end = std::make_shared<WorkerEnd>();
    QEventLoop loop;
    std::thread worker;
    try {
        worker = startWorker([end, curl, &loop]() {
            end->finish(curl_easy_perform(curl));
            // loop outlives the worker, which is joined before it goes.
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        return curl_easy_perform(curl);
    }
    m_signOn = end;
    m_signOnCut = false;
    loop.exec();
    // The loop also ends when the program is leaving; the conversation is cut then.
    cutUntilEnded(*end);
    joinWorker(worker);
    m_signOn.reset();
    return end->result;
}

void MailService::closeConnection(void* handle) {
    CURL* curl = handleOf(handle);
    auto end = std::make_shared<WorkerEnd>();
    std::thread worker;
    try {
        // Says QUIT if the connection is still open, and frees the stored password.
        worker = startWorker([end, curl]() {
            curl_easy_cleanup(curl);
            end->finish(CURLE_OK);
        });
    } catch (const std::system_error&) {
        m_watch->cut();
        curl_easy_cleanup(curl);
        return;
    }
    {
        // A server that does not answer QUIT soon is cut off, so that it never holds up the window.
        std::unique_lock lock(end->mutex);
        if (!end->ended.wait_for(lock, kQuitWait, [&] { return end->finished; })) {
            lock.unlock();
            cutUntilEnded(*end);
        }
    }
    joinWorker(worker);
}

bool MailService::ResolveName(const QString& address) {
    if (IsUsableMailAddress(address)) return true;
    return fail(QStringLiteral("Not a usable e-mail address: ") + oneLine(address));
}

bool MailService::StartSend(const MailMessage& message, std::function<void(bool accepted)> done) {
    if (!isSignedOn()) return fail(QStringLiteral("Not signed on to the mail server"));
    if (m_transfer) return fail(QStringLiteral("Another message is on its way"));
    if (!ResolveName(message.recipAddress)) return false;
    CURL* curl = handleOf(m_curl);

    auto transfer = std::make_unique<Transfer>();
    transfer->id = ++m_transfers;
    transfer->done = std::move(done);
    const QString domain = m_sender.mid(m_sender.indexOf(QLatin1Char('@')) + 1);
    const QString messageId = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('@') + domain;
    transfer->upload.data = BuildMailText(m_sender, message, platform::clock().now(), messageId);
    const QByteArray from = m_sender.toUtf8();
    const QByteArray to = message.recipAddress.toUtf8();
    transfer->recipients = curl_slist_append(nullptr, to.constData());
    if (!transfer->recipients) return fail(QStringLiteral("Out of memory"));

    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData()); // copied by libcurl
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, transfer->recipients);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &transfer->upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(transfer->upload.data.size()));
    m_errorBuffer[0] = '\0';
    m_conversation.lastRefusal.clear();
    m_conversation.replyLines.clear();
    m_conversation.message = transfer->upload.data;
    m_conversation.dataSaid = false;
    m_watch->stopping = false;

    Transfer* t = transfer.get();
    QObject* mailbox = m_mailbox.get();
    try {
        t->worker = startWorker([this, t, curl, mailbox]() {
            const CURLcode rc = curl_easy_perform(curl);
            {
                std::lock_guard lock(t->mutex);
                t->result = rc;
                t->finished = true;
            }
            t->ended.notify_all();
            const quint64 id = t->id;
            // Queued to the owner's thread; dropped if the service, and with it the mailbox, is gone.
            QMetaObject::invokeMethod(
                mailbox, [this, id]() { transferEnded(id); }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        m_conversation.message = {};
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
        curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        return fail(QStringLiteral("The mail sender could not start"));
    }
    m_transfer = std::move(transfer);
    m_lastError.clear();
    return true;
}

void MailService::transferEnded(quint64 id) {
    if (!m_transfer || m_transfer->id != id) return; // stopped meanwhile: its result is known already
    std::unique_ptr<Transfer> transfer = std::move(m_transfer);
    const bool accepted = endTransfer(*transfer);
    std::function<void(bool)> done = std::move(transfer->done);
    transfer.reset();
    // Last, with the service ready for the next message: done may start it.
    if (done) done(accepted);
}

bool MailService::StopSend() {
    if (!m_transfer) return false;
    std::unique_ptr<Transfer> transfer = std::move(m_transfer);
    {
        std::unique_lock lock(transfer->mutex);
        // Once the server has the whole message it may deliver it even if its answer is cut off: the
        // answer gets about a second, as QUIT does, so that a delivered message counts as sent.
        if (transfer->upload.handedOver)
            transfer->ended.wait_for(lock, kEndOfDataWait, [&] { return transfer->finished; });
        // Cut again until the worker is out: a socket opened just before the first cut is cut too.
        while (!transfer->finished) {
            lock.unlock();
            m_watch->cut();
            lock.lock();
            transfer->ended.wait_for(lock, std::chrono::milliseconds(20), [&] { return transfer->finished; });
        }
    }
    return endTransfer(*transfer);
}

bool MailService::endTransfer(Transfer& transfer) {
    joinWorker(transfer.worker);
    m_conversation.message = {}; // goes with the transfer
    m_conversation.dataSaid = false;
    CURL* curl = handleOf(m_curl);
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, nullptr);
    curl_easy_setopt(curl, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    if (transfer.result == CURLE_OK) {
        m_lastError.clear();
        return true;
    }
    if (m_watch->stopping) {
        if (transfer.upload.handedOver)
            return fail(QStringLiteral("Stopped before the server answered; it had the whole message, so it "
                                       "may have been delivered"));
        return fail(QStringLiteral("Stopped before the server took the message"));
    }
    return failTransfer(transfer.result);
}

int MailService::runningWorkers() {
    return gRunningWorkers;
}

MailService& TheMailService() {
    static MailService service;
    return service;
}

} // namespace tovik
