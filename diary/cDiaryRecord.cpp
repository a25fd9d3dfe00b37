/*
 * Reads, checks and writes single diary events as cDiaryRecord objects. CutDiaryLine cuts a
 * month-file line into 15 fields, and GetDiaryRecordFromText stores them. The same fields go out
 * as month-file or export text, as CSV with a heading line, as a network line whose fields depend
 * on a level, or as an HTML table row. CSV import needs two steps in order: ParseCSVHeader turns
 * the heading line into canonical or upper-case names, then ParseCSVRecord maps each later line's
 * columns by those names. AssignRecord and ClearRecord keep m_note across a copy or reset.
 */
#include "cDiaryRecord.h"

#include "Platform.h"
#include "cLog.h"
#include "modDiarySearch.h"
#include "modString.h"

#include <QDateTime>

namespace tovik {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Blanks only, as the diary's own fields are padded; tabs and line breaks are content.
QString trimSpaces(const QString& text) {
    // Only the space character is stripped: "  ab\t " becomes "ab\t".
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == QLatin1Char(' '))
        ++b;
    while (e > b && text[e - 1] == QLatin1Char(' '))
        --e;
    return text.mid(b, e - b);
}

QString todayText() {
    return platform::clock().now().toString(QStringLiteral("yyyyMMdd"));
}

QString nowTimeText() {
    return platform::clock().now().toString(QStringLiteral("HHmm"));
}

// Ten-thousandths as a plain decimal number: "12.5", "0", "-3".
QString currencyText(Currency amount) {
    const bool negative = amount < 0;
    // The amount splits into whole units and a four-digit remainder with its trailing zeros cut.
    // 125000 gives 12 and "5000", so "12.5"; 30000 gives "3"; -30000 gives "-3".
    const quint64 size = negative ? quint64(0) - quint64(amount) : quint64(amount);
    QString text = QString::number(size / quint64(kCurrencyUnit));
    quint64 fraction = size % quint64(kCurrencyUnit);
    if (fraction) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

// A quote toggles "inside quotes" and is dropped; a comma outside quotes becomes character 31.
void convertCsvLine(QString& line) {
    // For a,"b,c",d the output is a, b,c and d separated by character 31, and the quoted comma
    // stays text.
    QString out;
    out.reserve(line.size());
    bool inside = false;
    for (const QChar c : std::as_const(line)) {
        if (c == QLatin1Char('"')) {
            inside = !inside;
        } else if (c == QLatin1Char(',') && !inside) {
            out += kFieldEnd;
        } else {
            out += c;
        }
    }
    line = out;
}

// Entry 0 stays empty and entry k holds column k.
void splitCsvColumns(QStringList& table, const QString& converted) {
    // Headings and data lines go through this same split, so heading k and column k stay paired.
    splitTextIntoFields(table, kFieldEnd + converted + kFieldEnd, 0, QString(kFieldEnd));
}

QString canonicalHeading(const QString& upper) {
    static const struct {
        const char* heading;
        const char* canonical;
    } kAliases[] = {
        {"DATE", "DATEEVENT"},
        {"EVENTDATE", "DATEEVENT"},
        {"DATEEVENT", "DATEEVENT"},
        {"TIME", "TIMEEVENT"},
        {"EVENTTIME", "TIMEEVENT"},
        {"TIMEEVENT", "TIMEEVENT"},
        {"LOCATION", "URL"},
        {"URL", "URL"},
        {"DETAILS", "DETAILS"},
        {"TITLE", "DETAILS"},
        {"NOTES", "DETAILS"},
        {"LENGTH", "LENGTH"},
        {"REFERENCE", "REFERENCE"},
        {"ACTION", "ACTION"},
        {"DATEREMIND", "DATEREMIND"},
        {"TIMEREMIND", "TIMEREMIND"},
        {"CONTACTID", "CONTACTID"},
        {"JOBTODOID", "JOBTODOID"},
        {"PRIORITY", "PRIORITY"},
        {"STATUS", "STATUS"},
        {"ACTIONTOPERFORM", "ACTIONTOPERFORM"},
    };
    // Looks up the trimmed upper-case heading: TITLE and NOTES both give DETAILS, LOCATION gives
    // URL, and an unlisted heading gives "".
    for (const auto& a : kAliases)
        if (upper == QLatin1String(a.heading)) return QString::fromLatin1(a.canonical);
    return QString();
}

} // namespace

// Always returns 15 fields. For the text A, separator, B, separator, the fields run A, B, B, A, B,
// B and so on, because each search past the last separator fails and restarts at 0. A line with no
// separator gives 15 empty fields.
QStringList CutDiaryLine(const QString& line) {
    QStringList fields;
    fields.reserve(kDiaryFieldCount);
    QString previous;
    qsizetype pos = 0;
    for (int i = 0; i < kDiaryFieldCount; ++i) {
        const qsizetype sep = line.indexOf(kFieldEnd, pos);
        if (sep < 0) {
            // A missing separator repeats the field before and starts the search over.
            pos = 0;
        } else {
            previous = line.mid(pos, sep - pos);
            pos = sep + 1;
        }
        fields.append(previous);
    }
    return fields;
}

// Empty when details, date and time are all set; otherwise one "- ..." line ending in CR LF for
// each missing value, in that order.
QString cDiaryRecord::Validation() const {
    QString text;
    if (m_details.isEmpty()) text += QStringLiteral("- no details have been entered") + kCrLf;
    if (m_DateEvent.isEmpty()) text += QStringLiteral("- no date has been entered") + kCrLf;
    if (m_TimeEvent.isEmpty()) text += QStringLiteral("- no time has been entered") + kCrLf;
    return text;
}

int cDiaryRecord::IsThisEventIsReminder() const {
    // 0 when DiaryNumericValue gives 0 for either value. Otherwise a past date gives 3 and a
    // future date gives 2; for today, an event time at or after now gives 1 and an earlier one
    // gives 3. yyyyMMdd and HHmm texts sort like the times they hold, so plain string comparison
    // works: event 1400 against now 1405 gives 3.
    if (DiaryNumericValue(m_DateEvent.trimmed()) == 0 || DiaryNumericValue(m_TimeEvent.trimmed()) == 0)
        return 0;
    const QDateTime now = platform::clock().now();
    const QString today = now.toString(QStringLiteral("yyyyMMdd"));
    const QString nowTime = FormatTimeHHMM(now.time().hour(), now.time().minute());
    if (m_DateEvent != today) return m_DateEvent < today ? 3 : 2;
    return m_TimeEvent >= nowTime ? 1 : 3;
}

void cDiaryRecord::init(const QString& details, const QString& DateEvent, const QString& TimeEvent,
                        const QString& Reference, Currency amount, const QString& note) {
    m_details = details;
    m_Reference = Reference;
    m_note = note;
    // An empty date or time becomes today or the current time, and length always becomes 1.
    m_DateEvent = DateEvent.isEmpty() ? todayText() : DateEvent;
    m_TimeEvent = TimeEvent.isEmpty() ? nowTimeText() : TimeEvent;
    // A negative amount is stored as a positive debit, any other amount as a credit; the other
    // side keeps the value it held.
    if (amount < 0)
        m_AmountDebit = -amount;
    else
        m_AmountCredit = amount;
    m_length = QStringLiteral("1");
}

void cDiaryRecord::Delete() {
    platform::prompts().message(QStringLiteral("TODO - delete the old event from the diary"), MsgButtons::OK,
                                MsgIcon::None, platform::context().title);
}

// Copies every member of other except m_note, which stays this object's; a null other clears the
// record and likewise keeps m_note.
void cDiaryRecord::AssignRecord(const cDiaryRecord* other) {
    if (!other) {
        ClearRecord();
        return;
    }
    const QString note = m_note;
    *this = *other;
    m_note = note;
}

void cDiaryRecord::ClearRecord() {
    const QString note = m_note;
    *this = cDiaryRecord();
    m_note = note;
}

void cDiaryRecord::GetDiaryRecordFromText(const QString& line) {
    const QStringList f = CutDiaryLine(line);
    m_ID = f[0];
    m_DateEvent = f[1];
    m_Reference = f[2];
    m_TimeEvent = f[3];
    m_length = f[4];
    // A negative length, or one longer than three characters such as 1200, becomes 30; only the
    // too-long case is logged, together with the details.
    if (DiaryNumericValue(m_length) < 0) m_length = QStringLiteral("30");
    if (m_length.size() > 3) {
        gLog.log(QStringLiteral("Event on ") + m_DateEvent + QStringLiteral(" at ") + m_TimeEvent +
                     QStringLiteral(" has an invalid length - changing to 30 minute default") + kCrLf + f[14],
                 0);
        m_length = QStringLiteral("30");
    }
    m_Action = f[5];
    m_ContactID = f[6];
    m_url = f[7];
    m_JobToDoID = f[8];
    m_DateRemind = f[9];
    m_TimeRemind = f[10];
    m_Priority = f[11];
    m_status = f[12];
    m_ActionToPerform = f[13];
    // details is the fifteenth field and is stored with its line breaks decoded;
    // FormatDiaryRecordAsCSV encodes them again.
    m_details = DecodeLineBreaks(f[14]);
}

// A file access has Action PCFile and Reference View, Savrel or Edit. PC usage below swaps the
// roles: Reference PCFile with Action Usage or PCUsage.
bool cDiaryRecord::IsDiaryEventAfileAccess() const {
    return m_Action == QLatin1String("PCFile") &&
           (m_Reference == QLatin1String("View") || m_Reference == QLatin1String("Savrel") ||
            m_Reference == QLatin1String("Edit"));
}

bool cDiaryRecord::IsDiaryEventPCUsage() const {
    return m_Reference == QLatin1String("PCFile") &&
           (m_Action == QLatin1String("Usage") || m_Action == QLatin1String("PCUsage"));
}

bool cDiaryRecord::IsDiaryEventPrivate() const {
    return m_status == QLatin1String("Private");
}

// A case-sensitive prefix test on either field, so "Meeting room" counts and "meeting" does not.
bool cDiaryRecord::isDiaryRecordMeeting() const {
    return m_Action.left(7) == QLatin1String("Meeting") || m_Reference.left(7) == QLatin1String("Meeting");
}

// Blank means ID, Reference, TimeEvent and details hold nothing but spaces; a tab counts as
// content.
bool cDiaryRecord::isBlank() const {
    return trimSpaces(m_ID).isEmpty() && trimSpaces(m_Reference).isEmpty() &&
           trimSpaces(m_TimeEvent).isEmpty() && trimSpaces(m_details).isEmpty();
}

// Returns "" for a blank or private e, when this record is a PC-usage or file-access event and
// level is not 4, or when level is empty or 0. Level 1 sends the fewest fields, 2 sends more, and
// 3 or 4 sends all; any other level sends only lineEnd.
QString cDiaryRecord::FormatDiaryRecordForNetwork(const cDiaryRecord& e, const QString& separator,
                                                  const QString& lineEnd, const QString& level) const {
    if (trimSpaces(e.m_ID).isEmpty() && trimSpaces(e.m_Reference).isEmpty() &&
        trimSpaces(e.m_TimeRemind).isEmpty() && trimSpaces(e.m_details).isEmpty()) {
        gLog.log(QStringLiteral("This record does not have an id - ") + e.m_DateRemind + QLatin1Char(' ') +
                     e.m_TimeRemind + QLatin1Char(' ') + e.m_details,
                 3);
        return QString();
    }
    if ((IsDiaryEventPCUsage() || IsDiaryEventAfileAccess()) && level != QLatin1String("4")) return QString();
    if (e.m_status == QLatin1String("Private")) return QString();
    const QString v = trimSpaces(level);
    if (v.isEmpty() || v == QLatin1String("0")) return QString();
    int depth = 0;
    if (v == QLatin1String("1"))
        depth = 1;
    else if (v == QLatin1String("2"))
        depth = 2;
    else if (v == QLatin1String("3") || v == QLatin1String("4"))
        depth = 3;
    if (depth == 0) return lineEnd;
    // The lowest level at which each field of the line is sent.
    const struct {
        const QString* value;
        int from;
    } fields[kDiaryFieldCount] = {
        {&e.m_ID, 1},        {&e.m_DateEvent, 1},       {&e.m_Reference, 2},  {&e.m_TimeEvent, 1},
        {&e.m_length, 1},    {&e.m_Action, 2},          {&e.m_ContactID, 2},  {&e.m_url, 2},
        {&e.m_JobToDoID, 3}, {&e.m_DateRemind, 2},      {&e.m_TimeRemind, 2}, {&e.m_Priority, 3},
        {&e.m_status, 3},    {&e.m_ActionToPerform, 2}, {&e.m_details, 3},
    };
    // Every field gets its separator whether it is sent or not, so positions stay fixed; at level
    // 1 only ID, DateEvent, TimeEvent and length carry values.
    QString out;
    for (const auto& f : fields) {
        if (depth >= f.from) out += *f.value;
        out += separator;
    }
    return out + lineEnd;
}

// Fields come in month-file order with details last and its line breaks encoded, so one event
// stays on one output line; a blank record gives "" and a log line.
QString cDiaryRecord::FormatDiaryRecordAsCSV(const QString& separator, const QString& lineEnd) const {
    if (isBlank()) {
        gLog.log(QStringLiteral("This record does not have an id - ") + m_DateEvent + QLatin1Char(' ') +
                     m_TimeEvent + QLatin1Char(' ') + m_details,
                 3);
        return QString();
    }
    const QString values[kDiaryFieldCount] = {
        m_ID,         m_DateEvent, m_Reference, m_TimeEvent,       m_length,
        m_Action,     m_ContactID, m_url,       m_JobToDoID,       m_DateRemind,
        m_TimeRemind, m_Priority,  m_status,    m_ActionToPerform, EncodeLineBreaks(m_details)};
    QString out;
    for (const QString& v : values)
        out += v + separator;
    return out + lineEnd;
}

// Same order and count as FormatDiaryRecordAsCSV, so this header matches its columns.
QString cDiaryRecord::FormatDiaryHeaderAsCSV(const QString& separator, const QString& lineEnd) const {
    static const char* const kNames[kDiaryFieldCount] = {
        "ID",        "DateEvent",  "Reference",  "TimeEvent", "length", "Action",          "ContactID", "URL",
        "JobToDoID", "DateRemind", "TimeRemind", "Priority",  "status", "ActionToPerform", "details"};
    QString out;
    for (const char* name : kNames)
        out += QString::fromLatin1(name) + separator;
    return out + lineEnd;
}

// Builds two cells of a table row: the time, then details. Details are italic when m_IsPrivate,
// else green for PC usage, else blue for file access, in that precedence. The row's closing tag is
// written but its opening tag is not.
QString cDiaryRecord::FormatDiaryRecordAsHTML() const {
    // Diary text is data, not markup.
    const QString details = m_details.toHtmlEscaped();
    QString out =
        QStringLiteral("<TD valign=top width=40>") + m_TimeEvent.toHtmlEscaped() + QStringLiteral("</td>");
    if (m_IsPrivate)
        out += QStringLiteral("<td valign=top ><I>") + details + QStringLiteral("</I></td></tr>");
    else if (IsDiaryEventPCUsage())
        out += QStringLiteral("<td valign=top ><font color=green>") + details +
               QStringLiteral("</font></td></tr>");
    else if (IsDiaryEventAfileAccess())
        out += QStringLiteral("<td valign=top ><font color=blue>") + details +
               QStringLiteral("</font></td></tr>");
    else
        out += QStringLiteral("<td valign=top >") + details + QStringLiteral("</td></tr>");
    return out;
}

// Month-file layout gives 15 fields; otherwise debit and credit go between status and
// ActionToPerform, 17 in all. Each value is followed by separator, with no line end, and details
// are not encoded.
QString cDiaryRecord::FormatAsText(const QString& separator, bool monthFileLayout) const {
    if (isBlank()) return QString();
    QStringList values = {m_ID,  m_DateEvent, m_Reference,  m_TimeEvent,  m_length,   m_Action, m_ContactID,
                          m_url, m_JobToDoID, m_DateRemind, m_TimeRemind, m_Priority, m_status};
    if (!monthFileLayout) values << currencyText(m_AmountDebit) << currencyText(m_AmountCredit);
    values << m_ActionToPerform << m_details;
    QString out;
    for (const QString& v : std::as_const(values))
        out += v + separator;
    return out;
}

void cDiaryRecord::ParseCSVRecord(QString& line, const QStringList& headings) {
    // line is changed in place to its character-31 form. The record is first reset to now and
    // length 1, with ID D plus today plus 0000. Each of the first 100 headings then assigns its
    // column; unmatched headings are skipped, and a repeated heading's last column wins.
    convertCsvLine(line);
    QStringList columns(200);
    splitCsvColumns(columns, line);
    init(QString(), QString(), QString(), QString(), 0, QString());
    m_ID = QLatin1Char('D') + todayText() + QStringLiteral("0000");
    const qsizetype last = qMin<qsizetype>(100, headings.size());
    for (qsizetype i = 0; i < last; ++i) {
        const QString h = headings[i].toUpper();
        const QString& v = columns[i];
        if (h == QLatin1String("DATE") || h == QLatin1String("DATEEVENT") || h == QLatin1String("EVENTDATE"))
            m_DateEvent = v;
        else if (h == QLatin1String("TIME") || h == QLatin1String("TIMEEVENT") ||
                 h == QLatin1String("EVENTTIME"))
            m_TimeEvent = v;
        else if (h == QLatin1String("URL"))
            m_url = v;
        else if (h == QLatin1String("DETAILS"))
            m_details = v;
        else if (h == QLatin1String("LENGTH"))
            m_length = v;
        else if (h == QLatin1String("REFERENCE") || h == QLatin1String("CATEGORY"))
            m_Reference = v;
        else if (h == QLatin1String("ACTION"))
            m_Action = v;
        else if (h == QLatin1String("DATEREMIND"))
            m_DateRemind = v;
        else if (h == QLatin1String("TIMEREMIND"))
            m_TimeRemind = v;
        else if (h == QLatin1String("CONTACTID") || h == QLatin1String("CONTACT") ||
                 h == QLatin1String("SENDER"))
            m_ContactID = v;
        else if (h == QLatin1String("JOBTODOID"))
            m_JobToDoID = v;
        else if (h == QLatin1String("PRIORITY"))
            m_Priority = v;
        else if (h == QLatin1String("STATUS"))
            m_status = v;
        else if (h == QLatin1String("ACTIONTOPERFORM"))
            m_ActionToPerform = v;
    }
}

// Only the first unknown heading is reported. It keeps its upper-case text, so ParseCSVRecord
// still uses CATEGORY, CONTACT and SENDER, which the alias table lacks.
void cDiaryRecord::ParseCSVHeader(QString& line, QStringList& headings) {
    for (QString& h : headings)
        h.clear();
    convertCsvLine(line);
    splitCsvColumns(headings, line);
    bool reported = false;
    for (qsizetype i = 0; i < 100; ++i) {
        // A list of fewer than 100 headings ends the scan with an error box, and the entries
        // before that point are already renamed.
        if (i >= headings.size()) {
            platform::prompts().message(
                QStringLiteral("An error occurred parsing the text ") + kCrLf + line + kCrLf, MsgButtons::OK,
                MsgIcon::Critical, QStringLiteral("Error parsing text"));
            return;
        }
        const QString upper = headings[i].toUpper();
        const QString key = trimSpaces(upper);
        if (key.isEmpty()) continue;
        const QString canonical = canonicalHeading(key);
        if (!canonical.isEmpty()) {
            headings[i] = canonical;
            continue;
        }
        headings[i] = upper;
        if (!reported) {
            reported = true;
            platform::prompts().message(
                QStringLiteral("Unknown Field in ParseCSVHeader :") + kCrLf + kCrLf + upper + kCrLf + kCrLf +
                    QStringLiteral(
                        "This import will continue, but will ignore this field - you can edit this file "
                        "with a text editor and retry the import"),
                MsgButtons::OK, MsgIcon::Critical,
                QStringLiteral("Dont know how to Parse this Field Heading"));
        }
    }
}

// Zero-pads each part to two digits: 9 and 5 give 0905.
QString cDiaryRecord::FormatTimeHHMM(int hour, int minute) {
    return QString::number(hour).rightJustified(2, QLatin1Char('0')) +
           QString::number(minute).rightJustified(2, QLatin1Char('0'));
}

} // namespace tovik
