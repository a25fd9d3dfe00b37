#include "QtPlatform.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tovik::platform::setContext(tovik::contextOfRunningProgram(QStringLiteral("TOVIK"), 1, 0, 0));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TOVIK"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
