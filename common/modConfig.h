// Settings of both programs: one key of an INI file at a time, the size and position of a window
// remembered under the window's name, the writable-folder test, the truth test of flag texts, the
// file name of a path and the colours of a window's edit controls.
#pragma once

#include <QString>

class QWidget;

namespace tovik {

// The main settings file: the program folder, the program name and ".ini". Set at start-up.
extern QString gIniFile;

// Window geometry in the settings is in twips.
constexpr int kTwipsPerPixel = 15;
constexpr int TwipsToPixels(int twips) {
    return twips / kTwipsPerPixel;
}
constexpr int PixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}
// Sets a control's position and size, given in twips.
void SetGeometryTwips(QWidget* widget, int left, int top, int width, int height);

// The value of the key, trimmed; "" when the file, section or key is missing or the value is empty.
// An empty result logs a warning at level 3.
QString ReadINI(const QString& iniFile, const QString& section, const QString& key);
// Note the order: the file comes last. Creates the file, section or key as needed. On failure the old
// file stays, the user is told, and the result is false.
bool WriteINI(const QString& section, const QString& key, const QString& value, const QString& iniFile);
// The boxes that tell the user that the settings file cannot be written or read, and why.
void ReportINIWriteFailure(const QString& iniFile, const QString& errorText);
void ReportINIReadFailure(const QString& iniFile, const QString& errorText);

// The stored texts of a window's section, as read.
struct StoredFormPosition {
    QString height;
    QString width;
    QString left;
    QString top;
};

// A window's place in twips.
struct FormPosition {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const FormPosition&) const = default;
};

// Where a window goes, from its stored values, the screen size and the window's present size (all
// twips). With screenDefault, a missing height or width becomes three quarters of the screen's.
FormPosition ComputeFormPosition(const StoredFormPosition& stored, int screenWidth, int screenHeight,
                                 int currentWidth, int currentHeight, bool screenDefault);

// Restores a top-level window from the section named after its objectName.
void LoadFormPosition(QWidget* window, const QString& iniFile, bool screenDefault);
// Saves Height, Width, Left and Top when the window is in its normal state, and always WindowState
// (0 normal, 1 minimized, 2 maximized). False, after telling the user, when the file cannot be written.
bool SaveFormPosition(QWidget* window, const QString& iniFile);

// Writes the test file "<program name>.tmp" into the folder. Appends a "/" to the caller's folder when
// it ends in no separator. False for an empty or blank folder (no message), and, logged and shown, for
// a folder that does not exist on this system (such as "C:\Diary\") and when writing fails. Given
// noRoom, a write that fails for want of room (a full disk or quota, a file-size limit) in a folder
// that exists is neither logged nor shown: noRoom gets the system's reason instead.
bool IsPathWritable(QString& folder, QString* noRoom = nullptr);

// False when the trimmed text is "", "0" or "N"; true otherwise.
bool IsTextTrue(const QString& text);

// The part after the last "/" or "\"; "" when there is none or the path ends in one.
QString GetFileNameFromPath(const QString& path);

// Colour values hold red in the lowest byte. Text boxes (QLineEdit, QPlainTextEdit), combo boxes and
// list boxes (QListWidget) of the window get the colour; rich text boxes, labels and list views do not.
void SetControlsBackColor(QWidget* window, quint32 color);
void SetControlsForeColor(QWidget* window, quint32 color);

} // namespace tovik
