/*
 * Tests a wrapper over a GDI+ path by comparing the points and point types it reads back with
 * paths built step by step or with known numbers. Rounded rectangles are checked against four
 * quarter arcs closed into one figure, for corner sizes given as a percentage or directly. Further
 * tests cover building from points and types, reading data from an empty or never created path,
 * figures, fill modes, and copies that share a handle against clones that do not. Curves, added
 * shapes, text outlines, matrices, flattening, widening, outlining, warping and hit tests are
 * checked too.
 */
#include "uikit/graphics/gfx_path.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/gdiplus_session.h"

namespace zorv {
namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

using UniqueGpPen = UniqueHandle<Gdiplus::GpPen*, &Gdiplus::DllExports::GdipDeletePen>;

// An opaque black pen of the given width in world units, freed with its handle when the result
// goes out of scope.
UniqueGpPen pen(float width) {
    UniqueGpPen made;
    Gdiplus::DllExports::GdipCreatePen1(0xFF000000, width, Gdiplus::UnitWorld, made.put());
    return made;
}

// Every test path starts here, so a failed create shows as a test failure and not as a later null
// handle.
GfxPath emptyPath() {
    GfxPath path;
    EXPECT_TRUE(path.create());
    return path;
}

// The result of pathData is ignored; an empty path reads back as count 0 with empty vectors.
GfxPathData dataOf(const GfxPath& path) {
    GfxPathData data;
    path.pathData(data);
    return data;
}

// A fatal count mismatch returns from this helper, so the loop never indexes past the shorter
// point list. Points are compared within float tolerance, while types must match exactly.
void expectSameData(const GfxPathData& actual, const GfxPathData& expected) {
    ASSERT_EQ(actual.count, expected.count);
    EXPECT_EQ(actual.types, expected.types);
    for (int i = 0; i < actual.count; ++i) {
        EXPECT_FLOAT_EQ(actual.points[i].X, expected.points[i].X) << "point " << i;
        EXPECT_FLOAT_EQ(actual.points[i].Y, expected.points[i].Y) << "point " << i;
    }
}

// ---- rounded rectangles ----

struct RoundCase {
    const char* name;
    RectF rect;
    int percent;
    // Width and height of the corner ellipse that the percentage works out to for this rectangle.
    float cornerWidth;  // the corner ellipse the percentage comes to
    float cornerHeight;
};

class RoundRectTest : public testing::TestWithParam<RoundCase> {};

// The expected outline runs clockwise from the top right corner (arc from 270 degrees), then
// bottom right, bottom left and top left, and closes. The sized variant, given the same corner box
// directly, must yield identical data.
TEST_P(RoundRectTest, IsFourQuarterArcsOfTheCornerBoxClosed) {
    const RoundCase& c = GetParam();
    GfxPath rounded = emptyPath();
    ASSERT_TRUE(rounded.addRoundRect(c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height, c.percent));

    const float right = c.rect.X + c.rect.Width;
    const float bottom = c.rect.Y + c.rect.Height;
    GfxPath expected = emptyPath();
    expected.addArc(right - c.cornerWidth, c.rect.Y, c.cornerWidth, c.cornerHeight, 270, 90);
    expected.addArc(right - c.cornerWidth, bottom - c.cornerHeight, c.cornerWidth, c.cornerHeight, 0, 90);
    expected.addArc(c.rect.X, bottom - c.cornerHeight, c.cornerWidth, c.cornerHeight, 90, 90);
    expected.addArc(c.rect.X, c.rect.Y, c.cornerWidth, c.cornerHeight, 180, 90);
    expected.closeFigure();
    expectSameData(dataOf(rounded), dataOf(expected));

    GfxPath sized = emptyPath();
    ASSERT_TRUE(sized.addRoundRectSized(c.rect.X, c.rect.Y, c.rect.Width, c.rect.Height, c.cornerWidth,
                                        c.cornerHeight));
    expectSameData(dataOf(sized), dataOf(expected));
}

// Worked corners: 20 percent of 100 by 50 gives 20 by 10; 10 percent of 33 gives 3.3, which is cut
// to 3; 0 and -7 count as 1 percent, so 200 by 100 gives 2 by 1; 150 is held to the whole
// rectangle, so 80 by 40 makes the corner box the full ellipse.
INSTANTIATE_TEST_SUITE_P(Corners, RoundRectTest,
                         testing::Values(RoundCase{"TwentyPercent", {0, 0, 100, 50}, 20, 20, 10},
                                         RoundCase{"Truncated", {0, 0, 33, 33}, 10, 3, 3},
                                         RoundCase{"ZeroBecomesOne", {10, 10, 200, 100}, 0, 2, 1},
                                         RoundCase{"NegativeBecomesOne", {10, 10, 200, 100}, -7, 2, 1},
                                         RoundCase{"AboveAHundredIsAnEllipse", {0, 0, 80, 40}, 150, 80, 40}),
                         testing_support::CaseName());

TEST(GfxPathTest, ARoundedRectangleEndsClosedAndBoundsItsRectangle) {
    GfxPath path = emptyPath();
    ASSERT_TRUE(path.addRoundRect(0, 0, 100, 50, 20));
    const GfxPathData data = dataOf(path);
    ASSERT_GT(data.count, 0);
    EXPECT_NE(data.types.back() & Gdiplus::PathPointTypeCloseSubpath, 0);
    // The top right corner box starts at 100 - 20 = 80, and its arc from 270 degrees begins at the
    // top middle of that box, 80 + 20 / 2 = 90.
    EXPECT_FLOAT_EQ(data.points.front().X, 90.0f) << "the top right arc starts at the top of its box";
    // Each arc touches one edge of the rectangle, so the bounds come out as the full 100 by 50.
    const RectF box = path.bounds();
    EXPECT_FLOAT_EQ(box.Width, 100.0f);
    EXPECT_FLOAT_EQ(box.Height, 50.0f);
}

// ---- points, types and data ----

TEST(GfxPathTest, FromPointsTakesItsCountFromTheTypes) {
    // Five points but three types: the count follows the types, so only the first three points are
    // used.
    const std::vector<PointF> points = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}};
    const Bytes types = {Gdiplus::PathPointTypeStart, Gdiplus::PathPointTypeLine, Gdiplus::PathPointTypeLine};
    GfxPath path;
    ASSERT_TRUE(path.fromPoints(points, types));
    EXPECT_EQ(path.pointCount(), 3);
    const GfxPathData data = dataOf(path);
    EXPECT_EQ(data.types, types);
    EXPECT_FLOAT_EQ(data.points[2].X, 10.0f);
    EXPECT_FLOAT_EQ(data.points[2].Y, 10.0f);
}

TEST(GfxPathTest, FewerPointsThanTypesAreRefused) {
    const std::vector<PointF> points = {{0, 0}, {10, 0}};
    const Bytes types = {Gdiplus::PathPointTypeStart, Gdiplus::PathPointTypeLine, Gdiplus::PathPointTypeLine};
    GfxPath path = emptyPath();
    // A failed build leaves no path: the handle made by emptyPath is gone afterwards.
    EXPECT_FALSE(path.fromPoints(points, types));
    EXPECT_EQ(path.handle(), nullptr);
}

TEST(GfxPathTest, AnEmptyPathHasNoData) {
    GfxPath path = emptyPath();
    GfxPathData data;
    // The record is filled with stale values to show that a created but empty path clears it, even
    // though the call reports false.
    data.count = 9;
    data.points.resize(9);
    data.types.resize(9);
    EXPECT_FALSE(path.pathData(data));
    EXPECT_EQ(data.count, 0);
    EXPECT_TRUE(data.points.empty());
    EXPECT_TRUE(data.types.empty());

    // Never created, so pathData returns false without touching the record, and adding a line
    // fails.
    GfxPath none;
    data.count = 4;
    EXPECT_FALSE(none.pathData(data));
    EXPECT_EQ(data.count, 4) << "a path that cannot be read leaves the record alone";
    EXPECT_FALSE(none.addLine(0, 0, 1, 1));
}

TEST(GfxPathTest, FiguresLinesAndTheLastPoint) {
    GfxPath path = emptyPath();
    ASSERT_TRUE(path.addLine(0, 0, 10, 0));
    ASSERT_TRUE(path.addLine(10, 0, 10, 10));
    EXPECT_FLOAT_EQ(path.lastPoint().X, 10.0f);
    EXPECT_FLOAT_EQ(path.lastPoint().Y, 10.0f);
    ASSERT_TRUE(path.closeFigure());
    ASSERT_TRUE(path.startFigure());
    ASSERT_TRUE(path.addBezier(0, 0, 1, 2, 3, 4, 5, 6));
    ASSERT_TRUE(path.setMarker());
    ASSERT_TRUE(path.clearMarkers());
    ASSERT_TRUE(path.closeAllFigures());
    ASSERT_TRUE(path.reverse());
    // The first line started at (0, 0), so after reversing the point order that point comes last.
    EXPECT_FLOAT_EQ(path.lastPoint().X, 0.0f) << "reversed, the first point is last";
    ASSERT_TRUE(path.reset());
    EXPECT_EQ(path.pointCount(), 0);
}

TEST(GfxPathTest, FillModeIsKeptAndCopiesShareThePath) {
    GfxPath path;
    ASSERT_TRUE(path.create(Gdiplus::FillModeWinding));
    EXPECT_EQ(path.fillMode(), Gdiplus::FillModeWinding);
    ASSERT_TRUE(path.setFillMode(Gdiplus::FillModeAlternate));
    EXPECT_EQ(path.fillMode(), Gdiplus::FillModeAlternate);
    path.addRectangle(0, 0, 5, 5);
    // The copy shares the handle and the clone gets its own, so disposing the copy also empties
    // `path`. The clone keeps the rectangle's 4 points.
    GfxPath copy = path;
    GfxPath clone = path.clone();
    EXPECT_EQ(copy.handle(), path.handle());
    EXPECT_NE(clone.handle(), path.handle());
    copy.dispose();
    EXPECT_EQ(path.handle(), nullptr);
    EXPECT_EQ(clone.pointCount(), 4);
}

TEST(GfxPathTest, CurvesTakeTheGivenTensionOrGdiplusOwn) {
    // With tension 0 the first control point lies on the start point (0, 0), so the second stored
    // point has X 0. The default tension moves it to the right.
    const std::vector<PointF> points = {{0, 0}, {20, 30}, {40, 0}, {60, 30}};
    GfxPath straight = emptyPath();
    ASSERT_TRUE(straight.addCurve(points, 0.0f));
    const GfxPathData lines = dataOf(straight);
    ASSERT_GT(lines.count, 1);
    EXPECT_FLOAT_EQ(lines.points[1].X, 0.0f) << "tension 0: the control points sit on the ends";
    GfxPath byDefault = emptyPath();
    ASSERT_TRUE(byDefault.addCurve(points));
    EXPECT_GT(dataOf(byDefault).points[1].X, 0.0f) << "GDI+'s own tension bends the curve";

    GfxPath closed = emptyPath();
    ASSERT_TRUE(closed.addClosedCurve(points));
    GfxPath closedStraight = emptyPath();
    ASSERT_TRUE(closedStraight.addClosedCurve(points, 0.0f));
    // Tension changes where the control points sit, not how many points the closed curve stores.
    EXPECT_EQ(closed.pointCount(), closedStraight.pointCount());
    EXPECT_NE(dataOf(closed).points[1].X, dataOf(closedStraight).points[1].X);
}

TEST(GfxPathTest, ShapesPolygonsAndOtherPathsAreAdded) {
    GfxPath path = emptyPath();
    ASSERT_TRUE(path.addEllipse(0, 0, 10, 10));
    ASSERT_TRUE(path.addPie(0, 0, 10, 10, 0, 90));
    const std::vector<PointF> triangle = {{0, 0}, {10, 0}, {5, 8}};
    ASSERT_TRUE(path.addPolygon(triangle));
    ASSERT_TRUE(path.addArc(0, 0, 20, 20, 0, 180));
    const int before = path.pointCount();
    GfxPath other = emptyPath();
    other.addRectangle(50, 50, 10, 10);
    ASSERT_TRUE(path.addPath(other, true));
    // A rectangle figure adds exactly 4 points to the end of the path.
    EXPECT_EQ(path.pointCount(), before + 4);
    EXPECT_FALSE(path.addPolygon({})) << "GDI+ refuses an empty polygon";
}

TEST(GfxPathTest, TextOutlinesComeFromTheFamily) {
    // Wine refuses a null string format, which Windows takes as the default one.
    UniqueHandle<Gdiplus::GpStringFormat*, &Gdiplus::DllExports::GdipDeleteStringFormat> format;
    ASSERT_EQ(Gdiplus::DllExports::GdipCreateStringFormat(0, LANG_NEUTRAL, format.put()), Gdiplus::Ok);
    GfxFontFamily family;
    // Depends on a font of this family being installed on the machine that runs the test.
    ASSERT_TRUE(family.fromName("DejaVu Sans"));
    GfxPath narrow = emptyPath();
    const RectF layout(10, 10, 200, 50);
    ASSERT_TRUE(narrow.addString("Hi", family, 20, &layout, Gdiplus::FontStyleRegular, format.get()));
    EXPECT_GT(narrow.pointCount(), 0);
    EXPECT_GE(narrow.bounds().X, 10.0f) << "laid out in the rectangle";
    GfxPath wide = emptyPath();
    ASSERT_TRUE(wide.addStringW(L"Hi", family, 20, &layout, Gdiplus::FontStyleRegular, format.get()));
    // The narrow and wide string calls must lay out the same outline from the same text.
    expectSameData(dataOf(wide), dataOf(narrow));
    GfxFontFamily none;
    // A family that was never loaded makes the call fail.
    EXPECT_FALSE(wide.addStringW(L"Hi", none, 20, &layout, Gdiplus::FontStyleRegular, format.get()));
}

// ---- transforms and tests ----

TEST(GfxPathTest, AMatrixMovesAndScalesThePath) {
    GfxPath path = emptyPath();
    path.addRectangle(1, 2, 10, 20);
    GfxMatrix matrix;
    // The elements map x to 2x + 5 and y to 3y + 7, so the rectangle at (1, 2) sized 10 by 20
    // becomes (7, 13) sized 20 by 60.
    ASSERT_TRUE(matrix.fromElements(2, 0, 0, 3, 5, 7));
    // Bounds taken through a matrix leave the path unchanged; only transform moves it.
    const RectF through = path.bounds(&matrix);
    EXPECT_FLOAT_EQ(through.X, 7.0f);
    EXPECT_FLOAT_EQ(through.Y, 13.0f);
    EXPECT_FLOAT_EQ(through.Width, 20.0f);
    EXPECT_FLOAT_EQ(through.Height, 60.0f);
    ASSERT_TRUE(path.transform(matrix));
    const RectF moved = path.bounds();
    EXPECT_FLOAT_EQ(moved.X, 7.0f);
    EXPECT_FLOAT_EQ(moved.Height, 60.0f);
}

TEST(GfxPathTest, FlatteningWithoutAFlatnessUsesAQuarter) {
    GfxPath byDefault = emptyPath();
    byDefault.addEllipse(0, 0, 200, 100);
    GfxPath quarter = byDefault.clone();
    GfxPath coarse = byDefault.clone();
    // No flatness should act like 0.25, giving the same point count. A flatness of 20 gives fewer
    // points.
    ASSERT_TRUE(byDefault.flatten());
    ASSERT_TRUE(quarter.flatten(nullptr, 0.25f));
    ASSERT_TRUE(coarse.flatten(nullptr, 20.0f));
    EXPECT_EQ(byDefault.pointCount(), quarter.pointCount());
    EXPECT_GT(byDefault.pointCount(), coarse.pointCount());
}

TEST(GfxPathTest, WideningMakesTheOutlineTheShape) {
    const UniqueGpPen thick = pen(4);
    GfxPath path = emptyPath();
    path.addRectangle(10, 10, 20, 20);
    // A pen 4 wide reaches 2 outside the edge at x 10, so the left bound is at most 8.
    EXPECT_LE(path.bounds(nullptr, thick.get()).X, 8.0f) << "the pen reaches outside";
    ASSERT_TRUE(path.widen(thick.get()));
    // After widening, the path is the band the pen covers: (10, 20) lies on the left edge inside
    // it, while the centre (20, 20) is far from every edge.
    EXPECT_TRUE(path.isVisiblePoint(10, 20)) << "the edge is inside the widened outline";
    EXPECT_FALSE(path.isVisiblePoint(20, 20)) << "the middle is not";
}

TEST(GfxPathTest, OutliningAndWarpingAnswerGdiplus) {
    // Wine stubs both calls (NotImplemented): the path must then stay as it was.
    GfxPath path = emptyPath();
    path.addRectangle(10, 10, 20, 20);
    GfxPath outlined = path.clone();
    // Either call may fail and leave the path untouched; each branch checks the case that
    // happened.
    if (outlined.outline()) {
        EXPECT_TRUE(outlined.isVisiblePoint(20, 20));
    } else {
        expectSameData(dataOf(outlined), dataOf(path));
    }
    const std::vector<PointF> corners = {{0, 0}, {100, 0}, {0, 100}, {100, 100}};
    GfxPath warped = path.clone();
    // The 20 by 20 source rectangle is mapped onto a quadrilateral 100 units wide, so the warped
    // bounds come out near 100 wide.
    if (warped.warp(corners, RectF(10, 10, 20, 20))) {
        EXPECT_NEAR(warped.bounds().Width, 100.0f, 0.5f);
    } else {
        expectSameData(dataOf(warped), dataOf(path));
    }
}

TEST(GfxPathTest, HitTestsInsideAndOnTheOutline) {
    const UniqueGpPen thin = pen(2);
    GfxPath path = emptyPath();
    path.addRectangle(0, 0, 10, 10);
    EXPECT_TRUE(path.isVisiblePoint(5, 5));
    EXPECT_FALSE(path.isVisiblePoint(15, 5));
    // A pen 2 wide covers 1 unit either side of the edge at x 10, so (10, 5) hits the outline and
    // the centre (5, 5), 5 units away, does not.
    EXPECT_TRUE(path.isOutlineVisiblePoint(10, 5, thin.get()));
    EXPECT_FALSE(path.isOutlineVisiblePoint(5, 5, thin.get()));
}

}  // namespace
}  // namespace zorv
