// The entries of a search results box (the main window's cmbSearchResults): per entry the name the
// search or selection listed, and the table index and ID of its contact. The names and IDs lie in
// one UTF-8 buffer with a small record per entry, so a million entries cost tens of megabytes and a
// fill is one insertion, where a combo box's own model makes an item with its texts per entry. The
// box reads the entries through the model; its item calls (addItem, setItemData, clear) work too.
#pragma once

#include <QAbstractListModel>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;

namespace tovik {

class SearchResultsModel : public QAbstractListModel {
    Q_OBJECT
public:
    // Roles of an entry's contact: its table index (no value for an entry made without one) and ID.
    static constexpr int kIndexRole = Qt::UserRole;
    static constexpr int kIdRole = Qt::UserRole + 1;

    explicit SearchResultsModel(QObject* parent = nullptr);

    // The box's model; a box with another model gets one first, keeping its entries and selection.
    static SearchResultsModel& of(QComboBox& box);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Appending many entries: they are collected after beginAppend and shown by endAppend in one
    // insertion. Name and ID are UTF-8.
    void beginAppend();
    void appendEntry(int tableIndex, std::string_view name, std::string_view id);
    void appendEntry(int tableIndex, const QString& name, const QString& id);
    void endAppend();

private:
    static constexpr int kNoIndex = -2147483647 - 1;
    struct Entry {
        qsizetype from = 0; // the name, then the ID, in m_text
        int nameBytes = 0;
        int idBytes = 0;
        int tableIndex = kNoIndex;
    };
    std::string_view name(const Entry& e) const { return {m_text.data() + e.from, size_t(e.nameBytes)}; }
    std::string_view id(const Entry& e) const {
        return {m_text.data() + e.from + e.nameBytes, size_t(e.idBytes)};
    }
    // A changed text is written anew behind the others; the old bytes stay until the entries go.
    void rewrite(Entry& e, std::string_view newName, std::string_view newId);

    std::vector<Entry> m_entries;
    std::string m_text;
    // Entries from this one on are being appended and not shown yet.
    size_t m_shown = 0;
};

} // namespace tovik
