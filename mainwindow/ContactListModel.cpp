#include "ContactListModel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>
#include <numeric>

namespace tovik {

ContactListModel::ContactListModel(QObject* parent) : QAbstractTableModel(parent) {}

int ContactListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || m_filling ? 0 : static_cast<int>(m_rows.size());
}

int ContactListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || m_filling ? 0 : static_cast<int>(m_headings.size());
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(m_rows.size())) return QVariant();
    const Row& r = m_rows[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return r.cells.value(index.column());
    case Qt::ForegroundRole:
        return m_rowColor;
    case Qt::UserRole:
        return r.id;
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
    m_rows.clear();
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

int ContactListModel::appendRow(int tableIndex, const QString& id, const QString& text) {
    m_rows.push_back(Row{tableIndex, id, QStringList{text}});
    return static_cast<int>(m_rows.size()) - 1;
}

void ContactListModel::appendCell(int row, const QString& text) {
    m_rows[static_cast<size_t>(row)].cells.append(text);
}

void ContactListModel::endFill() {
    m_filling = false;
    if (m_sorted) {
        auto order = [this](const Row& a, const Row& b) {
            const int c =
                QString::compare(a.cells.value(m_sortKey), b.cells.value(m_sortKey), Qt::CaseInsensitive);
            return m_sortOrder == 0 ? c < 0 : c > 0;
        };
        std::stable_sort(m_rows.begin(), m_rows.end(), order);
    }
    endResetModel();
}

void ContactListModel::clearRows() {
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void ContactListModel::setSortState(bool sorted, int key, int order) {
    m_sorted = sorted;
    m_sortKey = key;
    m_sortOrder = order;
}

void ContactListModel::sortRows() {
    if (!m_sorted || m_rows.empty()) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> perm(m_rows.size());
    std::iota(perm.begin(), perm.end(), 0);
    auto order = [this](int a, int b) {
        const int c =
            QString::compare(m_rows[static_cast<size_t>(a)].cells.value(m_sortKey),
                             m_rows[static_cast<size_t>(b)].cells.value(m_sortKey), Qt::CaseInsensitive);
        return m_sortOrder == 0 ? c < 0 : c > 0;
    };
    std::stable_sort(perm.begin(), perm.end(), order);
    std::vector<Row> sortedRows;
    sortedRows.reserve(m_rows.size());
    std::vector<int> newPosition(m_rows.size());
    for (size_t i = 0; i < perm.size(); ++i) {
        sortedRows.push_back(std::move(m_rows[static_cast<size_t>(perm[i])]));
        newPosition[static_cast<size_t>(perm[i])] = static_cast<int>(i);
    }
    m_rows = std::move(sortedRows);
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

void ContactListView::keyPressEvent(QKeyEvent* event) {
    emit keyDown(event->key(), event->modifiers());
    const int before = selectedRow();
    QTreeView::keyPressEvent(event);
    if (selectedRow() != before && selectedRow() >= 0) emit itemClick();
}

} // namespace tovik
