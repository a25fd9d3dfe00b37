/*
 * Lays out the main window in twips around two splitter positions: the Left of imgSplitter divides
 * the left pane from the details pane, and the Top of imgVert divides the group and field lists
 * from the contact list. FormResize runs the horizontal pass SizeControlsVert first, then
 * SizeControls at the vertical splitter's current place. A drag moves only a shadow (picSplitter
 * or picVert), and the MouseUp handler then lays out around where the shadow was dropped. A
 * control given a negative size keeps its previous size.
 */
#include "MainLayout.h"

#include <algorithm>
#include <cmath>

namespace tovik {

namespace {
constexpr float kEdge = 1500;        // least distance of a splitter from the window's edges
constexpr float kGroupsWidth = 2745; // group list width beside the field check list
constexpr float kLastColumnRoom = 360;
constexpr float kShadowEdge = 500;
// Least height of the client area kept below the horizontal bar; FormResize pulls the bar up to
// keep it.
constexpr float kRoomBelowDivider = 2900;
// Least outer window width; FormResize widens a narrower window to it.
constexpr float kLeastWidth = 3000;
} // namespace

MainLayout::MainLayout() {
    // Right of the quick-jump strip, which runs down the left edge from the top of this heading.
    rect[lblHeadingGroup] = {360, 900, 5145, 345};
    rect[lstGroups] = {360, 1260, 2745, 1845};
    rect[lvFields] = {3180, 1260, 2265, 1845};
    rect[imgVert] = {90, 2970, 3480, 195};
    rect[picVert] = {0, 3240, 3405, 120};
    rect[Label2] = {420, 3660, 2835, 315};
    rect[lvContacts] = {360, 3960, 5085, 1845};
    rect[imgSplitter] = {5760, 900, 150, 5865};
    rect[picSplitter] = {5970, 1560, 72, 4800};
    rect[lblContactHeading] = {6120, 900, 4665, 345};
    rect[lvContactDetails] = {6120, 1260, 4965, 1845};
    rect[web] = {6120, 1260, 3735, 4815};
    rect[txtDetails] = {7140, 1260, 3735, 4335};
    // As high as the panels need to show a line of the program font inside their frames.
    rect[statusBar] = {0, 7500, 13050, 300};
    visible.fill(true);
    visible[picVert] = false;
    visible[picSplitter] = false;
}

void MainLayout::setWidth(Control c, float w) {
    if (w >= 0) rect[c].width = w;
}

void MainLayout::setHeight(Control c, float h) {
    if (h >= 0) rect[c].height = h;
}

void MainLayout::setWindowSize(float outerWidth, float outerHeight, float clientWidth, float clientHeight) {
    windowWidth = outerWidth;
    windowHeight = outerHeight;
    innerWidth = clientWidth;
    innerHeight = clientHeight;
    rect[statusBar].left = 0;
    rect[statusBar].top = clientHeight - rect[statusBar].height;
    rect[statusBar].width = clientWidth;
}

void MainLayout::setLeftEdge(float edge) {
    // The left-pane controls and the field-list threshold all move by the same shift: an edge of
    // 600 with the group list at 360 moves each by 240, so a threshold of 3300 becomes 3540.
    const float shift = edge - rect[lstGroups].left;
    for (Control c : {lblHeadingGroup, lstGroups, lvFields, Label2, lvContacts})
        rect[c].left += shift;
    m_fieldsShownFrom += shift;
}

void MainLayout::SizeControls(float x) {
    if (x < kEdge) x = kEdge;
    // The field list's width comes from x before the upper limit below.
    if (x < m_fieldsShownFrom) {
        // Left of the threshold the field list is hidden and the group list takes its room: x =
        // 3000 with the list at 360 gives 3000 - 360 - 20 = 2620.
        setWidth(lvFields, 0);
        setWidth(lstGroups, x - rect[lstGroups].left - 20);
        visible[lvFields] = false;
    } else {
        // Otherwise the group list keeps its fixed width and the field list fills to 20 short of
        // the splitter: x = 5760 gives 5760 - 3180 - 20 = 2560.
        setWidth(lstGroups, kGroupsWidth);
        visible[lvFields] = true;
        setWidth(lvFields, x - rect[lvFields].left - 20);
    }
    if (x > windowWidth - kEdge) x = windowWidth - kEdge;
    rect[imgSplitter].left = x;
    setWidth(imgVert, x);
    setWidth(picVert, x);
    // The details pane starts 60 right of the splitter and ends 60 short of the client area's
    // right edge.
    for (Control c : {web, txtDetails, lvContactDetails, lblContactHeading})
        rect[c].left = x + 60;
    setWidth(lvContacts, x - rect[lvContacts].left - 20);
    setWidth(lblHeadingGroup, x - rect[lblHeadingGroup].left - 20);
    setWidth(Label2, x - rect[Label2].left - 20);
    for (Control c : {web, txtDetails, lvContactDetails, lblContactHeading})
        setWidth(c, innerWidth - (rect[c].left + 60));
    setHeight(lvContacts, innerHeight - rect[lvContacts].top - rect[statusBar].height);
    const float detailsHeight = innerHeight - rect[lvContactDetails].top - rect[statusBar].height;
    for (Control c : {lvContactDetails, web, txtDetails})
        setHeight(c, detailsHeight);
    rect[imgSplitter].top = rect[lstGroups].top;
    setHeight(imgSplitter, windowHeight);
    // Only the last column is stretched: with the list at 360, x = 5760 and earlier columns of
    // 1500 and 1500, it gets 5760 - 360 - 3000 - 360 = 2040, or ordinaryColumnWidth when that is
    // larger.
    if (!contactColumnWidths.empty()) {
        float lastLeft = 0;
        for (size_t i = 0; i + 1 < contactColumnWidths.size(); ++i)
            lastLeft += contactColumnWidths[i];
        const float w = std::max(x - rect[lvContacts].left - lastLeft - kLastColumnRoom, ordinaryColumnWidth);
        if (w >= 0) contactColumnWidths.back() = w;
    }
}

void MainLayout::SizeControlsVert(float y, bool startingUp) {
    if (y < kEdge) y = kEdge;
    if (y > windowHeight - kEdge) y = windowHeight - kEdge;
    rect[imgVert].left = rect[lstGroups].left;
    setWidth(imgVert, rect[imgSplitter].left - rect[lstGroups].left);
    rect[imgVert].top = y;
    rect[picVert].top = y;
    // Only a divider drag or the start resizes the lists. With y = 2970 the group list gets 2970 -
    // 1260 - 40 = 1670, Label2 goes to 3030 and the contact list to 2970 + 315 + 40 = 3325.
    if (mDividerMoving || startingUp) {
        dividerPosition = y;
        setHeight(lstGroups, y - rect[lstGroups].top - 40);
        setHeight(lvFields, y - rect[lvFields].top - 40);
        rect[Label2].top = y + 60;
        rect[lvContacts].top = y + rect[Label2].height + 40;
        setHeight(lvContacts, innerHeight - rect[lvContacts].top - 40 - rect[statusBar].height);
    }
    // The bar then sits just below the group list, or below the contact list when the group list
    // is hidden, so an ordinary resize leaves it where the lists put it.
    if (visible[lstGroups])
        rect[imgVert].top = rect[lstGroups].top + rect[lstGroups].height;
    else
        rect[imgVert].top = rect[lvContacts].top + rect[lvContacts].height;
}

void MainLayout::FormResize(bool startingUp) {
    if (minimized) return;
    // The client area grows by the same amount as the outer width, so the frame's width is kept.
    if (windowWidth < kLeastWidth) {
        innerWidth += kLeastWidth - windowWidth;
        windowWidth = kLeastWidth;
        setWindowSize(windowWidth, windowHeight, innerWidth, innerHeight);
    }
    // A pass of the start lays the lists out around the place the last one used, not around the bar,
    // which ends 40 above it: however many passes the window system makes, the lists stay put.
    SizeControlsVert(startingUp ? dividerPosition : rect[imgVert].top, startingUp);
    // With a client height of 5000 the bar may go no lower than 2100; a lower bar is moved up and
    // the horizontal pass runs again there.
    if (rect[imgVert].top > innerHeight - kRoomBelowDivider) {
        rect[imgVert].top = innerHeight - kRoomBelowDivider;
        SizeControlsVert(rect[imgVert].top, startingUp);
    }
    SizeControls(rect[imgSplitter].left);
}

void MainLayout::imgSplitter_MouseDown() {
    const TwipRect bar = rect[imgSplitter];
    rect[picSplitter].left = bar.left;
    rect[picSplitter].top = bar.top;
    // Half the bar's width, rounded to a whole number and halved in integers: 150 gives 75.
    rect[picSplitter].width = static_cast<float>(static_cast<long>(std::nearbyint(bar.width)) / 2);
    setHeight(picSplitter, bar.height - 20);
    broughtToFront[picSplitter] = true;
    visible[picSplitter] = true;
    mSplitterMoving = true;
}

void MainLayout::imgSplitter_MouseMove(float X) {
    if (!mSplitterMoving) return;
    // X is relative to the bar, so the shadow goes to the bar's Left plus X, kept 500 from either
    // edge of the window.
    const float p = rect[imgSplitter].left + X;
    if (p < kShadowEdge)
        rect[picSplitter].left = kShadowEdge;
    else if (p > windowWidth - kShadowEdge)
        rect[picSplitter].left = windowWidth - kShadowEdge;
    else
        rect[picSplitter].left = p;
}

void MainLayout::imgSplitter_MouseUp() {
    SizeControls(rect[picSplitter].left);
    visible[picSplitter] = false;
    mSplitterMoving = false;
}

void MainLayout::imgSplitter_DblClick() {
    // Flips between two positions: from anywhere but 5700 to 5700, and from 5700 to 3000.
    const float to = rect[imgSplitter].left != 5700 ? 5700 : 3000;
    rect[imgSplitter].left = to;
    rect[picSplitter].left = to;
    SizeControls(rect[picSplitter].left);
    mSplitterMoving = false;
}

void MainLayout::imgVert_MouseDown() {
    const TwipRect bar = rect[imgVert];
    rect[picVert].left = bar.left;
    rect[picVert].top = bar.top;
    setWidth(picVert, bar.width - 20);
    rect[picVert].height = bar.height / 2;
    broughtToFront[picVert] = true;
    visible[picVert] = true;
    mDividerMoving = true;
}

void MainLayout::imgVert_MouseMove(float Y) {
    if (!mDividerMoving) return;
    const float p = rect[imgVert].top + Y;
    if (p < kShadowEdge)
        rect[picVert].top = kShadowEdge;
    else if (p > windowHeight - kShadowEdge)
        rect[picVert].top = windowHeight - kShadowEdge;
    else
        rect[picVert].top = p;
}

void MainLayout::imgVert_MouseUp(bool startingUp) {
    // mDividerMoving is still set here, so SizeControlsVert resizes the lists around the drop;
    // clearing it first would move only the bar.
    SizeControlsVert(rect[picVert].top, startingUp);
    visible[picVert] = false;
    mDividerMoving = false;
}

} // namespace tovik
