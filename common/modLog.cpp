#include "modLog.h"

namespace tovik {
int gLogLevel = 0;
QString ProgramLogPath() {
    return {};
}
void LogMessage(const QString&, int) {}
void LogToFile(QString&, const QString&, int, int, const QString&) {}
QString LogSafeText(const QString& t) {
    return t;
}
} // namespace tovik
