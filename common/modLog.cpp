/*
 * Builds comma-separated log lines stamped from the platform clock and appends each one, as a
 * single physical line, to the program log or to a file the caller names. LogMessage and LogToFile
 * both check gLogLevel first, then build the fields, join them with commas, pass the result
 * through LogSafeText and hand it to appendTextLine. When that append reports failure,
 * writeFallbackLine puts the raw text into error.log under a prefix that says which writer failed.
 * InstallCutRecordLog sends the platform's cut-record reports to LogMessage at level 0.
 */
#include "modLog.h"

#include "Platform.h"
#include "TextCodec.h"
#include "modSysInfo.h"

namespace tovik {

// Starts at 0, so until something raises it only lines of level 0 or below pass the checks in
// LogMessage and LogToFile.
int gLogLevel = 0;

namespace {

// Eight digits, year first and with no separators, so lines in one log sort by date as plain text.
QString dateStamp(const QDateTime& now) {
    return now.toString(QStringLiteral("yyyyMMdd"));
}
QString timeStamp(const QDateTime& now) {
    return now.toString(QStringLiteral("HH:mm:ss"));
}

// A line that cannot reach its log goes to error.log; a failure here loses it.
void writeFallbackLine(const QString& prefix, const QString& text) {
    const QDateTime now = platform::clock().now();
    // Unlike the log lines, this line uses a dashed date and " - text = " rather than commas.
    const QString line = prefix + now.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                         now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - text = ") + text;
    // The result of this append is not checked, so nothing further is tried if error.log fails
    // too.
    appendTextLine(platform::programFile(QStringLiteral("error.log")), LogSafeText(line));
}

} // namespace

QString ProgramLogPath() {
    return platform::programFile(platform::context().exeName + QStringLiteral(".log"));
}

QString LogSafeText(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return out;
}

void LogMessage(const QString& text, int level) {
    // A higher level is a more detailed line: with gLogLevel 0, a level 0 line passes and a level
    // 3 line returns here before the clock or the user name is read.
    if (gLogLevel < level) return;
    const QDateTime now = platform::clock().now();
    const QString line =
        QStringList{dateStamp(now),       timeStamp(now),           platform::context().exeName,
                    GetCurrentUserName(), GetCurrentComputerName(), text}
            .join(QLatin1Char(','));
    // On failure the fallback gets the caller's text alone, not the stamped line.
    if (!appendTextLine(ProgramLogPath(), LogSafeText(line)))
        writeFallbackLine(QStringLiteral("LOGGING ERROR "), text);
}

void InstallCutRecordLog() {
    platform::setCutRecordLog([](const QString& text) { LogMessage(text, 0); });
}

void LogToFile(QString& file, const QString& text, int format, int level, const QString& extra) {
    if (gLogLevel < level) return;
    // The path is filled in only after the level check, so a skipped line leaves the caller's
    // empty variable unchanged.
    if (file.isEmpty()) file = ProgramLogPath();
    const QDateTime now = platform::clock().now();
    QStringList parts;
    switch (format) {
    case kLogFormatAudit:
        parts = {dateStamp(now), timeStamp(now), GetCurrentUserName(), GetCurrentComputerName(), text};
        break;
    case kLogFormatDateTime:
        parts = {dateStamp(now), timeStamp(now), text};
        break;
    case kLogFormatExtra:
        parts = {dateStamp(now), timeStamp(now), extra, text};
        break;
    // Any other format number, 0 included, writes the text alone with no stamp.
    default:
        parts = {text};
        break;
    }
    if (!appendTextLine(file, LogSafeText(parts.join(QLatin1Char(',')))))
        writeFallbackLine(QStringLiteral("PIM LOGGING ERROR "), text);
}

} // namespace tovik
