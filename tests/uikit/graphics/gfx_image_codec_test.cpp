/*
 * Tests the GfxImageCodec wrapper end to end through GDI+. It covers icons converted to
 * alpha-keeping 32-bit bitmaps and saved as PNG, icon and PNG bytes decoded, damaged bytes
 * refused, files saved and loaded, and the status, stream, GUID and encoder helpers. Most tests
 * build their input in memory with the icon and PNG fixtures, decode it into one codec object,
 * then read back pixels, sizes or formats, often after a second encode and decode. Failures are
 * forced by patching imported GDI and GDI+ routines for one test, while a watcher records which
 * DIB sections and memory contexts get made and whether they still exist. Several tests hold an
 * extra reference on the codec's backing stream to check that dispose, a new load or destruction
 * drops every other reference.
 */
#include "uikit/graphics/gfx_image_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/ico_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/support/png_fixture.h"
#include "tests/support/scratch_folder.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_icon.h"

namespace zorv {
namespace {

using namespace Gdiplus;
using namespace testing_support::ico;
using testing_support::isWholePng;
using testing_support::pngOf;

// A format GUID written with lower-case hex digits; the tests expect neither findEncoder nor
// saveToBytes to accept it.
constexpr char kLowerCasePng[] = "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}";
// The text the tests expect from guidText after a failed parse and from rawFormat of an empty
// object.
constexpr char kNullGuid[] = "{00000000-0000-0000-0000-000000000000}";

// An icon made from one entry of the test's four-image icon file.
GfxIcon iconOfEntry(int index) {
    // EXPECT rather than ASSERT, because a helper that returns a value cannot use ASSERT; a failed
    // load is reported and the empty icon is still returned.
    GfxIcon icon;
    EXPECT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), index));
    return icon;
}

// The bytes decoded again into a bitmap of the codec.
void decode(const Bytes& bytes, GfxImageCodec& codec) { ASSERT_TRUE(codec.fromBytes(bytes)) << codec.lastStatus(); }

// ---- The launcher's first job: an icon to PNG bytes, its alpha kept ----

struct PixelProbe {
    // Coordinates in the decoded PNG, with the origin at the top-left pixel.
    int x;
    int y;
    ARGB colour;  // straight ARGB; for a transparent pixel only its alpha (0) is compared
};

struct IconToPngCase {
    const char* name;
    // Index into the four-image fixture, passed to iconOfEntry.
    int entry;
    // Expected width and also height of the PNG; every case's icon is square.
    int side;
    std::vector<PixelProbe> probes;
};

class IconToPng : public testing::TestWithParam<IconToPngCase> {};

// The icon is converted and saved as PNG, then decoded by a second codec, so only what the PNG
// bytes hold is checked.
TEST_P(IconToPng, ThePngHoldsTheIconsColoursAndAlphaAtItsOwnSize) {
    const IconToPngCase& c = GetParam();
    const GfxIcon icon = iconOfEntry(c.entry);
    GfxImageCodec codec;
    ASSERT_TRUE(codec.fromIconWithAlpha(icon.handle()));
    // The converted bitmap is premultiplied ARGB whatever bit depth the icon had, including the
    // 8-bit and 1-bit entries.
    EXPECT_EQ(codec.pixelFormat(), PixelFormat32bppPARGB);
    const Bytes png = codec.saveToBytes(kPngFormat);
    EXPECT_EQ(codec.lastStatus(), Ok);
    ASSERT_TRUE(isWholePng(png)) << "exactly the bytes the encoder wrote, ending with IEND";

    GfxImageCodec decoded;
    decode(png, decoded);
    EXPECT_EQ(decoded.width(), c.side);
    EXPECT_EQ(decoded.height(), c.side) << "a monochrome icon has its picture's height, not its mask's";
    for (const PixelProbe& probe : c.probes) {
        const ARGB read = decoded.pixel(probe.x, probe.y);
        // A probe with alpha 0 means transparent: only the read pixel's alpha is compared, since
        // the colour channels of a fully transparent premultiplied pixel carry nothing.
        if ((probe.colour >> 24) == 0) {
            EXPECT_EQ(read >> 24, 0u) << probe.x << "," << probe.y << " transparent";
        } else {
            EXPECT_EQ(read, probe.colour) << probe.x << "," << probe.y;
        }
    }
    // The handle from copyHandle is released into DestroyIcon, so no owner is left to destroy it a
    // second time.
    EXPECT_TRUE(::DestroyIcon(icon.copyHandle().release())) << "the caller's icon is left alone";
}

// Entry 2 is 48 pixels with alpha and a half-transparent corner. Entry 1 is 32 pixels, 8-bit, with
// its left half palette green and its right half masked out. Entry 3 is 32 pixels, monochrome,
// white in column 0 and black in column 31. Palette colours get a full alpha byte to become opaque
// straight ARGB.
INSTANTIATE_TEST_SUITE_P(
    Icons, IconToPng,
    testing::Values(IconToPngCase{"Alpha32Bit", 2, 48, {{0, 0, kOpaqueGreen}, {0, 47, kOpaqueBlue}, {47, 47, kHalfRed}}},
                    IconToPngCase{"EightBitWithMask",
                                  1,
                                  32,
                                  {{0, 0, 0xFF000000 | kPaletteGreen},
                                   {15, 31, 0xFF000000 | kPaletteGreen},
                                   {16, 0, 0},
                                   {31, 31, 0}}},
                    IconToPngCase{"Monochrome1Bit",
                                  3,
                                  32,
                                  {{0, 0, 0xFFFFFFFF}, {31, 0, 0xFF000000}, {0, 31, 0xFFFFFFFF}, {31, 31, 0xFF000000}}}),
    testing_support::CaseName());

// Compares the codec's icon conversion with GfxBitmap's for every fixture entry, pixel for pixel;
// the first mismatch stops the test.
TEST(GfxImageCodecIcons, TheConversionIsTheBitmapWrappersOwn) {
    for (const int entry : {0, 1, 2, 3}) {
        const GfxIcon icon = iconOfEntry(entry);
        GfxImageCodec codec;
        ASSERT_TRUE(codec.fromIconWithAlpha(icon.handle()));
        GfxBitmap bitmap;
        ASSERT_TRUE(bitmap.fromIconWithAlpha(icon.handle()));
        // Only the count of these pixels is used, to check that both conversions have the same
        // width times height.
        const std::vector<std::uint32_t> wrapped = testing_support::pixelsOf(bitmap, PixelFormat32bppPARGB);
        ASSERT_EQ(static_cast<int>(wrapped.size()), codec.width() * codec.height()) << "entry " << entry;
        for (int y = 0; y < codec.height(); ++y) {
            for (int x = 0; x < codec.width(); ++x) {
                // Both read through GDI+ as straight ARGB, so they compare as they are.
                ASSERT_EQ(codec.pixel(x, y), testing_support::pixelAt(bitmap, x, y)) << entry << ": " << x << "," << y;
            }
        }
    }
}

// The preset status shows that a null icon leaves lastStatus alone, while a later save on the
// still empty object records InvalidParameter and returns no bytes.
TEST(GfxImageCodecIcons, AFailedConversionRecordsNothingAndSavesNothing) {
    GfxImageCodec codec;
    codec.setLastStatus(Win32Error);
    EXPECT_FALSE(codec.fromIconWithAlpha(nullptr));
    EXPECT_EQ(codec.lastStatus(), Win32Error) << "the conversion records no status";
    EXPECT_EQ(codec.handle(), nullptr);
    EXPECT_TRUE(codec.saveToBytes(kPngFormat).empty());
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
}

// ---- A conversion that fails after it made its DIB section gives every GDI object back ----

using CreateBitmapCall = GpStatus(WINAPI*)(INT, INT, INT, PixelFormat, BYTE*, GpBitmap**);
using LockBitsCall = GpStatus(WINAPI*)(GpBitmap*, GDIPCONST GpRect*, UINT, PixelFormat, BitmapData*);
using UnlockBitsCall = GpStatus(WINAPI*)(GpBitmap*, BitmapData*);

// Patched over GdipCreateBitmapFromScan0: reports OutOfMemory and clears the out pointer so the
// caller gets no bitmap.
GpStatus WINAPI noBitmap(INT, INT, INT, PixelFormat, BYTE*, GpBitmap** made) {
    *made = nullptr;
    return OutOfMemory;
}
// Patched over GdipBitmapLockBits: refuses every lock with WrongState and leaves the bitmap
// untouched.
GpStatus WINAPI noLock(GpBitmap*, GDIPCONST GpRect*, UINT, PixelFormat, BitmapData*) { return WrongState; }
// Patched over GdipBitmapUnlockBits: the real unlock runs first, so the bitmap is not left locked,
// then WrongState is reported as if it had failed.
GpStatus WINAPI unlockThatFails(GpBitmap* bitmap, BitmapData* data) {
    testing_support::systemRoutine<UnlockBitsCall>(L"gdiplus.dll", "GdipBitmapUnlockBits")(bitmap, data);
    return WrongState;
}

// The GDI+ step that IconConversionFailure breaks in each of its cases.
enum class FailingStep { newBitmap, lock, unlock };

struct FailingStepCase {
    const char* name;
    FailingStep step;
};

using CreateSectionCall = HBITMAP(WINAPI*)(HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD);
using CreateContextCall = HDC(WINAPI*)(HDC);
using DeleteObjectCall = BOOL(WINAPI*)(HGDIOBJ);

// The DIB sections and memory contexts the program makes while it lives, and how many
// of them are still there. Deleting an object that is still selected into a context
// fails, as it does on Windows (Wine deletes it later, with the context), so such a
// delete leaves the object behind here too.
class MadeGdiObjects {
public:
    // made() is shared by the whole process, so each watcher starts from an empty list; the
    // patches are members and are undone with the watcher.
    MadeGdiObjects() { made().clear(); }
    // All three imports must be patched, otherwise count and alive would miss objects made or
    // deleted by the code under test.
    bool watching() const { return sections_.active() && contexts_.active() && deletes_.active(); }
    std::size_t count() const { return made().size(); }
    // GetObjectType returns 0 once a handle no longer names a GDI object, so this counts recorded
    // objects that were never deleted.
    std::size_t alive() const {
        return static_cast<std::size_t>(std::count_if(made().begin(), made().end(),
                                                      [](HGDIOBJ object) { return ::GetObjectType(object) != 0; }));
    }

private:
    // A function-local static, because the patched routines are plain WINAPI functions with no
    // object to reach.
    static std::vector<HGDIOBJ>& made() {
        static std::vector<HGDIOBJ> objects;
        return objects;
    }
    static HBITMAP WINAPI section(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE file, DWORD offset) {
        const HBITMAP made = testing_support::systemRoutine<CreateSectionCall>(L"gdi32.dll", "CreateDIBSection")(
            dc, info, usage, bits, file, offset);
        // Only successful creations are recorded, so a failed CreateDIBSection adds nothing to
        // count.
        if (made != nullptr) MadeGdiObjects::made().push_back(made);
        return made;
    }
    static HDC WINAPI context(HDC dc) {
        const HDC made = testing_support::systemRoutine<CreateContextCall>(L"gdi32.dll", "CreateCompatibleDC")(dc);
        if (made != nullptr) MadeGdiObjects::made().push_back(made);
        return made;
    }
    // Only recorded memory contexts are scanned; a bitmap selected into any other context is
    // passed to the real DeleteObject.
    static BOOL WINAPI deleteObject(HGDIOBJ object) {
        for (HGDIOBJ made : MadeGdiObjects::made()) {
            if (::GetObjectType(made) == OBJ_MEMDC && ::GetCurrentObject(static_cast<HDC>(made), OBJ_BITMAP) == object)
                return FALSE;
        }
        return testing_support::systemRoutine<DeleteObjectCall>(L"gdi32.dll", "DeleteObject")(object);
    }

    // Each patch takes the imported routine's name and its replacement; active() tells whether the
    // patch took.
    testing_support::ImportPatch<CreateSectionCall> sections_{"CreateDIBSection", &section};
    testing_support::ImportPatch<CreateContextCall> contexts_{"CreateCompatibleDC", &context};
    testing_support::ImportPatch<DeleteObjectCall> deletes_{"DeleteObject", &deleteObject};
};

class IconConversionFailure : public testing::TestWithParam<FailingStepCase> {};

// Each way of making the alpha-keeping bitmap of an icon fails after the icon was drawn
// into a DIB section (and, for an icon without alpha, its mask into one more).
TEST_P(IconConversionFailure, GivesBackTheSectionsAndTheirDeviceContexts) {
    // Entry 1 is the 8-bit icon with a mask, so its conversion draws the mask into a second
    // section.
    const GfxIcon withAlpha = iconOfEntry(0);
    const GfxIcon withMask = iconOfEntry(1);
    // Only one patch is engaged per case; optional keeps the others unconstructed, so their
    // routines stay real.
    std::optional<testing_support::ImportPatch<CreateBitmapCall>> failedBitmap;
    std::optional<testing_support::ImportPatch<LockBitsCall>> failedLock;
    std::optional<testing_support::ImportPatch<UnlockBitsCall>> failedUnlock;
    switch (GetParam().step) {
    case FailingStep::newBitmap: failedBitmap.emplace("GdipCreateBitmapFromScan0", &noBitmap); break;
    case FailingStep::lock: failedLock.emplace("GdipBitmapLockBits", &noLock); break;
    case FailingStep::unlock: failedUnlock.emplace("GdipBitmapUnlockBits", &unlockThatFails); break;
    }
    // Without an active patch nothing would fail, and the counts below would prove nothing.
    ASSERT_TRUE((failedBitmap && failedBitmap->active()) || (failedLock && failedLock->active()) ||
                (failedUnlock && failedUnlock->active()));
    for (const GfxIcon* icon : {&withAlpha, &withMask}) {
        // A new watcher for each icon clears the list, so each icon's counts start from zero.
        const MadeGdiObjects objects;
        ASSERT_TRUE(objects.watching());
        GfxImageCodec codec;
        EXPECT_FALSE(codec.fromIconWithAlpha(icon->handle()));
        GfxBitmap bitmap;
        EXPECT_FALSE(bitmap.fromIconWithAlpha(icon->handle()));
        IntPair size;
        EXPECT_EQ(icon->toBitmap(size).handle(), nullptr);
        // Three conversions, each making at least one section and one context, give at least six
        // records.
        EXPECT_GE(objects.count(), 6u) << "each made a section and a context at least";
        EXPECT_EQ(objects.alive(), 0u) << "a section or a context was left behind";
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, IconConversionFailure,
                         testing::Values(FailingStepCase{"NewBitmap", FailingStep::newBitmap},
                                         FailingStepCase{"Lock", FailingStep::lock},
                                         FailingStepCase{"Unlock", FailingStep::unlock}),
                         testing_support::CaseName());

// ---- The launcher's second job: the bytes of an icon file to an icon ----

TEST(GfxImageCodecIcons, IconFileBytesBecomeAnIconOfTheirSize) {
    // A one-image icon file, 48 pixels square, with alpha.
    const Bytes file = icoFile({{48, Pixels::alpha32}});
    GfxImageCodec codec;
    ASSERT_TRUE(codec.fromBytes(file)) << codec.lastStatus();
    // Decoding from bytes keeps the stream GDI+ reads from, so backingStream is set after a
    // successful fromBytes.
    EXPECT_NE(codec.backingStream(), nullptr);
    EXPECT_EQ(codec.width(), 48);
    EXPECT_EQ(codec.height(), 48);
    const UniqueIcon icon = codec.toIcon();
    ASSERT_TRUE(icon);
    GfxIcon wrapped;
    // CopyIcon gives the wrapper its own handle, leaving the UniqueIcon to destroy the original.
    wrapped.setHandle(::CopyIcon(icon.get()));
    EXPECT_EQ(wrapped.width(), 48);
    EXPECT_EQ(wrapped.height(), 48);
}

TEST(GfxImageCodecIcons, EveryImageOfAnIconFileBecomesAnIconOfItsSize) {
    const Bytes file = icoFile(kFourImages);
    GfxImageCodec codec;
    ASSERT_TRUE(codec.fromBytes(file)) << codec.lastStatus();
    // GDI+ exposes each image of an icon file as a page frame, so the count must match the
    // fixture's entries.
    const unsigned frames = codec.frameCount(kFrameDimensionPage);
    ASSERT_EQ(frames, kFourImages.size());
    for (unsigned frame = 0; frame < frames; ++frame) {
        // Selecting a frame changes which image toIcon converts; each one must keep its own size.
        ASSERT_TRUE(codec.selectActiveFrame(kFrameDimensionPage, frame));
        const UniqueIcon icon = codec.toIcon();
        ASSERT_TRUE(icon) << frame;
        GfxIcon wrapped;
        wrapped.setHandle(::CopyIcon(icon.get()));
        EXPECT_EQ(wrapped.width(), kFourImages[frame].size) << frame;
    }
}

// ---- Damaged input ----

struct DamageCase {
    const char* name;
    Bytes bytes;
};

// Keeps at most keep bytes; a keep beyond the size leaves the bytes whole.
Bytes truncated(Bytes bytes, std::size_t keep) {
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// at must lie inside bytes, since operator[] does no bounds check.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

std::vector<DamageCase> damageCases() {
    // Twenty bytes keep the 8-byte PNG signature, the IHDR chunk's length and type, and 4 of its
    // 13 data bytes.
    const Bytes png = pngOf(8, 8, [](int, int) { return 0xFF123456u; });
    // A 6-byte ICO header is followed by 16-byte entries whose last 4 bytes are the little-endian
    // image offset, so byte 6 + 15 is its high byte; 0x7F there puts the image at least 0x7F000000
    // bytes in.
    const Bytes ico = icoFile({{32, Pixels::alpha32}});
    return {
        {"Empty", {}},
        {"Text", {'n', 'o', ' ', 'i', 'm', 'a', 'g', 'e'}},
        {"PngSignatureOnly", truncated(png, 8)},
        {"PngCutInItsHeader", truncated(png, 20)},
        {"IcoHeaderOnly", truncated(ico, 6)},
        {"IcoImageOutsideTheBytes", withByte(ico, 6 + 15, 0x7F)},  // the entry's offset, high byte
        {"IcoCutInItsImage", truncated(ico, 100)},
    };
}

class DamagedBytes : public testing::TestWithParam<DamageCase> {};

// Both entry points get every damaged input, and each must fail, record a non-Ok status and keep
// neither an image handle nor a stream.
TEST_P(DamagedBytes, AreRefusedAndLeaveNeitherImageNorStream) {
    for (const bool asBitmap : {false, true}) {
        GfxImageCodec codec;
        const bool loaded = asBitmap ? codec.fromBytes(GetParam().bytes) : codec.loadFromBytes(GetParam().bytes);
        EXPECT_FALSE(loaded) << (asBitmap ? "fromBytes" : "loadFromBytes");
        EXPECT_NE(codec.lastStatus(), Ok) << "the decoder's status is recorded";
        EXPECT_EQ(codec.handle(), nullptr);
        EXPECT_EQ(codec.backingStream(), nullptr);
    }
}

// ValuesIn takes the cases from damageCases once, when the suite is instantiated.
INSTANTIATE_TEST_SUITE_P(Inputs, DamagedBytes, testing::ValuesIn(damageCases()), testing_support::CaseName());

// ---- PNG in, PNG out: pixels against a file written by the test ----

TEST(GfxImageCodecPng, APngWrittenByTheTestDecodesToItsPixels) {
    // Columns 0 to 3 are opaque red. In columns 4 and 5, rows 0 and 1 are green at alpha 0x80, and
    // row 2 is blue with the column as its alpha, e.g. x = 5 gives 0x050000FF.
    const auto colour = [](int x, int y) -> std::uint32_t {
        return x < 4 ? 0xFFFF0000u : (y < 2 ? 0x8000FF00u : 0x000000FFu + (static_cast<std::uint32_t>(x) << 24));
    };
    GfxImageCodec codec;
    decode(pngOf(6, 3, colour), codec);
    // rawFormat gives the decoder's format GUID as text.
    EXPECT_EQ(codec.rawFormat(), kPngFormat);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(codec.pixel(x, y), colour(x, y)) << x << "," << y;
    }
}

TEST(GfxImageCodecPng, WithoutAFormatTheImageIsEncodedAgainInItsOwnFormat) {
    // Column 0 is opaque blue and column 1 white at alpha 0x40; the second checks that partial
    // alpha survives the re-encode.
    const auto colour = [](int x, int) { return x == 0 ? 0xFF0000FFu : 0x40FFFFFFu; };
    GfxImageCodec codec;
    decode(pngOf(2, 2, colour), codec);
    // With no format given, saveToBytes encodes in the image's own raw format, here PNG.
    const Bytes again = codec.saveToBytes();
    ASSERT_TRUE(isWholePng(again));
    GfxImageCodec decoded;
    decode(again, decoded);
    EXPECT_EQ(decoded.pixel(0, 1), 0xFF0000FFu);
    EXPECT_EQ(decoded.pixel(1, 1), 0x40FFFFFFu);
}

TEST(GfxImageCodecPng, AFormatInLowerCaseOrWithoutEncoderGivesNoBytes) {
    GfxImageCodec codec;
    // A blank 4×4 bitmap is enough, since only the encoder lookup decides the result.
    ASSERT_TRUE(codec.create(4, 4));
    EXPECT_TRUE(codec.saveToBytes(kLowerCasePng).empty());
    EXPECT_TRUE(codec.saveToBytes(kNullGuid).empty());
    // findEncoder returns an empty string when no installed encoder's GUID text matches.
    EXPECT_EQ(GfxImageCodec::findEncoder(kLowerCasePng), "");
    EXPECT_FALSE(GfxImageCodec::findEncoder(kPngFormat).empty());
}

// GDI+'s TIFF encoder writes its 8-byte header before it finds the bitmap locked.
TEST(GfxImageCodecSave, ASaveThatFailsPartWayGivesNoBytesAndRecordsTheFailure) {
    constexpr char kTiffFormat[] = "{B96B3CB1-0728-11D3-9D7B-0000F81EF32E}";
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(4, 4));
    BitmapData data{};
    // A read lock held during the save makes the encoder fail part way; the header it already
    // wrote must not come back as bytes.
    ASSERT_TRUE(codec.lockBits(Rect(0, 0, 4, 4), ImageLockModeRead, PixelFormat32bppARGB, data));
    EXPECT_TRUE(codec.saveToBytes(kTiffFormat).empty());
    EXPECT_NE(codec.lastStatus(), Ok);
    // After unlocking, the same save succeeds, so the earlier failure came from the lock alone.
    ASSERT_TRUE(codec.unlockBits(data));
    EXPECT_FALSE(codec.saveToBytes(kTiffFormat).empty());
}

TEST(GfxImageCodecSave, AFileWithoutAFormatIsABitmapFile) {
    testing_support::ScratchFolder folder;
    GfxImageCodec codec;
    ASSERT_TRUE(codec.create(3, 2));
    // With no format, saveToFile writes a BMP, checked by the "BM" signature that begins every
    // bitmap file.
    ASSERT_TRUE(codec.saveToFile(folder.textPathOf(L"plain.bmp")));
    const std::optional<Bytes> file = readWholeFile(folder.pathOf(L"plain.bmp"));
    ASSERT_TRUE(file && file->size() > 2);
    EXPECT_EQ((*file)[0], 'B');
    EXPECT_EQ((*file)[1], 'M');
    GfxImageCodec loaded;
    ASSERT_TRUE(loaded.loadFileW(folder.pathOf(L"plain.bmp")));
    EXPECT_EQ(loaded.rawFormat(), kBmpFormat);
    EXPECT_EQ(loaded.width(), 3);
    // Saving the same bitmap with an explicit PNG format gives a file that loads with the PNG raw
    // format, despite no extension check.
    EXPECT_TRUE(codec.saveToFileW(folder.pathOf(L"p.png"), kPngFormat));
    GfxImageCodec png;
    ASSERT_TRUE(png.fromFile(folder.textPathOf(L"p.png")));
    EXPECT_EQ(png.rawFormat(), kPngFormat);
}

// ---- Status ----

struct StatusCase {
    const char* name;
    int status;
    const char* text;
};

class StatusText : public testing::TestWithParam<StatusCase> {};

// The member statusText and the static statusTextOf must give the same text. The expected texts
// are byte strings in code page 936.
TEST_P(StatusText, NamesTheStatusInCodePage936) {
    GfxImageCodec codec;
    codec.setLastStatus(static_cast<Status>(GetParam().status));
    EXPECT_EQ(codec.statusText(), GetParam().text);
    EXPECT_EQ(GfxImageCodec::statusTextOf(GetParam().status), GetParam().text);
}

// Ok gives an empty string; 22 and -1 lie outside the named statuses and expect the same text.
INSTANTIATE_TEST_SUITE_P(
    Statuses, StatusText,
    testing::Values(StatusCase{"Ok", 0, ""}, StatusCase{"GenericError", 1, "\xCD\xA8\xD3\xC3\xB4\xED\xCE\xF3"},
                    StatusCase{"Win32Error", 7, "Win32\xB4\xED\xCE\xF3"},
                    StatusCase{"PropertyNotFound", 19, "\xD7\xCA\xD4\xB4\xCE\xB4\xD5\xD2\xB5\xBD"},
                    StatusCase{"ProfileNotFound", 21, "\xCE\xB4\xD5\xD2\xB5\xBD\xC5\xE4\xD6\xC3\xCE\xC4\xBC\xFE"},
                    StatusCase{"BeyondTheTable", 22, "\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3"},
                    StatusCase{"Negative", -1, "\xCE\xB4\xD6\xAA\xB4\xED\xCE\xF3"}),
    testing_support::CaseName());

// An empty object: dispose returns false and keeps the preset status, toIcon records
// InvalidParameter, and the getters give 0 and kNullGuid.
TEST(GfxImageCodecObject, AnEmptyObjectAnswersNeutrallyAndRecordsInvalidParameter) {
    GfxImageCodec codec;
    EXPECT_EQ(codec.lastStatus(), Ok);
    codec.setLastStatus(Aborted);
    EXPECT_FALSE(codec.dispose());
    EXPECT_EQ(codec.lastStatus(), Aborted) << "dispose of nothing records nothing";
    EXPECT_FALSE(codec.toIcon());
    EXPECT_EQ(codec.lastStatus(), InvalidParameter);
    EXPECT_EQ(codec.width(), 0);
    EXPECT_EQ(codec.rawFormat(), kNullGuid);
    EXPECT_EQ(codec.dimension().Width, 0);
}

// The extra reference taken here must be the last one left after dispose, so Release returning 0
// shows every other reference was dropped.
TEST(GfxImageCodecObject, DisposeGivesUpImageAndStream) {
    GfxImageCodec codec;
    decode(pngOf(2, 2, [](int, int) { return 0xFFFFFFFFu; }), codec);
    IStream* stream = codec.backingStream();
    ASSERT_NE(stream, nullptr);
    stream->AddRef();
    EXPECT_TRUE(codec.dispose());
    EXPECT_EQ(codec.handle(), nullptr);
    EXPECT_EQ(codec.backingStream(), nullptr);
    EXPECT_EQ(stream->Release(), 0u) << "neither the object nor GDI+ keeps the stream";
}

TEST(GfxImageCodecObject, ALoadGivesUpTheImageAndStreamHeldBefore) {
    GfxImageCodec codec;
    decode(pngOf(2, 2, [](int, int) { return 0xFFFFFFFFu; }), codec);
    IStream* stream = codec.backingStream();
    // Loading from an icon replaces the decoded PNG, and the extra reference must again be the
    // last one.
    stream->AddRef();
    const GfxIcon icon = iconOfEntry(0);
    ASSERT_TRUE(codec.fromIconWithAlpha(icon.handle()));
    EXPECT_EQ(codec.backingStream(), nullptr);
    EXPECT_EQ(stream->Release(), 0u) << "the image read from the stream was disposed of";
    // 16 is entry 0's side, so the codec now holds the icon and not the 2×2 PNG.
    EXPECT_EQ(codec.width(), 16);
}

// Leaving scope runs the destructor, which must drop the image and every reference to the stream
// but the test's.
TEST(GfxImageCodecObject, DestroyingTheObjectGivesUpImageAndStream) {
    IStream* stream = nullptr;
    {
        GfxImageCodec codec;
        decode(pngOf(2, 2, [](int, int) { return 0xFFFFFFFFu; }), codec);
        stream = codec.backingStream();
        stream->AddRef();
    }
    EXPECT_EQ(stream->Release(), 0u);
}

TEST(GfxImageCodecObject, BitmapsComeFromPixelsDibsGraphicsAndGdiBitmaps) {
    std::uint32_t pixels[2 * 2] = {0xFF112233, 0xFF445566, 0xFF778899, 0xFFAABBCC};
    GfxImageCodec scan;
    // A stride of 8 bytes holds two 4-byte pixels per row.
    ASSERT_TRUE(scan.createFromScan0(2, 2, 8, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(pixels)));
    EXPECT_EQ(scan.pixel(1, 1), 0xFFAABBCCu);
    EXPECT_EQ(scan.imageType(), ImageTypeBitmap);
    RectF bounds;
    Unit unit = UnitWorld;
    ASSERT_TRUE(scan.bounds(bounds, unit));
    // bounds reports pixel units for a bitmap, overwriting the UnitWorld preset.
    EXPECT_EQ(unit, UnitPixel);
    EXPECT_EQ(bounds.Width, 2);
    EXPECT_EQ(scan.dimension().Height, 2);

    // A negative height marks a top-down DIB, so pixel (1,0) is the array's second element,
    // 0xFF445566, compared here without its alpha byte.
    BITMAPINFO info = dibHeader32(2, -2);  // top-down
    GfxImageCodec dib;
    ASSERT_TRUE(dib.fromGdiDib(&info, pixels));
    EXPECT_EQ(dib.pixel(1, 0) & 0xFFFFFF, 0x445566u);

    GfxGraphics graphics;
    ASSERT_TRUE(graphics.fromImage(testing_support::solidBitmap(4, 4, 0xFF000000)));
    GfxImageCodec fromGraphics;
    // fromGraphics takes its size, 5×3, from its arguments and not from the 4×4 image behind the
    // graphics.
    ASSERT_TRUE(fromGraphics.fromGraphics(5, 3, graphics));
    EXPECT_EQ(fromGraphics.width(), 5);

    // 0xFFFFFFFF is passed as the colour argument; every pixel is opaque, so 0xFF112233 comes back
    // unchanged through the GDI bitmap.
    const UniqueBitmap gdi = scan.toHBitmap(0xFFFFFFFF);
    ASSERT_TRUE(gdi);
    GfxImageCodec copy;
    ASSERT_TRUE(copy.fromHBitmap(gdi.get()));
    EXPECT_EQ(copy.pixel(0, 0), 0xFF112233u);
    GfxImageCodec gdiplusIcon;
    const GfxIcon icon = iconOfEntry(0);
    EXPECT_TRUE(gdiplusIcon.fromIcon(icon.handle())) << "GDI+'s own conversion";
    EXPECT_EQ(gdiplusIcon.width(), 16);
    // A failed file load leaves no image and records a non-Ok status.
    EXPECT_FALSE(gdiplusIcon.fromFile("no such file.png"));
    EXPECT_NE(gdiplusIcon.lastStatus(), Ok);
    EXPECT_EQ(gdiplusIcon.handle(), nullptr);
}

// ---- Streams ----

TEST(GfxImageCodecStreams, TheBytesOfAStreamAreWhatWasWrittenNotItsMemoryBlock) {
    // Windows may give a stream's memory block more bytes than the stream holds; the
    // fixture makes that so by growing the block behind a five-byte stream.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 5);
    ASSERT_NE(block, nullptr);
    IStream* raw = nullptr;
    ASSERT_EQ(::CreateStreamOnHGlobal(block, TRUE, &raw), S_OK);
    const UniqueStream stream(raw);
    // GlobalReAlloc with GMEM_MOVEABLE may keep the same handle, and the test needs that so the
    // stream sits on the larger block.
    ASSERT_EQ(::GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    ASSERT_EQ(::GlobalSize(block), 4096u);
    STATSTG status{};
    // Stat still reports the stream's own 5-byte size.
    ASSERT_EQ(stream.get()->Stat(&status, STATFLAG_NONAME), S_OK);
    ASSERT_EQ(status.cbSize.QuadPart, 5u);
    // streamToBytes must follow the stream's size, not GlobalSize's 4096.
    EXPECT_EQ(GfxImageCodec::streamToBytes(stream.get()).size(), 5u);
    // A null stream gives an empty result and no error.
    EXPECT_TRUE(GfxImageCodec::streamToBytes(nullptr).empty());
}

TEST(GfxImageCodecStreams, AStreamWithoutMemoryOfItsOwnIsReadFromItsStart) {
    // CountingStream has no global memory block, so streamToBytes has to read it through IStream.
    testing_support::CountingStream stream;
    Bytes bytes(25000);
    // i * 7 cut to a byte repeats every 256 bytes, so a read from a wrong offset compares unequal;
    // e.g. byte 37 holds 259 mod 256 = 3.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    stream.fill(bytes);
    LARGE_INTEGER middle{};
    middle.QuadPart = 1234;
    // The position is left at 1234, and streamToBytes must seek to the start itself to return all
    // 25000 bytes.
    stream.Seek(middle, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(GfxImageCodec::streamToBytes(&stream), bytes);
}

TEST(GfxImageCodecStreams, AStreamFromBytesHoldsACopyOnlyWhenAskedTo) {
    const Bytes bytes = {1, 2, 3, 4};
    const UniqueStream copied = GfxImageCodec::streamFromBytes(bytes, true);
    EXPECT_EQ(GfxImageCodec::streamToBytes(copied.get()), bytes);
    // With copy false the stream is only sized to the bytes, so it reads back as four zeros.
    const UniqueStream sized = GfxImageCodec::streamFromBytes(bytes, false);
    EXPECT_EQ(GfxImageCodec::streamToBytes(sized.get()), Bytes(4, 0));
}

TEST(GfxImageCodecGuids, TextsAndGuidsConvertBothWays) {
    // clsidFromText and guidText round-trip a GUID; text that is not a GUID, even an empty one,
    // gives kNullGuid's text.
    const GUID png = GfxImageCodec::clsidFromText(kPngFormat);
    EXPECT_EQ(GfxImageCodec::guidText(png), kPngFormat);
    EXPECT_EQ(GfxImageCodec::guidText(GfxImageCodec::clsidFromText("no guid")), kNullGuid);
    EXPECT_EQ(GfxImageCodec::guidText(GfxImageCodec::clsidFromText("")), kNullGuid);
}

TEST(GfxImageCodecEncoders, TheListNamesEveryInstalledEncoder) {
    std::vector<GfxCodecInfo> encoders;
    // listEncoders fills the vector and returns its size.
    const std::size_t count = GfxImageCodec::listEncoders(encoders);
    ASSERT_EQ(count, encoders.size());
    ASSERT_GT(count, 0u);
    bool png = false;
    for (const GfxCodecInfo& encoder : encoders) {
        // 38 characters: 32 hex digits, four hyphens and two braces.
        EXPECT_EQ(encoder.clsid.size(), 38u);
        // The signature patterns are stored end to end: signatureCount of them, each signatureSize
        // bytes.
        EXPECT_EQ(encoder.signaturePattern.size(), std::size_t{encoder.signatureCount} * encoder.signatureSize);
        if (encoder.formatId == kPngFormat) {
            png = true;
            EXPECT_EQ(encoder.mimeType, "image/png");
            // findEncoder must return the same CLSID text that the list gives for the PNG encoder.
            EXPECT_EQ(GfxImageCodec::findEncoder(kPngFormat), encoder.clsid);
        }
    }
    EXPECT_TRUE(png);
}

}  // namespace
}  // namespace zorv
