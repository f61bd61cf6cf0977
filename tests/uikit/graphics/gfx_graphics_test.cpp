/*
 * Draws with GfxGraphics, a wrapper over a GDI+ graphics, into small bitmaps that start white,
 * then reads pixels back to check what landed. Surface pairs a graphics with its bitmap and
 * flushes before each read. Paint supplies a brush and a pen of one colour that the test owns. Two
 * parameterised suites cover the pure rectangle fitting and a table of shape calls. The other
 * tests cover handle lifetime and sharing, render modes, transforms, image drawing, clipping,
 * saved state and text. A default-constructed GfxGraphics holds no handle, and several checks
 * expect it to answer false, zero, null or an identity instead of drawing.
 */
#include "uikit/graphics/gfx_graphics.h"

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/case_name.h"
#include "tests/uikit/graphics/graphics_test_support.h"

namespace zorv {
namespace {

using testing_support::pixelAt;
using testing_support::setPixel;
using testing_support::solidBitmap;
using namespace Gdiplus;
using namespace Gdiplus::DllExports;

using testing_support::kBlue;
using testing_support::kRed;
using testing_support::kWhite;

// A graphics drawing into a fresh straight-alpha bitmap, read back pixel by pixel.
class Surface {
public:
    // The bitmap starts as kWhite, and the drawing tests take that as the colour of any pixel
    // nothing touched.
    Surface(int width, int height) : bitmap_(solidBitmap(width, height, kWhite)) {
        EXPECT_TRUE(graphics.fromImage(bitmap_));
    }
    ARGB at(int x, int y) {
        // A synchronous flush makes GDI+ finish queued drawing before the bitmap is read, so a
        // probe does not see the image as it was before the last call.
        graphics.flush(FlushIntentionSync);
        return pixelAt(bitmap_, x, y);
    }

    GfxGraphics graphics;

private:
    GfxBitmap bitmap_;
};

// A brush and a pen of one colour, owned by the test.
struct Paint {
    explicit Paint(ARGB color) {
        GpSolidFill* fill = nullptr;
        GdipCreateSolidFill(color, &fill);
        brush.reset(fill);
        GpPen* made = nullptr;
        // The pen is 3 pixels wide, so an outline covers a band around its geometric line and a
        // probe that sits exactly on an edge, such as x = 10, lands inside it.
        GdipCreatePen1(color, 3, UnitPixel, &made);
        pen.reset(made);
    }
    UniqueGpBrush brush;
    UniqueHandle<GpPen*, &GdipDeletePen> pen;
};

// The test passes imageWidth and imageHeight to fitRect as the picture's size and target as the
// area to fit into; expected is the exact rectangle fitRect must return.
struct FitCase {
    const char* name;
    int imageWidth;
    int imageHeight;
    RECT target;
    RECT expected;
};

class FitRect : public testing::TestWithParam<FitCase> {};

TEST_P(FitRect, GivesTheLargestCentredRectangleOfTheImageAspect) {
    const FitCase& c = GetParam();
    // fitRect is static and needs no graphics, so these cases test only the arithmetic.
    const RECT fitted = GfxGraphics::fitRect(c.imageWidth, c.imageHeight, c.target);
    EXPECT_EQ(fitted.left, c.expected.left);
    EXPECT_EQ(fitted.top, c.expected.top);
    EXPECT_EQ(fitted.right, c.expected.right);
    EXPECT_EQ(fitted.bottom, c.expected.bottom);
}

// WideImage: 200 x 100 into 100 x 100 scales by 0.5 to 100 x 50, centred vertically at top (100 -
// 50) / 2 = 25 and bottom 75. OddSizesCutTowardZero: 3 x 2 into 10 x 9 is limited by width, so the
// height is 10 * 2 / 3 = 6.67, cut to 6, and the top is (9 - 6) / 2 = 1.5, cut to 1, giving 1 to
// 7. A zero image side or a zero target side gives back the target unchanged. In HugeTarget the
// target is 4,000,000,000 wide, beyond int, yet the 1 x 1 image is limited by the height of 2 and
// becomes 2 x 2 centred on 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FitRect,
    testing::Values(FitCase{"WideImage", 200, 100, {0, 0, 100, 100}, {0, 25, 100, 75}},
                    FitCase{"TallImage", 100, 200, {0, 0, 100, 100}, {25, 0, 75, 100}},
                    FitCase{"WideImageOffset", 200, 100, {10, 20, 110, 120}, {10, 45, 110, 95}},
                    FitCase{"SquareIntoSquare", 64, 64, {5, 5, 37, 37}, {5, 5, 37, 37}},
                    FitCase{"OddSizesCutTowardZero", 3, 2, {0, 0, 10, 9}, {0, 1, 10, 7}},
                    FitCase{"NegativeCoordinates", 100, 200, {-50, -50, 50, 50}, {-25, -50, 25, 50}},
                    FitCase{"ImageWithoutWidth", 0, 100, {0, 0, 50, 40}, {0, 0, 50, 40}},
                    FitCase{"ImageWithoutHeight", 100, 0, {0, 0, 50, 40}, {0, 0, 50, 40}},
                    FitCase{"EmptyImage", 0, 0, {0, 0, 50, 40}, {0, 0, 50, 40}},
                    FitCase{"TargetWithoutWidth", 100, 50, {7, 0, 7, 40}, {7, 0, 7, 40}},
                    FitCase{"TargetWithoutHeight", 100, 50, {0, 9, 50, 9}, {0, 9, 50, 9}},
                    FitCase{"HugeTarget", 1, 1, {-2000000000, 0, 2000000000, 2}, {-1, 0, 1, 2}}),
    testing_support::CaseName());

TEST(GfxGraphicsMaking, FromHdcHwndAndImageEachReplaceTheGraphicsHeld) {
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    GfxGraphics graphics;
    EXPECT_EQ(graphics.handle(), nullptr);
    EXPECT_FALSE(graphics.clear(kRed)) << "an empty graphics answers GDI+'s refusal";
    // A bare memory DC is enough for fromHdc to succeed; fromImage then replaces that handle with
    // one that draws into the bitmap.
    ASSERT_TRUE(graphics.fromHdc(dc.get()));
    GpGraphics* first = graphics.handle();
    EXPECT_NE(first, nullptr);
    GfxBitmap bitmap = solidBitmap(2, 2, 0);
    ASSERT_TRUE(graphics.fromImage(bitmap));
    EXPECT_NE(graphics.handle(), nullptr);
    EXPECT_TRUE(graphics.clear(kBlue));
    // Without a flush the clear might still be queued when pixelAt reads the bitmap.
    graphics.flush();
    EXPECT_EQ(pixelAt(bitmap, 1, 1), kBlue) << "drawing changes the image itself";
    graphics.dispose();
    EXPECT_EQ(graphics.handle(), nullptr);
    // After dispose, a null DC or an empty image is refused with false.
    EXPECT_FALSE(graphics.fromHdc(nullptr));
    EXPECT_FALSE(graphics.fromImage(GfxImage()));
}

TEST(GfxGraphicsMaking, CopiesShareOneGraphicsAndDisposeEmptiesThemAll) {
    GfxBitmap bitmap = solidBitmap(2, 2, 0);
    GfxGraphics first;
    ASSERT_TRUE(first.fromImage(bitmap));
    // The copy shares the handle rather than cloning it, so dispose through one wrapper reaches
    // the state that both wrappers hold.
    GfxGraphics second = first;
    EXPECT_EQ(second.handle(), first.handle());
    // second was never disposed itself, yet it reads null because first emptied the shared
    // graphics.
    first.dispose();
    EXPECT_EQ(second.handle(), nullptr);
}

TEST(GfxGraphicsModes, SettersAnswerOkAndGettersGiveWhatWasSet) {
    Surface surface(4, 4);
    GfxGraphics& g = surface.graphics;
    EXPECT_TRUE(g.setInterpolationMode(InterpolationModeNearestNeighbor));
    EXPECT_EQ(g.interpolationMode(), InterpolationModeNearestNeighbor);
    EXPECT_TRUE(g.setSmoothingMode(SmoothingModeAntiAlias));
    EXPECT_EQ(g.smoothingMode(), SmoothingModeAntiAlias);
    EXPECT_TRUE(g.setPixelOffsetMode(PixelOffsetModeHalf));
    EXPECT_EQ(g.pixelOffsetMode(), PixelOffsetModeHalf);
    EXPECT_TRUE(g.setTextRenderingHint(TextRenderingHintAntiAlias));
    EXPECT_EQ(g.textRenderingHint(), TextRenderingHintAntiAlias);
    EXPECT_TRUE(g.setPageUnit(UnitPoint));
    EXPECT_EQ(g.pageUnit(), UnitPoint);
    EXPECT_TRUE(g.setPageScale(2.5f));
    EXPECT_FLOAT_EQ(g.pageScale(), 2.5f);
    EXPECT_GT(g.dpiX(), 0);
    EXPECT_GT(g.dpiY(), 0);
    ARGB color = 0xFF123456;
    // An opaque colour on this 32-bit bitmap already has an exact match, so nearestColor returns
    // it unchanged.
    EXPECT_EQ(g.nearestColor(color), color);

    // With no handle, setters answer false and getters answer 0.
    GfxGraphics empty;
    EXPECT_FALSE(empty.setSmoothingMode(SmoothingModeAntiAlias));
    EXPECT_EQ(empty.pageScale(), 0);
    EXPECT_EQ(empty.dpiX(), 0);
}

TEST(GfxGraphicsModes, TheDeviceContextIsLentAndHandedBack) {
    Surface surface(4, 4);
    HDC dc = surface.graphics.getDC();
    ASSERT_NE(dc, nullptr);
    // GDI+ requires the lent DC to be handed back before the graphics is used again; releaseDC
    // answers true for the DC that getDC gave.
    EXPECT_TRUE(surface.graphics.releaseDC(dc));
    EXPECT_EQ(GfxGraphics().getDC(), nullptr);
}

// Where a point of the drawing lands on the device after the world transform.
PointF onDevice(const GfxGraphics& graphics, PointF point) {
    // The single point is mapped in place, from world to device space, through the graphics'
    // current world transform.
    graphics.transformPoints(CoordinateSpaceDevice, CoordinateSpaceWorld, std::span<PointF>(&point, 1));
    return point;
}

TEST(GfxGraphicsTransform, ScaleAtAndRotateAtKeepTheirPointInPlace) {
    Surface surface(4, 4);
    GfxGraphics& g = surface.graphics;
    // scaleAt keeps (50, 50) fixed, so (60, 50), 10 units to its right, doubles to 20 units and
    // lands at x = 70.
    EXPECT_TRUE(g.scaleAt(2, 2, PointF(50, 50)));
    EXPECT_FLOAT_EQ(onDevice(g, PointF(50, 50)).X, 50);
    EXPECT_FLOAT_EQ(onDevice(g, PointF(60, 50)).X, 70);
    EXPECT_TRUE(g.resetTransform());
    // Rotating 90 degrees about (10, 10) turns the offset (10, 0) of the point (20, 10) into (0,
    // 10), so the point lands at (10, 20).
    EXPECT_TRUE(g.rotateAt(90, PointF(10, 10), MatrixOrderAppend));
    const PointF turned = onDevice(g, PointF(20, 10));
    EXPECT_NEAR(turned.X, 10, 1e-4);
    EXPECT_NEAR(turned.Y, 20, 1e-4);
}

TEST(GfxGraphicsTransform, RotateAlwaysComesBeforeThePresentTransform) {
    Surface surface(4, 4);
    GfxGraphics& g = surface.graphics;
    EXPECT_TRUE(g.translate(10, 0));
    // rotate is prepended, so (1, 0) is first turned to (0, 1) and then translated to (10, 1); had
    // it been appended, the result would be (0, 11).
    EXPECT_TRUE(g.rotate(90));
    const PointF moved = onDevice(g, PointF(1, 0));
    EXPECT_NEAR(moved.X, 10, 1e-4);
    EXPECT_NEAR(moved.Y, 1, 1e-4);
}

TEST(GfxGraphicsTransform, TheWorldTransformGoesOutAndInAsAMatrix) {
    Surface surface(4, 4);
    GfxGraphics& g = surface.graphics;
    // The six elements come out in GDI+ order m11, m12, m21, m22, dx, dy, so a scale of 3 by 4
    // reads {3, 0, 0, 4, 0, 0}.
    EXPECT_TRUE(g.scale(3, 4, MatrixOrderAppend));
    GfxMatrix matrix = g.transform();
    std::vector<float> elements;
    ASSERT_TRUE(matrix.elements(elements));
    EXPECT_EQ(elements, (std::vector<float>{3, 0, 0, 4, 0, 0}));
    EXPECT_TRUE(g.resetTransform());
    EXPECT_TRUE(g.transform().isIdentity());
    // Putting back the saved matrix restores the 3 by 4 scale, so y = 1 maps to 4.
    EXPECT_TRUE(g.setTransform(matrix));
    EXPECT_FLOAT_EQ(onDevice(g, PointF(1, 1)).Y, 4);
    Point integer(2, 2);
    // The integer variant goes through the same matrix: x = 2 scales by 3 to 6.
    EXPECT_TRUE(g.transformPointsI(CoordinateSpaceDevice, CoordinateSpaceWorld, std::span<Point>(&integer, 1)));
    EXPECT_EQ(integer.X, 6);
    EXPECT_TRUE(GfxGraphics().transform().isIdentity()) << "an identity when nothing can be read";
}

struct ShapeCase {
    const char* name;
    std::function<bool(GfxGraphics&, Paint&)> draw;
};

class GfxGraphicsShapes : public testing::TestWithParam<ShapeCase> {};

// Every shape covers the centre of a 20 x 20 white surface.
TEST_P(GfxGraphicsShapes, DrawsOverTheCentre) {
    Surface surface(20, 20);
    Paint paint(kRed);
    EXPECT_TRUE(GetParam().draw(surface.graphics, paint));
    // (10, 10) is the probe every shape must cover, and (0, 19), the bottom-left corner, is a
    // pixel none of them reaches.
    EXPECT_EQ(surface.at(10, 10), kRed);
    EXPECT_EQ(surface.at(0, 19), kWhite);
}

// The diamond's outline passes around the centre without touching it, so the cases that use
// kDiamond also draw a line through the centre or fill the shape.
const PointF kTriangle[] = {{2, 18}, {10, 2}, {18, 18}};
const PointF kDiamond[] = {{10, 2}, {18, 10}, {10, 18}, {2, 10}};

// Rectangle: its left edge at x = 10 runs from y = 5 to 13. Ellipse: its box is x 10 to 18 and y 4
// to 16, so its leftmost point is (10, 10). Arc: it sweeps 180 degrees from 90, bottom through
// left to top, passing that same leftmost point. Pie: its box is centred on (10, 10), where its
// two radii meet. Line and Bezier both run along y = 10.
INSTANTIATE_TEST_SUITE_P(
    Operations, GfxGraphicsShapes,
    testing::Values(
        ShapeCase{"Line", [](GfxGraphics& g, Paint& p) { return g.drawLine(p.pen.get(), 0, 10, 20, 10); }},
        ShapeCase{"Bezier",
                  [](GfxGraphics& g, Paint& p) { return g.drawBezier(p.pen.get(), 0, 10, 5, 10, 15, 10, 20, 10); }},
        ShapeCase{"Rectangle", [](GfxGraphics& g, Paint& p) { return g.drawRectangle(p.pen.get(), 10, 5, 8, 8); }},
        ShapeCase{"Ellipse", [](GfxGraphics& g, Paint& p) { return g.drawEllipse(p.pen.get(), 10, 4, 8, 12); }},
        ShapeCase{"Arc", [](GfxGraphics& g, Paint& p) { return g.drawArc(p.pen.get(), 10, 4, 8, 12, 90, 180); }},
        ShapeCase{"Pie", [](GfxGraphics& g, Paint& p) { return g.drawPie(p.pen.get(), 2, 2, 16, 16, 0, 90); }},
        ShapeCase{"Polygon", [](GfxGraphics& g, Paint& p) { return g.drawPolygon(p.pen.get(), kDiamond) && g.drawLine(p.pen.get(), 10, 2, 10, 18); }},
        ShapeCase{"CurveWithTensionZeroIsStraight",
                  [](GfxGraphics& g, Paint& p) {
                      const PointF points[] = {{0, 10}, {10, 10}, {20, 10}};
                      // A tension of 0 joins the points with straight segments, so the three
                      // collinear points draw the line y = 10.
                      return g.drawCurve(p.pen.get(), points, 0.0f);
                  }},
        ShapeCase{"Curve",
                  [](GfxGraphics& g, Paint& p) {
                      const PointF points[] = {{0, 10}, {10, 10}, {20, 10}};
                      // With the default tension the curve is a spline, but a spline through
                      // collinear points still stays on y = 10.
                      return g.drawCurve(p.pen.get(), points);
                  }},
        ShapeCase{"ClosedCurve",
                  [](GfxGraphics& g, Paint& p) { return g.drawClosedCurve(p.pen.get(), kDiamond, 0.0f) && g.fillClosedCurve(p.brush.get(), kDiamond); }},
        ShapeCase{"FillRectangle", [](GfxGraphics& g, Paint& p) { return g.fillRectangle(p.brush.get(), 5, 5, 10, 10); }},
        ShapeCase{"FillPolygon", [](GfxGraphics& g, Paint& p) { return g.fillPolygon(p.brush.get(), kTriangle); }},
        ShapeCase{"FillEllipse", [](GfxGraphics& g, Paint& p) { return g.fillEllipse(p.brush.get(), 4, 4, 12, 12); }},
        ShapeCase{"FillPie", [](GfxGraphics& g, Paint& p) { return g.fillPie(p.brush.get(), 2, 2, 16, 16, 0, 360); }},
        ShapeCase{"FillClosedCurveTension",
                  [](GfxGraphics& g, Paint& p) { return g.fillClosedCurveTension(p.brush.get(), kDiamond, 0.5f); }}),
    testing_support::CaseName());

TEST(GfxGraphicsShapesOfOthers, PathsAndRegionsAreTakenAsTheirHandles) {
    Surface surface(20, 20);
    Paint paint(kBlue);
    UniqueHandle<GpPath*, &GdipDeletePath> path;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, path.put()), Ok);
    // The rectangle 8 to 12 in both axes covers the probe at (10, 10).
    GdipAddPathRectangle(path.get(), 8, 8, 4, 4);
    EXPECT_TRUE(surface.graphics.fillPath(paint.brush.get(), path.get()));
    EXPECT_EQ(surface.at(10, 10), kBlue);
    Paint red(kRed);
    // Only the answer of drawPath is checked; no pixel test depends on the red outline.
    EXPECT_TRUE(surface.graphics.drawPath(red.pen.get(), path.get()));
    UniqueGpRegion region;
    const RectF corner(0, 0, 3, 3);
    // The region covers 0 to 3 in both axes, so (1, 1) lies inside it.
    ASSERT_EQ(GdipCreateRegionRect(&corner, region.put()), Ok);
    EXPECT_TRUE(surface.graphics.fillRegion(paint.brush.get(), region.get()));
    EXPECT_EQ(surface.at(1, 1), kBlue);
    // A null region is refused.
    EXPECT_FALSE(surface.graphics.fillRegion(paint.brush.get(), nullptr));
}

// A picture of four coloured quarters, 2 x 2 pixels.
GfxBitmap quarters() {
    // The layout is (0, 0) red, (1, 0) blue, (0, 1) green and (1, 1) black; the image tests probe
    // the quarters by this layout.
    GfxBitmap bitmap = solidBitmap(2, 2, kRed);
    setPixel(bitmap, 1, 0, kBlue);
    setPixel(bitmap, 0, 1, 0xFF00FF00);
    setPixel(bitmap, 1, 1, 0xFF000000);
    return bitmap;
}

// Draws with nearest-neighbour sampling so that pixels stay exact.
Surface& sharp(Surface& surface) {
    surface.graphics.setInterpolationMode(InterpolationModeNearestNeighbor);
    // With a half-pixel offset, nearest-neighbour scaling gives each source pixel a whole block,
    // for example 10 x 10 when 2 pixels fill 20.
    surface.graphics.setPixelOffsetMode(PixelOffsetModeHalf);
    return surface;
}

TEST(GfxGraphicsImages, RectRectWithOnlyTheDestinationDrawsTheWholeImage) {
    Surface surface(20, 20);
    GfxImageAttributes none;
    // Leaving the source width and height empty draws the whole image, so the 20 x 20 area shows
    // the four 10 x 10 quarters and (15, 15) is the black one.
    EXPECT_TRUE(sharp(surface).graphics.drawImageRectRect(quarters(), 0, 0, 20, 20, 0, 0, {}, {}, UnitPixel, &none));
    EXPECT_EQ(surface.at(5, 5), kRed);
    EXPECT_EQ(surface.at(15, 5), kBlue);
    EXPECT_EQ(surface.at(15, 15), 0xFF000000u);
    // The source rectangle (1, 0, 1, 1) is the single blue pixel, stretched over all 20 x 20.
    EXPECT_TRUE(surface.graphics.drawImageRectRect(quarters(), 0, 0, 20, 20, 1, 0, 1, 1));
    EXPECT_EQ(surface.at(5, 15), kBlue) << "a source rectangle picks part of the image";
    EXPECT_FALSE(surface.graphics.drawImageRectRect(GfxImage(), 0, 0, 20, 20));
}

TEST(GfxGraphicsImages, StretchedAndPlainDrawsPlaceTheImage) {
    Surface surface(20, 20);
    // The 2 x 2 image stretched to 10 x 10 gives 5 x 5 quarters, so (7, 2) falls in the blue
    // top-right quarter and (15, 15) is left white.
    EXPECT_TRUE(sharp(surface).graphics.drawImageStretched(quarters(), 0, 0, 10, 10));
    EXPECT_EQ(surface.at(7, 2), kBlue);
    EXPECT_EQ(surface.at(15, 15), kWhite);
    EXPECT_TRUE(surface.graphics.drawImageRect(quarters(), 10, 10, 10, 10));
    EXPECT_EQ(surface.at(12, 12), kRed);
    EXPECT_TRUE(surface.graphics.drawImage(solidBitmap(2, 2, kBlue), 0, 18));
    EXPECT_EQ(surface.at(1, 19), kBlue);
    // This draws only the blue source pixel, at its own size, with its corner at (18, 0).
    EXPECT_TRUE(surface.graphics.drawImagePointRect(quarters(), 18, 0, 1, 0, 1, 1));
    EXPECT_EQ(surface.at(18, 0), kBlue);
}

TEST(GfxGraphicsImages, ThreePointsMakeTheDestinationRectangle) {
    Surface surface(20, 20);
    // The points are the upper-left, upper-right and lower-left corners, so the image fills 20 x
    // 10 and (15, 2) falls in the blue quarter.
    EXPECT_TRUE(sharp(surface).graphics.drawImagePoints(quarters(), 0, 0, 20, 0, 0, 10));
    EXPECT_EQ(surface.at(15, 2), kBlue);
    EXPECT_EQ(surface.at(15, 15), kWhite);
    // The source (0, 1, 2, 1) is the bottom row, green then black, drawn into the band from y = 10
    // to 20, so (2, 15) is green.
    EXPECT_TRUE(surface.graphics.drawImagePointsRect(quarters(), 0, 10, 20, 10, 0, 20, 0, 1, 2, 1));
    EXPECT_EQ(surface.at(2, 15), 0xFF00FF00u);
}

TEST(GfxGraphicsImages, FitDrawsIntoTheCentredBandAndLeavesTheRest) {
    Surface surface(100, 100);
    // fitRect makes the 200 x 100 image fill rows 25 to 75 of the 100 x 100 surface, so the rows
    // at 10 and 90 stay white.
    EXPECT_TRUE(surface.graphics.drawImageFit(solidBitmap(200, 100, kRed), 0, 0, 100, 100));
    EXPECT_EQ(surface.at(50, 10), kWhite);
    EXPECT_EQ(surface.at(50, 50), kRed);
    EXPECT_EQ(surface.at(50, 90), kWhite);
}

TEST(GfxGraphicsImages, NineGridMarginsDefaultToTheLeftOne) {
    // A 32 x 32 picture: an 8-pixel blue frame around red.
    GfxBitmap framed = testing_support::paintedBitmap(32, 32, kBlue, RectF(8, 8, 16, 16), kRed);
    Surface surface(64, 64);
    // The 8-pixel corners map one to one, while the 16-pixel red centre stretches to fill 8 to 56,
    // which holds (12, 12) and (51, 51).
    EXPECT_TRUE(sharp(surface).graphics.drawImageNineGrid(framed, 0, 0, 64, 64, 8));
    EXPECT_EQ(surface.at(4, 32), kBlue);
    EXPECT_EQ(surface.at(60, 32), kBlue) << "right margin as the left";
    EXPECT_EQ(surface.at(32, 4), kBlue) << "top margin as the left";
    EXPECT_EQ(surface.at(32, 60), kBlue) << "bottom margin as the left";
    EXPECT_EQ(surface.at(12, 12), kRed);
    EXPECT_EQ(surface.at(51, 51), kRed);
}

TEST(GfxGraphicsImages, NineGridMarginsWiderThanTheImageBecomeHalfOfIt) {
    GfxBitmap halves = testing_support::paintedBitmap(32, 32, kRed, RectF(16, 0, 16, 32), kBlue);
    Surface surface(64, 32);
    // Margins of 20 plus 20 exceed the 32-pixel width, so each becomes 16; the left part shows the
    // red half, and the right part, from x = 48 to 64, shows the blue half.
    EXPECT_TRUE(sharp(surface).graphics.drawImageNineGrid(halves, 0, 0, 64, 32, 20, 20, 0, 0));
    EXPECT_EQ(surface.at(15, 10), kRed) << "the left corner is 16 wide, not 20";
    EXPECT_EQ(surface.at(48, 10), kBlue);
}

// A minimal region wrapper. held owns whatever region is passed to setHandle and deletes it,
// either on replacement or when the wrapper dies.
struct FakeRegion {
    void setHandle(GpRegion* region) { held.reset(region); }
    UniqueGpRegion held;
};

TEST(GfxGraphicsClip, ClipRectanglesPointsAndBounds) {
    Surface surface(20, 20);
    GfxGraphics& g = surface.graphics;
    // A fresh graphics has an infinite clip, not an empty one.
    EXPECT_FALSE(g.isClipEmpty());
    EXPECT_TRUE(g.setClipRect(5, 5, 10, 10));
    EXPECT_TRUE(g.isVisiblePoint(6, 6));
    EXPECT_FALSE(g.isVisiblePoint(1, 1));
    // The rectangle from 0 to 6 overlaps the clip from 5 to 15 at one corner, which is enough for
    // it to count as visible.
    EXPECT_TRUE(g.isVisibleRect(0, 0, 6, 6));
    EXPECT_FLOAT_EQ(g.clipBounds().Width, 10);
    EXPECT_FLOAT_EQ(g.visibleClipBounds().X, 5);
    // Translating by 5 moves the clip from 5..15 to 10..20 along x.
    EXPECT_TRUE(g.translateClip(5, 0));
    EXPECT_FLOAT_EQ(g.clipBounds().X, 10);
    // Intersecting 10..20 with 0..2 leaves nothing, so both the clip and the visible clip are
    // empty.
    EXPECT_TRUE(g.setClipRect(0, 0, 2, 2, CombineModeIntersect));
    EXPECT_TRUE(g.isClipEmpty());
    EXPECT_TRUE(g.isVisibleClipEmpty());
    EXPECT_TRUE(g.resetClip());
    EXPECT_FALSE(g.isClipEmpty());
    UniqueRegion gdiRegion(::CreateRectRgn(0, 0, 3, 3));
    // The GDI region from 0 to 3 replaces the clip, so (10, 10) becomes invisible.
    EXPECT_TRUE(g.setClipHrgn(gdiRegion.get()));
    EXPECT_FALSE(g.isVisiblePoint(10, 10));
    Surface other(20, 20);
    // The other surface has no clip, so taking its clip makes (10, 10) visible again.
    EXPECT_TRUE(g.setClipGraphics(other.graphics));
    EXPECT_TRUE(g.isVisiblePoint(10, 10));
    EXPECT_FLOAT_EQ(GfxGraphics().clipBounds().Width, 0);
}

TEST(GfxGraphicsClip, TheClipGoesToARegionWrapperInfiniteWhenNothingClips) {
    Surface surface(20, 20);
    FakeRegion region;
    // Nothing clips a fresh graphics, so the region handed to the wrapper is infinite.
    EXPECT_TRUE(surface.graphics.getClip(region));
    ASSERT_TRUE(region.held);
    BOOL infinite = FALSE;
    GdipIsInfiniteRegion(region.held.get(), surface.graphics.handle(), &infinite);
    EXPECT_TRUE(infinite);
    UniqueGpRegion clip;
    const RectF area(1, 1, 4, 4);
    GdipCreateRegionRect(&area, clip.put());
    EXPECT_TRUE(surface.graphics.setClipRegion(clip.get()));
    EXPECT_TRUE(surface.graphics.getClip(region));
    GdipIsInfiniteRegion(region.held.get(), surface.graphics.handle(), &infinite);
    EXPECT_FALSE(infinite);
}

TEST(GfxGraphicsState, SavedStatesAndContainersComeBack) {
    Surface surface(20, 20);
    GfxGraphics& g = surface.graphics;
    const GraphicsState state = g.save();
    g.setClipRect(0, 0, 1, 1);
    // restore brings back the unclipped state from before the 1 x 1 clip.
    EXPECT_TRUE(g.restore(state));
    EXPECT_TRUE(g.isVisiblePoint(10, 10));
    const GraphicsContainer container = g.beginContainer2();
    g.translate(5, 5);
    // Ending the container drops the translation made inside it, so the origin maps to 0 again.
    EXPECT_TRUE(g.endContainer(container));
    EXPECT_FLOAT_EQ(onDevice(g, PointF(0, 0)).X, 0);
    // A destination of 20 over a source of 10 gives a scale of 2, so (1, 1) maps to 2.
    const GraphicsContainer scaled = g.beginContainer(RectF(0, 0, 20, 20), RectF(0, 0, 10, 10), UnitPixel);
    EXPECT_FLOAT_EQ(onDevice(g, PointF(1, 1)).X, 2);
    EXPECT_TRUE(g.endContainer(scaled));
}

// Text on a surface with the screen's font. Text metrics differ between GDI+
// implementations, so these tests check results and counts, not glyph pixels.
class GfxGraphicsText : public testing::Test {
protected:
    void SetUp() override {
        // The font is taken from the screen DC; the DC is handed back as soon as the font exists.
        HDC screen = ::GetDC(nullptr);
        GpFont* made = nullptr;
        ASSERT_EQ(GdipCreateFontFromDC(screen, &made), Ok);
        ::ReleaseDC(nullptr, screen);
        font.reset(made);
        GpStringFormat* format = nullptr;
        ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
        ranges.reset(format);
        // Two ranges, the first character alone and then characters 1 and 2; the format serves
        // both as a draw format and as the range list for measureCharacterRanges.
        const CharacterRange two[] = {{0, 1}, {1, 2}};
        ASSERT_EQ(GdipSetStringFormatMeasurableCharacterRanges(ranges.get(), 2, two), Ok);
    }

    Surface surface{40, 20};
    Paint paint{0xFF000000};
    UniqueHandle<GpFont*, &GdipDeleteFont> font;
    UniqueHandle<GpStringFormat*, &GdipDeleteStringFormat> ranges;
    const RectF layout{0, 0, 40, 20};
};

TEST_F(GfxGraphicsText, StringsAreDrawnAndMeasuredInBothTwins) {
    EXPECT_TRUE(surface.graphics.drawString("abc", font.get(), paint.brush.get(), layout, nullptr));
    EXPECT_TRUE(surface.graphics.drawStringW(L"abc", font.get(), paint.brush.get(), layout, ranges.get()));
    // bounds is pre-filled with non-zero values; only the answers of the measure calls are
    // checked.
    RectF bounds(1, 2, 3, 4);
    EXPECT_TRUE(surface.graphics.measureString("abc", font.get(), layout, nullptr, bounds));
    EXPECT_TRUE(surface.graphics.measureStringW(L"abc", font.get(), layout, nullptr, bounds));
    // A null font is refused by both drawString and measureString.
    EXPECT_FALSE(surface.graphics.drawString("abc", nullptr, paint.brush.get(), layout, nullptr));
    EXPECT_FALSE(surface.graphics.measureString("abc", nullptr, layout, nullptr, bounds));
}

TEST_F(GfxGraphicsText, CharacterRangesReplaceTheArrayByOneRegionWrapperEach) {
    // Five wrappers go in and two come out, because the array is replaced by one wrapper for each
    // measured range.
    std::vector<FakeRegion> regions(5);
    ASSERT_TRUE(surface.graphics.measureCharacterRanges("abc", font.get(), layout, ranges.get(), 2, regions));
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_TRUE(regions[0].held);
    EXPECT_TRUE(regions[1].held);
}

TEST_F(GfxGraphicsText, CharacterRangesNeedACountOfOneOrMoreAndLeaveTheArrayOnFailure) {
    std::vector<FakeRegion> regions(2);
    FakeRegion* before = regions.data();
    // A count of 0 is refused, and so is a null font in the wide twin.
    EXPECT_FALSE(surface.graphics.measureCharacterRanges("abc", font.get(), layout, ranges.get(), 0, regions));
    EXPECT_FALSE(surface.graphics.measureCharacterRangesW(L"abc", nullptr, layout, ranges.get(), 2, regions));
    EXPECT_EQ(regions.data(), before) << "the array is left alone";
    EXPECT_EQ(regions.size(), 2u);
}

TEST_F(GfxGraphicsText, DriverStringsNeedAPositionPerCharacterUnlessPlacedByAdvance) {
    const PointF three[] = {{0, 10}, {10, 10}, {20, 10}};
    const PointF one[] = {{0, 10}};
    // Without option flags, each of the three characters gets its own position.
    EXPECT_TRUE(surface.graphics.drawDriverString("abc", font.get(), paint.brush.get(), three));
    EXPECT_FALSE(surface.graphics.drawDriverStringW(L"abc", font.get(), paint.brush.get(), one))
        << "two characters would have no position";
    GfxMatrix identityMatrix;
    identityMatrix.create();
    // CmapLookup maps the characters to glyphs, and RealizedAdvance places each glyph after the
    // first by its advance, so one origin is enough.
    EXPECT_TRUE(surface.graphics.drawDriverStringW(
        L"abc", font.get(), paint.brush.get(), one,
        DriverStringOptionsCmapLookup | DriverStringOptionsRealizedAdvance, &identityMatrix));
    // An empty string is refused even when a position is given.
    EXPECT_FALSE(surface.graphics.drawDriverStringW(L"", font.get(), paint.brush.get(), one));
}

}  // namespace
}  // namespace zorv
