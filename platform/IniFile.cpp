/*
 * Reads and writes single values in INI-style text held as a list of lines, matching section and
 * key names case-insensitively after trimming. read and write load the file with readTextFile and
 * pass the lines to readFrom or writeTo; write then saves the whole list back with writeTextFile.
 * The helpers find a section's body, which runs up to the next header or the end, and the key's
 * line within it.
 */
#include "IniFile.h"

#include "TextCodec.h"

#include <QFile>

namespace tovik {

namespace {
// The name of a section header line, or a null string when the line is no header.
QString sectionName(const QString& line) {
    // For example, "  [ Main ] x" gives "Main", and "[Main" with no closing bracket is no header.
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return QString();
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return QString();
    return t.mid(1, close - 1).trimmed();
}

bool isSection(const QString& line) {
    return !sectionName(line).isNull();
}

// Whether the line holds the key; a line starting with ";" is a comment.
bool lineHasKey(const QString& line, const QString& key, qsizetype* eq = nullptr) {
    // The first '=' splits the line, so in "a=b=c" the key is "a" and the value is "b=c".
    const qsizetype e = line.indexOf(QLatin1Char('='));
    if (e < 0) return false;
    const QString name = line.left(e).trimmed();
    // A commented-out line such as ";key=1" never matches the key.
    if (name.startsWith(QLatin1Char(';'))) return false;
    if (name.compare(key.trimmed(), Qt::CaseInsensitive) != 0) return false;
    if (eq) *eq = e;
    return true;
}

QString valueOf(const QString& line, qsizetype eq) {
    QString v = line.mid(eq + 1).trimmed();
    // Quotes are stripped only when the same quote mark is at both ends: "'x'" gives x, while
    // "\"x'" and a lone quote stay as they are.
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    return v;
}

// The first line of the section's body and the line after its last line; -1 when the section is missing.
qsizetype findSection(const QStringList& lines, const QString& section, qsizetype* bodyEnd) {
    const QString wanted = section.trimmed();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionName(lines[i]);
        // Only the first section with the name is used; later sections of the same name are
        // ignored.
        if (name.isNull() || name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        qsizetype j = i + 1;
        while (j < lines.size() && !isSection(lines[j]))
            ++j;
        *bodyEnd = j;
        return i + 1;
    }
    return -1;
}
} // namespace

QString IniFile::readFrom(const QStringList& lines, const QString& section, const QString& key, bool* found) {
    // found stays false both for a missing section and for a missing key, so an empty value from
    // "key=" can be told apart from an absent key.
    if (found) *found = false;
    qsizetype end = 0;
    const qsizetype begin = findSection(lines, section, &end);
    if (begin < 0) return QString();
    for (qsizetype i = begin; i < end; ++i) {
        qsizetype eq = 0;
        if (lineHasKey(lines[i], key, &eq)) {
            if (found) *found = true;
            return valueOf(lines[i], eq);
        }
    }
    return QString();
}

void IniFile::writeTo(QStringList& lines, const QString& section, const QString& key, const QString& value) {
    QString clean = value;
    // Line breaks are removed so the entry stays on one line; "a\r\nb" is stored as "ab".
    clean.remove(QLatin1Char('\r'));
    clean.remove(QLatin1Char('\n'));
    const QString entry = key.trimmed() + QLatin1Char('=') + clean;
    qsizetype end = 0;
    const qsizetype begin = findSection(lines, section, &end);
    if (begin < 0) {
        // A missing section is appended at the end, with its one entry.
        lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        lines.append(entry);
        return;
    }
    for (qsizetype i = begin; i < end; ++i) {
        if (lineHasKey(lines[i], key)) {
            // The whole line is replaced, so its original spacing, quotes and key casing are lost.
            lines[i] = entry;
            return;
        }
    }
    // After the section's last non-blank line, so blank lines that separate sections stay between them.
    qsizetype at = end;
    // For example, with lines "[s]", "x=1", "", "[t]", the body is 1 to 3; at steps back from 3 to
    // 2, and the entry goes in after "x=1".
    while (at > begin && lines[at - 1].trimmed().isEmpty())
        --at;
    lines.insert(at, entry);
}

QString IniFile::read(const QString& path, const QString& section, const QString& key) {
    QStringList lines;
    // A missing or unreadable file gives a null string, the same as a missing key.
    if (!QFile::exists(path) || !readTextFile(path, lines)) return QString();
    return readFrom(lines, section, key);
}

bool IniFile::write(const QString& path, const QString& section, const QString& key, const QString& value) {
    QStringList lines;
    // A missing file starts from no lines and is created; an existing file that cannot be read
    // returns false and is not overwritten.
    if (QFile::exists(path) && !readTextFile(path, lines)) return false;
    writeTo(lines, section, key, value);
    return writeTextFile(path, lines);
}

} // namespace tovik
