// The contact card: the tabbed window on which one contact is read and edited, always shown modally
// through its one instance. Save and Close copies the card into the contact table in memory; the
// contacts file is written only by the main window. Each control's objectName is its given name; a
// control array member is name_index.
#pragma once

#include <QDialog>
#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QTreeWidget;

namespace tovik {

class frmContactCard : public QDialog {
    Q_OBJECT
public:
    explicit frmContactCard(QWidget* parent = nullptr);
    ~frmContactCard() override;

    // --- The one instance ---

    // Creates the card on first use and loads it when it is not loaded: reaching the card loads it,
    // so a caller's fill runs on a loaded window.
    static frmContactCard& instance();
    // The instance when it has been created, else nullptr; loads nothing.
    static frmContactCard* existing();
    // Deletes the instance (program end, tests).
    static void destroyInstance();

    bool isLoaded() const { return m_loaded; }
    // Loads the card when needed, shows it modally and returns when it has unloaded.
    int showModal();

    // --- Handlers ---
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    // Ctrl+Tab selects the next tab; the key stroke goes on to the focused control all the same.
    void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);
    void tbsOptions_Click();
    void cmdSave_Click();
    void cmdCancel_Click();

    void chkHas1BeenContacted_Click();
    void chkHas2AskedForQuote_Click();
    void chkHas3BeenSentAQuote_Click();
    void chkHas4Ordered_Click();
    void chkHas5BeenSentProduct_Click();
    void chkHas6PaidForProduct_Click();
    void chkHas7FoundBugInProduct_Click();
    void chkHas8IsHappyWithProduct_Click();
    void chkHas9BeenAskedForReferrals_Click();

    void lblFirstDate_Click();
    void lblLastDate_Click();
    void lblNextDate_Click();
    void lblBirthDate_Click();

    void lstGroups_Click();
    void lstGroups_DblClick();
    void lstOtherContactsInGroup_DblClick();
    void cmdEditGroup_Click();

    void cmdMakeContact_Click(int index);

    // Index (0 to 6) of the panel now shown.
    int panelIndex() const { return m_panel; }

    // --- Controls ---
    // Top area
    QLineEdit* txtKnownAs = nullptr;
    QComboBox* cmbDear = nullptr;
    QLineEdit* txtFirstName = nullptr;
    QLineEdit* txtMiddleName = nullptr;
    QLineEdit* txtLastName = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblID = nullptr;
    QTabWidget* tbsOptions = nullptr;
    std::array<QFrame*, 7> picOptions{};
    QStatusBar* statusBar = nullptr;

    // Phone
    std::array<QLineEdit*, 7> txtPhone{};
    std::array<QToolButton*, 18> cmdMakeContact{}; // indexes 1, 2 and 9 to 17 are used
    QComboBox* cmbType = nullptr;
    QComboBox* cmbFastestMethod = nullptr;

    // Work (index 0) and Personal (index 1) addresses
    std::array<QLineEdit*, 2> txtBuildingName{};
    std::array<QLineEdit*, 2> txtStreet{};
    std::array<QLineEdit*, 2> txtSuberb{};
    std::array<QLineEdit*, 2> txtState{};
    std::array<QLineEdit*, 2> txtPostcode{};
    std::array<QLineEdit*, 2> txtCountry{};
    std::array<QPlainTextEdit*, 2> txtDeliveryNotes{};
    std::array<QWidget*, 4> txtCompanyInfo{}; // 0 to 2 line boxes, 3 the notes box
    QLineEdit* txtCustomerNo = nullptr;
    QLineEdit* txtReferenceNo = nullptr;
    QLineEdit* txtSalary = nullptr;

    // Groups
    QTreeWidget* lstGroups = nullptr;
    QListWidget* lstOtherContactsInGroup = nullptr;
    QPushButton* cmdEditGroup = nullptr;
    QLabel* lblHeading_27 = nullptr;

    // Internet
    std::array<QLineEdit*, 2> txtEmail{};
    std::array<QLineEdit*, 2> txtWebsite{};
    QLineEdit* txtNetworkLogin = nullptr;
    QLineEdit* txtNetworkAddress = nullptr;
    QLineEdit* txtICQ = nullptr;
    QLineEdit* txtCyberNick = nullptr;

    // Money
    QLineEdit* txtBalance = nullptr;
    QCheckBox* chkHas1BeenContacted = nullptr;
    QCheckBox* chkHas2AskedForQuote = nullptr;
    QCheckBox* chkHas3BeenSentAQuote = nullptr;
    QCheckBox* chkHas4Ordered = nullptr;
    QCheckBox* chkHas5BeenSentProduct = nullptr;
    QCheckBox* chkHas6PaidForProduct = nullptr;
    QCheckBox* chkHas7FoundBugInProduct = nullptr;
    QCheckBox* chkHas8IsHappyWithProduct = nullptr;
    QCheckBox* chkHas9BeenAskedForReferrals = nullptr;

    // History
    QComboBox* cmbReferredBy = nullptr;
    QLabel* lblFirstDate = nullptr;
    QLabel* lblLastDate = nullptr;
    QLabel* lblNextDate = nullptr;
    QPlainTextEdit* txtFirstProductID = nullptr;
    QPlainTextEdit* txtLastProductID = nullptr;
    QPlainTextEdit* txtNextProductID = nullptr;

    // Personal
    QLineEdit* txtSpouseName = nullptr;
    QLineEdit* txtKidsNames = nullptr;
    QLabel* lblBirthDate = nullptr;
    QLineEdit* txtInterests = nullptr;
    QPlainTextEdit* txtComments = nullptr;

    // Every way of closing unloads the card; a card closed without saving restores the current
    // contact it was opened on.
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void connectHandlers();
    // Puts the tab strip, the panels and the sized controls back at their design places and sizes.
    void restoreDesignLayout();
    void placeStatusBar();
    // Sets the heading of the group members' list, wrapped, with the list below it.
    void showOthersHeading(const QString& text);
    void boldNames();
    void progressCheck_Click(QCheckBox* box);
    void dateLabel_Click(QLabel* label);
    bool isNormalState() const;
    // Refills the group list from the groups file, ticked for the contact the card shows as the table
    // holds it; after Edit Groups, and at every show: a card loaded earlier (a note added from the main
    // window reaches the card without showing it) would offer groups deleted since and miss new ones.
    void reloadGroupList();
    // The table index of the contact the card shows: the current one, or the one with the card's ID
    // when the current contact changed under a card shown without waiting; 0 when there is none.
    int shownContactIndex() const;

    bool m_loaded = false;
    int m_panel = 0;
    // The current index when the card was shown, and whether a member double-click moved it since.
    int m_shownIndex = 0;
    bool m_movedToMember = false;
    // The load read the groups file in this turn of the event loop.
    bool m_groupsJustLoaded = false;
    // Save and Close stored the card's place already; the unload that follows does not store (and
    // report a failure) again.
    bool m_positionStored = false;
    // The key stroke last seen and where, to tell its way up through the parents from a new one.
    const QEvent* m_lastKeyEvent = nullptr;
    QPointer<QWidget> m_lastKeyTarget;
};

// Fills gContactCardHook with the card's instance, its modal show and its display-name box.
void InstallContactCardHook();

} // namespace tovik
