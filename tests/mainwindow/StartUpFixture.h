// A fresh start-up state: no settings path, no logger, no contacts, no windows of the start-up.
#pragma once

#include "TestPlatform.h"
#include "cLog.h"
#include "frmContactsSplash.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDisplaySettings.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modTOVIK.h"

#include <QCoreApplication>
#include <QEvent>

namespace tovik::test {

// Puts the display globals back to the defaults that LoadDisplaySettings falls back to when
// TOVIK.ini has no usable key, and empties the field list.
inline void ResetDisplaySettings() {
    gFontName = QStringLiteral("MS Sans Serif");
    gFontSize = QStringLiteral("8");
    gFontBold = true;
    gFontItalic = true;
    gForeColor = 0;
    gBackColor = 16777215;
    gDateFormat = QStringLiteral("yyyy-mm-dd");
    gFieldList.clear();
}

// Calls resetRun in both SetUp and TearDown, so a test neither depends on nor leaves behind any
// state from a start-up.
class StartUpTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        resetRun();
    }
    void TearDown() override {
        resetRun();
        TovikTest::TearDown();
    }

    // What a new process starts from.
    void resetRun() {
        UnloadStartUp();
        // Runs pending deleteLater deletions now, so objects queued for deletion during the last
        // start-up are gone before the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPrevInstance(false);
        ResetContactTable();
        ResetContactSettings();
        ResetDisplaySettings();
        gIniFile.clear();
        // A fresh logger at level 0, so a new start opens its log anew.
        gLog = cLog();
        gLogLevel = 0;
    }

    // Lines of TOVIK.log split on CRLF, with empty lines dropped.
    QStringList logLines() const {
        return QString::fromUtf8(readFile(QStringLiteral("TOVIK.log")))
            .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    int countLines(const QString& part) const {
        int n = 0;
        for (const QString& line : logLines())
            if (line.contains(part)) ++n;
        return n;
    }
};

} // namespace tovik::test
