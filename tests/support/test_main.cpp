#include "QtPlatform.h"

#include <QApplication>
#include <gmock/gmock.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    // The program font, so that layouts are measured in what users see.
    tovik::InstallProgramFont();
    return RUN_ALL_TESTS();
}
