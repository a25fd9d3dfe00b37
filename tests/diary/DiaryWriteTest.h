// Fixture for the diary writer: a settings file in the program folder, a logger writing to the
// program log there, an empty contact table and no diary paths yet.
#pragma once

#include "TestPlatform.h"
#include "cLog.h"
#include "frmContactAddNote.h"
#include "modConfig.h"
#include "modContactEdit.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modString.h"

#include <QDir>

namespace tovik::test {

class DiaryWriteTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gLogLevel = 0;
        gLog = cLog();
        gLog.setLogFile(path("TOVIK.log"));
        gIniFile = path("TOVIK.ini");
        ResetContactSettings();
        ResetDiaryPaths();
        ResetContactTable();
        gContactCardHook = ContactCardHook();
    }
    void TearDown() override {
        frmContactAddNote::unload();
        gContactCardHook = ContactCardHook();
        ResetContactTable();
        ResetDiaryPaths();
        ResetContactSettings();
        gIniFile.clear();
        gLog = cLog();
        TovikTest::TearDown();
    }

    QString folder() const { return platform::context().folder; }

    // A diary folder that the settings name and that needs no question.
    QString useDiaryFolder(const QString& name = QStringLiteral("diary")) {
        QDir(folder()).mkpath(name);
        const QString dir = path(name) + QLatin1Char('/');
        WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), dir, gIniFile);
        return dir;
    }

    // The lines of a month file by the diary's line rule, without empty ones.
    static QStringList diaryLines(const QString& file) {
        QStringList lines;
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return lines;
        for (const QByteArray& line : f.readAll().split('\r')) {
            QByteArray l = line.startsWith('\n') ? line.mid(1) : line;
            if (!l.isEmpty()) lines.append(QString::fromUtf8(l));
        }
        return lines;
    }

    // The 15 values of a month-file line.
    static QStringList fields(const QString& line) {
        QStringList f = line.split(kFieldEnd);
        EXPECT_EQ(f.size(), 16) << "15 fields, each followed by character 31";
        if (!f.isEmpty()) f.removeLast();
        return f;
    }

    QString logText() const { return QString::fromUtf8(readFile("TOVIK.log")); }
};

} // namespace tovik::test
