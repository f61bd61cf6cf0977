/*
 * Tests a wrapper over GDI+ regions by turning them into GDI regions and comparing the rectangles
 * the system stores. Colour-keyed bitmaps become regions of non-key pixel runs, built through both
 * the wrapper and a free function, and the result is checked again after a hidden window has taken
 * it as its shape. Other tests cover regions from rectangles, paths, ellipses, raw data and GDI
 * handles, replacing a region under shared copies, combining, translating and transforming.
 * Bounds, emptiness, infinity, equality, hit tests and an empty wrapper's neutral answers are
 * checked last.
 */
#include "uikit/graphics/gfx_region.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"
#include "tests/uikit/graphics/graphics_test_support.h"

namespace zorv {
namespace {

using Gdiplus::PointF;
using Gdiplus::RectF;

// Defaulted equality and PrintTo let gtest compare and print lists of rectangles.
struct Box {
    LONG left, top, right, bottom;
    friend bool operator==(const Box&, const Box&) = default;
};

void PrintTo(const Box& box, std::ostream* out) {
    *out << "(" << box.left << "," << box.top << ")-(" << box.right << "," << box.bottom << ")";
}

// The rectangles of a GDI region, in the system's band order.
std::vector<Box> boxesOf(HRGN region) {
    std::vector<Box> boxes;
    for (const RECT& r : testing_support::regionRects(region)) boxes.push_back({r.left, r.top, r.right, r.bottom});
    return boxes;
}

// A hidden popup window that takes a region as its shape and hands back what it keeps.
class ShapedWindow {
public:
    // A popup with no WS_VISIBLE style is never shown, so only its region matters.
    ShapedWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr)) {}
    ~ShapedWindow() { ::DestroyWindow(window_); }
    ShapedWindow(const ShapedWindow&) = delete;
    ShapedWindow& operator=(const ShapedWindow&) = delete;

    // The window's region after it was given `shape` (which the system then owns).
    std::vector<Box> shapeFrom(UniqueRegion shape) {
        // When SetWindowRgn fails the region is still owned here and freed on return. Only on
        // success is ownership released to the system.
        if (!shape || ::SetWindowRgn(window_, shape.get(), FALSE) == 0) return {};
        shape.release();
        // GetWindowRgn copies into an existing region, so an empty one is made first.
        UniqueRegion kept(::CreateRectRgn(0, 0, 0, 0));
        if (::GetWindowRgn(window_, kept.get()) == ERROR) return {};
        return boxesOf(kept.get());
    }

private:
    HWND window_;
};

using testing_support::kInk;
using testing_support::kKey;
using testing_support::pictureOf;

struct KeyCase {
    const char* name;
    std::vector<std::string> rows;
    // With no key, each row is keyed on the colour of its first pixel.
    std::optional<Gdiplus::ARGB> key;
    std::vector<Box> expected;
};

class ColourKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(ColourKeyTest, BecomesAWindowRegionOfTheRuns) {
    const KeyCase& c = GetParam();
    GfxBitmap bitmap = pictureOf(c.rows);
    GfxRegion region;
    ASSERT_TRUE(region.fromBitmapColorKey(bitmap, c.key));
    ShapedWindow window;
    // The wrapper's region and regionFromImage must yield the same rectangles, and the window must
    // keep them unchanged.
    EXPECT_EQ(window.shapeFrom(region.toHrgn()), c.expected);
    EXPECT_EQ(boxesOf(regionFromImage(bitmap, c.key).get()), c.expected);
}

// GivenKey "KAAK" gives the run x 1 to 3 on row 0, and "KAKA" gives two runs on row 1. In EachRow,
// rows 0 and 1 are keyed on R and their B run 1 to 4 merges into one two-row box, while row 2 is
// keyed on B and keeps R at 1 to 3. OnlyAlpha: 'a' is the key colour at alpha 0x80, so it does not
// match the key and stays.
INSTANTIATE_TEST_SUITE_P(
    Runs, ColourKeyTest,
    testing::Values(KeyCase{"GivenKey", {"KAAK", "KAKA"}, kKey, {{1, 0, 3, 1}, {1, 1, 2, 2}, {3, 1, 4, 2}}},
                    KeyCase{"EachRowKeyedOnItsFirstPixel", {"RBBB", "RBBB", "BRRB"}, std::nullopt,
                            {{1, 0, 4, 2}, {1, 2, 3, 3}}},
                    KeyCase{"OnlyAlphaDiffers", {"KaK"}, kKey, {{1, 0, 2, 1}}},
                    KeyCase{"RunsReachTheEdges", {"AAKAA"}, kKey, {{0, 0, 2, 1}, {3, 0, 5, 1}}}),
    testing_support::CaseName());

TEST(GfxRegionTest, AnAllKeyBitmapGivesAnEmptyRegionAndAnUnlockableOneNone) {
    GfxBitmap keyOnly = pictureOf({"KK", "KK"});
    GfxRegion region;
    // All pixels match the key: the call succeeds, but the region holds no rectangles.
    ASSERT_TRUE(region.fromBitmapColorKey(keyOnly, kKey));
    EXPECT_TRUE(boxesOf(region.toHrgn().get()).empty());
    GfxBitmap none;
    // A bitmap that was never created cannot be read, so the call fails and leaves no handle.
    EXPECT_FALSE(region.fromBitmapColorKey(none));
    EXPECT_EQ(region.handle(), nullptr);
    EXPECT_FALSE(regionFromImage(none));
}

TEST(GfxRegionTest, RectanglesPathsAndEllipsesBecomeWindowRegions) {
    ShapedWindow window;
    GfxRegion fromRect;
    ASSERT_TRUE(fromRect.fromRect(RectF(5, 5, 20, 10)));
    // A rectangle at (5, 5) sized 20 by 10 ends at right 25, bottom 15.
    EXPECT_EQ(window.shapeFrom(fromRect.toHrgn()), (std::vector<Box>{{5, 5, 25, 15}}));

    GfxPath path;
    path.create();
    path.addRectangle(2, 3, 10, 5);
    path.addRectangle(40, 3, 4, 5);
    GfxRegion fromPath;
    ASSERT_TRUE(fromPath.fromPath(path));
    // Both rectangles span rows 3 to 8, so they share one band, ordered left to right.
    EXPECT_EQ(window.shapeFrom(fromPath.toHrgn()), (std::vector<Box>{{2, 3, 12, 8}, {40, 3, 44, 8}}));

    // GDI+ may band the ellipse's rows differently from GDI; the area is the same.
    GfxRegion ellipse;
    ASSERT_TRUE(ellipse.fromEllipse(0, 0, 30, 20));
    const UniqueRegion expected(::CreateEllipticRgn(0, 0, 30, 20));
    const UniqueRegion converted = ellipse.toHrgn();
    const UniqueRegion difference(::CreateRectRgn(0, 0, 0, 0));
    // An XOR that is empty means the two ellipses cover exactly the same pixels.
    EXPECT_EQ(::CombineRgn(difference.get(), converted.get(), expected.get(), RGN_XOR), NULLREGION);
    EXPECT_EQ(window.shapeFrom(ellipse.toHrgn()), boxesOf(converted.get()));
}

TEST(GfxRegionTest, CreatingAgainReplacesTheRegion) {
    GfxRegion region;
    ASSERT_TRUE(region.fromRect(RectF(0, 0, 5, 5)));
    // The copy shares the wrapper's record, so creating the ellipse later replaces the handle the
    // copy sees too, and disposing empties both.
    GfxRegion copy = region;
    ASSERT_TRUE(region.fromEllipse(0, 0, 10, 10));
    EXPECT_EQ(copy.handle(), region.handle()) << "copies see the new region";
    GfxRegion clone = region.clone();
    EXPECT_NE(clone.handle(), region.handle());
    region.dispose();
    EXPECT_EQ(copy.handle(), nullptr);
    EXPECT_FALSE(boxesOf(clone.toHrgn().get()).empty());
}

TEST(GfxRegionTest, CombiningWithoutAModeIntersects) {
    GfxRegion region;
    ASSERT_TRUE(region.fromRect(RectF(0, 0, 10, 10)));
    // Combining with no mode intersects: 0..10 meets 5..15 in 5..10 on both axes.
    ASSERT_TRUE(region.combineRect(RectF(5, 5, 10, 10)));
    EXPECT_EQ(boxesOf(region.toHrgn().get()), (std::vector<Box>{{5, 5, 10, 10}}));

    GfxRegion other;
    other.fromRect(RectF(20, 5, 5, 5));
    ASSERT_TRUE(region.combineRegion(other, Gdiplus::CombineModeUnion));
    EXPECT_EQ(boxesOf(region.toHrgn().get()), (std::vector<Box>{{5, 5, 10, 10}, {20, 5, 25, 10}}));

    GfxPath path;
    path.create();
    path.addRectangle(0, 0, 8, 100);
    // Excluding x 0 to 8 trims the left box to start at 8; the box at 20 lies outside and is
    // untouched.
    ASSERT_TRUE(region.combinePath(path, Gdiplus::CombineModeExclude));
    EXPECT_EQ(boxesOf(region.toHrgn().get()), (std::vector<Box>{{8, 5, 10, 10}, {20, 5, 25, 10}}));
}

TEST(GfxRegionTest, TranslationAndMatricesMoveTheRegion) {
    GfxRegion region;
    ASSERT_TRUE(region.fromRect(RectF(0, 0, 10, 10)));
    // Moving by (3, 4) gives (3, 4)-(13, 14); scaling by 2 about the origin then gives (6, 8)-(26,
    // 28).
    ASSERT_TRUE(region.translate(3, 4));
    EXPECT_EQ(boxesOf(region.toHrgn().get()), (std::vector<Box>{{3, 4, 13, 14}}));
    GfxMatrix scale;
    ASSERT_TRUE(scale.fromElements(2, 0, 0, 2, 0, 0));
    ASSERT_TRUE(region.transform(scale));
    EXPECT_EQ(boxesOf(region.toHrgn().get()), (std::vector<Box>{{6, 8, 26, 28}}));

    // Five slots are offered; the call shrinks the vector to the one scan it fills.
    std::vector<RectF> scans(5);
    GfxMatrix identity;
    identity.create();
    EXPECT_EQ(region.scansCount(identity), 1);
    ASSERT_EQ(region.scans(identity, scans), 1);
    ASSERT_EQ(scans.size(), 1u);
    EXPECT_FLOAT_EQ(scans[0].X, 6.0f);
    EXPECT_FLOAT_EQ(scans[0].Width, 20.0f);
}

TEST(GfxRegionTest, AGraphicsTransformAppliesToTheGdiRegion) {
    GfxBitmap surface = testing_support::solidBitmap(50, 50, 0);
    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromImage(surface));
    // The graphics translation is applied in the conversion, moving (0, 0)-(5, 5) by (10, 20).
    ASSERT_TRUE(graphics.translate(10, 20));
    GfxRegion region;
    ASSERT_TRUE(region.fromRect(RectF(0, 0, 5, 5)));
    EXPECT_EQ(boxesOf(region.toHrgn(&graphics).get()), (std::vector<Box>{{10, 20, 15, 25}}));
    const GfxGraphics empty;
    // A graphics that was never created adds no transform.
    EXPECT_EQ(boxesOf(region.toHrgn(&empty).get()), (std::vector<Box>{{0, 0, 5, 5}})) << "no graphics: world";
}

TEST(GfxRegionTest, BoundsEncloseTheRegion) {
    GfxBitmap surface = testing_support::solidBitmap(8, 8, 0);
    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromImage(surface));
    GfxRegion region;
    ASSERT_TRUE(region.fromRect(RectF(2, 3, 5, 6)));
    // The union's bounds run from (2, 3) to the far corner (21, 31) of the 1 by 1 box, so they are
    // 19 wide and 28 high.
    region.combineRect(RectF(20, 30, 1, 1), Gdiplus::CombineModeUnion);
    const RectF bounds = region.bounds(graphics);
    EXPECT_FLOAT_EQ(bounds.X, 2.0f);
    EXPECT_FLOAT_EQ(bounds.Y, 3.0f);
    EXPECT_FLOAT_EQ(bounds.Width, 19.0f);
    EXPECT_FLOAT_EQ(bounds.Height, 28.0f);
}

TEST(GfxRegionTest, AnswersAboutEmptinessEqualityAndPoints) {
    GfxBitmap surface = testing_support::solidBitmap(8, 8, 0);
    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromImage(surface));
    GfxRegion region;
    // A freshly created region is infinite until it is emptied.
    ASSERT_TRUE(region.create());
    EXPECT_TRUE(region.isInfinite(graphics));
    ASSERT_TRUE(region.makeEmpty());
    EXPECT_TRUE(region.isEmpty(graphics));
    ASSERT_TRUE(region.makeInfinite());
    EXPECT_FALSE(region.isEmpty(graphics));

    ASSERT_TRUE(region.fromRect(RectF(0, 0, 10, 10)));
    EXPECT_TRUE(region.isVisiblePoint(PointF(5, 5)));
    EXPECT_FALSE(region.isVisiblePoint(PointF(15, 5)));
    // Partly overlapping counts as visible: the box at (8, 8) overlaps the region from 8 to 10.
    EXPECT_TRUE(region.isVisibleRect(RectF(8, 8, 5, 5)));
    EXPECT_FALSE(region.isVisibleRect(RectF(20, 20, 5, 5)));

    int written = 0;
    // The serialised bytes must match dataSize and rebuild a region equal to the source.
    const Bytes data = region.data(written);
    EXPECT_EQ(written, region.dataSize());
    EXPECT_EQ(data.size(), static_cast<std::size_t>(written));
    GfxRegion copy;
    ASSERT_TRUE(copy.fromData(data));
    EXPECT_TRUE(copy.isEqual(region, graphics));
    // Bytes that do not parse fail and clear the handle left by the earlier fromData.
    EXPECT_FALSE(copy.fromData(Bytes{1, 2, 3}));
    EXPECT_EQ(copy.handle(), nullptr);

    const UniqueRegion gdi(::CreateRectRgn(1, 2, 3, 4));
    ASSERT_TRUE(copy.fromHrgn(gdi.get()));
    EXPECT_EQ(boxesOf(copy.toHrgn().get()), (std::vector<Box>{{1, 2, 3, 4}}));
}

TEST(GfxRegionTest, AnEmptyWrapperAnswersNeutrally) {
    GfxRegion region;
    // Each call on a region that was never created returns its empty value. data resets the count
    // to 0, and scans leaves the caller's vector at its two slots.
    EXPECT_FALSE(region.toHrgn());
    EXPECT_EQ(region.dataSize(), 0);
    int written = 7;
    EXPECT_TRUE(region.data(written).empty());
    EXPECT_EQ(written, 0);
    GfxMatrix identity;
    identity.create();
    std::vector<RectF> scans(2);
    EXPECT_EQ(region.scans(identity, scans), 0);
    EXPECT_EQ(scans.size(), 2u);
    EXPECT_FALSE(region.combineRect(RectF(0, 0, 1, 1)));
}

}  // namespace
}  // namespace zorv
