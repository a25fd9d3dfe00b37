// The display settings of the contact lists and detail views, held for the whole run. The values
// below are what a missing settings file gives; the main window's load reads the stored ones.
#pragma once

#include <QString>

class QWidget;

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

// The font and colour settings live in "TOVIK.ini" in the program folder, by that name whatever the
// program file is called.
QString DisplaySettingsFile();

// The number at the start of a text, written back as text: "10pt" gives "10", "8.25" gives "8.25",
// "abc" gives "0".
QString LeadingNumberText(const QString& text);

// Reads font, colours and date format from DisplaySettingsFile() and the field list from gIniFile.
// Empty values give the defaults above; bold and italic are true unless stored as exactly "0".
void LoadDisplaySettings();

// Writes bold, italic, name, forecolor, size and backcolor to section font of DisplaySettingsFile(),
// in that order. Stops at the first key that cannot be written (the user has been told) and returns
// false.
bool SaveFontSettings();

// Applies the display values to a window: the text colour of its edit boxes, and the font to its
// lists, detail views and edit boxes. The main window's four lists (lvFields, lstGroups, lvContacts,
// lvContactDetails) also get the background colour, and they and its detail views the text colour.
// The contact card gets the text and background colours on all its edit controls.
void ApplyDisplaySettings(QWidget* window);

} // namespace tovik
