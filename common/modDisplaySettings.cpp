#include "modDisplaySettings.h"

namespace tovik {

QString gFontName = QStringLiteral("MS Sans Serif");
QString gFontSize = QStringLiteral("8");
bool gFontBold = true;
bool gFontItalic = true;
quint32 gForeColor = 0;
quint32 gBackColor = 16777215;
QString gDateFormat = QStringLiteral("yyyy-mm-dd");
QString gFieldList;

} // namespace tovik
