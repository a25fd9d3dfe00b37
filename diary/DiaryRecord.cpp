#include "DiaryRecord.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cLog.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modFirstRun.h"
#include "modString.h"

#include <QFile>
#include <algorithm>

namespace tovik {

namespace {

// The number a text begins with (after blanks), 0 when it begins with none.
int leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t[n].isDigit() && t[n].unicode() < 128)
        ++n;
    return n == 0 ? 0 : t.left(n).toInt();
}

// Out-of-range months and days carry over into the next month or year; an unreadable date is today.
QDate eventDate(const QString& dateEvent) {
    const int year = leadingNumber(dateEvent.mid(0, 4));
    const int month = leadingNumber(dateEvent.mid(4, 2));
    const int day = leadingNumber(dateEvent.mid(6, 2));
    const QDate date = QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
    return date.isValid() ? date : platform::clock().now().date();
}

// A value may hold neither the field separator nor a CR: either would split the line's fields or the
// line itself, and so corrupt the month file for the diary program and every reader.
QString storable(const QString& value) {
    QString v = value;
    v.remove(QChar(13));
    v.remove(kFieldEnd);
    return v;
}

DiaryRecord storableRecord(const DiaryRecord& e) {
    return DiaryRecord{storable(e.ID),        storable(e.DateEvent),  storable(e.Reference),
                       storable(e.TimeEvent), storable(e.details),    storable(e.length),
                       storable(e.Action),    storable(e.ContactID),  storable(e.URL),
                       storable(e.JobToDoID), storable(e.DateRemind), storable(e.TimeRemind),
                       storable(e.Priority),  storable(e.status),     storable(e.ActionToPerform)};
}

// True when the file's last line has no line end: the file is not empty and ends in neither CR LF
// nor a lone CR. A lone LF is text within a month-file line, so it ends no line.
bool endsInsideALine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    if (size <= 0 || !file.seek(std::max<qint64>(0, size - 2))) return false;
    const QByteArray last = file.read(2);
    return !last.isEmpty() && !last.endsWith('\r') && !last.endsWith("\r\n");
}

} // namespace

DiaryWrite AddDiaryRecord(DiaryRecord& event) {
    // Before the month file is read: a part of a record that a kill left would count as an event.
    SettleDiaryAppend();
    const int creationFailures = DiaryFileCreationFailures();
    if (gDiaryDataPath.isEmpty()) InitDiaryPaths();
    if (gDiaryFile.isEmpty()) InitDiaryPaths();

    const DiaryRecord record = storableRecord(event);
    if (DiaryRecordExists(record.DateEvent, record.TimeEvent, record.details)) {
        gLog.log(QStringLiteral("AddDiaryRecord: Cant add ") + record.details +
                     QStringLiteral("  - already exists"),
                 3);
        return DiaryWrite::AlreadyThere;
    }

    const QDate date = eventDate(record.DateEvent);
    gDiaryFile = GetDiaryFileNameForDate(date);
    // A month file that could not be made just now cannot take the event either; the box that said
    // so gave the reason.
    if (DiaryFileCreationFailures() != creationFailures && LastDiaryFileNotMade() == gDiaryFile) {
        gLog.log(QStringLiteral("AddDiaryRecord - cant write to ") + gDiaryFile, 0);
        return DiaryWrite::Failed;
    }
    QString id = GetUniqueID(gDiaryFile, date, QString(kFieldEnd), DataFileLines::MonthFile);
    if (id.endsWith(kFieldEnd)) id.chop(1);
    event.ID = id;

    DiaryRecord line = record;
    line.ID = id;
    const QString text = FormatDiaryRecordToText(line, QString(kFieldEnd));
    if (text.trimmed().isEmpty()) {
        gLog.log(QStringLiteral("Trying to add blank record - aborting"), 0);
        return DiaryWrite::Blank;
    }

    gLog.log(QStringLiteral("AddDiaryRecord (File Append) to ") + gDiaryFile + QStringLiteral(" - ") + text,
             3);
    QString error;
    // A last line left without its line end (by another program, or cut short) keeps its own line:
    // the event goes behind a CR LF, in the same single write.
    const QString lineBreak = endsInsideALine(gDiaryFile) ? QStringLiteral("\r\n") : QString();
    if (AppendToDiaryFile(gDiaryFile, encodeLine(lineBreak + text) + "\r\n", &error))
        return DiaryWrite::Written;

    // The event would be lost unseen: say so.
    gLog.log(QStringLiteral("AddDiaryRecord - cant write to ") + gDiaryFile + QStringLiteral(" : ") + error,
             0);
    platform::prompts().message(QStringLiteral("Cant write the diary record to the file ") + gDiaryFile +
                                    QStringLiteral("\nMake sure another program is not using it\n") + error,
                                MsgButtons::OK, MsgIcon::Critical,
                                QStringLiteral("Problem saving diary record"));
    return DiaryWrite::Failed;
}

QString FormatDiaryRecordToText(const DiaryRecord& e, const QString& separator, const QString& terminator) {
    if (e.ID.trimmed().isEmpty() && e.Reference.trimmed().isEmpty() && e.TimeEvent.trimmed().isEmpty() &&
        e.details.trimmed().isEmpty()) {
        gLog.log(QStringLiteral("This record does not have an id - ") + e.DateEvent + QLatin1Char(' ') +
                     e.TimeEvent + QLatin1Char(' ') + e.details,
                 3);
        return QString();
    }
    QString text;
    for (const QString* value : {&e.ID, &e.DateEvent, &e.Reference, &e.TimeEvent, &e.length, &e.Action,
                                 &e.ContactID, &e.URL, &e.JobToDoID, &e.DateRemind, &e.TimeRemind,
                                 &e.Priority, &e.status, &e.ActionToPerform, &e.details}) {
        text += *value;
        text += separator;
    }
    return text + terminator;
}

bool DiaryRecordExists(const QString& date, const QString& time, const QString& details) {
    if (gDiaryFile.isEmpty()) return false;
    QStringList lines;
    if (!ReadDiaryFileLines(gDiaryFile, lines)) return false;

    const QString dateField = kFieldEnd + date + kFieldEnd;
    const QString timeField = kFieldEnd + time + kFieldEnd;
    const QString detailsField = kFieldEnd + details + kFieldEnd;
    for (const QString& line : std::as_const(lines)) {
        if (line.trimmed().isEmpty()) continue;
        if (line.indexOf(dateField, 4) >= 0 && line.indexOf(timeField, 8) >= 0 &&
            line.indexOf(detailsField, 11) >= 0)
            return true;
    }
    return false;
}

bool ReadDiaryFileLines(const QString& path, QStringList& lines) {
    lines.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray content = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;

    for (const QByteArrayView line : SplitMonthFileLines(content))
        lines.append(decodeLine(line));
    return true;
}

} // namespace tovik
