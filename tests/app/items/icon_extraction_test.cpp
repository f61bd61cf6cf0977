// Icons of real files under the system's shell, as 48-pixel PNG images with alpha.
#include "app/items/icon_spec.h"
#include "app/bridge/resource_server.h"
#include "foundation/system/com_scope.h"
#include "foundation/system/unique_handle.h"

#include <gtest/gtest.h>

#include <commctrl.h>
#include <commoncontrols.h>
#include <objbase.h>
#include <shlobj.h>

#include <thread>

#include "tests/app/items/icon_launcher_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/ico_fixture.h"
#include "tests/support/launcher_system.h"
#include "tests/support/png_fixture.h"
#include "uikit/graphics/gfx_image.h"
#include "uikit/graphics/gfx_image_codec.h"

namespace zorv {
namespace {

using testing_support::pngSize;
using testing_support::ScratchFolder;

// The PNG decoded; its pixels read as straight ARGB.
class DecodedPng {
public:
    explicit DecodedPng(const Bytes& png) { loaded_ = image_.fromBytes(png); }
    bool loaded() const { return loaded_; }
    std::uint32_t pixel(int x, int y) {
        Gdiplus::ARGB colour = 0;
        Gdiplus::DllExports::GdipBitmapGetPixel(static_cast<Gdiplus::GpBitmap*>(image_.handle()), x, y, &colour);
        return colour;
    }
    // How many pixels have alpha 0 and how many alpha 255.
    std::pair<int, int> clearAndOpaque() {
        int clear = 0, opaque = 0;
        for (int y = 0; y < image_.height(); ++y) {
            for (int x = 0; x < image_.width(); ++x) {
                const std::uint32_t alpha = pixel(x, y) >> 24;
                clear += alpha == 0;
                opaque += alpha == 255;
            }
        }
        return {clear, opaque};
    }

private:
    GfxImageCodec image_;
    bool loaded_ = false;
};

class IconExtractionTest : public ::testing::Test {
protected:
    IconExtractionTest() {
        ::CreateDirectoryW(scratch.pathOf(L"folder").c_str(), nullptr);
        scratch.writeFile(L"icon48.ico", testing_support::ico::icoFile({{48, testing_support::ico::Pixels::alpha32}}));
        scratch.writeFile(L"several.ico", testing_support::ico::icoFile(testing_support::ico::kFourImages));
        scratch.writeFile(L"picture.png", png);
        ShellLinkRequest link;
        link.linkPath = scratch.pathOf(L"notepad.lnk");
        link.target = L"C:\\windows\\system32\\notepad.exe";
        linkMade = realSystemCalls().createShellLink(link);
    }
    std::string path(const std::wstring& relative) const { return scratch.textPathOf(relative); }

    ScratchFolder scratch;
    const Bytes png =
        testing_support::pngFile(3, 2, {0x80FF0000, 0xFF00FF00, 0x00000000, 0xFF0000FF, 0x40FFFFFF, 0xFF000000});
    bool linkMade = false;
};

TEST_F(IconExtractionTest, ShellIconsOfFilesFoldersAndShortcutsAre48PixelPngsWithAlpha) {
    ASSERT_TRUE(linkMade);
    const std::string sources[] = {
        "%SystemRoot%\\system32\\notepad.exe",  // a program with icons of several sizes
        "C:\\windows\\system32\\winecfg.exe,0",
        path(L"notepad.lnk"),
        path(L"folder"),
        path(L"picture.png"),  // an image without a bar: the shell's icon of the file
        "x|" + path(L"icon48.ico"),  // an icon file: the shell's icon of that file
        "x|" + path(L"several.ico"),
        "C:\\|%SystemRoot%\\System32\\shell32.dll,15",
    };
    for (const std::string& source : sources) {
        const Bytes icon = iconSpecToPngIn(scratch.textPath() + "\\", source);
        EXPECT_EQ(pngSize(icon), std::make_pair(48u, 48u)) << source;
        DecodedPng decoded(icon);
        ASSERT_TRUE(decoded.loaded()) << source;
        const auto [clear, opaque] = decoded.clearAndOpaque();
        EXPECT_GT(clear, 0) << source;   // the corners around the picture
        EXPECT_GT(opaque, 0) << source;  // the picture itself
        EXPECT_NE(icon, png) << source;
    }
}

struct ImageFileCase {
    const char* name;
    std::string iconFile;  // below the scratch folder
};

class ImageIconFile : public IconExtractionTest, public ::testing::WithParamInterface<ImageFileCase> {};

TEST_P(ImageIconFile, ComesBackUnchanged) {
    const std::string file = path(textToWide(GetParam().iconFile));
    ASSERT_TRUE(writeWholeFile(textToWide(file), png));
    EXPECT_EQ(iconSpecToPngIn(scratch.textPath() + "\\", "C:\\whatever.exe|" + file), png);
}

INSTANTIATE_TEST_SUITE_P(Extensions, ImageIconFile, ::testing::Values(
    ImageFileCase{"Png", "a.png"}, ImageFileCase{"PngInCapitals", "b.PNG"}, ImageFileCase{"Jpg", "c.jpg"},
    ImageFileCase{"Jpeg", "d.JPEG"}, ImageFileCase{"Bmp", "e.bmp"}),
    testing_support::CaseName());

TEST_F(IconExtractionTest, AnImageAboveTheChildsLimitIsRefusedByItsRealSize) {
    // Sparse: on disk both are a few bytes, which is not what counts.
    ASSERT_TRUE(scratch.writeSparseFile(L"huge.png", png, kChildExportThreshold + 1));
    ASSERT_TRUE(scratch.writeSparseFile(L"largest.png", png, kChildExportThreshold));
    EXPECT_TRUE(iconSpecToPngIn(scratch.textPath() + "\\", "x|" + path(L"huge.png")).empty());
    EXPECT_EQ(iconSpecToPngIn(scratch.textPath() + "\\", "x|" + path(L"largest.png")).size(), kChildExportThreshold);
}

TEST_F(IconExtractionTest, TheProgramFolderIsTheOneOfTheProgramsPathHoweverLong) {
    // The export child's "%mp%": the folder of the program path that the system calls give,
    // here one longer than MAX_PATH.
    std::wstring folder = L"long";
    while (scratch.pathOf(folder).size() <= MAX_PATH + 20) folder += L"\\" + std::wstring(50, L'f');
    const testing_support::LauncherSystem system(scratch, folder);
    ASSERT_TRUE(scratch.writeFile(folder + L"\\picture.png", png));
    EXPECT_EQ(iconSpecToPng(system, "x|%mp%\\picture.png"), png);
}

TEST_F(IconExtractionTest, AMissingImageFileGivesNoBytes) {
    EXPECT_TRUE(iconSpecToPngIn(scratch.textPath() + "\\", "x|" + path(L"missing.png")).empty());
}

TEST_F(IconExtractionTest, TheIconFileIsFoundThroughTheProgramFolderMacro) {
    EXPECT_EQ(iconSpecToPngIn(scratch.textPath() + "\\", "x|%mp%\\picture.png"), png);
    EXPECT_EQ(iconSpecToPngIn(scratch.textPath() + "\\", "x|.\\picture.png"), png);
}

TEST_F(IconExtractionTest, AnIndexThatCannotBeExtractedGivesTheDriveIcon) {
    const std::string appDir = scratch.textPath() + "\\";
    const Bytes drive = iconSpecToPngIn(appDir, "C:\\");
    ASSERT_FALSE(drive.empty());
    EXPECT_EQ(iconSpecToPngIn(appDir, "C:\\|%SystemRoot%\\System32\\shell32.dll,99999"), drive);
}

// An icon file that is a program asked for at index 0, or an icon file, gives the shell's
// own icon of that file; any other icon file is extracted at its index. "plain.exe" has no
// icons of its own: extracted, it gives none, and the location's icon (the drive's) serves.
struct IconFileRuleCase {
    const char* name;
    std::string iconFile;  // after "C:\|", below the scratch folder
    std::string shellIconOf;  // the file whose shell icon is expected; empty: the drive's
};
class IconFileRule : public IconExtractionTest, public ::testing::WithParamInterface<IconFileRuleCase> {};

TEST_P(IconFileRule, TakesTheShellsIconOfTheFileOrExtractsIt) {
    ASSERT_TRUE(scratch.writeFile(L"plain.exe", "MZ"));
    const std::string appDir = scratch.textPath() + "\\";
    const Bytes drive = iconSpecToPngIn(appDir, "C:\\");
    ASSERT_FALSE(drive.empty());
    Bytes expected = drive;
    if (!GetParam().shellIconOf.empty()) {
        expected = iconSpecToPngIn(appDir, path(textToWide(GetParam().shellIconOf)));
        ASSERT_NE(expected, drive) << "the file's icon must differ from the drive's";
    }
    EXPECT_EQ(iconSpecToPngIn(appDir, "C:\\|" + path(textToWide(GetParam().iconFile))), expected);
}

INSTANTIATE_TEST_SUITE_P(Specifications, IconFileRule, ::testing::Values(
    IconFileRuleCase{"ProgramAtIndexZero", "plain.exe,0", "plain.exe"},
    IconFileRuleCase{"ProgramAtIndexZeroInCapitals", "PLAIN.EXE,0", "plain.exe"},
    IconFileRuleCase{"ProgramAtAnotherIndex", "plain.exe,1", ""},
    IconFileRuleCase{"IconFileAtAnyIndex", "icon48.ico,2", "icon48.ico"}),
    testing_support::CaseName());

// The first icon of the shell's extra-large image list, as the extraction makes a PNG of
// an icon; empty when there is no list.
Bytes firstSystemListIconPng() {
    const ComScope com(COINIT_APARTMENTTHREADED);
    IID interfaceId{};
    if (FAILED(::CLSIDFromString(L"{46EB5926-582E-4017-9FDF-E8998DAA0950}", &interfaceId))) return {};
    IImageList* list = nullptr;
    if (FAILED(::SHGetImageList(SHIL_EXTRALARGE, interfaceId, reinterpret_cast<void**>(&list)))) return {};
    HICON icon = nullptr;
    if (FAILED(list->GetIcon(0, ILD_NORMAL, &icon))) icon = nullptr;
    list->Release();
    const UniqueIcon held(icon);
    GfxImageCodec image;
    if (!held || !image.fromIconWithAlpha(held.get())) return {};
    return image.saveToBytes(kPngFormat);
}

TEST_F(IconExtractionTest, TwoBarsGiveTheSystemListsFirstIcon) {
    const std::string appDir = scratch.textPath() + "\\";
    const Bytes first = iconSpecToPngIn(appDir, "a|b|c");
    EXPECT_EQ(pngSize(first), std::make_pair(48u, 48u));
    const Bytes listed = firstSystemListIconPng();
    ASSERT_FALSE(listed.empty());
    EXPECT_EQ(first, listed);
    // Not an icon that any of the paths would have given.
    EXPECT_NE(first, iconSpecToPngIn(appDir, "C:\\"));
    EXPECT_NE(first, iconSpecToPngIn(appDir, path(L"folder")));
}

// Each special item's icon is the 48-pixel PNG of its SHELL32.dll icon, the bytes the
// extraction gives for that specification.
TEST_F(IconExtractionTest, TheSpecialIconsAreMadeForEveryItem) {
    const std::string appDir = scratch.textPath() + "\\";
    SpecialIconSet icons;
    icons.setMaker([&](const std::string& specification) { return iconSpecToPngIn(appDir, specification); });
    const std::pair<const char*, const char*> items[] = {
        {"$computer", "15"}, {"$recycle", "31"}, {"$controls", "21"}, {"$connections", "88"},
        {"$network", "17"},  {"$printers", "16"}, {"$startup", "45"}, {"$altstartup", "45"},
    };
    for (const auto& [name, index] : items) {
        const std::optional<SpecialIcon> icon = specialIconOfName(name);
        ASSERT_TRUE(icon) << name;
        EXPECT_EQ(pngSize(icons.png(*icon)), std::make_pair(48u, 48u)) << name;
        EXPECT_EQ(icons.png(*icon),
                  iconSpecToPngIn(appDir, std::string("C:\\|%SystemRoot%\\System32\\SHELL32.dll,") + index))
            << name;
    }
    EXPECT_FALSE(specialIconOfName("$Computer"));
}

// COM is given back only where the extraction's own initialisation took: a thread whose
// COM runs in the other mode keeps its initialisation.
TEST(IconComScope, AnExtractionLeavesTheThreadsOwnComAlone) {
    for (const DWORD mode : {DWORD{COINIT_MULTITHREADED}, DWORD{COINIT_APARTMENTTHREADED}}) {
        HRESULT again = E_FAIL;
        bool made = false;
        std::thread([&] {
            if (FAILED(::CoInitializeEx(nullptr, mode))) return;
            made = !iconSpecToPngIn("C:\\", "C:\\windows\\system32\\notepad.exe").empty();
            again = ::CoInitializeEx(nullptr, mode);  // S_FALSE while the first still holds
            if (SUCCEEDED(again)) ::CoUninitialize();
            ::CoUninitialize();
        }).join();
        EXPECT_TRUE(made) << mode;
        EXPECT_EQ(again, S_FALSE) << mode;
    }
}

// The scope the child's start uses (multithreaded) on a thread that is single-threaded,
// and the other way round: the thread's own initialisation survives the scope.
TEST(IconComScope, AScopeInTheOtherModeGivesNothingBack) {
    const std::pair<DWORD, DWORD> modes[] = {{COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED},
                                             {COINIT_MULTITHREADED, COINIT_APARTMENTTHREADED}};
    for (const auto& [own, scoped] : modes) {
        HRESULT inside = S_OK, again = E_FAIL;
        std::thread([&] {
            if (FAILED(::CoInitializeEx(nullptr, own))) return;
            {
                const ComScope scope(scoped);
                inside = scope.result();
            }
            again = ::CoInitializeEx(nullptr, own);
            if (SUCCEEDED(again)) ::CoUninitialize();
            ::CoUninitialize();
        }).join();
        EXPECT_EQ(inside, RPC_E_CHANGED_MODE) << own;
        EXPECT_EQ(again, S_FALSE) << own;
    }
}

}  // namespace
}  // namespace zorv
