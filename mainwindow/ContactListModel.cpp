/*
 * A table model that keeps row texts as UTF-8 in one byte string. m_ends holds the end offset of
 * each text in m_text, and m_first holds, for each stored row, the index in m_ends of its first
 * text, which is the row's id; the column texts follow it. m_order maps each shown position to a
 * stored row, so sorting moves only ints. A fill runs beginFill, addColumn, optionally
 * reserveRows, then appendRow and appendCell for each row, and ends with endFill. While it runs,
 * the model reports no rows or columns.
 */
#include "ContactListModel.h"

#include "ContactTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <numeric>

namespace tovik {

namespace {

// QString::compare without regard to case, on UTF-8 texts: ASCII is compared byte by byte with the
// letters folded as QString folds them, anything else as QString compares it.
int compareTexts(QByteArrayView a, QByteArrayView b) {
    // Example: "apple" against "Apricot" folds 'A' to 'a', matches "ap", then returns 'p' - 'r' =
    // -2; callers here use only the sign.
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype k = 0; k < n; ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        // Once either byte has its high bit set, both whole texts are compared as QStrings, not
        // just the rest, so no multi-byte character is split.
        if ((x | y) & 0x80)
            return QString::compare(textOfUtf8(a), textOfUtf8(b), Qt::CaseInsensitive);
        if (x == y) continue;
        const int fx = x >= 'A' && x <= 'Z' ? x + 32 : x;
        const int fy = y >= 'A' && y <= 'Z' ? y + 32 : y;
        if (fx != fy) return fx - fy;
    }
    // A text that begins the other comes first.
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

void appendUtf8(std::string& out, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    out.append(utf8.constData(), static_cast<size_t>(utf8.size()));
}

} // namespace

ContactListModel::ContactListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ContactListModel::rowCount(const QModelIndex& parent) const {
    // Reporting nothing while filling keeps half-built rows from being read through the model
    // interface.
    return parent.isValid() || m_filling ? 0 : static_cast<int>(m_order.size());
}

int ContactListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || m_filling ? 0 : static_cast<int>(m_headings.size());
}

QModelIndex ContactListModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || m_filling || row < 0 || column < 0 || row >= static_cast<int>(m_order.size()) ||
        column >= static_cast<int>(m_headings.size()))
        return QModelIndex();
    return createIndex(row, column);
}

Qt::ItemFlags ContactListModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != this || m_filling ||
        index.row() >= static_cast<int>(m_order.size()) || index.column() >= static_cast<int>(m_headings.size()))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

// Text k of a row runs from the end of the text before it to its own end. Example: rows with texts
// "ab","c" and "de" give m_text "abcde", m_ends [2,3,5] and m_first [0,2]. Then textBytes(1,0)
// takes t = 2, from = m_ends[1] = 3 and length 5 - 3 = 2. A k outside the row gives an empty view.
QByteArrayView ContactListModel::textBytes(size_t storedRow, int k) const {
    const qsizetype first = m_first[storedRow];
    const qsizetype last = storedRow + 1 < m_first.size() ? m_first[storedRow + 1] : qsizetype(m_ends.size());
    const qsizetype t = first + k;
    if (k < 0 || t >= last) return QByteArrayView();
    const qsizetype from = t == 0 ? 0 : m_ends[static_cast<size_t>(t - 1)];
    return QByteArrayView(m_text.data() + from, m_ends[static_cast<size_t>(t)] - from);
}

QString ContactListModel::text(size_t storedRow, int k) const {
    return textOfUtf8(textBytes(storedRow, k));
}

// cells gets every text after the id, however many the row holds.
ContactListModel::Row ContactListModel::row(int r) const {
    const size_t s = stored(r);
    Row out{m_tableIndex[s], text(s, 0), {}};
    const qsizetype texts =
        (s + 1 < m_first.size() ? m_first[s + 1] : qsizetype(m_ends.size())) - m_first[s];
    for (int k = 1; k < texts; ++k)
        out.cells.append(text(s, k));
    return out;
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_order.size())) return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ForegroundRole:
        // Every cell of every row takes the same foreground, m_rowColor.
        return m_rowColor;
    case Qt::UserRole:
        return rowId(index.row());
    default:
        return QVariant();
    }
}

QVariant ContactListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QVariant();
    if (role == Qt::DisplayRole) return m_headings.value(section);
    if (role == Qt::UserRole) return m_tags.value(section);
    return QVariant();
}

void ContactListModel::beginFill(bool keepColumns) {
    beginResetModel();
    m_filling = true;
    // The memory of the last fill goes back before the next is made.
    m_tableIndex = {};
    m_first = {};
    m_ends = {};
    m_order = {};
    m_text = std::string();
    // With keepColumns the last fill's headings, tags and widths stay, and only the rows are
    // filled again.
    if (keepColumns) return;
    m_headings.clear();
    m_tags.clear();
    m_widths.clear();
}

void ContactListModel::addColumn(const QString& heading, const QString& tag, int widthTwips) {
    m_headings.append(heading);
    m_tags.append(tag);
    m_widths.append(widthTwips);
}

void ContactListModel::reserveRows(qsizetype rows, qsizetype textBytes) {
    // Negative counts reserve nothing. Each row needs one end per column plus one for its id,
    // hence headings + 1.
    const auto n = static_cast<size_t>(std::max<qsizetype>(rows, 0));
    m_tableIndex.reserve(n);
    m_first.reserve(n);
    m_ends.reserve(n * static_cast<size_t>(m_headings.size() + 1));
    m_text.reserve(static_cast<size_t>(std::max<qsizetype>(textBytes, 0)));
}

void ContactListModel::startRow(int tableIndex) {
    m_tableIndex.push_back(tableIndex);
    m_first.push_back(static_cast<qsizetype>(m_ends.size()));
}

int ContactListModel::appendRow(int tableIndex, const QString& id, const QString& text) {
    startRow(tableIndex);
    appendUtf8(m_text, id);
    endText();
    appendUtf8(m_text, text);
    endText();
    // Outside a fill the row is shown at once.
    if (!m_filling) m_order.push_back(static_cast<int>(m_tableIndex.size()) - 1);
    return static_cast<int>(m_tableIndex.size()) - 1;
}

void ContactListModel::appendCell(int row, const QString& text) {
    // Only the row started last may take more texts, because a row's texts must lie together at
    // the end of m_ends; calls for any other row are ignored.
    if (row != static_cast<int>(m_tableIndex.size()) - 1) return;
    appendUtf8(m_text, text);
    endText();
}

std::vector<int> ContactListModel::sortedOrder() const {
    if (!m_sorted) return m_order;
    // Text 0 is the row's id, so column key is text key + 1.
    const int key = m_sortKey + 1;
    const bool ascending = m_sortOrder == 0;
    // Rows are sorted with the beginning of their texts beside them: up to sixteen ASCII bytes, folded,
    // that compare as two numbers. Only rows whose beginnings are equal and go on, or are not ASCII,
    // compare their whole texts.
    struct Item {
        quint64 high = 0;
        quint64 low = 0;
        qsizetype size = 0;
        bool ascii = true;
        int row = 0;
    };
    std::vector<Item> items(m_order.size());
    for (size_t k = 0; k < items.size(); ++k) {
        Item& item = items[k];
        item.row = m_order[k];
        const QByteArrayView text = textBytes(static_cast<size_t>(item.row), key);
        item.size = text.size();
        // Example: "Ab" packs as high 0x6162000000000000 and low 0, with shorter texts padded by
        // zero bytes. Comparing high and then low as numbers orders the first sixteen folded
        // bytes, and a padded text comes before a longer one. ascii looks only at those sixteen
        // bytes.
        for (qsizetype j = 0; j < 16; ++j) {
            unsigned c = j < text.size() ? static_cast<unsigned char>(text[j]) : 0u;
            item.ascii = item.ascii && c < 0x80;
            if (c >= 'A' && c <= 'Z') c += 32;
            quint64& half = j < 8 ? item.high : item.low;
            half = half << 8 | c;
        }
    }
    const auto compare = [this, key](const Item& a, const Item& b) {
        if (a.ascii && b.ascii) {
            if (a.high != b.high) return a.high < b.high ? -1 : 1;
            if (a.low != b.low) return a.low < b.low ? -1 : 1;
            // The same beginning, all of both texts: a text that is a beginning of the other is first.
            if (a.size <= 16 && b.size <= 16 && a.size != b.size) return a.size < b.size ? -1 : 1;
            if (a.size <= 16 && a.size == b.size) return 0;
        }
        return compareTexts(textBytes(static_cast<size_t>(a.row), key), textBytes(static_cast<size_t>(b.row), key));
    };
    // A tie returns false in both directions, so equal rows keep their m_order order whether
    // ascending or descending.
    std::stable_sort(items.begin(), items.end(), [&compare, ascending](const Item& a, const Item& b) {
        const int c = compare(a, b);
        return ascending ? c < 0 : c > 0;
    });
    std::vector<int> order(items.size());
    for (size_t k = 0; k < items.size(); ++k)
        order[k] = items[k].row;
    return order;
}

void ContactListModel::endFill() {
    m_filling = false;
    // All stored rows are first shown in stored order; sortedOrder reads m_order, so this must
    // come before it.
    m_order.resize(m_tableIndex.size());
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sorted) m_order = sortedOrder();
    endResetModel();
}

void ContactListModel::clearRows() {
    beginResetModel();
    m_tableIndex = {};
    m_first = {};
    m_ends = {};
    m_order = {};
    m_text = std::string();
    endResetModel();
}

bool ContactListModel::replaceRowTexts(int tableIndex, const QStringList& texts) {
    // A row matches when both its table index and its id equal tableIndex and texts[0]. Each match
    // takes all of texts, so its number of cells may change. Nothing happens during a fill or for
    // an empty list.
    if (m_filling || texts.isEmpty()) return false;
    const auto replaced = [&](size_t s) { return m_tableIndex[s] == tableIndex && text(s, 0) == texts[0]; };
    std::vector<bool> replace(m_tableIndex.size());
    bool any = false;
    for (size_t s = 0; s < m_tableIndex.size(); ++s)
        any = (replace[s] = replaced(s)) || any;
    if (!any) return false;
    // The rows' texts lie one after another: they are laid out again, with the new texts in place of
    // the old.
    std::string laidOut;
    laidOut.reserve(m_text.size());
    std::vector<qsizetype> first;
    first.reserve(m_first.size());
    std::vector<qsizetype> ends;
    ends.reserve(m_ends.size());
    for (size_t s = 0; s < m_first.size(); ++s) {
        first.push_back(qsizetype(ends.size()));
        if (replace[s]) {
            for (const QString& t : texts) {
                appendUtf8(laidOut, t);
                ends.push_back(qsizetype(laidOut.size()));
            }
            continue;
        }
        // An unchanged row's bytes are copied in one piece and its ends moved by shift. Example:
        // texts once spanning bytes 10 to 18, now placed from byte 14, get shift 4, so an end of
        // 13 becomes 17.
        const qsizetype from = m_first[s];
        const qsizetype to = s + 1 < m_first.size() ? m_first[s + 1] : qsizetype(m_ends.size());
        const qsizetype begin = from == 0 ? 0 : m_ends[size_t(from - 1)];
        const qsizetype end = to == 0 ? 0 : m_ends[size_t(to - 1)];
        const qsizetype shift = qsizetype(laidOut.size()) - begin;
        laidOut.append(m_text, size_t(begin), size_t(end - begin));
        for (qsizetype t = from; t < to; ++t)
            ends.push_back(m_ends[size_t(t)] + shift);
    }
    m_text = std::move(laidOut);
    m_first = std::move(first);
    m_ends = std::move(ends);
    for (size_t p = 0; p < m_order.size(); ++p)
        if (replace[size_t(m_order[p])])
            emit dataChanged(index(int(p), 0), index(int(p), columnCount() - 1));
    sortRows();
    return true;
}

// Only records the state; the rows are reordered by the next sortRows or endFill.
void ContactListModel::setSortState(bool sorted, int key, int order) {
    m_sorted = sorted;
    m_sortKey = key;
    m_sortOrder = order;
}

void ContactListModel::sortRows() {
    if (!m_sorted || m_order.empty()) return;
    // Views are told before m_order changes and again after it. In between, the persistent indexes
    // are moved, so selections follow their rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order = sortedOrder();
    // Where each stored row was shown before, and where it is shown now.
    std::vector<int> oldPosition(m_tableIndex.size());
    for (size_t i = 0; i < m_order.size(); ++i)
        oldPosition[static_cast<size_t>(m_order[i])] = static_cast<int>(i);
    // oldPosition maps a stored row to where it was shown, and newPosition maps that old position
    // to its new one. Example: shown [2,0,1] sorting to [0,1,2] gives oldPosition [1,2,0] and
    // newPosition [2,0,1], so the row shown first moves to last.
    std::vector<int> newPosition(m_order.size());
    for (size_t i = 0; i < order.size(); ++i)
        newPosition[static_cast<size_t>(oldPosition[static_cast<size_t>(order[i])])] = static_cast<int>(i);
    m_order = std::move(order);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from)
        to.append(index(newPosition[static_cast<size_t>(i.row())], i.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ContactListView::ContactListView(QWidget* parent) : QTreeView(parent), m_model(new ContactListModel(this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The view's own sorting stays off; rows are ordered only by the model's sort state.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    connect(this, &QTreeView::clicked, this, [this](const QModelIndex&) { emit itemClick(); });
}

int ContactListView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ContactListView::selectRow(int row, bool scrollTo) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const QModelIndex i = m_model->index(row, 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (scrollTo) this->scrollTo(i);
}

void ContactListView::selectFirstRow() {
    selectRow(0, false);
}

bool ContactListView::selectTableRow(int tableIndex) {
    // A list of every contact in table order has it at its own place.
    const int own = tableIndex - 1;
    if (own >= 0 && own < m_model->rowCount() && m_model->rowTableIndex(own) == tableIndex) {
        selectRow(own, true);
        return true;
    }
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (m_model->rowTableIndex(r) == tableIndex) {
            selectRow(r, true);
            return true;
        }
    }
    clearSelection();
    return false;
}

void ContactListView::keyPressEvent(QKeyEvent* event) {
    // keyDown goes out before the view acts on the key. itemClick follows only when the key moved
    // the selection onto a row.
    emit keyDown(event->key(), event->modifiers());
    const int before = selectedRow();
    QTreeView::keyPressEvent(event);
    if (selectedRow() != before && selectedRow() >= 0) emit itemClick();
}

void GroupListView::keyPressEvent(QKeyEvent* event) {
    // As in ContactListView, but for the current item: itemChosen goes out only when the key
    // changed it to another top-level item.
    const int before = indexOfTopLevelItem(currentItem());
    QTreeWidget::keyPressEvent(event);
    const int after = indexOfTopLevelItem(currentItem());
    if (after != before && after >= 0) emit itemChosen();
}

} // namespace tovik
