/*
 * Exercises PickDate and its frmPickDate dialog. PickDate opens the picker modally on the date
 * parsed from the text, at a position given in twips. It returns the chosen date in the given
 * format, empty text for "Dont Use Date", or the passed text on cancel, setting gCancelFlag. The
 * fixture clears the globals PickDate shares before and after every test. pick queues the action
 * to run on the dialog while it is modal.
 */
#include "TestPlatform.h"
#include "frmPickDate.h"
#include "modDates.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

namespace tovik {
namespace {

class PickDateTest : public test::TovikTest {
protected:
    void SetUp() override {
        TovikTest::SetUp();
        reset();
    }
    void TearDown() override {
        reset();
        TovikTest::TearDown();
    }
    // These globals persist between calls, so each test starts and ends with them cleared.
    static void reset() {
        gCancelFlag = false;
        gPickedDate.clear();
        gActiveDateFormat.clear();
    }

    // Runs PickDate with act applied to the picker while it is shown; opened is the calendar's date then.
    QString pick(const QString& text, const std::function<void(frmPickDate*)>& act, QDate* opened = nullptr,
                 const QString& format = QStringLiteral("yyyy-mm-dd")) {
        // The handler runs once the picker is shown modally, before PickDate returns, and records
        // the calendar's opening date first.
        test::onNextModal([&](QWidget* w) {
            auto* picker = qobject_cast<frmPickDate*>(w);
            ASSERT_NE(picker, nullptr);
            if (opened) *opened = picker->mv->selectedDate();
            act(picker);
        });
        // The fixture's picker is passed in so its position can be checked afterwards.
        return PickDate(text, &picker, 1500, 3000, format);
    }

    frmPickDate picker;
};

TEST_F(PickDateTest, HasItsControls) {
    EXPECT_EQ(picker.windowTitle(), "Pick Date");
    EXPECT_EQ(test::control<QPushButton>(&picker, QStringLiteral("cmdOK"))->text(), "Use Selected Date");
    EXPECT_EQ(test::control<QPushButton>(&picker, QStringLiteral("cmdUseNone"))->text(), "Dont Use Date");
    EXPECT_EQ(test::control<QPushButton>(&picker, QStringLiteral("cmdNone"))->text(), "Cancel");
    EXPECT_NE(test::control<QCalendarWidget>(&picker, QStringLiteral("mv")), nullptr);
}

TEST_F(PickDateTest, UseSelectedDateReturnsItInTheFormat) {
    QDate opened;
    const QString result = pick(
        QString(),
        [](frmPickDate* p) {
            p->mv->setSelectedDate(QDate(2006, 3, 5));
            QTest::mousePress(p->cmdOK, Qt::LeftButton);
        },
        &opened);
    EXPECT_EQ(opened, QDate(2026, 3, 15)); // an empty text opens on today
    EXPECT_EQ(result, "2006-03-05");
    EXPECT_FALSE(gCancelFlag);
    // The format passed in stays in gActiveDateFormat.
    EXPECT_EQ(gActiveDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(picker.pos(), QPoint(100, 200)); // 1500, 3000 twips
}

TEST_F(PickDateTest, DontUseDateReturnsAnEmptyText) {
    EXPECT_EQ(pick(QStringLiteral("2020-01-01"),
                   [](frmPickDate* p) { QTest::mousePress(p->cmdUseNone, Qt::LeftButton); }),
              "");
    EXPECT_FALSE(gCancelFlag);
}

TEST_F(PickDateTest, CancelAndTheCloseBoxReturnTheTextPassedIn) {
    QDate opened;
    EXPECT_EQ(pick(
                  QStringLiteral("2004-02-30"),
                  [](frmPickDate* p) { QTest::mousePress(p->cmdNone, Qt::LeftButton); }, &opened),
              "2004-02-30");
    // February 30 in a leap year rolls over to March 1 when the calendar opens, yet the text
    // returned is the original one.
    EXPECT_EQ(opened, QDate(2004, 3, 1));
    EXPECT_TRUE(gCancelFlag);

    // A former pick does not leak into a cancelled one, even for an empty text.
    gPickedDate = QStringLiteral("1999-01-01");
    EXPECT_EQ(pick(QString(), [](frmPickDate* p) { QTest::mousePress(p->cmdNone, Qt::LeftButton); }), "");
    // Closing the window counts as a cancel, as does Escape below.
    EXPECT_EQ(pick(QStringLiteral("2001-02-03"), [](frmPickDate* p) { p->close(); }), "2001-02-03");
    EXPECT_TRUE(gCancelFlag);
    EXPECT_EQ(pick(QStringLiteral("2001-02-03"),
                   [](frmPickDate*) { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); }),
              "2001-02-03");
}

TEST_F(PickDateTest, ButtonsActOnAnyMouseButtonAndOnTheKeyboard) {
    // A right-button press still acts. The calendar still shows the opened date, so the same text
    // returns.
    EXPECT_EQ(pick(QStringLiteral("2010-10-10"),
                   [](frmPickDate* p) { QTest::mousePress(p->cmdOK, Qt::RightButton); }),
              "2010-10-10");
    EXPECT_EQ(pick(QStringLiteral("2010-10-10"),
                   [](frmPickDate* p) { QTest::keyClick(p->cmdUseNone, Qt::Key_Space); }),
              "");
}

TEST_F(PickDateTest, ADoubleClickOnADayUsesIt) {
    // The calendar's activated signal returns that day in the requested long-month format.
    const QString result = pick(
        QString(), [](frmPickDate* p) { emit p->mv->activated(QDate(2007, 12, 24)); }, nullptr,
        QStringLiteral("dd-MMMM-yyyy"));
    EXPECT_EQ(result, "24-December-2007");
}

TEST_F(PickDateTest, AnUnreadableTextOpensOnTheZeroDate) {
    QDate opened;
    pick(
        QStringLiteral("someday"), [](frmPickDate* p) { QTest::mousePress(p->cmdNone, Qt::LeftButton); },
        &opened);
    // Text that cannot be read opens the calendar on the zero date.
    EXPECT_EQ(opened, QDate(1899, 12, 30));
}

TEST_F(PickDateTest, WorksWithoutAPickerOfTheCaller) {
    test::onNextModal([](QWidget* w) {
        auto* p = qobject_cast<frmPickDate*>(w);
        ASSERT_NE(p, nullptr);
        QTest::mousePress(p->cmdUseNone, Qt::LeftButton);
    });
    // With no picker and an empty format, a dialog is still shown, and "Dont Use Date" returns
    // empty text.
    EXPECT_EQ(PickDate(QStringLiteral("2020-01-01"), nullptr, 0, 0, QString()), "");
}

} // namespace
} // namespace tovik
