// The codec's frames, properties, palettes, encoder parameters, pixels and rotation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/gif_fixture.h"
#include "tests/support/png_fixture.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "uikit/graphics/gfx_image_codec.h"
#include "uikit/graphics/gfx_image_codec_blocks.h"

namespace zorv {
namespace {

using namespace Gdiplus;
using testing_support::GifFrame;
using testing_support::gifFile;
using testing_support::kGifColours;
using testing_support::pngOf;

constexpr char kNullGuid[] = "{00000000-0000-0000-0000-000000000000}";

const std::vector<GifFrame> kThreeFrames = {{1, 10}, {2, 20}, {3, 30}};

void loadGif(GfxImageCodec& codec) { ASSERT_TRUE(codec.fromBytes(gifFile(4, 3, kThreeFrames))) << codec.lastStatus(); }

void loadPng(GfxImageCodec& codec) {
    ASSERT_TRUE(codec.fromBytes(pngOf(4, 3, [](int, int) { return 0xFF102030u; })));
}

// ---- Frames and their delays ----

TEST(GfxImageCodecFrames, AnAnimationHasItsFramesInTheTimeDimension) {
    GfxImageCodec codec;
    loadGif(codec);
    std::vector<std::string> dimensions;
    ASSERT_EQ(codec.frameDimensions(dimensions), 1u);
    EXPECT_EQ(dimensions, std::vector<std::string>{std::string(kFrameDimensionTime)});
    EXPECT_EQ(codec.frameCount(kFrameDimensionTime), 3u);
    for (unsigned frame = 0; frame < 3; ++frame) {
        ASSERT_TRUE(codec.selectActiveFrame(kFrameDimensionTime, frame));
        EXPECT_EQ(codec.pixel(2, 1), kGifColours[kThreeFrames[frame].colour]) << frame;
    }
    EXPECT_FALSE(codec.selectActiveFrame(kFrameDimensionTime, 3));
}

TEST(GfxImageCodecFrames, FrameDelaysAreTheAnimationsOwnInHundredths) {
    GfxImageCodec codec;
    loadGif(codec);
    std::vector<std::int32_t> delays;
    ASSERT_TRUE(codec.frameDelays(delays));
    EXPECT_EQ(delays, (std::vector<std::int32_t>{10, 20, 30}));
}

TEST(GfxImageCodecFrames, AStillImageHasNoDelaysAndLeavesTheArrayAlone) {
    GfxImageCodec codec;
    loadPng(codec);
    std::vector<std::int32_t> delays = {7};
    EXPECT_FALSE(codec.frameDelays(delays));
    EXPECT_EQ(delays, std::vector<std::int32_t>{7});
}

TEST(GfxImageCodecFrames, ATextThatIsNoGuidCountsNoFrames) {
    GfxImageCodec codec;
    loadGif(codec);
    EXPECT_EQ(codec.frameCount("time"), 0u);
    EXPECT_EQ(codec.frameCount(kNullGuid), 0u);
}

// ---- Property items ----

TEST(GfxImageCodecProperties, AMissingTagIsPropertyNotFound) {
    GfxImageCodec codec;
    loadPng(codec);
    GfxPropertyItem item;
    item.id = 99;
    EXPECT_FALSE(codec.propertyItem(kFrameDelayTag, item));
    EXPECT_EQ(codec.lastStatus(), PropertyNotFound);
    EXPECT_EQ(codec.statusText(), "\xD7\xCA\xD4\xB4\xCE\xB4\xD5\xD2\xB5\xBD");
    EXPECT_EQ(item.id, 99u) << "the record is left alone";
}

TEST(GfxImageCodecProperties, TheFrameDelayItemIsListedAndRead) {
    GfxImageCodec codec;
    loadGif(codec);
    std::vector<PROPID> tags;
    const unsigned count = codec.propertyIdList(tags);
    ASSERT_EQ(count, tags.size());
    EXPECT_NE(std::find(tags.begin(), tags.end(), kFrameDelayTag), tags.end());
    GfxPropertyItem item;
    ASSERT_TRUE(codec.propertyItem(kFrameDelayTag, item));
    EXPECT_EQ(item.id, kFrameDelayTag);
    EXPECT_EQ(item.length, 12u);
    EXPECT_EQ(item.type, PropertyTagTypeLong);
    ASSERT_EQ(item.value.size(), 12u);
    std::int32_t second = 0;
    std::memcpy(&second, item.value.data() + 4, 4);
    EXPECT_EQ(second, 20);
}

// (Wine's GDI+ answers Ok to a set item without keeping it, so the item is not read back.)
TEST(GfxImageCodecProperties, AnItemWithinItsValueIsHandedToGdiplus) {
    GfxImageCodec codec;
    loadPng(codec);
    const GfxPropertyItem item{0x010E, 6, PropertyTagTypeASCII, {'h', 'e', 'l', 'l', 'o', 0}};
    EXPECT_TRUE(codec.setPropertyItem(item)) << codec.lastStatus();
    EXPECT_EQ(codec.lastStatus(), Ok);
}

TEST(GfxImageCodecProperties, AnItemLongerThanItsValueIsRefused) {
    GfxImageCodec codec;
    loadPng(codec);
    const GfxPropertyItem item{0x010E, 64, PropertyTagTypeASCII, {'h', 'i', 0}};
    EXPECT_FALSE(codec.setPropertyItem(item));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
}

// A property item block as GDI+ lays it out: the record, then its value.
struct ItemBlock {
    Gdiplus::PropertyItem item;
    std::uint8_t value[8];
};

TEST(GfxImageCodecBlocks, APropertyItemWhoseValueLeavesItsBlockIsRefused) {
    ItemBlock block{};
    block.item.id = 7;
    block.item.type = PropertyTagTypeByte;
    block.item.length = 8;
    block.item.value = block.value;
    std::memcpy(block.value, "abcdefgh", 8);
    GfxPropertyItem item;
    ASSERT_TRUE(readPropertyItemBlock(&block.item, sizeof block, item));
    EXPECT_EQ(item.value, (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));

    block.item.length = 9;
    item.id = 0;
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof block, item)) << "one byte past the block";
    EXPECT_EQ(item.id, 0u);
    block.item.length = 0xFFFFFFFF;
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof block, item));
    block.item.length = 1;
    block.item.value = &block + 1;
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof block, item)) << "a value behind the block";
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof(Gdiplus::PropertyItem) - 1, item));
}

// ---- Palettes ----

TEST(GfxImageCodecPalettes, AnIndexedBitmapsPaletteIsSetAndReadBack) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(4, 4, PixelFormat8bppIndexed));
    GfxPalette palette;
    palette.flags = PaletteFlagsHasAlpha;
    palette.colors = {0xFF000000, 0x80FF0000, 0xFF00FF00};
    ASSERT_TRUE(codec.setPalette(palette)) << codec.lastStatus();
    GfxPalette read;
    ASSERT_TRUE(codec.palette(read));
    EXPECT_EQ(read.colors, palette.colors);
    EXPECT_EQ(read.flags & PaletteFlagsHasAlpha, static_cast<UINT>(PaletteFlagsHasAlpha));
}

TEST(GfxImageCodecPalettes, MoreColoursThanAPaletteHoldsAreRefused) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(4, 4, PixelFormat8bppIndexed));
    GfxPalette palette;
    palette.colors.assign(GfxImageCodec::kPaletteEntries + 1, 0xFFFFFFFF);
    EXPECT_FALSE(codec.setPalette(palette));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    palette.colors.resize(GfxImageCodec::kPaletteEntries);
    EXPECT_TRUE(codec.setPalette(palette));
}

struct PaletteBlock {
    ColorPalette palette;
    ARGB more[3];
};

TEST(GfxImageCodecBlocks, APaletteCountingMoreColoursThanItsBlockIsRefused) {
    PaletteBlock block{};
    block.palette.Flags = 1;
    block.palette.Count = 4;
    block.palette.Entries[0] = 0xFF000001;
    block.more[2] = 0xFF000004;
    GfxPalette palette;
    ASSERT_TRUE(readPaletteBlock(&block.palette, sizeof block, palette));
    ASSERT_EQ(palette.colors.size(), 4u);
    EXPECT_EQ(palette.colors[0], 0xFF000001u);
    EXPECT_EQ(palette.colors[3], 0xFF000004u);
    block.palette.Count = 5;
    palette.flags = 42;
    EXPECT_FALSE(readPaletteBlock(&block.palette, sizeof block, palette));
    EXPECT_EQ(palette.flags, 42u) << "the record is left alone";
    block.palette.Count = 0x40000001;  // 4 x count wraps to 4 in 32 bits
    EXPECT_FALSE(readPaletteBlock(&block.palette, sizeof block, palette));
}

// ---- Encoder parameters ----

GfxEncoderParameter quality(std::uint32_t value) {
    GfxEncoderParameter parameter;
    parameter.guid = GfxImageCodec::guidText(EncoderQuality);
    parameter.valueCount = 1;
    parameter.type = EncoderParameterValueTypeLong;
    parameter.values.resize(4);
    std::memcpy(parameter.values.data(), &value, 4);
    return parameter;
}

TEST(GfxImageCodecEncoderParameters, AListCountingMoreThanItHoldsIsRefusedBeforeGdiplus) {
    GfxImageCodec codec;
    loadPng(codec);
    GfxEncoderParameterList list;
    list.entries = {quality(50)};
    list.count = 2;
    EXPECT_TRUE(codec.saveToBytes(kPngFormat, &list).empty());
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);

    list.count = 1;
    list.entries[0].valueCount = 2;  // two longs in four bytes
    EXPECT_TRUE(codec.saveToBytes(kPngFormat, &list).empty());
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    list.entries[0].valueCount = 1;
    list.entries[0].type = 99;  // no type GDI+ knows the size of
    EXPECT_FALSE(codec.saveAdd(list));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
}

TEST(GfxImageCodecEncoderParameters, AValidListReachesTheEncoder) {
    constexpr char kJpegFormat[] = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
    GfxImageCodec codec;
    loadPng(codec);
    GfxEncoderParameterList list;
    list.entries = {quality(40)};
    list.count = 1;
    const Bytes jpeg = codec.saveToBytes(kJpegFormat, &list);
    EXPECT_EQ(codec.lastStatus(), Ok);
    ASSERT_GT(jpeg.size(), 2u);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    GfxEncoderParameterList listed;
    listed.count = 42;
    // The answer is GDI+'s (Wine's has no such list); a list it gives is read within its block.
    const bool read = codec.encoderParameterList(kJpegFormat, listed);
    if (read) {
        EXPECT_EQ(listed.entries.size(), listed.count);
    } else {
        EXPECT_NE(codec.lastStatus(), Ok);
        EXPECT_EQ(listed.count, 42u) << "the list is left alone";
    }
}

TEST(GfxImageCodecEncoderParameters, TheBlockHoldsTheCountedEntriesAndTheirValues) {
    GfxEncoderParameterList list;
    list.entries = {quality(50), quality(75)};
    list.count = 1;
    const EncoderParameterBlock block(list);
    ASSERT_TRUE(block.valid());
    EXPECT_EQ(block.get()->Count, 1u);
    const EncoderParameter& first = block.get()->Parameter[0];
    EXPECT_TRUE(IsEqualGUID(first.Guid, EncoderQuality));
    EXPECT_EQ(first.NumberOfValues, 1u);
    EXPECT_EQ(first.Type, static_cast<ULONG>(EncoderParameterValueTypeLong));
    EXPECT_EQ(first.Value, list.entries[0].values.data()) << "the values are not copied";
    list.count = 3;
    EXPECT_FALSE(EncoderParameterBlock(list).valid());
    EXPECT_EQ(EncoderParameterBlock(list).get(), nullptr);
}

// An encoder parameter block as GDI+ fills it: the list, then the values it points at.
struct ParameterBlock {
    EncoderParameters list;
    EncoderParameter second;
    std::uint32_t values[3];
};

TEST(GfxImageCodecBlocks, AParameterListCountingMoreThanItsBlockIsRefused) {
    ParameterBlock block{};
    block.list.Count = 2;
    block.list.Parameter[0] = {EncoderQuality, 1, EncoderParameterValueTypeLong, &block.values[0]};
    block.second = {EncoderColorDepth, 2, EncoderParameterValueTypeLong, &block.values[1]};
    block.values[0] = 90;
    block.values[1] = 24;
    block.values[2] = 32;
    GfxEncoderParameterList list;
    ASSERT_TRUE(readEncoderParameterBlock(&block.list, sizeof block, list));
    ASSERT_EQ(list.count, 2u);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].guid, GfxImageCodec::guidText(EncoderQuality));
    EXPECT_EQ(list.entries[1].values.size(), 8u);
    EXPECT_EQ(list.entries[1].values[4], 32u);

    list.count = 42;
    block.list.Count = 3;
    EXPECT_FALSE(readEncoderParameterBlock(&block.list, sizeof block, list)) << "a third entry would lie in the values";
    EXPECT_EQ(list.count, 42u) << "the list is left alone";
    block.list.Count = 0x08000001;  // 32 x count wraps around in 32 bits
    EXPECT_FALSE(readEncoderParameterBlock(&block.list, sizeof block, list));
    EXPECT_FALSE(readEncoderParameterBlock(&block.list, 3, list)) << "shorter than the count itself";
    block.list.Count = 2;
    block.second.Type = 99;  // no known size: read as no values
    ASSERT_TRUE(readEncoderParameterBlock(&block.list, sizeof block, list));
    EXPECT_TRUE(list.entries[1].values.empty());
}

TEST(GfxImageCodecEncoderParameters, TheValueSizesOfTheTypes) {
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeByte), 1u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeASCII), 1u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeShort), 2u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeLong), 4u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeRational), 8u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeLongRange), 8u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeUndefined), 1u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeRationalRange), 16u);
    EXPECT_EQ(encoderValueSize(0), 0u);
    EXPECT_EQ(encoderValueSize(9), 0u);
}

// ---- Pixels, areas, thumbnails and copies ----

TEST(GfxImageCodecPixels, PixelsAreSetAndReadAsStraightArgb) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(3, 3));
    EXPECT_TRUE(codec.setPixel(1, 2, 0x80FF8000));
    EXPECT_EQ(codec.pixel(1, 2), 0x80FF8000u);
    EXPECT_EQ(codec.pixel(0, 0), 0u);
    EXPECT_EQ(codec.pixel(5, 5), 0u);
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    BitmapData data{};
    ASSERT_TRUE(codec.lockBits(Rect(0, 0, 3, 3), ImageLockModeRead, PixelFormat32bppARGB, data));
    EXPECT_EQ(static_cast<const std::uint32_t*>(data.Scan0)[2 * data.Stride / 4 + 1], 0x80FF8000u);
    EXPECT_TRUE(codec.unlockBits(data));
    EXPECT_TRUE(codec.setResolution(144, 72));
    EXPECT_FLOAT_EQ(codec.horizontalResolution(), 144);
    EXPECT_FLOAT_EQ(codec.verticalResolution(), 72);
}

TEST(GfxImageCodecPixels, AreasThumbnailsAndClonesGoToTheTarget) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(10, 8));
    codec.setPixel(3, 4, 0xFF00FF00);
    GfxImageCodec area;
    ASSERT_TRUE(codec.cloneAreaI(Rect(2, 3, 4, 2), PixelFormat32bppARGB, area));
    EXPECT_EQ(area.width(), 4);
    EXPECT_EQ(area.pixel(1, 1), 0xFF00FF00u);
    GfxImageCodec realArea;
    ASSERT_TRUE(codec.cloneArea(RectF(0, 0, 5, 5), PixelFormat32bppARGB, realArea));
    EXPECT_EQ(realArea.height(), 5);
    GfxImageCodec thumb;
    ASSERT_TRUE(codec.thumbnail(5, 4, thumb));
    EXPECT_EQ(thumb.width(), 5);
    GfxImageCodec copy;
    ASSERT_TRUE(codec.clone(copy));
    EXPECT_NE(copy.handle(), codec.handle());
    EXPECT_EQ(copy.pixel(3, 4), 0xFF00FF00u);
    ASSERT_TRUE(codec.clone(copy)) << "a target that holds an image gives it up";
    EXPECT_TRUE(codec.rotateFlip(Rotate90FlipNone));
    EXPECT_EQ(codec.width(), 8);
}

TEST(GfxImageCodecPixels, AGdiBitmapWithAlphaKeepsIt) {
    HDC screen = ::GetDC(nullptr);
    void* bits = nullptr;
    const UniqueBitmap dib = createDibSection32(screen, 2, 2, &bits);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(dib);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    pixels[0] = 0x80400000;  // bottom-left, premultiplied half red
    pixels[3] = 0xFF00FF00;  // top-right
    GfxImageCodec codec;
    ASSERT_TRUE(codec.fromHBitmapWithAlpha(dib.get()));
    EXPECT_EQ(codec.pixelFormat(), PixelFormat32bppPARGB);
    EXPECT_EQ(codec.pixel(1, 0), 0xFF00FF00u);
    EXPECT_EQ(codec.pixel(0, 1) >> 24, 0x80u);

    const UniqueBitmap shallow(::CreateBitmap(2, 2, 1, 1, nullptr));
    ASSERT_TRUE(codec.fromHBitmapWithAlpha(shallow.get()));
    EXPECT_NE(codec.pixelFormat(), PixelFormat32bppPARGB) << "GDI+'s own copy of a shallow bitmap";
    EXPECT_FALSE(codec.fromHBitmapWithAlpha(nullptr));
    EXPECT_EQ(codec.lastStatus(), GenericError);
    EXPECT_EQ(codec.handle(), nullptr);
}

// ---- Rotation ----

struct RotatedCase {
    const char* name;
    int angle;
    float width;
    float height;
};

class CodecRotatedSize : public testing::TestWithParam<RotatedCase> {};

TEST_P(CodecRotatedSize, IsTheBoxOfTheOuterPixelCentres) {
    const SizeF size = GfxImageCodec::rotatedSize(100, 50, GetParam().angle);
    EXPECT_NEAR(size.Width, GetParam().width, 0.01);
    EXPECT_NEAR(size.Height, GetParam().height, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Angles, CodecRotatedSize,
                         testing::Values(RotatedCase{"Zero", 0, 99, 49}, RotatedCase{"Quarter", 90, 49, 99},
                                         RotatedCase{"Eighth", 45, 148 * 0.70710678f, 148 * 0.70710678f},
                                         RotatedCase{"Half", 180, 99, 49}),
                         testing_support::CaseName());

TEST(GfxImageCodecRotate, ByZeroTheBitmapIsOnePixelSmallerEachWay) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(100, 50));
    ASSERT_TRUE(codec.setResolution(120, 60));
    GfxImageCodec turned;
    ASSERT_TRUE(codec.rotate(0, turned));
    EXPECT_EQ(turned.width(), 99);
    EXPECT_EQ(turned.height(), 49);
    EXPECT_EQ(turned.pixelFormat(), PixelFormat32bppARGB);
    EXPECT_FLOAT_EQ(turned.horizontalResolution(), 120) << "the source's resolution";
}

TEST(GfxImageCodecRotate, AFillColourCoversTheCornersAndAFractionalAngleIsSizedWhole) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(40, 40));
    GfxImageCodec plain;
    ASSERT_TRUE(codec.rotate(45, plain));
    EXPECT_EQ(plain.pixel(1, 1) >> 24, 0u) << "nothing is painted outside the turned picture";
    GfxImageCodec filled;
    ASSERT_TRUE(codec.rotate(45, filled, 0xFFFFFFFF));
    EXPECT_EQ(filled.pixel(1, 1), 0xFFFFFFFFu);
    GfxImageCodec fractional;
    ASSERT_TRUE(codec.rotate(45.9f, fractional));
    EXPECT_EQ(fractional.width(), plain.width()) << "the box of 45 whole degrees";
    GfxImageCodec sized;
    ASSERT_TRUE(codec.rotate(30, sized, std::nullopt, InterpolationModeBilinear, SizeF(64, 32)));
    EXPECT_EQ(sized.width(), 64);
    EXPECT_EQ(sized.height(), 32);
}

TEST(GfxImageCodecRotate, AnEmptyObjectDrawsNothing) {
    GfxImageCodec codec;
    GfxImageCodec target;
    EXPECT_FALSE(codec.rotate(10, target));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter) << "the drawing of no image";
}

}  // namespace
}  // namespace zorv
