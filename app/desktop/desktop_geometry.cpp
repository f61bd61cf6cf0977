/*
 * Computes the panel's edge and corner behaviour from screen rectangles and points alone, with no
 * window calls. dockedSide picks the monitor side that the other functions work against. The slide
 * paths step the clip box by slideStep until it clears the side or comes back to the origin.
 * inEdgeRevealBand and inPanelHotCorner turn a cursor position into a yes or no for revealing or
 * showing the panel.
 */
#include "app/desktop/desktop_geometry.h"

#include <algorithm>

namespace zorv {
namespace {

// The margin of the panel that the edge window leaves out, and the width of the band
// at a docked side that reveals the panel.
constexpr int kEdgeMargin = 5;
constexpr int kRevealBand = 5;

// Left and right slides move along x, so their step comes from the width; top and bottom slides
// use the height.
bool horizontal(EdgeSide side) { return side == EdgeSide::Left || side == EdgeSide::Right; }

}  // namespace

// A panel touching two sides gets the first side in the order below. For example, a panel in the
// monitor's top-left corner is Left.
EdgeSide dockedSide(const RECT& panel, const RECT& monitor) {
    if (panel.left == monitor.left) return EdgeSide::Left;
    if (panel.top == monitor.top) return EdgeSide::Top;
    if (panel.right == monitor.right) return EdgeSide::Right;
    if (panel.bottom == monitor.bottom) return EdgeSide::Bottom;
    return EdgeSide::None;
}

// Example: a panel from 0,0 to 200,400 gives a 190 by 390 window at 5,5. The 200 by 400 snapshot
// sits at -5,-5 inside the clip box, so the panel's image lines up with the screen.
EdgeLayout edgeLayout(const RECT& panel) {
    const int width = panel.right - panel.left;
    const int height = panel.bottom - panel.top;
    EdgeLayout layout;
    layout.windowPosition = {panel.left + kEdgeMargin, panel.top + kEdgeMargin};
    layout.windowSize = {width - 2 * kEdgeMargin, height - 2 * kEdgeMargin};
    layout.clipSize = layout.windowSize;
    layout.snapshotPosition = {-kEdgeMargin, -kEdgeMargin};
    layout.snapshotSize = {width, height};
    return layout;
}

int slideStep(EdgeSide side, int width, int height) {
    // A panel narrower than eight pixels would otherwise step by 0 and never end.
    return std::max(1, (horizontal(side) ? width : height) / 8);
}

// Example: Left with width 200 gives a step of 25 and a clip width of 190. x goes -25, -50 … -200
// (8 points) and stops once -200 + 190 is no longer above 0.
std::vector<POINT> slideOutPath(EdgeSide side, int width, int height) {
    std::vector<POINT> path;
    if (side == EdgeSide::None) return path;
    const int step = slideStep(side, width, height);
    const int clipWidth = width - 2 * kEdgeMargin;
    const int clipHeight = height - 2 * kEdgeMargin;
    POINT clip{0, 0};
    for (;;) {
        if (side == EdgeSide::Left && clip.x + clipWidth > 0) {
            clip.x -= step;
        } else if (side == EdgeSide::Top && clip.y + clipHeight > 0) {
            clip.y -= step;
        } else if (side == EdgeSide::Right && clip.x < width) {
            clip.x += step;
        } else if (side == EdgeSide::Bottom && clip.y < height) {
            clip.y += step;
        } else {
            break;
        }
        path.push_back(clip);
    }
    return path;
}

// None starts at the origin, so slideInPath returns no points for it.
POINT slideInStart(EdgeSide side, int width, int height) {
    switch (side) {
        case EdgeSide::Left: return {-width, 0};
        case EdgeSide::Top: return {0, -height};
        case EdgeSide::Right: return {width, 0};
        case EdgeSide::Bottom: return {0, height};
        case EdgeSide::None: break;
    }
    return {0, 0};
}

std::vector<POINT> slideInPath(EdgeSide side, int width, int height) {
    std::vector<POINT> path;
    const int step = slideStep(side, width, height);
    POINT clip = slideInStart(side, width, height);
    // Clamping makes the last step land exactly on 0. For example, width 31 steps by 3: -31, -28 …
    // -1, then 0.
    while (clip.x != 0 || clip.y != 0) {
        if (clip.x < 0) clip.x = std::min<LONG>(clip.x + step, 0);
        if (clip.x > 0) clip.x = std::max<LONG>(clip.x - step, 0);
        if (clip.y < 0) clip.y = std::min<LONG>(clip.y + step, 0);
        if (clip.y > 0) clip.y = std::max<LONG>(clip.y - step, 0);
        path.push_back(clip);
    }
    return path;
}

// The panel has to touch a monitor side without sticking out of it; both tests use strict
// comparisons, so sharing an edge counts as neither.
bool inEdgeRevealBand(POINT cursor, const RECT& panel, const RECT& monitor) {
    const bool inside = monitor.left < panel.left && monitor.top < panel.top && panel.right < monitor.right &&
                        panel.bottom < monitor.bottom;
    const bool outside = panel.left < monitor.left || panel.top < monitor.top || panel.right > monitor.right ||
                         panel.bottom > monitor.bottom;
    if (inside || outside) return false;
    // Both spans are inclusive, so the panel's right and bottom coordinates count as along the
    // panel.
    const bool alongVertical = panel.top <= cursor.y && cursor.y <= panel.bottom;
    const bool alongHorizontal = panel.left <= cursor.x && cursor.x <= panel.right;
    switch (dockedSide(panel, monitor)) {
        case EdgeSide::Left:
            return monitor.left <= cursor.x && cursor.x < monitor.left + kRevealBand && alongVertical;
        case EdgeSide::Top:
            return monitor.top <= cursor.y && cursor.y < monitor.top + kRevealBand && alongHorizontal;
        case EdgeSide::Right:
            return monitor.right - kRevealBand < cursor.x && cursor.x <= monitor.right && alongVertical;
        case EdgeSide::Bottom:
            return monitor.bottom - kRevealBand < cursor.y && cursor.y <= monitor.bottom && alongHorizontal;
        case EdgeSide::None: break;
    }
    return false;
}

// Each corner is tested against the two panel sides that meet there, so a panel docked only to the
// left answers only for the left corners.
bool inPanelHotCorner(POINT cursor, const RECT& panel, const RECT& monitor) {
    // The cursor stops on the last pixel, one short of right and bottom.
    const bool atRight = cursor.x + 1 >= monitor.right;
    const bool atBottom = cursor.y + 1 >= monitor.bottom;
    // The top-left corner needs an exact match. The other corners accept any position at or beyond
    // the monitor's bounds.
    if (cursor.x == monitor.left && cursor.y == monitor.top) {
        return panel.top == monitor.top && panel.left == monitor.left;
    }
    if (atRight && cursor.y <= monitor.top) return panel.top == monitor.top && panel.right == monitor.right;
    if (cursor.x <= monitor.left && atBottom) return panel.left == monitor.left && panel.bottom == monitor.bottom;
    if (atRight && atBottom) return panel.right == monitor.right && panel.bottom == monitor.bottom;
    return false;
}

// Example: amount 3 in unit 2 gives 3 × 60000 = 180000 ms; the long long product keeps hours from
// overflowing int.
long long delayMilliseconds(int amount, int unit) {
    long long perUnit = 1;
    if (unit == 1) perUnit = 1000;
    if (unit == 2) perUnit = 60000;
    if (unit == 3) perUnit = 3600000;
    return static_cast<long long>(amount) * perUnit;
}

}  // namespace zorv
