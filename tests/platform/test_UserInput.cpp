// The test helpers that click as a user does must refuse what a user could not click.
#include "TestPlatform.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest-spi.h>

using namespace tovik::test;

namespace {

TEST(UserInput, ClicksAButtonOnlyWhereNothingCoversIt) {
    QWidget window;
    window.resize(200, 100);
    auto* button = new QPushButton(QStringLiteral("Go"), &window);
    button->setGeometry(10, 10, 80, 30);
    auto* clipped = new QPushButton(QStringLiteral("Half"), &window);
    clipped->setGeometry(150, 10, 100, 30); // half outside the window
    window.show();
    QSignalSpy clicks(button, &QPushButton::clicked);
    QSignalSpy clippedClicks(clipped, &QPushButton::clicked);

    // The button's centre at (50, 25) lies inside the window, so the click reaches it and its spy
    // counts exactly one signal.
    userClick(button);
    // This button spans x 150 to 250 in a window 200 wide, so only the part from 150 to 200 can be
    // clicked; the expected count of one shows the helper aims inside that part rather than at the
    // cut-off centre.
    userClick(clipped);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(clippedClicks.count(), 1) << "aims at the visible part";

    auto* cover = new QLabel(QStringLiteral("on top"), &window);
    // The label spans 0 to 120 by 0 to 60 and so lies over the button's centre at (50, 25); being
    // created later, it is drawn above the button.
    cover->setGeometry(0, 0, 120, 60);
    cover->show();
    // EXPECT_NONFATAL_FAILURE passes only if the helper reports a non-fatal test failure whose
    // message contains this text; the unchanged count below shows no click got through.
    EXPECT_NONFATAL_FAILURE(userClick(button), "is on top at its centre");
    EXPECT_EQ(clicks.count(), 1);

    button->hide();
    // A hidden widget is refused with its own message, checked before anything about what covers
    // it.
    EXPECT_NONFATAL_FAILURE(userClick(button), "it is not shown");
}

TEST(UserInput, ChoosesMenuItemsThroughTheirMenus) {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = file->addAction(QStringLiteral("&Open"));
    QMenu* recent = file->addMenu(QStringLiteral("&Recent"));
    QAction* first = recent->addAction(QStringLiteral("first"));
    QAction* hidden = file->addAction(QStringLiteral("Hidden"));
    hidden->setVisible(false);
    window.resize(300, 200);
    window.show();
    QSignalSpy opened(open, &QAction::triggered);
    QSignalSpy firsts(first, &QAction::triggered);

    // Each action is reached through its menu: Open through File, and first through File and then
    // Recent, so a submenu must be opened along the way.
    userChoose(open);
    userChoose(first);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(firsts.count(), 1);
    // After a choice the menu that held it is expected to be closed again, as after a real click.
    EXPECT_FALSE(file->isVisible());

    // An action whose visibility is turned off cannot be reached by a user, so choosing it must
    // fail with this message.
    EXPECT_NONFATAL_FAILURE(userChoose(hidden), "is hidden or disabled");
    // Closes the File menu, should the refused choice have left it open.
    file->close();
}

TEST(UserInput, ClicksAHeaderSectionOnlyWhenTheHeaderTakesClicks) {
    QStandardItemModel model(2, 3);
    QTreeView view;
    view.setModel(&model);
    view.resize(300, 200);
    view.show();
    QSignalSpy sections(view.header(), &QHeaderView::sectionClicked);

    view.header()->setSectionsClickable(false);
    // The call is not wrapped in EXPECT_NONFATAL_FAILURE, so the helper must not report a failure
    // here; only the signal has to stay silent.
    userClickHeader(view.header(), 1);
    EXPECT_EQ(sections.count(), 0);

    view.header()->setSectionsClickable(true);
    userClickHeader(view.header(), 1);
    ASSERT_EQ(sections.count(), 1);
    // The first argument of sectionClicked is the logical index of the section, which must be the
    // one asked for.
    EXPECT_EQ(sections.at(0).at(0).toInt(), 1);
}

TEST(UserInput, ChoosesAnItemOfAPopUpMenuThatIsOpen) {
    QMainWindow window;
    window.resize(300, 200);
    window.show();
    QMenu popup(&window);
    QAction* item = popup.addAction(QStringLiteral("Item"));
    QSignalSpy chosen(item, &QAction::triggered);
    popup.popup(window.mapToGlobal(QPoint(20, 20)));
    // popup() returns before the menu is shown, so the test waits up to 2000 ms for it to appear
    // before choosing from it.
    ASSERT_TRUE(QTest::qWaitFor([&popup]() { return popup.isVisible(); }, 2000));

    userChoose(item);
    EXPECT_EQ(chosen.count(), 1);
    // Choosing the item is expected to close the pop-up, as a real click would.
    EXPECT_FALSE(popup.isVisible());
}

TEST(UserInput, TellsWhatCoversOrCutsOffAnyPartOfAWidget) {
    QWidget window;
    window.resize(200, 120);
    auto* panel = new QWidget(&window);
    panel->setGeometry(0, 0, 100, 100);
    auto* button = new QPushButton(QStringLiteral("Go"), panel);
    button->setGeometry(10, 10, 60, 30);
    auto* label = new QLabel(QStringLiteral("Caption"), panel);
    label->setGeometry(10, 50, 80, 40);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    window.show();
    // An empty string means nothing covers or cuts off any part of the widget.
    EXPECT_EQ(whatBlocks(button), QString());

    // One row of pixels under a later sibling is enough.
    auto* cover = new QWidget(panel);
    cover->setObjectName(QStringLiteral("cover"));
    // The button spans rows 10 to 39 and the cover starts at row 39, so they share exactly its
    // last row.
    cover->setGeometry(0, 39, 100, 5);
    cover->show();
    EXPECT_TRUE(whatBlocks(button).startsWith(QStringLiteral("QWidget 'cover' is on top at ")))
        << whatBlocks(button).toStdString();
    cover->hide();

    // Running past its panel cuts it off, although the window has room.
    button->setGeometry(80, 10, 60, 30);
    // The panel has no object name set, so the message names it '(unnamed)'; the button spans x 80
    // to 140 against the panel's width of 100.
    EXPECT_TRUE(whatBlocks(button).startsWith(QStringLiteral("the edge of QWidget '(unnamed)' cuts it off")))
        << whatBlocks(button).toStdString();

    // Of a label only the text counts: its empty lower part may lie under another widget.
    cover->setGeometry(0, 80, 100, 20);
    cover->show();
    // With top alignment the caption's text sits near row 50, well above the cover's rows 80 to
    // 100, so nothing blocks it.
    EXPECT_EQ(whatBlocks(label), QString());
    cover->setGeometry(0, 52, 100, 5);
    // Moved to rows 52 to 56, the cover now lies over the text itself and must be reported.
    EXPECT_FALSE(whatBlocks(label).isEmpty());
}

TEST(UserInput, TellsWhenACaptionDoesNotFitInItsFont) {
    QWidget window;
    auto* label = new QLabel(QStringLiteral("A rather long caption"), &window);
    auto* button = new QPushButton(QStringLiteral("&Save and Close"), &window);
    auto* check = new QCheckBox(QStringLiteral("Has Been Contacted"), &window);
    auto* box = new QGroupBox(QStringLiteral("Details of Email to Send"), &window);
    window.show();
    const QFontMetrics fm = window.fontMetrics();
    for (QWidget* w : std::initializer_list<QWidget*>{label, button, check, box}) {
        // SCOPED_TRACE adds the widget's class name to any failure inside this loop pass, so the
        // failing widget type can be told apart.
        SCOPED_TRACE(w->metaObject()->className());
        w->resize(400, 30);
        EXPECT_EQ(captionOverflow(w), QString());
        // The width of "A rather" alone is far less than any of the four captions needs, so each
        // must be reported as cut in width.
        w->resize(fm.horizontalAdvance(QStringLiteral("A rather")), 30);
        EXPECT_TRUE(captionOverflow(w).contains(QStringLiteral("pixels of width")))
            << captionOverflow(w).toStdString();
    }
    // "&" marks a shortcut and takes no room; a line too low for the font is cut too.
    button->resize(fm.horizontalAdvance(QStringLiteral("Save and Close")) + 6, 30);
    // Six pixels are added on top of the width of the text without "&"; the expected empty result
    // shows the ampersand is left out of the measured width.
    EXPECT_EQ(captionOverflow(button), QString());
    label->resize(400, fm.height() - 2);
    // Two pixels less than the font's line height leaves too little room for one line of text.
    EXPECT_TRUE(captionOverflow(label).contains(QStringLiteral("pixels of height")));
}

} // namespace

namespace {

// The fixture adds nothing to TovikTest; it exists so these tests can use the prompts member that
// TovikTest provides.
class OpenPrompts : public TovikTest {};

TEST_F(OpenPrompts, TimersFireWhileABoxIsOpen) {
    // Keeps the message box open for 100 ms, far longer than the 10 ms timer below.
    prompts.openForMs = 100;
    bool fired = false;
    QTimer::singleShot(10, [&fired]() { fired = true; });
    // The answer is set before the box is opened, since message() does not return until the box is
    // answered.
    prompts.answer(tovik::MsgAnswer::OK);
    tovik::platform::prompts().message(QStringLiteral("Wait"));
    // The timer can have fired by now only if events kept being processed while the box was open.
    EXPECT_TRUE(fired);
}

} // namespace
