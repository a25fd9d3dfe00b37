/*
 * Reads and writes the settings file and handles window geometry and colours. ReadINI and WriteINI
 * wrap IniFile and add logging or a user prompt on failure. writeKeys applies a batch of keys and
 * rewrites the file once. LoadFormPosition reads four keys from the section named after the
 * window's objectName and checks them with ComputeFormPosition, in twips. SaveFormPosition writes
 * them back. IsPathWritable tests a folder by writing a temporary file, and the colour helpers
 * repaint a window's child edit controls.
 */
#include "modConfig.h"

#include "IniFile.h"
#include "Platform.h"
#include "QtPlatform.h"
#include "TextCodec.h"
#include "cLog.h"
#include "modString.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace tovik {

QString gIniFile;

namespace {

// The classic profile reader's buffer held 32 000 characters with the terminating NUL.
constexpr qsizetype kMaxValueLength = 31999;

using KeyValues = std::vector<std::pair<QString, QString>>;

// Writes the keys into one section with a single rewrite of the file.
bool writeKeys(const QString& file, const QString& section, const KeyValues& keys, QString* errorText) {
    QStringList lines;
    // A missing file starts from no lines, so the first write creates it; a failed read stops
    // before anything is written.
    if (QFile::exists(file) && !readTextFile(file, lines, errorText)) return false;
    for (const auto& [key, value] : keys)
        IniFile::writeTo(lines, section, key, value);
    return writeTextFile(file, lines, errorText);
}

// A stored number: the number the text starts with, rounded; 0 when there is none or it does not fit.
int storedNumber(const QString& text) {
    // " 12.6abc" gives 13 and "-0.4" gives 0; ".5" gives 0 under the default round-to-nearest-even
    // rule; "abc" gives 0, and "1e9" gives 1.
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)"));
    const auto m = number.match(text.trimmed());
    if (!m.hasMatch()) return 0;
    const double v = std::nearbyint(m.captured(0).toDouble());
    // "3000000000" does not fit in an int and gives 0.
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return 0;
    return static_cast<int>(v);
}

int threeQuarters(int size) {
    // Rounds to the nearest value: 10800 gives 8100, and 1366 gives 1025.
    return static_cast<int>(std::nearbyint(size / 4.0 * 3));
}
int quarter(int size) {
    return static_cast<int>(std::nearbyint(size / 4.0));
}

QSize screenSizeOf(QWidget* window) {
    QScreen* screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    // Without any screen, 1024 x 768 is assumed.
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// Text boxes are single-line edits and plain multi-line edits; the edit inside a combo or spin box
// belongs to that control.
bool isTextBox(QWidget* w) {
    if (qobject_cast<QPlainTextEdit*>(w)) return true;
    if (!qobject_cast<QLineEdit*>(w)) return false;
    QObject* p = w->parent();
    return !qobject_cast<QComboBox*>(p) && !qobject_cast<QAbstractSpinBox*>(p);
}

bool isListBox(QWidget* w) {
    return qobject_cast<QListWidget*>(w) != nullptr;
}

template <typename Apply> void forEditControls(QWidget* window, Apply apply) {
    if (!window) return;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Combos come first so they are flagged and get the button roles as well.
        if (qobject_cast<QComboBox*>(w))
            apply(w, true);
        else if (isTextBox(w) || isListBox(w))
            apply(w, false);
    }
}

} // namespace

QString ReadINI(const QString& iniFile, const QString& section, const QString& key) {
    QString value = IniFile::read(iniFile, section, key);
    // An empty answer is read once more before it counts as missing.
    if (value.isEmpty()) value = IniFile::read(iniFile, section, key);
    if (value.isEmpty()) {
        // A missing key and an empty value both end here; at level 3, the warning appears only
        // when gLogLevel is 3 or more.
        gLog.log(QStringLiteral("Warning - failed to read INI :file=") + iniFile +
                     QStringLiteral("    sect=") + section + QStringLiteral("   key=") + key,
                 3);
        return QString();
    }
    // The value is cut to 31999 characters before StripNull and trimming.
    return StripNull(value.left(kMaxValueLength)).trimmed();
}

namespace {
void reportSettingsFileError(QLatin1StringView doing, const QString& iniFile, const QString& errorText) {
    platform::prompts().message(QStringLiteral("There was an error ") + doing +
                                    QStringLiteral(" the settings file '") + iniFile +
                                    QStringLiteral("'\nErr = ") + errorText,
                                MsgButtons::OK, MsgIcon::Exclamation);
}
} // namespace

void ReportINIWriteFailure(const QString& iniFile, const QString& errorText) {
    reportSettingsFileError(QLatin1StringView("writing"), iniFile, errorText);
}

void ReportINIReadFailure(const QString& iniFile, const QString& errorText) {
    reportSettingsFileError(QLatin1StringView("reading"), iniFile, errorText);
}

bool WriteINI(const QString& section, const QString& key, const QString& value, const QString& iniFile) {
    QString errorText;
    if (writeKeys(iniFile, section, {{key, value}}, &errorText)) return true;
    ReportINIWriteFailure(iniFile, errorText);
    return false;
}

FormPosition ComputeFormPosition(const StoredFormPosition& stored, int screenWidth, int screenHeight,
                                 int currentWidth, int currentHeight, bool screenDefault) {
    FormPosition p;
    p.height = storedNumber(stored.height);
    // With screenDefault and a screen of 19200 x 10800 twips, a missing height becomes 8100.
    if (p.height == 0) p.height = screenDefault ? threeQuarters(screenHeight) : currentHeight;
    p.width = storedNumber(stored.width);
    if (p.width == 0) p.width = screenDefault ? threeQuarters(screenWidth) : currentWidth;
    // Negative offsets become 0 before the upper bounds are tested.
    p.left = std::max(0, storedNumber(stored.left));
    p.top = std::max(0, storedNumber(stored.top));
    // A left of 25000 on a 19200-wide screen becomes 4800.
    if (p.left > screenWidth) p.left = quarter(screenWidth);
    if (p.top > screenHeight) p.top = quarter(screenHeight);
    // This test also covers the defaults above, so a current height of 50 twips is replaced by
    // three quarters of the screen height.
    if (p.height > screenHeight || p.height < 100) p.height = threeQuarters(screenHeight);
    if (p.width > screenWidth || p.width < 100) p.width = threeQuarters(screenWidth);
    return p;
}

void LoadFormPosition(QWidget* window, const QString& iniFile, bool screenDefault) {
    if (!window) return;
    const QString section = window->objectName();
    StoredFormPosition stored;
    stored.height = ReadINI(iniFile, section, QStringLiteral("Height"));
    stored.width = ReadINI(iniFile, section, QStringLiteral("Width"));
    stored.left = ReadINI(iniFile, section, QStringLiteral("Left"));
    stored.top = ReadINI(iniFile, section, QStringLiteral("Top"));
    const QSize screen = screenSizeOf(window);
    // The stored values and the screen are compared in twips; the window is then moved and sized
    // in pixels by integer division.
    const FormPosition p = ComputeFormPosition(
        stored, screen.width() * kTwipsPerPixel, screen.height() * kTwipsPerPixel,
        window->width() * kTwipsPerPixel, window->height() * kTwipsPerPixel, screenDefault);
    window->move(p.left / kTwipsPerPixel, p.top / kTwipsPerPixel);
    window->resize(p.width / kTwipsPerPixel, p.height / kTwipsPerPixel);
}

bool SaveFormPosition(QWidget* window, const QString& iniFile) {
    // A missing window counts as saved.
    if (!window) return true;
    const Qt::WindowStates state = window->windowState();
    int stateValue = 0;
    if (state & Qt::WindowMinimized)
        stateValue = 1;
    else if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        stateValue = 2;
    KeyValues keys;
    // Geometry is written only in the normal state; a minimized or maximized window leaves the
    // keys from the last normal save in the file.
    if (stateValue == 0) {
        keys.emplace_back(QStringLiteral("Height"), QString::number(window->height() * kTwipsPerPixel));
        keys.emplace_back(QStringLiteral("Width"), QString::number(window->width() * kTwipsPerPixel));
        keys.emplace_back(QStringLiteral("Left"), QString::number(window->x() * kTwipsPerPixel));
        keys.emplace_back(QStringLiteral("Top"), QString::number(window->y() * kTwipsPerPixel));
    }
    keys.emplace_back(QStringLiteral("WindowState"), QString::number(stateValue));
    QString errorText;
    if (writeKeys(iniFile, window->objectName(), keys, &errorText)) return true;
    ReportINIWriteFailure(iniFile, errorText);
    return false;
}

bool IsPathWritable(QString& folder, QString* noRoom) {
    if (folder.trimmed().isEmpty()) return false;
    // The separator is added to the caller's variable as well.
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\'))) folder += QLatin1Char('/');
    const QString testFile = folder + platform::context().exeName.trimmed() + QStringLiteral(".tmp");
    // A folder that is none on this system, such as "C:\Diary\" carried over from Windows, fails
    // here: written anyway, the test file's whole path would become one file name in the working
    // folder, and so would every file later put into that "folder".
    const bool isFolder = QFileInfo(folder).isDir();
    if (isFolder) {
        // Any earlier test file is removed before the new one is written.
        QFile::remove(testFile);
        const QStringList lines = {QStringLiteral("this is a temp file to check the datapath   "),
                                   QStringLiteral("You can delete it to save space (wow - 100 bytes!)"),
                                   QString()};
        QString reason;
        int systemError = 0;
        if (writeTextFile(testFile, lines, &reason, &systemError)) return true;
        // No room is no fault of the folder: the caller tells the reason where the room is needed.
        if (noRoom && isNoRoomError(systemError)) {
            *noRoom = reason;
            return false;
        }
    }
    // Every failure other than a lack of room is both logged and shown to the user.
    gLog.log(QStringLiteral("There was an error creating the file in the directory '") + folder +
                 QStringLiteral("' "),
             0);
    platform::prompts().message(
        QStringLiteral("There was an error writing to the directory '") + folder +
            QStringLiteral("' \nIt may not exist, or you may not have write permissions "
                           "to it.\nAnother reason could be that the temporary file \n(") +
            testFile + QStringLiteral(")\n is in use by another application."),
        MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Problem writing to Directory"));
    return false;
}

bool IsTextTrue(const QString& text) {
    const QString t = text.trimmed();
    // The comparison is case-sensitive: " N " is false, while "n" and "no" are true.
    return !(t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("N"));
}

QString GetFileNameFromPath(const QString& path) {
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    // A path with no separator gives "" rather than the whole path, and a trailing separator also
    // gives "".
    if (at < 0) return QString();
    return path.mid(at + 1);
}

void SetControlsBackColor(QWidget* window, quint32 color) {
    const QColor c = colorFromValue(color);
    forEditControls(window, [&](QWidget* w, bool isCombo) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, c);
        // Combos also get the Button role along with Base.
        if (isCombo) p.setColor(QPalette::Button, c);
        w->setPalette(p);
    });
}

void SetControlsForeColor(QWidget* window, quint32 color) {
    const QColor c = colorFromValue(color);
    forEditControls(window, [&](QWidget* w, bool isCombo) {
        QPalette p = w->palette();
        p.setColor(QPalette::Text, c);
        if (isCombo) p.setColor(QPalette::ButtonText, c);
        w->setPalette(p);
    });
}

void SetGeometryTwips(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace tovik
