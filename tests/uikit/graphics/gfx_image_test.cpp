/*
 * Tests for the GDI+ image wrapper GfxImage and GfxBitmap, which is passed wherever a GfxImage is
 * taken. They cover PNG round trips through byte streams, finding encoders by exact format GUID
 * text, loads that fail or replace an earlier image, shared ownership of the native image across
 * copies, and copies to HBITMAP, icon and device contexts. The ownership fixture loads its image
 * on a CountingStream, so the stream's reference count shows when GDI+ really disposes of the
 * image. Saves are checked by their leading signature bytes and by reading the result back pixel
 * by pixel.
 */
#include "uikit/graphics/gfx_image.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/uikit/graphics/graphics_test_support.h"

namespace zorv {
namespace {

using testing_support::CountingStream;
using testing_support::pixelAt;
using testing_support::pixelsOf;
using testing_support::solidBitmap;
using namespace Gdiplus;

// A 4 x 3 straight-alpha picture: half-transparent red with an opaque blue corner
// and a fully transparent pixel, so colour and alpha both have to survive.
GfxBitmap samplePicture() {
    GfxBitmap bitmap = solidBitmap(4, 3, 0x80FF0000);
    testing_support::setPixel(bitmap, 0, 0, 0xFF0000FF);
    testing_support::setPixel(bitmap, 3, 2, 0x00000000);
    return bitmap;
}

// Names the PNG encoder explicitly, so the save does not depend on the image's own raw format. A
// bitmap made in memory has none, as the test at 72 shows.
Bytes pngOf(const GfxImage& image) { return image.saveToBytes(kPngFormat); }

// The char is cast to uint8_t before comparing, so "\x89" (negative as a signed char) matches the
// byte 0x89. The size check comes first so std::equal never reads past a short buffer, such as the
// empty result of a failed save.
bool startsWith(const Bytes& bytes, std::string_view prefix) {
    return bytes.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](char expected, std::uint8_t actual) { return static_cast<std::uint8_t>(expected) == actual; });
}

TEST(GfxImageRoundTrip, ABitmapSavedAsPngLoadsBackWithTheSamePixelsAndAlpha) {
    GfxBitmap drawn = samplePicture();
    const Bytes png = pngOf(drawn);
    // "\x89PNG" opens the PNG signature, so this shows the PNG encoder really ran.
    ASSERT_TRUE(startsWith(png, "\x89PNG"));

    GfxBitmap loaded;
    ASSERT_TRUE(loaded.fromBytes(png));
    EXPECT_EQ(loaded.width(), 4);
    EXPECT_EQ(loaded.height(), 3);
    EXPECT_EQ(loaded.rawFormat(), kPngFormat);
    // An image loaded from bytes keeps its stream in slot 1. A file load keeps none, as the test
    // at 160 shows.
    EXPECT_NE(loaded.handleAt(1), 0u) << "the stream stays with the image";
    // Every pixel is compared, including the fully transparent corner, so straight alpha must be
    // written and read back unchanged.
    EXPECT_EQ(pixelsOf(loaded), pixelsOf(drawn));
    EXPECT_EQ(pixelAt(loaded, 1, 1), 0x80FF0000u);
}

TEST(GfxImageRoundTrip, AnImageSavedInItsOwnFormatWhenNoneIsGiven) {
    GfxImage image;
    ASSERT_TRUE(image.loadFromBytes(pngOf(samplePicture())));
    EXPECT_EQ(image.rawFormat(), kPngFormat);
    // No format is given here, so the save uses the image's raw format, which is PNG from the load
    // above.
    const Bytes again = image.saveToBytes();
    ASSERT_TRUE(startsWith(again, "\x89PNG"));
    GfxBitmap reread;
    ASSERT_TRUE(reread.fromBytes(again));
    EXPECT_EQ(pixelAt(reread, 0, 0), 0xFF0000FFu);
}

TEST(GfxImageSave, NamesTheEncoderByItsExactFormatText) {
    GfxImage image;
    ASSERT_TRUE(image.loadFromBytes(pngOf(samplePicture())));
    EXPECT_TRUE(startsWith(image.saveToBytes(kBmpFormat), "BM"));
    std::string lower(kPngFormat);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The lowercased PNG text finds no encoder. A save with no encoder gives empty bytes rather
    // than failing loudly.
    EXPECT_TRUE(image.saveToBytes(lower).empty()) << "texts are compared exactly";
    EXPECT_TRUE(image.saveToBytes("no guid").empty());
}

TEST(GfxImageSave, AnImageMadeInMemoryOrNoImageHasNoEncoderOfItsOwn) {
    // A bitmap made in memory has a raw format with no encoder, so the default save is empty.
    EXPECT_TRUE(solidBitmap(2, 2, 0xFF00FF00).saveToBytes().empty());
    GfxImage empty;
    EXPECT_EQ(empty.rawFormat(), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(empty.saveToBytes().empty());
}

constexpr std::string_view kTiffFormat = "{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}";
constexpr std::string_view kGifFormat = "{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}";

// Saves that fail after the encoder wrote something: GDI+'s TIFF encoder writes its
// 8-byte header before it finds the bitmap locked, its GIF encoder one byte before it
// refuses a 1-bit bitmap.
TEST(GfxImageSave, ASaveThatFailsPartWayGivesNoBytes) {
    GfxBitmap locked = solidBitmap(4, 4, 0xFF00FF00);
    BitmapData data{};
    // While the bits are locked, the TIFF encoder writes its header and then fails. The wrapper
    // must throw away that partial output.
    ASSERT_TRUE(locked.lockBits(data));
    EXPECT_TRUE(locked.saveToBytes(kTiffFormat).empty()) << "what was written before the save failed is no image";
    ASSERT_TRUE(locked.unlockBits(data));
    // After unlocking, the same call succeeds, so the empty result above came from the lock and
    // not from the format.
    EXPECT_FALSE(locked.saveToBytes(kTiffFormat).empty()) << "the same save, once it can succeed";
    GfxBitmap oneBit;
    ASSERT_TRUE(oneBit.create(4, 4, PixelFormat1bppIndexed));
    EXPECT_TRUE(oneBit.saveToBytes(kGifFormat).empty());
    // The same 1-bit bitmap saves as BMP, so the GIF failure belongs to that encoder alone.
    EXPECT_FALSE(oneBit.saveToBytes(kBmpFormat).empty());
}

TEST(GfxImageSave, StreamBytesAreWhatWasWrittenNotTheWholeBlockBehindThem) {
    UniqueStream stream = GfxImage::streamFromBytes({}, false);
    ASSERT_TRUE(stream);
    const std::uint8_t written[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(stream.get()->Write(written, sizeof(written), nullptr), S_OK);
    HGLOBAL block = nullptr;
    ASSERT_EQ(::GetHGlobalFromStream(stream.get(), &block), S_OK);
    // Windows may keep a larger block behind a stream than was written into it.
    ASSERT_EQ(::GlobalReAlloc(block, 4096, GMEM_MOVEABLE), block);
    ASSERT_EQ(::GlobalSize(block), 4096u);
    EXPECT_EQ(GfxImage::streamToBytes(stream.get()), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_TRUE(GfxImage::streamToBytes(nullptr).empty());
}

TEST(GfxImageStreams, AStreamHoldsACopyOfTheBytesAndNeverReadsPastThem) {
    const Bytes bytes = {9, 8, 7};
    // Three bytes copied into a five-byte stream come back padded with zeros: {9, 8, 7, 0, 0}.
    UniqueStream copy = GfxImage::streamFromBytes(bytes, true, 5);
    EXPECT_EQ(GfxImage::streamToBytes(copy.get()), (Bytes{9, 8, 7, 0, 0}));
    // With copying off, the stream only takes the size of the bytes, so it reads back as three
    // zeros.
    UniqueStream sized = GfxImage::streamFromBytes(bytes, false);
    EXPECT_EQ(GfxImage::streamToBytes(sized.get()), (Bytes{0, 0, 0}));
    // Only the given length of 2 is taken, so the result is {9, 8} even though the buffer holds
    // three bytes.
    UniqueStream memory = GfxImage::streamFromMemory(bytes.data(), 2);
    EXPECT_EQ(GfxImage::streamToBytes(memory.get()), (Bytes{9, 8}));
}

TEST(GfxImageLoad, BytesThatAreNoImageLeaveTheWrapperEmpty) {
    GfxImage image;
    ASSERT_TRUE(image.loadFromBytes(pngOf(samplePicture())));
    // A failed load also drops the image loaded before, clearing both the handle and the stream
    // slot.
    EXPECT_FALSE(image.loadFromBytes(Bytes{1, 2, 3, 4}));
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_EQ(image.handleAt(1), 0u);
    // Empty bytes and a missing file fail in the same way and leave the wrapper empty.
    EXPECT_FALSE(image.loadFromBytes({}));
    EXPECT_FALSE(image.loadFileW(L"C:\\no such folder\\picture.png"));
    EXPECT_EQ(image.handle(), nullptr);
    EXPECT_EQ(image.width(), 0);
}

TEST(GfxImageLoad, LoadingAgainReleasesTheFirstImageAndItsStream) {
    const Bytes png = pngOf(samplePicture());
    GfxImage image;
    ASSERT_TRUE(image.loadFromBytes(png));
    // The extra AddRef keeps the first stream alive across the reload. Release returning 0 at 142
    // then proves both the wrapper and GDI+ dropped their references to it.
    auto* first = reinterpret_cast<IStream*>(image.handleAt(1));
    first->AddRef();
    ASSERT_TRUE(image.loadFromBytes(png));
    EXPECT_NE(reinterpret_cast<IStream*>(image.handleAt(1)), first);
    EXPECT_EQ(first->Release(), 0u) << "neither the wrapper nor GDI+ kept the first stream";
}

TEST(GfxImageLoad, AFileIsReadByItsPath) {
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    ASSERT_NE(::GetTempPathW(MAX_PATH, folder), 0u);
    ASSERT_NE(::GetTempFileNameW(folder, L"img", 0, path), 0u);
    const Bytes png = pngOf(samplePicture());
    {
        // The file is opened with no sharing, so the inner scope closes the handle before loadFile
        // opens the same path.
        UniqueFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        DWORD written = 0;
        ASSERT_TRUE(::WriteFile(file.get(), png.data(), static_cast<DWORD>(png.size()), &written, nullptr));
    }
    {
        GfxImage image;
        // loadFile takes text, so the wide temp path is converted first.
        EXPECT_TRUE(image.loadFile(wideToText(path)));
        EXPECT_EQ(image.width(), 4);
        EXPECT_EQ(image.handleAt(1), 0u) << "a file image keeps no stream";
    }
    ::DeleteFileW(path);
}

// The image is made on a stream of the test's own, so the stream's count shows when
// GDI+ really lets go of the image: it holds a reference for as long as the image lives.
class GfxImageOwnership : public testing::Test {
protected:
    void SetUp() override {
        stream.fill(pngOf(samplePicture()));
        // The image is loaded straight through GDI+, not through a wrapper, so each test owns the
        // raw GpImage until setHandle hands it over.
        ASSERT_EQ(DllExports::GdipLoadImageFromStream(&stream, &image), Ok);
        // More than one reference means the fixture's own plus the one GDI+ holds for the live
        // image.
        ASSERT_GT(stream.references(), 1) << "GDI+ keeps the stream of a live image";
    }

    CountingStream stream;
    GpImage* image = nullptr;
};

TEST_F(GfxImageOwnership, CopiesShareTheImageAndTheLastReleaseDisposesOfItOnce) {
    // Records the count while GDI+ still holds the image, so it can be compared after the inner
    // copies are gone.
    const LONG whileAlive = stream.references();
    {
        GfxImage first;
        first.setHandle(image);
        {
            GfxImage second = first;
            GfxImage third = second;
            EXPECT_EQ(third.handle(), image);
            // All three wrappers share one native object with a count of 3; copying a wrapper
            // makes no new GDI+ image.
            EXPECT_EQ(first.nativeObject()->referenceCount, 3);
        }
        EXPECT_EQ(stream.references(), whileAlive) << "earlier copies dispose of nothing";
        EXPECT_EQ(first.width(), 4);
    }
    // The count is back to the stream's own single reference, so only the last wrapper's
    // destruction disposed of the image.
    EXPECT_EQ(stream.references(), 1) << "GDI+ disposed of the image exactly once";
}

TEST_F(GfxImageOwnership, DisposeOnOneCopyEmptiesEveryCopy) {
    GfxImage first;
    first.setHandle(image);
    GfxImage second = first;
    // dispose acts on the shared native object, so the other copy sees a null handle too.
    second.dispose();
    EXPECT_EQ(first.handle(), nullptr);
    EXPECT_EQ(stream.references(), 1);
    // A second dispose on an already emptied wrapper changes nothing.
    second.dispose();
    EXPECT_EQ(stream.references(), 1);
}

TEST_F(GfxImageOwnership, TheStreamIsReleasedOnlyAfterGdiplusGaveUpTheImage) {
    // This AddRef supplies the reference that the wrapper takes over through slot 1 and releases
    // when it is destroyed.
    stream.AddRef();
    {
        GfxImage holder;
        holder.setHandle(image);
        holder.setHandleAt(reinterpret_cast<std::uintptr_t>(static_cast<IStream*>(&stream)), 1);
    }
    EXPECT_EQ(stream.references(), 1);
    // The wrapper disposes of the image before releasing its stream. So the first release recorded
    // is GDI+'s and the last is the wrapper's.
    ASSERT_FALSE(stream.releasedByProgram().empty());
    EXPECT_TRUE(stream.releasedByProgram().back()) << "the wrapper's own release comes last";
    EXPECT_FALSE(stream.releasedByProgram().front()) << "after GDI+'s";
}

TEST_F(GfxImageOwnership, SetHandleDisposesOfTheImageHeldBefore) {
    GfxImage holder;
    holder.setHandle(image);
    GpBitmap* other = nullptr;
    ASSERT_EQ(DllExports::GdipCreateBitmapFromScan0(1, 1, 0, PixelFormat32bppARGB, nullptr, &other), Ok);
    holder.setHandle(other);
    // Handing over a second image disposed of the fixture's image, which brings the stream back to
    // its single reference.
    EXPECT_EQ(stream.references(), 1);
    EXPECT_EQ(holder.width(), 1);
}

TEST(GfxImageOwnershipOfStreams, AWrapperHoldingOnlyAStreamStillReleasesIt) {
    CountingStream stream;
    // Gives the wrapper a reference to release. Slot 1 is released on destruction even when no
    // image is held.
    stream.AddRef();
    {
        GfxImage holder;
        holder.setHandleAt(reinterpret_cast<std::uintptr_t>(static_cast<IStream*>(&stream)), 1);
    }
    EXPECT_EQ(stream.references(), 1);
}

TEST(GfxImageAttach, AFreshWrapperSharesAnImageKeptElsewhere) {
    GfxImage owner;
    ASSERT_TRUE(owner.loadFromBytes(pngOf(samplePicture())));
    GfxImage user;
    EXPECT_TRUE(user.attach(owner.nativeObject()));
    EXPECT_EQ(user.handle(), owner.handle());
    EXPECT_EQ(user.width(), 4);
    // attach shares the owner's native object, so its count rises to 2.
    EXPECT_EQ(owner.nativeObject()->referenceCount, 2);
    EXPECT_FALSE(user.attach(nullptr));
    // A failed attach leaves the earlier attachment in place.
    EXPECT_EQ(user.handle(), owner.handle());
}

TEST(GfxImageQueries, SizeResolutionFormatAndBounds) {
    GfxBitmap bitmap = solidBitmap(5, 7, 0xFF112233);
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat32bppARGB);
    const SizeF size = bitmap.dimension();
    EXPECT_FLOAT_EQ(size.Width, 5);
    EXPECT_FLOAT_EQ(size.Height, 7);
    // The unit starts as UnitWorld, so the check below shows that bounds overwrites it.
    Unit unit = UnitWorld;
    const RectF bounds = bitmap.bounds(unit);
    EXPECT_EQ(unit, UnitPixel);
    EXPECT_FLOAT_EQ(bounds.Width, 5);
    EXPECT_GT(bitmap.horizontalResolution(), 0);
    EXPECT_GT(bitmap.verticalResolution(), 0);
    // An empty wrapper answers every query with zero instead of failing.
    GfxImage empty;
    EXPECT_EQ(empty.pixelFormat(), 0);
    EXPECT_FLOAT_EQ(empty.dimension().Width, 0);
    EXPECT_FLOAT_EQ(empty.bounds(unit).Height, 0);
}

TEST(GfxImageCopies, CloneAndThumbnailMakeImagesOfTheirOwn) {
    GfxBitmap bitmap = solidBitmap(8, 8, 0xFF00FF00);
    // Unlike a copy of the wrapper, clone makes a new GDI+ image behind a native object of its
    // own.
    GfxImage copy = bitmap.clone();
    ASSERT_NE(copy.handle(), nullptr);
    EXPECT_NE(copy.handle(), bitmap.handle());
    EXPECT_NE(copy.nativeObject(), bitmap.nativeObject());
    EXPECT_EQ(pixelAt(copy, 3, 3), 0xFF00FF00u);
    GfxImage nothing;
    EXPECT_EQ(nothing.clone().handle(), nullptr);

    GfxImage target;
    ASSERT_TRUE(target.loadFromBytes(pngOf(samplePicture())));
    // thumbnail writes into the target and replaces the image loaded there. The emptied slot 1 at
    // 285 shows its stream was released.
    EXPECT_TRUE(bitmap.thumbnail(2, 3, target));
    EXPECT_EQ(target.width(), 2);
    EXPECT_EQ(target.height(), 3);
    EXPECT_EQ(target.handleAt(1), 0u) << "the target gave up its image and stream";
}

TEST(GfxImageFrames, AStillPictureHasOneFrameInTimeAndNoneForATextThatIsNoGuid) {
    constexpr std::string_view kTime = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
    constexpr std::string_view kPage = "{7462DC86-6180-4C7E-8E3F-EE7333A7A483}";
    GfxImage image;
    ASSERT_TRUE(image.loadFromBytes(pngOf(samplePicture())));
    EXPECT_EQ(image.frameCount(kPage), 1u);
    EXPECT_TRUE(image.selectActiveFrame(kPage, 0));
    // Text that does not parse as a GUID gives a count of 0.
    EXPECT_EQ(image.frameCount("not a guid"), 0u);
    EXPECT_FALSE(image.selectActiveFrame(kTime, 5));
}

TEST(GfxImageGdiCopies, HBitmapAndIconCopiesAreTheCallersOwn) {
    GfxBitmap bitmap = solidBitmap(6, 4, 0xFFFF0000);
    UniqueBitmap copy = bitmap.toHBitmap();
    ASSERT_TRUE(copy);
    BITMAP info{};
    // GetObjectW succeeding shows the copy is a real GDI bitmap of the same 6 x 4 size.
    ASSERT_NE(::GetObjectW(copy.get(), sizeof(info), &info), 0);
    EXPECT_EQ(info.bmWidth, 6);
    EXPECT_EQ(info.bmHeight, 4);
    UniqueIcon icon = bitmap.toIcon();
    ICONINFO iconInfo{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &iconInfo));
    ::DeleteObject(iconInfo.hbmColor);
    ::DeleteObject(iconInfo.hbmMask);
    GfxImage empty;
    EXPECT_FALSE(empty.toHBitmap());
    EXPECT_FALSE(empty.toIcon());
}

TEST(GfxImageGdiCopies, BlitToAndAlphaBlendToPutTheImageOnADeviceContext) {
    GfxBitmap red = solidBitmap(4, 4, 0xFFFF0000);
    testing_support::TargetDc target(8, 8);
    // The blit lands at (2, 2), so (3, 3) turns red while (0, 0) keeps the target's white.
    EXPECT_TRUE(red.blitTo(target.dc(), 2, 2, 4, 4));
    EXPECT_EQ(target.at(3, 3), RGB(255, 0, 0));
    EXPECT_EQ(target.at(0, 0), RGB(255, 255, 255));

    GfxBitmap half = solidBitmap(2, 2, 0x80000000);
    EXPECT_TRUE(half.alphaBlendTo(target.dc(), 0, 0, 2, 2));
    // Black at alpha 0x80 over white gives 255 × (1 − 128/255) = 127, which is 0x7F, allowed to be
    // off by 2.
    EXPECT_NEAR(GetRValue(target.at(0, 0)), 0x7F, 2) << "half-transparent black over white";
    GfxImage empty;
    EXPECT_FALSE(empty.blitTo(target.dc(), 0, 0, 2, 2));
}

TEST(GuidTexts, TextAndBytesConvertBothWays) {
    const GUID png = guidFromText(kPngFormat);
    // Parsing the PNG format text and formatting the GUID again gives back exactly the same text.
    EXPECT_EQ(GfxImage::guidText(png), kPngFormat);
    EXPECT_EQ(GfxImage::guidText(guidFromText("no guid")), "{00000000-0000-0000-0000-000000000000}");
    EXPECT_TRUE(GfxImage::findEncoder(kPngFormat).has_value());
    EXPECT_FALSE(GfxImage::findEncoder("{00000000-0000-0000-0000-000000000000}").has_value());
}

}  // namespace
}  // namespace zorv
