// The contact history window: the diary events that mention a contact, with their date, time, length
// and details, the number of events and their total time. The rows can be sorted by any column,
// cleared and saved to a text file. Each opening makes a new modeless window that searches once.
#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QTreeWidget;

namespace tovik {

struct ContactRecord;

// True from a key press with Shift, Ctrl or Alt held in a history window until the next key release:
// a column click then sorts descending.
extern bool gSortDescending;

class frmContactHistory : public QMainWindow {
    Q_OBJECT
public:
    explicit frmContactHistory(QWidget* parent = nullptr);

    // Shows the window and lists the events of the current contact of the contact table.
    void Form_Load();
    void Form_Resize();
    // Shows the contact's name whole, wrapped or wider.
    void showContactName(const QString& name);
    void Form_KeyDown(Qt::KeyboardModifiers shift);
    void Form_KeyUp();
    // column is 1-based, as the header reports it.
    void lvResults_ColumnClick(int column);
    // The details of the selected row become the list's tool tip.
    void lvResults_Click();
    void mnuResultsClear_Click();
    // 0: separator quote-comma-quote, default search.csv; 1: tab, default search.txt.
    void mnuResultsSaveAs_Click(int index);
    void mnuResultsExit_Click();
    // Writes the five heading lines and one line per row, fields joined by separator. A file that
    // cannot be written is reported and the old one stays.
    void SaveResults(const QString& filePath, const QString& separator);

    // Status panel text by 1-based panel number.
    QString panelText(int number) const;

    QLabel* lblContactName = nullptr;
    QTreeWidget* lvResults = nullptr; // deleted when the window is closed during its search
    QStatusBar* status = nullptr;
    QMenu* mnuResults = nullptr;
    QAction* mnuResultsClear = nullptr;
    QMenu* mnuResultsSave = nullptr;
    QAction* mnuResultsSaveAs_0 = nullptr;
    QAction* mnuResultsSaveAs_1 = nullptr;
    QAction* mnuResultsExit = nullptr;

    bool searching() const { return m_searching; }
    // Closed by the user while its search ran: its opener deletes it afterwards.
    bool closedDuringSearch() const { return m_closedDuringSearch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setPanelText(int number, const QString& text);
    QWidget* m_central = nullptr;
    bool m_searching = false;
    bool m_closedDuringSearch = false;
};

// Opens a new history window for the contact (the search runs before it returns) and shows it
// modeless. The window deletes itself when closed; the result is for callers that want to look at it.
// The contact is taken as a copy: the search pumps events, and the caller's record (the current
// contact) may change meanwhile.
frmContactHistory* ShowContactHistory(ContactRecord contact);

} // namespace tovik
