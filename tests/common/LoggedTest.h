// Tests of code that logs: each starts with a fresh logger at level 0 and leaves none behind.
#pragma once

#include "TestPlatform.h"
#include "cLog.h"
#include "modLog.h"

namespace tovik::test {

class LoggedTest : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        gLogLevel = 0;
        gLog = cLog();
    }
    void TearDown() override {
        gLog = cLog();
        gLogLevel = 0;
        TovikTest::TearDown();
    }
    // Starts the logger on its default files in the program folder.
    void startLogger(bool runSilent = false) {
        QString a, b, c;
        gLog.init(a, b, c, runSilent, 0);
    }
};

} // namespace tovik::test
