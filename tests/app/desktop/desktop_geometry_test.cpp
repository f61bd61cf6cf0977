/*
 * Checks the geometry of a panel docked at a monitor edge against a 1024 x 768 monitor at the
 * origin. It covers which side the panel touches, where its edge picture's window and snapshot go,
 * the paths the panel slides along, the bands and corners whose cursor brings it back, and the
 * conversion of delays to milliseconds. Parameterised suites take one named struct per case and
 * use CaseName for the test names.
 */
#include "app/desktop/desktop_geometry.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::CaseName;

// Right and bottom are one past the last pixel: the hot-corner cases use 1023 and 767 as the last
// column and row.
constexpr RECT kMonitor{0, 0, 1024, 768};

struct SideCase {
    const char* name;
    RECT panel;
    EdgeSide side;
};

class DockedSideTest : public testing::TestWithParam<SideCase> {};

// Sides are tried in the order left, top, right, bottom, and the first side the panel touches
// wins.
TEST_P(DockedSideTest, FirstTouchingSideInOrderLeftTopRightBottom) {
    EXPECT_EQ(dockedSide(GetParam().panel, kMonitor), GetParam().side);
}

// {724, 0, 1024, 400} touches both top and right and gives Top, because top is tried first. A
// panel 5 pixels in from every side gives None, and so does one reaching past the left edge to
// -10, since neither touches a side exactly.
INSTANTIATE_TEST_SUITE_P(Panels, DockedSideTest,
                         testing::Values(SideCase{"LeftAndTopIsLeft", {0, 0, 300, 400}, EdgeSide::Left},
                                         SideCase{"Top", {100, 0, 400, 400}, EdgeSide::Top},
                                         SideCase{"TopAndRightIsTop", {724, 0, 1024, 400}, EdgeSide::Top},
                                         SideCase{"Right", {724, 100, 1024, 500}, EdgeSide::Right},
                                         SideCase{"Bottom", {100, 368, 400, 768}, EdgeSide::Bottom},
                                         SideCase{"FiveInsideIsNone", {5, 5, 1019, 763}, EdgeSide::None},
                                         SideCase{"OutsideLeftIsNone", {-10, 100, 290, 400}, EdgeSide::None}),
                         CaseName());

// The 590 x 540 panel loses 5 pixels on each side. The window starts at 100 + 5, 50 + 5 and
// measures 590 - 10 by 540 - 10. The full-size snapshot is drawn at -5, -5, so its margin falls
// outside the window.
TEST(EdgeLayoutTest, PictureLiesOverThePanelWithoutItsMargin) {
    const EdgeLayout layout = edgeLayout(RECT{100, 50, 690, 590});
    EXPECT_EQ(layout.windowPosition.x, 105);
    EXPECT_EQ(layout.windowPosition.y, 55);
    EXPECT_EQ(layout.windowSize.cx, 580);
    EXPECT_EQ(layout.windowSize.cy, 530);
    EXPECT_EQ(layout.clipSize.cx, 580);
    EXPECT_EQ(layout.snapshotPosition.x, -5);
    EXPECT_EQ(layout.snapshotPosition.y, -5);
    EXPECT_EQ(layout.snapshotSize.cx, 590);
    EXPECT_EQ(layout.snapshotSize.cy, 540);
}

struct SlideCase {
    const char* name;
    EdgeSide side;
    int width;
    int height;
    POINT lastOut;   // where the slide out ends (it may overshoot)
    // Number of points in the outward path; 0 means the path is empty and lastOut is compared with
    // {0, 0}.
    size_t outSteps;
    size_t inSteps;
};

class SlideTest : public testing::TestWithParam<SlideCase> {};

// Right ends at 9 x 73 = 657, one step more than left. Top ends at 8 x 67 = -536 and bottom at 9 x
// 67 = 603 for the 540-pixel height. A 6-pixel-wide left panel gets an empty outward path.
TEST_P(SlideTest, OutLeavesTheEdgeWindowAndInEndsAtTheOrigin) {
    const SlideCase& c = GetParam();
    const std::vector<POINT> out = slideOutPath(c.side, c.width, c.height);
    ASSERT_EQ(out.size(), c.outSteps);
    // An empty outward path is read as ending at {0, 0}, since calling back() on an empty vector
    // is undefined.
    const POINT last = out.empty() ? POINT{0, 0} : out.back();
    EXPECT_EQ(last.x, c.lastOut.x);
    EXPECT_EQ(last.y, c.lastOut.y);
    const std::vector<POINT> in = slideInPath(c.side, c.width, c.height);
    ASSERT_EQ(in.size(), c.inSteps);
    EXPECT_EQ(in.back().x, 0);
    EXPECT_EQ(in.back().y, 0);
    // Every inward point lies on an axis, so the slide back moves along one axis only.
    for (const POINT& p : in) EXPECT_TRUE(p.x == 0 || p.y == 0);
}

// 590 wide: step 73; out to the left ends once clip.left + 580 <= 0 (8 steps, -584).
INSTANTIATE_TEST_SUITE_P(
    Sides, SlideTest,
    testing::Values(SlideCase{"Left", EdgeSide::Left, 590, 540, {-584, 0}, 8, 9},
                    SlideCase{"Right", EdgeSide::Right, 590, 540, {657, 0}, 9, 9},
                    SlideCase{"Top", EdgeSide::Top, 590, 540, {0, -536}, 8, 9},
                    SlideCase{"Bottom", EdgeSide::Bottom, 590, 540, {0, 603}, 9, 9},
                    // Narrower than eight pixels: a step of 1 still ends the slide.
                    SlideCase{"NarrowLeftStepsOnePixel", EdgeSide::Left, 6, 540, {0, 0}, 0, 6},
                    SlideCase{"NarrowRightStepsOnePixel", EdgeSide::Right, 6, 540, {6, 0}, 6, 6},
                    SlideCase{"FlatBottomStepsOnePixel", EdgeSide::Bottom, 300, 7, {0, 7}, 7, 7}),
    CaseName());

// The step is the moving dimension divided by 8, rounded down: 590 / 8 = 73 across and 540 / 8 =
// 67 down. Both 7 / 8 and 3 / 8 round to 0 and are raised to 1. A panel docked on no side gets no
// outward path.
TEST(SlideTest, StepIsAnEighthAndNeverZero) {
    EXPECT_EQ(slideStep(EdgeSide::Left, 590, 540), 73);
    EXPECT_EQ(slideStep(EdgeSide::Top, 590, 540), 67);
    EXPECT_EQ(slideStep(EdgeSide::Right, 7, 540), 1);
    EXPECT_EQ(slideStep(EdgeSide::Bottom, 590, 3), 1);
    EXPECT_TRUE(slideOutPath(EdgeSide::None, 590, 540).empty());
}

struct PointCase {
    const char* name;
    POINT cursor;
    RECT panel;
    bool expected;
};

class RevealBandTest : public testing::TestWithParam<PointCase> {};

// The band is 5 pixels deep from the monitor edge on the docked side and spans the panel including
// its far edge. Beside a left panel, x 0 to 4 count, and y 500 counts for a panel whose bottom is
// 500. On the right, 1024 - 1020 = 4 is inside and 1024 - 1019 = 5 is not.
TEST_P(RevealBandTest, CursorInTheBandOfTheDockedSide) {
    EXPECT_EQ(inEdgeRevealBand(GetParam().cursor, GetParam().panel, kMonitor), GetParam().expected);
}

// A panel docked left and top uses only the left band, so a cursor 2 pixels from the top is
// outside it. A panel that touches no side has no band at all.
INSTANTIATE_TEST_SUITE_P(
    Cursors, RevealBandTest,
    testing::Values(PointCase{"LeftBandWithinSpan", {4, 300}, {0, 100, 300, 500}, true},
                    PointCase{"LeftBandSixthPixel", {5, 300}, {0, 100, 300, 500}, false},
                    PointCase{"LeftBandAbovePanel", {0, 99}, {0, 100, 300, 500}, false},
                    PointCase{"LeftBandAtPanelBottom", {0, 500}, {0, 100, 300, 500}, true},
                    PointCase{"TopBand", {200, 4}, {100, 0, 400, 400}, true},
                    PointCase{"TopBandRightOfPanel", {401, 0}, {100, 0, 400, 400}, false},
                    PointCase{"RightBand", {1020, 300}, {724, 100, 1024, 500}, true},
                    PointCase{"RightBandTooFar", {1019, 300}, {724, 100, 1024, 500}, false},
                    PointCase{"BottomBand", {200, 767}, {100, 368, 400, 768}, true},
                    PointCase{"LeftAndTopUsesLeft", {200, 2}, {0, 0, 300, 400}, false},
                    PointCase{"InsideMonitorNever", {5, 300}, {5, 5, 1019, 763}, false},
                    PointCase{"StickingOutNever", {0, 300}, {-10, 100, 290, 500}, false}),
    CaseName());

class HotCornerTest : public testing::TestWithParam<PointCase> {};

// Only the monitor's exact corner pixel counts, and only when the panel touches both sides of that
// corner. A panel at the right edge that misses the bottom does not get the bottom-right corner.
TEST_P(HotCornerTest, CornerOfTheMonitorThatThePanelSitsIn) {
    EXPECT_EQ(inPanelHotCorner(GetParam().cursor, GetParam().panel, kMonitor), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cursors, HotCornerTest,
    testing::Values(PointCase{"TopLeft", {0, 0}, {0, 0, 300, 400}, true},
                    PointCase{"TopLeftOnePixelIn", {1, 0}, {0, 0, 300, 400}, false},
                    PointCase{"TopRightLastPixel", {1023, 0}, {724, 0, 1024, 400}, true},
                    PointCase{"TopRightWithPanelTopLeft", {1023, 0}, {0, 0, 300, 400}, false},
                    PointCase{"BottomLeft", {0, 767}, {0, 368, 300, 768}, true},
                    PointCase{"BottomRight", {1023, 767}, {724, 368, 1024, 768}, true},
                    PointCase{"BottomRightPanelOnlyRight", {1023, 767}, {724, 100, 1024, 500}, false},
                    PointCase{"NoCorner", {500, 0}, {0, 0, 300, 400}, false}),
    CaseName());

// The second argument picks the unit: 0 is milliseconds, 1 seconds, 2 minutes (3 x 60000 = 180000)
// and 3 hours. 600 hours gives 2160000000, past the 32-bit signed limit, so the result is compared
// as a 64-bit value.
TEST(DelayTest, UnitsInMilliseconds) {
    EXPECT_EQ(delayMilliseconds(2, 0), 2);
    EXPECT_EQ(delayMilliseconds(2, 1), 2000);
    EXPECT_EQ(delayMilliseconds(3, 2), 180000);
    EXPECT_EQ(delayMilliseconds(1, 3), 3600000);
    EXPECT_EQ(delayMilliseconds(600, 3), 2160000000LL);
}

}  // namespace
}  // namespace zorv
