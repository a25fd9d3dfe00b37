// Every window of both programs, at the size it first opens in (the main window also at its least
// size), shows each of its controls whole and uncovered, with a caption that fits in the font it is
// drawn in.
#include "TestPlatform.h"
#include "cLog.h"
#include "frmCallStatus.h"
#include "frmChooseContactFields.h"
#include "frmContactAddNote.h"
#include "frmContactCard.h"
#include "frmContactGroups.h"
#include "frmContactHistory.h"
#include "frmContactsSplash.h"
#include "frmGroups.h"
#include "frmLogin.h"
#include "frmMain.h"
#include "frmMainContacts.h"
#include "frmMsgBox.h"
#include "frmPhoneCall.h"
#include "frmPickDate.h"
#include "frmPrintPreview.h"
#include "frmWait.h"
#include "frmZelmoShowCase.h"
#include "modConfig.h"
#include "modContacts.h"
#include "modDiaryFiles.h"
#include "modDisplaySettings.h"
#include "modEmail.h"
#include "modFirstRun.h"
#include "modLog.h"
#include "modTOVIK.h"
#include "StatusPanels.h"
#include "modRecordBinding.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QProgressBar>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QListWidget>
#include <QWindow>
#include <memory>

namespace tovik::test {
namespace {

// What a user reads or presses: the widgets that are checked, each as a whole.
bool isControl(const QWidget* w) {
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QCalendarWidget*>(w);
}

// A part of another control (the box of a combo box, the header of a list) belongs to that control.
bool partOfAControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (isControl(p) && !qobject_cast<const QGroupBox*>(p)) return true;
    return false;
}

// The problems of the window's shown controls, one line each.
QStringList problemsOf(QWidget* window, const QString& what) {
    QStringList problems;
    window->show();
    QApplication::processEvents();
    // To look at what was checked: every window is saved as a picture in the folder named here.
    if (const QString folder = qEnvironmentVariable("TOVIK_LAYOUT_SHOTS"); !folder.isEmpty())
        window->grab().save(folder + QLatin1Char('/') +
                            QString(what).replace(QLatin1Char(' '), QLatin1Char('_')) +
                            QStringLiteral(".png"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !isControl(w) || partOfAControl(w, window)) continue;
        const QString where = what + QStringLiteral(": ") +
                              QString::fromLatin1(w->metaObject()->className()) + QStringLiteral(" '") +
                              w->objectName() + QStringLiteral("' ");
        if (const QString why = whatBlocks(w); !why.isEmpty()) problems.append(where + why);
        if (const QString why = captionOverflow(w); !why.isEmpty()) problems.append(where + why);
    }
    return problems;
}

class DesignSizes : public TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral(".settings")));
        resetRun();
    }
    void TearDown() override {
        resetRun();
        TovikTest::TearDown();
    }
    void resetRun() {
        frmContactCard::destroyInstance();
        frmContactAddNote::unload();
        frmCallStatus::unloadInstance();
        delete frmPhoneCall::instance();
        UnloadStartUp();
        delete gMainForm;
        gMainForm = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPrevInstance(false);
        ResetContactTable();
        ResetContactSettings();
        ResetDiaryPaths();
        gIniFile.clear();
        gLog = cLog();
    }
    void check(QWidget* window, const QString& what) { problems += problemsOf(window, what); }

    QStringList problems;
};

TEST_F(DesignSizes, EveryControlOfEveryWindowIsWholeUncoveredAndReadable) {
    // TOVIK's first run: the settings, the sample contacts, the splash window and the main window.
    Main();
    frmMainContacts* main = MainContacts();
    ASSERT_NE(main, nullptr);
    if (frmContactsSplash* splash = frmContactsSplash::instance()) check(splash, QStringLiteral("splash"));
    // The main window has no first-run size of its own: it opens at its design size.
    main->resize(TwipsToPixels(13050), TwipsToPixels(7800) + main->menuBar()->sizeHint().height());
    check(main, QStringLiteral("main window"));
    // Made as small as it goes, it still shows the top row, the letter strip and the status bar whole;
    // the desktop resizes it, and without a window manager nothing else keeps it at its least size.
    const QSize designSize = main->size();
    main->windowHandle()->resize(1, 1);
    QApplication::processEvents();
    EXPECT_EQ(main->size(), main->minimumSize()) << "the main window has a least size";
    check(main, QStringLiteral("main window at its least size"));
    main->resize(designSize);
    frmContactsSplash::mnuHelpAbout_Click();
    if (frmContactsSplash* about = frmContactsSplash::instance()) check(about, QStringLiteral("about box"));

    frmContactCard& card = frmContactCard::instance();
    EXPECT_EQ(card.size(), QSize(TwipsToPixels(8385), TwipsToPixels(6375)))
        << "the card opens at its first-run size";
    for (int tab = 0; tab < card.tbsOptions->count(); ++tab) {
        card.tbsOptions->setCurrentIndex(tab);
        check(&card, QStringLiteral("contact card, tab ") + card.tbsOptions->tabText(tab));
    }
    card.hide();

    auto modalWindow = [this](auto* window, const QString& what) {
        std::unique_ptr<QWidget> owner(window);
        check(window, what);
    };
    {
        auto* chooser = new frmChooseContactFields;
        chooser->Form_Load();
        modalWindow(chooser, QStringLiteral("field chooser"));
    }
    modalWindow(new frmZelmoShowCase, QStringLiteral("catalogue"));
    {
        auto* groups = new frmContactGroups;
        groups->Form_Load();
        modalWindow(groups, QStringLiteral("group editor"));
    }
    check(frmCallStatus::load(), QStringLiteral("call status"));
    check(frmPhoneCall::load(), QStringLiteral("phone call"));
    check(&frmContactAddNote::instance(), QStringLiteral("add note"));
    modalWindow(new frmWait, QStringLiteral("wait window"));
    if (frmContactHistory* history = ShowContactHistory(gCurrentContact)) {
        std::unique_ptr<QWidget> owner(history);
        check(history, QStringLiteral("contact history"));
    }
    modalWindow(new frmPrintPreview, QStringLiteral("print preview"));
    modalWindow(new frmPickDate, QStringLiteral("date picker"));
    modalWindow(new frmMsgBox, QStringLiteral("message box"));
    resetRun();

    // email's first start, in manual mode.
    ProgramContext c = platform::context();
    c.exeName = QStringLiteral("email");
    c.title = QStringLiteral("email");
    platform::setContext(c);
    Main(QString());
    ASSERT_NE(gMainForm, nullptr);
    EXPECT_EQ(gMainForm->size(), QSize(TwipsToPixels(6500), TwipsToPixels(6500)))
        << "email opens at its first-run size";
    check(gMainForm, QStringLiteral("email"));
    check(frmLogin::instance(gMainForm), QStringLiteral("login"));
    {
        auto* editor = new frmGroups(gMainForm);
        editor->Form_Load();
        modalWindow(editor, QStringLiteral("group-list editor"));
    }

    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The labels that show a contact's data show it whole at the design size too: the dates as a note
// stores them, with the time after the date, and long names, of several words or of one, of the
// contact, of a group and of a note type, wrapped, wider, or, in the card's status bar, cut with the
// whole text in the tool tip.
TEST_F(DesignSizes, DatesAndNamesOfAContactShowWhole) {
    using tovik::test::userClick;
    Main();
    ASSERT_GE(gCurrentIndex, 1);
    ContactRecord& contact = gContacts[gCurrentIndex];
    for (QString* date : {&contact.FirstDate, &contact.LastDate, &contact.NextDate, &contact.BirthDate})
        *date = QStringLiteral("2026-12-15 12:00:00");
    const QString longName = QStringLiteral("Northern Territory Plumbing and Gas Supplies Pty Ltd (Darwin branch)");
    const QString oneWord = QStringLiteral("accounts.receivable@northern-territory-plumbing.example.com");
    const QString group = QStringLiteral("Plumbing and Gas Suppliers of the Northern Territory and the Kimberley");
    const QString noteType = QStringLiteral("Meeting at the customer's premises with the purchasing committee");
    contact.KnownAs = longName;
    contact.IsCustomer = group + QLatin1Char(';');
    gCurrentContact = contact;
    QFile groups(gGroupsFile);
    ASSERT_TRUE(groups.open(QIODevice::Append));
    groups.write((group + QStringLiteral("\r\n")).toUtf8());
    groups.close();
    QFile types(gHistoryTypeFile);
    ASSERT_TRUE(types.open(QIODevice::Append));
    types.write((noteType + QStringLiteral("\r\n")).toUtf8());
    types.close();

    frmContactCard& card = frmContactCard::instance();
    QTabBar* tabs = card.tbsOptions->tabBar();
    const auto showTab = [&](const char* tab) {
        for (int i = 0; i < card.tbsOptions->count(); ++i)
            if (card.tbsOptions->tabText(i) == QLatin1String(tab))
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
    };
    for (const char* tab : {"History", "Personal"}) {
        card.show();
        showTab(tab);
        check(&card, QStringLiteral("contact card with a note's dates, tab ") + QLatin1String(tab));
    }
    EXPECT_EQ(card.lblLastDate->text(), QStringLiteral("2026-12-15 12:00:00"));
    const QString panel = StatusPanelText(&card, 1);
    EXPECT_TRUE(panel.contains(QLatin1Char('(') + longName + QLatin1Char(')'))) << panel.toStdString();
    EXPECT_EQ(StatusPanel(&card, 1)->text(), panel) << "the whole text, in the room panels 2 and 3 leave";
    // Longer than the status bar is wide: cut, with the whole text in the tool tip.
    contact.KnownAs = longName + QStringLiteral(", ") + oneWord;
    DisplayContact(&card, contact);
    check(&card, QStringLiteral("contact card of a contact with a name longer than the status bar"));
    const QString whole = StatusPanelText(&card, 1);
    EXPECT_TRUE(whole.contains(QLatin1Char('(') + contact.KnownAs + QLatin1Char(')'))) << whole.toStdString();
    EXPECT_NE(StatusPanel(&card, 1)->text(), whole);
    EXPECT_EQ(StatusPanel(&card, 1)->toolTip(), QStringLiteral("Current contact displayed\n") + whole);
    contact.KnownAs = longName;
    DisplayContact(&card, contact);

    // The members of the contact's group, by a click on the group and by a double click on a member.
    showTab("Groups");
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < card.lstGroups->topLevelItemCount(); ++i)
        if (card.lstGroups->topLevelItem(i)->text(0) == group) item = card.lstGroups->topLevelItem(i);
    ASSERT_NE(item, nullptr);
    QTest::mouseClick(card.lstGroups->viewport(), Qt::LeftButton, {},
                      card.lstGroups->visualItemRect(item).center());
    EXPECT_TRUE(card.lblHeading_27->text().endsWith(QStringLiteral(" Contacts in ") + group));
    check(&card, QStringLiteral("contact card, the members of a group with a long name"));
    ASSERT_GE(card.lstOtherContactsInGroup->count(), 1);
    const QPoint member = card.lstOtherContactsInGroup->visualItemRect(card.lstOtherContactsInGroup->item(0)).center();
    QTest::mouseClick(card.lstOtherContactsInGroup->viewport(), Qt::LeftButton, {}, member);
    QTest::mouseDClick(card.lstOtherContactsInGroup->viewport(), Qt::LeftButton, {}, member);
    EXPECT_EQ(card.lblHeading_27->text(), QStringLiteral("Other Contacts in ") + group);
    check(&card, QStringLiteral("contact card, moved to a member of a group with a long name"));
    card.hide();

    for (const QString& name : {longName, oneWord}) {
        contact.KnownAs = name;
        frmContactAddNote& note = frmContactAddNote::instance();
        EXPECT_EQ(note.lblContactName->text(), contact.KnownAs);
        check(&note, QStringLiteral("add note for ") + contact.KnownAs);
        note.cmbType->setFocus();
        QTest::keyClick(note.cmbType, Qt::Key_End);
        EXPECT_EQ(note.Label1_1->text(), QStringLiteral("Notes on ") + noteType);
        check(&note, QStringLiteral("add note of a long type for ") + contact.KnownAs);
        frmContactAddNote::unload();

        gCurrentContact = contact;
        if (frmContactHistory* history = ShowContactHistory(contact)) {
            std::unique_ptr<QWidget> owner(history);
            EXPECT_EQ(history->lblContactName->text(), name);
            check(history, QStringLiteral("contact history of ") + name);
        } else {
            ADD_FAILURE() << "no history window";
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace tovik::test
