#include "modDisplayCommands.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "frmChooseContactFields.h"
#include "frmMainContacts.h"
#include "modContactList.h"
#include "modDisplaySettings.h"
#include "modLog.h"

#include <QAction>
#include <optional>

namespace tovik {

namespace {

// The classic common dialog reports Cancel as this error.
const QString kCancelError = QStringLiteral("32755 Cancel was selected.");
// A settings file that cannot be written.
const QString kWriteError = QStringLiteral("75 Path/File access error");

void logChoiceError(const QString& error) {
    LogMessage(QStringLiteral("Error choosing font or colour - err=") + error, 0);
}

} // namespace

void mnuOptions_Click(frmMainContacts& w, int index) {
    if (index == 0) {
        frmChooseContactFields::ShowModal(&w);
        CheckFieldChooser(w.lvFields);
        w.ShowSelectedGroupKeepingRow();
        w.SizeControls(w.layout().rect[MainLayout::imgSplitter].left);
    } else if (index == 1) {
        const std::optional<quint32> color = platform::prompts().chooseColor(
            valueFromColor(w.palette().color(QPalette::Window)), QStringLiteral("Choose Background Colour"));
        if (!color) {
            logChoiceError(kCancelError);
            return;
        }
        gBackColor = *color;
    } else if (index == 2) {
        // The dialog opens at the font the lists use, so that changing only the size keeps the name, bold
        // and italic; the text colour, which the font dialog here cannot choose, must not reset to black.
        FontChoice start;
        start.name = gFontName;
        start.points = LeadingNumberText(gFontSize).toDouble();
        start.bold = gFontBold;
        start.italic = gFontItalic;
        start.color = gForeColor;
        const std::optional<FontChoice> font = platform::prompts().chooseFont(start);
        if (!font) {
            logChoiceError(kCancelError);
            return;
        }
        // The font dialog has no colour section: the text colour is chosen next, in the colour dialog.
        // Cancelling that one keeps the text colour and still takes the font.
        const std::optional<quint32> color =
            platform::prompts().chooseColor(font->color, QStringLiteral("Choose Text Colour"));
        gForeColor = color.value_or(font->color);
        if (!font->name.isEmpty()) gFontName = font->name;
        gFontSize = QString::number(font->points, 'g', 15);
        gFontBold = font->bold;
        gFontItalic = font->italic;
    }
    if (!SaveFontSettings()) {
        logChoiceError(kWriteError);
        return;
    }
    ApplyDisplaySettings(&w);
    // The rows of the contact list take their colour from the model; show the new one at once.
    w.lvContacts->contactModel()->setRowColor(colorFromValue(gForeColor));
    w.lvContacts->viewport()->update();
}

void ConnectDisplaySettingsCommands(frmMainContacts& w) {
    for (int index : {0, 1, 2, 4, 6})
        if (QAction* a = w.mnuOptions[static_cast<size_t>(index)])
            QObject::connect(a, &QAction::triggered, &w, [&w, index]() { mnuOptions_Click(w, index); });
}

} // namespace tovik
