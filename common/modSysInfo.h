// Version, user and computer texts for log lines and titles.
#pragma once

#include <QString>

namespace tovik {

// "v<major>.<minor>   (build <revision>)"
QString GetAppVersionLong();
// "<major>.<minor>.<revision>"
QString GetAppVersion();
// Login name of the user running the program; empty when it cannot be found.
QString GetCurrentUserName();
// Name of the computer; empty when it cannot be found.
QString GetCurrentComputerName();

} // namespace tovik
