/*
 * Writes a contact as an HTML table to a file and shows it in a QTextBrowser, letting links reach
 * only checked web or mail addresses. Field text goes through HTMLEscape; email and website values
 * become links only when SafeMailUrl or CheckWebAddress accept them, and otherwise stay plain
 * escaped text. CheckWebAddress reads an address as a browser would, splitting it with
 * splitWebAddress and turning Qt's parse errors into a reason worded for the user. PrepareWebView
 * must be called on the browser so that clicks go through OpenWebViewLink, which checks each link
 * again.
 */
#include "modHTMLView.h"

#include "Platform.h"
#include "cFileIO.h"
#include "modContactGroups.h"
#include "modContacts.h"
#include "modDetailViews.h"
#include "modDisplaySettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>

namespace tovik {

namespace {

// Only the first 100 entries of the split group list are looked at; empty entries are skipped but
// still count.
constexpr int kMaxGroupRows = 100;
// Each written piece of markup ends with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

bool isBlank(const QString& value) {
    for (QChar c : value)
        if (c != QLatin1Char(' ')) return false;
    // An empty string counts as blank, so an empty field writes no table row.
    return true;
}

bool isWebScheme(const QString& scheme) {
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0 ||
           scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

bool isSlash(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// A web address after its "scheme://", cut as a browser cuts it.
struct WebAddressParts {
    QString authority; // up to the first of / \ ? #
    QString host;      // the authority without "user@" and ":port"
    QString port;      // "" when none is given
    QString path;      // up to the first ? or #, each "\" made "/"
    QString rest;      // the query and the fragment, as typed
};

// Traced for "user@[::1]:8080/a\b?q#f": authority "user@[::1]:8080", path "/a/b", rest "?q#f",
// host "[::1]", port "8080".
WebAddressParts splitWebAddress(const QString& text) {
    WebAddressParts parts;
    qsizetype end = 0;
    while (end < text.size() && !isSlash(text[end]) && text[end] != QLatin1Char('?') &&
           text[end] != QLatin1Char('#'))
        ++end;
    parts.authority = text.left(end);
    qsizetype pathEnd = end;
    while (pathEnd < text.size() && text[pathEnd] != QLatin1Char('?') && text[pathEnd] != QLatin1Char('#'))
        ++pathEnd;
    parts.path = text.mid(end, pathEnd - end);
    parts.path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    parts.rest = text.mid(pathEnd);

    // With no "@", lastIndexOf gives -1, so the whole authority is taken.
    const QString hostAndPort = parts.authority.mid(parts.authority.lastIndexOf(QLatin1Char('@')) + 1);
    // A bracketed IPv6 address holds colons of its own.
    const qsizetype from =
        hostAndPort.startsWith(QLatin1Char('[')) ? hostAndPort.indexOf(QLatin1Char(']')) : 0;
    // If "[" has no closing "]", indexOf gives -1 and the search for the colon starts from 0.
    const qsizetype colon = hostAndPort.indexOf(QLatin1Char(':'), std::max<qsizetype>(from, 0));
    parts.host = colon < 0 ? hostAndPort : hostAndPort.left(colon);
    if (colon >= 0) parts.port = hostAndPort.mid(colon + 1);
    return parts;
}

bool isAsciiHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// The first character of a web site name as typed that no web site name holds, or -1. Letters beyond
// ASCII are left to the name's ASCII form, a percent-encoded character to its decoding.
qsizetype badHostCharacter(const QString& host) {
    for (qsizetype i = 0; i < host.size(); ++i) {
        const char16_t c = host[i].unicode();
        if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_')
            continue;
        // A "%" followed by two hex digits is skipped whole; "%4" or "%zz" returns the index of
        // the "%".
        if (c == '%' && i + 2 < host.size() && isAsciiHexDigit(host[i + 1]) && isAsciiHexDigit(host[i + 2])) {
            i += 2;
            continue;
        }
        // For example, "a b.example" gives 1, the blank.
        return i;
    }
    return -1;
}

// Why Qt refused the address, in terms of what the user typed: Qt's own words name the characters it
// percent-encoded first, a '%' the user never typed.
QString invalidReason(const QUrl& url, const WebAddressParts& typed) {
    if (!typed.host.isEmpty()) {
        // The typed host is tried alone on a known-good address, so only a host fault is reported
        // here; anything else falls through to the port test or to Qt's reason.
        QUrl probe(QStringLiteral("http://example.com"));
        probe.setHost(typed.host, QUrl::TolerantMode);
        if (!probe.isValid()) {
            // A bracketed host gets the general message rather than a character.
            const qsizetype bad = typed.host.startsWith(QLatin1Char('[')) ? -1 : badHostCharacter(typed.host);
            if (bad < 0) return QLatin1Char('\'') + typed.host + QStringLiteral("' is not a web site name");
            const QChar c = typed.host[bad];
            // Control characters are shown as code points: a bell character gives "U+0007".
            const QString shown =
                c.unicode() < 0x20 || c.unicode() == 0x7f
                    ? QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper()
                    : QLatin1Char('\'') + c + QLatin1Char('\'');
            return QStringLiteral("a web site name cannot hold ") + shown;
        }
        bool number = true;
        for (QChar c : typed.port)
            number = number && c >= QLatin1Char('0') && c <= QLatin1Char('9');
        bool fits = false;
        // Both tests are needed: "99999" is all digits but too large, and "8o" fails the digit
        // test. The "&& fits" reads the flag after toLongLong has set it. An empty port passes.
        if (number) fits = typed.port.toLongLong(&fits) <= 65535 && fits;
        if (!typed.port.isEmpty() && !fits)
            return QStringLiteral("the port '") + typed.port +
                   QStringLiteral("' is not a number from 0 to 65535");
    }
    // Qt's reason names what is wrong; what follows it repeats the address.
    const QString reason = url.errorString();
    // When Qt's text holds no "; source was", indexOf gives -1 and left returns the text whole.
    return reason.left(reason.indexOf(QLatin1String("; source was")));
}

} // namespace

QString HTMLEscape(const QString& text) {
    QString out;
    // "a<b & 'c'" becomes "a&lt;b &amp; &#39;c&#39;", so field text cannot open a tag or end a
    // quoted attribute.
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

int HTMLFontSizeDigit(const QString& fontSize) {
    // Maps points onto the HTML font sizes 1 to 6: "10pt" gives 3, "18" gives 5, and a setting
    // with no number reads as 0 and gives 1.
    const double points = FontSizePoints(fontSize);
    if (points < 8) return 1;
    if (points < 10) return 2;
    if (points < 13) return 3;
    if (points < 16) return 4;
    if (points < 20) return 5;
    return 6;
}

QString HTMLFontTag(const QString& fontName, const QString& fontSize) {
    // The font name is escaped because it sits inside a quoted attribute.
    return QStringLiteral("<font face=\"") + HTMLEscape(fontName) + QStringLiteral("\" size=") +
           QString::number(HTMLFontSizeDigit(fontSize)) + QLatin1Char('>');
}

QString FormatHTMLRow(const QString& label, const QString& value, const QString& fontTag) {
    // Label and value go in as given, so callers pass escaped text or link markup; a blank value
    // returns an empty string instead of a row.
    if (isBlank(value)) return QString();
    return QStringLiteral("<TR><TD><font face=arial size=2 color=darkgray>") + label +
           QStringLiteral("</td>") + kCrLf + QStringLiteral("<TD>") + fontTag + value +
           QStringLiteral("</TD></TR>") + kCrLf;
}

WebAddress CheckWebAddress(const QString& address) {
    // As a browser's address bar does, tabs and line breaks are dropped wherever they stand.
    QString text = address.trimmed();
    text.remove(QLatin1Char('\t'));
    text.remove(QLatin1Char('\n'));
    text.remove(QLatin1Char('\r'));
    // The emptiness test comes after trimming and removing tabs and line breaks, so "  \t" is
    // reported as empty.
    if (text.isEmpty()) return {QUrl(), QStringLiteral("The web address is empty")};
    // A scheme other than http(s) is refused; "host:8080/path", "host:8080?query" and "host:8080#top"
    // are ports, not schemes.
    static const QRegularExpression scheme(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):(?!\\d+([/\\\\?#]|$))"));
    const QRegularExpressionMatch m = scheme.match(text);
    if (m.hasMatch() && !isWebScheme(m.captured(1)))
        return {QUrl(), QStringLiteral("Only http and https web addresses can be visited")};

    // A browser reads "\" as "/" in a web address: the web site ends at the first of / \ ? #, so
    // "bank.example\@phish.example" names bank.example, not phish.example; in the path it is "/".
    QString normalized = text;
    WebAddressParts typed;
    const QString rest = m.hasMatch() ? text.mid(m.capturedLength(0)) : text;
    const bool slashes = rest.size() >= 2 && isSlash(rest[0]) && isSlash(rest[1]);
    if (!m.hasMatch() || slashes) {
        typed = splitWebAddress(m.hasMatch() ? rest.mid(2) : rest);
        if (typed.host.isEmpty()) return {QUrl(), QStringLiteral("The web address names no web site")};
        normalized = (m.hasMatch() ? m.captured(0) : QStringLiteral("http:")) + QStringLiteral("//") +
                     typed.authority + typed.path + typed.rest;
    }
    // Characters an address cannot hold raw (blanks, quotes, < > { } | ^ `, a stray %, letters beyond
    // ASCII) are taken as text and percent-encoded when it opens.
    const QUrl url(normalized, QUrl::TolerantMode);
    if (!url.isValid())
        return {QUrl(), QStringLiteral("The web address is not valid: ") + invalidReason(url, typed)};
    // Checked again after parsing because an address that is not rebuilt above, such as "http:/x",
    // can parse with no host.
    if (url.host().isEmpty()) return {QUrl(), QStringLiteral("The web address names no web site")};
    return {url, QString()};
}

QUrl SafeWebUrl(const QString& address) {
    // An empty QUrl means the address was refused; the reason is dropped.
    return CheckWebAddress(address).url;
}

QUrl SafeMailUrl(const QString& address) {
    // Requires a single "@", a dot after it, and none of blanks, quotes, angle brackets,
    // parentheses, comma, semicolon, colon, backslash or square brackets anywhere.
    static const QRegularExpression plausible(QStringLiteral(
        "^[^@\\s<>\"'(),;:\\\\\\[\\]]+@[^@\\s<>\"'(),;:\\\\\\[\\]]+\\.[^@\\s<>\"'(),;:\\\\\\[\\]]+$"));
    const QString text = address.trimmed();
    if (!plausible.match(text).hasMatch()) return QUrl();
    return QUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(text, "@")),
                QUrl::StrictMode);
}

QString HTMLWebLink(const QString& address) {
    const QUrl url = SafeWebUrl(address);
    if (url.isEmpty()) return HTMLEscape(address);
    // The href is the checked URL, fully encoded and then escaped for the attribute; the visible
    // text is the address as stored, escaped.
    return QStringLiteral("<A HREF=\"") + HTMLEscape(url.toString(QUrl::FullyEncoded)) +
           QStringLiteral("\">") + HTMLEscape(address) + QStringLiteral("</a>");
}

QString HTMLMailLink(const QString& address) {
    const QUrl url = SafeMailUrl(address);
    if (url.isEmpty()) return HTMLEscape(address);
    return QStringLiteral("<A HREF=\"") + HTMLEscape(url.toString(QUrl::FullyEncoded)) +
           QStringLiteral("\">") + HTMLEscape(address) + QStringLiteral("</a>");
}

void ShowContactAsHTML(const ContactRecord& c, QTextBrowser* web) {
    // Every call overwrites the same file, so each preview replaces the last.
    const QString path = platform::programFile(QStringLiteral("tmpView.html"));
    const QString font = HTMLFontTag(gFontName, gFontSize);
    cFileIO file;
    file.init(path);
    file.Clear();
    // The file is opened after init and Clear and closed before the browser is pointed at it, so
    // the page read back holds every row.
    file.openFile(QStringLiteral("OUTPUT"));
    auto row = [&](const QString& label, const QString& value) {
        // Values are escaped here; the email and website rows are written directly because their
        // link markup is escaped already.
        file.printLine(FormatHTMLRow(label, HTMLEscape(value), font));
    };

    file.printLine(QStringLiteral("<HTML><BODY>") + kCrLf);
    file.printLine(QStringLiteral("<H3>") + HTMLEscape(GetContactDisplayName(c)) + QStringLiteral("</H3>") +
                   kCrLf);
    file.printLine(QStringLiteral("<table border=0 width=98% align=left valign=top><TR>") + kCrLf + kCrLf);
    file.printLine(FormatHTMLRow(QStringLiteral("Email"), HTMLMailLink(GetContactEmail(c)), font));
    file.printLine(FormatHTMLRow(QStringLiteral("Website"), HTMLWebLink(GetContactWebsite(c)), font));
    // A dashed separator row between the links and the other fields.
    file.printLine(
        QStringLiteral("<TD width=30%>--------------</td><TD width=70%>---------------------------------"
                       "</TD></TR>") +
        kCrLf + kCrLf);
    // Label and field pairs fix the row order in one table; a blank field writes an empty string
    // instead of a row.
    const std::pair<const char*, const QString*> fields[] = {
        {"Salary", &c.Salary},
        {"KnownAs", &c.KnownAs},
        {"CustomerNo", &c.CustomerNo},
        {"ReferenceNo", &c.ReferenceNo},
        {"FastestMethod", &c.FastestMethod},
        {"IQC", &c.IQC},
        {"Pager", &c.Pager},
        {"Network", &c.Network},
        {"logonID", &c.logonID},
        {"cyberNick", &c.cyberNick},
        {"Salutation", &c.Salutation},
        {"FirstName", &c.FirstName},
        {"LastName", &c.LastName},
        {"MiddleName", &c.MiddleName},
        {"homeName", &c.homeName},
        {"homeStreet", &c.homeStreet},
        {"homeSuburb", &c.homeSuburb},
        {"homeCity", &c.homeCity},
        {"homePostCode", &c.homePostCode},
        {"homeState", &c.homeState},
        {"homeCountry", &c.homeCountry},
        {"homeNotes", &c.homeNotes},
        {"homePhone", &c.homePhone},
        {"homeFax", &c.homeFax},
        {"homeMobile", &c.homeMobile},
        {"homeEmail", &c.homeEmail},
        {"homeWebsite", &c.homeWebsite},
        {"workBuilding", &c.workBuilding},
        {"workStreet", &c.workStreet},
        {"workSuburb", &c.workSuburb},
        {"workCity", &c.workCity},
        {"workPostCode", &c.workPostCode},
        {"workState", &c.workState},
        {"workCountry", &c.workCountry},
        {"workNotes", &c.workNotes},
        {"workPhone", &c.workPhone},
        {"workFax", &c.workFax},
        {"workMobile", &c.workMobile},
        {"workEmail", &c.workEmail},
        {"workWebsite", &c.workWebsite},
        {"ReferredBy", &c.ReferredBy},
        {"status", &c.status},
        {"type", &c.type},
        {"JobTitle", &c.JobTitle},
        {"CompanyName", &c.CompanyName},
        {"CompanyDept", &c.CompanyDept},
        {"CompanySect", &c.CompanySect},
        {"CompanyNotes", &c.CompanyNotes},
        {"JobStarted", &c.JobStarted},
        {"JobFinished", &c.JobFinished},
        {"FirstDate", &c.FirstDate},
        {"FirstProductID", &c.FirstProductID},
        {"FirstPayment", &c.FirstPayment},
        {"LastPayment", &c.LastPayment},
        {"LastProductID", &c.LastProductID},
        {"LastDate", &c.LastDate},
        {"NextPayment", &c.NextPayment},
        {"NextProductID", &c.NextProductID},
        {"NextDate", &c.NextDate},
        {"Balance", &c.Balance},
        {"JobToDoID", &c.JobToDoID},
        {"SpouseName", &c.SpouseName},
        {"KidsNames", &c.KidsNames},
        {"BirthDate", &c.BirthDate},
        {"Interests", &c.Interests},
        {"comments", &c.Comments},
    };
    for (const auto& [label, value] : fields)
        row(QString::fromLatin1(label), *value);
    // The groups caption is always written, even when the contact has no groups.
    file.printLine(FormatHTMLRow(QStringLiteral(" "), QStringLiteral("Belongs to Groups -------"), font));
    QStringList groups;
    SplitContactGroups(c, groups);
    for (int i = 0; i < groups.size() && i < kMaxGroupRows; ++i)
        if (!groups[i].isEmpty()) row(QStringLiteral("  "), groups[i]);
    file.printLine(QStringLiteral("</table><BR>"));
    file.closeFile();

    QCoreApplication::processEvents();
    // The file is written even when there is no browser to show it.
    if (!web) return;
    const QUrl url = QUrl::fromLocalFile(path);
    // The same address would not be read again; the page changes with every refresh.
    if (web->source() == url)
        web->reload();
    else
        web->setSource(url);
}

void PrepareWebView(QTextBrowser* web) {
    if (!web) return;
    // With both link options off, every click is left to anchorClicked, so only OpenWebViewLink
    // decides what opens.
    web->setOpenLinks(false);
    web->setOpenExternalLinks(false);
    // With web as the context object, the connection ends when the browser is destroyed.
    QObject::connect(web, &QTextBrowser::anchorClicked, web,
                     [web](const QUrl& link) { OpenWebViewLink(web, link); });
}

bool OpenWebViewLink(QTextBrowser* web, const QUrl& link) {
    QUrl url = link;
    // Relative links are resolved against the page shown, so "other.html" on tmpView.html names a
    // file beside it.
    if (url.isRelative() && web) url = web->source().resolved(link);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        // The link is checked again from its encoded text; one that CheckWebAddress refuses opens
        // nothing and returns false.
        const QUrl safe = SafeWebUrl(url.toString(QUrl::FullyEncoded));
        if (safe.isEmpty()) return false;
        return platform::launcher().openUrl(safe);
    }
    if (scheme == QLatin1String("mailto")) {
        // The decoded path is the mail address itself, validated and encoded again.
        const QUrl safe = SafeMailUrl(url.path(QUrl::FullyDecoded));
        if (safe.isEmpty()) return false;
        return platform::launcher().openUrl(safe);
    }
    if (url.isLocalFile() && web) {
        const QFileInfo page(url.toLocalFile());
        const QString suffix = page.suffix().toLower();
        // Only an existing file ending in .html or .htm opens, and inside the browser; any other
        // file or scheme returns false with nothing opened.
        if (page.isFile() && (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))) {
            web->setSource(url);
            return true;
        }
    }
    return false;
}

} // namespace tovik
