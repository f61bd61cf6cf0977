/*
 * Tests GfxBitmap, the GDI+ bitmap wrapper, against real GDI and GDI+ objects. It covers creating
 * empty ARGB bitmaps, locking pixel data, loading from files, bytes, resources, graphics, GDI
 * bitmaps and icons, sizing and performing rotations, and cloning areas. Local helpers build the
 * inputs by hand: dibSection fills a DIB section pixel by pixel, maskBitmap builds a word-aligned
 * monochrome mask, and iconOf joins a colour bitmap and a mask into an icon. Results are read back
 * through the shared helpers pixelAt and pixelsOf, often in premultiplied ARGB so stored bytes
 * compare unchanged. One fixture points the kit's module instance at user32 so a system bitmap can
 * be loaded, and restores it afterwards.
 */
#include "uikit/graphics/gfx_bitmap.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tests/support/case_name.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "uikit/core/window_registry.h"

namespace zorv {
namespace {

using testing_support::pixelAt;
using testing_support::pixelsOf;
using testing_support::solidBitmap;
using namespace Gdiplus;

// A 32-bit DIB section whose rows (top-down) are filled by `pixel(x, y)`.
template <typename Pixel>
UniqueBitmap dibSection(int width, int height, Pixel pixel, WORD bitCount = 32) {
    BITMAPINFO info{};
    // The height is negated so the section is top-down: the first row in memory is the top row,
    // matching the y passed to pixel.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, bitCount, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    UniqueBitmap section(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // Rows are padded to a multiple of 32 bits: for width 2 at 24 bits, (48 + 31) / 32 * 4 = 8
    // bytes, of which 6 are used and 2 are padding.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t value = pixel(x, y);
            // Only the low bitCount / 8 bytes of the value are copied, so at 24 bits the top
            // (alpha) byte of 0xAARRGGBB is dropped and blue, green, red land in that order on a
            // little-endian machine.
            std::memcpy(static_cast<std::uint8_t*>(bits) + y * stride + x * (bitCount / 8), &value, bitCount / 8);
        }
    }
    return section;
}

// A monochrome mask whose left `opaque` columns are 0 (draw) and the rest 1 (keep).
UniqueBitmap maskBitmap(int width, int height, int opaque) {
    // Rows of a monochrome bitmap passed to CreateBitmap are aligned to 16 bits, so widths 6 and 8
    // both take 2 bytes per row.
    const int stride = ((width + 15) / 16) * 2;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y) {
        // The most significant bit is the leftmost pixel, hence 0x80 >> (x % 8); the vector starts
        // zeroed, so columns below opaque stay 0.
        for (int x = opaque; x < width; ++x) rows[y * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    return UniqueBitmap(::CreateBitmap(width, height, 1, 1, rows.data()));
}

UniqueIcon iconOf(HBITMAP color, HBITMAP mask) {
    // fIcon TRUE makes an icon with no hotspot; when color is null the icon is monochrome and its
    // mask carries both the AND and the XOR halves.
    ICONINFO info{TRUE, 0, 0, mask, color};
    return UniqueIcon(::CreateIconIndirect(&info));
}

std::uint32_t alphaOf(std::uint32_t pixel) { return pixel >> 24; }

TEST(GfxBitmapCreate, LeftOutFormatMakesAFullyTransparentArgbBitmap) {
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.create(3, 2));
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat32bppARGB);
    EXPECT_EQ(pixelsOf(bitmap), std::vector<std::uint32_t>(6, 0u));
    // A failing create still releases the 3x2 bitmap made above, so the wrapper ends empty rather
    // than keeping the old one.
    EXPECT_FALSE(bitmap.create(0, 2));
    EXPECT_EQ(bitmap.handle(), nullptr) << "creating first gives up the old bitmap";
}

TEST(GfxBitmapCreate, AWrapperWithoutNativeObjectRefusesToCreate) {
    GfxBitmap bitmap;
    // The move leaves bitmap without a native object, after which create and fromBytes both fail
    // instead of making one.
    GfxBitmap taken = std::move(bitmap);
    EXPECT_FALSE(bitmap.create(2, 2));
    EXPECT_EQ(bitmap.handle(), nullptr);
    EXPECT_FALSE(bitmap.fromBytes(solidBitmap(1, 1, 0xFF000000).saveToBytes(kPngFormat)));
}

TEST(GfxBitmapLock, LeftOutAreaLocksTheWholeBitmapForReadingAndWriting) {
    GfxBitmap bitmap = solidBitmap(5, 4, 0xFF102030);
    BitmapData data{};
    // With no area the lock spans the whole 5x4 bitmap in straight ARGB, and a write through Scan0
    // reaches the bitmap at unlockBits.
    ASSERT_TRUE(bitmap.lockBits(data));
    EXPECT_EQ(data.Width, 5u);
    EXPECT_EQ(data.Height, 4u);
    EXPECT_EQ(data.PixelFormat, PixelFormat32bppARGB);
    static_cast<std::uint32_t*>(data.Scan0)[0] = 0xFFABCDEF;
    ASSERT_TRUE(bitmap.unlockBits(data));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFFABCDEFu);

    // Locks the 2x2 area starting at (1,1) in premultiplied format; data reports the format that
    // was asked for.
    ASSERT_TRUE(bitmap.lockBits(data, Rect(1, 1, 2, 2), PixelFormat32bppPARGB));
    EXPECT_EQ(data.Width, 2u);
    EXPECT_EQ(data.PixelFormat, PixelFormat32bppPARGB);
    EXPECT_TRUE(bitmap.unlockBits(data));
    GfxBitmap empty;
    // A wrapper that never created a bitmap has nothing to lock.
    EXPECT_FALSE(empty.lockBits(data));
}

bool sameRect(const Rect& a, const Rect& b) {
    return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height;
}

TEST(GfxBitmapLock, TheCallersRecordReceivesTheBoundsOnlyWhenNoAreaIsGiven) {
    GfxBitmap bitmap = solidBitmap(5, 4, 0xFF102030);
    BitmapData data{};
    Rect area(7, 7, 7, 7);
    // With only the record and an area, the area acts as an output: its 7,7,7,7 values are
    // overwritten with the full bounds 0,0,5,4.
    ASSERT_TRUE(bitmap.lockBits(data, area));
    EXPECT_TRUE(sameRect(area, Rect(0, 0, 5, 4)));
    EXPECT_EQ(data.Height, 4u);
    ASSERT_TRUE(bitmap.unlockBits(data));

    area = Rect(1, 2, 3, 2);
    // With the extra true argument the area is the region to lock: it keeps 1,2,3,2, and the
    // locked width is its 3.
    ASSERT_TRUE(bitmap.lockBits(data, area, true, PixelFormat32bppARGB));
    EXPECT_TRUE(sameRect(area, Rect(1, 2, 3, 2))) << "a given area stays as it was";
    EXPECT_EQ(data.Width, 3u);
    EXPECT_TRUE(bitmap.unlockBits(data));
}

// The kit's module set to user32 for one test: it carries the system's bitmaps.
class KitModuleBitmapTest : public testing::Test {
protected:
    void SetUp() override {
        // The instance is saved so that TearDown can restore it; without that, later tests would
        // load resources from user32.
        saved_ = moduleInstance();
        setModuleInstance(::GetModuleHandleW(L"user32.dll"));
    }
    void TearDown() override { setModuleInstance(saved_); }

private:
    HINSTANCE saved_ = nullptr;
};

TEST_F(KitModuleBitmapTest, AResourceComesFromTheKitsModule) {
    constexpr int kCloseBox = 32754;  // OBM_CLOSE, a bitmap of user32 and not of this program
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.fromResource(MAKEINTRESOURCEW(kCloseBox)));
    EXPECT_GT(bitmap.width(), 0);
    // A failed load also empties the wrapper, dropping the close-box bitmap loaded just before.
    EXPECT_FALSE(bitmap.fromResource(MAKEINTRESOURCEW(1))) << "no such resource";
    EXPECT_EQ(bitmap.handle(), nullptr);
}

TEST(GfxBitmapSources, FilesBytesGraphicsDibsAndGdiBitmaps) {
    GfxBitmap bitmap;
    // Neither a missing file nor an unknown resource name loads anything.
    EXPECT_FALSE(bitmap.fromFile("C:\\no such folder\\x.png"));
    EXPECT_FALSE(bitmap.fromResource(L"NOSUCHBITMAP"));

    // Round trip: a 3x3 green bitmap is saved as PNG bytes and loaded back, and slot 1 of the
    // handle block is set by this byte source.
    ASSERT_TRUE(bitmap.fromBytes(solidBitmap(3, 3, 0xFF00FF00).saveToBytes(kPngFormat)));
    EXPECT_NE(bitmap.handleAt(1), 0u);
    EXPECT_EQ(pixelAt(bitmap, 1, 1), 0xFF00FF00u);

    GfxBitmap surface = solidBitmap(2, 2, 0);
    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromImage(surface));
    // A new 7x5 bitmap for the graphics replaces the byte-loaded one, and slot 1 is cleared along
    // with it.
    ASSERT_TRUE(bitmap.fromGraphics(7, 5, graphics));
    EXPECT_EQ(bitmap.handleAt(1), 0u) << "the stream went with the bitmap before";
    EXPECT_EQ(bitmap.width(), 7);

    // A 24-bit source has no alpha bytes, so fromHBitmap yields opaque pixels: 0x00FF0000 comes
    // back as 0xFFFF0000.
    UniqueBitmap dib = dibSection(2, 2, [](int x, int) { return x == 0 ? 0x00FF0000u : 0x000000FFu; }, 24);
    ASSERT_TRUE(bitmap.fromHBitmap(dib.get()));
    EXPECT_EQ(pixelAt(bitmap, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixelAt(bitmap, 1, 0), 0xFF0000FFu);

    BITMAPINFO info{};
    // The positive height makes this DIB bottom-up, which changes nothing for a single row; the
    // alpha byte of the result is masked off before comparing.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 2, 1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::uint32_t pixels[2] = {0x00112233, 0x00445566};
    ASSERT_TRUE(bitmap.fromGdiDib(&info, pixels));
    EXPECT_EQ(pixelAt(bitmap, 1, 0) & 0xFFFFFF, 0x445566u);
}

TEST(GfxBitmapWithAlpha, ADibSectionKeepsItsAlphaBytesAndItsOrientation) {
    UniqueBitmap dib = dibSection(3, 2, [](int, int y) { return y == 0 ? 0x80402010u : 0xFF000000u; });
    GfxBitmap bitmap;
    // The bytes of a 32-bit section are taken as premultiplied ARGB, and reading back in the same
    // format lets the raw values compare unchanged.
    ASSERT_TRUE(bitmap.fromHBitmapWithAlpha(dib.get()));
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat32bppPARGB);
    const std::vector<std::uint32_t> pixels = pixelsOf(bitmap, PixelFormat32bppPARGB);
    ASSERT_EQ(pixels.size(), 6u);
    EXPECT_EQ(pixels[0], 0x80402010u) << "bytes copied unchanged, top row on top";
    EXPECT_EQ(pixels[3], 0xFF000000u);
}

TEST(GfxBitmapWithAlpha, AShallowBitmapComesOutWithAlphaZero) {
    // Every source pixel is white with no alpha byte, so there is nothing to take alpha from and
    // every alpha comes out 0.
    UniqueBitmap dib = dibSection(4, 3, [](int, int) { return 0x00FFFFFFu; }, 24);
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.fromHBitmapWithAlpha(dib.get()));
    EXPECT_EQ(bitmap.width(), 4);
    EXPECT_EQ(bitmap.height(), 3);
    for (std::uint32_t pixel : pixelsOf(bitmap, PixelFormat32bppPARGB)) EXPECT_EQ(alphaOf(pixel), 0u);
    EXPECT_FALSE(bitmap.fromHBitmapWithAlpha(nullptr));
}

TEST(GfxBitmapWithAlpha, AnIconWithAlphaKeepsItsTransparentAreas) {
    // Left half red at alpha 128, right half fully transparent.
    UniqueBitmap color = dibSection(8, 8, [](int x, int) { return x < 4 ? 0x80FF0000u : 0u; });
    // opaque = 8 makes the whole mask 0 (draw), so only the colour bitmap's own alpha decides
    // transparency.
    UniqueBitmap mask = maskBitmap(8, 8, 8);
    UniqueIcon icon = iconOf(color.get(), mask.get());
    ASSERT_TRUE(icon);
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.fromIconWithAlpha(icon.get()));
    EXPECT_EQ(bitmap.width(), 8);
    EXPECT_EQ(bitmap.height(), 8);
    const std::vector<std::uint32_t> pixels = pixelsOf(bitmap, PixelFormat32bppPARGB);
    EXPECT_EQ(alphaOf(pixels[0]), 0x80u);
    // Column 7 is drawn by the mask yet comes out transparent, because the colour's own alpha of 0
    // decides.
    EXPECT_EQ(alphaOf(pixels[7]), 0u);
    EXPECT_EQ(alphaOf(pixels[63]), 0u);
}

TEST(GfxBitmapWithAlpha, AnIconWithoutAlphaTakesItsMaskAsAlpha) {
    // A 24-bit green icon whose mask keeps its left three columns.
    UniqueBitmap color = dibSection(6, 4, [](int, int) { return 0x0000FF00u; }, 24);
    // Columns 0 to 2 draw and columns 3 to 5 keep. A 24-bit colour has no alpha, so alpha comes
    // from the mask: 0xFF where the mask bit is 0 and 0 where it is 1.
    UniqueBitmap mask = maskBitmap(6, 4, 3);
    UniqueIcon icon = iconOf(color.get(), mask.get());
    ASSERT_TRUE(icon);
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.fromIconWithAlpha(icon.get()));
    // In premultiplied form a transparent pixel is all zeros, not green with alpha 0.
    const std::vector<std::uint32_t> pixels = pixelsOf(bitmap, PixelFormat32bppPARGB);
    ASSERT_EQ(pixels.size(), 24u);
    EXPECT_EQ(pixels[0], 0xFF00FF00u) << "opaque where the mask draws";
    // Index 2 + 6 * 3 is column 2 of the bottom row, which checks that the mask's last row is
    // applied too.
    EXPECT_EQ(pixels[2 + 6 * 3], 0xFF00FF00u);
    EXPECT_EQ(pixels[3], 0u) << "transparent where it keeps the background";
    EXPECT_FALSE(bitmap.fromIconWithAlpha(nullptr));
}

TEST(GfxBitmapWithAlpha, AMonochromeIconHasHalfItsMasksHeight) {
    // The mask's upper half (AND) keeps the left two columns opaque, the lower half
    // (XOR) draws them white.
    constexpr int kWidth = 8;
    constexpr int kHeight = 4;
    // Word-aligned rows: width 8 needs 2 bytes.
    const int stride = ((kWidth + 15) / 16) * 2;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(stride) * kHeight * 2, 0);
    // 0x3F has its top two bits clear, so columns 0 and 1 are AND 0 (drawn) and columns 2 to 7 are
    // AND 1 (kept).
    for (int y = 0; y < kHeight; ++y) rows[static_cast<std::size_t>(y) * stride] = 0x3F;
    // 0xC0 sets columns 0 and 1 in the XOR half, which turns the drawn pixels white; AND 1 with
    // XOR 0 leaves the other columns transparent.
    for (int y = kHeight; y < 2 * kHeight; ++y) rows[static_cast<std::size_t>(y) * stride] = 0xC0;
    // The mask is twice the icon height: AND rows above, XOR rows below, which is why the
    // resulting bitmap is only kHeight tall.
    UniqueBitmap mask(::CreateBitmap(kWidth, kHeight * 2, 1, 1, rows.data()));
    UniqueIcon icon = iconOf(nullptr, mask.get());
    ASSERT_TRUE(icon);
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.fromIconWithAlpha(icon.get()));
    EXPECT_EQ(bitmap.width(), kWidth);
    ASSERT_EQ(bitmap.height(), kHeight);
    const std::vector<std::uint32_t> pixels = pixelsOf(bitmap, PixelFormat32bppPARGB);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);
    EXPECT_EQ(pixels[kWidth * (kHeight - 1) + 1], 0xFFFFFFFFu) << "the last row is the picture's, not stretched";
    // Column 2 is kept by AND and not inverted by XOR, so it is transparent, and all zero in
    // premultiplied form.
    EXPECT_EQ(pixels[2], 0u);
}

TEST(GfxBitmapWithAlpha, AGivenSizeScalesTheIconAndItsMask) {
    UniqueBitmap color = dibSection(6, 4, [](int, int) { return 0x0000FF00u; }, 24);
    UniqueBitmap mask = maskBitmap(6, 4, 3);
    UniqueIcon icon = iconOf(color.get(), mask.get());
    GfxBitmap bitmap;
    // Doubling 6x4 to 12x8 scales the mask as well, so the boundary between columns 2 and 3 moves
    // to between columns 5 and 6.
    ASSERT_TRUE(bitmap.fromIconWithAlpha(icon.get(), makeIntPair(12, 8)));
    EXPECT_EQ(bitmap.width(), 12);
    ASSERT_EQ(bitmap.height(), 8);
    const std::vector<std::uint32_t> pixels = pixelsOf(bitmap, PixelFormat32bppPARGB);
    // Row 7 is the last row at the doubled height: column 5 is opaque green and column 6 is
    // transparent.
    EXPECT_EQ(pixels[5 + 12 * 7], 0xFF00FF00u);
    EXPECT_EQ(pixels[6 + 12 * 7], 0u);
    // A requested size with width 0 fails.
    EXPECT_FALSE(bitmap.fromIconWithAlpha(icon.get(), makeIntPair(0, 8)));
}

TEST(GfxBitmapWithAlpha, GdiplusOwnIconCopyIsMadeToo) {
    UniqueBitmap color = dibSection(4, 4, [](int, int) { return 0xFF0000FFu; });
    UniqueBitmap mask = maskBitmap(4, 4, 4);
    UniqueIcon icon = iconOf(color.get(), mask.get());
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.fromIcon(icon.get()));
    EXPECT_EQ(bitmap.width(), 4);
}

// Each case names a size and the byte count dibByteSize should report, or nullopt when that size
// cannot be held.
struct DibSizeCase {
    const char* name;
    int width;
    int height;
    std::optional<std::size_t> bytes;
};

class DibByteSize : public testing::TestWithParam<DibSizeCase> {};

// Four bytes a pixel: 2x3 gives 24. 16384 x 32767 x 4 = 2147418112 is still below 2^31 - 1, while
// 32768 x 16384 x 4 = 2^31 is one past it. 65536 x 16384 and 32768 x 32768 both reach 2^32, which
// a 32-bit product would wrap to 0, and both are still expected as nullopt. A zero or negative
// side is also nullopt.
TEST_P(DibByteSize, IsFourBytesAPixelOrNoneWhenItCannotBeHeld) {
    EXPECT_EQ(dibByteSize(GetParam().width, GetParam().height), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, DibByteSize,
    testing::Values(DibSizeCase{"Small", 2, 3, 24}, DibSizeCase{"ZeroWidth", 0, 5, std::nullopt},
                    DibSizeCase{"NegativeHeight", 5, -1, std::nullopt},
                    DibSizeCase{"LargestThatFits", 16384, 32767, 2147418112u},
                    DibSizeCase{"JustTooLarge", 32768, 16384, std::nullopt},
                    DibSizeCase{"WrapsInThirtyTwoBits", 65536, 16384, std::nullopt},
                    DibSizeCase{"WrapsToZero", 32768, 32768, std::nullopt}),
    testing_support::CaseName());

// Angles are whole degrees, and the expected sizes span pixel centres, one less than each side.
struct RotatedCase {
    const char* name;
    float width;
    float height;
    int angle;
    float expectedWidth;
    float expectedHeight;
};

class RotatedSize : public testing::TestWithParam<RotatedCase> {};

// At 30 degrees, 99 cos 30 + 49 sin 30 = 85.74 + 24.5 = 110.24 wide and 99 sin 30 + 49 cos 30 =
// 49.5 + 42.44 = 91.94 high. At 45 degrees both sides are 148 x 0.7071 = 104.65. A 1x1 bitmap has
// a single centre, so its size is 0x0.
TEST_P(RotatedSize, IsTheBoxOfTheTurnedPixelCentres) {
    const RotatedCase& c = GetParam();
    const SizeF size = GfxBitmap::rotatedSize(c.width, c.height, c.angle);
    EXPECT_NEAR(size.Width, c.expectedWidth, 0.01);
    EXPECT_NEAR(size.Height, c.expectedHeight, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Angles, RotatedSize,
                         testing::Values(RotatedCase{"Zero", 100, 50, 0, 99, 49},
                                         RotatedCase{"Ninety", 100, 50, 90, 49, 99},
                                         RotatedCase{"FortyFive", 100, 50, 45, 104.65f, 104.65f},
                                         RotatedCase{"Thirty", 100, 50, 30, 110.24f, 91.94f},
                                         RotatedCase{"OnePixel", 1, 1, 33, 0, 0}),
                         testing_support::CaseName());

TEST(GfxBitmapRotate, TheNewBitmapIsSizedToTheTurnedPicture) {
    GfxBitmap picture = solidBitmap(100, 50, 0xFF0000FF);
    // Even unturned, the result is one pixel smaller in each direction (99x49), as rotatedSize
    // gives.
    GfxBitmap same = picture.rotate(0);
    EXPECT_EQ(same.width(), 99);
    EXPECT_EQ(same.height(), 49);
    EXPECT_EQ(pixelAt(same, 50, 25), 0xFF0000FFu);
    GfxBitmap turned = picture.rotate(90);
    EXPECT_EQ(turned.width(), 49);
    EXPECT_EQ(turned.height(), 99);
    // A whole-pixel width of 104 is expected; the 45-degree box in the table is 104.65.
    GfxBitmap odd = picture.rotate(45.7f);
    EXPECT_EQ(odd.width(), 104) << "sized for whole degrees";
    // A given size replaces the computed one: the picture is centred in 120x60, and the uncovered
    // border stays transparent.
    GfxBitmap sized = picture.rotate(0, std::nullopt, InterpolationModeNearestNeighbor, SizeF(120, 60));
    EXPECT_EQ(sized.width(), 120);
    EXPECT_EQ(sized.height(), 60);
    EXPECT_EQ(pixelAt(sized, 60, 30), 0xFF0000FFu) << "still centred";
    EXPECT_EQ(alphaOf(pixelAt(sized, 2, 2)), 0u);
    // A 1x1 picture turns to a 0x0 size, so no bitmap is made.
    EXPECT_EQ(solidBitmap(1, 1, 0xFFFFFFFF).rotate(10).handle(), nullptr);
}

TEST(GfxBitmapRotate, CornersAreTransparentUnlessAFillColourIsGiven) {
    GfxBitmap picture = solidBitmap(40, 40, 0xFF000000);
    // At 45 degrees the corner (1,1) lies outside the turned square: it is transparent by default
    // and takes the fill colour when one is passed.
    EXPECT_EQ(alphaOf(pixelAt(picture.rotate(45), 1, 1)), 0u);
    EXPECT_EQ(pixelAt(picture.rotate(45, 0xFFFFFFFF), 1, 1), 0xFFFFFFFFu);
}

TEST(GfxBitmapCopies, CloneAreaCopiesAPartInStraightArgb) {
    GfxBitmap picture = solidBitmap(10, 10, 0xFF336699);
    // The 4x5 area from (2,3) becomes a separate native bitmap in straight ARGB.
    GfxBitmap part = picture.cloneArea(RectF(2, 3, 4, 5));
    EXPECT_EQ(part.width(), 4);
    EXPECT_EQ(part.height(), 5);
    EXPECT_EQ(part.pixelFormat(), PixelFormat32bppARGB);
    EXPECT_NE(part.nativeObject(), picture.nativeObject());
    // Sets 144 dpi horizontally and 72 vertically; only the horizontal value is read back.
    EXPECT_TRUE(picture.setResolution(144, 72));
    EXPECT_FLOAT_EQ(picture.horizontalResolution(), 144);
    // Cloning from an empty wrapper yields an empty wrapper.
    EXPECT_EQ(GfxBitmap().cloneArea(RectF(0, 0, 1, 1)).handle(), nullptr);
}

}  // namespace
}  // namespace zorv
