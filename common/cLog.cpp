/*
 * Writes the program's diagnostic lines. init fills in the default paths and caches the user and
 * computer names, then writes the start lines. log builds each line as date, time, computer, user
 * and text, appends it to the log file and, once init has finished, also to a list widget.
 * logArray builds its own comma-separated line with no level test and writes a notice to error.log
 * when the log file cannot take the line. A file-scope flag turns away a log call made while a
 * line is being written.
 */
#include "cLog.h"

#include "Platform.h"
#include "TextCodec.h"
#include "cFileIO.h"
#include "modLog.h"
#include "modSysInfo.h"

#include <QFile>
#include <QListWidget>

namespace tovik {

cLog gLog;

namespace {
// Set while a line is being written, so that a failure inside the logger never logs again.
bool g_writing = false;
} // namespace

void cLog::init(QString& logFile, QString& errorFile, QString& tempFile, bool runSilent, int level) {
    if (logFile.isEmpty()) logFile = ProgramLogPath();
    if (errorFile.isEmpty()) errorFile = platform::programFile(QStringLiteral("error.log"));
    if (tempFile.isEmpty()) tempFile = platform::programFile(QStringLiteral("temp.log"));
    m_logFile = logFile;
    m_errorFile = errorFile;
    m_tempFile = tempFile;
    m_runSilent = runSilent;
    m_LogLevel = level;
    // These calls fill the name caches, so later lines reuse the first non-empty answer instead of
    // asking the system again.
    GetUserName();
    GetComputerName();
    if (!runSilent) log(QStringLiteral("Started Program"), 1);
    log(QString(54, QLatin1Char('-')), 0);
    // Set only after the start lines, so those lines reach the file but not the list box.
    m_echoToListBox = true;
}

void cLog::log(const QString& text, int level, int, int, int) {
    // A line of level 0 passes whenever gLogLevel is 0 or more, and a line of level 3 only when
    // gLogLevel is 3 or more.
    if (gLogLevel < level || g_writing) return;
    g_writing = true;
    const QString line = FormatLogLine(text);
    if (!m_logFile.isEmpty()) {
        // The file is opened again for every line; no handle is kept between calls.
        cFileIO file(m_logFile);
        file.appendLine(line, true);
    }
    if (m_echoToListBox && m_listBox) m_listBox->addItem(line);
    g_writing = false;
}

void cLog::logError(const QVariant&, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                    const QVariant&) {}

void cLog::Clear(const QVariant&, const QVariant&, const QVariant&) {}

void cLog::pimlog(QString& file, const QString& text, int type, int level, const QString& extra) {
    LogToFile(file, text, type, level, extra);
}

void cLog::logArray(const QStringList& items) {
    const QDateTime now = platform::clock().now();
    // The date is written as yyyyMMdd and the time as HHmm, with the user before the computer, the
    // reverse of FormatLogLine's order.
    QString line = now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char(',') +
                   now.toString(QStringLiteral("HHmm")) + QLatin1Char(',') + GetUserName() +
                   QLatin1Char(',') + GetComputerName() + QStringLiteral(", ARRAY=");
    // The indexes are 0-based and empty items are skipped: {"a", "", "c"} gives " ARRAY= 0-a 2-c".
    for (qsizetype i = 0; i < items.size(); ++i)
        if (!items[i].isEmpty()) line += QLatin1Char(' ') + QString::number(i) + QLatin1Char('-') + items[i];
    // The fallback notice goes to error.log in the program folder, not to m_errorFile.
    if (m_logFile.isEmpty() || !appendTextLine(m_logFile, LogSafeText(line))) {
        appendTextLine(platform::programFile(QStringLiteral("error.log")),
                       QStringLiteral("ARRAY LOGGING ERROR ") + now.toString(QStringLiteral("yyyy-MM-dd")) +
                           QLatin1Char(' ') + now.toString(QStringLiteral("HH:mm:ss")) +
                           QStringLiteral(" - text = error logging array"));
    }
}

QString cLog::getAppVersionString() const {
    return GetAppVersionLong();
}

QString cLog::getAppVersionNum() const {
    return GetAppVersion();
}

bool cLog::CheckFileAvailability(const QString& file) const {
    QFile f(file);
    // Opening for append creates a missing file, and the QFile closes itself when it goes out of
    // scope.
    return f.open(QIODevice::WriteOnly | QIODevice::Append);
}

QListWidget* cLog::listBox() const {
    return m_listBox;
}

void cLog::setListBox(QListWidget* box) {
    m_listBox = box;
}

void cLog::setlistBox(QListWidget* box) {
    m_listBox = box;
}

QString cLog::FormatLogLine(const QString& text) {
    const QDateTime now = platform::clock().now();
    return now.toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss")) + QStringLiteral(", ") + GetComputerName() +
           QStringLiteral(", ") + GetUserName() + QStringLiteral(", ") + LogSafeText(text);
}

QString cLog::GetUserName() {
    if (m_userName.isEmpty()) m_userName = platform::systemInfo().userName();
    return m_userName;
}

QString cLog::GetComputerName() {
    if (m_computerName.isEmpty()) m_computerName = platform::systemInfo().computerName();
    return m_computerName;
}

} // namespace tovik
