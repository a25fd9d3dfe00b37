// Fixture for the diary readers: a program log, a settings file naming a diary folder, an empty
// contact table, and helpers that write month-file lines.
#pragma once

#include "TestPlatform.h"
#include "cLog.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDates.h"
#include "modDiaryFiles.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modString.h"

#include <QDir>
#include <QFile>

namespace tovik::test {

class DiaryReadTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gLogLevel = 0;
        gLog = cLog();
        gLog.setLogFile(path("TOVIK.log"));
        gIniFile = path("TOVIK.ini");
        gCancelFlag = false;
        ResetContactSettings();
        ResetDiaryPaths();
        ResetContactTable();
    }
    void TearDown() override {
        gCancelFlag = false;
        ResetContactTable();
        ResetDiaryPaths();
        ResetContactSettings();
        gIniFile.clear();
        gLog = cLog();
        TovikTest::TearDown();
    }

    // A month-file line: each of the 15 values followed by character 31.
    static QString diaryLine(const QString& id, const QString& date, const QString& reference,
                             const QString& time, const QString& length, const QString& action,
                             const QString& contact, const QString& details, const QString& url = QString()) {
        const QStringList values = {id,        date,      reference, time,      length,
                                    action,    contact,   url,       QString(), QString(),
                                    QString(), QString(), QString(), QString(), details};
        QString line;
        for (const QString& v : values)
            line += v + kFieldEnd;
        return line;
    }

    // A note line of the contact, as the program writes them.
    static QString noteLine(const QString& date, const QString& time, const QString& length,
                            const QString& contact, const QString& details, int number = 1) {
        return diaryLine(
            QStringLiteral("D") + date + QString::number(number).rightJustified(4, QLatin1Char('0')), date,
            QStringLiteral("Phone"), time, length, QStringLiteral("Contacts"), contact, details);
    }

    // Writes a month file in the diary folder (created) with an empty first line, CR LF line ends.
    QString writeMonthFile(const QString& name, const QStringList& lines, const QString& folder = "diary") {
        QDir(platform::context().folder).mkpath(folder);
        QByteArray bytes("\r\n");
        for (const QString& l : lines)
            bytes += l.toUtf8() + "\r\n";
        const QString file = path(folder + QLatin1Char('/') + name);
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return file;
    }

    // The settings name the diary folder, so no question is asked.
    QString useDiaryFolder(const QString& name = QStringLiteral("diary")) {
        QDir(platform::context().folder).mkpath(name);
        const QString dir = path(name) + QLatin1Char('/');
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), dir, gIniFile);
        return dir;
    }

    QString logText() const { return QString::fromUtf8(readFile("TOVIK.log")); }
};

} // namespace tovik::test
