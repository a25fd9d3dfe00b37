/*
 * Main window of the mailer. It lists group files (*.emailList) from the program folder, the
 * recipients of the chosen group with a tick for each, and the form letters in the letters folder.
 * Choosing a group loads and ticks its recipients; choosing a letter puts its name in the subject
 * and its text in the body. Connect, Sign Off and both Send buttons only call the hooks in
 * gMailCommands. Flags such as m_settingTicks, m_settingMessage and m_restoringHighlight are
 * raised around changes made by code so that the matching signal handlers skip them, and the
 * window's place and size are kept in settings as twips.
 */
#include "frmMain.h"

#include <optional>
#include <utility>

#include "Platform.h"
#include "TextCodec.h"
#include "frmGroups.h"
#include "modConfig.h"
#include "modControlHandling.h"
#include "modEmail.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <optional>

namespace tovik {

// Any hook may be unset; each call site here tests it first and does nothing when it is empty.
MailCommandHooks gMailCommands;

namespace {

// Ends each line of the About text, the last one included.
const QString kCRLF = QStringLiteral("\r\n");

constexpr int kMargin = 50; // twips between the window's edge and the stretched controls

// Design places (twips), made to show every control in the first-run window of 6500 by 6500: the
// two lists of recipients on the left, the letters, the message fields and the body on the right.
constexpr int kListsLeft = 30, kListsWidth = 2430, kTopRow = 90, kTopHeight = 1500;
// Worked: kRightLeft = 30 + 2430 + 60 = 2520, so the right column begins 60 twips past the lists.
constexpr int kRightLeft = kListsLeft + kListsWidth + 60, kRightWidth = 3930;
// Worked: kSecondRow = 90 + 1500 + 90 = 1680, so the second row leaves 90 twips under the top
// lists.
constexpr int kSecondRow = kTopRow + kTopHeight + 90;
// Worked: kProgressTop = 1680 + 2310 + 60 = 4050, just under the frame.
constexpr int kFrameHeight = 2310, kProgressTop = kSecondRow + kFrameHeight + 60;
// Worked: kDetailsTop = 4050 + 255 + 45 = 4350, just under the 255-twip progress bar.
constexpr int kDetailsTop = kProgressTop + 255 + 45;
// Inside the frame: captions, then boxes; two rows of buttons below them.
constexpr int kCaptionLeft = 120, kCaptionWidth = 600, kBoxLeft = 780,
              kBoxWidth = kRightWidth - kBoxLeft - 120;

// Non-negative counts get one leading blank and negatives keep their sign: 5 gives " 5", -3 gives
// "-3".
QString leadingBlank(qint64 n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QTreeWidget* newListView(QWidget* parent, const char* name, const QString& heading, int left, int top,
                         int width, int height) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setHeaderLabels({heading});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    SetGeometryTwips(list, left, top, width, height);
    return list;
}

QLineEdit* newTextBox(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
                      bool grey) {
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(QString::fromLatin1(name));
    // A grey base colour marks the To and From boxes; Subject stays unchanged.
    if (grey) {
        QPalette p = box->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        box->setPalette(p);
    }
    SetGeometryTwips(box, left, top, width, 315);
    return box;
}

QLabel* newLabel(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(name));
    SetGeometryTwips(label, left, top, kCaptionWidth, 255);
    return label;
}

QPushButton* newButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                       int width) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    SetGeometryTwips(button, left, top, width, 375);
    return button;
}

// A stored position value, or the default when it is missing or not a number.
int storedTwips(QSettings& settings, const char* key, int fallback) {
    bool ok = false;
    // The stored value is read as text, trimmed and parsed: " 1200 " gives 1200, while a missing
    // key or "abc" fails toInt and returns the fallback.
    const int value = settings.value(QString::fromLatin1(key)).toString().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Email Sender"));

    central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);

    // Form_Resize stretches only lvContacts and the right-hand controls; lvGroups keeps its design
    // size.
    lvGroups = newListView(central, "lvGroups", QStringLiteral("Groups of Contacts"), kListsLeft, kTopRow,
                           kListsWidth, kTopHeight);
    lvContacts = newListView(central, "lvContacts", QStringLiteral("Email Addresses of Recipients"),
                             kListsLeft, kSecondRow, kListsWidth, 3000);
    lvFormLetter =
        newListView(central, "lvFormLetter", QStringLiteral("FileName of Text to be sent as email"),
                    kRightLeft, kTopRow, kRightWidth, kTopHeight);

    frameSend = new QGroupBox(QStringLiteral("Details of Email to Send"), central);
    frameSend->setObjectName(QStringLiteral("frameSend"));
    SetGeometryTwips(frameSend, kRightLeft, kSecondRow, kRightWidth, kFrameHeight);
    Label1 = newLabel(frameSend, "Label1", QStringLiteral("To:"), kCaptionLeft, 330);
    txtEmail = newTextBox(frameSend, "txtEmail", QString(), kBoxLeft, 300, kBoxWidth, true);
    txtEmail->setToolTip(QStringLiteral("Each email will be addressed 'To' the respective recievers email"));
    Label2[0] = newLabel(frameSend, "Label2_0", QStringLiteral("From:"), kCaptionLeft, 690);
    txtFrom = newTextBox(frameSend, "txtFrom", DefaultSenderAddress(), kBoxLeft, 660, kBoxWidth, true);
    Label2[1] = newLabel(frameSend, "Label2_1", QStringLiteral("Subject"), kCaptionLeft, 1050);
    // "Text2", and "RichTextBox1" below, are set before the textChanged connections exist, so they
    // never mark the fields as written.
    txtSubject =
        newTextBox(frameSend, "txtSubject", QStringLiteral("Text2"), kBoxLeft, 1020, kBoxWidth, false);
    cmdConnect = newButton(frameSend, "cmdConnect", QStringLiteral("Connect"), 120, 1410, 1150);
    cmdSignOff = newButton(frameSend, "cmdSignOff", QStringLiteral("Sign Off"), 1330, 1410, 1150);
    cmdSend = newButton(frameSend, "cmdSend", QStringLiteral("Send"), 2540, 1410, 1150);
    cmdSendChecked =
        newButton(frameSend, "cmdSendChecked", QStringLiteral("Send to Checked Recipients"), 120, 1830, 2700);
    // At start only Connect is usable; Send is also hidden until lvContacts_ItemCheck shows it for
    // an unticked recipient.
    cmdSignOff->setEnabled(false);
    cmdSend->setEnabled(false);
    cmdSend->setVisible(false);
    cmdSendChecked->setEnabled(false);

    ProgressBar1 = new QProgressBar(central);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setVisible(false);
    SetGeometryTwips(ProgressBar1, kRightLeft, kProgressTop, kRightWidth, 255);

    txtDetails = new QTextEdit(central);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setAcceptRichText(false);
    txtDetails->setPlainText(QStringLiteral("RichTextBox1"));
    SetGeometryTwips(txtDetails, kRightLeft, kDetailsTop, kRightWidth, 1500);

    sbStatusBar = new QStatusBar(this);
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
    sbStatusBar->setSizeGripEnabled(false);
    setStatusBar(sbStatusBar);
    // Panel 1 stretches to hold messages; panels 2 and 3 sit at the right with the date and time.
    for (int i = 0; i < 3; ++i) {
        sbPanels[i] = new QLabel(sbStatusBar);
        sbPanels[i]->setObjectName(QStringLiteral("sbStatusBar_") + QString::number(i + 1));
    }
    sbPanels[0]->setText(QStringLiteral("Status"));
    sbStatusBar->addWidget(sbPanels[0], 1);
    sbStatusBar->addPermanentWidget(sbPanels[1]);
    sbStatusBar->addPermanentWidget(sbPanels[2]);
    // Filled once now, so the panels show the time before the first one-second tick.
    refreshClock();
    m_clockTimer = new QTimer(this);
    connect(m_clockTimer, &QTimer::timeout, this, [this]() { refreshClock(); });
    m_clockTimer->start(1000);

    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuFileExit = mnuFile->addAction(QStringLiteral("E&xit"));
    mnuFileExit->setObjectName(QStringLiteral("mnuFileExit"));
    mnuContact = menuBar()->addMenu(QStringLiteral("&Contacts"));
    mnuContact->setObjectName(QStringLiteral("mnuContact"));
    mnuContactSelectAll = mnuContact->addAction(QStringLiteral("Select All Contacts"));
    mnuContactSelectAll->setObjectName(QStringLiteral("mnuContactSelectAll"));
    mnuContactSelectNone = mnuContact->addAction(QStringLiteral("Select NO contacts"));
    mnuContactSelectNone->setObjectName(QStringLiteral("mnuContactSelectNone"));
    mnuContact->addSeparator();
    mnuContactEditGroup = mnuContact->addAction(QStringLiteral("&Edit Selected Group List..."));
    mnuContactEditGroup->setObjectName(QStringLiteral("mnuContactEditGroup"));
    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuHelpAbout = mnuHelp->addAction(QStringLiteral("&About "));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));

    connect(mnuFileExit, &QAction::triggered, this, [this]() { mnuFileExit_Click(); });
    connect(mnuContactSelectAll, &QAction::triggered, this, [this]() { mnuContactSelectAll_Click(); });
    connect(mnuContactSelectNone, &QAction::triggered, this, [this]() { mnuContactSelectNone_Click(); });
    connect(mnuContactEditGroup, &QAction::triggered, this, [this]() { EditSelectedGroup(); });
    connect(mnuHelpAbout, &QAction::triggered, this, [this]() { mnuHelpAbout_Click(); });
    // Each choice list calls its handler on a keyboard move, on a click on a new item, or on a
    // click on the item already chosen.
    connectChoiceList(lvGroups, &frmMain::lvGroups_Click);
    connectChoiceList(lvFormLetter, &frmMain::lvFormLetter_Click);
    // The design texts are no message; whatever else is written into the fields is.
    connect(txtSubject, &QLineEdit::textChanged, this, [this]() {
        if (!m_settingMessage) m_subjectWritten = true;
    });
    connect(txtDetails, &QTextEdit::textChanged, this, [this]() {
        if (!m_settingMessage) m_bodyWritten = true;
    });
    // Only column 0 carries the ticks; while m_settingTicks is raised, bulk changes do not run
    // lvContacts_ItemCheck once per item.
    connect(lvContacts, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (!m_settingTicks && column == 0) lvContacts_ItemCheck(item);
    });
    connect(cmdConnect, &QPushButton::clicked, this, [this]() { cmdConnect_Click(); });
    connect(cmdSignOff, &QPushButton::clicked, this, [this]() { cmdSignOff_Click(); });
    connect(cmdSend, &QPushButton::clicked, this, [this]() { cmdSend_Click(); });
    connect(cmdSendChecked, &QPushButton::clicked, this, [this]() { cmdSendChecked_Click(); });

    // Runs after every control exists: it loads the lists and restores the saved place and size.
    Form_Load();
}

frmMain::~frmMain() {
    // The hook is told before the window goes; gMainForm is cleared only if it still points here.
    if (gMailCommands.windowGone) gMailCommands.windowGone(*this);
    if (gMainForm == this) gMainForm = nullptr;
}

QString frmMain::panelText(int number) const {
    // Panels are numbered 1 to 3; any other number reads "" and writes nothing.
    if (number < 1 || number > 3) return QString();
    return sbPanels[number - 1]->text();
}

void frmMain::setPanelText(int number, const QString& text) {
    if (number < 1 || number > 3) return;
    sbPanels[number - 1]->setText(text);
    // A reason after an error can be longer than the panel: the whole text is read by pointing at it.
    sbPanels[number - 1]->setToolTip(text);
}

bool frmMain::hasMessage() const {
    // True only once both subject and body hold text typed by the user or taken from a letter; the
    // design texts alone leave it false.
    return m_subjectWritten && m_bodyWritten;
}

void frmMain::connectChoiceList(QTreeWidget* list, void (frmMain::*choose)()) {
    // Arrow keys, Home, End and typed initials move the highlight without a click.
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this, list, choose]() {
        if (!m_restoringHighlight && !list->selectedItems().isEmpty()) (this->*choose)();
    });
    // A click that changed the highlight has chosen already; one on the chosen item reads it again.
    connect(list, &QTreeWidget::itemClicked, this, [this, choose](QTreeWidgetItem* item) {
        // std::exchange both reads and clears the item noted at the press, so a note never
        // outlasts one click.
        if (item && item == std::exchange(m_pressedOnChosen, nullptr)) (this->*choose)();
    });
    list->viewport()->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        for (QTreeWidget* list : {lvGroups, lvFormLetter}) {
            if (watched != list->viewport()) continue;
            // The position is in viewport coordinates, as itemAt expects, and it is taken at the
            // press, before the click changes the selection.
            QTreeWidgetItem* item = list->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            m_pressedOnChosen = item && item->isSelected() ? item : nullptr;
        }
    }
    // The press is only observed: the base filter decides, so the list still receives it.
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::refreshClock() {
    const QDateTime now = platform::clock().now();
    sbPanels[1]->setText(now.toString(QStringLiteral("yyyy-MM-dd")));
    sbPanels[2]->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

// Hides the group list, moves the recipients up to the top row, then re-stretches them into the
// freed height.
void frmMain::UseListMode() {
    lvGroups->setVisible(false);
    lvContacts->move(lvContacts->x(), TwipsToPixels(90));
    Form_Resize();
}

bool frmMain::LoadRecipients(const QString& listPath, const QString& listName) {
    QString reason;
    // Tick changes made while loading are kept from reaching lvContacts_ItemCheck.
    m_settingTicks = true;
    const bool read = LoadFileToListBox(lvContacts, listPath, 0, &reason);
    m_settingTicks = false;
    if (read) return true;
    // Nobody shown is better than another list's people under this list's name.
    lvContacts->clear();
    setPanelText(1, QStringLiteral("ERROR - cant read the list ") + listName + QStringLiteral(": ") + reason);
    ShowUnreadableFile(QStringLiteral("list"), listPath, reason);
    return false;
}

// This and recipientTicks walk the items in the same order, so index i of one matches index i of
// the other.
QStringList frmMain::recipientTexts() const {
    QStringList out;
    for (int i = 0; i < lvContacts->topLevelItemCount(); ++i)
        out.append(lvContacts->topLevelItem(i)->text(0));
    return out;
}

QList<bool> frmMain::recipientTicks() const {
    QList<bool> out;
    for (int i = 0; i < lvContacts->topLevelItemCount(); ++i)
        out.append(lvContacts->topLevelItem(i)->checkState(0) == Qt::Checked);
    return out;
}

// Counts only fully checked items.
int frmMain::checkedRecipientCount() const {
    int count = 0;
    for (int i = 0; i < lvContacts->topLevelItemCount(); ++i)
        if (lvContacts->topLevelItem(i)->checkState(0) == Qt::Checked) ++count;
    return count;
}

void frmMain::Form_Load() {
    gLettersDir = platform::programFile(QStringLiteral("letters/"));
    // On a first run the letters folder is created with sample letters and listed at once;
    // processEvents lets pending events run meanwhile.
    if (!QFileInfo(gLettersDir).isDir()) {
        CreateSampleLetters(gLettersDir);
        QCoreApplication::processEvents();
        if (!gLettersDir.endsWith(QLatin1Char('/'))) gLettersDir += QLatin1Char('/');
        LoadFileNamesToListView(lvFormLetter, gLettersDir, QStringLiteral("*.TXT"));
    }
    // gIniFile is set here, before frmLogin reads the user name from it.
    gIniFile = platform::programFile(QStringLiteral("email.ini"));

    {
        auto settings = NewEmailSettings();
        settings->beginGroup(QStringLiteral("Settings"));
        const int left = storedTwips(*settings, "MainLeft", 1000);
        const int top = storedTwips(*settings, "MainTop", 1000);
        const int width = storedTwips(*settings, "MainWidth", 6500);
        const int height = storedTwips(*settings, "MainHeight", 6500);
        move(TwipsToPixels(left), TwipsToPixels(top));
        // The defaults place the window at 1000,1000 twips with a size of 6500 by 6500, the size
        // the layout was designed for; each side is kept at least 1 pixel.
        resize(std::max(1, TwipsToPixels(width)), std::max(1, TwipsToPixels(height)));
    }

    // Letters and group files are listed from their folders at each start; group files come from
    // the program folder, where frmGroups saves them.
    LoadFileNamesToListView(lvFormLetter, gLettersDir, QStringLiteral("*.TXT"));
    LoadFileNamesToListView(lvGroups, platform::context().folder + QLatin1Char('/'),
                            QStringLiteral("*.emailList"));
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize() {
    // A minimized window has no useful client size, so nothing is resized.
    if (isMinimized()) return;
    // The client area reaches down over the status bar; the stretched controls stop above it.
    const int statusHeight = PixelsToTwips(sbStatusBar->isVisible() ? sbStatusBar->height() : 0);
    const int clientHeight = PixelsToTwips(central->height()) + statusHeight;
    const int clientWidth = PixelsToTwips(central->width());
    auto stretchDown = [&](QWidget* w) {
        // Worked: a central height of 6000 twips and a status bar of 300 give clientHeight 6300,
        // and lvContacts at y 1680 gets 6300 - 1680 - 300 - 50 = 4270 twips. A negative result
        // leaves the control as it was.
        const int h = clientHeight - PixelsToTwips(w->y()) - statusHeight - kMargin;
        if (h >= 0) w->resize(w->width(), TwipsToPixels(h));
    };
    auto stretchRight = [&](QWidget* w) {
        const int wd = clientWidth - PixelsToTwips(w->x()) - kMargin;
        if (wd >= 0) w->resize(TwipsToPixels(wd), w->height());
    };
    // Only lvContacts and txtDetails grow downward, and only lvFormLetter, txtDetails and
    // frameSend grow rightward.
    stretchDown(lvContacts);
    stretchDown(txtDetails);
    stretchRight(lvFormLetter);
    stretchRight(txtDetails);
    stretchRight(frameSend);
}

void frmMain::closeEvent(QCloseEvent* event) {
    Form_Unload();
    // The close is always accepted; Form_Unload has already asked for the exit.
    event->accept();
}

void frmMain::Form_Unload() {
    // mnuFileExit_Click reaches here twice, through close and then directly; the flag makes the
    // second call return at once.
    if (m_unloaded) return;
    m_unloaded = true;
    // Close the program's other windows, newest first.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* w = *it;
        if (w == this || !w->isVisible()) continue;
        const Qt::WindowType type = w->windowType();
        // Only normal windows and dialogs are closed; hidden windows and other window types are
        // left alone.
        if (type == Qt::Window || type == Qt::Dialog) w->close();
    }
    // The place and size of a minimized window are not saved, so the last normal geometry stays in
    // the settings.
    if (!isMinimized()) {
        auto settings = NewEmailSettings();
        settings->beginGroup(QStringLiteral("Settings"));
        settings->setValue(QStringLiteral("MainLeft"), QString::number(PixelsToTwips(x())));
        settings->setValue(QStringLiteral("MainTop"), QString::number(PixelsToTwips(y())));
        settings->setValue(QStringLiteral("MainWidth"), QString::number(PixelsToTwips(width())));
        settings->setValue(QStringLiteral("MainHeight"), QString::number(PixelsToTwips(height())));
        settings->endGroup();
        // sync writes the values out before the exit below.
        settings->sync();
    }
    // Any mail session is closed without prompts before the process ends.
    if (gMailCommands.signOffQuietly) gMailCommands.signOffQuietly();
    // The exit request ends the process where it is made. A sign-on cut just now still waits further
    // down the stack: ending inside its wait would leave its worker running and its end unlogged.
    if (gMailCommands.afterSignOn)
        gMailCommands.afterSignOn([]() { platform::requestExit(0); });
    else
        platform::requestExit(0);
}

void frmMain::mnuFileExit_Click() {
    // The quiet sign-off runs here first as well, before the close.
    if (gMailCommands.signOffQuietly) gMailCommands.signOffQuietly();
    close();
    // A window never shown gets no close event; it is unloaded all the same.
    Form_Unload();
}

void frmMain::mnuHelpAbout_Click() {
    const ProgramContext& program = platform::context();
    const QStringList lines{
        QStringLiteral("This program is part of TOVIK (Zelmo Softwares Contacts Manager)"),
        QStringLiteral("and is used to send emails to groups of contacts."),
        QString(),
        QStringLiteral("When called from TOVIK it will use the list of matching contacts"),
        QStringLiteral("from the search results, otherwise it uses a default groups list."),
        QString(),
        QStringLiteral("This program is viewing email lists from the directory"),
        program.folder};
    QString text;
    for (const QString& line : lines)
        text += line + kCRLF;
    // Example: major 2, minor 1 and revision 5 give a title ending in "Version 2.1.5".
    const QString title = QStringLiteral("Zelmo Softwares Emailer - Version ") +
                          QString::number(program.major) + QLatin1Char('.') + QString::number(program.minor) +
                          QLatin1Char('.') + QString::number(program.revision);
    platform::prompts().message(text, MsgButtons::OK, MsgIcon::Information, title);
}

// --- Recipient lists and form letters ---

void frmMain::showSelectionMessage(int count, const QString& listName) {
    // Example: 3 recipients of "Friends.emailList" show "Selected  3 emails from
    // Friends.emailList", with two blanks because leadingBlank adds one.
    setPanelText(1, QStringLiteral("Selected ") + leadingBlank(count) + QStringLiteral(" emails from ") +
                        listName);
}

void frmMain::setAllTicks(bool ticked) {
    // Raised so that the per-item itemChanged signals do not run lvContacts_ItemCheck for each
    // recipient.
    m_settingTicks = true;
    for (int i = 0; i < lvContacts->topLevelItemCount(); ++i)
        lvContacts->topLevelItem(i)->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
    m_settingTicks = false;
}

void frmMain::lvGroups_Click() {
    const QList<QTreeWidgetItem*> selected = lvGroups->selectedItems();
    // The current item stands in when nothing is selected.
    QTreeWidgetItem* item = selected.isEmpty() ? lvGroups->currentItem() : selected.first();
    if (!item) return;
    BusyCursor busy;
    const QString listName = item->text(0);
    QString to = listName;
    // The To box shows the list name without its case-sensitive ".emailList" ending of 10
    // characters: "Friends.emailList" becomes "Friends".
    if (to.endsWith(QLatin1String(".emailList"))) to.chop(10);
    txtEmail->setText(to);
    // A list whose file has gone since it was listed has no recipients: keeping the previous list's
    // under this list's name would send its letter to the wrong people.
    lvContacts->clear();
    if (!LoadRecipients(ListFilePath(listName), listName)) return;
    // Every recipient of a newly chosen group starts ticked.
    setAllTicks(true);
    showSelectionMessage(lvContacts->topLevelItemCount(), listName);
}

void frmMain::lvContacts_ItemCheck(QTreeWidgetItem* item) {
    if (!item) return;
    // Send shows when the recipient just changed is unticked and hides when it is ticked, whatever
    // the other ticks are.
    cmdSend->setVisible(item->checkState(0) != Qt::Checked);
    const QList<QTreeWidgetItem*> selected = lvGroups->selectedItems();
    // The count covers every ticked recipient; the name is "" when no group is selected.
    showSelectionMessage(checkedRecipientCount(), selected.isEmpty() ? QString() : selected.first()->text(0));
}

void frmMain::lvFormLetter_Click() {
    const QList<QTreeWidgetItem*> selected = lvFormLetter->selectedItems();
    QTreeWidgetItem* item = selected.isEmpty() ? lvFormLetter->currentItem() : selected.first();
    if (!item) return;
    // The item's text is the letter's file name; LetterFilePath turns it into the path that is
    // read.
    const QString path = LetterFilePath(item->text(0));
    QStringList lines;
    QString error;
    const bool read = readTextFile(path, lines, &error);
    {
        // The rollback holds m_settingMessage only for this block, so the two writes below do not
        // set the written flags; those are set just after, from the outcome of the read.
        const QScopedValueRollback setting(m_settingMessage, true);
        txtSubject->setText(item->text(0));
        // The body shown belongs to another letter, or was typed for one: a letter that cannot be read
        // leaves none, so that nothing else goes out under its name.
        if (read)
            txtDetails->setPlainText(lines.join(QLatin1Char('\n')));
        else
            txtDetails->clear();
    }
    m_subjectWritten = true;
    m_bodyWritten = read;
    // The file-name test ignores letter case; the instructions letter can be shown but not sent to
    // checked recipients.
    m_instructionsChosen =
        QFileInfo(path).fileName().toUpper() == QLatin1String("_HOW TO USE THESE FORM LETTERS.TXT");
    // Otherwise Send to Checked is enabled only while Sign Off is enabled; if Sign Off is not
    // enabled, it keeps its state.
    if (m_instructionsChosen)
        cmdSendChecked->setEnabled(false);
    else if (cmdSignOff->isEnabled())
        cmdSendChecked->setEnabled(true);
    // The message comes after the fields are set, so the cleared body is already shown behind it.
    if (!read) ShowUnreadableFile(QStringLiteral("letter"), path, error);
}

void frmMain::mnuContactSelectAll_Click() {
    // BusyCursor shows the wait cursor until the handler returns.
    BusyCursor busy;
    setAllTicks(true);
}

void frmMain::mnuContactSelectNone_Click() {
    BusyCursor busy;
    setAllTicks(false);
}

// --- Sign-on and sending, provided by their own modules ---

void frmMain::cmdConnect_Click() {
    // With no hook set, these buttons do nothing.
    if (gMailCommands.connect) gMailCommands.connect(*this);
}

void frmMain::cmdSignOff_Click() {
    if (gMailCommands.signOff) gMailCommands.signOff(*this);
}

void frmMain::cmdSend_Click() {
    if (gMailCommands.send) gMailCommands.send(*this);
}

void frmMain::cmdSendChecked_Click() {
    if (gMailCommands.sendChecked) gMailCommands.sendChecked(*this);
}

// --- Group-list editor ---

void frmMain::EditSelectedGroup() {
    // The editor is a modal dialog on the stack: exec returns when it closes, and it is destroyed
    // at the end of this method.
    frmGroups editor(this);
    const QList<QTreeWidgetItem*> selected = lvGroups->selectedItems();
    const QString listName = selected.isEmpty() ? QString() : selected.first()->text(0);
    // The file of the list whose recipients are shown, as it is before the editor may change it.
    const auto shownFileBytes = [this, &listName]() -> std::optional<QByteArray> {
        QString to = listName;
        if (to.endsWith(QLatin1String(".emailList"))) to.chop(10);
        // No bytes are taken when the recipients shown are not from this list, judged by the To
        // box matching its name, so a To box edited by hand gives nullopt and no reload; an
        // unreadable file gives empty bytes.
        if (to.isEmpty() || txtEmail->text() != to) return std::nullopt;
        QFile file(ListFilePath(listName));
        if (!file.open(QIODevice::ReadOnly)) return QByteArray();
        return file.readAll();
    };
    const std::optional<QByteArray> before = shownFileBytes();
    // With no group selected, the editor starts on "New Group" with an empty group list.
    if (!listName.isEmpty()) editor.OpenList(listName);
    editor.exec();
    // The group files are listed again, so a newly saved group appears.
    LoadFileNamesToListView(lvGroups, platform::context().folder + QLatin1Char('/'),
                            QStringLiteral("*.emailList"));
    // Refilling the list of lists drops its selection: the list that was chosen stays chosen.
    for (int i = 0; i < lvGroups->topLevelItemCount() && !listName.isEmpty(); ++i) {
        QTreeWidgetItem* item = lvGroups->topLevelItem(i);
        if (item->text(0) != listName) continue;
        // The flag keeps this restored selection from choosing the list again through
        // connectChoiceList.
        const QScopedValueRollback restoring(m_restoringHighlight, true);
        lvGroups->setCurrentItem(item);
        item->setSelected(true);
        break;
    }
    // Recipients shown from a list the editor has just changed would send to its old members.
    if (before && shownFileBytes() != before) lvGroups_Click();
}

} // namespace tovik
