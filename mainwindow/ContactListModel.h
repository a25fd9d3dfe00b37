// The model and view behind the main window's contact list lvContacts, and the view of the group list
// beside it. A fill replaces all rows at once, so large tables fill in linear time. The list keeps a
// sort state (on or off, column, order) that survives refills, and after a fill its first row counts
// as the selected row.
//
// The rows' texts are held as the fill made them, in one UTF-8 buffer per fill with the end of each
// text: no container per row or per cell, and a row shows only what the list shows.
#pragma once

#include <QAbstractTableModel>
#include <QByteArray>
#include <QColor>
#include <QStringList>
#include <QTreeView>
#include <QTreeWidget>
#include <string>
#include <vector>

namespace tovik {

class ContactListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // A copy of one row's texts.
    struct Row {
        int tableIndex = 0; // element of gContacts the row was made from; 0 for none
        QString id;         // the row's Tag: the contact's ID
        QStringList cells;  // text, then one sub-item per field column
    };

    explicit ContactListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // What the table model gives, without its virtual calls per index: the view asks for every row
    // at each layout.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // Filling: beginFill empties the rows and, unless keepColumns, the columns; rows and columns are
    // added; endFill publishes them (sorted when sorting is on).
    void beginFill(bool keepColumns = false);
    void addColumn(const QString& heading, const QString& tag, int widthTwips = -1);
    int appendRow(int tableIndex, const QString& id, const QString& text);
    // Adds a sub-item to the row appendRow added last.
    void appendCell(int row, const QString& text);
    // The same without a text per call, for fills of many rows: startRow, then the row's texts in
    // order (its ID, its text and one per field column), each appended to textBuffer() as UTF-8 and
    // closed by endText().
    void reserveRows(qsizetype rows, qsizetype textBytes);
    void startRow(int tableIndex);
    std::string& textBuffer() { return m_text; }
    void endText() { m_ends.push_back(qsizetype(m_text.size())); }
    void endFill();
    bool filling() const { return m_filling; }
    // Removes every row, keeping the columns.
    void clearRows();
    // Replaces the texts of the row made from table element tableIndex whose ID is texts[0] by texts
    // (its ID, its text and one per field column) and puts it in its place by the sort state; the
    // other rows, and the selection, stay. False when the list has no such row.
    bool replaceRowTexts(int tableIndex, const QStringList& texts);

    Row row(int r) const;
    int rowTableIndex(int r) const { return m_tableIndex[stored(r)]; }
    QString rowId(int r) const { return text(stored(r), 0); }
    // The text of a column of row r; empty for a column the row has no text for.
    QString cellText(int r, int column) const { return text(stored(r), column + 1); }
    QString columnTag(int column) const { return m_tags.value(column); }
    // Width in twips given when the column was added; -1 for the list's default.
    int columnWidthTwips(int column) const { return m_widths.value(column, -1); }

    // Colour of the rows' text, taken at each fill.
    void setRowColor(const QColor& color) { m_rowColor = color; }
    QColor rowColor() const { return m_rowColor; }

    // The field list the columns were last built from.
    QString builtFieldList;

    // Sort state of the list.
    bool sorted() const { return m_sorted; }
    int sortKey() const { return m_sortKey; }
    int sortOrder() const { return m_sortOrder; } // 0 ascending, 1 descending
    void setSortState(bool sorted, int key, int order);
    // Reorders the rows by the sort state; persistent indexes (the selection) follow their rows.
    void sortRows();

private:
    size_t stored(int r) const { return static_cast<size_t>(m_order[static_cast<size_t>(r)]); }
    QByteArrayView textBytes(size_t storedRow, int k) const;
    QString text(size_t storedRow, int k) const;
    // The rows' order by the sort state.
    std::vector<int> sortedOrder() const;

    // Row s's texts are texts m_first[s] to m_first[s + 1] - 1 (to the last text for the last row);
    // text t is m_text from m_ends[t - 1] (0 for the first) to m_ends[t].
    std::vector<int> m_tableIndex;
    std::vector<qsizetype> m_first;
    std::vector<qsizetype> m_ends;
    std::string m_text;
    // The stored row shown at each position.
    std::vector<int> m_order;
    QStringList m_headings;
    QStringList m_tags;
    QList<int> m_widths;
    QColor m_rowColor = Qt::black;
    bool m_filling = false;
    bool m_sorted = false;
    int m_sortKey = 0;
    int m_sortOrder = 0;
};

// The report-style view of the contact list. itemClick is raised when the user chooses a row with
// the mouse or the keyboard, never when code selects one.
class ContactListView : public QTreeView {
    Q_OBJECT
public:
    explicit ContactListView(QWidget* parent = nullptr);
    ContactListModel* contactModel() const { return m_model; }
    // 0-based position of the selected row, -1 when none is selected.
    int selectedRow() const;
    // Selects the row by program (no itemClick) and, when asked, scrolls it into view.
    void selectRow(int row, bool scrollTo = true);
    // After a fill: the first row becomes the selected row.
    void selectFirstRow();
    // Selects by program, and scrolls into view, the row made from table element tableIndex; none
    // when no row is, and then false.
    bool selectTableRow(int tableIndex);

signals:
    void itemClick();
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ContactListModel* m_model;
};

// The group list lstGroups beside it. A key that moves the highlight (an arrow key, Home, End, a page
// key, a letter) raises itemChosen, so that the group highlighted is the group shown, as after a click;
// code that selects an item raises nothing.
class GroupListView : public QTreeWidget {
    Q_OBJECT
public:
    using QTreeWidget::QTreeWidget;

signals:
    void itemChosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace tovik
