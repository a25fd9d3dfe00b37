#include "Platform.h"
#include "QtPlatform.h"
#include "frmMain.h"
#include "modEmail.h"
#include "modSend.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tovik::InstallProgramFont();
    tovik::TreatFileSizeLimitAsWriteError();
    tovik::platform::setContext(
        tovik::contextOfRunningProgram(QStringLiteral("email"), tovik::kEmailVersion));
    // Connect, Sign Off and the two sends of the main window.
    tovik::InstallMailCommands();
    // Every start is a new, independent window: there is no single-instance test here.
    tovik::Main(tovik::EmailArgumentText(QCoreApplication::arguments()));
    const int code = app.exec();
    delete tovik::gMainForm;
    return code;
}
