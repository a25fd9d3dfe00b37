/*
 * Holds the display settings for the whole run, loads them, saves the font part and applies them
 * to a window's controls. Until LoadDisplaySettings runs, the initial values here are used.
 * ApplyDisplaySettings sorts a window's children into lists, detail views and edit boxes with the
 * helpers below. It gives each of them the font, then sets colours according to the window's
 * objectName.
 */
#include "modDisplaySettings.h"

#include "Platform.h"
#include "QtPlatform.h"
#include "modConfig.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

namespace tovik {

QString gFontName = QStringLiteral("MS Sans Serif");
QString gFontSize = QStringLiteral("8");
bool gFontBold = true;
bool gFontItalic = true;
quint32 gForeColor = 0;
quint32 gBackColor = 16777215;
QString gDateFormat = QStringLiteral("yyyy-mm-dd");
QString gFieldList;

namespace {

const QString kFontSection = QStringLiteral("font");

// A colour stored by hand may be anything; what is not a whole number gives the key's default.
quint32 colorValue(const QString& text, quint32 fallback) {
    if (text.isEmpty()) return fallback;
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok);
    // Anything in the signed or unsigned 32-bit range is accepted. A negative value keeps its bit
    // pattern, so -1 becomes 4294967295.
    if (!ok || v < -2147483648LL || v > 4294967295LL) return fallback;
    return static_cast<quint32>(v);
}

QString flagText(bool value) {
    // True is stored as -1, not 1.
    return value ? QStringLiteral("-1") : QStringLiteral("0");
}

bool isInsideCombo(const QWidget* w) {
    // Walks up through all ancestors, so a control anywhere inside a combo box is handled through
    // that combo and not as a separate control.
    for (const QObject* p = w->parent(); p; p = p->parent())
        if (qobject_cast<const QComboBox*>(p)) return true;
    return false;
}

bool isEditBox(const QWidget* w) {
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QComboBox*>(w)) return true;
    // A line edit whose direct parent is a spin box is excluded as well.
    return qobject_cast<const QLineEdit*>(w) && !isInsideCombo(w) &&
           !qobject_cast<const QAbstractSpinBox*>(w->parent());
}

bool isList(const QWidget* w) {
    return qobject_cast<const QAbstractItemView*>(w) && !isInsideCombo(w);
}

bool isDetailView(const QWidget* w) {
    return qobject_cast<const QTextEdit*>(w) != nullptr;
}

void setColors(QWidget* w, const QColor* text, const QColor* base) {
    // findChild gives null when the window has no control of that name, so missing controls are
    // skipped.
    if (!w) return;
    QPalette p = w->palette();
    if (text) p.setColor(QPalette::Text, *text);
    if (base) p.setColor(QPalette::Base, *base);
    w->setPalette(p);
}

} // namespace

QString DisplaySettingsFile() {
    return platform::programFile(QStringLiteral("TOVIK.ini"));
}

QString LeadingNumberText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch()) return QStringLiteral("0");
    const double value = m.captured(1).toDouble();
    // Up to 15 significant digits are written. The comparison with 0 turns -0 into 0, so "-0"
    // gives "0".
    return QString::number(value == 0 ? 0.0 : value, 'g', 15);
}

void LoadDisplaySettings() {
    const QString file = DisplaySettingsFile();
    const auto read = [&file](const QString& section, const QString& key) {
        return ReadINI(file, section, key);
    };

    gFontName = read(kFontSection, QStringLiteral("name"));
    // ReadINI gives "" for a missing key, so each empty value falls back to its default. A size
    // that is not empty and not a number becomes "0" through LeadingNumberText.
    if (gFontName.isEmpty()) gFontName = QStringLiteral("MS Sans Serif");
    const QString size = read(kFontSection, QStringLiteral("size"));
    gFontSize = size.isEmpty() ? QStringLiteral("8") : LeadingNumberText(size);
    gForeColor = colorValue(read(kFontSection, QStringLiteral("forecolor")), 0);
    gBackColor = colorValue(read(kFontSection, QStringLiteral("backcolor")), 16777215);
    gFontBold = read(kFontSection, QStringLiteral("bold")) != QLatin1String("0");
    gFontItalic = read(kFontSection, QStringLiteral("italic")) != QLatin1String("0");
    gDateFormat = read(QStringLiteral("display"), QStringLiteral("DateFormat")).trimmed();
    if (gDateFormat.isEmpty()) gDateFormat = QStringLiteral("yyyy-mm-dd");
    // Unlike the other values, the field list is read from the program's own settings file,
    // gIniFile.
    gFieldList = ReadINI(gIniFile, QStringLiteral("display"), QStringLiteral("FieldList"));
}

bool SaveFontSettings() {
    const QString file = DisplaySettingsFile();
    const std::pair<const char*, QString> keys[] = {
        {"bold", flagText(gFontBold)}, {"italic", flagText(gFontItalic)},
        {"name", gFontName},           {"forecolor", QString::number(gForeColor)},
        {"size", gFontSize},           {"backcolor", QString::number(gBackColor)},
    };
    // Keys written before a failure stay written, so a false result can leave the section partly
    // updated.
    for (const auto& [key, value] : keys)
        if (!WriteINI(kFontSection, QString::fromLatin1(key), value, file)) return false;
    return true;
}

void ApplyDisplaySettings(QWidget* window) {
    if (!window) return;
    const QColor fore = colorFromValue(gForeColor);
    const QColor back = colorFromValue(gBackColor);

    SetControlsForeColor(window, gForeColor);

    QFont font(gFontName);
    const double points = LeadingNumberText(gFontSize).toDouble();
    // A size of 0 or less, such as one read from unreadable text, leaves the font at its default
    // size.
    if (points > 0) font.setPointSizeF(points);
    font.setBold(gFontBold);
    font.setItalic(gFontItalic);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isList(w) || isDetailView(w) || isEditBox(w)) w->setFont(font);

    if (window->objectName() == QLatin1String("frmMainContacts")) {
        for (const char* name : {"lvFields", "lstGroups", "lvContacts", "lvContactDetails"})
            setColors(window->findChild<QWidget*>(QString::fromLatin1(name)), &fore, &back);
        // These controls get only the text colour, so their background is not changed.
        for (const char* name : {"web", "txtDetails"})
            setColors(window->findChild<QWidget*>(QString::fromLatin1(name)), &fore, nullptr);
    } else if (window->objectName() == QLatin1String("frmContactCard")) {
        // WindowText colours the card's labels and other plain text, which SetControlsForeColor
        // and SetControlsBackColor do not reach.
        QPalette p = window->palette();
        p.setColor(QPalette::WindowText, fore);
        window->setPalette(p);
        SetControlsForeColor(window, gForeColor);
        SetControlsBackColor(window, gBackColor);
    }
}

} // namespace tovik
