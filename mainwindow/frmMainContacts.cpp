/*
 * Builds and runs the program's main window: the menu bar, a strip of tool buttons with record
 * browsing, a slider and a search box, a column of quick-jump letters, the group, field and
 * contact panes, the detail views, a status bar and two splitter bars. The constructor must run
 * createMenus, createControls and connectHandlers in that order, because handlers are wired to
 * widgets that already exist. Pane geometry is kept in twips by m_layout: syncLayout copies the
 * live pixel sizes in, a MainLayout method computes new rectangles, and applyLayout writes them
 * back as pixels. Most commands go to free functions that share globals such as gContacts,
 * gNumContacts and gCurrentIndex, with flags like gUpdatingList and gLoadingContact that mute
 * handlers while a fill or a load is running.
 */
#include "frmMainContacts.h"

#include "ContactListModel.h"
#include "SearchResultsModel.h"
#include "SplitterBar.h"
#include "StatusPanels.h"
#include "frmChooseContactFields.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modControlHandling.h"
#include "modDisplaySettings.h"
#include "modFileCommands.h"
#include "modFind.h"
#include "modGroupsPane.h"
#include "modHTMLView.h"
#include "modMainWindow.h"
#include "modMenuCommands.h"
#include "modSearchState.h"
#include "modSelectionCommands.h"
#include "modTOVIK.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

namespace tovik {

namespace {

// Converts twips to whole pixels, rounding to the nearest: with 15 twips per pixel, 900 twips give
// 60 pixels and 910 give 61. Every twip constant in the window passes through here.
int px(float twips) {
    return static_cast<int>(std::lround(twips / kTwipsPerPixel));
}

// The quick-jump strip: the width of the strip, up to the lists, and the step between two buttons.
constexpr float kAlphabetWidth = 360;
// The 27 letter buttons stack at this step, so the strip is 27 × 240 = 6480 twips tall.
constexpr float kAlphabetStep = 240;

// A caption of "-" makes a separator rather than a command, but it still takes the object name and
// the visibility, so a separator can be created hidden. An empty shortcut is left unset rather
// than assigned.
QAction* menuItem(QMenu* menu, const QString& name, const QString& caption, const QKeySequence& shortcut = {},
                  bool visible = true) {
    QAction* a = caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) a->setShortcut(shortcut);
    a->setVisible(visible);
    return a;
}

// Visibility is set on the menu's bar entry, not on the menu, so a hidden top menu still exists
// and can be popped up elsewhere (mnuField is popped up from the field list's heading).
QMenu* topMenu(QMenuBar* bar, const QString& name, const QString& caption, bool visible = true) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    m->menuAction()->setVisible(visible);
    return m;
}

// The Ctrl modifier combined with the key, for the menu shortcuts.
QKeySequence ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

} // namespace

// The least size is taken only after the controls exist, because it reads the letter strip's
// geometry and the toolbar's layout.
frmMainContacts::frmMainContacts(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMainContacts"));
    setWindowTitle(QStringLiteral("TOVIK"));
    createMenus();
    createControls();
    connectHandlers();
    // The callback tests only the combo box's own hidden flag; hiding just the surrounding
    // frameSearchResults leaves it reporting true.
    gSearchResultsShown = [this]() { return !cmbSearchResults->isHidden(); };
    updateLeastSize();
    // The starting size is 13050 by 7800 twips for the client area, with the menu bar's height
    // added on top.
    resize(px(13050), px(7800) + menuBar()->sizeHint().height());
    // Lays out the panes for the starting size; resize alone does not, since the central widget's
    // resize filter may not have fired yet.
    Form_Resize();
}

// Sets the window's minimum size from the toolbar, the letter strip and the status bar, and runs
// again whenever the toolbar asks for a new layout.
void frmMainContacts::updateLeastSize() {
    // The least outer width of the layout, and what the top row of controls needs, side by side; in
    // height the top row, the letter strip below it and the status bar. The window adds its menu bar.
    const int width = std::max(px(3000), frameToolbar->layout()->minimumSize().width());
    // With the strip placed at px(900) and px(6480) high, bottom() + 1 is px(900) + px(6480), the
    // first pixel row below it; the status-bar height is whatever m_layout holds at the time of
    // the call.
    const int height =
        frameAlphabet->geometry().bottom() + 1 + px(m_layout.rect[MainLayout::statusBar].height);
    // The menu bar can wrap onto more rows when narrow, so its height is asked for at that exact
    // width.
    setMinimumSize(width, menuBar()->heightForWidth(width) + height);
}

// Clears the callback so that code holding gSearchResultsShown cannot call into a destroyed
// window.
frmMainContacts::~frmMainContacts() {
    gSearchResultsShown = nullptr;
}

// Each item keeps a fixed position in its array, separators included, so index i always matches
// the object name suffix _i.
void frmMainContacts::createMenus() {
    QMenuBar* bar = menuBar();

    mnuFileMenu = topMenu(bar, QStringLiteral("mnuFileMenu"), QStringLiteral("&File"));
    const struct {
        const char* caption;
        QKeySequence shortcut;
        bool visible;
    } fileItems[10] = {{"&New Contact Database", {}, true},
                       {"&Open Contact Database", ctrl(Qt::Key_O), true},
                       {"Save Contact Database", ctrl(Qt::Key_S), true},
                       {"-", {}, true},
                       {"&Import Contacts Database...", ctrl(Qt::Key_I), true},
                       {"&Export Contacts Database...", ctrl(Qt::Key_E), true},
                       {"-", {}, true},
                       {"&Print this Contacts Details", ctrl(Qt::Key_P), true},
                       {"-", {}, false},
                       {"Print Preview Contacts Details...", {}, true}};
    // Ten file items, named mnuFile_0 to mnuFile_9; index 8 is a hidden separator.
    for (int i = 0; i < 10; ++i)
        mnuFile[i] =
            menuItem(mnuFileMenu, QStringLiteral("mnuFile_%1").arg(i),
                     QString::fromLatin1(fileItems[i].caption), fileItems[i].shortcut, fileItems[i].visible);
    // Items after the array are separate members, not further mnuFile entries.
    menuItem(mnuFileMenu, QStringLiteral("mnuFileSep1"), QStringLiteral("-"));
    mnuFilePublish = menuItem(mnuFileMenu, QStringLiteral("mnuFilePublish"),
                              QStringLiteral("Publish Contacts Database as HTML.."), {}, false);
    mnuFileColvane =
        menuItem(mnuFileMenu, QStringLiteral("mnuFileColvane"), QStringLiteral("Launch the Colvane Utility"));
    menuItem(mnuFileMenu, QStringLiteral("mnuFileSep2"), QStringLiteral("-"), {}, false);
    mnuFileExit = menuItem(mnuFileMenu, QStringLiteral("mnuFileExit"), QStringLiteral("E&xit"));

    mnuEditMenu = topMenu(bar, QStringLiteral("mnuEditMenu"), QStringLiteral("&Edit"));
    mnuEdit[0] =
        menuItem(mnuEditMenu, QStringLiteral("mnuEdit_0"), QStringLiteral("&Add Contact"), ctrl(Qt::Key_N));
    mnuEdit[1] = menuItem(mnuEditMenu, QStringLiteral("mnuEdit_1"), QStringLiteral("&Edit this Contact"));
    mnuEdit[2] = menuItem(mnuEditMenu, QStringLiteral("mnuEdit_2"), QStringLiteral("&Delete this Contact"),
                          ctrl(Qt::Key_D));
    mnuEdit[3] = menuItem(mnuEditMenu, QStringLiteral("mnuEdit_3"), QStringLiteral("-"));
    mnuEdit[4] = menuItem(mnuEditMenu, QStringLiteral("mnuEdit_4"), QStringLiteral("&Find List of Contacts"),
                          ctrl(Qt::Key_F));

    mnuData = topMenu(bar, QStringLiteral("mnuData"), QStringLiteral("&Data"), false);
    mnuDataSortName = menuItem(mnuData, QStringLiteral("mnuDataSortName"), QStringLiteral("Sort by Name"));
    mnuDataSortDate = menuItem(mnuData, QStringLiteral("mnuDataSortDate"), QStringLiteral("Sort by Date"));

    mnuGroups = topMenu(bar, QStringLiteral("mnuGroups"), QStringLiteral("&Groups"));
    mnuGroupsShowAll = menuItem(mnuGroups, QStringLiteral("mnuGroupsShowAll"),
                                QStringLiteral("Show Contacts from ALL groups"));
    mnuGroupsDumm = menuItem(mnuGroups, QStringLiteral("mnuGroupsDumm"), QStringLiteral("-"));
    mnuGroupsEdit =
        menuItem(mnuGroups, QStringLiteral("mnuGroupsEdit"), QStringLiteral("&Edit Groups"), ctrl(Qt::Key_G));
    mnuGroupsUpdateViaContacts =
        menuItem(mnuGroups, QStringLiteral("mnuGroupsUpdateViaContacts"),
                 QStringLiteral("Add extra Group names based on this contacts database"), {}, false);
    mnuGroupsListBlanks = menuItem(mnuGroups, QStringLiteral("mnuGroupsListBlanks"),
                                   QStringLiteral("List Groups which have no members"));
    mnuGroupsRemoveBlanks = menuItem(mnuGroups, QStringLiteral("mnuGroupsRemoveBlanks"),
                                     QStringLiteral("Remove Groups which have no members"), {}, false);
    // This item is both hidden and disabled, so showing it later still leaves it unusable until it
    // is enabled.
    mnuGroupsRemoveBlanks->setEnabled(false);
    mnuGroupDumm2 = menuItem(mnuGroups, QStringLiteral("mnuGroupDumm2"), QStringLiteral("-"));
    mnuGroupExportEmails = menuItem(mnuGroups, QStringLiteral("mnuGroupExportEmails"),
                                    QStringLiteral("Export email lists for each group (for email.exe)"));

    mnuField = topMenu(bar, QStringLiteral("mnuField"), QStringLiteral("&Fields"));
    mnuFieldsUnsorted = menuItem(mnuField, QStringLiteral("mnuFieldsUnsorted"),
                                 QStringLiteral("List Contacts unsorted (original order they were entered)"));
    // Index 1 is a separator; connectHandlers connects every other index, and mnuFields_Click
    // handles index 0 and indices 2 to 5.
    const char* fieldItems[6] = {"Edit Fields List",
                                 "-",
                                 "Show Fields for : Phone and Company",
                                 "Show Fields for : Email and website",
                                 "Show Fields for : Full Name and Country",
                                 "Show Fields for : Dates when Contacted"};
    for (int i = 0; i < 6; ++i)
        mnuFields[i] =
            menuItem(mnuField, QStringLiteral("mnuFields_%1").arg(i), QString::fromLatin1(fieldItems[i]));

    mnuHistoryMenu = topMenu(bar, QStringLiteral("mnuHistoryMenu"), QStringLiteral("&History"));
    const struct {
        const char* caption;
        QKeySequence shortcut;
    } historyItems[12] = {{"&Show Contacts History", ctrl(Qt::Key_H)},
                          {"-", {}},
                          {"&Add Record of communication with Contact", ctrl(Qt::Key_A)},
                          {"-", {}},
                          {"List all Contacts who have &NEVER been contacted", {}},
                          {"List all Contacts who havent been contacted in a &year", {}},
                          {"List all Contacts who havent been contacted in a &month", {}},
                          {"-", {}},
                          {"List &Recent Contacts (contacted this week)", {}},
                          {"List Contacts who were contacted this m&onth", {}},
                          {"List Contacts who were contacted this &year", {}},
                          {"List &All Contacts who have ever been contacted", {}}};
    // Twelve history items with separators at 1, 3 and 7; only indices 0 and 2 carry shortcuts.
    for (int i = 0; i < 12; ++i)
        mnuHistory[i] = menuItem(mnuHistoryMenu, QStringLiteral("mnuHistory_%1").arg(i),
                                 QString::fromLatin1(historyItems[i].caption), historyItems[i].shortcut);

    mnuMoneyMenu = topMenu(bar, QStringLiteral("mnuMoneyMenu"), QStringLiteral("&Money"));
    const char* moneyItems[6] = {
        "List all Contacts who have requested info but havent received quote (Leads)",
        "List all Contacts who have recieved Quote but havent ordered (potential Sales)",
        "List all Contacts who have ordered but havent received product (Jobs in Progress)",
        "List all Contacts who have received Product but havent paid (Debtors)",
        "-",
        "List all Contacts who have a Balance Remaining"};
    for (int i = 0; i < 6; ++i)
        mnuMoney[i] =
            menuItem(mnuMoneyMenu, QStringLiteral("mnuMoney_%1").arg(i), QString::fromLatin1(moneyItems[i]));

    mnuNetMenu = topMenu(bar, QStringLiteral("mnuNetMenu"), QStringLiteral("&Internet"));
    mnuNet[0] = menuItem(mnuNetMenu, QStringLiteral("mnuNet_0"), QStringLiteral("Visit Contacts &Website"),
                         ctrl(Qt::Key_W));
    mnuNet[1] = menuItem(mnuNetMenu, QStringLiteral("mnuNet_1"), QStringLiteral("-"));
    mnuNet[2] = menuItem(mnuNetMenu, QStringLiteral("mnuNet_2"), QStringLiteral("Send &Email to Contact"),
                         ctrl(Qt::Key_M));
    mnuNet[3] = menuItem(mnuNetMenu, QStringLiteral("mnuNet_3"), QStringLiteral("-"), {}, false);

    mnuReportS = topMenu(bar, QStringLiteral("mnuReportS"), QStringLiteral("&Reports"));
    mnuReportClear = menuItem(mnuReportS, QStringLiteral("mnuReportClear"),
                              QStringLiteral("Clear the Report output (Search results)"));
    mnuReportSelectAll = menuItem(mnuReportS, QStringLiteral("mnuReportSelectAll"),
                                  QStringLiteral("Select ALL Contacts into Search Results"));
    menuItem(mnuReportS, QStringLiteral("mnuReportSep1"), QStringLiteral("-"));
    mnuReportEmail = menuItem(mnuReportS, QStringLiteral("mnuReportEmail"),
                              QStringLiteral("Send Email to all matching Contacts"));
    mnuReportExport = menuItem(mnuReportS, QStringLiteral("mnuReportExport"),
                               QStringLiteral("Save the list of matching Contacts"));
    mnuReportPrintPreview = menuItem(mnuReportS, QStringLiteral("mnuReportPrintPreview"),
                                     QStringLiteral("Print Preview the matching Contacts"));
    menuItem(mnuReportS, QStringLiteral("mnuReportSep2"), QStringLiteral("-"));
    mnuReportPrint = menuItem(mnuReportS, QStringLiteral("mnuReportPrint"),
                              QStringLiteral("Print the list of matching Contacts"));

    mnuOptionsMenu = topMenu(bar, QStringLiteral("mnuOptionsMenu"), QStringLiteral("&Options"));
    mnuOptions[0] =
        menuItem(mnuOptionsMenu, QStringLiteral("mnuOptions_0"), QStringLiteral("Choose &Fields to display"));
    mnuOptions[1] =
        menuItem(mnuOptionsMenu, QStringLiteral("mnuOptions_1"), QStringLiteral("Background Color"));
    mnuOptions[2] = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptions_2"), QStringLiteral("Fonts"));
    mnuOptions[3] = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptions_3"), QStringLiteral("-"));
    mnuOptions[4] = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptions_4"),
                             QStringLiteral("Startup Screen is Contacts Quick Start"), {}, false);
    mnuOptions[6] = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptions_6"),
                             QStringLiteral("Always Start with Default Contacts Database "), {}, false);
    // Both options are hidden yet start ticked, so code reading their checked state sees true.
    for (int i : {4, 6}) {
        mnuOptions[i]->setCheckable(true);
        mnuOptions[i]->setChecked(true);
    }
    mnuOptionsDisplayWeb = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptionsDisplayWeb"),
                                    QStringLiteral("Display Contact Details as Webpage"));
    // The webpage view is ticked at start, matching the web browser pane being the one left
    // visible.
    mnuOptionsDisplayWeb->setCheckable(true);
    mnuOptionsDisplayWeb->setChecked(true);
    menuItem(mnuOptionsMenu, QStringLiteral("mnuOptionsSep1"), QStringLiteral("-"), {}, false);
    mnuOptionsGeneral = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptionsGeneral"),
                                 QStringLiteral("General TOVIK Options ..."), {}, false);
    mnuOptionsDatapath = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptionsDatapath"),
                                  QStringLiteral("Choose Diary Datapath (used when linking to Diary)"));
    mnuOptionsSampleDatabase = menuItem(mnuOptionsMenu, QStringLiteral("mnuOptionsSampleDatabase"),
                                        QStringLiteral("Create Example Contacts Database"), {}, false);

    mnuWindow = topMenu(bar, QStringLiteral("mnuWindow"), QStringLiteral("&Window"), false);
    mnuWindowCard = menuItem(mnuWindow, QStringLiteral("mnuWindowCard"), QStringLiteral("Contact Card"));
    mnuWindowShowContacts = menuItem(mnuWindow, QStringLiteral("mnuWindowShowContacts"),
                                     QStringLiteral("Show The Contacts List"));

    mnuHelp = topMenu(bar, QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    // F1 opens the contents; Shift+F1 below opens About.
    mnuHelpContents = menuItem(mnuHelp, QStringLiteral("mnuHelpContents"), QStringLiteral("&Contents"),
                               QKeySequence(Qt::Key_F1));
    mnuHelpIntro = menuItem(mnuHelp, QStringLiteral("mnuHelpIntro"), QStringLiteral("&Introduction"));
    mnuHelpWhatsNew = menuItem(mnuHelp, QStringLiteral("mnuHelpWhatsNew"),
                               QStringLiteral("Whats Changed since the last version"));
    menuItem(mnuHelp, QStringLiteral("mnuHelpSep1"), QStringLiteral("-"));
    mnuHelpZelmoProducts = menuItem(mnuHelp, QStringLiteral("mnuHelpZelmoProducts"),
                                    QStringLiteral("Other Products from Zelmo Software..."));
    menuItem(mnuHelp, QStringLiteral("mnuHelpSep2"), QStringLiteral("-"));
    mnuHelpAbout = menuItem(mnuHelp, QStringLiteral("mnuHelpAbout"), QStringLiteral("&About"),
                            QKeySequence(Qt::SHIFT | Qt::Key_F1));
}

// Creates every child of the central widget and places the ones whose position never comes from
// m_layout; the panes get their geometry later, in applyLayout.
void frmMainContacts::createControls() {
    central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    // The central widget's Resize reaches eventFilter, which calls Form_Resize once the menu bar
    // has taken its share of the height.
    central->installEventFilter(this);

    // The strip of buttons along the top edge (900 twips high).
    frameToolbar = new QFrame(central);
    frameToolbar->setObjectName(QStringLiteral("frameToolbar"));
    // A caption that changes (the browse frame's) can widen the row: the least size follows.
    frameToolbar->installEventFilter(this);
    // Buttons are packed left to right with 2-pixel margins and spacing.
    auto* strip = new QHBoxLayout(frameToolbar);
    strip->setContentsMargins(2, 2, 2, 2);
    strip->setSpacing(2);
    // With withIcon false the button shows only its caption and keeps the default tool-button
    // style, as refresh does.
    auto button = [this](const QString& name, const QString& caption, const QString& tip,
                         QStyle::StandardPixmap icon, bool withIcon = true) {
        auto* b = new QToolButton(frameToolbar);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(tip);
        if (withIcon) {
            b->setIcon(style()->standardIcon(icon));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
        // The strip may squeeze its buttons, but never below their captions.
        b->setMinimumWidth(std::max(44, b->sizeHint().width()));
        return b;
    };
    cmdOpen = button(QStringLiteral("cmdOpen"), QStringLiteral("Open"),
                     QStringLiteral("Open an existing Contacts Database"), QStyle::SP_DialogOpenButton);
    cmdAdd = button(QStringLiteral("cmdAdd"), QStringLiteral("Add"), QStringLiteral("Adds a new contact"),
                    QStyle::SP_FileIcon);
    cmdEdit = button(QStringLiteral("cmdEdit"), QStringLiteral("Edit"),
                     QStringLiteral("Edits the current contact"), QStyle::SP_FileDialogDetailedView);
    cmdDelete = button(QStringLiteral("cmdDelete"), QStringLiteral("Delete"),
                       QStringLiteral("Deletes the currently displayed contact"), QStyle::SP_TrashIcon);
    cmdApply = button(QStringLiteral("cmdApply"), QStringLiteral("Save"),
                      QStringLiteral("Saves any changes you made"), QStyle::SP_DialogSaveButton);
    cmdPhone = button(QStringLiteral("cmdPhone"), QStringLiteral("Phone"),
                      QStringLiteral("Call the contacts phone number"), QStyle::SP_DriveNetIcon);
    cmdWeb = button(QStringLiteral("cmdWeb"), QStringLiteral("Webpage"),
                    QStringLiteral("Visist the contacts website"), QStyle::SP_DirLinkIcon);
    cmdEmail = button(QStringLiteral("cmdEmail"), QStringLiteral("Email"),
                      QStringLiteral("Send email to the contact"), QStyle::SP_MessageBoxInformation);
    cmdViewHistory = button(QStringLiteral("cmdViewHistory"), QStringLiteral("History"),
                            QStringLiteral("View the contact history"), QStyle::SP_FileDialogInfoView);
    cmdAddNote =
        button(QStringLiteral("cmdAddNote"), QStringLiteral("Note"),
               QStringLiteral("Add a Note to the Contacts History"), QStyle::SP_FileDialogContentsView);
    // The order of this list is the order of the buttons on the strip.
    for (QToolButton* b : {cmdOpen, cmdAdd, cmdEdit, cmdDelete, cmdApply, cmdPhone, cmdWeb, cmdEmail,
                           cmdViewHistory, cmdAddNote})
        strip->addWidget(b);

    // showBrowsePosition overwrites this caption; when the new caption is wider, the frame grows
    // and the toolbar's layout request updates the least size.
    frameBrowse = new QGroupBox(QStringLiteral("Record 1 of 22"), frameToolbar);
    frameBrowse->setObjectName(QStringLiteral("frameBrowse"));
    auto* browse = new QHBoxLayout(frameBrowse);
    browse->setContentsMargins(4, 2, 4, 2);
    browse->setSpacing(1);
    auto browseButton = [this](const QString& name, const QString& caption, const QString& tip) {
        auto* b = new QToolButton(frameBrowse);
        b->setObjectName(name);
        b->setText(caption);
        b->setToolTip(tip);
        return b;
    };
    cmdTop = browseButton(QStringLiteral("cmdTop"), QStringLiteral("|<"), QStringLiteral("Start of File"));
    cmdPrev = browseButton(QStringLiteral("cmdPrev"), QStringLiteral("<"), QStringLiteral("Previous Record"));
    cmdNext = browseButton(QStringLiteral("cmdNext"), QStringLiteral(">"), QStringLiteral("Next Record"));
    cmdEnd = browseButton(QStringLiteral("cmdEnd"), QStringLiteral(">|"), QStringLiteral("End of File"));
    for (QToolButton* b : {cmdTop, cmdPrev, cmdNext, cmdEnd})
        browse->addWidget(b);
    // The browse group sits on the strip right after the tool buttons.
    strip->addWidget(frameBrowse);

    Slider1 = new QSlider(Qt::Horizontal, frameToolbar);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setToolTip(QStringLiteral("Use this slider bar to move up and down the contact database"));
    // The value changes when the thumb is released; while it moves only the browse caption follows.
    Slider1->setTracking(false);
    Slider1->setMinimumWidth(60);
    strip->addWidget(Slider1);
    // The stretch pushes the search box, Find and refresh to the right end of the strip.
    strip->addStretch(1);

    txtSearch = new QTextEdit(frameToolbar);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setAcceptRichText(false);
    // One line high: what is typed stays on that line and scrolls sideways, never onto a hidden one.
    txtSearch->setLineWrapMode(QTextEdit::NoWrap);
    txtSearch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtSearch->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // 26 pixels is only the starting height; a font change recomputes it in eventFilter, never
    // going below 26.
    txtSearch->setFixedSize(100, 26);
    // Its font is the display font, which the user chooses: its height follows, one line of it.
    txtSearch->installEventFilter(this);
    strip->addWidget(txtSearch);
    // cmdFind[4] lives on the toolbar, while cmdFind[0] to cmdFind[3] belong to the results box
    // below.
    cmdFind[4] = button(QStringLiteral("cmdFind_4"), QStringLiteral("Find"), QString(),
                        QStyle::SP_FileDialogContentsView);
    strip->addWidget(cmdFind[4]);
    cmdRefresh = button(QStringLiteral("cmdRefresh"), QStringLiteral("refresh"), QString(),
                        QStyle::SP_BrowserReload, false);
    strip->addWidget(cmdRefresh);

    // The results box; the program's load moves it out of sight, while its controls keep working.
    frameSearchResults = new QGroupBox(QStringLiteral("Results of Find / Report"), central);
    frameSearchResults->setObjectName(QStringLiteral("frameSearchResults"));
    frameSearchResults->setGeometry(px(6120), px(900), px(4800), px(900));
    auto* results = new QHBoxLayout(frameSearchResults);
    results->setContentsMargins(4, 2, 4, 2);
    const char* findCaptions[4] = {"|<", "<<", ">>", ">|"};
    const char* findTips[4] = {"Find First Occurance", "Find Previous Occurance", "Find Next Occurance",
                               "Find Last Occurance"};
    // First, previous, next and last occurrence buttons, placed either side of the results list.
    for (int i = 0; i < 4; ++i) {
        cmdFind[i] = new QToolButton(frameSearchResults);
        cmdFind[i]->setObjectName(QStringLiteral("cmdFind_%1").arg(i));
        cmdFind[i]->setText(QString::fromLatin1(findCaptions[i]));
        cmdFind[i]->setToolTip(QString::fromLatin1(findTips[i]));
    }
    cmbSearchResults = new QComboBox(frameSearchResults);
    cmbSearchResults->setObjectName(QStringLiteral("cmbSearchResults"));
    cmbSearchResults->setEditable(false);
    cmbSearchResults->setToolTip(QStringLiteral("List of matching contacts from previous search / report"));
    // A search can list every contact: the entries live in a model of their own, and the box's width
    // comes from its place, not from measuring every name when it is shown.
    SearchResultsModel::of(*cmbSearchResults);
    // The box's width follows a floor of 10 characters plus an icon rather than its longest entry,
    // so filling it with many names does not re-measure them.
    cmbSearchResults->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbSearchResults->setMinimumContentsLength(10);
    lblSearchResults = new QLabel(frameSearchResults);
    lblSearchResults->setObjectName(QStringLiteral("lblSearchResults"));
    results->addWidget(cmdFind[0]);
    results->addWidget(cmdFind[1]);
    results->addWidget(cmbSearchResults, 1);
    results->addWidget(cmdFind[2]);
    results->addWidget(cmdFind[3]);
    results->addWidget(lblSearchResults);
    // The frame starts hidden; the combo box itself is not hidden, which is what
    // gSearchResultsShown tests.
    frameSearchResults->setVisible(false);

    cmbSortby = new QComboBox(central);
    cmbSortby->setObjectName(QStringLiteral("cmbSortby"));
    cmbSortby->addItems({QStringLiteral("Sort by Date Entered"), QStringLiteral("Sort by Name")});
    // Kept hidden; its first entry is ignored by cmbSortby_Click, and only index 1 sorts.
    cmbSortby->setVisible(false);

    // The quick-jump letters in a narrow frame at the left, from below the tool bar and beside the
    // headings and lists: "123" on top, then A to Z. Each button is as high as the step between two,
    // so that no button lies over the edge of the next one.
    // The strip is as wide as its widest caption needs ("123"), and the left pane begins right of it.
    frameAlphabet = new QFrame(central);
    frameAlphabet->setObjectName(QStringLiteral("frameAlphabet"));
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setStretch(QFont::Condensed);
    int stripWidth = px(kAlphabetWidth);
    // Builds buttons 0 to 26: k = 0 is "A", k = 1 is "123", and k from 2 on is 'A' + k − 1, so k =
    // 2 is "B" and k = 26 is "Z". The strip width grows to the widest button's size hint, but
    // never below px(360).
    for (int k = 0; k < 27; ++k) {
        const QString caption = k == 1   ? QStringLiteral("123")
                                : k == 0 ? QStringLiteral("A")
                                         : QString(QChar('A' + k - 1));
        auto* b = new QToolButton(frameAlphabet);
        b->setObjectName(QStringLiteral("cmdAlphabet_%1").arg(k));
        b->setText(caption);
        b->setFont(narrow);
        stripWidth = std::max(stripWidth, b->sizeHint().width());
        cmdAlphabet[k] = b;
    }
    // The frame starts right below the 900-twip toolbar.
    frameAlphabet->setGeometry(0, px(900), stripWidth, px(kAlphabetStep * 27));
    for (int k = 0; k < 27; ++k) {
        // Swaps the first two slots so "123" sits on top and "A" under it: k = 1 goes to slot 0, k
        // = 0 to slot 1, and every other k stays at slot k, giving B at slot 2.
        const int position = k == 1 ? 0 : k == 0 ? 1 : k;
        // Top and height are each rounded apart, so neighbouring buttons can differ by a pixel yet
        // never overlap.
        cmdAlphabet[k]->setGeometry(0, px(kAlphabetStep * position), stripWidth, px(kAlphabetStep));
    }
    // The strip's final pixel width goes back to twips so that m_layout starts the left pane right
    // of it.
    m_layout.setLeftEdge(static_cast<float>(stripWidth * kTwipsPerPixel));

    lblHeadingGroup = new QLabel(QStringLiteral("  All Groups"), central);
    lblHeadingGroup->setObjectName(QStringLiteral("lblHeadingGroup"));
    lblHeadingGroup->setTextFormat(Qt::PlainText);

    lstGroups = new GroupListView(central);
    lstGroups->setObjectName(QStringLiteral("lstGroups"));
    lstGroups->setHeaderLabels({QStringLiteral("Group Name")});
    lstGroups->setRootIsDecorated(false);

    lvFields = new QTreeWidget(central);
    lvFields->setObjectName(QStringLiteral("lvFields"));
    lvFields->setColumnCount(2);
    // Column 1 exists but stays hidden; only the field names and their tick boxes show.
    lvFields->setHeaderLabels({QStringLiteral("Field Names"), QString()});
    lvFields->setColumnHidden(1, true);
    lvFields->setRootIsDecorated(false);
    // A click on the heading opens the Fields pop-up menu.
    lvFields->header()->setSectionsClickable(true);

    Label2 = new QLabel(QStringLiteral("List of Contacts from all Groups"), central);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);

    lvContacts = new ContactListView(central);
    lvContacts->setObjectName(QStringLiteral("lvContacts"));

    lblContactHeading = new QLabel(QStringLiteral("   Contact Details for :"), central);
    lblContactHeading->setObjectName(QStringLiteral("lblContactHeading"));
    lblContactHeading->setTextFormat(Qt::PlainText);

    lvContactDetails = new QTreeWidget(central);
    lvContactDetails->setObjectName(QStringLiteral("lvContactDetails"));
    lvContactDetails->setHeaderLabels({QStringLiteral("Field "), QStringLiteral("Details ")});
    lvContactDetails->setRootIsDecorated(false);
    // The last column does not stretch, so both columns keep the widths they are given.
    lvContactDetails->header()->setStretchLastSection(false);
    lvContactDetails->setVisible(false);

    web = new QTextBrowser(central);
    web->setObjectName(QStringLiteral("web"));
    // PrepareWebView sets up the browser that shows contact details as a page.
    PrepareWebView(web);

    txtDetails = new QTextEdit(central);
    txtDetails->setObjectName(QStringLiteral("txtDetails"));
    txtDetails->setAcceptRichText(false);
    txtDetails->setReadOnly(true);
    txtDetails->setVisible(false);

    statusBar = new QStatusBar(central);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    statusBar->setSizeGripEnabled(false);
    // The status bar gets three panels, which panelText and setPanelText address by number.
    AddStatusPanels(statusBar, 3);

    // The splitter bars lie over the lists; the drag shadows are grey and hidden until a drag.
    imgVert = new SplitterBar(Qt::Horizontal, central);
    imgVert->setObjectName(QStringLiteral("imgVert"));
    imgSplitter = new SplitterBar(Qt::Vertical, central);
    imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    // Builds both drag shadows the same way: a grey filled frame that stays hidden until m_layout
    // makes it visible.
    for (QFrame** shadow : {&picVert, &picSplitter}) {
        *shadow = new QFrame(central);
        (*shadow)->setAutoFillBackground(true);
        QPalette p = (*shadow)->palette();
        p.setColor(QPalette::Window, Qt::gray);
        (*shadow)->setPalette(p);
        (*shadow)->setVisible(false);
    }
    picVert->setObjectName(QStringLiteral("picVert"));
    picSplitter->setObjectName(QStringLiteral("picSplitter"));
    // The shadows were created after the status bar and would stack above it; raising keeps the
    // status bar on top.
    statusBar->raise();
}

// Connects the window's own signals; the connect helpers at the start and the end wire the
// remaining commands.
void frmMainContacts::connectHandlers() {
    ConnectStartUpCommands(*this);
    connect(cmdTop, &QToolButton::clicked, this, &frmMainContacts::cmdTop_Click);
    connect(cmdPrev, &QToolButton::clicked, this, &frmMainContacts::cmdPrev_Click);
    connect(cmdNext, &QToolButton::clicked, this, &frmMainContacts::cmdNext_Click);
    connect(cmdEnd, &QToolButton::clicked, this, &frmMainContacts::cmdEnd_Click);
    connect(lvContacts, &ContactListView::itemClick, this, &frmMainContacts::lvContacts_ItemClick);
    connect(lvContacts->header(), &QHeaderView::sectionClicked, this,
            &frmMainContacts::lvContacts_ColumnClick);
    connect(lvFields, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem*, int) { lvFields_Click(); });
    // Only column 0 holds the tick box; edits made inside setFieldTicksQuietly are muted by the
    // signal blocker and never arrive here.
    connect(lvFields, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem*, int column) {
        if (column == 0) lvFields_ItemCheck();
    });
    connect(lvFields->header(), &QHeaderView::sectionClicked, this, [this](int) { lvFields_ColumnClick(); });
    connect(mnuFieldsUnsorted, &QAction::triggered, this, &frmMainContacts::mnuFieldsUnsorted_Click);
    for (int i = 0; i < 6; ++i)
        if (i != 1) connect(mnuFields[i], &QAction::triggered, this, [this, i]() { mnuFields_Click(i); });
    connect(mnuDataSortName, &QAction::triggered, this, &frmMainContacts::mnuDataSortName_Click);
    connect(mnuDataSortDate, &QAction::triggered, this, &frmMainContacts::mnuDataSortDate_Click);
    connect(cmbSortby, &QComboBox::activated, this, [this](int) { cmbSortby_Click(); });
    connect(Slider1, &QSlider::sliderMoved, this, &frmMainContacts::Slider1_Scroll);
    // With tracking off this fires once the thumb is released, not on every step of a drag.
    connect(Slider1, &QSlider::valueChanged, this, [this](int) { Slider1_Change(); });
    connect(Slider1, &QSlider::sliderPressed, this, &frmMainContacts::Slider1_MouseDown);
    connect(Slider1, &QSlider::sliderReleased, this, &frmMainContacts::Slider1_MouseUp);

    // Press, release and double-click first copy the live sizes into m_layout, so the drag starts
    // and ends from the real window.
    connect(imgSplitter, &SplitterBar::mouseDown, this, [this]() {
        syncLayout();
        m_layout.imgSplitter_MouseDown();
        applyLayout();
    });
    // Moves skip syncLayout: only the new x goes to m_layout, which works from the state saved on
    // the press.
    connect(imgSplitter, &SplitterBar::mouseMove, this, [this](float x, float) {
        m_layout.imgSplitter_MouseMove(x);
        applyLayout();
    });
    connect(imgSplitter, &SplitterBar::mouseUp, this, [this]() {
        syncLayout();
        m_layout.imgSplitter_MouseUp();
        applyLayout();
    });
    connect(imgSplitter, &SplitterBar::doubleClick, this, [this]() {
        syncLayout();
        m_layout.imgSplitter_DblClick();
        applyLayout();
    });
    connect(imgVert, &SplitterBar::mouseDown, this, [this]() {
        syncLayout();
        m_layout.imgVert_MouseDown();
        applyLayout();
    });
    // The horizontal bar is dragged up and down, so only the y of the move is used.
    connect(imgVert, &SplitterBar::mouseMove, this, [this](float, float y) {
        m_layout.imgVert_MouseMove(y);
        applyLayout();
    });
    connect(imgVert, &SplitterBar::mouseUp, this, [this]() {
        syncLayout();
        // The release is told whether the program is still starting, through gStartingUp.
        m_layout.imgVert_MouseUp(gStartingUp);
        applyLayout();
    });
    ConnectFindCommands(*this);
    ConnectGroupsPaneCommands(*this);
    ConnectSelectionCommands(*this);
    ConnectMenuCommands(*this);
}

// --- Status bar ---

QString frmMainContacts::panelText(int number) const {
    // StatusPanelText takes a non-const window pointer, so the const is cast away for a call that
    // only reads.
    return StatusPanelText(const_cast<frmMainContacts*>(this), number);
}

void frmMainContacts::setPanelText(int number, const QString& text) {
    SetStatusPanelText(this, number, text);
}

// --- Layout ---

void frmMainContacts::syncLayout() {
    const QRect frame = frameGeometry();
    m_layout.setWindowSize(static_cast<float>(frame.width() * kTwipsPerPixel),
                           static_cast<float>(frame.height() * kTwipsPerPixel),
                           static_cast<float>(central->width() * kTwipsPerPixel),
                           static_cast<float>(central->height() * kTwipsPerPixel));
    m_layout.minimized = isMinimized();
    m_layout.visible[MainLayout::lstGroups] = !lstGroups->isHidden();
    m_layout.ordinaryColumnWidth =
        static_cast<float>(lvContacts->header()->defaultSectionSize() * kTwipsPerPixel);
    // The widths are rebuilt from scratch each time, so the vector's length always equals the
    // model's column count.
    m_layout.contactColumnWidths.clear();
    for (int c = 0; c < lvContacts->contactModel()->columnCount(); ++c)
        m_layout.contactColumnWidths.push_back(
            static_cast<float>(lvContacts->columnWidth(c) * kTwipsPerPixel));
}

// Writes m_layout's rectangles back to the widgets in pixels; the array's order must match
// MainLayout's control indices, since entry c takes rect[c].
void frmMainContacts::applyLayout() {
    // Resizes made by the steps below are ignored by Form_Resize while this flag is set, so a
    // layout cannot restart itself.
    m_applyingLayout = true;
    QWidget* widgets[MainLayout::ControlCount] = {
        lblHeadingGroup, lstGroups,   lvFields,          imgVert,          picVert, Label2,     lvContacts,
        imgSplitter,     picSplitter, lblContactHeading, lvContactDetails, web,     txtDetails, statusBar};
    for (int c = 0; c < MainLayout::ControlCount; ++c) {
        const TwipRect& r = m_layout.rect[static_cast<size_t>(c)];
        widgets[c]->setGeometry(px(r.left), px(r.top), px(r.width), px(r.height));
    }
    // Only these three controls take their visibility from m_layout; every other control keeps its
    // own.
    for (auto c : {MainLayout::lvFields, MainLayout::picSplitter, MainLayout::picVert})
        widgets[c]->setVisible(m_layout.visible[c]);
    // Raising is a one-shot request: the flag is cleared after use, so a shadow is raised once,
    // not on every layout.
    for (auto c : {MainLayout::picSplitter, MainLayout::picVert})
        if (m_layout.broughtToFront[c]) {
            widgets[c]->raise();
            m_layout.broughtToFront[c] = false;
        }
    // Only the last contact column's width is written back; the others keep what the user dragged
    // them to.
    if (!m_layout.contactColumnWidths.empty())
        lvContacts->setColumnWidth(static_cast<int>(m_layout.contactColumnWidths.size()) - 1,
                                   px(m_layout.contactColumnWidths.back()));
    // The toolbar spans the whole client width at the fixed 900-twip height.
    frameToolbar->setGeometry(0, 0, central->width(), px(900));
    // The splitter bars lie under the panes they divide and are gripped in the gap between them.
    imgSplitter->lower();
    imgVert->lower();
    // Raised last, so the status bar stays above the splitters and the shadows.
    statusBar->raise();
    m_applyingLayout = false;
}

// Recomputes the pane layout for the current window size; runs on client-area resizes and window
// state changes, and returns at once while applyLayout is running.
void frmMainContacts::Form_Resize() {
    if (m_applyingLayout) return;
    syncLayout();
    const float widthBefore = m_layout.windowWidth;
    m_layout.FormResize(gStartingUp);
    applyLayout();
    // FormResize may widen the window to fit its panes; the window then grows by the difference: a
    // width of 12000 twips raised to 12600 widens it by px(600).
    if (m_layout.windowWidth > widthBefore)
        resize(width() + px(m_layout.windowWidth - widthBefore), height());
}

// Pulls the window back up to its minimum size when the system has let it shrink below.
void frmMainContacts::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // A desktop without a window manager leaves the least size to the program.
    if (!isMinimized() && (width() < minimumWidth() || height() < minimumHeight()))
        resize(size().expandedTo(minimumSize()));
}

// Lays out the panes again with the vertical splitter at x, a position in twips from the left of
// the client area.
void frmMainContacts::SizeControls(float x) {
    syncLayout();
    m_layout.SizeControls(x);
    applyLayout();
}

// Same as SizeControls, for the horizontal splitter at y in twips, also passing whether the
// program is starting.
void frmMainContacts::SizeControlsVert(float y) {
    syncLayout();
    m_layout.SizeControlsVert(y, gStartingUp);
    applyLayout();
}

// Handles three watched widgets and always passes the event on, so none of them loses its own
// handling.
bool frmMainContacts::eventFilter(QObject* watched, QEvent* event) {
    // The client area has its new size here, after the menu bar took its share.
    if (watched == central && event->type() == QEvent::Resize) Form_Resize();
    if (watched == frameToolbar && event->type() == QEvent::LayoutRequest) updateLeastSize();
    if (watched == txtSearch && event->type() == QEvent::FontChange) {
        // A line of the text takes the font's line spacing; the document's margin and the frame surround it.
        const int oneLine = static_cast<int>(std::ceil(QFontMetricsF(txtSearch->font()).lineSpacing() +
                                                       2 * txtSearch->document()->documentMargin())) +
                            2 * txtSearch->frameWidth() + 1;
        // With a line spacing of 16.5, a document margin of 4 and a 1-pixel frame: ceil(16.5 + 8)
        // = 25, plus 2 gives 27, plus 1 gives 28 pixels. The result is kept between 26 and 4
        // pixels short of the toolbar height, so the box always fits inside the strip.
        txtSearch->setFixedHeight(std::clamp(oneLine, 26, px(900) - 4));
    }
    return QMainWindow::eventFilter(watched, event);
}

// Minimizing, maximizing or restoring changes the window state without always resizing the client
// area, so the layout is redone here as well.
void frmMainContacts::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) Form_Resize();
}

// The answer and noEnd both come from the free ExitTOVIK, which receives this window.
bool frmMainContacts::ExitTOVIK(bool& noEnd) { return tovik::ExitTOVIK(*this, noEnd); }

// Form_Unload receives the event, so the decision to accept or ignore the close is made there.
void frmMainContacts::closeEvent(QCloseEvent* event) { Form_Unload(*this, event); }

bool frmMainContacts::NoContactsSelected_AskUser() {
    return tovik::NoContactsSelected_AskUser(*this);
}

// --- Contact list and navigation ---

void frmMainContacts::ClickContactOnList() {
    gShowingContact = true;
    const int row = lvContacts->selectedRow();
    if (row >= 0) {
        const ContactListModel::Row& r = lvContacts->contactModel()->row(row);
        // The row remembers its table element; the ID confirms the table has not changed since the fill.
        int found = 0;
        // The remembered index is trusted only when it lies within 1..gNumContacts and within the
        // table and the ID field still matches. If a deletion has moved the contact from element 5
        // to 4, the ID at element 5 no longer matches and FindContact searches elements 1 to
        // gNumContacts for the ID.
        if (r.tableIndex >= 1 && r.tableIndex <= gNumContacts && r.tableIndex < gContacts.size() &&
            gContacts.fieldEquals(r.tableIndex, cfID, r.id))
            found = r.tableIndex;
        else if (!r.id.isEmpty())
            found = FindContact(r.id, 1, gNumContacts, false, QString());
        else
            Beep();
        if (found >= 1) {
            gCurrentIndex = found;
            gCurrentContact = gContacts[found];
        }
    }
    // The refresh runs even when no contact was found or no row was highlighted.
    RefreshMainWindow(this);
    gShowingContact = false;
}

// Refills the contact list for the group highlighted in lstGroups and sets the same caption on
// both headings and on the tooltip.
void frmMainContacts::ShowSelectedGroup() {
    const QList<QTreeWidgetItem*> selected = lstGroups->selectedItems();
    const QString group = selected.isEmpty() ? QString() : selected.first()->text(0);
    QString caption;
    if (group == kAllGroupsItem) {
        caption = QStringLiteral("  Displaying All Contacts  ");
        FillContactList(lvContacts, QString(), QString());
    } else if (group == kSearchResultsItem) {
        caption = QStringLiteral("  Search Results - ") + gLastSearchText;
        // Search results refill from the text now in the search box, while the caption shows
        // gLastSearchText.
        FillContactList(lvContacts, txtSearch->toPlainText(), kSearchResultsMode);
    } else {
        caption = QStringLiteral("   List of Contacts for ") + group.trimmed();
        // The group caption is trimmed, but the list is filled using the untrimmed name.
        FillContactList(lvContacts, group, QString());
    }
    lblHeadingGroup->setText(caption);
    Label2->setText(caption);
    lblHeadingGroup->setToolTip(caption);
    UpdateStatusBar(this);
}

// The row's table index is taken before the refill, because the refill may order and number the
// rows differently.
void frmMainContacts::ShowSelectedGroupKeepingRow() {
    const int row = lvContacts->selectedRow();
    const int tableIndex = row >= 0 ? lvContacts->contactModel()->rowTableIndex(row) : 0;
    ShowSelectedGroup();
    // The refill highlights its first row; the contact the details show stays highlighted instead.
    if (tableIndex < 1) return;
    // The row is found again by its table index, not by its old row number.
    lvContacts->selectTableRow(tableIndex);
    UpdateStatusBar(this);
}

void frmMainContacts::cmdTop_Click() {
    MoveToFirstContact(this);
}
void frmMainContacts::cmdPrev_Click() {
    MoveToPreviousContact(this);
}
void frmMainContacts::cmdNext_Click() {
    MoveToNextContact(this);
}
void frmMainContacts::cmdEnd_Click() {
    MoveToLastContact(this);
}

void frmMainContacts::lvContacts_ItemClick() {
    if (!gUpdatingList) ClickContactOnList();
}

// Sorts the contact list by the clicked column and shows the matching arrow; order 0 shows as
// ascending and 1 as descending.
void frmMainContacts::lvContacts_ColumnClick(int column) {
    ContactListModel* model = lvContacts->contactModel();
    // One order for the whole list: a click on any heading flips it.
    model->setSortState(true, column, model->sortOrder() == 0 ? 1 : 0);
    model->sortRows();
    lvContacts->header()->setSortIndicatorShown(true);
    lvContacts->header()->setSortIndicator(column, model->sortOrder() == 0 ? Qt::AscendingOrder
                                                                           : Qt::DescendingOrder);
    const int row = lvContacts->selectedRow();
    // Keeps the highlighted contact in view after the rows moved.
    if (row >= 0) lvContacts->scrollTo(model->index(row, 0));
    // The highlighted row moved with the sort: panel 1 gives its new number.
    UpdateStatusBar(this);
}

// ReadFieldChooser updates gFieldList from the ticks; the list is rebuilt only when that differs
// from the field list the model was last filled with.
void frmMainContacts::lvFields_Click() {
    ReadFieldChooser(lvFields);
    // A click on a tick box has already refilled the list through the tick handling.
    if (gFieldList != lvContacts->contactModel()->builtFieldList) ShowSelectedGroupKeepingRow();
    lvFields->setToolTip(gFieldList);
}

void frmMainContacts::lvFields_ItemCheck() {
    // Tick changes made while the chooser is being filled are ignored.
    if (gFieldChooserBusy) return;
    ReadFieldChooser(lvFields);
    if (gFieldList != lvContacts->contactModel()->builtFieldList) ShowSelectedGroupKeepingRow();
    // The list's columns may have changed, so the panes are refitted with the vertical splitter
    // where it is now.
    SizeControls(m_layout.rect[MainLayout::imgSplitter].left);
}

void frmMainContacts::lvFields_ColumnClick() {
    // popup does not wait for a choice, so the refit below runs right away.
    mnuField->popup(QCursor::pos());
    SizeControls(m_layout.rect[MainLayout::imgSplitter].left);
}

void frmMainContacts::mnuFieldsUnsorted_Click() {
    ContactListModel* model = lvContacts->contactModel();
    // The sort key is kept and only sorting is turned off, so the rows fall back to table order on
    // the refill.
    model->setSortState(false, model->sortKey(), 0);
    lvContacts->header()->setSortIndicatorShown(false);
    ShowSelectedGroupKeepingRow();
}

// Runs change with every signal of lvFields blocked, so ticks set in code never reach
// lvFields_ItemCheck.
void frmMainContacts::setFieldTicksQuietly(const std::function<void()>& change) {
    const QSignalBlocker quiet(lvFields);
    change();
}

// Index 0 opens the field dialog and refills; indices 2 to 5 first clear every tick, then tick one
// preset set; every index then reads the ticks back and refills, so index 0 refills twice.
void frmMainContacts::mnuFields_Click(int index) {
    if (index != 0)
        setFieldTicksQuietly([this]() {
            for (int i = 0; i < lvFields->topLevelItemCount(); ++i)
                lvFields->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        });
    if (index == 0) {
        frmChooseContactFields::ShowModal(this);
        CheckFieldChooser(lvFields);
        ShowSelectedGroupKeepingRow();
    }
    // Field names per menu index; indices 0 and 1 have no preset.
    static const QStringList presets[6] = {
        {},
        {},
        {QStringLiteral("Phone"), QStringLiteral("Company")},
        {QStringLiteral("Email"), QStringLiteral("Website")},
        {QStringLiteral("FirstName"), QStringLiteral("LastName"), QStringLiteral("Country")},
        {QStringLiteral("FirstDate"), QStringLiteral("LastDate"), QStringLiteral("NextDate")}};
    if (index >= 2 && index <= 5)
        setFieldTicksQuietly([this, index]() {
            for (const QString& name : presets[index]) {
                // FindListItemIndex is 1-based, so element i − 1 is ticked; a name not in the list
                // gives no item and is skipped.
                const int i = FindListItemIndex(name, lvFields);
                if (QTreeWidgetItem* item = i >= 1 ? lvFields->topLevelItem(i - 1) : nullptr)
                    item->setCheckState(0, Qt::Checked);
            }
        });
    ReadFieldChooser(lvFields);
    ShowSelectedGroupKeepingRow();
}

namespace {
// Word-search results as plain rows of the contact list. The empty query matches every contact in
// table order, so the n-th row added is table element n.
class ContactListResults : public SearchResultList {
public:
    explicit ContactListResults(ContactListModel* model) : m_model(model) {}
    void addResult(const QString& name) override {
        ++m_added;
        // Rows past gNumContacts get no ID, so ClickContactOnList beeps on them instead of loading
        // a contact.
        m_model->appendRow(m_added, m_added <= gNumContacts ? gContacts.field(m_added, cfID) : QString(), name);
    }
    // Nothing to highlight: relistAllAsResults selects the first row itself.
    void selectEntry(int) override {}

private:
    ContactListModel* m_model;
    int m_added = 0;
};

// Refills the list with every contact as an unfiltered word search, in the order the table now
// holds.
void relistAllAsResults(ContactListView* list) {
    ContactListModel* model = list->contactModel();
    model->beginFill(true);
    QString query;
    ContactListResults results(model);
    // The empty query makes SearchContacts report every contact in table order, which
    // ContactListResults relies on.
    SearchContacts(query, results, false);
    model->endFill();
    list->selectFirstRow();
}
} // namespace

// SortContacts reorders the table itself; the list is then rebuilt from it, since its rows point
// at table elements.
void frmMainContacts::mnuDataSortName_Click() {
    SortContacts(1);
    relistAllAsResults(lvContacts);
}

void frmMainContacts::mnuDataSortDate_Click() {
    SortContacts(0);
    relistAllAsResults(lvContacts);
}

void frmMainContacts::cmbSortby_Click() {
    // Index 0 (date entered) and -1 (no entry) return here without sorting; index 1 sorts by name.
    if (cmbSortby->currentIndex() < 1) return;
    SortContacts(cmbSortby->currentIndex());
    relistAllAsResults(lvContacts);
}

// --- Slider ---

void frmMainContacts::goToSliderPosition() {
    const int position = Slider1->sliderPosition();
    // Out-of-range positions are ignored: 0, or any value when the table is empty, changes
    // nothing.
    if (position < 1 || position > gNumContacts) return;
    gCurrentIndex = position;
    LoadCurrentContact();
    RefreshMainWindow(this);
}

// Shows a position in the browse group's caption, with both numbers passed through PaddedNumber.
void frmMainContacts::showBrowsePosition(int position) {
    frameBrowse->setTitle(QStringLiteral("Record") + PaddedNumber(position) + QStringLiteral(" of ") +
                          PaddedNumber(gNumContacts));
}

// Only the caption follows the thumb while it moves; no contact is loaded until release.
void frmMainContacts::Slider1_Scroll(int position) {
    showBrowsePosition(position);
}

void frmMainContacts::Slider1_Change() {
    if (!gLoadingContact) goToSliderPosition();
}

// Pressing the thumb clears gUpdatingList, then jumps to where the thumb is.
void frmMainContacts::Slider1_MouseDown() {
    gUpdatingList = false;
    if (!gLoadingContact) goToSliderPosition();
}

// The release loads again even though the value change may already have loaded, unless
// gLoadingContact shows a load is in progress.
void frmMainContacts::Slider1_MouseUp() {
    if (!gLoadingContact) goToSliderPosition();
}

} // namespace tovik
