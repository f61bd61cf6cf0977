/*
 * Checks GfxImageAttributes by drawing a solid red 2 x 2 bitmap onto a white one with the
 * attributes and reading back one pixel, so each setting is judged by the colour it produces as
 * well as by the boolean its setter returns. Most tests get a live object from created(), then
 * set, clear or reset colour matrices, remap tables, colour keys, gamma, no-op and wrap mode in
 * turn, checking the drawn colour after each step. A never-created object is checked separately.
 * Settings whose effect cannot be drawn are compared call for call against GDI+ used directly on a
 * second handle.
 */
#include "uikit/graphics/gfx_image_attributes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "tests/uikit/graphics/graphics_test_support.h"

namespace zorv {
namespace {

using testing_support::pixelAt;
using testing_support::solidBitmap;
using namespace Gdiplus;
using namespace Gdiplus::DllExports;

using testing_support::kBlue;
using testing_support::kGreen;
using testing_support::kRed;
using testing_support::kWhite;

// The colour a red 2 x 2 picture comes out in when drawn on white with the attributes.
ARGB drawnRed(const GfxImageAttributes& attributes) {
    // The target is white so that a source pixel that is not drawn, as under a colour key, reads
    // back as kWhite instead of red.
    GfxBitmap target = solidBitmap(2, 2, kWhite);
    GfxGraphics graphics;
    graphics.fromImage(target);
    // Source and destination rectangles are both 2 x 2 pixels at the origin, so nothing is scaled.
    // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns
    // a value; a failed draw shows up here and the caller then sees the untouched white.
    EXPECT_TRUE(graphics.drawImageRectRect(solidBitmap(2, 2, kRed), 0, 0, 2, 2, 0, 0, {}, {}, UnitPixel, &attributes));
    // A synchronous flush finishes the drawing before the pixel is read.
    graphics.flush(FlushIntentionSync);
    // The whole target is covered by the draw, so the interior pixel (1, 1) stands for all of it.
    return pixelAt(target, 1, 1);
}

GfxImageAttributes created() {
    GfxImageAttributes attributes;
    // EXPECT, not ASSERT, because the helper returns a value; a failed create surfaces again in
    // the caller's later checks.
    EXPECT_TRUE(attributes.create());
    return attributes;
}

// Swaps red and blue; row by row, a colour is the row vector (r, g, b, a, 1).
constexpr std::array<float, 25> kSwapRedBlue = {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0,
                                                0, 0, 0, 1, 0, 0, 0, 0, 0, 1};

TEST(GfxImageAttributesMaking, NeverCreatedHoldsNoneAndDrawsAsIfThereWereNone) {
    GfxImageAttributes attributes;
    EXPECT_EQ(attributes.handle(), nullptr);
    // Cloning an object with no handle gives another empty wrapper, not a fresh GDI+ object.
    EXPECT_EQ(attributes.clone().handle(), nullptr);
    // Setters refuse to act when there is no handle.
    EXPECT_FALSE(attributes.setGamma(2));
    // Empty attributes still draw, and leave the colour unchanged.
    EXPECT_EQ(drawnRed(attributes), kRed);
}

TEST(GfxImageAttributesMaking, CreateCloneAndDispose) {
    GfxImageAttributes attributes = created();
    ASSERT_TRUE(attributes.setColorMatrix(kSwapRedBlue));
    // A clone is a separate GDI+ object with its own handle, yet it carries the colour matrix
    // already set.
    GfxImageAttributes copy = attributes.clone();
    ASSERT_NE(copy.handle(), nullptr);
    EXPECT_NE(copy.handle(), attributes.handle());
    EXPECT_EQ(drawnRed(copy), kBlue) << "the clone carries the adjustment";
    // A plain copy shares the handle: disposing the copy leaves the original's handle null, so
    // copies refer to one object rather than each owning one.
    GfxImageAttributes shared = attributes;
    shared.dispose();
    EXPECT_EQ(attributes.handle(), nullptr);
    // create() after dispose gives a fresh object without the swap matrix, so red draws as red
    // again.
    EXPECT_TRUE(attributes.create());
    EXPECT_EQ(drawnRed(attributes), kRed);
}

TEST(GfxImageAttributesColors, AColourMatrixNeedsTwentyFiveRealsAndGreyNoneOrTwentyFive) {
    GfxImageAttributes attributes = created();
    // 24 reals, one short of a 5 x 5 matrix, are refused, and so are 26 below.
    EXPECT_FALSE(attributes.setColorMatrix(std::span<const float>(kSwapRedBlue).first(24)));
    const std::array<float, 26> tooMany{};
    EXPECT_FALSE(attributes.setColorMatrix(tooMany));
    // A grey matrix must also be 25 reals; 5 is refused even though the colour matrix is complete.
    EXPECT_FALSE(attributes.setColorMatrix(kSwapRedBlue, std::span<const float>(kSwapRedBlue).first(5)));
    EXPECT_EQ(drawnRed(attributes), kRed) << "a refused matrix is not set";
    // With a full grey matrix and the AltGray flag the call is accepted; only its answer is
    // checked, because the next line replaces the matrix.
    EXPECT_TRUE(attributes.setColorMatrix(kSwapRedBlue, kSwapRedBlue, ColorMatrixFlagsAltGray));
    EXPECT_TRUE(attributes.setColorMatrix(kSwapRedBlue));
    // Red (1, 0, 0, 1, 1) times the swap matrix is row 0 plus rows 3 and 4, giving (0, 0, 1, 1,
    // 1): opaque blue.
    EXPECT_EQ(drawnRed(attributes), kBlue);
    EXPECT_TRUE(attributes.clearColorMatrix());
    EXPECT_EQ(drawnRed(attributes), kRed);
}

TEST(GfxImageAttributesColors, MatrixObjectsGiveTheirRealsToo) {
    GfxImageAttributes attributes = created();
    ColorMatrix swap{};
    // ColorMatrix::m is 5 x 5 floats, the same 25 reals the array holds in the same row order.
    std::memcpy(swap.m, kSwapRedBlue.data(), sizeof(swap.m));
    EXPECT_TRUE(attributes.setColorMatrixFromObjects(swap));
    EXPECT_EQ(drawnRed(attributes), kBlue);
    // The same object serves as the grey matrix, passed by pointer.
    EXPECT_TRUE(attributes.setColorMatrixFromObjects(swap, &swap, ColorMatrixFlagsAltGray));
}

TEST(GfxImageAttributesColors, ARemapTableAndColourKeysChangeWhatIsDrawn) {
    GfxImageAttributes attributes = created();
    const GfxColorPair redToGreen[] = {{kRed, kGreen}};
    // A single pair maps the source's red to green.
    EXPECT_TRUE(attributes.setRemapTable(redToGreen));
    EXPECT_EQ(drawnRed(attributes), kGreen);
    EXPECT_TRUE(attributes.clearRemapTable());
    EXPECT_EQ(drawnRed(attributes), kRed);
    // The key range passed includes the source colour, so every source pixel is left out and the
    // white target shows through.
    EXPECT_TRUE(attributes.setColorKeys(0xFFF00000, kRed));
    EXPECT_EQ(drawnRed(attributes), kWhite) << "keyed-out pixels leave the background";
    EXPECT_TRUE(attributes.clearColorKeys());
    EXPECT_EQ(drawnRed(attributes), kRed);
}

TEST(GfxImageAttributesColors, TheAdjustedPaletteComesBackWithAllItsColours) {
    GfxImageAttributes attributes = created();
    const GfxColorPair redToGreen[] = {{kRed, kGreen}};
    // The table is set for the bitmap adjust type, the same type the palette is adjusted with
    // below.
    ASSERT_TRUE(attributes.setRemapTable(redToGreen, ColorAdjustTypeBitmap));
    GfxPalette palette;
    // 256 blue entries with one red at index 7, so the test can see that only the matching entry
    // changes and that none is dropped.
    palette.colors.assign(256, kBlue);
    palette.colors[7] = kRed;
    ASSERT_TRUE(attributes.adjustedPalette(palette, ColorAdjustTypeBitmap));
    ASSERT_EQ(palette.colors.size(), 256u);
    EXPECT_EQ(palette.colors[7], kGreen);
    EXPECT_EQ(palette.colors[255], kBlue);
    GfxPalette empty;
    // An empty palette is refused.
    EXPECT_FALSE(attributes.adjustedPalette(empty));
}

TEST(GfxImageAttributesSettings, GammaNoOpAndWrapModeAreSetAndCleared) {
    GfxImageAttributes attributes = created();
    // Gamma is only checked for its answers, since a gamma change is not judged from one drawn
    // pixel.
    EXPECT_TRUE(attributes.setGamma(2.2f));
    EXPECT_TRUE(attributes.clearGamma());
    EXPECT_TRUE(attributes.setNoOp());
    const GfxColorPair redToGreen[] = {{kRed, kGreen}};
    // The table is set while no-op is on; its answer is not checked here.
    attributes.setRemapTable(redToGreen);
    // While no-op is on, the table set above has no effect on drawing.
    EXPECT_EQ(drawnRed(attributes), kRed) << "no-op switches the adjustments off";
    EXPECT_TRUE(attributes.clearNoOp());
    // Clearing no-op brings back the table set while it was on, so no-op suspends adjustments
    // without discarding them.
    EXPECT_EQ(drawnRed(attributes), kGreen);
    // reset() drops the table, so red draws as red again.
    EXPECT_TRUE(attributes.reset());
    EXPECT_EQ(drawnRed(attributes), kRed);
    // Wrap mode with a border colour does not change a same-size draw, so only the answer is
    // checked.
    EXPECT_TRUE(attributes.setWrapMode(WrapModeTileFlipX, kBlue));
}

// Some settings are left unimplemented by the GDI+ these tests run on: for them the
// test checks that the wrapper makes the call and answers what GDI+ answers.
TEST(GfxImageAttributesSettings, ThresholdChannelProfileAndIdentityPassOnGdiplusAnswer) {
    GfxImageAttributes attributes = created();
    // A second attributes object made straight through GDI+, which disposes it when the test ends.
    UniqueHandle<GpImageAttributes*, &GdipDisposeImageAttributes> reference;
    ASSERT_EQ(GdipCreateImageAttributes(reference.put()), Ok);
    // Turns a GDI+ status into the boolean the wrapper returns, so the two answers can be
    // compared.
    const auto answers = [](Status status) { return status == Ok; };
    const ColorAdjustType type = ColorAdjustTypeDefault;
    // Each line pairs a wrapper call with the raw call it stands for; whether or not GDI+
    // implements the setting, the two answers must agree.
    EXPECT_EQ(attributes.setThreshold(0.5f), answers(GdipSetImageAttributesThreshold(reference.get(), type, TRUE, 0.5f)));
    // Clearing is the same GDI+ call with the enable flag FALSE.
    EXPECT_EQ(attributes.clearThreshold(), answers(GdipSetImageAttributesThreshold(reference.get(), type, FALSE, 0)));
    EXPECT_EQ(attributes.setOutputChannel(ColorChannelFlagsM),
              answers(GdipSetImageAttributesOutputChannel(reference.get(), type, TRUE, ColorChannelFlagsM)));
    EXPECT_EQ(attributes.clearOutputChannel(),
              answers(GdipSetImageAttributesOutputChannel(reference.get(), type, FALSE, ColorChannelFlagsC)));
    // The wrapper takes narrow text, while the raw call is given the same name as a wide string.
    EXPECT_EQ(attributes.setOutputChannelColorProfile("profile.icc"),
              answers(GdipSetImageAttributesOutputChannelColorProfile(reference.get(), type, TRUE, L"profile.icc")));
    EXPECT_EQ(attributes.clearOutputChannelColorProfile(),
              answers(GdipSetImageAttributesOutputChannelColorProfile(reference.get(), type, FALSE, L"")));
    EXPECT_EQ(attributes.setToIdentity(ColorAdjustTypeBitmap),
              answers(GdipSetImageAttributesToIdentity(reference.get(), ColorAdjustTypeBitmap)));
}

}  // namespace
}  // namespace zorv
