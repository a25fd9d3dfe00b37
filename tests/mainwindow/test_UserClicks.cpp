// The main window used with the mouse, as a user does: real presses where the user aims, on the
// window at its design size.
#include "MainWindowFixture.h"
#include "frmContactsSplash.h"
#include "modConfig.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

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
