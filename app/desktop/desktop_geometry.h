// The geometry of the panel's desktop behaviour as pure functions over rectangles and
// points (screen coordinates; right and bottom as GetWindowRect gives them): the side
// a panel is docked to, the slides into and out of that side, the edge-reveal band
// and the hot corners. (The panel's fit into the work area is the panel's own:
// placeInsideWorkArea, app/windows/main_window.h.)
#pragma once

#include <windows.h>

#include <vector>

namespace zorv {

enum class EdgeSide { None, Left, Top, Right, Bottom };

// The first side of the monitor that the panel lies on, in the order left, top,
// right, bottom; None when it touches no side.
EdgeSide dockedSide(const RECT& panel, const RECT& monitor);

// Where the edge window, its clip box and the picture inside it go for a panel: the
// picture lies over the panel with the outer 5-pixel margin cut away.
struct EdgeLayout {
    POINT windowPosition{};  // screen
    SIZE windowSize{};
    SIZE clipSize{};         // the clip box at 0, 0 in the edge window
    POINT snapshotPosition{};  // inside the clip box
    SIZE snapshotSize{};
};
EdgeLayout edgeLayout(const RECT& panel);

// One slide step for the side: an eighth of the width (left, right) or of the height
// (top, bottom), at least one pixel.
int slideStep(EdgeSide side, int width, int height);
// The clip box's positions after each step of the slide out of the side, starting at
// 0, 0 (the last step may overshoot); empty for None.
std::vector<POINT> slideOutPath(EdgeSide side, int width, int height);
// Where the clip box starts for the slide in (just outside the side), and its
// positions after each step; the last one is 0, 0.
POINT slideInStart(EdgeSide side, int width, int height);
std::vector<POINT> slideInPath(EdgeSide side, int width, int height);

// True when the cursor rests in the 5-pixel band of the side the panel is docked to,
// within the panel's span along that side; false for a panel strictly inside the
// monitor or sticking out of it.
bool inEdgeRevealBand(POINT cursor, const RECT& panel, const RECT& monitor);

// True when the cursor is in a corner of the monitor that the panel sits in.
bool inPanelHotCorner(POINT cursor, const RECT& panel, const RECT& monitor);

// Milliseconds of a delay in units: 0 ms, 1 s, 2 min, 3 h (any other unit counts as ms).
long long delayMilliseconds(int amount, int unit);

}  // namespace zorv
