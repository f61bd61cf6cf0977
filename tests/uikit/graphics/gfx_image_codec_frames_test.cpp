// The codec's frames, properties, palettes, encoder parameters, pixels and rotation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/gif_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/png_fixture.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "uikit/graphics/gfx_image_codec.h"
#include "uikit/graphics/gfx_image_codec_blocks.h"

namespace zorv {
namespace {

using namespace Gdiplus;
using testing_support::GifFrame;
using testing_support::ImportPatch;
using testing_support::systemRoutine;
using testing_support::gifFile;
using testing_support::kGifColours;
using testing_support::pngOf;

// Well-formed GUID text, unlike "time" below, so frameCount gets past reading the text and must
// still count no frames.
constexpr char kNullGuid[] = "{00000000-0000-0000-0000-000000000000}";

// Each pair is read below as a colour index into kGifColours and a delay in hundredths of a
// second: 10, 20 and 30.
const std::vector<GifFrame> kThreeFrames = {{1, 10}, {2, 20}, {3, 30}};

// A 4 x 3 animated GIF of the three frames. An ASSERT failure here only ends this helper, and
// gtest still marks the calling test as failed. The status is streamed to explain a failed load.
void loadGif(GfxImageCodec& codec) { ASSERT_TRUE(codec.fromBytes(gifFile(4, 3, kThreeFrames))) << codec.lastStatus(); }

void loadPng(GfxImageCodec& codec) {
    // A 4 x 3 PNG with every pixel the same colour: a still image with a single frame and no delay
    // item.
    ASSERT_TRUE(codec.fromBytes(pngOf(4, 3, [](int, int) { return 0xFF102030u; })));
}

// ---- Frames and their delays ----

TEST(GfxImageCodecFrames, AnAnimationHasItsFramesInTheTimeDimension) {
    GfxImageCodec codec;
    loadGif(codec);
    std::vector<std::string> dimensions;
    // The answer is the number of dimensions, and the vector gets each one as GUID text.
    ASSERT_EQ(codec.frameDimensions(dimensions), 1u);
    EXPECT_EQ(dimensions, std::vector<std::string>{std::string(kFrameDimensionTime)});
    EXPECT_EQ(codec.frameCount(kFrameDimensionTime), 3u);
    for (unsigned frame = 0; frame < 3; ++frame) {
        // Frames are numbered from 0; after each selection, pixel (2, 1) must have that frame's
        // colour.
        ASSERT_TRUE(codec.selectActiveFrame(kFrameDimensionTime, frame));
        EXPECT_EQ(codec.pixel(2, 1), kGifColours[kThreeFrames[frame].colour]) << frame;
    }
    // Index 3 is one past the last of the three frames and is refused.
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
    // Pre-filled with 7 so the test can see that a failed call leaves the caller's vector as it
    // was, not cleared.
    std::vector<std::int32_t> delays = {7};
    EXPECT_FALSE(codec.frameDelays(delays));
    EXPECT_EQ(delays, std::vector<std::int32_t>{7});
}

TEST(GfxImageCodecFrames, ATextThatIsNoGuidCountsNoFrames) {
    GfxImageCodec codec;
    loadGif(codec);
    // Text that is not a GUID counts zero frames instead of raising an error.
    EXPECT_EQ(codec.frameCount("time"), 0u);
    EXPECT_EQ(codec.frameCount(kNullGuid), 0u);
}

// ---- Property items ----

TEST(GfxImageCodecProperties, AMissingTagIsPropertyNotFound) {
    GfxImageCodec codec;
    loadPng(codec);
    GfxPropertyItem item;
    // A sentinel id shows whether a failed read wrote anything into the record.
    item.id = 99;
    EXPECT_FALSE(codec.propertyItem(kFrameDelayTag, item));
    EXPECT_EQ(codec.lastStatus(), PropertyNotFound);
    // statusText gives the message text for the last status; it is compared byte for byte as a
    // narrow string.
    EXPECT_EQ(codec.statusText(), "\xD7\xCA\xD4\xB4\xCE\xB4\xD5\xD2\xB5\xBD");
    EXPECT_EQ(item.id, 99u) << "the record is left alone";
}

TEST(GfxImageCodecProperties, TheFrameDelayItemIsListedAndRead) {
    GfxImageCodec codec;
    loadGif(codec);
    std::vector<PROPID> tags;
    const unsigned count = codec.propertyIdList(tags);
    // The count returned equals the number of tags placed in the vector.
    ASSERT_EQ(count, tags.size());
    EXPECT_NE(std::find(tags.begin(), tags.end(), kFrameDelayTag), tags.end());
    GfxPropertyItem item;
    ASSERT_TRUE(codec.propertyItem(kFrameDelayTag, item));
    EXPECT_EQ(item.id, kFrameDelayTag);
    // Three 4-byte longs, one delay per frame, make 12 bytes.
    EXPECT_EQ(item.length, 12u);
    EXPECT_EQ(item.type, PropertyTagTypeLong);
    ASSERT_EQ(item.value.size(), 12u);
    std::int32_t second = 0;
    // The second long, at byte offset 4, is the second frame's delay of 20.
    std::memcpy(&second, item.value.data() + 4, 4);
    EXPECT_EQ(second, 20);
}

// (Wine's GDI+ answers Ok to a set item without keeping it, so the item is not read back.)
TEST(GfxImageCodecProperties, AnItemWithinItsValueIsHandedToGdiplus) {
    GfxImageCodec codec;
    loadPng(codec);
    // A length of 6 covers the five letters and their terminating zero, exactly the value's size.
    const GfxPropertyItem item{0x010E, 6, PropertyTagTypeASCII, {'h', 'e', 'l', 'l', 'o', 0}};
    EXPECT_TRUE(codec.setPropertyItem(item)) << codec.lastStatus();
    EXPECT_EQ(codec.lastStatus(), Ok);
}

TEST(GfxImageCodecProperties, AnItemLongerThanItsValueIsRefused) {
    GfxImageCodec codec;
    loadPng(codec);
    // The stated length of 64 is larger than the 3 bytes the value holds, and the call answers
    // InvalidParameter.
    const GfxPropertyItem item{0x010E, 64, PropertyTagTypeASCII, {'h', 'i', 0}};
    EXPECT_FALSE(codec.setPropertyItem(item));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
}

using PropertyItemCall = GpStatus(WINAPI*)(GpImage*, PROPID, UINT, Gdiplus::PropertyItem*);

// GDI+'s item, told to be one byte longer than the block it fills.
GpStatus WINAPI itemLongerThanItsBlock(GpImage* image, PROPID tag, UINT size, Gdiplus::PropertyItem* item) {
    // The real GdipGetPropertyItem, looked up in the system library so that the patched import is
    // not called again.
    const auto read = systemRoutine<PropertyItemCall>(L"gdiplus.dll", "GdipGetPropertyItem");
    const GpStatus status = read(image, tag, size, item);
    // On success the record claims a value one byte longer than the block GDI+ was given: with
    // size the record plus 12 bytes, length becomes 13.
    if (status == Ok) item->length = size - static_cast<UINT>(sizeof(Gdiplus::PropertyItem)) + 1;
    return status;
}

TEST(GfxImageCodecProperties, AnItemThatDoesNotFitItsBlockIsAFailureOfTheCall) {
    GfxImageCodec codec;
    loadGif(codec);
    // The patch replaces the codec's import of GdipGetPropertyItem while it is in scope, and
    // active() confirms that it took.
    const ImportPatch<PropertyItemCall> patch("GdipGetPropertyItem", &itemLongerThanItsBlock);
    ASSERT_TRUE(patch.active());
    GfxPropertyItem item;
    item.id = 99;
    // The call reports success, but the codec's check of the block still makes propertyItem fail.
    EXPECT_FALSE(codec.propertyItem(kFrameDelayTag, item));
    EXPECT_NE(codec.lastStatus(), Ok) << "a refused block is no success";
    EXPECT_EQ(item.id, 99u) << "the record is left alone";
    std::vector<std::int32_t> delays = {7};
    // frameDelays reads the same item, so it fails too and leaves the vector unchanged.
    EXPECT_FALSE(codec.frameDelays(delays));
    EXPECT_NE(codec.lastStatus(), Ok);
    EXPECT_EQ(delays, std::vector<std::int32_t>{7});
}

// A property item block as GDI+ lays it out: the record, then its value.
struct ItemBlock {
    // The record and its 8 value bytes lie together, and sizeof block covers both.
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
    // A length of 8 ends exactly at the block's end and is read.
    ASSERT_TRUE(readPropertyItemBlock(&block.item, sizeof block, item));
    EXPECT_EQ(item.value, (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));

    // Length 9 reaches one byte past the block.
    block.item.length = 9;
    item.id = 0;
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof block, item)) << "one byte past the block";
    EXPECT_EQ(item.id, 0u);
    // The largest length must be refused, not wrapped round to something that seems to fit.
    block.item.length = 0xFFFFFFFF;
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof block, item));
    block.item.length = 1;
    // A pointer just past the block puts even a 1-byte value outside it.
    block.item.value = &block + 1;
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof block, item)) << "a value behind the block";
    // A block smaller than the record itself is refused whatever the record holds.
    EXPECT_FALSE(readPropertyItemBlock(&block.item, sizeof(Gdiplus::PropertyItem) - 1, item));
}

// ---- Palettes ----

TEST(GfxImageCodecPalettes, AnIndexedBitmapsPaletteIsSetAndReadBack) {
    GfxImageCodec codec;
    // An 8-bit indexed bitmap is the kind that takes a palette of up to kPaletteEntries colours.
    ASSERT_TRUE(codec.create(4, 4, PixelFormat8bppIndexed));
    GfxPalette palette;
    palette.flags = PaletteFlagsHasAlpha;
    // Three colours, one of them half transparent, to match the alpha flag.
    palette.colors = {0xFF000000, 0x80FF0000, 0xFF00FF00};
    ASSERT_TRUE(codec.setPalette(palette)) << codec.lastStatus();
    GfxPalette read;
    ASSERT_TRUE(codec.palette(read));
    EXPECT_EQ(read.colors, palette.colors);
    // Only the alpha bit is compared, so other flag bits in the read palette do not matter.
    EXPECT_EQ(read.flags & PaletteFlagsHasAlpha, static_cast<UINT>(PaletteFlagsHasAlpha));
}

TEST(GfxImageCodecPalettes, MoreColoursThanAPaletteHoldsAreRefused) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(4, 4, PixelFormat8bppIndexed));
    GfxPalette palette;
    // One colour more than a palette holds is refused before anything is set.
    palette.colors.assign(GfxImageCodec::kPaletteEntries + 1, 0xFFFFFFFF);
    EXPECT_FALSE(codec.setPalette(palette));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    // Exactly kPaletteEntries colours are accepted.
    palette.colors.resize(GfxImageCodec::kPaletteEntries);
    EXPECT_TRUE(codec.setPalette(palette));
}

using PaletteCall = GpStatus(WINAPI*)(GpImage*, ColorPalette*, INT);

// GDI+'s palette, told to hold one colour more than the block it fills.
GpStatus WINAPI paletteLargerThanItsBlock(GpImage* image, ColorPalette* palette, INT size) {
    const GpStatus status = systemRoutine<PaletteCall>(L"gdiplus.dll", "GdipGetImagePalette")(image, palette, size);
    // On success Count becomes one more than the entries the block can hold: with size the header
    // plus 1024 bytes, 256 entries fit and Count is 257.
    if (status == Ok) palette->Count = static_cast<UINT>(size - offsetof(ColorPalette, Entries)) / sizeof(ARGB) + 1;
    return status;
}

TEST(GfxImageCodecPalettes, APaletteThatDoesNotFitItsBlockIsAFailureOfTheCall) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(4, 4, PixelFormat8bppIndexed));
    const ImportPatch<PaletteCall> patch("GdipGetImagePalette", &paletteLargerThanItsBlock);
    ASSERT_TRUE(patch.active());
    GfxPalette palette;
    palette.flags = 42;
    // The call reports success, but the codec's check of the block still makes palette() fail.
    EXPECT_FALSE(codec.palette(palette));
    EXPECT_NE(codec.lastStatus(), Ok) << "a refused block is no success";
    EXPECT_EQ(palette.flags, 42u) << "the record is left alone";
}

struct PaletteBlock {
    // ColorPalette holds one entry of its own, so with three more the block fits exactly four
    // colours.
    ColorPalette palette;
    ARGB more[3];
};

TEST(GfxImageCodecBlocks, APaletteCountingMoreColoursThanItsBlockIsRefused) {
    PaletteBlock block{};
    block.palette.Flags = 1;
    // Four colours: Entries[0] and more[0] to more[2], so more[2] is colour 3.
    block.palette.Count = 4;
    block.palette.Entries[0] = 0xFF000001;
    block.more[2] = 0xFF000004;
    GfxPalette palette;
    ASSERT_TRUE(readPaletteBlock(&block.palette, sizeof block, palette));
    ASSERT_EQ(palette.colors.size(), 4u);
    EXPECT_EQ(palette.colors[0], 0xFF000001u);
    EXPECT_EQ(palette.colors[3], 0xFF000004u);
    // Five colours would run one entry past the block.
    block.palette.Count = 5;
    palette.flags = 42;
    EXPECT_FALSE(readPaletteBlock(&block.palette, sizeof block, palette));
    EXPECT_EQ(palette.flags, 42u) << "the record is left alone";
    // 0x40000001 x 4 is 0x100000004, which keeps only 4 in 32 bits and would seem to fit.
    block.palette.Count = 0x40000001;  // 4 x count wraps to 4 in 32 bits
    EXPECT_FALSE(readPaletteBlock(&block.palette, sizeof block, palette));
}

// ---- Encoder parameters ----

GfxEncoderParameter quality(std::uint32_t value) {
    // A quality parameter holding one long, whose 4 bytes are copied in the machine's own byte
    // order.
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
    // The count claims two entries while only one is held.
    list.count = 2;
    EXPECT_TRUE(codec.saveToBytes(kPngFormat, &list).empty());
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);

    list.count = 1;
    // Two longs need 8 bytes of values but only 4 are held.
    list.entries[0].valueCount = 2;  // two longs in four bytes
    EXPECT_TRUE(codec.saveToBytes(kPngFormat, &list).empty());
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    list.entries[0].valueCount = 1;
    list.entries[0].type = 99;  // no type GDI+ knows the size of
    // saveAdd checks its list in the same way and refuses it.
    EXPECT_FALSE(codec.saveAdd(list));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
}

TEST(GfxImageCodecEncoderParameters, AValidListReachesTheEncoder) {
    // The encoder is chosen by its GUID text.
    constexpr char kJpegFormat[] = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
    GfxImageCodec codec;
    loadPng(codec);
    GfxEncoderParameterList list;
    list.entries = {quality(40)};
    list.count = 1;
    const Bytes jpeg = codec.saveToBytes(kJpegFormat, &list);
    EXPECT_EQ(codec.lastStatus(), Ok);
    ASSERT_GT(jpeg.size(), 2u);
    // 0xFF 0xD8 is the start-of-image marker every JPEG file begins with, showing the encoder ran
    // and wrote a JPEG.
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    GfxEncoderParameterList listed;
    // A sentinel count shows whether a failed read touched the list.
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
    // Only the counted entry goes into the block; the second is left out.
    list.count = 1;
    const EncoderParameterBlock block(list);
    ASSERT_TRUE(block.valid());
    EXPECT_EQ(block.get()->Count, 1u);
    const EncoderParameter& first = block.get()->Parameter[0];
    EXPECT_TRUE(IsEqualGUID(first.Guid, EncoderQuality));
    EXPECT_EQ(first.NumberOfValues, 1u);
    EXPECT_EQ(first.Type, static_cast<ULONG>(EncoderParameterValueTypeLong));
    // The block points into the list's own value bytes, so the list must outlive the block and
    // keep those bytes in place.
    EXPECT_EQ(first.Value, list.entries[0].values.data()) << "the values are not copied";
    list.count = 3;
    // A count beyond the entries held makes the block invalid, with no pointer to give.
    EXPECT_FALSE(EncoderParameterBlock(list).valid());
    EXPECT_EQ(EncoderParameterBlock(list).get(), nullptr);
}

// An encoder parameter block as GDI+ fills it: the list, then the values it points at.
struct ParameterBlock {
    // GDI+'s list holds one parameter of its own; the second follows it, then the three values the
    // two parameters point at.
    EncoderParameters list;
    EncoderParameter second;
    std::uint32_t values[3];
};

TEST(GfxImageCodecBlocks, AParameterListCountingMoreThanItsBlockIsRefused) {
    ParameterBlock block{};
    block.list.Count = 2;
    // The first parameter has one long at values[0]; the second has two longs, values[1] and
    // values[2].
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
    // Two longs make 8 value bytes; byte 4 is the low byte of values[2], which is 32 on the
    // little-endian Windows targets.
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
    // With an unknown type the entry is still read, with no values.
    ASSERT_TRUE(readEncoderParameterBlock(&block.list, sizeof block, list));
    EXPECT_TRUE(list.entries[1].values.empty());
}

TEST(GfxImageCodecEncoderParameters, TheValueSizesOfTheTypes) {
    // Each known type's value size in bytes; rational types hold two longs and a rational range
    // four.
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeByte), 1u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeASCII), 1u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeShort), 2u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeLong), 4u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeRational), 8u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeLongRange), 8u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeUndefined), 1u);
    EXPECT_EQ(encoderValueSize(EncoderParameterValueTypeRationalRange), 16u);
    // Numbers outside the known types give size 0, the answer that leads a list naming them to be
    // refused.
    EXPECT_EQ(encoderValueSize(0), 0u);
    EXPECT_EQ(encoderValueSize(9), 0u);
}

// ---- Pixels, areas, thumbnails and copies ----

TEST(GfxImageCodecPixels, PixelsAreSetAndReadAsStraightArgb) {
    GfxImageCodec codec;
    // A 3 x 3 bitmap in the codec's default format, whose pixels start as 0.
    ASSERT_TRUE(codec.create(3, 3));
    EXPECT_TRUE(codec.setPixel(1, 2, 0x80FF8000));
    // A half-transparent colour reads back unchanged, so pixels go in and out as straight ARGB,
    // not premultiplied.
    EXPECT_EQ(codec.pixel(1, 2), 0x80FF8000u);
    EXPECT_EQ(codec.pixel(0, 0), 0u);
    // A pixel outside the bitmap reads as 0 and sets InvalidParameter, so 0 alone cannot tell a
    // clear pixel from a failure.
    EXPECT_EQ(codec.pixel(5, 5), 0u);
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    BitmapData data{};
    ASSERT_TRUE(codec.lockBits(Rect(0, 0, 3, 3), ImageLockModeRead, PixelFormat32bppARGB, data));
    // Stride is bytes per row, so 2 x Stride / 4 is the first 32-bit pixel of row 2, and + 1 is
    // column 1.
    EXPECT_EQ(static_cast<const std::uint32_t*>(data.Scan0)[2 * data.Stride / 4 + 1], 0x80FF8000u);
    // Bits locked must be unlocked before the bitmap is used again.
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
    // The area starts at (2, 3), so source pixel (3, 4) lands at (1, 1) in it.
    ASSERT_TRUE(codec.cloneAreaI(Rect(2, 3, 4, 2), PixelFormat32bppARGB, area));
    EXPECT_EQ(area.width(), 4);
    EXPECT_EQ(area.pixel(1, 1), 0xFF00FF00u);
    GfxImageCodec realArea;
    ASSERT_TRUE(codec.cloneArea(RectF(0, 0, 5, 5), PixelFormat32bppARGB, realArea));
    EXPECT_EQ(realArea.height(), 5);
    GfxImageCodec thumb;
    // The thumbnail is made at the size asked for, 5 x 4.
    ASSERT_TRUE(codec.thumbnail(5, 4, thumb));
    EXPECT_EQ(thumb.width(), 5);
    GfxImageCodec copy;
    ASSERT_TRUE(codec.clone(copy));
    EXPECT_NE(copy.handle(), codec.handle());
    EXPECT_EQ(copy.pixel(3, 4), 0xFF00FF00u);
    // Cloning into a target that already holds an image replaces that image instead of failing.
    ASSERT_TRUE(codec.clone(copy)) << "a target that holds an image gives it up";
    EXPECT_TRUE(codec.rotateFlip(Rotate90FlipNone));
    // A quarter turn swaps the sides, so the width becomes the former height of 8.
    EXPECT_EQ(codec.width(), 8);
}

using GetDIBitsCall = int(WINAPI*)(HDC, HBITMAP, UINT, UINT, LPVOID, LPBITMAPINFO, UINT);

// GetDIBits handed a BITMAPINFOHEADER with nothing behind it: the system's own call
// gets room behind a copy of the header, and whatever it writes there (colour masks,
// a colour table) is noted and dropped; only the header goes back.
struct HeaderOnlyDibits {
    // Static counters are kept across calls, and the test resets them before each use.
    static inline int calls = 0;
    static inline int writesPastTheHeader = 0;
    static int WINAPI call(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                           UINT usage) {
        struct {
            BITMAPINFOHEADER header;
            std::uint8_t behind[1024];
        } room;
        // Only the caller's header is copied, since nothing behind it may be read.
        std::memcpy(&room.header, info, sizeof room.header);
        // The room behind the header is filled with 0xCD, so any byte GetDIBits writes there shows
        // up as a changed byte.
        std::memset(room.behind, 0xCD, sizeof room.behind);
        // The system's GetDIBits writes into the private room, not into the caller's memory.
        const int result = systemRoutine<GetDIBitsCall>(L"gdi32.dll", "GetDIBits")(
            dc, bitmap, start, lines, bits, reinterpret_cast<BITMAPINFO*>(&room), usage);
        ++calls;
        // One changed byte is enough to count the call as a write past the header.
        if (std::any_of(std::begin(room.behind), std::end(room.behind), [](std::uint8_t b) { return b != 0xCD; })) {
            ++writesPastTheHeader;
        }
        // Only the header goes back, so the caller's memory beyond it is never written.
        std::memcpy(info, &room.header, sizeof room.header);
        return result;
    }
};

TEST(GfxImageCodecPixels, AGdiBitmapWithAlphaKeepsIt) {
    // The counters live on after a test, so they are set to zero before the patch is put in place.
    HeaderOnlyDibits::calls = 0;
    HeaderOnlyDibits::writesPastTheHeader = 0;
    const ImportPatch<GetDIBitsCall> watched("GetDIBits", &HeaderOnlyDibits::call);
    ASSERT_TRUE(watched.active());
    // The screen DC is needed only to create the DIB section and is released right after.
    HDC screen = ::GetDC(nullptr);
    void* bits = nullptr;
    const UniqueBitmap dib = createDibSection32(screen, 2, 2, &bits);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(dib);
    auto* pixels = static_cast<std::uint32_t*>(bits);
    // The DIB's rows run bottom-up, so index 0 is the bottom-left pixel and index 3 the top-right.
    pixels[0] = 0x80400000;  // bottom-left, premultiplied half red
    pixels[3] = 0xFF00FF00;  // top-right
    GfxImageCodec codec;
    ASSERT_TRUE(codec.fromHBitmapWithAlpha(dib.get()));
    EXPECT_EQ(codec.pixelFormat(), PixelFormat32bppPARGB);
    // Top-right is (1, 0) in the codec's top-down coordinates.
    EXPECT_EQ(codec.pixel(1, 0), 0xFF00FF00u);
    // Bottom-left is (0, 1); only its alpha is checked, since the colour depends on how the
    // premultiplied value is read back.
    EXPECT_EQ(codec.pixel(0, 1) >> 24, 0x80u);

    // A 32-bit device bitmap: the system describes it with colour masks (BI_BITFIELDS),
    // which it writes behind the header when asked for its rows in that description.
    const std::uint32_t devicePixels[4] = {0xFF00FF00, 0x80400000, 0xFF0000FF, 0xFFFFFFFF};  // top row first
    // CreateBitmap takes the rows top row first, so the first pixel is top-left.
    const UniqueBitmap device(::CreateBitmap(2, 2, 1, 32, devicePixels));
    ASSERT_TRUE(device);
    GfxImageCodec fromDevice;
    ASSERT_TRUE(fromDevice.fromHBitmapWithAlpha(device.get()));
    EXPECT_EQ(fromDevice.pixelFormat(), PixelFormat32bppPARGB);
    EXPECT_EQ(fromDevice.pixel(0, 0), 0xFF00FF00u);
    // Pixel (1, 0) is the half-transparent second entry, and its alpha survives.
    EXPECT_EQ(fromDevice.pixel(1, 0) >> 24, 0x80u);
    GfxBitmap wrapped;
    ASSERT_TRUE(wrapped.fromHBitmapWithAlpha(device.get()));
    // Pixel (0, 1), bottom-left, is the third entry, opaque blue.
    EXPECT_EQ(testing_support::pixelAt(wrapped, 0, 1), 0xFF0000FFu);

    // An 8-bit bitmap, whose colour table the system writes behind the header when asked.
    const UniqueBitmap shallow(::CreateBitmap(2, 2, 1, 8, nullptr));
    // Contents are not given, so only the format this path produces is checked.
    ASSERT_TRUE(codec.fromHBitmapWithAlpha(shallow.get()));
    EXPECT_NE(codec.pixelFormat(), PixelFormat32bppPARGB) << "GDI+'s own copy of a shallow bitmap";
    // A null bitmap fails with GenericError and leaves the codec with no image, dropping the one
    // it held.
    EXPECT_FALSE(codec.fromHBitmapWithAlpha(nullptr));
    EXPECT_EQ(codec.lastStatus(), GenericError);
    EXPECT_EQ(codec.handle(), nullptr);

    // The four successful conversions above make at least five GetDIBits calls between them, and
    // none may write past the header it was given.
    EXPECT_GE(HeaderOnlyDibits::calls, 5);
    EXPECT_EQ(HeaderOnlyDibits::writesPastTheHeader, 0) << "a header was handed over that the system writes past";
}

// ---- Rotation ----

struct RotatedCase {
    // The name is the one CaseName gives the instantiated test.
    const char* name;
    int angle;
    float width;
    float height;
};

class CodecRotatedSize : public testing::TestWithParam<RotatedCase> {};

TEST_P(CodecRotatedSize, IsTheBoxOfTheOuterPixelCentres) {
    // The box spans the outer pixel centres, 99 x 49 for a 100 x 50 bitmap. At 45 degrees each
    // side is (99 + 49) x cos 45 ≈ 104.65.
    const SizeF size = GfxImageCodec::rotatedSize(100, 50, GetParam().angle);
    EXPECT_NEAR(size.Width, GetParam().width, 0.01);
    EXPECT_NEAR(size.Height, GetParam().height, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Angles, CodecRotatedSize,
                         testing::Values(RotatedCase{"Zero", 0, 99, 49}, RotatedCase{"Quarter", 90, 49, 99},
                                         RotatedCase{"Eighth", 45, 148 * 0.70710678f, 148 * 0.70710678f},
                                         RotatedCase{"Half", 180, 99, 49}),
                         testing_support::CaseName());

// At 0 degrees the box of the outer pixel centres is 99 x 49, one pixel short of the source each
// way.
TEST(GfxImageCodecRotate, ByZeroTheBitmapIsOnePixelSmallerEachWay) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(100, 50));
    ASSERT_TRUE(codec.setResolution(120, 60));
    GfxImageCodec turned;
    ASSERT_TRUE(codec.rotate(0, turned));
    EXPECT_EQ(turned.width(), 99);
    EXPECT_EQ(turned.height(), 49);
    // The target is 32-bit ARGB.
    EXPECT_EQ(turned.pixelFormat(), PixelFormat32bppARGB);
    // The turned bitmap takes the source's horizontal resolution, 120.
    EXPECT_FLOAT_EQ(turned.horizontalResolution(), 120) << "the source's resolution";
}

TEST(GfxImageCodecRotate, AFillColourCoversTheCornersAndAFractionalAngleIsSizedWhole) {
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(40, 40));
    GfxImageCodec plain;
    ASSERT_TRUE(codec.rotate(45, plain));
    // Pixel (1, 1) lies in a corner outside the turned square, and without a fill colour it stays
    // fully transparent.
    EXPECT_EQ(plain.pixel(1, 1) >> 24, 0u) << "nothing is painted outside the turned picture";
    GfxImageCodec filled;
    ASSERT_TRUE(codec.rotate(45, filled, 0xFFFFFFFF));
    EXPECT_EQ(filled.pixel(1, 1), 0xFFFFFFFFu);
    GfxImageCodec fractional;
    ASSERT_TRUE(codec.rotate(45.9f, fractional));
    // Only whole degrees size the bitmap, so 45.9 gives the same width as 45.
    EXPECT_EQ(fractional.width(), plain.width()) << "the box of 45 whole degrees";
    GfxImageCodec sized;
    // An explicit size replaces the computed box.
    ASSERT_TRUE(codec.rotate(30, sized, std::nullopt, InterpolationModeBilinear, SizeF(64, 32)));
    EXPECT_EQ(sized.width(), 64);
    EXPECT_EQ(sized.height(), 32);
}

// ---- Where the picture goes ----

constexpr int kCornerSide = 21;
constexpr ARGB kCorner = 0xFFFF0000;
constexpr ARGB kRest = 0xFF0000FF;

// A 21 x 21 picture, blue but for a red 7 x 7 block in its top-left corner.
void makeCornerPicture(GfxImageCodec& codec) {
    ASSERT_TRUE(codec.create(kCornerSide, kCornerSide));
    for (int y = 0; y < kCornerSide; ++y) {
        // The red block is 7 x 7 and sits at the top left; every other pixel is blue.
        for (int x = 0; x < kCornerSide; ++x) codec.setPixel(x, y, x < 7 && y < 7 ? kCorner : kRest);
    }
}

struct CornerCase {
    const char* name;
    float angle;
    int side;                 // of the turned bitmap
    POINT corner;             // where the red corner lands
    std::vector<POINT> rest;  // where the other three corners land
};

// Angles turn clockwise on the screen. A quarter turn is sized 20 x 20 (the box of the
// outer pixel centres); an eighth 28 x 28, its corners on the middles of the sides.
std::vector<CornerCase> cornerCases() {
    // With a 21-pixel side the turned bitmap is 20 x 20, and points at 3 and 16 lie well inside
    // the 7 x 7 corner blocks wherever they land.
    const POINT topLeft{3, 3}, topRight{16, 3}, bottomRight{16, 16}, bottomLeft{3, 16};
    return {
        {"Unturned", 0, 20, topLeft, {topRight, bottomRight, bottomLeft}},
        {"Quarter", 90, 20, topRight, {topLeft, bottomRight, bottomLeft}},
        {"Half", 180, 20, bottomRight, {topLeft, topRight, bottomLeft}},
        {"ThreeQuarters", 270, 20, bottomLeft, {topLeft, topRight, bottomRight}},
        {"Eighth", 45, 28, {14, 3}, {{24, 14}, {14, 24}, {3, 14}}},
        {"BackAQuarter", -90, 20, bottomLeft, {topLeft, topRight, bottomRight}},
        // 360 x 2^24 degrees, a whole number of turns that no int holds: unturned.
        {"WholeTurnsBeyondAnyInt", 6039797760.0f, 20, topLeft, {topRight, bottomRight, bottomLeft}},
    };
}

class CornerRotation : public testing::TestWithParam<CornerCase> {};

TEST_P(CornerRotation, TheCornerLandsWhereTheAngleTurnsIt) {
    const CornerCase& c = GetParam();
    GfxImageCodec codec;
    makeCornerPicture(codec);
    GfxImageCodec turned;
    // The status is streamed to explain a failed rotation.
    ASSERT_TRUE(codec.rotate(c.angle, turned)) << codec.lastStatus();
    ASSERT_EQ(turned.width(), c.side);
    ASSERT_EQ(turned.height(), c.side);
    EXPECT_EQ(turned.pixel(c.corner.x, c.corner.y), kCorner) << c.corner.x << "," << c.corner.y;
    for (const POINT& other : c.rest) EXPECT_EQ(turned.pixel(other.x, other.y), kRest) << other.x << "," << other.y;

    // The bitmap wrapper turns pictures the same way.
    GfxBitmap bitmap;
    ASSERT_TRUE(bitmap.create(kCornerSide, kCornerSide));
    for (int y = 0; y < kCornerSide; ++y) {
        // The codec's pixels are copied over one by one, so both wrappers turn the same picture.
        for (int x = 0; x < kCornerSide; ++x) testing_support::setPixel(bitmap, x, y, codec.pixel(x, y));
    }
    // Only the angle is given; the bitmap wrapper's other arguments take their defaults.
    const GfxBitmap wrapped = bitmap.rotate(c.angle);
    ASSERT_EQ(wrapped.width(), c.side);
    // For the bitmap wrapper only the side and the red corner are checked.
    EXPECT_EQ(testing_support::pixelAt(wrapped, c.corner.x, c.corner.y), kCorner);
}

INSTANTIATE_TEST_SUITE_P(Angles, CornerRotation, testing::ValuesIn(cornerCases()), testing_support::CaseName());

struct UnusableCase {
    const char* name;
    float angle;
    std::optional<SizeF> size;
};

using CreateBitmapCall = GpStatus(WINGDIPAPI*)(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                               GpBitmap** bitmap);
// A global counter, reset by each test before the patch is put in place.
int bitmapsAsked = 0;
GpStatus WINGDIPAPI countedCreateBitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                        GpBitmap** bitmap) {
    ++bitmapsAsked;
    // Each count then passes the call on to the real GDI+ routine.
    return systemRoutine<CreateBitmapCall>(L"gdiplus.dll", "GdipCreateBitmapFromScan0")(width, height, stride, format,
                                                                                         scan0, bitmap);
}

class UnusableRotation : public testing::TestWithParam<UnusableCase> {};

// Refused before GDI+ is asked for a bitmap: such a number has no whole pixels to give it.
TEST_P(UnusableRotation, IsRefusedWithoutAnyBitmap) {
    const UnusableCase& c = GetParam();
    GfxImageCodec codec;
    makeCornerPicture(codec);
    GfxBitmap bitmap;
    // The bitmap is created before the counter is reset and the patch is put in place, so its own
    // creation is not counted.
    ASSERT_TRUE(bitmap.create(kCornerSide, kCornerSide));
    bitmapsAsked = 0;
    const ImportPatch<CreateBitmapCall> counted("GdipCreateBitmapFromScan0", &countedCreateBitmap);
    ASSERT_TRUE(counted.active());
    GfxImageCodec target;
    // The unusable value is refused with InvalidParameter, and the target is left with no image.
    EXPECT_FALSE(codec.rotate(c.angle, target, std::nullopt, std::nullopt, c.size));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    EXPECT_EQ(target.handle(), nullptr);
    // The bitmap wrapper refuses the same value by returning an empty bitmap.
    EXPECT_EQ(bitmap.rotate(c.angle, std::nullopt, std::nullopt, c.size).handle(), nullptr);
    // No bitmap was asked for, so both refusals come before GDI+ is called.
    EXPECT_EQ(bitmapsAsked, 0);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Requests, UnusableRotation,
    testing::Values(UnusableCase{"NotANumber", kNaN, {}}, UnusableCase{"Infinite", kInfinity, {}},
                    UnusableCase{"InfiniteBackwards", -kInfinity, {}},
                    UnusableCase{"WidthNotANumber", 30, SizeF(kNaN, 20)},
                    UnusableCase{"HeightNotANumber", 30, SizeF(20, kNaN)},
                    UnusableCase{"WidthInfinite", 30, SizeF(kInfinity, 20)},
                    UnusableCase{"HeightInfiniteBackwards", 30, SizeF(20, -kInfinity)},
                    // 2^31 and the next float below -2^31: no int holds either.
                    UnusableCase{"WidthBeyondAnyInt", 30, SizeF(2147483648.0f, 20)},
                    UnusableCase{"HeightBelowAnyInt", 30, SizeF(20, -2147483904.0f)}),
    testing_support::CaseName());

TEST(GfxImageCodecRotate, AnEmptyObjectDrawsNothing) {
    GfxImageCodec codec;
    GfxImageCodec target;
    // An object with no image cannot be turned; its last status is InvalidParameter.
    EXPECT_FALSE(codec.rotate(10, target));
    EXPECT_EQ(codec.lastStatus(), InvalidParameter) << "the drawing of no image";
}

}  // namespace
}  // namespace zorv
