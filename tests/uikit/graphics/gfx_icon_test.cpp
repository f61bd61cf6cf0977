/*
 * Covers GfxIcon, a wrapper around an icon or cursor handle. Icons are built from .ico and .cur
 * bytes, files, module and system resources and images. They are then turned into bitmaps and DIB
 * sections, drawn, and their handles given back. Fixture bytes are patched field by field to show
 * that damaged files and impossible bitmap headers are refused, with CreateIconFromResourceEx
 * calls counted. DestroyLog replaces the destroy functions, so ownership tests can count which
 * handles went back as icons and which as cursors; IconTest clears the log before each test.
 */
#include "uikit/graphics/gfx_icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/counted_icon_maker.h"
#include "tests/support/guarded_bytes.h"
#include "tests/support/ico_fixture.h"
#include "tests/support/import_patch.h"
#include "tests/uikit/graphics/graphics_test_support.h"
#include "uikit/core/window_registry.h"

namespace zorv {
namespace {

using namespace testing_support::ico;
using testing_support::GuardedBytes;

void writeFile(const std::wstring& path, const Bytes& bytes) {
    // CREATE_ALWAYS replaces any file left from an earlier run, and the handle closes when file
    // leaves scope.
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

// The pixels of a 32-bit bottom-up DIB section as top-down 0xAARRGGBB values.
std::vector<std::uint32_t> dibPixels(HBITMAP dib) {
    DIBSECTION section{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section, so any other bitmap gives an
    // empty vector.
    if (::GetObjectW(dib, sizeof section, &section) != sizeof section) return {};
    const int width = section.dsBm.bmWidth;
    const int height = section.dsBm.bmHeight;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    const auto* bits = static_cast<const std::uint32_t*>(section.dsBm.bmBits);
    for (int y = 0; y < height; ++y) {
        // The section is bottom-up, so picture row y is stored as row height - 1 - y; for 48 rows,
        // the top row is copied from stored row 47.
        std::memcpy(&pixels[static_cast<std::size_t>(y) * width], bits + static_cast<std::size_t>(height - 1 - y) * width,
                    static_cast<std::size_t>(width) * 4);
    }
    return pixels;
}

// A test table of destroy calls: records what was destroyed, then destroys it.
struct DestroyLog {
    static inline std::vector<HICON> icons;
    static inline std::vector<HCURSOR> cursors;
    // Each call is logged and then passed on to the real destroy function, so the handle is still
    // freed.
    static BOOL WINAPI destroyIcon(HICON icon) {
        icons.push_back(icon);
        return ::DestroyIcon(icon);
    }
    static BOOL WINAPI destroyCursor(HCURSOR cursor) {
        cursors.push_back(cursor);
        return ::DestroyCursor(cursor);
    }
    static void clear() {
        icons.clear();
        cursors.clear();
    }
};
// GfxIcon objects built with &kLoggedCalls give their handles back through DestroyLog.
const IconReleaseCalls kLoggedCalls{&DestroyLog::destroyIcon, &DestroyLog::destroyCursor};

// A 32 x 32 top-down 32-bit DIB section selected into a memory DC.
class DrawTarget {
public:
    static constexpr int kSize = 32;
    DrawTarget() {
        BITMAPINFO info{};
        // The negative height of -32 makes the section top-down, so bits_[y * 32 + x] is pixel (x,
        // y).
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), kSize, -kSize, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        bitmap_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0));
        // previous_ is selected back in the destructor, which runs before bitmap_ and dc_ are
        // destroyed, so the bitmap is no longer selected into the DC when it is deleted.
        previous_ = ::SelectObject(dc_.get(), bitmap_.get());
    }
    ~DrawTarget() { ::SelectObject(dc_.get(), previous_); }
    HDC dc() const { return dc_.get(); }
    void fill(std::uint32_t colour) { std::fill(bits_, bits_ + kSize * kSize, colour); }
    std::uint32_t pixel(int x, int y) const {
        ::GdiFlush();
        return bits_[y * kSize + x];
    }

private:
    UniqueMemoryDc dc_{::CreateCompatibleDC(nullptr)};
    UniqueBitmap bitmap_;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

class IconTest : public testing::Test {
protected:
    void SetUp() override { DestroyLog::clear(); }
};

// ---- icons from .ico bytes ----

struct IcoCase {
    const char* name;
    int index;
    int width;
    int height;  // of the mask: doubled for a monochrome icon
};

class IcoEntryTest : public testing::TestWithParam<IcoCase> {};

TEST_P(IcoEntryTest, TheEntryOfTheIndexBecomesAnIconOfItsSize) {
    const IcoCase& c = GetParam();
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), c.index));
    EXPECT_TRUE(icon.isIcon());
    EXPECT_EQ(icon.width(), c.width);
    EXPECT_EQ(icon.height(), c.height);
}

INSTANTIATE_TEST_SUITE_P(Entries, IcoEntryTest,
                         testing::Values(IcoCase{"First32BitWithAlpha", 0, 16, 16},
                                         IcoCase{"Second8BitWithMask", 1, 32, 32},
                                         IcoCase{"Third32BitWithAlpha", 2, 48, 48},
                                         IcoCase{"FourthMonochrome", 3, 32, 64}),
                         testing_support::CaseName());

TEST_F(IconTest, AGivenSizeScalesTheImage) {
    GfxIcon icon;
    // The 48-pixel entry is requested at 24 x 24.
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 2, 24, 24));
    EXPECT_EQ(icon.width(), 24);
    EXPECT_EQ(icon.height(), 24);
}

TEST_F(IconTest, ThirtyTwoBitImagesKeepTheirAlpha) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 2));
    IntPair size;
    // Without a given size, toDibSection writes the icon's own size into size.
    UniqueBitmap dib = icon.toDibSection(size);
    ASSERT_TRUE(dib);
    EXPECT_EQ(size, makeIntPair(48, 48));
    const std::vector<std::uint32_t> pixels = dibPixels(dib.get());
    ASSERT_EQ(pixels.size(), 48u * 48u);
    EXPECT_EQ(pixels[0], kOpaqueGreen) << "the top row comes first";
    EXPECT_EQ(pixels[47 * 48], kOpaqueBlue);
    EXPECT_EQ(pixels[47 * 48 + 47], kHalfRedPremultiplied) << "drawn onto nothing: premultiplied";
}

TEST_F(IconTest, EightBitImagesAreMaskedByTheirAndBits) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 1));
    DrawTarget target;
    // The background is kPaletteWhite, so masked-out pixels show it through.
    target.fill(kPaletteWhite);
    ASSERT_TRUE(icon.draw(target.dc(), 0, 0));
    // Masking with 0xFFFFFF compares only the colour bytes and ignores the alpha byte.
    EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFF, kPaletteGreen) << "left half: the palette colour";
    EXPECT_EQ(target.pixel(31, 0) & 0xFFFFFF, kPaletteWhite) << "right half: masked out, the background stays";
}

TEST_F(IconTest, ACursorFileGivesAnIconWithoutItsHotspot) {
    GfxIcon icon;
    // The type word 2 marks a cursor file with a hotspot of 3, 5, yet fromIcoBytes still makes an
    // icon of it.
    ASSERT_TRUE(icon.fromIcoBytes(icoFile({{32, Pixels::alpha32, 3, 5}}, 2)));
    EXPECT_TRUE(icon.isIcon());
    EXPECT_EQ(icon.width(), 32);
}

struct DamageCase {
    const char* name;
    Bytes bytes;
    int index;
};

// Writes an 8-, 16- or 32-bit value over the bytes at `at`.
Bytes patched(Bytes bytes, std::size_t at, std::uint32_t value) {
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
}
Bytes patched8(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}
Bytes patched16(Bytes bytes, std::size_t at, std::uint16_t value) {
    std::memcpy(&bytes[at], &value, 2);
    return bytes;
}

// A one-image file whose image is `image` (its entry's size is the image's).
Bytes fileOfImage(const Bytes& image) {
    // The one-entry file is cut to its 6-byte header and 16-byte entry; the entry keeps pointing
    // at byte 22, where the appended image starts.
    Bytes out = icoFile({{16, Pixels::alpha32}});
    out.resize(6 + 16);
    // The entry's size field is at 6 + 8.
    out = patched(out, 6 + 8, static_cast<std::uint32_t>(image.size()));
    out.insert(out.end(), image.begin(), image.end());
    return out;
}

std::vector<DamageCase> damageCases() {
    const Bytes good = icoFile(kFourImages);
    const Bytes one = icoFile({{16, Pixels::alpha32}});
    const Bytes eightBit = icoFile({{16, Pixels::indexed8}});
    // The file header is 6 bytes, each entry is 16, and in the first entry the image size is at 6
    // + 8 and the image offset at 6 + 12.
    constexpr std::size_t kSizeField = 6 + 8;
    constexpr std::size_t kOffsetField = 6 + 12;
    constexpr std::size_t kImage = 6 + 16;  // where the one image of a one-entry file starts
    const Bytes image = Bytes(one.begin() + kImage, one.end());
    // The eight-byte PNG signature; one damage case keeps only seven of its bytes.
    const Bytes pngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // EntryPastTheEnd stops 8 bytes into the third entry (6 + 32 + 8). CountLargerThanTheDirectory
    // has 22 bytes, room for one entry, but a count of 2. OffsetAndSizeWrapAround: 0xFFFFFFF0 +
    // 0x20 wraps in 32 bits to 0x10, which would seem to lie inside the file. In the image header
    // the width is at +4, the height at +8, the bit count at +14 and the colours used at +32.
    // HeightLargerThanTheImage asks for 34 rows where 16 colour and 16 mask rows exist, and
    // HeightByteChanged adds 256 to the height. The short images have 39 of the 40 header bytes,
    // or 7 of the 8 signature bytes.
    return {
        {"Empty", {}, 0},
        {"ShorterThanTheHeader", Bytes(good.begin(), good.begin() + 5), 0},
        {"NegativeIndex", good, -1},
        {"IndexAtTheCount", good, 4},
        {"EntryPastTheEnd", Bytes(good.begin(), good.begin() + 6 + 16 * 2 + 8), 2},
        {"EntryOneByteShort", Bytes(good.begin(), good.begin() + 6 + 16 - 1), 0},
        {"CountLargerThanTheDirectory", patched(Bytes(one.begin(), one.begin() + 22), 4, 2), 1},
        {"ImageOffsetPastTheEnd", patched(one, kOffsetField, static_cast<std::uint32_t>(one.size() + 1)), 0},
        {"ImageReachesPastTheEnd", patched(one, kSizeField, static_cast<std::uint32_t>(one.size())), 0},
        {"OffsetAndSizeWrapAround", patched(patched(one, kOffsetField, 0xFFFFFFF0u), kSizeField, 0x20), 0},
        {"ZeroSize", patched(one, kSizeField, 0), 0},
        {"NoImageInTheRange", patched(one, 6 + 16, 0x12345678), 0},
        // The image's own header asks for more rows or colours than its entry holds.
        {"HeightLargerThanTheImage", patched(one, kImage + 8, 16 * 2 + 2), 0},
        {"WidthLargerThanTheImage", patched(one, kImage + 4, 17), 0},
        {"HeightByteChanged", patched8(one, kImage + 9, 0x01), 0},
        {"MoreColoursThanThePalette", patched(eightBit, kImage + 32, 257), 0},
        {"ImageOneByteShort", Bytes(one.begin(), one.end() - 1), 0},
        {"ImageOneByteShortOfItsEntry",
         patched(Bytes(one.begin(), one.end() - 1), kSizeField, static_cast<std::uint32_t>(image.size() - 1)), 0},
        // Images too small for the header they must start with.
        {"ImageShorterThanABitmapHeader", fileOfImage(Bytes(image.begin(), image.begin() + 39)), 0},
        {"ImageShorterThanAPngSignature", fileOfImage(Bytes(pngSignature.begin(), pngSignature.begin() + 7)), 0},
        {"HeaderSizeSmallerThanAHeader", patched(one, kImage, 12), 0},
        {"HeaderSizeLargerThanTheImage", patched(one, kImage, static_cast<std::uint32_t>(image.size() + 1)), 0},
        // Type words other than icon (1) and cursor (2).
        {"TypeZero", patched16(one, 2, 0), 0},
        {"TypeThree", patched16(one, 2, 3), 0},
        {"TypeAllBits", patched16(one, 2, 0xFFFF), 0},
    };
}

class IcoDamageTest : public testing::TestWithParam<DamageCase> {};

TEST_P(IcoDamageTest, IsRefusedWithoutReadingPastTheBytesAndLeavesTheWrapperEmpty) {
    GfxIcon icon;
    // The wrapper starts full, so each case also shows that a refusal empties it.
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages)));
    // The loader receives only the range from bytes.view(), which ends exactly where the case's
    // bytes end.
    const GuardedBytes bytes(GetParam().bytes);
    EXPECT_FALSE(icon.fromIcoBytes(bytes.view(), GetParam().index));
    EXPECT_EQ(icon.handle(), nullptr);
    EXPECT_EQ(icon.width(), 0);
}

INSTANTIATE_TEST_SUITE_P(Damage, IcoDamageTest, testing::ValuesIn(damageCases()), testing_support::CaseName());

// Images that end exactly where the bytes end are read whole, and nothing beyond.
class IcoExactTest : public testing::TestWithParam<int> {};

TEST_P(IcoExactTest, AnImageEndingAtTheLastByteIsRead) {
    // Each shape becomes the file's only image, so that image ends at the file's last byte.
    const std::vector<IcoImageShape> shapes = {{16, Pixels::alpha32}, {32, Pixels::indexed8}, {32, Pixels::mono1}};
    const GuardedBytes bytes(icoFile({shapes[static_cast<std::size_t>(GetParam())]}));
    GfxIcon icon;
    EXPECT_TRUE(icon.fromIcoBytes(bytes.view()));
    EXPECT_EQ(icon.width(), shapes[static_cast<std::size_t>(GetParam())].size);
}

INSTANTIATE_TEST_SUITE_P(Shapes, IcoExactTest, testing::Values(0, 1, 2));

// ---- the bitmap header of an image, as both loaders check it ----

enum class Loader { icoBytes, curBytes };

// A one-image icon or cursor file whose 16 x 16 32-bit image has the header's width,
// height (doubled, for the colour and the mask rows) and bit count changed as given.
struct ImageHeader {
    std::optional<std::int32_t> width;
    std::optional<std::int32_t> height;
    std::optional<std::uint16_t> bitCount;
};

Bytes fileWithHeader(const ImageHeader& header, std::uint16_t type) {
    constexpr std::size_t kImage = 6 + 16;
    // A one-image file with a hotspot of 2, 3, whose type word is 1 for an icon file or 2 for a
    // cursor file.
    Bytes file = icoFile({{16, Pixels::alpha32, 2, 3}}, type);
    if (header.width) file = patched(file, kImage + 4, static_cast<std::uint32_t>(*header.width));
    if (header.height) file = patched(file, kImage + 8, static_cast<std::uint32_t>(*header.height));
    if (header.bitCount) file = patched16(file, kImage + 14, *header.bitCount);
    return file;
}

bool load(GfxIcon& icon, Loader loader, ByteView bytes) {
    return loader == Loader::curBytes ? icon.fromCurBytes(bytes) : icon.fromIcoBytes(bytes);
}

struct HeaderCase {
    std::string name;
    ImageHeader header;
    std::uint16_t type;
    Loader loader;
};

// Every header, in an icon file and in a cursor file, through both loaders.
std::vector<HeaderCase> headerCases(const std::vector<std::pair<const char*, ImageHeader>>& headers) {
    std::vector<HeaderCase> cases;
    for (const auto& [name, header] : headers) {
        // Each header gives four cases, two file types times two loaders, named for example
        // WidthZero_CursorFile_CurBytes.
        for (const std::uint16_t type : {std::uint16_t{1}, std::uint16_t{2}}) {
            for (const Loader loader : {Loader::icoBytes, Loader::curBytes}) {
                cases.push_back({std::string(name) + (type == 1 ? "_IconFile" : "_CursorFile") +
                                     (loader == Loader::icoBytes ? "_IcoBytes" : "_CurBytes"),
                                 header, type, loader});
            }
        }
    }
    return cases;
}

using testing_support::CountedIconMaker;
using testing_support::IconFromResourceCall;

class IcoHeaderRefused : public testing::TestWithParam<HeaderCase> {};

TEST_P(IcoHeaderRefused, BeforeTheSystemReadsItAndLeavesTheWrapperEmpty) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages)));
    const GuardedBytes bytes(fileWithHeader(GetParam().header, GetParam().type));
    // The counter is reset before the patch is installed, so only this load is counted.
    CountedIconMaker::calls = 0;
    const testing_support::ImportPatch<IconFromResourceCall> counted("CreateIconFromResourceEx",
                                                                     &CountedIconMaker::call);
    // If the patch were not active, a count of zero would prove nothing.
    ASSERT_TRUE(counted.active());
    EXPECT_FALSE(load(icon, GetParam().loader, bytes.view()));
    EXPECT_EQ(icon.handle(), nullptr);
    EXPECT_EQ(CountedIconMaker::calls, 0) << "the header was handed to the system";
}

// The height in the header counts colour and mask rows together, so HeightOfNoPictureRow's height
// of 1 leaves no whole picture row.
INSTANTIATE_TEST_SUITE_P(
    Headers, IcoHeaderRefused,
    testing::ValuesIn(headerCases({
        // The largest picture a header can describe, 2^31 x 2^30 of 32 bits: its rows
        // come to over 2^63 bytes, counted whole (no product of pointer width holds
        // them) and far more than the image has.
        {"TheLargestPicture", {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min(), 32}},
        // A huge picture of a bit count no bitmap has is refused for its bit count.
        {"HugeRowsOfNoBitCount", {4194304, 1 << 30, 65535}},
        {"BitCountZero", {{}, {}, 0}},
        {"BitCountTwo", {{}, {}, 2}},
        {"BitCountThree", {{}, {}, 3}},
        {"BitCountSixtyFour", {{}, {}, 64}},
        {"BitCountAllBits", {{}, {}, 65535}},
        {"WidthZero", {0, {}, {}}},
        {"HeightZero", {{}, 0, {}}},
        {"HeightOfNoPictureRow", {{}, 1, {}}},
    })),
    testing_support::CaseName());

// The bit counts a bitmap image may have are read, through both loaders (the 32-bit
// image's bytes hold enough for each but 8, whose palette they lack: the 8-bit images
// of the fixture show that one).
class IcoHeaderAccepted : public testing::TestWithParam<HeaderCase> {};

TEST_P(IcoHeaderAccepted, MakesAnImageOfItsSize) {
    GfxIcon icon;
    const GuardedBytes bytes(fileWithHeader(GetParam().header, GetParam().type));
    // Bit counts 1, 4, 16, 24 and 32 load from the same 32-bit image bytes.
    EXPECT_TRUE(load(icon, GetParam().loader, bytes.view()));
    EXPECT_EQ(icon.width(), 16);
}

INSTANTIATE_TEST_SUITE_P(BitCounts, IcoHeaderAccepted,
                         testing::ValuesIn(headerCases({
                             {"One", {{}, {}, 1}},
                             {"Four", {{}, {}, 4}},
                             {"Sixteen", {{}, {}, 16}},
                             {"TwentyFour", {{}, {}, 24}},
                             {"ThirtyTwo", {{}, {}, 32}},
                         })),
                         testing_support::CaseName());

TEST_F(IconTest, APngImageNeedsOnlyItsSignatureAndIsLeftToTheSystem) {
    GfxBitmap picture = testing_support::solidBitmap(16, 16, 0xFF336699);
    // Real PNG bytes from the GDI+ encoder, wrapped by fileOfImage as the file's only image.
    const Bytes png = picture.saveToBytes(kPngFormat);
    ASSERT_FALSE(png.empty());
    const GuardedBytes bytes(fileOfImage(png));
    GfxIcon icon;
    EXPECT_TRUE(icon.fromIcoBytes(bytes.view()));
    EXPECT_EQ(icon.width(), 16);
}

// ---- ownership of the handle ----

TEST_F(IconTest, CopiesShareTheIconAndTheLastOneDestroysItOnce) {
    HICON handle = nullptr;
    {
        GfxIcon icon(&kLoggedCalls);
        ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages)));
        handle = icon.handle();
        {
            GfxIcon copy = icon;
            EXPECT_EQ(copy.handle(), handle);
        }
        // The copy leaving scope destroys nothing, because the original still shares the icon.
        EXPECT_TRUE(DestroyLog::icons.empty());
    }
    // Exactly one destroy happens, and it goes through the icon path.
    EXPECT_EQ(DestroyLog::icons, std::vector<HICON>{handle});
    EXPECT_TRUE(DestroyLog::cursors.empty());
}

TEST_F(IconTest, AHandleWhoseInformationCannotBeReadIsGivenBackAsACursor) {
    // A made-up handle value whose icon information the system cannot give.
    const auto unreadable = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0xDEAD0));
    {
        GfxIcon icon(&kLoggedCalls);
        // setHandle takes the handle over, so the wrapper gives it back when it dies.
        icon.setHandle(unreadable);
    }
    EXPECT_EQ(DestroyLog::cursors, std::vector<HCURSOR>{unreadable});
    EXPECT_TRUE(DestroyLog::icons.empty());
}

TEST_F(IconTest, ACursorIsGivenBackAsACursor) {
    const std::wstring path = L"gfx_icon_test.cur";
    writeFile(path, icoFile({{32, Pixels::alpha32, 3, 5}}, 2));
    HCURSOR handle = nullptr;
    {
        GfxIcon cursor(&kLoggedCalls);
        // Loaded with true, the file becomes a cursor, as isIcon being false and the fixture's
        // hotspot of 3, 5 show.
        ASSERT_TRUE(cursor.loadFileW(path, true));
        handle = cursor.handle();
        EXPECT_FALSE(cursor.isIcon());
        EXPECT_EQ(cursor.hotspot(), makeIntPair(3, 5));
    }
    ::DeleteFileW(path.c_str());
    EXPECT_EQ(DestroyLog::cursors, std::vector<HCURSOR>{handle});
    EXPECT_TRUE(DestroyLog::icons.empty());
}

TEST_F(IconTest, SharedSystemCursorsAndIconsAreNeverDestroyed) {
    const HCURSOR arrow = ::LoadCursorW(nullptr, IDC_ARROW);
    {
        GfxIcon cursor(&kLoggedCalls);
        ASSERT_TRUE(cursor.loadSystemCursor(32512));
        EXPECT_EQ(cursor.handle(), arrow);
        GfxIcon icon(&kLoggedCalls);
        ASSERT_TRUE(icon.loadSystemIcon(32512));
        // Disposing of a shared icon empties the wrapper without any destroy call.
        icon.dispose();
        EXPECT_EQ(icon.handle(), nullptr);
        // Replacing one shared cursor with another destroys neither of them.
        ASSERT_TRUE(cursor.loadSystemCursor(32513)) << "replacing a shared cursor";
    }
    EXPECT_TRUE(DestroyLog::icons.empty());
    EXPECT_TRUE(DestroyLog::cursors.empty());
    ICONINFO info{};
    // GetIconInfo still works on the arrow after the wrappers are gone; the two bitmaps it creates
    // belong to the caller and are deleted here.
    ASSERT_TRUE(::GetIconInfo(arrow, &info));
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

// The kit's module set to user32 for one test: it carries the standard cursors and icons.
class ModuleResourceTest : public IconTest {
protected:
    void SetUp() override {
        IconTest::SetUp();
        // The module is saved here and restored in TearDown, so later tests see the kit's own
        // module again.
        saved_ = moduleInstance();
        setModuleInstance(::GetModuleHandleW(L"user32.dll"));
    }
    void TearDown() override { setModuleInstance(saved_); }

private:
    HINSTANCE saved_ = nullptr;
};

TEST_F(ModuleResourceTest, CursorsAndIconsOfTheKitsModuleAreSharedResources) {
    {
        GfxIcon cursor(&kLoggedCalls);
        ASSERT_TRUE(cursor.loadCursor(32512));
        EXPECT_FALSE(cursor.isIcon());
        GfxIcon icon(&kLoggedCalls);
        ASSERT_TRUE(icon.loadIcon(32512));
        EXPECT_TRUE(icon.isIcon());
        EXPECT_FALSE(icon.loadIcon(1)) << "no such resource";
        // The failed load leaves the wrapper empty, and the icon loaded before it, being shared,
        // is not destroyed.
        EXPECT_EQ(icon.handle(), nullptr);
    }
    EXPECT_TRUE(DestroyLog::icons.empty());
    EXPECT_TRUE(DestroyLog::cursors.empty());
}

TEST_F(IconTest, AnIconTakenOverBySetHandleIsDestroyedWhenReplaced) {
    GfxIcon icon(&kLoggedCalls);
    ASSERT_TRUE(icon.loadSystemCursor(32512));
    // copyHandle gives an owned copy that does not depend on the shared cursor.
    UniqueIcon owned = icon.copyHandle();
    ASSERT_TRUE(owned);
    const HICON handle = owned.get();
    // release hands ownership to the wrapper; the shared cursor being replaced is not destroyed.
    icon.setHandle(owned.release());
    EXPECT_EQ(icon.handle(), handle);
    icon.setHandle(nullptr);
    // Only the taken-over copy is destroyed, and the test accepts either list for it.
    EXPECT_EQ(DestroyLog::icons.size() + DestroyLog::cursors.size(), 1u);
}

TEST_F(IconTest, AFailedLoadDestroysTheIconHeldBefore) {
    GfxIcon icon(&kLoggedCalls);
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages)));
    const HICON old = icon.handle();
    // A failed load still gives back the icon held before.
    EXPECT_FALSE(icon.loadFileW(L"no_such_icon.ico"));
    EXPECT_EQ(icon.handle(), nullptr);
    EXPECT_EQ(DestroyLog::icons, std::vector<HICON>{old});
}

TEST_F(IconTest, IconFilesLoadAtTheirOwnOrAGivenSize) {
    const std::wstring path = L"gfx_icon_test.ico";
    writeFile(path, icoFile({{32, Pixels::alpha32}}));
    GfxIcon icon;
    ASSERT_TRUE(icon.loadFile("gfx_icon_test.ico"));
    EXPECT_EQ(icon.width(), 32);
    // With false and a size of 16 x 16, the 32-pixel icon file loads scaled to 16.
    ASSERT_TRUE(icon.loadFileW(path, false, 16, 16));
    EXPECT_EQ(icon.width(), 16);
    ::DeleteFileW(path.c_str());
}

TEST_F(IconTest, ADuplicateHoldsItsOwnCopy) {
    GfxIcon icon(&kLoggedCalls);
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 2));
    // duplicate makes a new handle of the same size, owned by the copy.
    GfxIcon copy = icon.duplicate();
    ASSERT_NE(copy.handle(), nullptr);
    EXPECT_NE(copy.handle(), icon.handle());
    EXPECT_EQ(copy.width(), 48);
    icon.dispose();
    EXPECT_EQ(copy.width(), 48) << "the copy outlives the original";

    GfxIcon empty;
    EXPECT_EQ(empty.duplicate().handle(), nullptr);
    // An empty wrapper has nothing to copy, so copyHandle returns an empty owner.
    EXPECT_FALSE(empty.copyHandle());
}

TEST_F(IconTest, AnEmptyIconAnswersNeutrally) {
    GfxIcon icon;
    EXPECT_EQ(icon.width(), 0);
    EXPECT_EQ(icon.height(), 0);
    EXPECT_EQ(icon.hotspot(), makeIntPair(0, 0));
    EXPECT_FALSE(icon.isIcon());
    IntPair size = makeIntPair(7, 7);
    // On failure size keeps the caller's 7, 7.
    EXPECT_FALSE(icon.toDibSection(size));
    EXPECT_EQ(size, makeIntPair(7, 7));
    EXPECT_FALSE(icon.draw(nullptr, 0, 0));
}

// ---- drawing ----

TEST_F(IconTest, ABitmapOfAnIconKeepsItsAlphaPremultipliedAndItsTopRowOnTop) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 2));
    IntPair size;
    GfxBitmap bitmap = icon.toBitmap(size);
    EXPECT_EQ(size, makeIntPair(48, 48));
    ASSERT_EQ(bitmap.width(), 48);
    EXPECT_EQ(bitmap.height(), 48);
    EXPECT_EQ(bitmap.pixelFormat(), PixelFormat32bppPARGB);
    const std::vector<std::uint32_t> pixels = testing_support::pixelsOf(bitmap, PixelFormat32bppPARGB);
    ASSERT_EQ(pixels.size(), 48u * 48u);
    EXPECT_EQ(pixels[0], kOpaqueGreen);
    EXPECT_EQ(pixels[47 * 48], kOpaqueBlue);
    EXPECT_EQ(pixels[47 * 48 + 47], kHalfRedPremultiplied);
}

TEST_F(IconTest, ABitmapOfAMonochromeIconHasThePicturesHeightNotTheMasks) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 3));
    ASSERT_EQ(icon.height(), 64) << "the mask holds both halves";
    IntPair size;
    GfxBitmap bitmap = icon.toBitmap(size);
    // The mask height of 64 covers both halves; the picture is 32 x 32.
    EXPECT_EQ(size, makeIntPair(32, 32));
    ASSERT_EQ(bitmap.width(), 32);
    ASSERT_EQ(bitmap.height(), 32);
    const std::vector<std::uint32_t> pixels = testing_support::pixelsOf(bitmap, PixelFormat32bppPARGB);
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu) << "white left half, opaque";
    EXPECT_EQ(pixels[31], 0xFF000000u) << "black right half, opaque";
    EXPECT_EQ(pixels[31 * 32], 0xFFFFFFFFu) << "not stretched: the bottom row is the icon's bottom row";
}

// The 8-bit image: green on the left half, the masked-out right half transparent.
void expectMaskedGreen(GfxBitmap& bitmap, int side) {
    ASSERT_EQ(bitmap.width(), side);
    ASSERT_EQ(bitmap.height(), side);
    const std::vector<std::uint32_t> pixels = testing_support::pixelsOf(bitmap, PixelFormat32bppPARGB);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(side) * side);
    // Only the first and last rows are checked, each at four columns: 0 and side / 2 - 1 must be
    // green, and side / 2 and side - 1 transparent. For side 16 these are columns 0, 7, 8 and 15.
    for (const int y : {0, side - 1}) {
        const std::size_t row = static_cast<std::size_t>(y) * side;
        EXPECT_EQ(pixels[row], 0xFF000000u | kPaletteGreen) << "row " << y << ": opaque where the mask draws";
        EXPECT_EQ(pixels[row + side / 2 - 1], 0xFF000000u | kPaletteGreen) << "row " << y;
        EXPECT_EQ(pixels[row + side / 2], 0u) << "row " << y << ": transparent where it keeps the background";
        EXPECT_EQ(pixels[row + side - 1], 0u) << "row " << y;
    }
}

TEST_F(IconTest, ABitmapOfAnIconWithoutAlphaTakesItsMaskAsAlpha) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 1));
    IntPair size;
    GfxBitmap bitmap = icon.toBitmap(size);
    EXPECT_EQ(size, makeIntPair(32, 32));
    expectMaskedGreen(bitmap, 32);

    IntPair given = makeIntPair(16, 16);
    // With true the size given is used and left unchanged.
    GfxBitmap smaller = icon.toBitmap(given, true);
    EXPECT_EQ(given, makeIntPair(16, 16));
    expectMaskedGreen(smaller, 16);
}

TEST_F(IconTest, ABitmapOfAnIconIsTheBitmapsOwnIconConversion) {
    // Entries 1, 2 and 3 are the 8-bit, 32-bit with alpha, and monochrome images.
    for (const int index : {1, 2, 3}) {
        GfxIcon icon;
        ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), index));
        IntPair size;
        GfxBitmap fromIcon = icon.toBitmap(size);
        GfxBitmap converted;
        ASSERT_TRUE(converted.fromIconWithAlpha(icon.handle()));
        EXPECT_EQ(testing_support::pixelsOf(fromIcon, PixelFormat32bppPARGB),
                  testing_support::pixelsOf(converted, PixelFormat32bppPARGB))
            << "entry " << index;
    }
}

TEST_F(IconTest, ABitmapThatCannotBeMadeIsEmpty) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages)));
    // 65536 x 65536 pixels at 4 bytes each would be 2^34 bytes, and the test expects no bitmap.
    IntPair huge = makeIntPair(1 << 16, 1 << 16);
    EXPECT_EQ(icon.toBitmap(huge, true).handle(), nullptr);
    GfxIcon empty;
    IntPair size;
    EXPECT_EQ(empty.toBitmap(size).handle(), nullptr);
    // An empty icon sets size to 0, 0.
    EXPECT_EQ(size, makeIntPair(0, 0));
}

TEST_F(IconTest, AnIconIsMadeFromAnImage) {
    GfxBitmap bitmap = testing_support::solidBitmap(20, 20, 0xFF336699);
    GfxIcon icon;
    ASSERT_TRUE(icon.fromImage(bitmap));
    EXPECT_TRUE(icon.isIcon());
    EXPECT_EQ(icon.width(), 20);
    EXPECT_FALSE(icon.fromImage(GfxImage())) << "no image, no icon";
    EXPECT_EQ(icon.handle(), nullptr);
}

TEST_F(IconTest, ADibSectionOfAGivenSizeLeavesTheSizeAlone) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile(kFourImages), 2));
    IntPair size = makeIntPair(16, 16);
    // With true the section is made at the given 16 x 16, not at the icon's 48.
    UniqueBitmap dib = icon.toDibSection(size, true);
    ASSERT_TRUE(dib);
    EXPECT_EQ(size, makeIntPair(16, 16));
    BITMAP bitmap{};
    ASSERT_NE(::GetObjectW(dib.get(), sizeof bitmap, &bitmap), 0);
    EXPECT_EQ(bitmap.bmWidth, 16);
    EXPECT_EQ(bitmap.bmHeight, 16);
    EXPECT_EQ(bitmap.bmBitsPixel, 32);

    IntPair huge = makeIntPair(1 << 16, 1 << 16);
    EXPECT_FALSE(icon.toDibSection(huge, true)) << "a section the system cannot make";
}

TEST_F(IconTest, DrawUsesTheIconsOwnOrTheGivenSize) {
    GfxIcon icon;
    ASSERT_TRUE(icon.fromIcoBytes(icoFile({{16, Pixels::alpha32}})));
    DrawTarget target;
    ASSERT_TRUE(icon.draw(target.dc(), 0, 0));
    // The 16-pixel icon covers rows 0 to 15, and row 16 keeps the target's untouched value.
    EXPECT_EQ(target.pixel(0, 15), kOpaqueBlue);
    EXPECT_EQ(target.pixel(0, 16), 0u);

    // Given a size of 20, the icon covers rows 0 to 19.
    ASSERT_TRUE(icon.draw(target.dc(), 0, 0, 20));
    EXPECT_EQ(target.pixel(0, 19), kOpaqueBlue);
    EXPECT_EQ(target.pixel(0, 20), 0u);
}

}  // namespace
}  // namespace zorv
