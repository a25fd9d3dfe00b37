#include "MainLayout.h"

#include <gtest/gtest.h>

using namespace tovik;
using L = MainLayout;

namespace {
// A window 8000 twips wide and 6000 high whose client area is 120 narrower and 690 lower.
MainLayout windowOf(float width, float height) {
    MainLayout l;
    l.setWindowSize(width, height, width - 120, height - 690);
    return l;
}
} // namespace

TEST(MainLayout, VerticalSplitterPositions) {
    struct Case {
        float x;
        float splitterLeft;
        bool fieldsShown;
        float groupsWidth;
        float fieldsWidth;
    };
    // Window 8000 wide: the splitter stops 1500 before its right edge.
    const Case cases[] = {
        {1000, 1500, false, 1120, 0},          // clamped to 1500, group list 1500 - 360 - 20
        {3299, 3299, false, 2919, 0},          // just below 3300 the field list is hidden
        {3300, 3300, true, 2745, 100},         // at 3300 it is shown, 3300 - 3180 - 20 wide
        {9000, 6500, true, 2745, 9000 - 3200}, // the field list uses x before the upper limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MainLayout l = windowOf(8000, 6000);
        l.SizeControls(c.x);
        EXPECT_EQ(l.rect[L::imgSplitter].left, c.splitterLeft);
        EXPECT_EQ(l.visible[L::lvFields], c.fieldsShown);
        EXPECT_EQ(l.rect[L::lstGroups].width, c.groupsWidth);
        EXPECT_EQ(l.rect[L::lvFields].width, c.fieldsWidth);
        // The right pane starts 60 right of the splitter and reaches the client's right edge less 60.
        for (auto ctl : {L::web, L::txtDetails, L::lvContactDetails, L::lblContactHeading}) {
            EXPECT_EQ(l.rect[ctl].left, c.splitterLeft + 60);
            EXPECT_EQ(l.rect[ctl].width, 7880 - (c.splitterLeft + 120));
        }
        EXPECT_EQ(l.rect[L::lvContacts].width, c.splitterLeft - 380);
        EXPECT_EQ(l.rect[L::imgVert].width, c.splitterLeft);
        EXPECT_EQ(l.rect[L::imgSplitter].top, 1260);
        EXPECT_EQ(l.rect[L::imgSplitter].height, 6000);
        // The lists reach down to the status bar.
        EXPECT_EQ(l.rect[L::lvContactDetails].height, 5310 - 1260 - l.rect[L::statusBar].height);
        EXPECT_EQ(l.rect[L::web].height, l.rect[L::lvContactDetails].height);
        EXPECT_EQ(l.rect[L::lvContacts].height, 5310 - 3960 - l.rect[L::statusBar].height);
    }
}

TEST(MainLayout, LastContactColumnFillsTheList) {
    MainLayout l = windowOf(13170, 8490);
    l.contactColumnWidths = {1900, 1000, 1000};
    l.SizeControls(5760);
    EXPECT_EQ(l.contactColumnWidths.back(), 5760 - 360 - 2900 - 360);
    // Never narrower than an ordinary column: the list scrolls sideways instead.
    l.ordinaryColumnWidth = 1500;
    for (float before : {2000.0f, 500.0f}) {
        l.contactColumnWidths = {1900, 2500, before};
        l.SizeControls(5760);
        EXPECT_EQ(l.contactColumnWidths.back(), 1500) << "from " << before << " with 240 left over";
        l.contactColumnWidths = {1900, 4000, before};
        l.SizeControls(5760);
        EXPECT_EQ(l.contactColumnWidths.back(), 1500) << "from " << before << " with nothing left over";
    }
}

TEST(MainLayout, DoubleClickTogglesBetween5700And3000) {
    struct Case {
        float from;
        float to;
    };
    for (const Case& c : {Case{5700, 3000}, Case{5700.5f, 5700}, Case{3000, 5700}, Case{4000, 5700}}) {
        SCOPED_TRACE(c.from);
        MainLayout l = windowOf(13170, 8490);
        l.rect[L::imgSplitter].left = c.from;
        l.mSplitterMoving = true;
        l.imgSplitter_DblClick();
        EXPECT_EQ(l.rect[L::imgSplitter].left, c.to);
        EXPECT_EQ(l.rect[L::picSplitter].left, c.to);
        EXPECT_FALSE(l.mSplitterMoving);
    }
}

TEST(MainLayout, DraggingTheVerticalSplitter) {
    MainLayout l = windowOf(8000, 6000);
    l.imgSplitter_MouseMove(100); // no drag in progress: nothing moves
    EXPECT_EQ(l.rect[L::picSplitter].left, 5970);

    l.imgSplitter_MouseDown();
    EXPECT_TRUE(l.visible[L::picSplitter]);
    EXPECT_TRUE(l.broughtToFront[L::picSplitter]);
    EXPECT_EQ(l.rect[L::picSplitter], (TwipRect{5760, 900, 75, 5845}));
    l.imgSplitter_MouseMove(-5500); // the shadow stops 500 from the edges
    EXPECT_EQ(l.rect[L::picSplitter].left, 500);
    l.imgSplitter_MouseMove(2000);
    EXPECT_EQ(l.rect[L::picSplitter].left, 7500);
    l.imgSplitter_MouseMove(-1760);
    EXPECT_EQ(l.rect[L::imgSplitter].left, 5760); // only the shadow moves during the drag
    l.imgSplitter_MouseUp();
    EXPECT_EQ(l.rect[L::imgSplitter].left, 4000);
    EXPECT_FALSE(l.visible[L::picSplitter]);
    EXPECT_FALSE(l.mSplitterMoving);

    // Press and release without moving re-applies the layout at the bar, and that is what is saved.
    l.imgSplitter_MouseDown();
    l.imgSplitter_MouseUp();
    EXPECT_EQ(l.rect[L::picSplitter].left, 4000);
    EXPECT_EQ(l.rect[L::imgSplitter].left, 4000);
}

TEST(MainLayout, DraggingTheHorizontalSplitterResizesTheLists) {
    MainLayout l = windowOf(13170, 8490);
    l.imgVert_MouseDown();
    EXPECT_EQ(l.rect[L::picVert], (TwipRect{90, 2970, 3460, 97.5f}));
    l.imgVert_MouseMove(1000 - 2970);
    EXPECT_EQ(l.rect[L::picVert].top, 1000);
    l.imgVert_MouseUp(false);
    // Laid out at 1500: the group list 1500 - 1260 - 40 high, the contact list below the label.
    EXPECT_EQ(l.rect[L::lstGroups].height, 200);
    EXPECT_EQ(l.rect[L::lvFields].height, 200);
    EXPECT_EQ(l.rect[L::Label2].top, 1560);
    EXPECT_EQ(l.rect[L::lvContacts].top, 1500 + 315 + 40);
    EXPECT_EQ(l.rect[L::lvContacts].height,
              7800 - l.rect[L::lvContacts].top - 40 - l.rect[L::statusBar].height);
    EXPECT_EQ(l.rect[L::picVert].top, 1500);
    EXPECT_EQ(l.rect[L::imgVert].top, 1460); // the bar ends at the group list's bottom
    EXPECT_EQ(l.rect[L::imgVert].left, 360);
    EXPECT_FALSE(l.visible[L::picVert]);
    EXPECT_FALSE(l.mDividerMoving);

    // An ordinary resize after the start keeps the list heights.
    l.setWindowSize(12000, 9000, 11880, 8310);
    l.FormResize(false);
    EXPECT_EQ(l.rect[L::lstGroups].height, 200);
    EXPECT_EQ(l.rect[L::picVert].top, 1500);

    // It starts from the bar, 40 above the lists' position, and moves the shadow there, not the lists:
    // the position stays where the lists are.
    l.imgVert_MouseDown();
    l.imgVert_MouseMove(4000 - l.rect[L::imgVert].top);
    l.imgVert_MouseUp(false);
    EXPECT_EQ(l.dividerPosition, 4000);
    l.FormResize(false);
    EXPECT_EQ(l.rect[L::picVert].top, 3960);
    EXPECT_EQ(l.rect[L::lstGroups].height, 4000 - 1260 - 40);
    EXPECT_EQ(l.dividerPosition, 4000);
}

TEST(MainLayout, ShortNarrowAndMinimizedWindows) {
    {
        SCOPED_TRACE("short window: the splitter is pulled up to leave 2900 below it");
        MainLayout l = windowOf(13170, 6000);
        l.FormResize(true);
        EXPECT_EQ(l.rect[L::picVert].top, 5310 - 2900);
        EXPECT_EQ(l.rect[L::lstGroups].height, 5310 - 2900 - 1260 - 40);
    }
    {
        SCOPED_TRACE("very short window: never closer than 1500 to the top");
        MainLayout l = windowOf(13170, 3000);
        l.FormResize(true);
        EXPECT_EQ(l.rect[L::picVert].top, 1500);
    }
    {
        SCOPED_TRACE("narrow window is widened to 3000");
        MainLayout l = windowOf(2000, 6000);
        l.FormResize(false);
        EXPECT_EQ(l.windowWidth, 3000);
        EXPECT_EQ(l.innerWidth, 2880);
        EXPECT_EQ(l.rect[L::statusBar].width, 2880);
        EXPECT_EQ(l.rect[L::imgSplitter].left, 1500);
    }
    {
        SCOPED_TRACE("minimized window is not laid out");
        MainLayout l = windowOf(2000, 6000);
        l.minimized = true;
        const auto before = l.rect;
        l.FormResize(true);
        EXPECT_EQ(l.rect, before);
        EXPECT_EQ(l.windowWidth, 2000);
        l.minimized = false;
        l.FormResize(true);
        EXPECT_EQ(l.windowWidth, 3000);
    }
}

// The bar ends 40 above the place the lists are laid out around; a second pass of the start, which the
// window system may or may not make, lays them out around the same place, not 40 higher each time.
TEST(MainLayout, StartUpPassesKeepTheDividerWhereTheStartPutIt) {
    MainLayout l = windowOf(13170, 8490);
    l.rect[L::imgVert].top = 3000;
    l.dividerPosition = 3000;
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        l.FormResize(true);
        EXPECT_EQ(l.rect[L::picVert].top, 3000);
        EXPECT_EQ(l.rect[L::imgVert].top, 2960);
        EXPECT_EQ(l.rect[L::lstGroups].top + l.rect[L::lstGroups].height, 2960);
        EXPECT_EQ(l.dividerPosition, 3000);
    }
    // After the start a resize leaves the lists where they are.
    l.FormResize(false);
    EXPECT_EQ(l.rect[L::lstGroups].top + l.rect[L::lstGroups].height, 2960);
    EXPECT_EQ(l.dividerPosition, 3000);
}

TEST(MainLayout, HiddenGroupListPutsTheBarUnderTheContactList) {
    MainLayout l = windowOf(13170, 8490);
    l.visible[L::lstGroups] = false;
    l.SizeControlsVert(3000, false);
    EXPECT_EQ(l.rect[L::imgVert].top, 3960 + 1845);
}
