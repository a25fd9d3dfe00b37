// The layout of the main window's panes around its two splitters, in twips and without widgets, so
// that the arithmetic is tested by itself; frmMainContacts copies the result onto its controls.
#pragma once

#include <array>
#include <vector>

namespace tovik {

struct TwipRect {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;
    bool operator==(const TwipRect&) const = default;
};

class MainLayout {
public:
    // The controls that the layout moves or reads.
    enum Control {
        lblHeadingGroup,
        lstGroups,
        lvFields,
        imgVert,
        picVert,
        Label2,
        lvContacts,
        imgSplitter,
        picSplitter,
        lblContactHeading,
        lvContactDetails,
        web,
        txtDetails,
        statusBar,
        ControlCount
    };

    static constexpr float kTwipsPerPixel = 15;

    // Design placement, a client area of 13050 by 7800 twips.
    MainLayout();

    std::array<TwipRect, ControlCount> rect;
    std::array<bool, ControlCount> visible{};
    // Set when a drag shadow was brought in front of the other controls; the window clears it after
    // raising the shadow.
    std::array<bool, ControlCount> broughtToFront{};

    // The window's outer size and its client area (inner size), in twips.
    float windowWidth = 13170;
    float windowHeight = 8490;
    float innerWidth = 13050;
    float innerHeight = 7800;
    bool minimized = false;

    // Widths of the contact list's columns, first column first; the last one is stretched, but never
    // below the list's ordinary column width: a list too narrow for its columns scrolls sideways.
    std::vector<float> contactColumnWidths;
    float ordinaryColumnWidth = 1500;

    bool mSplitterMoving = false;
    bool mDividerMoving = false;
    // The horizontal splitter's position as the lists show it: where they were last laid out around it
    // (a drag, the start). Its bar ends 40 above, and a later resize leaves the lists and this where
    // they are; the passes of the start lay out around it (the start sets it from the settings). The
    // vertical splitter's position is the Left of imgSplitter.
    float dividerPosition = 2970;

    // Takes a new outer and inner size; the status bar stays docked along the bottom edge.
    void setWindowSize(float outerWidth, float outerHeight, float clientWidth, float clientHeight);
    // Moves the left pane (headings, group and field lists, contact list) so that it begins at edge,
    // right of the letter strip; the design places it at 360.
    void setLeftEdge(float edge);

    // Lays out everything that depends on the vertical splitter at x (limited to the window).
    void SizeControls(float x);
    // Lays out everything that depends on the horizontal splitter at y; while startingUp (or a drag
    // of the horizontal splitter) the lists above and below it are resized too.
    void SizeControlsVert(float y, bool startingUp);
    // The window's resize handling: a minimum width of 3000, then both splitters.
    void FormResize(bool startingUp);

    // Mouse handling of the splitter bars; X and Y are relative to the bar.
    void imgSplitter_MouseDown();
    void imgSplitter_MouseMove(float X);
    void imgSplitter_MouseUp();
    void imgSplitter_DblClick();
    void imgVert_MouseDown();
    void imgVert_MouseMove(float Y);
    void imgVert_MouseUp(bool startingUp);

private:
    // Below this splitter position the field check list is hidden.
    float m_fieldsShownFrom = 3300;
    // A negative size is refused, as the controls refuse it; the control keeps its size.
    void setWidth(Control c, float w);
    void setHeight(Control c, float h);
};

} // namespace tovik
