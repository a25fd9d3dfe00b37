#include "Platform.h"
#include "QtPlatform.h"
#include "modTOVIK.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tovik::InstallProgramFont();
    tovik::TreatFileSizeLimitAsWriteError();
    tovik::platform::setContext(
        tovik::contextOfRunningProgram(QStringLiteral("TOVIK"), tovik::kTovikVersion));
    // Taken once for the whole run; the splash window only reads the result.
    tovik::CheckPrevInstance();
    tovik::Main();
    // For the start-up benchmark: with TOVIK_EXIT_WHEN_IDLE set, the first turn of the event loop
    // after start-up says so on standard output and ends the program, as if it had never been used
    // (nothing is saved or asked).
    if (qEnvironmentVariableIsSet("TOVIK_EXIT_WHEN_IDLE"))
        QTimer::singleShot(0, &app, [] {
            std::fputs("TOVIK idle\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
    const int code = app.exec();
    tovik::UnloadStartUp();
    return code;
}
