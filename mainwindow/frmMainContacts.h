// The main window of TOVIK: menus, buttons, the group and field lists, the contact list, the three
// detail views of the current contact, the browse buttons with the slider, two splitters and the
// status bar. Each control's objectName is its given name; a control array member is name_index.
#pragma once

#include "MainLayout.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QSlider;
class QStatusBar;
class QTextBrowser;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovik {

class ContactListView;
class SplitterBar;

class frmMainContacts : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMainContacts(QWidget* parent = nullptr);
    ~frmMainContacts() override;

    // --- Public methods used by other windows and modules ---

    // Stores the window's settings, offers to save unsaved changes and ends the program, unless noEnd
    // is set or the user cancels. False after Cancel or a failed save.
    bool ExitTOVIK(bool& noEnd);
    // The selected row of lvContacts becomes the current contact and is shown.
    void ClickContactOnList();
    // Lay the window out for the horizontal splitter at y and the vertical splitter at x (twips).
    void SizeControlsVert(float y);
    void SizeControls(float x);
    // Offers to make every contact a search result when a report finds none shown. True after OK.
    bool NoContactsSelected_AskUser();

    // --- Used by the window's own commands ---

    // Fills the contact list with what the selected item of lstGroups names and sets the headings.
    void ShowSelectedGroup();
    // The same after a change of the columns or their order: the highlighted row stays highlighted.
    void ShowSelectedGroupKeepingRow();
    // The window's resize handling (also run by the load).
    void Form_Resize();
    // The layout in twips; applyLayout() copies it onto the controls.
    MainLayout& layout() { return m_layout; }
    void applyLayout();

    // The browse frame's caption: the position of a contact in the table and the number of contacts.
    void showBrowsePosition(int position);

    // Status bar panel text by 1-based panel number.
    QString panelText(int number) const;
    void setPanelText(int number, const QString& text);

    // --- Event handlers owned here ---
    void cmdTop_Click();
    void cmdPrev_Click();
    void cmdNext_Click();
    void cmdEnd_Click();
    void lvContacts_ItemClick();
    void lvContacts_ColumnClick(int column);
    void lvFields_Click();
    void lvFields_ItemCheck();
    void lvFields_ColumnClick();
    void mnuFieldsUnsorted_Click();
    void mnuFields_Click(int index);
    void mnuDataSortName_Click();
    void mnuDataSortDate_Click();
    void cmbSortby_Click();
    void Slider1_Scroll(int position);
    void Slider1_Change();
    void Slider1_MouseDown();
    void Slider1_MouseUp();

    // --- Controls ---
    QWidget* central = nullptr;
    QFrame* frameToolbar = nullptr;
    QToolButton* cmdOpen = nullptr;
    QToolButton* cmdAdd = nullptr;
    QToolButton* cmdEdit = nullptr;
    QToolButton* cmdDelete = nullptr;
    QToolButton* cmdApply = nullptr;
    QToolButton* cmdPhone = nullptr;
    QToolButton* cmdWeb = nullptr;
    QToolButton* cmdEmail = nullptr;
    QToolButton* cmdViewHistory = nullptr;
    QToolButton* cmdAddNote = nullptr;
    QToolButton* cmdRefresh = nullptr;
    QGroupBox* frameBrowse = nullptr;
    QToolButton* cmdTop = nullptr;
    QToolButton* cmdPrev = nullptr;
    QToolButton* cmdNext = nullptr;
    QToolButton* cmdEnd = nullptr;
    QSlider* Slider1 = nullptr;
    QTextEdit* txtSearch = nullptr;
    std::array<QToolButton*, 5> cmdFind{};
    QGroupBox* frameSearchResults = nullptr;
    QComboBox* cmbSearchResults = nullptr;
    QLabel* lblSearchResults = nullptr;
    QComboBox* cmbSortby = nullptr;
    QFrame* frameAlphabet = nullptr;
    std::array<QToolButton*, 27> cmdAlphabet{};
    QLabel* lblHeadingGroup = nullptr;
    QTreeWidget* lstGroups = nullptr;
    QTreeWidget* lvFields = nullptr;
    SplitterBar* imgVert = nullptr;
    QFrame* picVert = nullptr;
    QLabel* Label2 = nullptr;
    ContactListView* lvContacts = nullptr;
    SplitterBar* imgSplitter = nullptr;
    QFrame* picSplitter = nullptr;
    QLabel* lblContactHeading = nullptr;
    QTreeWidget* lvContactDetails = nullptr;
    QTextBrowser* web = nullptr;
    QTextEdit* txtDetails = nullptr;
    QStatusBar* statusBar = nullptr;

    // --- Menus (a control array member is name[index]; unused indexes stay null) ---
    QMenu* mnuFileMenu = nullptr;
    std::array<QAction*, 10> mnuFile{};
    QAction* mnuFilePublish = nullptr;
    QAction* mnuFileColvane = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuEditMenu = nullptr;
    std::array<QAction*, 5> mnuEdit{};
    QMenu* mnuData = nullptr;
    QAction* mnuDataSortName = nullptr;
    QAction* mnuDataSortDate = nullptr;
    QMenu* mnuGroups = nullptr;
    QAction* mnuGroupsShowAll = nullptr;
    QAction* mnuGroupsDumm = nullptr;
    QAction* mnuGroupsEdit = nullptr;
    QAction* mnuGroupsUpdateViaContacts = nullptr;
    QAction* mnuGroupsListBlanks = nullptr;
    QAction* mnuGroupsRemoveBlanks = nullptr;
    QAction* mnuGroupDumm2 = nullptr;
    QAction* mnuGroupExportEmails = nullptr;
    QMenu* mnuField = nullptr;
    QAction* mnuFieldsUnsorted = nullptr;
    std::array<QAction*, 6> mnuFields{};
    QMenu* mnuHistoryMenu = nullptr;
    std::array<QAction*, 12> mnuHistory{};
    QMenu* mnuMoneyMenu = nullptr;
    std::array<QAction*, 6> mnuMoney{};
    QMenu* mnuNetMenu = nullptr;
    std::array<QAction*, 4> mnuNet{};
    QMenu* mnuReportS = nullptr;
    QAction* mnuReportClear = nullptr;
    QAction* mnuReportSelectAll = nullptr;
    QAction* mnuReportEmail = nullptr;
    QAction* mnuReportExport = nullptr;
    QAction* mnuReportPrintPreview = nullptr;
    QAction* mnuReportPrint = nullptr;
    QMenu* mnuOptionsMenu = nullptr;
    std::array<QAction*, 7> mnuOptions{};
    QAction* mnuOptionsDisplayWeb = nullptr;
    QAction* mnuOptionsGeneral = nullptr;
    QAction* mnuOptionsDatapath = nullptr;
    QAction* mnuOptionsSampleDatabase = nullptr;
    QMenu* mnuWindow = nullptr;
    QAction* mnuWindowCard = nullptr;
    QAction* mnuWindowShowContacts = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIntro = nullptr;
    QAction* mnuHelpWhatsNew = nullptr;
    QAction* mnuHelpZelmoProducts = nullptr;
    QAction* mnuHelpAbout = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenus();
    void createControls();
    void connectHandlers();
    // Reads what the controls hold that the layout uses (sizes, the contact list's columns).
    void syncLayout();
    // Goes to the contact at the slider's position.
    void goToSliderPosition();
    void setFieldTicksQuietly(const std::function<void()>& change);
    // The window's least size: the one at which the top row, the letter strip and the status bar fit.
    void updateLeastSize();

    MainLayout m_layout;
    bool m_applyingLayout = false;
};

} // namespace tovik
