/*
 * Tests for how the main contacts window is built: each menu action and control is found by its
 * object name and checked for caption, shortcut, tip, icon and visibility, and the menu bar is
 * checked in order. The first two tests construct frmMainContacts directly and never show it, so
 * visibility is the widgets' own flags. The last test opens the window through the fixture and
 * compares widget geometry in pixels with the layout model's twips rectangles at 15 twips per
 * pixel, then drives SizeControls with chosen splitter positions and checks the result.
 */
#include "MainWindowFixture.h"
#include "SplitterBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

using namespace tovik;
using tovik::test::MainWindowTest;

namespace {

// One expected menu entry: name is the action's object name, and an empty shortcut means none,
// which QKeySequence::toString gives as an empty string.
struct MenuItem {
    const char* name;
    const char* caption; // "-" for a separator
    const char* shortcut;
    bool visible;
};

} // namespace

TEST_F(MainWindowTest, MenusCarryTheirNamesCaptionsShortcutsAndVisibility) {
    frmMainContacts w;
    // The rows are found by name one at a time, so their order here does not matter, but every
    // listed name must exist.
    const MenuItem items[] = {
        {"mnuFile_0", "&New Contact Database", "", true},
        {"mnuFile_1", "&Open Contact Database", "Ctrl+O", true},
        {"mnuFile_2", "Save Contact Database", "Ctrl+S", true},
        {"mnuFile_3", "-", "", true},
        {"mnuFile_4", "&Import Contacts Database...", "Ctrl+I", true},
        {"mnuFile_5", "&Export Contacts Database...", "Ctrl+E", true},
        {"mnuFile_6", "-", "", true},
        {"mnuFile_7", "&Print this Contacts Details", "Ctrl+P", true},
        {"mnuFile_8", "-", "", false},
        {"mnuFile_9", "Print Preview Contacts Details...", "", true},
        {"mnuFilePublish", "Publish Contacts Database as HTML..", "", false},
        {"mnuFileColvane", "Launch the Colvane Utility", "", true},
        {"mnuFileExit", "E&xit", "", true},
        {"mnuEdit_0", "&Add Contact", "Ctrl+N", true},
        {"mnuEdit_1", "&Edit this Contact", "", true},
        {"mnuEdit_2", "&Delete this Contact", "Ctrl+D", true},
        {"mnuEdit_3", "-", "", true},
        {"mnuEdit_4", "&Find List of Contacts", "Ctrl+F", true},
        {"mnuDataSortName", "Sort by Name", "", true},
        {"mnuDataSortDate", "Sort by Date", "", true},
        {"mnuGroupsShowAll", "Show Contacts from ALL groups", "", true},
        {"mnuGroupsDumm", "-", "", true},
        {"mnuGroupsEdit", "&Edit Groups", "Ctrl+G", true},
        {"mnuGroupsUpdateViaContacts", "Add extra Group names based on this contacts database", "", false},
        {"mnuGroupsListBlanks", "List Groups which have no members", "", true},
        {"mnuGroupsRemoveBlanks", "Remove Groups which have no members", "", false},
        {"mnuGroupDumm2", "-", "", true},
        {"mnuGroupExportEmails", "Export email lists for each group (for email.exe)", "", true},
        {"mnuFieldsUnsorted", "List Contacts unsorted (original order they were entered)", "", true},
        {"mnuFields_0", "Edit Fields List", "", true},
        {"mnuFields_1", "-", "", true},
        {"mnuFields_2", "Show Fields for : Phone and Company", "", true},
        {"mnuFields_3", "Show Fields for : Email and website", "", true},
        {"mnuFields_4", "Show Fields for : Full Name and Country", "", true},
        {"mnuFields_5", "Show Fields for : Dates when Contacted", "", true},
        {"mnuHistory_0", "&Show Contacts History", "Ctrl+H", true},
        {"mnuHistory_1", "-", "", true},
        {"mnuHistory_2", "&Add Record of communication with Contact", "Ctrl+A", true},
        {"mnuHistory_3", "-", "", true},
        {"mnuHistory_4", "List all Contacts who have &NEVER been contacted", "", true},
        {"mnuHistory_5", "List all Contacts who havent been contacted in a &year", "", true},
        {"mnuHistory_6", "List all Contacts who havent been contacted in a &month", "", true},
        {"mnuHistory_7", "-", "", true},
        {"mnuHistory_8", "List &Recent Contacts (contacted this week)", "", true},
        {"mnuHistory_9", "List Contacts who were contacted this m&onth", "", true},
        {"mnuHistory_10", "List Contacts who were contacted this &year", "", true},
        {"mnuHistory_11", "List &All Contacts who have ever been contacted", "", true},
        {"mnuMoney_0", "List all Contacts who have requested info but havent received quote (Leads)", "",
         true},
        {"mnuMoney_1", "List all Contacts who have recieved Quote but havent ordered (potential Sales)", "",
         true},
        {"mnuMoney_2", "List all Contacts who have ordered but havent received product (Jobs in Progress)",
         "", true},
        {"mnuMoney_3", "List all Contacts who have received Product but havent paid (Debtors)", "", true},
        {"mnuMoney_4", "-", "", true},
        {"mnuMoney_5", "List all Contacts who have a Balance Remaining", "", true},
        {"mnuNet_0", "Visit Contacts &Website", "Ctrl+W", true},
        {"mnuNet_1", "-", "", true},
        {"mnuNet_2", "Send &Email to Contact", "Ctrl+M", true},
        {"mnuNet_3", "-", "", false},
        {"mnuReportClear", "Clear the Report output (Search results)", "", true},
        {"mnuReportSelectAll", "Select ALL Contacts into Search Results", "", true},
        {"mnuReportEmail", "Send Email to all matching Contacts", "", true},
        {"mnuReportExport", "Save the list of matching Contacts", "", true},
        {"mnuReportPrintPreview", "Print Preview the matching Contacts", "", true},
        {"mnuReportPrint", "Print the list of matching Contacts", "", true},
        {"mnuOptions_0", "Choose &Fields to display", "", true},
        {"mnuOptions_1", "Background Color", "", true},
        {"mnuOptions_2", "Fonts", "", true},
        {"mnuOptions_3", "-", "", true},
        {"mnuOptions_4", "Startup Screen is Contacts Quick Start", "", false},
        {"mnuOptions_6", "Always Start with Default Contacts Database ", "", false},
        {"mnuOptionsDisplayWeb", "Display Contact Details as Webpage", "", true},
        {"mnuOptionsGeneral", "General TOVIK Options ...", "", false},
        {"mnuOptionsDatapath", "Choose Diary Datapath (used when linking to Diary)", "", true},
        {"mnuOptionsSampleDatabase", "Create Example Contacts Database", "", false},
        {"mnuWindowCard", "Contact Card", "", true},
        {"mnuWindowShowContacts", "Show The Contacts List", "", true},
        {"mnuHelpContents", "&Contents", "F1", true},
        {"mnuHelpIntro", "&Introduction", "", true},
        {"mnuHelpWhatsNew", "Whats Changed since the last version", "", true},
        {"mnuHelpZelmoProducts", "Other Products from Zelmo Software...", "", true},
        {"mnuHelpAbout", "&About", "Shift+F1", true},
    };
    for (const MenuItem& m : items) {
        SCOPED_TRACE(m.name);
        auto* a = w.findChild<QAction*>(QString::fromLatin1(m.name));
        // ASSERT_NE returns from the whole test, so one missing action stops the checks of every
        // row after it.
        ASSERT_NE(a, nullptr);
        // The caption is wrapped in QByteArray so that "-" is compared by content, not by pointer.
        if (QByteArray(m.caption) == "-")
            EXPECT_TRUE(a->isSeparator());
        else
            EXPECT_EQ(a->text(), QString::fromLatin1(m.caption));
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(m.shortcut));
        // For an action, isVisible reports its own visible flag, so a hidden entry fails here even
        // though no menu is ever opened.
        EXPECT_EQ(a->isVisible(), m.visible);
    }
    // This entry is both hidden (see the table) and disabled.
    EXPECT_FALSE(w.mnuGroupsRemoveBlanks->isEnabled());
    // These three options start checked, although two of them are hidden.
    for (QAction* checked : {w.mnuOptions[4], w.mnuOptions[6], w.mnuOptionsDisplayWeb})
        EXPECT_TRUE(checked->isChecked());

    // Menu bar order, captions and which menus are hidden.
    const std::tuple<const char*, const char*, bool> menus[] = {
        {"mnuFileMenu", "&File", true},   {"mnuEditMenu", "&Edit", true},
        {"mnuData", "&Data", false},      {"mnuGroups", "&Groups", true},
        {"mnuField", "&Fields", true},    {"mnuHistoryMenu", "&History", true},
        {"mnuMoneyMenu", "&Money", true}, {"mnuNetMenu", "&Internet", true},
        {"mnuReportS", "&Reports", true}, {"mnuOptionsMenu", "&Options", true},
        {"mnuWindow", "&Window", false},  {"mnuHelp", "&Help", true}};
    const QList<QAction*> bar = w.menuBar()->actions();
    // The loop below matches menus by position, so the bar's order must be exactly the array's,
    // with 12 menus, including the hidden Data and Window menus.
    ASSERT_EQ(bar.size(), 12);
    for (int i = 0; i < 12; ++i) {
        const auto& [name, caption, visible] = menus[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(bar[i]->menu()->objectName(), QString::fromLatin1(name));
        EXPECT_EQ(bar[i]->text(), QString::fromLatin1(caption));
        EXPECT_EQ(bar[i]->isVisible(), visible);
    }
}

TEST_F(MainWindowTest, ControlsCarryTheirNamesCaptionsAndTips) {
    frmMainContacts w;
    const std::tuple<const char*, const char*, const char*> buttons[] = {
        {"cmdOpen", "Open", "Open an existing Contacts Database"},
        {"cmdAdd", "Add", "Adds a new contact"},
        {"cmdEdit", "Edit", "Edits the current contact"},
        {"cmdDelete", "Delete", "Deletes the currently displayed contact"},
        {"cmdApply", "Save", "Saves any changes you made"},
        {"cmdPhone", "Phone", "Call the contacts phone number"},
        {"cmdWeb", "Webpage", "Visist the contacts website"},
        {"cmdEmail", "Email", "Send email to the contact"},
        {"cmdViewHistory", "History", "View the contact history"},
        {"cmdAddNote", "Note", "Add a Note to the Contacts History"},
        {"cmdRefresh", "refresh", ""},
        {"cmdTop", "|<", "Start of File"},
        {"cmdPrev", "<", "Previous Record"},
        {"cmdNext", ">", "Next Record"},
        {"cmdEnd", ">|", "End of File"},
        {"cmdFind_0", "|<", "Find First Occurance"},
        {"cmdFind_1", "<<", "Find Previous Occurance"},
        {"cmdFind_2", ">>", "Find Next Occurance"},
        {"cmdFind_3", ">|", "Find Last Occurance"},
        {"cmdFind_4", "Find", ""},
    };
    for (const auto& [name, caption, tip] : buttons) {
        SCOPED_TRACE(name);
        // control() looks a child up by name and by type; the null check covers a name that is not
        // found.
        auto* b = tovik::test::control<QAbstractButton>(&w, QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->text(), QString::fromLatin1(caption));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(tip));
    }
    // These three tool buttons carry an icon, while Refresh has only its caption.
    for (QToolButton* b : {w.cmdAdd, w.cmdAddNote, w.cmdFind[4]})
        EXPECT_FALSE(b->icon().isNull()) << b->objectName().toStdString();
    EXPECT_TRUE(w.cmdRefresh->icon().isNull());

    // The quick-jump strip: "123" on top, then A to Z.
    QStringList strip;
    QList<int> tops;
    // The strip's buttons are named cmdAlphabet_0 to cmdAlphabet_26; index 0 is "A" and index 1 is
    // "123", and the y positions put index 1 above index 0, which sits above index 2.
    for (int k = 0; k < 27; ++k) {
        auto* b = tovik::test::control<QAbstractButton>(&w, QStringLiteral("cmdAlphabet_%1").arg(k));
        ASSERT_NE(b, nullptr);
        tops.append(b->y());
        strip.append(b->text());
    }
    EXPECT_EQ(strip.mid(0, 4), (QStringList{"A", "123", "B", "C"}));
    EXPECT_EQ(strip.last(), QStringLiteral("Z"));
    EXPECT_LT(tops[1], tops[0]);
    EXPECT_LT(tops[0], tops[2]);
    // Letter buttons use the narrow font family checked here, shown on button 3 ("C").
    EXPECT_EQ(w.cmdAlphabet[3]->font().family(), QStringLiteral("Arial Narrow"));

    EXPECT_EQ(tovik::test::control<QGroupBox>(&w, "frameBrowse")->title(), QStringLiteral("Record 1 of 22"));
    EXPECT_EQ(tovik::test::control<QGroupBox>(&w, "frameSearchResults")->title(),
              QStringLiteral("Results of Find / Report"));
    // Only the frame is hidden; the combo box and label inside it keep their own flags clear, so
    // the frame alone hides them.
    EXPECT_TRUE(w.frameSearchResults->isHidden());
    EXPECT_FALSE(w.cmbSearchResults->isHidden()); // its own flag is set; the frame hides it
    EXPECT_FALSE(w.lblSearchResults->isHidden());
    EXPECT_FALSE(w.cmbSearchResults->isEditable());
    EXPECT_EQ(w.cmbSearchResults->toolTip(),
              QStringLiteral("List of matching contacts from previous search / report"));
    auto* sortBy = tovik::test::control<QComboBox>(&w, "cmbSortby");
    EXPECT_TRUE(sortBy->isHidden());
    EXPECT_EQ(sortBy->itemText(0), QStringLiteral("Sort by Date Entered"));
    EXPECT_EQ(sortBy->itemText(1), QStringLiteral("Sort by Name"));
    EXPECT_EQ(tovik::test::control<QSlider>(&w, "Slider1")->toolTip(),
              QStringLiteral("Use this slider bar to move up and down the contact database"));
    EXPECT_EQ(tovik::test::control<QLabel>(&w, "lblHeadingGroup")->text(), QStringLiteral("  All Groups"));
    EXPECT_EQ(tovik::test::control<QLabel>(&w, "Label2")->text(),
              QStringLiteral("List of Contacts from all Groups"));
    EXPECT_EQ(tovik::test::control<QLabel>(&w, "lblContactHeading")->text(),
              QStringLiteral("   Contact Details for :"));
    EXPECT_EQ(tovik::test::control<QTreeWidget>(&w, "lstGroups")->headerItem()->text(0),
              QStringLiteral("Group Name"));
    EXPECT_EQ(tovik::test::control<QTreeWidget>(&w, "lvFields")->headerItem()->text(0),
              QStringLiteral("Field Names"));
    // These calls keep no result; they pass on whatever control() itself checks for the name and
    // type.
    tovik::test::control<ContactListView>(&w, "lvContacts");
    tovik::test::control<QTreeWidget>(&w, "lvContactDetails");
    tovik::test::control<QTextBrowser>(&w, "web");
    tovik::test::control<QTextEdit>(&w, "txtDetails");
    tovik::test::control<QTextEdit>(&w, "txtSearch");
    tovik::test::control<SplitterBar>(&w, "imgSplitter");
    tovik::test::control<SplitterBar>(&w, "imgVert");
    EXPECT_TRUE(tovik::test::findControl(&w, "picSplitter")->isHidden());
    EXPECT_TRUE(tovik::test::findControl(&w, "picVert")->isHidden());
    tovik::test::control<QStatusBar>(&w, "statusBar");
    for (int n = 1; n <= 3; ++n)
        tovik::test::control<QLabel>(&w, QStringLiteral("statusBar_%1").arg(n));
    // Panel text set through setPanelText reads back unchanged through panelText.
    w.setPanelText(2, QStringLiteral("two"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("two"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK"));
}

TEST_F(MainWindowTest, WindowAppliesTheLayoutModel) {
    frmMainContacts& w = openWindow();
    // Geometry follows the layout model in twips, turned into pixels by dividing by 15 and
    // rounding to the nearest pixel.
    w.resize(900, 600);
    const TwipRect list = w.layout().rect[MainLayout::lvContacts];
    EXPECT_EQ(w.lvContacts->x(), qRound(list.left / 15));
    EXPECT_EQ(w.lvContacts->width(), qRound(list.width / 15));
    EXPECT_EQ(w.statusBar->y() + w.statusBar->height(), w.central->height());
    // The browser pane starts 4 pixels right of the splitter's left edge.
    EXPECT_EQ(w.web->x(), qRound(w.layout().rect[MainLayout::imgSplitter].left / 15) + 4);

    // The left pane begins right of the letter strip.
    const float leftEdge = w.layout().rect[MainLayout::lstGroups].left;
    // The letter strip's frame is exactly as wide as the gap before the group list.
    EXPECT_EQ(qRound(leftEdge / 15), w.frameAlphabet->width());
    w.SizeControls(1000);
    EXPECT_TRUE(w.lvFields->isHidden());
    // With 1000, the group list is sized as if the splitter stood at 1500 twips: (1500 − leftEdge
    // − 20) / 15 pixels, and the field list is hidden; 120 twips past the field list's left edge
    // brings it back.
    EXPECT_EQ(w.lstGroups->width(), qRound((1500 - leftEdge - 20) / 15.0));
    w.SizeControls(w.layout().rect[MainLayout::lvFields].left + 120);
    EXPECT_FALSE(w.lvFields->isHidden());

    // The last column of the contact list reaches to 360 twips before the splitter.
    w.SizeControls(8000);
    const int last = w.lvContacts->contactModel()->columnCount() - 1;
    int left = 0;
    for (int c = 0; c < last; ++c)
        left += w.lvContacts->columnWidth(c);
    // The other columns keep their widths and the last one takes the rest up to 360 twips before
    // the splitter; the 1 pixel tolerance allows for rounding twips to pixels.
    EXPECT_NEAR(w.lvContacts->columnWidth(last), (8000 - leftEdge - 360) / 15.0 - left, 1);

    // A narrow window is widened back to 3000 twips.
    w.resize(120, 600);
    // 120 pixels would be 1800 twips, so the frame must come back at least 3000 twips wide, which
    // is 200 pixels.
    EXPECT_GE(w.frameGeometry().width() * 15, 3000);
}
