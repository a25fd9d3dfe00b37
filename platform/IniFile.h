// INI files with the semantics of the classic profile functions: section and key names compare
// without regard to case, blanks around names and values are ignored, the value is everything after
// the first "=" with one pair of matching outer quotes removed, and missing files, sections or keys
// read as "". Writing changes only the line of the key, adds a new key at the end of its section and
// a new section at the end of the file.
#pragma once

#include <QString>
#include <QStringList>

namespace tovik {

class IniFile {
public:
    // Reads a value; "" when the file, section or key is missing.
    static QString read(const QString& path, const QString& section, const QString& key);
    // Writes a value, creating the file, section or key as needed. CR and LF in the value are dropped.
    // False when the file cannot be written; the old file then stays as it was.
    static bool write(const QString& path, const QString& section, const QString& key, const QString& value);

    // The same rules on lines in memory.
    static QString readFrom(const QStringList& lines, const QString& section, const QString& key,
                            bool* found = nullptr);
    static void writeTo(QStringList& lines, const QString& section, const QString& key, const QString& value);
};

} // namespace tovik
