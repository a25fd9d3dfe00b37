// The display settings of the contact lists and detail views, held for the whole run. The values
// below are what a missing settings file gives; the main window's load reads the stored ones.
#pragma once

#include <QString>

namespace tovik {

extern QString gFontName;   // "MS Sans Serif"
extern QString gFontSize;   // points as text, "8"
extern bool gFontBold;      // true
extern bool gFontItalic;    // true
extern quint32 gForeColor;  // text colour, red in the lowest byte; 0 (black)
extern quint32 gBackColor;  // background of the lists; 16777215 (white)
extern QString gDateFormat; // "yyyy-mm-dd"

// The fields shown as columns of the contact list: internal names, each with a comma directly
// before and after it (",Company,Phone,"). "" until the settings are read.
extern QString gFieldList;

} // namespace tovik
