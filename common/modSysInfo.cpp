#include "modSysInfo.h"

#include "Platform.h"

namespace tovik {

QString GetAppVersionLong() {
    const ProgramContext& c = platform::context();
    return QStringLiteral("v%1.%2   (build %3)").arg(c.major).arg(c.minor).arg(c.revision);
}

QString GetAppVersion() {
    const ProgramContext& c = platform::context();
    return QStringLiteral("%1.%2.%3").arg(c.major).arg(c.minor).arg(c.revision);
}

// The platform's look-up caches a name after its first success and asks again while it is empty.
QString GetCurrentUserName() {
    return platform::systemInfo().userName();
}

QString GetCurrentComputerName() {
    return platform::systemInfo().computerName();
}

} // namespace tovik
