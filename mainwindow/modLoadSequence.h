// The main window's load: position, display settings, detail view, groups, field chooser, contact
// list, splitters, the what's-new page and the selection of the last contact.
#pragma once

#include <QString>

namespace tovik {

class frmMainContacts;

// The field list used when the stored one is empty. Its names are not each enclosed in commas, so it
// chooses no field.
inline const QString kDefaultLoadFieldList = QStringLiteral(" Company,  Email, Website, Phone, ");

// True when the ViewAsWeb setting, trimmed and upper-cased, begins with "Y" or is "1".
bool ViewAsWebSetting(const QString& value);

// Runs the window's load and shows it. The current contact stays the one the settings loader made
// current; the caption stays "TOVIK" until the first refresh.
void LoadMainContacts(frmMainContacts& window);

} // namespace tovik
