/*
 * Runs one contact history window. The constructor builds the name label, the result list, a
 * status bar of three panels and the Results menu, with sizes given in twips. Form_Load shows the
 * window, pumps events, then passes every diary month file to ExtractDiaryEventsToListView
 * together with the list and the status bar, with m_searching set for the whole time. A close
 * during that search deletes the list and hides the window instead of closing it, and
 * ShowContactHistory deletes such a window once Form_Load returns. Key events set the shared
 * gSortDescending that column clicks read.
 */
#include "frmContactHistory.h"

#include "ContactRecord.h"
#include "FitText.h"
#include "Platform.h"
#include "TextCodec.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modDiarySearch.h"
#include "modFirstRun.h"
#include "modString.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextDocument>
#include <QTreeWidget>

namespace tovik {

// A single flag for all history windows, so a modifier key pressed in one window also turns the
// next column click in another window descending.
bool gSortDescending = false;

namespace {

// Names the widget and hands the same pointer back, so creating, naming and storing a control fit
// in one expression.
template <typename T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The rule line that SaveResults writes twice in its heading.
const QString kHyphens = QString(76, QLatin1Char('-'));

} // namespace

frmContactHistory::frmContactHistory(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmContactHistory"));
    // An accepted close deletes the window; closeEvent refuses the close during a search so that
    // Form_Load still has a live object to return to.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Contact History"));

    m_central = new QWidget(this);
    setCentralWidget(m_central);

    lblContactName = named(new QLabel(m_central), "lblContactName");
    lblContactName->setTextFormat(Qt::PlainText);
    QFont bold = lblContactName->font();
    bold.setBold(true);
    bold.setPointSize(12);
    lblContactName->setFont(bold);
    lblContactName->setWordWrap(true);
    lblContactName->setStyleSheet(QStringLiteral("color: #800000; background-color: #E0E0E0;"));
    // The label is 390 twips high and the list starts at 360 twips, so the two overlap by 30
    // twips.
    lblContactName->setGeometry(0, 0, TwipsToPixels(6975), TwipsToPixels(390));

    lvResults = named(new QTreeWidget(m_central), "lvResults");
    lvResults->setRootIsDecorated(false);
    lvResults->setAllColumnsShowFocus(true);
    lvResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvResults->setHeaderLabels({QString()});
    lvResults->header()->setSectionsClickable(true);
    lvResults->header()->setStretchLastSection(false);
    lvResults->setGeometry(0, TwipsToPixels(360), TwipsToPixels(6975), TwipsToPixels(3825 - 360));
    lvResults->installEventFilter(this);

    status = named(new QStatusBar(this), "status");
    setStatusBar(status);
    // Panels are named status_1 to status_3, the names that panelText and setPanelText look up.
    // Only the first gets stretch 1, so it takes the spare width and the other two keep the width
    // of their text.
    for (int n = 1; n <= 3; ++n) {
        auto* panel = new QLabel(status);
        panel->setObjectName(QStringLiteral("status_") + QString::number(n));
        panel->setTextFormat(Qt::PlainText);
        panel->setFrameShape(QFrame::StyledPanel);
        panel->setFrameShadow(QFrame::Sunken);
        status->addWidget(panel, n == 1 ? 1 : 0);
    }
    setPanelText(1, QStringLiteral("Ready"));
    setPanelText(2, QStringLiteral("0 found"));
    setPanelText(3, QStringLiteral("Contact History"));
    if (QLabel* p3 = status->findChild<QLabel*>(QStringLiteral("status_3")))
        p3->setToolTip(QStringLiteral("Shows what type of data is display - eg Events, Files, Contacts"));

    mnuResults = named(menuBar()->addMenu(QStringLiteral("&Results")), "mnuResults");
    mnuResultsClear = named(mnuResults->addAction(QStringLiteral("Clear")), "mnuResultsClear");
    mnuResultsSave = named(mnuResults->addMenu(QStringLiteral("Save Results")), "mnuResultsSave");
    mnuResultsSaveAs_0 =
        named(mnuResultsSave->addAction(QStringLiteral("in CSV Format (for importing to Spreadsheet)")),
              "mnuResultsSaveAs_0");
    mnuResultsSaveAs_1 =
        named(mnuResultsSave->addAction(QStringLiteral("in Text Format")), "mnuResultsSaveAs_1");
    mnuResultsExit = named(mnuResults->addAction(QStringLiteral("&Close this window")), "mnuResultsExit");

    connect(mnuResultsClear, &QAction::triggered, this, &frmContactHistory::mnuResultsClear_Click);
    connect(mnuResultsSaveAs_0, &QAction::triggered, this, [this]() { mnuResultsSaveAs_Click(0); });
    connect(mnuResultsSaveAs_1, &QAction::triggered, this, [this]() { mnuResultsSaveAs_Click(1); });
    connect(mnuResultsExit, &QAction::triggered, this, &frmContactHistory::mnuResultsExit_Click);
    // Header sections count from 0, so a click on the first column arrives as 1, the number
    // lvResults_ColumnClick expects.
    connect(lvResults->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvResults_ColumnClick(section + 1); });
    connect(lvResults, &QTreeWidget::itemClicked, this, &frmContactHistory::lvResults_Click);

    // The central area gets its design height of 3825 twips, and the menu bar and status bar are
    // added on top of it.
    resize(TwipsToPixels(6975),
           TwipsToPixels(3825) + menuBar()->sizeHint().height() + status->sizeHint().height());
}

// A number with no panel, such as 0 or 4, gives an empty string.
QString frmContactHistory::panelText(int number) const {
    const QLabel* panel = status->findChild<QLabel*>(QStringLiteral("status_") + QString::number(number));
    return panel ? panel->text() : QString();
}

// A number with no panel is ignored.
void frmContactHistory::setPanelText(int number, const QString& text) {
    if (QLabel* panel = status->findChild<QLabel*>(QStringLiteral("status_") + QString::number(number)))
        panel->setText(text);
}

void frmContactHistory::Form_Load() {
    // Set before show and processEvents, so that a close arriving from here on takes the hiding
    // path in closeEvent.
    m_searching = true;
    show();
    QCoreApplication::processEvents();

    QString name;
    // An index outside the table leaves the name empty. Nothing is then searched, and the status
    // panels keep "Ready" and "0 found".
    if (gCurrentIndex >= 0 && gCurrentIndex < gContacts.size()) name = gContacts[gCurrentIndex].KnownAs;
    showContactName(name);
    // A close handled during the processEvents above may already have deleted the list.
    if (name.isEmpty() || !lvResults) {
        m_searching = false;
        return;
    }
    setWindowTitle(QStringLiteral("Contact History - ") + name);
    setPanelText(1, QStringLiteral("Extracting Diary Records, please wait...."));
    setPanelText(3, QStringLiteral("Contact History"));

    {
        BusyCursor busy;
        if (gDiaryDataPath.isEmpty()) InitDiaryPaths();
        QStringList files;
        // With allFiles true, CreateDiaryDataFileList ignores both dates and lists every D*.dat
        // file of the data folder, sorted by name, from index 1 on. The count is 0 when the folder
        // has none.
        const int count = CreateDiaryDataFileList(QDate(1989, 1, 1), QDate(9999, 12, 30), files, true);
        ExtractDiaryEventsToListView(count, files, name, lvResults, status);
    }
    m_searching = false;
}

void frmContactHistory::showContactName(const QString& name) {
    lblContactName->setText(name);
    // The name wraps at its blanks; a word too wide for the window widens it, up to the screen's width.
    // The list moves down and the window grows by as much as the name needs.
    const QSize extra = ExtraRoomForText(lblContactName, name, WidthLeftOnScreen(this));
    // A null size means the name already fits, and nothing moves.
    if (extra.isNull()) return;
    lblContactName->resize(lblContactName->size() + extra);
    // The list's top covers the label's bottom edge by design, which a second line needs.
    if (lvResults && extra.height() > 0)
        lvResults->move(lvResults->x(), lblContactName->geometry().bottom() + 1);
    // The window grows by the same amount, so the list keeps its height below the taller or wider
    // label.
    resize(size() + extra);
    Form_Resize();
}

void frmContactHistory::Form_Resize() {
    const int width = m_central->width();
    const int height = m_central->height();
    if (width <= 0 || height <= 0) return;
    // The label stretches to the right edge of the central area and keeps its height.
    lblContactName->resize(qMax(0, width - lblContactName->x()), lblContactName->height());
    if (!lvResults) return;
    // The central area already leaves out the menu and the status bar.
    lvResults->resize(qMax(0, width - lvResults->x()), qMax(0, height - lvResults->y()));
    const int last = lvResults->columnCount() - 1;
    if (last < 0) return;
    // The last column takes the width left after the columns before it, less a 351-twip margin.
    // For example, a central width of 465 px with the last section starting at 300 px leaves 165
    // px less the margin. A result of zero or less keeps the old width.
    const int lastWidth =
        width - lvResults->x() - lvResults->header()->sectionPosition(last) - TwipsToPixels(351);
    if (lastWidth > 0) lvResults->setColumnWidth(last, lastWidth);
}

void frmContactHistory::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmContactHistory::Form_KeyDown(Qt::KeyboardModifiers shift) {
    // Only sets the flag. A press without Shift, Ctrl or Alt leaves it as it was.
    if (shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) gSortDescending = true;
}

void frmContactHistory::Form_KeyUp() {
    // Any key release clears the flag, even a plain key let go while Shift is still held.
    gSortDescending = false;
}

void frmContactHistory::keyPressEvent(QKeyEvent* event) {
    Form_KeyDown(event->modifiers());
    QMainWindow::keyPressEvent(event);
}

void frmContactHistory::keyReleaseEvent(QKeyEvent* event) {
    Form_KeyUp();
    QMainWindow::keyReleaseEvent(event);
}

// The window sees the list's key presses before the list does.
bool frmContactHistory::eventFilter(QObject* watched, QEvent* event) {
    // Only the list's own key events are watched, so the modifier state is seen while the list has
    // the focus.
    if (watched == lvResults) {
        if (event->type() == QEvent::KeyPress)
            Form_KeyDown(static_cast<QKeyEvent*>(event)->modifiers());
        else if (event->type() == QEvent::KeyRelease)
            Form_KeyUp();
    }
    // The event always goes on to the list, and none is consumed here.
    return QMainWindow::eventFilter(watched, event);
}

void frmContactHistory::lvResults_ColumnClick(int column) {
    // Column numbers below 1 are ignored, and column n sorts header section n - 1.
    if (!lvResults || column < 1) return;
    const Qt::SortOrder order = gSortDescending ? Qt::DescendingOrder : Qt::AscendingOrder;
    lvResults->header()->setSortIndicator(column - 1, order);
    lvResults->header()->setSortIndicatorShown(true);
    // Sorting stays on, so rows that a running search still adds go into their place.
    lvResults->setSortingEnabled(true);
    lvResults->sortItems(column - 1, order);
}

void frmContactHistory::lvResults_Click() {
    if (!lvResults) return;
    QTreeWidgetItem* item = lvResults->currentItem();
    if (!item) return;
    // Tool tips take text that looks like markup as markup; a note is shown as written, with its
    // line breaks.
    const QString details = item->text(lvResults->columnCount() - 1);
    // A note such as "<b>late</b>" is escaped, so its tags show as text and each newline becomes
    // <br>. Text that does not look like markup is used as it is.
    lvResults->setToolTip(Qt::mightBeRichText(details)
                              ? details.toHtmlEscaped().replace(QLatin1Char('\n'), QLatin1String("<br>"))
                              : details);
}

void frmContactHistory::mnuResultsClear_Click() {
    // Only the rows go, and the status panels keep their last text and count.
    if (lvResults) lvResults->clear();
}

void frmContactHistory::mnuResultsSaveAs_Click(int index) {
    QString separator;
    QString defaultFile;
    // Any index other than 0 takes the tab branch.
    if (index == 0) {
        separator = QStringLiteral("\",\"");
        defaultFile = platform::programFile(QStringLiteral("search.csv"));
    } else {
        separator = QStringLiteral("\t");
        defaultFile = platform::programFile(QStringLiteral("search.txt"));
    }
    const std::optional<QString> answer =
        platform::prompts().input(QStringLiteral("Enter the filename to save this list to"),
                                  QStringLiteral("Saving List"), defaultFile);
    // A cancelled prompt or an empty name saves nothing.
    if (!answer || answer->isEmpty()) return;
    SaveResults(*answer, separator);
}

void frmContactHistory::SaveResults(const QString& filePath, const QString& separator) {
    const QString created =
        QLocale::c().toString(platform::clock().now(), QStringLiteral("d-MMM-yyyy HH:mm:ss"));
    QStringList lines;
    lines << QStringLiteral("Search Results from ") + panelText(3) + QStringLiteral(" created ") + created;
    lines << kHyphens;
    lines << QStringLiteral("Status Caption#1 :  ") + panelText(1);
    lines << QStringLiteral("Status Caption#2 :  ") + panelText(2);
    lines << kHyphens;
    // A list deleted by a close during the search leaves only the five heading lines.
    if (lvResults) {
        const int columns = lvResults->columnCount();
        const int rows = lvResults->topLevelItemCount();
        for (int r = 0; r < rows; ++r) {
            const QTreeWidgetItem* item = lvResults->topLevelItem(r);
            QStringList fields;
            for (int c = 0; c < columns; ++c)
                fields << WidgetTextToRecord(item->text(c));
            lines << fields.join(separator);
        }
    }
    QString error;
    if (!writeTextFile(filePath, lines, &error)) {
        platform::prompts().message(QStringLiteral("Could not save the list to ") + filePath +
                                        QStringLiteral("\r\n") + error,
                                    MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Saving List"));
    }
}

void frmContactHistory::mnuResultsExit_Click() {
    if (lvResults) lvResults->clear();
    // The close goes through closeEvent, so during a search this hides the window rather than
    // deleting it.
    close();
}

void frmContactHistory::closeEvent(QCloseEvent* event) {
    if (m_searching) {
        // The search holds this window: take the list away so that the search stops, hide now and
        // let the opener delete the window once the search has returned.
        m_closedDuringSearch = true;
        delete lvResults;
        lvResults = nullptr;
        hide();
        // Ignoring the close keeps the window alive, despite WA_DeleteOnClose, until the opener
        // deletes it.
        event->ignore();
        return;
    }
    // An accepted close deletes the window through WA_DeleteOnClose.
    QMainWindow::closeEvent(event);
}

frmContactHistory* ShowContactHistory(ContactRecord contact) {
    auto* window = new frmContactHistory;
    // The search inside Form_Load uses the contact table's current contact, while the copy passed
    // in only sets the name shown afterwards.
    window->Form_Load();
    if (window->closedDuringSearch()) {
        // Deleted once control is back in the event loop, and the caller gets null to show that no
        // window is left.
        window->deleteLater();
        return nullptr;
    }
    window->showContactName(contact.KnownAs);
    window->show();
    return window;
}

} // namespace tovik
