/*
 * Tests the contact card form as a user drives it, using the CardTest fixture and the
 * CardGroupsTest fixture derived from it. Each test builds a contact table with makeTable, sets
 * the global current contact and index, and reaches the card through frmContactCard::instance, the
 * hook or showCard. It then works the card's widgets and checks the global table, the change flag,
 * the audit log and the settings file. Dialogs the card opens, such as the note form, date picker,
 * group editor and message boxes, are answered by handlers queued with onNextModal or by canned
 * prompt answers. The card is one instance that outlives each show, so many tests check that it
 * reloads from the current contact when shown again.
 */
#include "CardFixture.h"
#include "IniFile.h"
#include "StatusPanels.h"
#include "frmPickDate.h"
#include "modCardProgress.h"
#include "modRecordBinding.h"
#include "modSearchState.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace tovik;
using tovik::test::CardTest;
using tovik::test::onNextModal;

namespace {

// Compares column 0 text exactly, so a row named with trailing blanks is found only by its
// untrimmed name. When no row matches it records a non-fatal failure and returns nullptr, so the
// test goes on and reports the missing row.
QTreeWidgetItem* groupItem(frmContactCard& card, const QString& name) {
    for (int i = 0; i < card.lstGroups->topLevelItemCount(); ++i)
        if (card.lstGroups->topLevelItem(i)->text(0) == name) return card.lstGroups->topLevelItem(i);
    ADD_FAILURE() << "no group item " << name.toStdString();
    return nullptr;
}

// The items of the card's group list in order, a ticked one as "[x] name".
QStringList offeredGroups(const frmContactCard& card) {
    QStringList items;
    for (int i = 0; i < card.lstGroups->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = card.lstGroups->topLevelItem(i);
        // Only Qt::Checked gets the "[x] " prefix, and the name is kept unmodified, so a ticked
        // row "Suppliers \t" reads "[x] Suppliers \t" and a greyed row reads as plain.
        items << (item->checkState(0) == Qt::Checked ? QStringLiteral("[x] ") : QString()) + item->text(0);
    }
    return items;
}

// Clicks the centre of tab 2's rectangle on the tab bar, which the tests treat as the Groups tab.
// A real mouse click runs the tab bar's own change path rather than setCurrentIndex.
void clickGroupsTab(frmContactCard& card) {
    QTabBar* tabs = card.tbsOptions->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
}

// Ticks or clears a group as the user does, on the Groups tab.
void clickGroupTick(frmContactCard& card, const QString& name) {
    // The Groups tab is shown first so the list is visible and the click lands on a shown widget;
    // the model row comes from the item's top-level index, in column 0.
    clickGroupsTab(card);
    if (QTreeWidgetItem* item = groupItem(card, name))
        test::userClickCheckBox(card.lstGroups,
                                card.lstGroups->model()->index(card.lstGroups->indexOfTopLevelItem(item), 0));
}

// Reads only the frmContactCard section. An empty result is taken by the tests as the key not
// being written.
QString iniValue(const QString& file, const QString& key) {
    return ReadINI(file, QStringLiteral("frmContactCard"), key);
}

// Sends only a key press, with no release, straight to the given widget through sendEvent. The
// event starts at that widget whatever has focus and, if unhandled, passes up through its parents.
void sendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(to, &press);
}

// Positions are relative to the parent widget. With the 15 twips per pixel that
// LoadRestoresTheStoredPlace implies, x = 8 pixels gives 120 twips.
int twipsX(const QWidget* w) {
    return w->x() * kTwipsPerPixel;
}
int twipsY(const QWidget* w) {
    return w->y() * kTwipsPerPixel;
}

} // namespace

// --- The one instance and its hook ---

TEST_F(CardTest, HookGivesOneLoadedInstanceFilledFromTheWorkingCopy) {
    // Each row gives KnownAs, FirstName and the IsCustomer group list of one contact. The second
    // argument becomes the current index, which here is the second contact.
    makeTable({{"Acme", "Ann", "Customers;"}, {"Bolt", "Bob", ""}}, 2);
    // Only the working copy is edited, not gContacts[2], so the text box shows whether the card
    // fills from gCurrentContact.
    gCurrentContact.KnownAs = QStringLiteral("Bolt edited");
    QWidget* first = gContactCardHook.instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->objectName(), QStringLiteral("frmContactCard"));
    // A second call returns the same pointer: the hook keeps one card.
    EXPECT_EQ(first, gContactCardHook.instance());
    // Reaching the card through the hook loads it without showing it.
    EXPECT_FALSE(first->isVisible());
    auto& card = *qobject_cast<frmContactCard*>(first);
    EXPECT_EQ(card.txtKnownAs->text(), QStringLiteral("Bolt edited"));
    // The title is built from the current index and the contact count; the expected text keeps its
    // double space exactly.
    EXPECT_EQ(card.windowTitle(), QStringLiteral("Record 2 of  2"));
    // The group list holds the groups of the groups file, in file order: no pseudo item, which is no
    // group a contact can join.
    EXPECT_EQ(offeredGroups(card), (QStringList{QStringLiteral("Customers"), QStringLiteral("Customers West"),
                                                QStringLiteral("Suppliers")}));
}

TEST_F(CardTest, NewContactCardShowsTheNewRecordAlsoAfterTheCardWasReachedHidden) {
    makeTable({{"Acme", "Ann", "Customers;"}}, 1);
    // A note written from the main window reaches the card and leaves it loaded with contact 1.
    gContactCardHook.instance();
    writeFile(QStringLiteral("Contacts.lis"), "ID\x1fKnownAs\x1f\r\n");
    QString knownAs, firstName;
    bool customersTicked = true;
    // Runs when AddNewContact opens the card modally. It records what the card shows for the new
    // record, then cancels so the call returns.
    onNextModal([&](QWidget* modal) {
        auto* card = qobject_cast<frmContactCard*>(modal);
        knownAs = card->txtKnownAs->text();
        firstName = card->txtFirstName->text();
        customersTicked = groupItem(*card, QStringLiteral("Customers"))->checkState(0) == Qt::Checked;
        card->cmdCancel->click();
    });
    AddNewContact();
    EXPECT_EQ(knownAs, QStringLiteral("<new contact>"));
    EXPECT_EQ(firstName, QString());
    // The Customers tick left from contact 1's earlier load must be cleared for the blank record.
    EXPECT_FALSE(customersTicked);
    // Cancelling the new record leaves the earlier contact's stored fields as they were.
    EXPECT_EQ(gContacts[1].FirstName, QStringLiteral("Ann"));
}

// --- Save and Close, Cancel, Esc ---

TEST_F(CardTest, SaveAndCloseStoresTheCardIntoTheCurrentElementOnly) {
    makeTenContacts(5);
    // A full copy, so every element other than the edited one can be compared field by field after
    // the save.
    const ContactTable before = gContacts;
    showCard([](frmContactCard& card) {
        card.txtFirstName->setText(QStringLiteral("Edited"));
        card.txtKnownAs->setText(QStringLiteral("Fifth"));
        // A tick set in code, not by a click, is still read back into the group list when saving.
        groupItem(card, QStringLiteral("Suppliers"))->setCheckState(0, Qt::Checked);
        card.cmdSave->click();
    });
    EXPECT_EQ(gContacts[5].FirstName, QStringLiteral("Edited"));
    EXPECT_EQ(gContacts[5].KnownAs, QStringLiteral("Fifth"));
    // The stored group list is each ticked name followed by ';', here just "Suppliers;".
    EXPECT_EQ(gContacts[5].IsCustomer, QStringLiteral("Suppliers;"));
    // Runs from 0 to 10 so the header element 0 and every other contact are checked, not only the
    // neighbours of element 5.
    for (int i = 0; i <= 10; ++i) {
        if (i != 5) {
            EXPECT_EQ(gContacts[i], before[i]) << "element " << i;
        }
    }
    EXPECT_TRUE(gContactsChanged);
    // After the save the working copy matches the stored element.
    EXPECT_EQ(gCurrentContact, gContacts[5]);
    // The audit line names the contact by its KnownAs as edited on the card, not as it was before.
    EXPECT_TRUE(readFile(QStringLiteral("audit.log")).endsWith("updated contact Fifth\r\n"));
    // Save and Close marks the table changed without writing the contacts file.
    EXPECT_FALSE(fileExists(QStringLiteral("Contacts.lis")));
    // The card is unloaded after closing, while existing() still returns the object.
    EXPECT_FALSE(frmContactCard::existing()->isLoaded());
}

// Each of the three ways of closing must drop the same edits, so they share one loop body.
TEST_F(CardTest, CancelEscAndCloseBoxDiscardEveryEdit) {
    const std::vector<std::pair<const char*, std::function<void(frmContactCard&)>>> ways = {
        {"Cancel", [](frmContactCard& c) { c.cmdCancel->click(); }},
        {"Esc", [](frmContactCard& c) { QTest::keyClick(c.txtFirstName, Qt::Key_Escape); }},
        {"close box", [](frmContactCard& c) { c.close(); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        // The table is rebuilt on every pass so one way's result cannot affect the next.
        makeTable({{"Acme", "Ann", "Customers;"}}, 1);
        const ContactRecord before = gContacts[1];
        showCard([&close](frmContactCard& card) {
            card.txtFirstName->setText(QStringLiteral("Changed"));
            groupItem(card, QStringLiteral("Suppliers"))->setCheckState(0, Qt::Checked);
            // A greyed box set in code asks for no note, so nothing modal interrupts the close.
            card.chkHas4Ordered->setCheckState(Qt::PartiallyChecked);
            close(card);
        });
        EXPECT_EQ(gContacts[1], before);
        EXPECT_EQ(gCurrentContact, before);
        EXPECT_FALSE(gContactsChanged);
        // A discarded card writes no audit line, so the log file is never created.
        EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
    }
}

TEST_F(CardTest, SaveWithoutACurrentContactLeavesTheHeaderRecordAlone) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    // Index 0 is the header record of the table, which the card must not store into.
    gCurrentIndex = 0;
    const ContactRecord header = gContacts[0];
    // The one message the save raises is answered OK; the test then checks it was the only one.
    prompts.answer(MsgAnswer::OK);
    showCard([](frmContactCard& card) {
        card.txtFirstName->setText(QStringLiteral("Edited"));
        card.cmdSave->click();
    });
    EXPECT_EQ(gContacts[0], header);
    EXPECT_EQ(gContacts[1].FirstName, QStringLiteral("Ann"));
    EXPECT_FALSE(gContactsChanged);
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_FALSE(fileExists(QStringLiteral("audit.log")));
}

// The Window menu shows the card without waiting; the main window may change the current contact
// meanwhile.
TEST_F(CardTest, CardOpenWithoutWaitingIsStoredIntoTheContactItShows) {
    makeTable({{"Acme", "Ann", ""}, {"Bolt", "Bob", ""}, {"Cole", "Cid", ""}}, 1);
    const ContactTable before = gContacts;
    // Shown without waiting, so the test goes on while the card stays open on contact 1.
    frmContactCard& card = frmContactCard::instance();
    card.show();
    // The main window moves to contact 2 after the card has loaded contact 1. Save must store into
    // the contact the card shows.
    gCurrentIndex = 2;
    gCurrentContact = gContacts[2];
    card.txtMiddleName->setText(QStringLiteral("M"));
    card.cmdSave->click();
    EXPECT_EQ(gContacts[1].MiddleName, QStringLiteral("M"));
    EXPECT_EQ(gContacts[1].ID, before[1].ID);
    EXPECT_EQ(gContacts[2], before[2]);
    // Saving from the card does not move the global current index or working copy back to the
    // saved contact.
    EXPECT_EQ(gCurrentIndex, 2);
    EXPECT_EQ(gCurrentContact, before[2]);
    EXPECT_TRUE(gContactsChanged);
    EXPECT_TRUE(readFile(QStringLiteral("audit.log")).endsWith("updated contact Acme\r\n"));

    // A contact added meanwhile gets a card of its own, not the open card's contact.
    frmContactCard::instance().show();
    EXPECT_EQ(card.txtKnownAs->text(), QStringLiteral("Bolt"));
    // Adds a blank record and makes it current as a new-contact command would, then tells the hook
    // the new KnownAs text.
    ContactRecord added;
    added.ID = QStringLiteral("C202603150009");
    gContacts.append(added);
    gNumContacts = 4;
    gCurrentIndex = 4;
    gCurrentContact = added;
    // The hook switches the open card to the new record, so the card shows the new ID and empty
    // fields.
    gContactCardHook.setKnownAsText(QStringLiteral("<new contact>"));
    EXPECT_EQ(card.lblID->text(), QStringLiteral("C202603150009"));
    EXPECT_EQ(card.txtFirstName->text(), QString());
    EXPECT_EQ(card.txtKnownAs->text(), QStringLiteral("<new contact>"));
    card.cmdCancel->click();
}

TEST_F(CardTest, PositionIsStoredOnlyForANormalWindow) {
    const struct {
        const char* name;
        Qt::WindowState state;
        bool stored;
    } cases[] = {
        {"normal", Qt::WindowNoState, true},
        {"maximised", Qt::WindowMaximized, false},
        {"minimised", Qt::WindowMinimized, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the settings file first means any key found afterwards was written by this
        // close.
        QFile::remove(gIniFile);
        makeTable({{"Acme", "Ann", ""}}, 1);
        showCard([&c](frmContactCard& card) {
            card.setWindowState(c.state);
            card.cmdCancel->click();
        });
        // Width and WindowState are written only when the window is in its normal state; maximised
        // or minimised writes neither.
        EXPECT_EQ(!iniValue(gIniFile, QStringLiteral("Width")).isEmpty(), c.stored);
        EXPECT_EQ(!iniValue(gIniFile, QStringLiteral("WindowState")).isEmpty(), c.stored);
        // Destroys the card so the next case starts from a fresh window with no state carried
        // over.
        frmContactCard::destroyInstance();
    }
}

TEST_F(CardTest, ASettingsFileThatCannotBeWrittenIsReportedOnceAsTheCardCloses) {
    // A folder with the settings file's name makes every key write fail.
    ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("Locked.ini")));
    gIniFile = path(QStringLiteral("Locked.ini")); // a folder: no key can be written to it
    // Both Save and Close and Cancel store the window place, so both must report the failure.
    for (const bool save : {true, false}) {
        SCOPED_TRACE(save ? "Save and Close" : "Cancel");
        makeTable({{"Acme", "Ann", ""}}, 1);
        // Clears earlier messages so each pass counts only its own.
        prompts.records.clear();
        prompts.answer(MsgAnswer::OK);
        showCard([save](frmContactCard& card) {
            card.txtKnownAs->setText(QStringLiteral("Acme Pty"));
            tovik::test::userClick(save ? card.cmdSave : card.cmdCancel);
        });
        // One message per close, even though several keys fail to be written.
        ASSERT_EQ(prompts.records.size(), 1u);
        EXPECT_TRUE(prompts.records[0].text.startsWith(
            QStringLiteral("There was an error writing the settings file '") + gIniFile + QLatin1Char('\'')));
        // The failed settings write does not stop the save: the edit is stored on save and dropped
        // on cancel.
        EXPECT_EQ(gContacts[1].KnownAs, save ? QStringLiteral("Acme Pty") : QStringLiteral("Acme"));
    }
}

TEST_F(CardTest, LoadRestoresTheStoredPlace) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    // Stored sizes and places are in twips.
    writeFile(QStringLiteral("TOVIK.ini"),
              "[frmContactCard]\r\nHeight=7500\r\nWidth=9900\r\nLeft=1500\r\nTop=1200\r\n");
    frmContactCard& card = frmContactCard::instance();
    EXPECT_EQ(card.width() * kTwipsPerPixel, 9900);
    EXPECT_EQ(card.height() * kTwipsPerPixel, 7500);
    // Left 1500 and Top 1200 twips become pixels (100, 80), so 1500 / 100 = 15 twips per pixel
    // here.
    EXPECT_EQ(card.pos(), QPoint(100, 80));
}

// --- What the user types ---

TEST_F(CardTest, TypedTextAndLongValuesAreStoredAsTheyAre) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    // Longer than a line box holds by default (32,767 characters).
    const QString longStreet = QString(40000, QLatin1Char('s')) + QStringLiteral("end");
    // Both the table and the working copy hold the long value, since the card fills from the
    // working copy.
    gContacts[1].workStreet = longStreet;
    gCurrentContact = gContacts[1];
    showCard([](frmContactCard& card) {
        // Typed as a user types, into the box clicked: the first letters of a preset stay what was typed.
        card.activateWindow(); // as the window manager does for the window in front
        ASSERT_TRUE(QTest::qWaitForWindowActive(&card));
        // A click gives focus to the combo box's line edit, so the keys go there as typed.
        test::userClick(card.cmbDear);
        ASSERT_TRUE(card.cmbDear->lineEdit()->hasFocus());
        QTest::keyClicks(card.cmbDear, QStringLiteral("d"));
        QTabBar* tabs = card.tbsOptions->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(5).center()); // "History"
        test::userClick(card.cmbReferredBy);
        QTest::keyClicks(card.cmbReferredBy, QStringLiteral("contact"));
        test::userClick(card.cmdSave);
    });
    EXPECT_EQ(gContacts[1].Salutation, QStringLiteral("d"));
    EXPECT_EQ(gContacts[1].ReferredBy, QStringLiteral("contact"));
    // Lengths are compared first so a failure reports two sizes instead of printing 40,003
    // characters.
    EXPECT_EQ(gContacts[1].workStreet.size(), longStreet.size());
    EXPECT_TRUE(gContacts[1].workStreet == longStreet);
}

// --- Tabs, keys, layout ---

TEST_F(CardTest, TabsShowTheirPanelBesideTheStripAndEveryLoadStartsOnPhone) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    frmContactCard& card = frmContactCard::instance();
    // A fresh load starts on panel 0.
    EXPECT_EQ(card.panelIndex(), 0);
    card.tbsOptions->setCurrentIndex(4);
    EXPECT_EQ(card.panelIndex(), 4);
    // There are seven panels, and only the chosen tab's panel is visible.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(card.picOptions[i]->isVisibleTo(&card), i == 4) << "panel " << i;
    // The shown panel sits 120 twips right of and 465 twips below the tab strip's corner.
    EXPECT_EQ(twipsX(card.picOptions[4]), twipsX(card.tbsOptions) + 120);
    EXPECT_EQ(twipsY(card.picOptions[4]), twipsY(card.tbsOptions) + 465);

    // Panel 0 chosen again sits at the same place; choosing the tab shown changes nothing.
    card.picOptions[0]->move(0, 0);
    card.tbsOptions->setCurrentIndex(0);
    EXPECT_EQ(twipsX(card.picOptions[0]), twipsX(card.tbsOptions) + 120);
    EXPECT_EQ(twipsY(card.picOptions[0]), twipsY(card.tbsOptions) + 465);
    card.picOptions[0]->move(0, 0);
    // Calling the click handler for the tab already shown leaves the panel where it was moved.
    card.tbsOptions_Click();
    EXPECT_EQ(card.picOptions[0]->pos(), QPoint(0, 0));

    // Leaves the card on the last tab and cancels, then reloads it through instance().
    card.tbsOptions->setCurrentIndex(6);
    card.cmdCancel->click();
    frmContactCard::instance();
    // The reload resets both the panel index and the strip to the first tab.
    EXPECT_EQ(card.panelIndex(), 0);
    EXPECT_EQ(card.tbsOptions->currentIndex(), 0);
    EXPECT_TRUE(card.picOptions[0]->isVisibleTo(&card));
    EXPECT_FALSE(card.picOptions[6]->isVisibleTo(&card));
}

TEST_F(CardTest, CtrlTabSelectsTheNextTabAndWrapsOnlyWithCtrlAlone) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    frmContactCard& card = frmContactCard::instance();
    card.tbsOptions->setCurrentIndex(6);
    // Ctrl+Shift+Tab, Ctrl+Alt+Tab and a plain Tab leave the tab unchanged.
    sendKey(card.txtComments, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    sendKey(card.txtComments, Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
    sendKey(card.txtComments, Qt::Key_Tab, Qt::NoModifier);
    EXPECT_EQ(card.tbsOptions->currentIndex(), 6);
    // Ctrl alone from the last of the seven tabs wraps to tab 0.
    sendKey(card.txtComments, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(card.tbsOptions->currentIndex(), 0);
    EXPECT_EQ(card.panelIndex(), 0);
    // One stroke moves one tab, also when it passes up through the parents of a line box.
    sendKey(card.txtKnownAs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(card.tbsOptions->currentIndex(), 1);
}

TEST_F(CardTest, ResizeRulesFollowTheWindowAboveTheMinimumWidth) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    frmContactCard& card = frmContactCard::instance();
    card.resize(800, 600);
    // Form_Resize is called directly after resize so the layout runs now, not when the event
    // arrives.
    card.Form_Resize();
    // Inner size in twips, for example 800 × 15 = 12000 when a pixel is 15 twips.
    const int iw = 800 * kTwipsPerPixel, ih = 600 * kTwipsPerPixel;
    // Sizes are whole pixels, so a result within one pixel's twips is accepted.
    const auto near = [](int actual, int expected) { return std::abs(actual - expected) <= kTwipsPerPixel; };
    // The strip fills the window less its left offset and a 150 twip right margin, and its top
    // offset and a 400 twip bottom margin.
    EXPECT_TRUE(near(card.tbsOptions->width() * kTwipsPerPixel, iw - twipsX(card.tbsOptions) - 150));
    EXPECT_TRUE(near(card.tbsOptions->height() * kTwipsPerPixel, ih - twipsY(card.tbsOptions) - 400));
    // Panels 0 to 5 follow the window with margins of 250 and 500 twips; panel 6 is checked apart
    // because it keeps its own size.
    for (int i = 0; i <= 5; ++i) {
        EXPECT_TRUE(
            near(card.picOptions[i]->width() * kTwipsPerPixel, iw - twipsX(card.picOptions[i]) - 250));
        EXPECT_TRUE(
            near(card.picOptions[i]->height() * kTwipsPerPixel, ih - twipsY(card.picOptions[i]) - 500));
    }
    const QSize personal = card.picOptions[6]->size();
    EXPECT_LT(personal.width(), card.picOptions[5]->width());
    QWidget* groupsPanel = card.picOptions[2];
    // The Groups panel's two lists are sized inside the panel with a 50 twip margin: the members
    // list by width, the group list by height.
    EXPECT_TRUE(near(card.lstOtherContactsInGroup->width() * kTwipsPerPixel,
                     groupsPanel->width() * kTwipsPerPixel - twipsX(card.lstOtherContactsInGroup) - 50));
    EXPECT_TRUE(near(card.lstGroups->height() * kTwipsPerPixel,
                     groupsPanel->height() * kTwipsPerPixel - twipsY(card.lstGroups) - 50));

    // Narrower than 6885 twips of inner width: the layout stays.
    const QSize strip = card.tbsOptions->size();
    // 6870 twips is under the 6885 minimum inner width, so Form_Resize leaves the strip as it was.
    card.resize(6870 / kTwipsPerPixel, 500);
    card.Form_Resize();
    EXPECT_EQ(card.tbsOptions->size(), strip);
    // Growing past the minimum again widens the strip, while panel 6 keeps its size.
    card.resize(900, 650);
    card.Form_Resize();
    EXPECT_GT(card.tbsOptions->width(), strip.width());
    EXPECT_EQ(card.picOptions[6]->size(), personal);
}

// --- Sales-progress check boxes ---

TEST_F(CardTest, FillingTheCardWithSetFlagsOpensNoNote) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    // Both " 1" and "Y" are read as set flags.
    gCurrentContact.Has2AskedForQuote = QStringLiteral(" 1");
    gCurrentContact.Has8IsHappyWithProduct = QStringLiteral("Y");
    // ModalWatch records every modal window opened while it lives.
    test::ModalWatch watch;
    frmContactCard& card = frmContactCard::instance();
    // Filling the card in code ticks the boxes without opening a note.
    DisplayContact(&card, gCurrentContact);
    EXPECT_TRUE(watch.opened.isEmpty()) << watch.opened.join(',').toStdString();
    EXPECT_TRUE(card.chkHas2AskedForQuote->isChecked());
    EXPECT_TRUE(card.chkHas8IsHappyWithProduct->isChecked());
}

TEST_F(CardTest, SettingABoxAsksForItsNoteEveryTime) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    frmContactCard& card = frmContactCard::instance();
    // Each box with the note text it presets; the trailing blanks are part of the expected text
    // and are compared exactly.
    const struct {
        QCheckBox* box;
        const char* note;
    } boxes[] = {
        {card.chkHas1BeenContacted, "Has been Contacted "},
        {card.chkHas2AskedForQuote, "Has Asked for Quote"},
        {card.chkHas3BeenSentAQuote, "Sent Quote"},
        {card.chkHas4Ordered, "Has ordered product "},
        {card.chkHas5BeenSentProduct, "Has been Sent Product "},
        {card.chkHas6PaidForProduct, "Has Paid for product "},
        {card.chkHas7FoundBugInProduct, "Has found bug in product "},
        {card.chkHas8IsHappyWithProduct, "Is happy with product  "},
        {card.chkHas9BeenAskedForReferrals, "Asked for referrals "},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(b.note);
        // Two rounds, so the note is asked for on every setting, not only the first.
        for (int round = 0; round < 2; ++round) {
            QString preset;
            // Takes the preset text from the note form and cancels it.
            onNextModal([&preset](QWidget* modal) {
                auto* note = qobject_cast<frmContactAddNote*>(modal);
                ASSERT_NE(note, nullptr);
                preset = note->txtDetails->toPlainText();
                note->CancelButton->click();
            });
            b.box->click();
            EXPECT_EQ(preset, QString::fromLatin1(b.note));
            // A cancelled note does not clear the tick.
            EXPECT_TRUE(b.box->isChecked());
            // Clearing or greying a box asks nothing.
            test::ModalWatch watch;
            // Clearing by click, greying, unchecking and turning off tristate open nothing modal.
            b.box->click();
            b.box->setCheckState(Qt::PartiallyChecked);
            b.box->setCheckState(Qt::Unchecked);
            b.box->setTristate(false);
            EXPECT_TRUE(watch.opened.isEmpty());
        }
    }
}

TEST_F(CardTest, CancelledNoteStillStoresTheFlagAtSave) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    showCard([](frmContactCard& card) {
        onNextModal([](QWidget* modal) { qobject_cast<frmContactAddNote*>(modal)->CancelButton->click(); });
        card.chkHas4Ordered->click();
        card.cmdSave->click();
    });
    // The flag is stored as " 1" even though the note was cancelled.
    EXPECT_EQ(gContacts[1].Has4Ordered, QStringLiteral(" 1"));
    // A cancelled note leaves the last date empty and adds no note line to the audit log.
    EXPECT_EQ(gContacts[1].LastDate, QString());
    EXPECT_FALSE(readFile(QStringLiteral("audit.log")).contains("note"));
}

TEST_F(CardTest, AcceptedNoteShowsOnTheOpenCardAndIsSavedWithIt) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    gHistoryTypeFile = path(QStringLiteral("history.txt"));
    // The history types file's first line, Phone, becomes the "(Phone) " prefix of the accepted
    // note.
    writeFile(QStringLiteral("history.txt"), "Phone\r\nemail\r\n");
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), programDir.path(), gIniFile);
    QString lastNote;
    showCard([&lastNote](frmContactCard& card) {
        onNextModal([](QWidget* modal) { qobject_cast<frmContactAddNote*>(modal)->OKButton->click(); });
        card.chkHas1BeenContacted->click();
        // Read while the card is still open, so the note is shown on the card before any save.
        lastNote = card.txtLastProductID->toPlainText();
        EXPECT_FALSE(card.lblLastDate->text().isEmpty());
        card.cmdSave->click();
    });
    EXPECT_EQ(lastNote, QStringLiteral("(Phone) Has been Contacted "));
    EXPECT_EQ(gContacts[1].Has1BeenContacted, QStringLiteral(" 1"));
    // The note text shown on the card is saved as the last product text.
    EXPECT_EQ(gContacts[1].LastProductID, lastNote);
    EXPECT_TRUE(gContacts[1].LastDate.startsWith(QStringLiteral("2026-03-15")));
}

// --- Date labels ---

TEST_F(CardTest, DateLabelOpensThePickerBesideTheCardAndTakesItsAnswer) {
    makeTable({{"Acme", "Ann", ""}}, 1);
    gCurrentContact.LastDate = QStringLiteral("2005-07-14");
    frmContactCard& card = frmContactCard::instance();
    // The card is placed at 1500 and 2100 twips.
    card.move(1500 / kTwipsPerPixel, 2100 / kTwipsPerPixel);
    const int labelTop = twipsY(card.lblLastDate);
    // The picker's left is the card's left plus 500: 1500 + 500 = 2000.
    EXPECT_EQ(DatePickerLeft(&card), 2000);
    // The picker's top is the card's top plus 300 plus the label's top within the card.
    EXPECT_EQ(DatePickerTop(&card, card.lblLastDate), 2100 + 300 + labelTop);

    QDate shownOn;
    QPoint pickerAt;
    onNextModal([&](QWidget* modal) {
        auto* picker = qobject_cast<frmPickDate*>(modal);
        ASSERT_NE(picker, nullptr);
        // The picker opens on the date the label shows.
        shownOn = picker->mv->selectedDate();
        pickerAt = picker->pos();
        picker->mv->setSelectedDate(QDate(2006, 3, 2));
        picker->cmdOK_Click();
    });
    card.lblLastDate_Click();
    EXPECT_EQ(shownOn, QDate(2005, 7, 14));
    // The picker is moved to those twip values divided into pixels; 2400 is 2100 + 300.
    EXPECT_EQ(pickerAt, QPoint(2000 / kTwipsPerPixel, (2400 + labelTop) / kTwipsPerPixel));
    EXPECT_EQ(card.lblLastDate->text(), QStringLiteral("2006-03-02"));

    // Cancel keeps the text; "Dont Use Date" empties it, and Save and Close empties the field.
    onNextModal([](QWidget* modal) { qobject_cast<frmPickDate*>(modal)->cmdNone_Click(); });
    QTest::mouseClick(card.lblLastDate, Qt::LeftButton);
    EXPECT_EQ(card.lblLastDate->text(), QStringLiteral("2006-03-02"));
    onNextModal([](QWidget* modal) { qobject_cast<frmPickDate*>(modal)->cmdUseNone_Click(); });
    QTest::mouseClick(card.lblLastDate, Qt::LeftButton);
    EXPECT_EQ(card.lblLastDate->text(), QString());
    // Sets the stored field again so the save is seen to empty it from the blank label.
    gContacts[1].LastDate = QStringLiteral("2005-07-14");
    card.cmdSave_Click();
    EXPECT_EQ(gContacts[1].LastDate, QString());
}

// --- Groups tab ---

class CardGroupsTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // Four contacts with element 4 current. "customers;" differs only in case, and the third
        // contact has no KnownAs.
        makeTable({{"Joanne", "Joanne", "Suppliers;"},
                   {"Ann", "Ann", "customers;"},
                   {"", "Westy", "Customers West;"},
                   {"Bolt", "Bob", "Suppliers;"}},
                  4);
    }
    // Stands in for the main window, whose search result widgets the double-click tests inspect.
    test::FakeMainWindow main;
};

TEST_F(CardGroupsTest, ClickingAGroupListsItsMembersInAnyCase) {
    frmContactCard& card = frmContactCard::instance();
    card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Customers")));
    // Selecting an item in code is followed by a direct call to the click handler.
    card.lstGroups_Click();
    QStringList members;
    for (int i = 0; i < card.lstOtherContactsInGroup->count(); ++i)
        members << card.lstOtherContactsInGroup->item(i)->text();
    // "customers;" matches Customers regardless of case, and "Customers West" is not a member
    // because the whole name must match. The contact with no KnownAs is listed by first name.
    EXPECT_EQ(members, (QStringList{QStringLiteral("Ann"), QStringLiteral("Westy")}));
    // The heading shows the member count before the group name.
    EXPECT_EQ(card.lblHeading_27->text(), QStringLiteral(" 2 Contacts in Customers"));
}

TEST_F(CardGroupsTest, DoubleClickingAGroupFillsTheMainWindowsResults) {
    frmContactCard& card = frmContactCard::instance();
    card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Suppliers")));
    // A double-click lists the group's members in the main window's results and shows the results
    // frame.
    card.lstGroups_DblClick();
    EXPECT_TRUE(main.frameSearchResults->isVisibleTo(main.window.get()));
    ASSERT_EQ(main.cmbSearchResults->count(), 2);
    EXPECT_EQ(main.cmbSearchResults->currentText(), QStringLiteral("Bolt"));
    EXPECT_EQ(main.lblSearchResults->text(), QStringLiteral(" 2 of  2 in group 'Suppliers'"));
    EXPECT_EQ(StatusPanelText(main.window.get(), 3),
              QStringLiteral(" Viewing Contacts from Group 'Suppliers'"));
    // The current contact stays element 4, the one the results combo shows.
    EXPECT_EQ(gCurrentIndex, 4);
    // The filling flag is cleared again once the results are in.
    EXPECT_FALSE(gFillingSearchResults);
    // The search marks stay as they were.
    EXPECT_EQ(gContacts[1].IsSearchResult, QString());
}

// A text editor left blanks after names in the groups file: the Groups tab ticks the contact's groups,
// lists their members and shows them in the main window by the trimmed names, and Save stores those.
TEST_F(CardGroupsTest, GroupNamesWithTrailingBlanksAreTheGroupsOfTheTrimmedNames) {
    // Blanks and a tab trail two names, as a text editor may leave them.
    writeFile(QStringLiteral("Groups.txt"), "Customers   \r\nCustomers West\r\nSuppliers \t\r\n");
    showCard([this](frmContactCard& card) { // Bolt: Suppliers
        // Rows keep the file's spelling while the contact's stored "Suppliers;" ticks the trimmed
        // match.
        EXPECT_EQ(offeredGroups(card),
                  (QStringList{QStringLiteral("Customers   "), QStringLiteral("Customers West"),
                               QStringLiteral("[x] Suppliers \t")}));
        clickGroupsTab(card);
        const QRect suppliers =
            card.lstGroups->visualItemRect(groupItem(card, QStringLiteral("Suppliers \t")));
        // A real click on the row inside the viewport, rather than a handler call.
        QTest::mouseClick(card.lstGroups->viewport(), Qt::LeftButton, {}, suppliers.center());
        QStringList members;
        for (int i = 0; i < card.lstOtherContactsInGroup->count(); ++i)
            members << card.lstOtherContactsInGroup->item(i)->text();
        // Members are found by the trimmed name, so both contacts in Suppliers are listed.
        EXPECT_EQ(members, (QStringList{QStringLiteral("Joanne"), QStringLiteral("Bolt")}));
        EXPECT_EQ(card.lblHeading_27->text(), QStringLiteral(" 2 Contacts in Suppliers"));
        QTest::mouseDClick(card.lstGroups->viewport(), Qt::LeftButton, {}, suppliers.center());
        EXPECT_EQ(main.lblSearchResults->text(), QStringLiteral(" 2 of  2 in group 'Suppliers'"));
        EXPECT_EQ(main.cmbSearchResults->count(), 2);

        // The untrimmed row is ticked; the save stores it trimmed.
        clickGroupTick(card, QStringLiteral("Customers   "));
        test::userClick(card.cmdSave);
    });
    // Ticked groups are stored trimmed, in the file's order, each followed by ';'.
    EXPECT_EQ(gContacts[4].IsCustomer, QStringLiteral("Customers;Suppliers;"));
}

// A group named twice in the groups file (the first start writes Resources twice), or in spellings
// equal once trimmed, is one row of the Groups tab, ticked once. Save and Close with nothing changed
// leaves the contact as stored, its group list as written (a group it names twice too), with no audit
// line and nothing to save; a changed tick writes each group once.
TEST_F(CardTest, AGroupNamedTwiceIsOneRowAndAnUnchangedSaveKeepsTheContact) {
    const struct {
        const char* file;
        const char* groupList;
        QStringList offered;
        const char* tick; // clicked before Save and Close, or none
        // Expected stored list: unchanged rows keep the contact's list as written, separators and
        // doubles included. A changed tick writes each group once, the file's groups first and
        // then groups the file does not list.
        const char* saved;
    } rows[] = {
        {"Resources\r\nFriends\r\nResources\r\n",
         "Friends,Resources",
         {"[x] Resources", "[x] Friends"},
         nullptr,
         "Friends,Resources"},
        {"Friends\r\nFriends \r\nVIP\r\nVIP   \r\n",
         "Friends;Friends ;",
         {"[x] Friends", "VIP"},
         nullptr,
         "Friends;Friends ;"},
        {"VIP   \r\nVIP\r\nCustomers\r\n",
         "VIP;Old;Old ;",
         {"[x] VIP   ", "Customers"},
         nullptr,
         "VIP;Old;Old ;"},
        {"VIP   \r\nVIP\r\nCustomers\r\n",
         "VIP;VIP ;Old;Old ;",
         {"[x] VIP   ", "Customers"},
         "Customers",
         "VIP;Customers;Old;"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.groupList);
        writeFile(QStringLiteral("Groups.txt"), row.file);
        // Removed on each pass so the audit check sees only this row's save.
        QFile::remove(path(QStringLiteral("audit.log")));
        makeTable({{"Acme", "Ann", row.groupList}}, 1);
        // Flags as older files and the samples hold them; the card shows them as ticks.
        gContacts[1].Has1BeenContacted = QStringLiteral("Y");
        gContacts[1].Has2AskedForQuote = QStringLiteral("1");
        gCurrentContact = gContacts[1];
        // Cleared so only this row's save can set the change flag.
        gContactsChanged = false;
        const ContactRecord before = gContacts[1];
        QStringList offered;
        showCard([&](frmContactCard& card) {
            clickGroupsTab(card);
            offered = offeredGroups(card);
            if (row.tick) clickGroupTick(card, QString::fromUtf8(row.tick));
            test::userClick(card.cmdSave);
        });
        EXPECT_EQ(offered, row.offered);
        EXPECT_EQ(gContacts[1].IsCustomer, QString::fromUtf8(row.saved));
        // The table is marked changed and an audit line written only when a tick was changed.
        EXPECT_EQ(gContactsChanged, row.tick != nullptr);
        EXPECT_EQ(readFile(QStringLiteral("audit.log")).contains("updated contact Acme"),
                  row.tick != nullptr);
        if (!row.tick) {
            EXPECT_EQ(gContacts[1], before);
            EXPECT_EQ(gCurrentContact, before);
        }
    }
}

TEST_F(CardGroupsTest, DoubleClickingAnEmptyGroupSaysSoAndHidesTheResults) {
    // Golf Club is named in the file, but no contact belongs to it.
    writeFile(QStringLiteral("Groups.txt"), "Customers\r\nGolf Club\r\n");
    frmContactCard& card = frmContactCard::instance();
    // The frame is made visible first so hiding it can be seen.
    main.frameSearchResults->setVisible(true);
    prompts.answer(MsgAnswer::OK);
    card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Golf Club")));
    card.lstGroups_DblClick();
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("No contacts in the group Golf Club"));
    // The message offers an OK button alone.
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_FALSE(main.frameSearchResults->isVisibleTo(main.window.get()));
    // The status panel is blanked to a single space.
    EXPECT_EQ(StatusPanelText(main.window.get(), 2), QStringLiteral(" "));
}

TEST_F(CardGroupsTest, DoubleClickingAMemberOpensThatMemberNotAContactHoldingItsName) {
    const ContactTable before = gContacts;
    showCard([](frmContactCard& card) {
        card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Customers")));
        card.lstGroups_Click();
        // A lookup matching KnownAs by contained letters would pick element 1 instead of element
        // 2.
        card.lstOtherContactsInGroup->setCurrentRow(0); // "Ann"; "Joanne" holds the same letters
        card.lstOtherContactsInGroup_DblClick();
        // Double-clicking a member makes it the current contact and loads it on the card.
        EXPECT_EQ(gCurrentIndex, 2);
        EXPECT_EQ(card.txtKnownAs->text(), QStringLiteral("Ann"));
        EXPECT_EQ(groupItem(card, QStringLiteral("Customers"))->isSelected(), true);
        // The heading changes to "Other Contacts in …" while the list keeps both members.
        EXPECT_EQ(card.lblHeading_27->text(), QStringLiteral("Other Contacts in Customers"));
        EXPECT_EQ(card.lstOtherContactsInGroup->count(), 2);
        card.txtFirstName->setText(QStringLiteral("Edited"));
        card.cmdCancel->click();
    });
    // Cancel keeps both contacts (listing members only marks them) and goes back to the contact the
    // card was opened on.
    for (int i : {2, 4}) {
        ContactRecord now = gContacts[i];
        // IsCurrent is copied across so only the other fields are compared.
        now.IsCurrent = before[i].IsCurrent;
        EXPECT_EQ(now, before[i]) << "element " << i;
    }
    EXPECT_EQ(gCurrentIndex, 4);

    showCard([](frmContactCard& card) {
        card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Customers")));
        card.lstGroups_Click();
        // Row 1 is the contact with no KnownAs, which the list shows by its first name.
        card.lstOtherContactsInGroup->setCurrentRow(1); // "Westy", listed by first name
        card.lstOtherContactsInGroup_DblClick();
        card.txtMiddleName->setText(QStringLiteral("M"));
        card.cmdSave->click();
    });
    // The save goes into the member switched to, element 3, and it stays current; element 4 is
    // untouched.
    EXPECT_EQ(gCurrentIndex, 3);
    EXPECT_EQ(gContacts[3].MiddleName, QStringLiteral("M"));
    EXPECT_EQ(gContacts[4].MiddleName, QString());
    EXPECT_EQ(gCurrentContact, gContacts[3]);
}

TEST_F(CardGroupsTest, CancelAfterAMemberGoesBackToTheContactACardOpenWithoutWaitingShowed) {
    // The card is opened without waiting on element 1.
    gCurrentIndex = 1;
    gCurrentContact = gContacts[1];
    frmContactCard& card = frmContactCard::instance();
    card.show();
    card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Customers")));
    card.lstGroups_Click();
    card.lstOtherContactsInGroup->setCurrentRow(0);
    card.lstOtherContactsInGroup_DblClick();
    EXPECT_EQ(gCurrentIndex, 2);
    card.cmdCancel->click();
    // Cancel goes back to the contact the card showed when opened, not to the member switched to.
    EXPECT_EQ(gCurrentIndex, 1);
}

TEST_F(CardGroupsTest, MemberThatNoLongerExistsKeepsTheContactShown) {
    frmContactCard& card = frmContactCard::instance();
    card.lstGroups->setCurrentItem(groupItem(card, QStringLiteral("Customers")));
    // A row naming no contact in the table.
    card.lstOtherContactsInGroup->addItem(QStringLiteral("Nobody"));
    card.lstOtherContactsInGroup->setCurrentRow(0);
    card.lstOtherContactsInGroup_DblClick();
    // The lookup fails, so the card keeps element 4 shown and beeps once.
    EXPECT_EQ(gCurrentIndex, 4);
    EXPECT_EQ(card.txtKnownAs->text(), QStringLiteral("Bolt"));
    EXPECT_EQ(beeps, 1);
}

TEST_F(CardGroupsTest, EditGroupsReloadsTheListAndDropsUnsavedTicks) {
    frmContactCard& card = frmContactCard::instance();
    // A tick set only on the card, not stored.
    groupItem(card, QStringLiteral("Customers"))->setCheckState(0, Qt::Checked);
    writeFile(QStringLiteral("Groups.txt"), "Customers\r\nSuppliers\r\nFriends\r\n");
    // The group editor is closed at once; the card reloads the list from the rewritten file
    // anyway.
    onNextModal([](QWidget* modal) { modal->close(); });
    card.cmdEditGroup_Click();
    // Three rows now. Ticks come from the contact's stored "Suppliers;", so the unsaved Customers
    // tick is gone.
    EXPECT_EQ(card.lstGroups->topLevelItemCount(), 3);
    EXPECT_EQ(groupItem(card, QStringLiteral("Customers"))->checkState(0), Qt::Unchecked);
    EXPECT_EQ(groupItem(card, QStringLiteral("Suppliers"))->checkState(0), Qt::Checked);
    EXPECT_EQ(groupItem(card, QStringLiteral("Friends"))->checkState(0), Qt::Unchecked);
}

// A card loaded earlier (a note added from the main window reaches it without showing it, the Window
// menu shows it without waiting) offers the groups file as it is when it is shown for a contact, with
// that contact's groups ticked, so a group deleted meanwhile cannot be ticked back onto it.
TEST_F(CardGroupsTest, ACardLoadedEarlierOffersTheGroupsFileAsItIsWhenShown) {
    gHistoryTypeFile = path(QStringLiteral("history.txt"));
    writeFile(QStringLiteral("history.txt"), "Phone\r\n");
    WriteINI(QStringLiteral("diary"), QStringLiteral("dataPath"), programDir.path(), gIniFile);
    using Act = std::function<void(frmContactCard&)>;
    const struct {
        // Three ways of showing a card that was loaded before the groups file changed.
        const char* way;
        bool shownBefore; // the Window menu shows the card before the groups change
        std::function<void(const Act&)> show;
    } ways[] = {
        {"modal", false, [this](const Act& act) { showCard(act); }},
        {"Window menu", false,
         [](const Act& act) {
             frmContactCard& card = frmContactCard::instance();
             card.show();
             act(card);
         }},
        {"modal, on the card the Window menu shows", true,
         [this](const Act& act) {
             // The card is shown already: the modal show opens no new window, so act runs in its loop.
             QTimer::singleShot(0, [act] { act(frmContactCard::instance()); });
             gContactCardHook.showModal();
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        writeFile(QStringLiteral("Groups.txt"), "Customers\r\nCustomers West\r\nSuppliers\r\n");
        // No search results are shown before the groups change.
        gSearchResultsShown = nullptr;
        // The contact's group is missing from the file so far, so no loaded card can offer or tick
        // it.
        gContacts[4].IsCustomer = QStringLiteral("Friends;"); // Bolt: a group the file does not list yet
        gCurrentContact = gContacts[4];
        if (w.shownBefore) {
            frmContactCard::instance().show();
        } else {
            // The note loads the card without showing it.
            onNextModal([&w](QWidget* modal) {
                auto* note = qobject_cast<frmContactAddNote*>(modal);
                // Accepting a note loads the card without showing it.
                note->txtDetails->setPlainText(QString::fromLatin1(w.way));
                test::userClick(note->OKButton);
            });
            frmContactAddNote::showModal();
            QCoreApplication::processEvents(); // back in the event loop, as after every command
            ASSERT_TRUE(frmContactCard::instance().isHidden());
        }
        // A card loaded now must not offer Friends, since the file does not list it yet.
        ASSERT_FALSE(offeredGroups(frmContactCard::instance()).contains(QStringLiteral("[x] Friends")));

        // Then the groups change, and a search shows results.
        writeFile(QStringLiteral("Groups.txt"), "<All Groups>\r\nCustomers\r\nFriends\r\n");
        gSearchResultsShown = [] { return true; };
        QStringList offered;
        w.show([&offered](frmContactCard& card) {
            offered = offeredGroups(card);
            clickGroupTick(card, QStringLiteral("Customers"));
            test::userClick(card.cmdSave);
        });
        // The list offered is the file as it is when shown, without the pseudo item, with Friends
        // ticked from the contact's groups.
        EXPECT_EQ(offered, (QStringList{QStringLiteral("Customers"), QStringLiteral("[x] Friends")}));
        // The new tick and the kept Friends are both stored, in file order.
        EXPECT_EQ(gContacts[4].IsCustomer, QStringLiteral("Customers;Friends;"));
        ASSERT_NE(frmContactCard::existing(), nullptr);
        // After Save and Close the card still exists but is hidden.
        EXPECT_TRUE(frmContactCard::existing()->isHidden());
    }
}

// The card the Window menu shows stays on its contact while the main window moves on: Edit Groups
// ticks the groups of the contact the card shows, which Save and Close stores them into.
TEST_F(CardGroupsTest, EditGroupsTicksTheContactTheCardShowsAfterTheMainWindowMovedOn) {
    gCurrentIndex = 1; // Joanne: Suppliers
    gCurrentContact = gContacts[1];
    const ContactTable before = gContacts;
    frmContactCard& card = frmContactCard::instance();
    card.show();
    // The main window moves on to element 3 while the card still shows element 1.
    gCurrentIndex = 3; // Westy: Customers West
    gCurrentContact = gContacts[3];
    clickGroupsTab(card);
    onNextModal(
        [](QWidget* modal) { test::userClick(test::control<QPushButton>(modal, QStringLiteral("cmdOK"))); });
    test::userClick(card.cmdEditGroup);
    // Only Suppliers is ticked, from element 1's groups, not Customers West from element 3.
    EXPECT_EQ(offeredGroups(card), (QStringList{QStringLiteral("Customers"), QStringLiteral("Customers West"),
                                                QStringLiteral("[x] Suppliers")}));
    test::userClick(card.cmdSave);
    EXPECT_EQ(gContacts[1].IsCustomer, QStringLiteral("Suppliers;"));
    // Element 3 is left exactly as it was.
    EXPECT_EQ(gContacts[3], before[3]);
}

// The card that loads as it opens has read the groups file once: one box when it cannot be read.
TEST_F(CardGroupsTest, AGroupsFileThatCannotBeReadIsToldOnceAsTheCardOpens) {
    // With the groups file gone, loading the card cannot read it.
    ASSERT_TRUE(QFile::remove(path(QStringLiteral("Groups.txt"))));
    prompts.answer(MsgAnswer::OK);
    showCard([](frmContactCard& card) { test::userClick(card.cmdCancel); });
    // Exactly one message, even though the card both loads and is shown.
    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_TRUE(prompts.records[0].text.startsWith(
        QStringLiteral("There was a problem loading the file containing the group details")));
}
