#include "Platform.h"
#include "QtPlatform.h"
#include "modTOVIK.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tovik::InstallProgramFont();
    tovik::platform::setContext(
        tovik::contextOfRunningProgram(QStringLiteral("TOVIK"), tovik::kTovikVersion));
    // Taken once for the whole run; the splash window only reads the result.
    tovik::CheckPrevInstance();
    tovik::Main();
    const int code = app.exec();
    tovik::UnloadStartUp();
    return code;
}
