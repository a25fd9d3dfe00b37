#include "QtPlatform.h"
#include "StartUpFixture.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using namespace tovik;
using tovik::test::StartUpTest;

namespace {

class SplashTest : public StartUpTest {
protected:
    // The settings file as the start procedure leaves it.
    void writeSettings() { writeFile(QStringLiteral("TOVIK.ini"), "[general]\r\nThisFileCreated=test\r\n"); }
};

} // namespace

TEST(SplashVersion, ShowsMajorMinorAndThePaddedRevision) {
    EXPECT_EQ(SplashVersionText(3, 1, 203), QStringLiteral("v3.1  (build  203)"));
    EXPECT_EQ(SplashVersionText(1, 0, 0), QStringLiteral("v1.0  (build  0)"));
}

TEST_F(SplashTest, LoadSetsTheVersionAndLogLevelAndStartsTheTwoSecondTimer) {
    writeSettings();
    gLogLevel = 5;

    frmContactsSplash* splash = frmContactsSplash::Show();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(frmContactsSplash::instance(), splash);
    EXPECT_EQ(splash->lblVersion->text(), QStringLiteral("v3.1  (build  203)"));
    EXPECT_EQ(gLogLevel, 0);
    EXPECT_EQ(gIniFile, path(QStringLiteral("TOVIK.ini")));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->Timer1->isActive());
    EXPECT_EQ(splash->Timer1->interval(), 2000);
    EXPECT_TRUE(splash->cmdOK->isHidden());
    EXPECT_EQ(splash->Label1->text(), QStringLiteral("TOVIK"));
    EXPECT_EQ(splash->Label4->text(), QStringLiteral("Zelmo Softwares Contacts Manager"));
    EXPECT_FALSE(fileExists(QStringLiteral("TOVIK.log"))) << "nothing to log with the settings in place";

    // Showing it again while it is loaded keeps the same window.
    EXPECT_EQ(frmContactsSplash::Show(), splash);

    // The tick unloads it; the next showing is a new load with a fresh timer.
    splash->Timer1_Timer();
    EXPECT_EQ(frmContactsSplash::instance(), nullptr);
    frmContactsSplash* again = frmContactsSplash::Show();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, splash);
    EXPECT_TRUE(again->Timer1->isActive());
    EXPECT_TRUE(exitRequests.empty());
}

TEST_F(SplashTest, LoadCreatesTheSettingsWhenTheStartCouldNot) {
    ASSERT_NE(frmContactsSplash::Show(), nullptr);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("TOVIK.ini"))).isFile());
    EXPECT_TRUE(fileExists(QStringLiteral("Example.lis")));
    EXPECT_EQ(countLines(QStringLiteral("Starting registered version of diary - no inifile - creating ") +
                         path(QStringLiteral("TOVIK.ini"))),
              1);
}

TEST_F(SplashTest, AnotherRunningCopyIsToldAndEnded) {
    SetPrevInstance(true);
    prompts.answer(MsgAnswer::OK);

    EXPECT_EQ(frmContactsSplash::Show(), nullptr);

    ASSERT_EQ(prompts.records.size(), 1u);
    EXPECT_EQ(prompts.records[0].text, QStringLiteral("Zelmo Softwares Contacts Manager is already running"));
    EXPECT_EQ(prompts.records[0].title, QStringLiteral("TOVIK"));
    EXPECT_EQ(prompts.records[0].buttons, MsgButtons::OK);
    EXPECT_EQ(exitRequests, std::vector<int>{0});
    EXPECT_EQ(frmContactsSplash::instance(), nullptr);
    EXPECT_FALSE(fileExists(QStringLiteral("TOVIK.ini"))) << "ended before the settings are touched";
}

TEST_F(SplashTest, AboutBoxWaitsForOkAndLoadsAnewEachTime) {
    writeSettings();
    // The start's splash is still up: About stops its timer and shows the button.
    frmContactsSplash* start = frmContactsSplash::Show();
    frmContactsSplash::mnuHelpAbout_Click();
    EXPECT_EQ(frmContactsSplash::instance(), start);
    EXPECT_FALSE(start->Timer1->isActive());
    EXPECT_FALSE(start->cmdOK->isHidden());
    EXPECT_EQ(start->cmdOK->text(), QStringLiteral("Ok"));

    start->cmdOK->click();
    EXPECT_EQ(frmContactsSplash::instance(), nullptr);

    frmContactsSplash::mnuHelpAbout_Click();
    frmContactsSplash* about = frmContactsSplash::instance();
    ASSERT_NE(about, nullptr);
    EXPECT_NE(about, start);
    EXPECT_FALSE(about->Timer1->isActive());
    EXPECT_FALSE(about->cmdOK->isHidden());
    EXPECT_TRUE(exitRequests.empty()) << "the about box never ends the program";
}

// A message box shown while the splash is up (a missing contacts file at start) outlives the splash's
// two-second close: the box is not a child of the splash, which deletes its children when it closes.
TEST_F(SplashTest, MessageBoxShownOverTheSplashOutlivesItsClose) {
    writeSettings();
    frmContactsSplash* splash = frmContactsSplash::Show();
    ASSERT_NE(splash, nullptr);
    splash->activateWindow();
    QApplication::setActiveWindow(splash);
    ASSERT_EQ(QApplication::activeWindow(), splash);

    // The splash's tick comes while the box waits for the user, who then presses OK.
    QTimer::singleShot(50, splash, [splash] { splash->Timer1_Timer(); });
    bool answered = false;
    QTimer::singleShot(400, qApp, [&answered] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            answered = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    QtPrompts real;
    EXPECT_EQ(real.message(QStringLiteral("Cant find the Contacts Database file 'x'"), MsgButtons::OK,
                           MsgIcon::None, QString(), 1),
              MsgAnswer::OK);
    EXPECT_TRUE(answered) << "the box was still open when the user answered";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmContactsSplash::instance(), nullptr);
}
