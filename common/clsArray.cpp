/*
 * Keeps texts at 1-based positions in a QStringList whose element 0 stays unused, so items sit at
 * 1..m_count. init clears the count but can leave spare storage, which the first Add trims away.
 * CreateByParsingText and LoadFromDisk both fill the list through Add. SaveToDisk and
 * GetIndexByText look only at positions 1..Count.
 */
#include "clsArray.h"

#include "Platform.h"
#include "cFileIO.h"
#include "modString.h"

#include <QLocale>

namespace tovik {

namespace {
constexpr int kParseSlots = 100;
}

void clsArray::init(int& size) {
    if (size <= 0) size = 1;
    m_count = 0;
    // The extra slot lets Item reach positions 0..size before any Add; the count stays 0.
    m_items = QStringList(size + 1);
}

void clsArray::Add(const QString& text, int position) {
    if (position != 1)
        platform::prompts().message(QStringLiteral("ndx isnt setup to add at specific point yet"));
    ++m_count;
    // The storage ends at the count after every Add; a larger storage left by init is cut first.
    if (m_items.size() > m_count) {
        m_items.resize(m_count + 1);
        m_items[m_count] = text;
    } else {
        // Once the storage ends at the count, this resize changes nothing: with count 2 and 2
        // slots, append puts the text at position 2.
        m_items.resize(m_count);
        m_items.append(text);
    }
}

QString clsArray::Item(int position) const {
    if (position < 0 || position >= m_items.size()) return QString();
    return m_items[position];
}

void clsArray::Item(int position, const QString& text) {
    if (position < 0 || position >= m_items.size()) return;
    m_items[position] = text;
}

int clsArray::GetIndexByText(const QString& text, int, bool matchCase) const {
    const QString wanted = matchCase ? text : text.toUpper();
    // The search starts at 1 because element 0 is never an item, which leaves 0 free to mean "not
    // found".
    for (int i = 1; i <= m_count; ++i) {
        if ((matchCase ? m_items[i] : m_items[i].toUpper()) == wanted) return i;
    }
    return 0;
}

void clsArray::CreateByParsingText(const QString& text, const QString& delimiter, bool keepEmpty) {
    QStringList fields(kParseSlots);
    // Appending the delimiter ends the last field the same way as the others.
    splitTextIntoFields(fields, text + delimiter, 0, delimiter);
    for (const QString& field : fields) {
        if (keepEmpty)
            Add(field.trimmed());
        else if (!field.isEmpty())
            Add(field.trimmed());
    }
}

int clsArray::LoadFromDisk(const QString& path, bool showMessage) {
    cFileIO file(path);
    file.openFile(QStringLiteral("INPUT"));
    int count = 0;
    // The read at the end of the file gives an empty text, which is added too.
    while (file.moreData()) {
        Add(file.getLine());
        ++count;
    }
    file.closeFile();
    if (showMessage) {
        // A count of 0 shows no number at all; other counts use US grouping, so 1234 shows as
        // "1,234".
        const QString shown =
            count == 0 ? QString() : QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
        platform::prompts().message(QStringLiteral("Read in ") + shown +
                                    QStringLiteral(" lines \n from file ") + path);
    }
    return count;
}

void clsArray::SaveToDisk(const QString& path) {
    cFileIO file(path);
    if (!file.openFile(QStringLiteral("OUTPUT"))) return;
    for (int i = 1; i <= m_count; ++i)
        file.printLine(m_items[i]);
    file.closeFile();
}

} // namespace tovik
