// The logger object: one global instance, gLog, writes the program's diagnostic lines.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QListWidget;

namespace tovik {

class cLog {
public:
    // An error handed in by a caller; kept, never consulted.
    struct ErrorInfo {
        int number = 0;
        QString description;
    };

    // Empty paths become the program log, "error.log" and "temp.log" in the program folder, also in
    // the caller's variables. Writes "Started Program" (level 1, unless runSilent) and a dash line.
    void init(QString& logFile, QString& errorFile, QString& tempFile, bool runSilent = false, int level = 0);
    // Appends "yyyy-mm-dd, hh:mm:ss, computer, user, text" to logFile when gLogLevel >= level. Never
    // reports a failure.
    void log(const QString& text, int level = 0, int unused1 = 0, int unused2 = 0, int unused3 = 0);
    // Does nothing.
    void logError(const QVariant& a1 = {}, const QVariant& a2 = {}, const QVariant& a3 = {},
                  const QVariant& a4 = {}, const QVariant& a5 = {}, const QVariant& a6 = {});
    // Does nothing.
    void Clear(const QVariant& a1 = {}, const QVariant& a2 = {}, const QVariant& a3 = {});
    // One line to any file: type 1 date,time,user,computer,text; 2 date,time,text; 77
    // date,time,extra,text; else the text alone. An empty file becomes the program log (written back).
    void pimlog(QString& file, const QString& text, int type, int level = 0,
                const QString& extra = QString());
    // The non-empty elements as one line " i-element" pairs to logFile; no level test.
    void logArray(const QStringList& items);
    QString getAppVersionString() const;
    QString getAppVersionNum() const;
    // Whether file can be opened for appending.
    bool CheckFileAvailability(const QString& file) const;

    QListWidget* listBox() const;
    void setListBox(QListWidget* box);
    void setlistBox(QListWidget* box);
    int LogLevel() const { return m_LogLevel; }
    void setLogLevel(int level) { m_LogLevel = level; }
    QString tempFile() const { return m_tempFile; }
    void setTempFile(const QString& path) { m_tempFile = path; }
    QString errorFile() const { return m_errorFile; }
    void setErrorFile(const QString& path) { m_errorFile = path; }
    QString logFile() const { return m_logFile; }
    void setLogFile(const QString& path) { m_logFile = path; }
    bool runSilent() const { return m_runSilent; }
    void setRunSilent(bool silent) { m_runSilent = silent; }
    ErrorInfo err() const { return m_err; }
    void setErr(const ErrorInfo& e) { m_err = e; }

private:
    QString FormatLogLine(const QString& text);
    QString GetUserName();
    QString GetComputerName();

    ErrorInfo m_err;
    bool m_runSilent = false;
    QString m_logFile;
    QString m_errorFile;
    QString m_tempFile;
    int m_LogLevel = 0;
    QPointer<QListWidget> m_listBox;
    bool m_echoToListBox = false;
    QString m_userName;
    QString m_computerName;
};

// The program's one logger.
extern cLog gLog;

} // namespace tovik
