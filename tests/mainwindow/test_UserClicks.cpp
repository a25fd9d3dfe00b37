// The main window used with the mouse, as a user does: real presses where the user aims, on the
// window at its design size.
#include "MainWindowFixture.h"
#include "frmContactsSplash.h"
#include "modConfig.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <vector>

using namespace tovik;
using tovik::test::MainWindowTest;

namespace {

class UserClicks : public MainWindowTest {
protected:
    frmMainContacts& shownWindow() {
        frmMainContacts& w = openWindow();
        w.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&w));
        return w;
    }
    QString currentName() const { return gContacts[gCurrentIndex].KnownAs; }
};

TEST_F(UserClicks, EveryButtonOfTheLetterStripTakesAClickOverItsWholeFace) {
    frmMainContacts& w = shownWindow();
    for (QToolButton* b : w.cmdAlphabet) {
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_EQ(tovik::test::whatBlocks(b), QString());
        QSignalSpy clicks(b, &QToolButton::clicked);
        if (b == w.cmdAlphabet[0]) prompts.answer(MsgAnswer::OK); // sort the list first: asked once
        tovik::test::userClick(b);
        EXPECT_EQ(clicks.count(), 1);
    }
    // The last jumps pressed land where the strip says.
    const std::pair<int, const char*> jumps[] = {{1, "amy"}, {0, "amy"}, {3, "Carl"}, {5, "Zed"}};
    for (const auto& [button, lands] : jumps) {
        tovik::test::userClick(w.cmdAlphabet[static_cast<size_t>(button)]);
        EXPECT_EQ(currentName(), QString::fromLatin1(lands))
            << w.cmdAlphabet[static_cast<size_t>(button)]->text().toStdString();
    }
}

TEST_F(UserClicks, TheFieldsHeadingOpensItsMenuAndEveryEntryIsReachable) {
    frmMainContacts& w = shownWindow();
    auto openFieldsMenu = [&w]() {
        tovik::test::userClickHeader(w.lvFields->header(), 0);
        return QTest::qWaitFor([&w]() { return w.mnuField->isVisible(); }, 2000);
    };

    ASSERT_TRUE(openFieldsMenu()) << "a click on the heading of the field list shows the Fields menu";
    tovik::test::userChoose(w.mnuFields[3]); // Email and website
    EXPECT_EQ(gFieldList, QStringLiteral(",Email,Website,"));
    EXPECT_EQ(headings(), (QStringList{"Name", "Email", "Website"}));

    // Sorted by a heading click, the list returns to table order through the menu.
    tovik::test::userClickHeader(w.lvContacts->header(), 0);
    EXPECT_EQ(column(0), (QStringList{"Zed", "Dee", "Carl", "Bob", "amy"}));
    ASSERT_TRUE(openFieldsMenu());
    tovik::test::userChoose(w.mnuFieldsUnsorted);
    EXPECT_EQ(column(0), (QStringList{"Zed", "amy", "Bob", "Carl", "Dee"}));

    ASSERT_TRUE(openFieldsMenu());
    tovik::test::userChoose(w.mnuFields[2]); // Phone and Company
    EXPECT_EQ(gFieldList, QStringLiteral(",Company,Phone,"));
    EXPECT_FALSE(w.mnuField->isVisible());
}

// A sort by a heading click, either way, leaves panel 1 counting no row where none is highlighted:
// the current contact is not in the group shown, or the group has no member.
TEST_F(UserClicks, AHeadingClickWithNoRowHighlightedCountsNoRow) {
    writeFile(QStringLiteral("Groups.txt"), "Friends\r\nLeads\r\nNobody\r\n");
    frmMainContacts& w = shownWindow();
    const auto clickGroup = [&w](const QString& name) {
        const QList<QTreeWidgetItem*> items = w.lstGroups->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(w.lstGroups->viewport(), Qt::LeftButton, {}, w.lstGroups->visualItemRect(items[0]).center());
    };
    clickGroup(QStringLiteral("Leads")); // amy and Bob
    tovik::test::userClick(w.cmdNext);
    tovik::test::userClick(w.cmdNext);
    ASSERT_EQ(currentName(), QStringLiteral("Carl"));
    ASSERT_EQ(w.lvContacts->selectedRow(), -1);
    for (int click = 0; click < 2; ++click) {
        tovik::test::userClickHeader(w.lvContacts->header(), 0);
        EXPECT_EQ(w.panelText(1), QStringLiteral("  0 of  2  in ' Leads'")) << click;
    }
    clickGroup(QStringLiteral("Nobody"));
    ASSERT_EQ(w.lvContacts->contactModel()->rowCount(), 0);
    tovik::test::userClickHeader(w.lvContacts->header(), 0);
    EXPECT_EQ(w.panelText(1), QStringLiteral("  0 of  0  in ' Nobody'"));
}

// The browse frame's caption grows with the numbers it shows while the slider is dragged; at the
// window's least size the top row still shows every control whole.
TEST_F(UserClicks, DraggingTheSliderAtTheLeastSizeKeepsTheTopRowWhole) {
    std::vector<QByteArray> names;
    for (int n = 6; n <= 1234; ++n)
        names.push_back("Contact " + QByteArray::number(n));
    for (const QByteArray& name : names)
        addContact(name.constData(), "", "", "", "", "", "");
    frmMainContacts& w = shownWindow();
    RefreshMainWindow(&w);
    w.windowHandle()->resize(1, 1);
    QApplication::processEvents();
    ASSERT_EQ(w.size(), w.minimumSize());

    // The thumb, pressed and drawn to the right end.
    QStyleOptionSlider option;
    option.initFrom(w.Slider1);
    option.orientation = Qt::Horizontal;
    option.minimum = w.Slider1->minimum();
    option.maximum = w.Slider1->maximum();
    option.sliderPosition = option.sliderValue = w.Slider1->sliderPosition();
    const QRect thumb =
        w.Slider1->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, w.Slider1);
    ASSERT_TRUE(w.Slider1->rect().contains(thumb.center()));
    QTest::mousePress(w.Slider1, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(w.Slider1, QPoint(w.Slider1->width() + 40, thumb.center().y()));
    QApplication::processEvents();
    EXPECT_EQ(w.frameBrowse->title(), QStringLiteral("Record 1234 of  1234"));
    for (QWidget* control : w.frameToolbar->findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(tovik::test::whatBlocks(control), QString());
        EXPECT_EQ(tovik::test::captionOverflow(control), QString());
    }
    QTest::mouseRelease(w.Slider1, Qt::LeftButton, {}, QPoint(w.Slider1->width() + 40, thumb.center().y()));
    EXPECT_EQ(currentName(), QStringLiteral("Contact 1234"));
}

TEST_F(UserClicks, HelpAboutIsChosenFromTheMenuBarAndItsOkButtonClosesIt) {
    frmMainContacts& w = shownWindow();
    gIniFile = path(QStringLiteral("TOVIK.ini"));
    tovik::test::userChoose(w.mnuHelpAbout);
    frmContactsSplash* about = frmContactsSplash::instance();
    ASSERT_NE(about, nullptr);
    tovik::test::userClick(about->cmdOK);
    EXPECT_EQ(frmContactsSplash::instance(), nullptr);
    frmContactsSplash::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gIniFile.clear();
}

} // namespace
