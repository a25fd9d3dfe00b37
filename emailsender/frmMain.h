// The main window of the email program: the list of e-mail lists, the recipients with their ticks,
// the form letters, the message fields, the connect and send buttons, the progress bar, the body and
// the status bar. Each control's objectName is its given name; a control array member is name_index.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace tovik {

class frmMain;

// Sign-on and sending live in their own modules, which install these at start-up. A missing entry
// does nothing.
struct MailCommandHooks {
    std::function<void(frmMain&)> connect;     // "Connect"
    std::function<void(frmMain&)> signOff;     // "Sign Off"
    std::function<void(frmMain&)> send;        // "Send": one message to the To box
    std::function<void(frmMain&)> sendChecked; // "Send to Checked Recipients"
    // Ends any sign-on when the program closes; every failure is ignored.
    std::function<void()> signOffQuietly;
    // Runs then once no sign-on waits: at once, or, when a Connect waits for the server further down
    // the stack, as soon as that sign-on has returned and logged how it ended.
    std::function<void(std::function<void()> then)> afterSignOn;
    // The window is being deleted: work that reports to it stops now.
    std::function<void(frmMain&)> windowGone;
};
extern MailCommandHooks gMailCommands;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window and runs its load: letters folder, position, letters and lists.
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Status bar panel text by 1-based panel number (1 status, 2 date, 3 time). A text set is also the
    // panel's tool tip, as a long one is cut at the panel's end.
    QString panelText(int number) const;
    void setPanelText(int number, const QString& text);

    // List mode: the list of lists is hidden and the recipients take its place.
    void UseListMode();
    // Fills the recipients from a list file, every item ticked; a missing file leaves them as they are.
    // A file that cannot be read leaves none and says so, naming listName in the status bar: false.
    bool LoadRecipients(const QString& listPath, const QString& listName);

    // Texts of the recipients and whether each is ticked, in list order.
    QStringList recipientTexts() const;
    QList<bool> recipientTicks() const;
    int checkedRecipientCount() const;
    // True when the subject and the body are both a letter's or written in: never the window's own
    // design texts, nor the empty body that a letter which cannot be read leaves.
    bool hasMessage() const;
    // True while the chosen letter is the instructions letter, which is never sent to a list.
    bool instructionsLetterChosen() const { return m_instructionsChosen; }

    // --- Event handlers ---
    void Form_Load();
    void Form_Resize();
    void Form_Unload();
    void mnuHelpAbout_Click();
    void mnuFileExit_Click();
    void lvGroups_Click();
    void lvContacts_ItemCheck(QTreeWidgetItem* item);
    void lvFormLetter_Click();
    void mnuContactSelectAll_Click();
    void mnuContactSelectNone_Click();
    void cmdConnect_Click();
    void cmdSignOff_Click();
    void cmdSend_Click();
    void cmdSendChecked_Click();
    // Opens the group-list editor on the list selected in lvGroups and lists the list files again
    // when it closes.
    void EditSelectedGroup();

    // --- Controls ---
    QWidget* central = nullptr;
    QTreeWidget* lvGroups = nullptr;
    QTreeWidget* lvContacts = nullptr;
    QTreeWidget* lvFormLetter = nullptr;
    QGroupBox* frameSend = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtEmail = nullptr;
    std::array<QLabel*, 2> Label2{};
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdSignOff = nullptr;
    QPushButton* cmdSend = nullptr;
    QPushButton* cmdSendChecked = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QTextEdit* txtDetails = nullptr;
    QStatusBar* sbStatusBar = nullptr;
    std::array<QLabel*, 3> sbPanels{}; // objectNames sbStatusBar_1 .. sbStatusBar_3

    // --- Menus ---
    QMenu* mnuFile = nullptr;
    QAction* mnuFileExit = nullptr;
    QMenu* mnuContact = nullptr;
    QAction* mnuContactSelectAll = nullptr;
    QAction* mnuContactSelectNone = nullptr;
    QAction* mnuContactEditGroup = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpAbout = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAllTicks(bool ticked);
    void showSelectionMessage(int count, const QString& listName);
    void refreshClock();
    // The highlighted item of a list of lists or letters is the one in use: a new highlight, by the
    // mouse or the keys, runs choose; a click on the item already chosen runs it again.
    void connectChoiceList(QTreeWidget* list, void (frmMain::*choose)());

    QTimer* m_clockTimer = nullptr;
    bool m_settingTicks = false; // ticks and items set by code are not the user's ItemCheck
    bool m_unloaded = false;
    bool m_restoringHighlight = false;            // a highlight put back by code chooses nothing
    QTreeWidgetItem* m_pressedOnChosen = nullptr; // the chosen item the mouse went down on, if any
    bool m_settingMessage = false;                // subject and body set by the window's own code
    bool m_subjectWritten = false;                // by a letter, the user or a caller
    bool m_bodyWritten = false;
    bool m_instructionsChosen = false;
};

} // namespace tovik
