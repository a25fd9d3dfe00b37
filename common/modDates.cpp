/*
 * Converts between dates and text using the program's format codes. ToQtDateFormat turns these
 * codes into Qt formats, and FormatDate applies them with the C locale, so month and weekday names
 * are English whatever the system language. ParseDate sends yyyy-mm-dd texts through composeDate's
 * roll-over arithmetic. All other texts go to readSystemDate, which tries gDateFormat,
 * gActiveDateFormat and then fixed forms in turn.
 */
#include "modDates.h"

#include "modDisplaySettings.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace tovik {

bool gCancelFlag = false;
QString gPickedDate;
QString gActiveDateFormat;

QDate ZeroDate() {
    return QDate(1899, 12, 30);
}

namespace {

bool isQtFormatLetter(QChar c) {
    return c.isLetter() || c == QLatin1Char('\'');
}

// Appends literal text so that Qt shows it as it stands.
void appendLiteral(QString& out, const QString& text) {
    // Letters go into one quoted run because Qt would read them as codes. Any other character is
    // written bare and ends the run. For example, " of " becomes a space, 'of' in quotes and a
    // space.
    QString run;
    auto flush = [&]() {
        if (run.isEmpty()) return;
        out += QLatin1Char('\'') + run + QLatin1Char('\'');
        run.clear();
    };
    for (QChar c : text) {
        if (!isQtFormatLetter(c)) {
            flush();
            out += c;
        } else if (c == QLatin1Char('\'')) {
            run += QStringLiteral("''");
        } else {
            run += c;
        }
    }
    flush();
}

bool startsWithNoCase(const QString& s, qsizetype at, QLatin1StringView what) {
    return s.mid(at, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ToQtDateFormat(const QString& format) {
    QString out;
    QString literal; // literal text waiting to be quoted as one piece
    // Every code first flushes the pending literal, so literal text keeps its place between codes.
    // The final put(QString()) flushes whatever literal is left at the end.
    auto put = [&](const QString& code) {
        appendLiteral(out, literal);
        literal.clear();
        out += code;
    };
    bool afterHour = false; // the last code was an hour, so m means minutes
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype close = format.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype end = close < 0 ? n : close;
            literal += format.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n) literal += format[i + 1];
            i += 2;
            continue;
        }
        // Only the case of the first letter decides between upper- and lower-case markers, so
        // Am/pm gives AP.
        if (startsWithNoCase(format, i, QLatin1StringView("am/pm"))) {
            put(format[i].isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
            i += 5;
            continue;
        }
        if (startsWithNoCase(format, i, QLatin1StringView("a/p"))) {
            put(format[i].isUpper() ? QStringLiteral("AP") : QStringLiteral("ap"));
            i += 3;
            continue;
        }
        if (lc == QLatin1Char('d') || lc == QLatin1Char('m') || lc == QLatin1Char('y') ||
            lc == QLatin1Char('h') || lc == QLatin1Char('n') || lc == QLatin1Char('s')) {
            // A run counts the same letter in either case, so Dd is read as dd. The length of the
            // run then picks the Qt code.
            qsizetype run = 1;
            while (i + run < n && format[i + run].toLower() == lc)
                ++run;
            i += run;
            switch (lc.unicode()) {
            case 'd':
                // Five d's give the ISO date, and six or more give the long date with its weekday.
                if (run <= 4)
                    put(QString(run, QLatin1Char('d')));
                else if (run == 5)
                    put(QStringLiteral("yyyy-MM-dd"));
                else
                    put(QStringLiteral("dddd, d MMMM yyyy"));
                afterHour = false;
                break;
            case 'm':
                // m means minutes only right after an hour code and only with at most two m's.
                // Literal text does not reset afterHour, so the m in h:m is still minutes.
                // Otherwise m means month, capped at four letters.
                if (afterHour && run <= 2) {
                    put(QString(run, QLatin1Char('m')));
                } else {
                    put(QString(std::min<qsizetype>(run, 4), QLatin1Char('M')));
                }
                afterHour = false;
                break;
            case 'y':
                put(run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"));
                afterHour = false;
                break;
            case 'h':
                put(run == 1 ? QStringLiteral("h") : QStringLiteral("hh"));
                afterHour = true;
                break;
            case 'n':
                put(run == 1 ? QStringLiteral("m") : QStringLiteral("mm"));
                afterHour = false;
                break;
            case 's':
                put(run == 1 ? QStringLiteral("s") : QStringLiteral("ss"));
                afterHour = false;
                break;
            }
            continue;
        }
        literal += c;
        ++i;
    }
    put(QString());
    return out;
}

QString FormatDateCodes(const QDateTime& when, const QString& format) {
    return QLocale::c().toString(when, ToQtDateFormat(format));
}

QString FormatDate(const QDateTime& when) {
    // When no format is active, the first call sets it to yyyy-mm-dd, and later calls keep that
    // value.
    if (gActiveDateFormat.isEmpty()) gActiveDateFormat = QStringLiteral("yyyy-mm-dd");
    return FormatDateCodes(when, gActiveDateFormat);
}

QString FormatDate(const QDate& date) {
    return FormatDate(QDateTime(date, QTime(0, 0)));
}

namespace {

// The number a text starts with, blanks ignored, rounded half to even; 0 when there is none.
double leadingNumber(const QString& text) {
    QString t;
    for (QChar c : text)
        if (!c.isSpace()) t += c;
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(t);
    if (!m.hasMatch()) return 0;
    // nearbyint follows the current rounding mode, which by default rounds to nearest with ties to
    // even: "2.5" gives 2 and "3.5" gives 4.
    return std::nearbyint(m.captured(0).toDouble());
}

// Year, month and day composed as the date arithmetic of the original system does: two-digit years
// fall within 1930-2029, months and days beyond their range roll into the next month or year (and
// back for 0 or negative values).
QDate composeDate(double year, double month, double day) {
    if (year < 0 || year > 9999 || std::abs(month) > 1e6 || std::abs(day) > 1e7) return QDate();
    qint64 y = static_cast<qint64>(year);
    // Years 0 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999. Years of 100 or more
    // stay as they are.
    if (y < 30)
        y += 2000;
    else if (y < 100)
        y += 1900;
    // Months are counted from year 0, so the division below carries any overflow into the year.
    // Year 2023 with month 14 gives 24289, which is February 2024. Month 0 gives December of the
    // year before.
    const qint64 months = y * 12 + static_cast<qint64>(month) - 1;
    const qint64 y2 = months >= 0 ? months / 12 : -((-months + 11) / 12);
    const int m2 = static_cast<int>(months - y2 * 12) + 1;
    if (y2 < 100 || y2 > 9999) return QDate();
    // The day is added to the first of the month. So day 0 is the last day of the month before,
    // and 2023-02-30 becomes 2023-03-02.
    const QDate d = QDate(static_cast<int>(y2), m2, 1).addDays(static_cast<qint64>(day) - 1);
    if (!d.isValid() || d.year() < 100 || d.year() > 9999) return QDate();
    return d;
}

bool hasTimeCodes(const QString& qtFormat) {
    bool quoted = false;
    for (QChar c : qtFormat) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('h') || c == QLatin1Char('H') || c == QLatin1Char('m') ||
                             c == QLatin1Char('s') || c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}

bool hasShortYear(const QString& qtFormat) {
    return qtFormat.contains(QLatin1String("yy")) && !qtFormat.contains(QLatin1String("yyyy"));
}

QDate readWith(const QString& text, const QString& qtFormat) {
    QDate d = hasTimeCodes(qtFormat) ? QDateTime::fromString(text, qtFormat).date()
                                     : QDate::fromString(text, qtFormat);
    // Qt reads yy as 1900 to 1999. Moving years before 1930 forward a century gives the same 1930
    // to 2029 window as composeDate, so 5/3/25 read with d/M/yy becomes 5 March 2025.
    if (d.isValid() && hasShortYear(qtFormat) && d.year() < 1930) d = d.addYears(100);
    return d;
}

// The forms the date reader accepts after the user's own, in order. Times after a date are read
// separately, so these are date forms.
const QStringList& fixedForms() {
    // The first form that gives a valid date wins, so the four-digit forms are listed before the
    // two-digit ones.
    static const QStringList forms = {
        QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("d-MMMM-yyyy"),
        QStringLiteral("d-MMM-yyyy"),
        QStringLiteral("dddd, d-MMMM-yyyy"),
        QStringLiteral("ddd, d-MMM-yyyy"),
        QStringLiteral("ddd,d-MMM-yyyy"),
        QStringLiteral("d MMMM yyyy"),
        QStringLiteral("d MMM yyyy"),
        QStringLiteral("MMMM d, yyyy"),
        QStringLiteral("MMM d, yyyy"),
        QStringLiteral("dddd, d MMMM yyyy"),
        QStringLiteral("d/M/yyyy"),
        QStringLiteral("yyyy/M/d"),
        QStringLiteral("d.M.yyyy"),
        QStringLiteral("yyyyMMdd"),
        QStringLiteral("d-MMM-yy"),
        QStringLiteral("d/M/yy"),
    };
    return forms;
}

// The system's date reader: the user's format, the active format, then the fixed forms; each is
// tried on the whole text and on the text before a trailing time of day.
QDate readSystemDate(const QString& input) {
    // simplified collapses runs of white space. The user's formats are simplified as well, so
    // their spaces match the text.
    const QString text = input.simplified();
    if (text.isEmpty()) return QDate();
    QStringList forms;
    for (const QString& f : {gDateFormat.trimmed(), gActiveDateFormat.trimmed()}) {
        if (f.isEmpty()) continue;
        const QString q = ToQtDateFormat(f).simplified();
        if (!forms.contains(q)) forms << q;
    }
    for (const QString& f : fixedForms())
        if (!forms.contains(f)) forms << f;

    static const QRegularExpression timeTail(
        QStringLiteral("^(.*\\S)\\s+(\\d{1,2}:\\d{2}(?::\\d{2})?(?:\\s*[AaPp][Mm])?)$"));
    QString datePart;
    const auto m = timeTail.match(text);
    // The date part is kept only when the tail parses as a time in one of these forms. Otherwise
    // only the whole text is tried.
    if (m.hasMatch()) {
        static const QStringList timeForms = {QStringLiteral("h:mm:ss"),    QStringLiteral("h:mm"),
                                              QStringLiteral("h:mm:ss AP"), QStringLiteral("h:mm AP"),
                                              QStringLiteral("h:mm:ssAP"),  QStringLiteral("h:mmAP")};
        const QString time = m.captured(2);
        for (const QString& tf : timeForms) {
            if (QTime::fromString(time, tf).isValid()) {
                datePart = m.captured(1);
                break;
            }
        }
    }
    for (const QString& f : forms) {
        QDate d = readWith(text, f);
        // Only forms without time codes are tried on the date part, because such a form does not
        // expect the time that was cut off.
        if (!d.isValid() && !datePart.isEmpty() && !hasTimeCodes(f)) d = readWith(datePart, f);
        if (d.isValid()) return d;
    }
    return QDate();
}

} // namespace

QDate ParseDate(const QString& text) {
    QDate d;
    // A comma as the fourth character marks a three-letter weekday prefix such as "Mon,", which is
    // dropped before reading.
    if (text.size() >= 4 && text[3] == QLatin1Char(',')) {
        d = readSystemDate(text.mid(4).trimmed());
    } else if (text.size() >= 8 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        d = composeDate(leadingNumber(text.mid(0, 4)), leadingNumber(text.mid(5, 2)),
                        leadingNumber(text.mid(8, 2)));
    } else {
        d = readSystemDate(text);
    }
    return d.isValid() ? d : ZeroDate();
}

} // namespace tovik
