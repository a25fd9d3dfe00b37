/*
 * Serves a combo box's entries from one growing UTF-8 buffer: each Entry holds where its name and
 * then its ID start in m_text and how many bytes each takes, and data() decodes them on each call.
 * Entries at or past m_shown are collected but not yet reported to views. beginAppend drops any
 * such pending entries, appendEntry adds more, and endAppend announces them all in one insertion.
 * Edits never shrink the buffer: rewrite appends the new texts and repoints the entry, and the
 * buffer is freed only when removeRows empties the model.
 */
#include "SearchResultsModel.h"

#include <QComboBox>
#include <limits>

namespace tovik {

namespace {

QString textOf(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

// Clamps a byte count to the int range of Entry's size fields; appendEntry cuts its texts to the
// clamped counts so that the buffer holds exactly the bytes the entry counts.
int byteCount(size_t n) {
    return int(std::min<size_t>(n, size_t(std::numeric_limits<int>::max())));
}

} // namespace

SearchResultsModel::SearchResultsModel(QObject* parent) : QAbstractListModel(parent) {}

// A box already using this model returns it as it is. Otherwise each item is copied, an item
// without index data getting kNoIndex, and the current row is read before setModel and set again
// after it.
SearchResultsModel& SearchResultsModel::of(QComboBox& box) {
    if (auto* own = qobject_cast<SearchResultsModel*>(box.model())) return *own;
    auto* model = new SearchResultsModel(&box);
    model->beginAppend();
    for (int i = 0; i < box.count(); ++i) {
        const QVariant index = box.itemData(i, kIndexRole);
        model->appendEntry(index.isValid() ? index.toInt() : kNoIndex, box.itemText(i),
                           box.itemData(i, kIdRole).toString());
    }
    model->endAppend();
    const int current = box.currentIndex();
    // The box deletes a model it owns when it gets another.
    box.setModel(model);
    box.setCurrentIndex(current);
    return *model;
}

int SearchResultsModel::rowCount(const QModelIndex& parent) const {
    // Uses m_shown rather than the entry count, so entries appended since beginAppend stay hidden
    // from the box until endAppend.
    return parent.isValid() ? 0 : int(m_shown);
}

QVariant SearchResultsModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes of other models and rows not shown yet.
    if (!index.isValid() || index.model() != this || size_t(index.row()) >= m_shown) return QVariant();
    const Entry& e = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return textOf(name(e));
    case kIndexRole:
        return e.tableIndex == kNoIndex ? QVariant() : QVariant(e.tableIndex);
    case kIdRole:
        // No value only for an entry with neither a table index nor an ID; an entry with an index
        // but an empty ID gives an empty text.
        return e.tableIndex == kNoIndex && e.idBytes == 0 ? QVariant() : QVariant(textOf(id(e)));
    default:
        return QVariant();
    }
}

bool SearchResultsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.model() != this || size_t(index.row()) >= m_shown) return false;
    Entry& e = m_entries[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QByteArray utf8 = value.toString().toUtf8();
        // id(e) points into m_text itself; rewrite copies both texts before it appends to the
        // buffer.
        rewrite(e, std::string_view(utf8.constData(), size_t(utf8.size())), id(e));
        break;
    }
    case kIndexRole:
        e.tableIndex = value.isValid() ? value.toInt() : kNoIndex;
        break;
    case kIdRole: {
        const QByteArray utf8 = value.toString().toUtf8();
        rewrite(e, name(e), std::string_view(utf8.constData(), size_t(utf8.size())));
        break;
    }
    default:
        return false;
    }
    // Only the role that was set is reported as changed.
    emit dataChanged(index, index, {role});
    return true;
}

void SearchResultsModel::rewrite(Entry& e, std::string_view newName, std::string_view newId) {
    // The new texts may lie in m_text itself, which may move as it grows.
    std::string texts;
    texts.reserve(newName.size() + newId.size());
    texts.append(newName).append(newId);
    // The texts start at the old end of the buffer: with m_text at 10 bytes, name "Ann" and ID "7"
    // give from 10, nameBytes 3, idBytes 1, and a 14-byte buffer.
    e.from = qsizetype(m_text.size());
    e.nameBytes = byteCount(newName.size());
    e.idBytes = byteCount(newId.size());
    m_text.append(texts);
}

Qt::ItemFlags SearchResultsModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || size_t(index.row()) >= m_shown) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool SearchResultsModel::insertRows(int row, int count, const QModelIndex& parent) {
    // Refuses while an append is open (pending entries exist), since the new rows would be placed
    // among them.
    if (parent.isValid() || row < 0 || size_t(row) > m_shown || count < 1 || m_shown != m_entries.size())
        return false;
    beginInsertRows(QModelIndex(), row, row + count - 1);
    // Inserted rows have zero-length texts at the buffer's end, and no table index, so both
    // contact roles give no value.
    Entry empty;
    empty.from = qsizetype(m_text.size());
    m_entries.insert(m_entries.begin() + row, size_t(count), empty);
    m_shown = m_entries.size();
    endInsertRows();
    return true;
}

bool SearchResultsModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Also refuses while an append is open, as with insertRows.
    if (parent.isValid() || row < 0 || count < 1 || size_t(row) + size_t(count) > m_shown ||
        m_shown != m_entries.size())
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_entries.erase(m_entries.begin() + row, m_entries.begin() + row + count);
    m_shown = m_entries.size();
    // The memory of the last results goes back when they all go.
    if (m_entries.empty()) {
        // Assigning new empty containers gives the capacity back, which clear() would keep.
        m_entries = {};
        m_text = std::string();
    }
    endRemoveRows();
    return true;
}

void SearchResultsModel::beginAppend() {
    // Entries appended after an earlier beginAppend but never shown by endAppend are discarded.
    m_entries.resize(m_shown);
}

void SearchResultsModel::appendEntry(int tableIndex, std::string_view name, std::string_view id) {
    Entry e;
    e.from = qsizetype(m_text.size());
    e.nameBytes = byteCount(name.size());
    e.idBytes = byteCount(id.size());
    e.tableIndex = tableIndex;
    m_text.append(name.substr(0, size_t(e.nameBytes))).append(id.substr(0, size_t(e.idBytes)));
    m_entries.push_back(e);
}

void SearchResultsModel::appendEntry(int tableIndex, const QString& name, const QString& id) {
    const QByteArray n = name.toUtf8();
    const QByteArray i = id.toUtf8();
    appendEntry(tableIndex, std::string_view(n.constData(), size_t(n.size())),
                std::string_view(i.constData(), size_t(i.size())));
}

void SearchResultsModel::endAppend() {
    // Nothing pending: no insertion is signalled.
    if (m_entries.size() == m_shown) return;
    // The pending rows are m_shown to the last entry: with 3 shown and 5 entries, rows 3 to 4.
    beginInsertRows(QModelIndex(), int(m_shown), int(m_entries.size()) - 1);
    m_shown = m_entries.size();
    endInsertRows();
}

} // namespace tovik
