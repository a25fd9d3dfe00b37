#include "BenchHooks.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "modTOVIK.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tovik::InstallProgramFont();
    tovik::TreatFileSizeLimitAsWriteError();
    tovik::platform::setContext(
        tovik::contextOfRunningProgram(QStringLiteral("TOVIK"), tovik::kTovikVersion));
    // Taken once for the whole run; the splash window only reads the result.
    tovik::CheckPrevInstance();
    tovik::Main();
    // For the benchmarks: with TOVIK_EXIT_WHEN_IDLE set, the first turn of the event loop after start-up
    // says so on standard output and ends the program, unsaved, or first runs a command (BenchHooks.h).
    tovik::ArmBenchHooks(app);
    const int code = app.exec();
    tovik::UnloadStartUp();
    return code;
}
