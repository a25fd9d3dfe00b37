/*
 * Text helpers shared by both programs: reading fixed-position time texts, splitting fields and
 * query words into lists the caller has sized, converting line breaks between records, widgets and
 * month files, and launching programs. Numeric reading is forgiving: leadingNumber reads a number
 * that starts a text, and roundTo16Bit reports values outside 16 bits, which the caller shows to
 * the user and logs. The split routines never resize the caller's lists, and they log when the
 * pieces run out of room. RunProgram chooses a path by scheme and turns any result of 32 or below
 * into a message for the user.
 */
#include "modString.h"

#include "Platform.h"
#include "cLog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <cmath>
#include <limits>
#include <optional>

namespace tovik {

namespace {

// Blanks only, as the stored files and queries use them; other white space is text.
QString trimBlanks(const QString& s) {
    // Two indices close in from both ends; an all-blank text ends with b == e and gives an empty
    // string.
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == QLatin1Char(' '))
        ++b;
    while (e > b && s[e - 1] == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// The number a text starts with: blanks, tabs and line feeds are ignored, reading stops at the first
// character that cannot continue a number, and a text that does not start with one is 0.
double leadingNumber(const QString& text) {
    QString s;
    s.reserve(text.size());
    // White space is dropped everywhere, not only in front, so " 1 2x" becomes "12x" and reads as
    // 12.
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s.append(c);
    // Digits with an optional point, or a point followed by digits, then an optional exponent that
    // may use D as well as E.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const QRegularExpressionMatch m = number.match(s);
    if (!m.hasMatch()) return 0;
    QString digits = m.captured(0);
    digits.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    bool ok = false;
    const double v = digits.toDouble(&ok);
    // A failed conversion or a result that is not finite, such as from a huge exponent, gives 0.
    return ok && std::isfinite(v) ? v : 0;
}

// Whole number nearest to v, a half going to the even neighbour; nothing when it leaves 16 bits.
std::optional<int> roundTo16Bit(double v) {
    // With the default rounding mode, nearbyint sends halves to the even neighbour: 2.5 gives 2
    // and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives
    // nothing.
    if (!(r >= std::numeric_limits<qint16>::min() && r <= std::numeric_limits<qint16>::max()))
        return std::nullopt;
    return int(r);
}

void reportConversionFailure(const QString& timeText) {
    const QString msg = QStringLiteral("Cant convert ") + timeText +
                        QStringLiteral(" into a single digit for the diary record. ");
    // The message is shown first and then logged at level 0, so each failed step of one conversion
    // gives its own prompt.
    platform::prompts().message(msg, MsgButtons::OK);
    gLog.log(msg, 0);
}

} // namespace

QString FormatMinutesAsDuration(int minutes) {
    // The test is 61, not 60, so exactly 60 minutes reads "60 min  ", while 125 gives h 2, m 5 and
    // "2 hr 5 min  ".
    if (minutes >= 61) {
        const int h = minutes / 60;
        const int m = minutes - 60 * h;
        return QStringLiteral("%1 hr %2 min  ").arg(h).arg(m);
    }
    return QString::number(minutes) + QStringLiteral(" min  ");
}

int ConvertTimeTextToMinutes(const QString& timeText) {
    // Positions are fixed whatever the separators are: characters 0-1 are hours, 3-4 minutes and
    // 6-7 seconds.
    QString hourPart = timeText.left(2);
    // Only PM changes anything, and 12 is added to every PM hour, so "12:00 PM" reads as hour 24;
    // AM or no suffix leaves the hour text as written.
    if (timeText.right(2).toUpper() == QLatin1String("PM")) {
        bool ok = false;
        const double hour = hourPart.trimmed().toDouble(&ok);
        const std::optional<int> h = ok ? roundTo16Bit(hour) : std::nullopt;
        if (h && *h + 12 <= std::numeric_limits<qint16>::max())
            hourPart = QString::number(*h + 12);
        else
            reportConversionFailure(timeText);
    }
    const QString minutePart = timeText.mid(3, 2);
    const QString secondsPart = timeText.mid(6, 2);

    int result = 0;
    // Example: "02:30:45" gives 2 hours, so 120, then plus 30 is 150, and seconds "45" add one,
    // giving 151. A non-numeric hour reads as 0 here, and a zero or negative hour adds nothing.
    const double hours = leadingNumber(hourPart);
    if (hours > 0) {
        if (const auto r = roundTo16Bit(hours * 60))
            result = *r;
        else
            reportConversionFailure(timeText);
    }
    // The sum is rounded and range-checked again; on failure result keeps only the hours' minutes.
    if (const auto r = roundTo16Bit(result + leadingNumber(minutePart)))
        result = *r;
    else
        reportConversionFailure(timeText);
    // A text comparison: "30" to "99" round up, and so does any seconds part whose first character
    // sorts after '2', such as a letter; a missing seconds part is empty, sorts lower, and never
    // rounds.
    if (secondsPart > QLatin1String("29")) {
        // Stops at the 16-bit maximum instead of going past it.
        if (result < std::numeric_limits<qint16>::max())
            ++result;
        else
            reportConversionFailure(timeText);
    }
    return result;
}

// Example with delimiter ",": "a,b,c" with lastIndex 0 stores a and b and leaves c out, because c
// has no delimiter after it; with lastIndex 2 it stores a, b and c.
void splitTextIntoFields(QStringList& fields, const QString& text, int lastIndex, const QString& delimiter) {
    for (QString& f : fields)
        f.clear();
    // An index outside the caller's list is logged at level 3 and ends the split, and the fields
    // already stored stay.
    const auto store = [&fields](int i, const QString& piece) {
        if (i < 0 || i >= fields.size()) {
            gLog.log(QStringLiteral("Error in splitTextIntoFields"), 3);
            return false;
        }
        fields[i] = piece;
        return true;
    };
    const qsizetype dlen = delimiter.size();
    // An empty delimiter counts as not found, so the whole text goes to element 0 instead of
    // matching at every position.
    qsizetype p = dlen ? text.indexOf(delimiter) : -1;
    if (p < 0) {
        store(0, text);
        return;
    }
    if (!store(0, text.left(p))) return;
    qsizetype q = text.indexOf(delimiter, p + dlen);
    if (lastIndex != 0) {
        for (int i = 1; i <= lastIndex; ++i) {
            // When no delimiter follows, this element takes the rest of the text and the split
            // ends, even before lastIndex is reached.
            if (q < 0) {
                store(i, text.mid(p + dlen));
                return;
            }
            if (!store(i, text.mid(p + dlen, q - p - dlen))) return;
            p = q;
            q = text.indexOf(delimiter, p + dlen);
        }
        return;
    }
    // With lastIndex 0, pieces are stored only while another delimiter follows them.
    for (int i = 1; q >= 0; ++i) {
        if (!store(i, text.mid(p + dlen, q - p - dlen))) return;
        p = q;
        q = text.indexOf(delimiter, p + dlen);
    }
}

int SplitWords(const QString& query, QStringList& words) {
    for (QString& w : words)
        w.clear();
    // Only blanks separate words, and SkipEmptyParts keeps runs of blanks from making empty words;
    // a tab stays inside its word.
    const QStringList found = query.toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype n = 0;
    for (const QString& w : found) {
        // Words past the list's size are dropped after one log line, which carries the same text
        // as splitTextIntoFields uses.
        if (n >= words.size()) {
            gLog.log(QStringLiteral("Error in splitTextIntoFields"), 3);
            break;
        }
        words[n++] = w;
    }
    // The stored words are never blank and the rest were cleared, so the first blank element comes
    // right after them and this equals the number stored.
    return CountNonBlankEntries(words);
}

bool FindString(const QStringList& words, int count, const QString& text) {
    for (int i = 0; i < count; ++i) {
        // A count larger than the list logs and returns false instead of reading past the end.
        if (i >= words.size()) {
            gLog.log(QStringLiteral("ErrorFindString - 9 Subscript out of range"), 0);
            return false;
        }
        // Case-sensitive, so upper-case words from SplitWords match only text that is in upper
        // case too.
        if (!text.contains(words[i], Qt::CaseSensitive)) return false;
    }
    return true;
}

QString EncodeLineBreaks(const QString& text) {
    QString out;
    out.reserve(text.size());
    // A CR LF pair becomes one mark because its LF is dropped; a lone LF vanishes, which joins its
    // two lines.
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            out.append(kLineBreakMark);
        else if (c != QLatin1Char('\n') && c != kFieldEnd && c != QChar(0))
            out.append(c);
    }
    return out;
}

QString DecodeLineBreaks(const QString& text) {
    QString out;
    // The extra 16 are spare room, since each mark grows into two characters.
    out.reserve(text.size() + 16);
    // Round trip: "a\r\nb" encodes to a, mark, b and decodes back to "a\r\nb".
    for (QChar c : text) {
        if (c == kLineBreakMark)
            out.append(QLatin1String("\r\n"));
        else if (c != QLatin1Char('\n'))
            out.append(c);
    }
    return out;
}

QString RemoveCarriageReturns(const QString& text) {
    QString out = text;
    out.remove(QLatin1Char('\r'));
    return out;
}

// Example: "a\r\nb\rc" gives a, b and c; "a\r" gives only a; "a\r\r" gives a and an empty line;
// empty content gives an empty list.
QList<QByteArrayView> SplitMonthFileLines(QByteArrayView content) {
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < content.size()) {
        const qsizetype cr = content.indexOf('\r', start);
        if (cr < 0) {
            lines.append(content.sliced(start));
            break;
        }
        lines.append(content.sliced(start, cr - start));
        start = cr + 1;
        // Skipping an LF only when it comes right after a CR is what keeps any other LF inside its
        // line.
        if (start < content.size() && content[start] == '\n') ++start;
    }
    return lines;
}

QString StripNull(const QString& text) {
    const qsizetype p = text.indexOf(QChar(0));
    return p < 0 ? text : text.left(p);
}

QString JoinPath(QString& folder, const QString& name) {
    // An empty folder becomes "/", so the result is "/name".
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder.append(QLatin1Char('/'));
    return folder + name;
}

QString PadLeft(QString& text, int width) {
    // Example: "ab" with width 4 gets 3 blanks and becomes "   ab", five characters; a text longer
    // than width comes back unchanged.
    if (text.size() <= width) text.prepend(QString(width - text.size() + 1, QLatin1Char(' ')));
    return text;
}

int CountNonBlankEntries(const QStringList& words) {
    // Counting stops at the first blank element, so the entries after a gap are not counted: {"A",
    // "", "B"} gives 1.
    for (qsizetype i = 0; i < words.size(); ++i)
        if (trimBlanks(words[i]).isEmpty()) return int(i);
    return int(words.size());
}

// ---- Program launching ----

namespace {

// Result codes of the classic shell open action; each selects the message the user sees.
enum ShellResult {
    // RunProgram treats any value above 32 as success, so 33 is what the openers return when they
    // succeed; the other values match entries in shellErrorText's table.
    kOk = 33,
    kFileNotFound = 2,
    kPathNotFound = 3,
    kAccessDenied = 5,
    kBadExe = 11,
    kNoAssociation = 31,
};

// Codes not listed give "Unknown error"; only the file-not-found text names the file.
QString shellErrorText(int code, const QString& file) {
    switch (code) {
    case 2:
        return QStringLiteral("File not found\r\n") + file;
    case 3:
        return QStringLiteral("Path not found");
    case 5:
        return QStringLiteral("Access denied");
    case 8:
        return QStringLiteral("Out of memory");
    case 11:
        return QStringLiteral("Invalid EXE file or error in EXE image");
    case 26:
        return QStringLiteral("A sharing violation occurred");
    case 27:
        return QStringLiteral("Incomplete or invalid file association");
    case 28:
        return QStringLiteral("DDE Time out");
    case 29:
        return QStringLiteral("DDE transaction failed");
    case 30:
        return QStringLiteral("DDE busy");
    case 31:
        return QStringLiteral("No association for file extension");
    case 32:
        return QStringLiteral("DLL not found");
    default:
        return QStringLiteral("Unknown error");
    }
}

// "scheme:" of an address; a single letter is a drive, not a scheme.
QString schemeOf(const QString& text) {
    // The scheme needs two or more characters before the colon, so "C:x" has no scheme, while
    // "HTTP:x" gives "http" after lower-casing.
    static const QRegularExpression re(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

int openAddress(const QString& address) {
    // Tolerant parsing accepts loosely written addresses; an address that still does not parse is
    // reported as file not found.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid()) return kFileNotFound;
    return platform::launcher().openUrl(url) ? kOk : kNoAssociation;
}

bool insideFolder(const QString& path, const QString& folder) {
    if (folder.isEmpty()) return false;
    // Both sides are cleaned, so a path containing ".." is compared by where it ends up. The added
    // slash keeps a sibling folder such as "/app2" from matching "/app", and the folder itself
    // does not count as inside.
    const QString f = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return QDir::cleanPath(path).startsWith(f + QLatin1Char('/'));
}

int openFileOrProgram(const QString& file, const QString& parameters) {
    const QString folder = platform::context().folder;
    // fromNativeSeparators converts only the platform's own separator, so backslashes are replaced
    // explicitly as well.
    QString path = QDir::fromNativeSeparators(file);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative name is resolved against the program folder rather than the working directory.
    if (QDir::isRelativePath(path) && !folder.isEmpty()) path = folder + QLatin1Char('/') + path;
    QFileInfo info(path);
    // Programs are named as on the original system ("email.exe"); here they carry no extension.
    if (!info.exists() && path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) {
        // Drops the four characters ".exe", so "email.exe" tries "email", which is used only if it
        // is an executable file.
        const QFileInfo bare(path.left(path.size() - 4));
        if (bare.isFile() && bare.isExecutable()) info = bare;
    }
    // When the folder exists but the file does not, the result is 2; when the folder is missing
    // too, it is 3.
    if (!info.exists()) return info.dir().exists() ? kFileNotFound : kPathNotFound;
    const QString absolute = info.absoluteFilePath();
    if (info.isFile() && info.isExecutable()) {
        // Only the programs installed beside this one are started.
        if (!insideFolder(absolute, folder)) return kAccessDenied;
        // The parameters text goes to the program whole, as one argument, and is not split at
        // blanks.
        const QStringList args = parameters.isEmpty() ? QStringList() : QStringList{parameters};
        return platform::launcher().startProgram(absolute, args, folder) ? kOk : kBadExe;
    }
    // A file that is not an executable is opened with the desktop's handler for its type.
    if (!info.isReadable()) return kAccessDenied;
    return platform::launcher().openUrl(QUrl::fromLocalFile(absolute)) ? kOk : kNoAssociation;
}

} // namespace

void RunProgram(const QString& file, bool minimized, const QString& parameters) {
    Q_UNUSED(minimized);
    if (file.isEmpty()) return;
    int result;
    const QString scheme = schemeOf(file);
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        result = openAddress(file);
    else if (!scheme.isEmpty())
        result = kNoAssociation; // other schemes could run anything; they are not opened
    else
        result = openFileOrProgram(file, parameters);

    // Success is logged only at level 3, while failure is logged at level 0 and also shown to the
    // user.
    if (result > 32) {
        gLog.log(QStringLiteral("Successfully ShellExecute '") + file + QLatin1Char('\''), 3);
        return;
    }
    gLog.log(QStringLiteral("Failed to ShellExecute '") + file + QLatin1Char('\''), 0);
    platform::prompts().message(shellErrorText(result, file), MsgButtons::OK);
}

QString RecordTextToWidget(const QString& text) {
    QString out = text;
    // CR LF is replaced first, so a pair becomes one LF rather than two.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString WidgetTextToRecord(const QString& text) {
    QString out = text;
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Pairs are first reduced to LF so that an existing CR LF does not become CR CR LF.
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

} // namespace tovik
