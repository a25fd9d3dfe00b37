// A growable list of texts with 1-based positions.
#pragma once

#include <QString>
#include <QStringList>

class QObject;

namespace tovik {

class clsArray {
public:
    // Empties the list with storage for positions 0 to size; a size of 0 becomes 1, also in the
    // caller's variable.
    void init(int& size);
    // Appends the fields of text split at delimiter (the last one included). Without keepEmpty only
    // non-empty fields are added; with it every one of the 100 field slots is added, trimmed.
    void CreateByParsingText(const QString& text, const QString& delimiter, bool keepEmpty = false);
    void Sort() {}
    // Adds every line of the file and the empty text of the final read; returns the number added.
    int LoadFromDisk(const QString& path, bool showMessage);
    // Replaces the file with items 1 to Count, one per line.
    void SaveToDisk(const QString& path);
    void DisplayInListView(QObject*) {}
    // The first position (1..Count) whose item equals text; 0 when none. The second argument is unused.
    int GetIndexByText(const QString& text, int unused = 0, bool matchCase = false) const;
    void Remove(int) {}
    // Appends text. Adding at a specific position is not supported: a position other than 1 is
    // reported and the text appended all the same.
    void Add(const QString& text, int position = 1);

    int Count() const { return m_count; }
    // Stores the value only; the count and the items stay.
    void Count(int value) { m_countSetting = value; }
    // "" outside the storage.
    QString Item(int position) const;
    // Ignored outside the storage.
    void Item(int position, const QString& text);

private:
    QStringList m_items{QString()}; // element 0 is never filled by Add
    int m_count = 0;
    int m_countSetting = 0;
};

} // namespace tovik
