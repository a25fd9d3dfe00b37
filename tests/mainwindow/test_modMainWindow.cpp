#include "MainWindowFixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

using namespace tovik;
using tovik::test::MainWindowTest;

TEST_F(MainWindowTest, RefreshShowsCaptionHeadingDetailsAndStatus) {
    frmMainContacts& w = openWindow();
    w.lvContacts->selectRow(2);
    gCurrentIndex = 3;
    LoadCurrentContact();
    RefreshMainWindow(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + gDataFile);
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Bob"));
    EXPECT_TRUE(
        readFile(QStringLiteral("tmpView.html")).contains("<H3>Bob</H3>")); // the web view is the visible one
    EXPECT_EQ(w.panelText(1), QStringLiteral("Record  3 of  5"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing Bob"));
    EXPECT_EQ(w.panelText(3), QStringLiteral("  5 contacts in ") + gDataFile);
    EXPECT_TRUE(w.cmdDelete->isEnabled());
    EXPECT_TRUE(w.cmdFind[4]->isEnabled());
    EXPECT_EQ(w.Slider1->minimum(), 1);
    EXPECT_EQ(w.Slider1->maximum(), 5);
    EXPECT_EQ(w.Slider1->value(), 3);
    EXPECT_EQ(w.Slider1->pageStep(), 1);   // 5 / 5
    EXPECT_EQ(w.Slider1->singleStep(), 0); // 5 / 20 = 0.25
    EXPECT_FALSE(gLoadingContact);
    // The group list is rebuilt and keeps its selected position.
    // The results list's own flag is set from the start, so "<Search Results>" is offered.
    EXPECT_EQ(w.lstGroups->topLevelItemCount(), 4);
    EXPECT_EQ(w.lstGroups->currentItem()->text(0), QStringLiteral("<All Groups>"));

    gContactsChanged = true;
    RefreshMainWindow(&w);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("TOVIK - ") + gDataFile + QStringLiteral(" * "));

    // With the text view showing instead, the same contact appears there.
    w.web->setVisible(false);
    w.txtDetails->setVisible(true);
    RefreshMainWindow(&w);
    EXPECT_TRUE(w.txtDetails->toPlainText().startsWith(QStringLiteral("Bob\n")));
    // And else in the detail list, its second column filling the list.
    w.txtDetails->setVisible(false);
    w.lvContactDetails->setVisible(true);
    RefreshMainWindow(&w);
    EXPECT_EQ(w.lvContactDetails->topLevelItem(2)->text(1), QStringLiteral("Bob"));
    EXPECT_EQ(w.lvContactDetails->columnWidth(1),
              (w.lvContactDetails->width() * 15 - w.lvContactDetails->columnWidth(0) * 15 - 322) / 15);
}

TEST_F(MainWindowTest, StatusBarInAGroupAndWithAnEmptyTable) {
    frmMainContacts& w = openWindow();
    selectGroup(3); // Friends: Zed, Bob and Dee (in "Best Friends")
    ASSERT_EQ(column(0), (QStringList{"Zed", "Bob", "Dee"}));
    w.lvContacts->selectRow(1);
    gCurrentIndex = 3;
    UpdateStatusBar(&w);
    EXPECT_EQ(w.panelText(1), QStringLiteral("  2 of  3  in ' Friends'"));
    EXPECT_EQ(w.lblHeadingGroup->text(), QStringLiteral("   List of Contacts for Friends"));
    EXPECT_EQ(w.Label2->text(), w.lblHeadingGroup->text());
    EXPECT_EQ(w.lblHeadingGroup->toolTip(), w.lblHeadingGroup->text());

    // A move to a contact that the group lacks highlights no row, and the position says so.
    gCurrentIndex = 2; // amy
    LoadCurrentContact();
    RefreshMainWindow(&w);
    EXPECT_EQ(w.lvContacts->selectedRow(), -1);
    EXPECT_EQ(w.panelText(1), QStringLiteral("  0 of  3  in ' Friends'"));
    EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing amy"));

    // A group without members highlights no row: its position is 0 of 0 rows, not what the panel said
    // before.
    writeFile(QStringLiteral("Groups.txt"), "Friends\r\nLeads\r\nNobody\r\n");
    LoadGroups(gGroupsFile, w.lstGroups);
    w.setPanelText(1, QStringLiteral("before"));
    selectGroup(5);
    EXPECT_EQ(w.lvContacts->contactModel()->rowCount(), 0);
    EXPECT_EQ(w.panelText(1), QStringLiteral("  0 of  0  in ' Nobody'"));

    ResetContactTable();
    gDataFile = path(QStringLiteral("Empty.lis"));
    selectGroup(1);
    RefreshMainWindow(&w);
    EXPECT_EQ(w.panelText(1), QStringLiteral("0 of 0 contacts"));
    EXPECT_EQ(w.panelText(2), QString());
    EXPECT_EQ(w.panelText(3), QStringLiteral("0 contacts in ") + gDataFile);
    EXPECT_FALSE(w.cmdDelete->isEnabled());
    EXPECT_FALSE(w.cmdFind[4]->isEnabled());
    EXPECT_TRUE(w.frameBrowse->isHidden());
    EXPECT_EQ(w.Slider1->maximum(), 0);
    EXPECT_FALSE(w.lvContacts->isHidden()); // an empty list is still shown

    // The browse frame comes back with the first contact.
    addContact("New", "", "", "", "", "", "");
    gCurrentIndex = 1;
    LoadCurrentContact();
    RefreshMainWindow(&w);
    EXPECT_FALSE(w.frameBrowse->isHidden());
    EXPECT_EQ(w.Slider1->minimum(), 1);
}

TEST_F(MainWindowTest, BrowseButtonsMoveAndBeepAtBothEnds) {
    frmMainContacts& w = openWindow();
    struct Step {
        QToolButton* frmMainContacts::*button;
        int index;
        int beeps;
    };
    const Step steps[] = {
        {&frmMainContacts::cmdNext, 5, 1}, // on the last contact: beep, stay
        {&frmMainContacts::cmdTop, 1, 1},  {&frmMainContacts::cmdPrev, 1, 2},
        {&frmMainContacts::cmdNext, 2, 2}, {&frmMainContacts::cmdNext, 3, 2},
        {&frmMainContacts::cmdPrev, 2, 2}, {&frmMainContacts::cmdEnd, 5, 2},
    };
    for (const Step& s : steps) {
        QTest::mouseClick(w.*s.button, Qt::LeftButton);
        EXPECT_EQ(gCurrentIndex, s.index);
        EXPECT_EQ(beeps, s.beeps);
        // The heading, the detail page and the status bar all show the same contact.
        const QString name = gContacts[s.index].KnownAs;
        EXPECT_EQ(gCurrentContact, gContacts[s.index]);
        EXPECT_EQ(w.lblContactHeading->text(), name);
        EXPECT_EQ(w.panelText(2), QStringLiteral("Viewing ") + name);
        EXPECT_TRUE(readFile(QStringLiteral("tmpView.html")).contains("<H3>" + name.toUtf8() + "</H3>"));
        EXPECT_EQ(w.Slider1->value(), s.index);
    }
}

TEST_F(MainWindowTest, SliderDragChangesOnlyTheBrowseCaptionUntilRelease) {
    frmMainContacts& w = openWindow();
    gCurrentIndex = 4;
    LoadCurrentContact();
    RefreshMainWindow(&w);
    w.Slider1->setSliderDown(true); // mouse down on the thumb
    w.Slider1->setSliderPosition(2);
    EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record 2 of  5"));
    EXPECT_EQ(gCurrentIndex, 4);
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Carl"));
    w.Slider1->setSliderPosition(1);
    EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record 1 of  5"));
    w.Slider1->setSliderDown(false); // release
    EXPECT_EQ(gCurrentIndex, 1);
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Zed"));
    EXPECT_EQ(w.Slider1->value(), 1);
    EXPECT_FALSE(gLoadingContact);

    // A page step by keyboard goes to the contact at once.
    w.Slider1->triggerAction(QSlider::SliderPageStepAdd);
    EXPECT_EQ(gCurrentIndex, 2);
    // The slider cannot reach the header record.
    w.Slider1->setValue(0);
    EXPECT_EQ(w.Slider1->value(), 1);
    EXPECT_EQ(gCurrentIndex, 1);
}

TEST_F(MainWindowTest, ClickingARowOpensThatTableElementEvenWithDuplicateIds) {
    gContacts[2].ID = gContacts[4].ID; // amy and Carl share an ID
    gContacts[3].ID.clear();           // Bob has none
    frmMainContacts& w = openWindow();
    struct Case {
        int row;
        const char* name;
    };
    for (const Case& c : {Case{3, "Carl"}, Case{1, "amy"}, Case{2, "Bob"}, Case{0, "Zed"}}) {
        w.lvContacts->selectRow(c.row);
        const QRect r = w.lvContacts->visualRect(w.lvContacts->contactModel()->index(c.row, 0));
        w.show();
        QTest::mouseClick(w.lvContacts->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(gCurrentContact.KnownAs, QString::fromLatin1(c.name));
        EXPECT_EQ(gContacts[gCurrentIndex].KnownAs, QString::fromLatin1(c.name));
        EXPECT_EQ(w.lblContactHeading->text(), QString::fromLatin1(c.name));
        EXPECT_FALSE(gShowingContact);
    }
    EXPECT_EQ(beeps, 0);

    // While the list is being changed by code a click does nothing.
    gUpdatingList = true;
    w.lvContacts->selectRow(4);
    w.lvContacts_ItemClick();
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Zed"));
    gUpdatingList = false;

    // A row left over from before the table changed is found again by its ID.
    gContacts.remove(1);
    --gNumContacts;
    w.lvContacts->selectRow(4); // Dee, now element 4
    w.ClickContactOnList();
    EXPECT_EQ(gCurrentIndex, 4);
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Dee"));

    // A row whose contact is gone leaves the current contact as it was, not the header record.
    w.lvContacts->selectRow(0); // Zed, removed above
    w.ClickContactOnList();
    EXPECT_EQ(gCurrentIndex, 4);
    EXPECT_EQ(gCurrentContact.KnownAs, QStringLiteral("Dee"));
    EXPECT_EQ(w.lblContactHeading->text(), QStringLiteral("Dee"));
}
