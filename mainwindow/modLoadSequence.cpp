#include "modLoadSequence.h"

#include "ContactListModel.h"
#include "Platform.h"
#include "frmMainContacts.h"
#include "modConfig.h"
#include "modContactGroups.h"
#include "modContactList.h"
#include "modContacts.h"
#include "modDisplaySettings.h"
#include "modFirstRun.h"
#include "modMainWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QTextBrowser>
#include <QTextEdit>
#include <QTreeWidget>
#include <QUrl>

namespace tovik {

bool ViewAsWebSetting(const QString& value) {
    const QString v = value.trimmed().toUpper();
    return v.startsWith(QLatin1Char('Y')) || v == QLatin1String("1");
}

void LoadMainContacts(frmMainContacts& w) {
    LoadFormPosition(&w, gIniFile, true);
    LoadDisplaySettings();
    // Out of sight for good; its controls keep serving the search commands.
    w.frameSearchResults->move(-10000 / kTwipsPerPixel, w.frameSearchResults->y());
    ApplyDisplaySettings(&w);
    w.mnuField->menuAction()->setVisible(false);

    const bool asWeb =
        ViewAsWebSetting(ReadINI(gIniFile, QStringLiteral("display"), QStringLiteral("ViewAsWeb")));
    w.mnuOptionsDisplayWeb->setChecked(asWeb);
    w.web->setVisible(asWeb);
    w.lvContactDetails->setVisible(!asWeb);
    w.txtDetails->setVisible(false);

    w.show();

    LoadGroups(gGroupsFile, w.lstGroups);
    if (gFieldList.trimmed().isEmpty()) gFieldList = kDefaultLoadFieldList;
    FillFieldChooser(w.lvFields);
    if (QTreeWidgetItem* all = w.lstGroups->topLevelItem(0)) w.lstGroups->setCurrentItem(all);
    // The list is filled once, by ShowSelectedGroup below, with every contact of the selected
    // "<All Groups>" and the columns of the field list as the ticks give it back. Nothing in between
    // reads the rows, and a second fill of a large table doubled the time to start.
    CheckFieldChooser(w.lvFields);

    // Stored positions may carry a leading blank; the number at the start counts.
    const QString horz = ReadINI(gIniFile, QStringLiteral("Screen"), QStringLiteral("HorzSplit"));
    const QString vert = ReadINI(gIniFile, QStringLiteral("Screen"), QStringLiteral("VertSplit"));
    MainLayout& layout = w.layout();
    // Without a stored position a bar goes back to its design place: the layouts run while the window
    // was made, before it had its size, may have pushed it against the window's edge.
    const MainLayout design;
    layout.rect[MainLayout::imgSplitter].left =
        horz.isEmpty() ? design.rect[MainLayout::imgSplitter].left : LeadingNumberText(horz).toFloat();
    layout.rect[MainLayout::imgVert].top =
        vert.isEmpty() ? design.rect[MainLayout::imgVert].top : LeadingNumberText(vert).toFloat();
    const float innerHeight = static_cast<float>(w.central->height() * kTwipsPerPixel);
    if (layout.rect[MainLayout::imgVert].top > innerHeight - 2000)
        layout.rect[MainLayout::imgVert].top = innerHeight - 2000;
    layout.dividerPosition = layout.rect[MainLayout::imgVert].top;
    w.Form_Resize();

    const QString whatsNew = platform::programFile(QStringLiteral("whatsnew.html"));
    if (QFileInfo(whatsNew).isFile())
        w.web->setSource(QUrl::fromLocalFile(whatsNew));
    else
        w.web->clear();

    ReadFieldChooser(w.lvFields);
    w.ShowSelectedGroup();

    // The current contact, the last of the table, is highlighted, shown and named, as after every
    // later load; a web view keeps the what's-new page until the first refresh.
    w.lvContacts->selectTableRow(gCurrentIndex);
    ShowCurrentContactDetails(&w, false);
    w.lblContactHeading->setText(GetContactDisplayName(gCurrentContact));
    UpdateStatusBar(&w);
    ShowTablePosition(&w);
    w.SizeControls(w.layout().rect[MainLayout::imgSplitter].left);
}

} // namespace tovik
