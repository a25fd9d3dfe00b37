// The test helpers that click as a user does must refuse what a user could not click.
#include "TestPlatform.h"

#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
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

    userClick(button);
    userClick(clipped);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(clippedClicks.count(), 1) << "aims at the visible part";

    auto* cover = new QLabel(QStringLiteral("on top"), &window);
    cover->setGeometry(0, 0, 120, 60);
    cover->show();
    EXPECT_NONFATAL_FAILURE(userClick(button), "is on top at its centre");
    EXPECT_EQ(clicks.count(), 1);

    button->hide();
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

    userChoose(open);
    userChoose(first);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(firsts.count(), 1);
    EXPECT_FALSE(file->isVisible());

    EXPECT_NONFATAL_FAILURE(userChoose(hidden), "is hidden or disabled");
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
    userClickHeader(view.header(), 1);
    EXPECT_EQ(sections.count(), 0);

    view.header()->setSectionsClickable(true);
    userClickHeader(view.header(), 1);
    ASSERT_EQ(sections.count(), 1);
    EXPECT_EQ(sections.at(0).at(0).toInt(), 1);
}

} // namespace

namespace {

class OpenPrompts : public TovikTest {};

TEST_F(OpenPrompts, TimersFireWhileABoxIsOpen) {
    prompts.openForMs = 100;
    bool fired = false;
    QTimer::singleShot(10, [&fired]() { fired = true; });
    prompts.answer(tovik::MsgAnswer::OK);
    tovik::platform::prompts().message(QStringLiteral("Wait"));
    EXPECT_TRUE(fired);
}

} // namespace
