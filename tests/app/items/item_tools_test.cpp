/*
 * Tests of the item tools on a fixture that gives `globals`, a `scratch` folder and a `system`
 * double, which records the shell-link, file-dialog, icon-dialog and show-in-folder requests made
 * of it and answers the dialogs from fields such as chosenFile and chosenIconFile. The tests cover
 * desktop shortcuts and internet shortcuts with their file names, names refused as devices, icon
 * cache files named by a cache key, choosing a custom icon through the stubbed dialogs, paths
 * turned into the "%mp%" and "%mr%" forms, opening an item's location on a thread, and registering
 * item hot keys. ImportPatch swaps a system routine such as CopyFileW or SetFileAttributesW for a
 * test function for as long as the patch object lives, to play copies stopped part-way and
 * attribute changes refused. Tests that set read-only marks take them off at their end.
 */
#include "app/items/item_tools.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <algorithm>
#include <cctype>

#include "app/items/dropped_files.h"
#include "app/items/icon_cache.h"
#include "app/items/item_launcher.h"
#include "app/items/item_texts.h"
#include "foundation/system/com_scope.h"
#include "foundation/system/whole_file.h"
#include "tests/app/items/icon_launcher_fixture.h"  // GDI+ for the cache files' PNGs, and pngSize
#include "tests/app/items/items_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/ico_fixture.h"
#include "tests/support/import_patch.h"

namespace zorv {
namespace {

using testing_support::CaseName;

// Fixture shared by the tests below, adding a sorted listing of the scratch folder and paths on
// the double's desktop.
class ItemToolsTest : public testing_support::ItemsTest {
protected:
    // Sorted so that two listings taken before and after a call compare equal whatever order the
    // folder gives its names in.
    std::vector<std::wstring> contents() const {
        std::vector<std::wstring> names = testing_support::folderContents(scratch.path());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Plain concatenation: the desktop path is joined to the name with no separator added, as the
    // link paths the tests compare against show.
    std::wstring desktopFile(const std::wstring& name) const { return system.desktopPath() + name; }
};

// What the system's shell-link object reads back from a link file.
struct LinkReadBack {
    std::wstring target, arguments, folder, description;
};

// Each failure returns the fields still empty. The ComScope is declared before the pointers, so it
// is destroyed after them and COM stays initialised while they are released. One buffer serves
// every read, each call overwriting it, and SLGP_RAWPATH asks for the target as stored rather than
// expanded.
LinkReadBack readBackLink(const std::wstring& file) {
    LinkReadBack read;
    ComScope com(COINIT_APARTMENTTHREADED);
    ComPointer<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.put()))) {
        return read;
    }
    ComPointer<IPersistFile> persist;
    if (FAILED(link->QueryInterface(IID_IPersistFile, persist.put())) || FAILED(persist->Load(file.c_str(), STGM_READ))) {
        return read;
    }
    wchar_t text[1024] = {};
    link->GetPath(text, 1024, nullptr, SLGP_RAWPATH);
    read.target = text;
    link->GetArguments(text, 1024);
    read.arguments = text;
    link->GetWorkingDirectory(text, 1024);
    read.folder = text;
    link->GetDescription(text, 1024);
    read.description = text;
    return read;
}

TEST_F(ItemToolsTest, ADesktopShellLinkIsMadeAndReadsBack) {
    // Has the double make a real link file, so the system's shell-link object has one to read
    // back.
    system.realLinks = true;
    const std::string target = scratch.textPathOf(L"program\\Zorv.exe");
    scratch.writeFile(L"program\\Zorv.exe", "MZ");
    // "a/b:c" has separators that cannot be in a file name, so the link becomes "a_b_c.lnk" on the
    // desktop.
    ASSERT_TRUE(createDesktopShortcut(globals, ShortcutKind::ShellLink, "a/b:c", target, "the note", "-x y",
                                      scratch.textPathOf(L"program")));
    const LinkReadBack link = readBackLink(desktopFile(L"a_b_c.lnk"));
    EXPECT_EQ(link.target, textToWide(target));
    EXPECT_EQ(link.arguments, L"-x y");
    EXPECT_EQ(link.folder, scratch.pathOf(L"program"));
    EXPECT_EQ(link.description, L"the note");
    // The file format keeps only normal, maximised and minimised windows: asked for here.
    ASSERT_EQ(system.links().size(), 1u);
    EXPECT_EQ(system.links()[0].showCommand, SW_SHOW);
}

TEST_F(ItemToolsTest, ASecondShortcutOfTheSameNameGetsARandomSuffix) {
    // Both calls ask for the same name; the first takes "tool.lnk".
    ASSERT_TRUE(createDesktopShortcut(globals, ShortcutKind::ShellLink, "tool", "C:\\tool.exe"));
    ASSERT_TRUE(createDesktopShortcut(globals, ShortcutKind::ShellLink, "tool", "C:\\tool.exe"));
    const std::vector<ShellLinkRequest> links = system.links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].linkPath, desktopFile(L"tool.lnk"));
    const std::wstring second = links[1].linkPath;
    // The second name is "tool-" with ten more characters before ".lnk", the same length as
    // "tool-0123456789.lnk", so only its frame is checked.
    ASSERT_EQ(second.size(), desktopFile(L"tool-0123456789.lnk").size());
    EXPECT_EQ(second.substr(0, desktopFile(L"tool-").size()), desktopFile(L"tool-"));
    EXPECT_EQ(second.substr(second.size() - 4), L".lnk");
}

// A page's name that makes a device of the file ("CON.lnk" is the console in every
// folder) is refused: no shortcut, and nothing of the desktop touched.
struct DeviceNameCase {
    // One refused name, in a shell link or an internet shortcut.
    const char* name;
    const char* shortcutName;
    ShortcutKind kind;
};

class DeviceShortcutNames : public ItemToolsTest, public ::testing::WithParamInterface<DeviceNameCase> {};

TEST_P(DeviceShortcutNames, AreRefused) {
    const DeviceNameCase& c = GetParam();
    // An internet shortcut gets a web address and a shell link a program, so only the name can be
    // the reason for refusing.
    const std::string target = c.kind == ShortcutKind::InternetShortcut ? "http://example.com/" : "C:\\tool.exe";
    EXPECT_FALSE(createDesktopShortcut(globals, c.kind, c.shortcutName, target));
    EXPECT_TRUE(system.links().empty());
    // The desktop stays empty, so not even a temporary file is left behind.
    EXPECT_EQ(testing_support::folderContents(system.desktopPath()), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Table, DeviceShortcutNames, ::testing::Values(
    DeviceNameCase{"Console", "CON", ShortcutKind::ShellLink},
    DeviceNameCase{"NullInSmallLetters", "nul", ShortcutKind::ShellLink},
    DeviceNameCase{"SerialPort", "COM1", ShortcutKind::ShellLink},
    DeviceNameCase{"PrinterWithAnExtension", "PRN.txt", ShortcutKind::ShellLink},
    DeviceNameCase{"AuxWithATrailingBlank", "AUX ", ShortcutKind::ShellLink},
    DeviceNameCase{"ConsoleAsAWebLink", "CON", ShortcutKind::InternetShortcut},
    DeviceNameCase{"ParallelPortAsAWebLink", "lpt2", ShortcutKind::InternetShortcut}),
    CaseName{});

// "Console" begins like "CON" and "COM10" like "COM1", yet neither is a device name, so both links
// are made under those names.
TEST_F(ItemToolsTest, ANameThatOnlyBeginsLikeADeviceIsMade) {
    ASSERT_TRUE(createDesktopShortcut(globals, ShortcutKind::ShellLink, "Console", "C:\\tool.exe"));
    ASSERT_TRUE(createDesktopShortcut(globals, ShortcutKind::ShellLink, "COM10", "C:\\tool.exe"));
    const std::vector<ShellLinkRequest> links = system.links();
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].linkPath, desktopFile(L"Console.lnk"));
    EXPECT_EQ(links[1].linkPath, desktopFile(L"COM10.lnk"));
}

TEST_F(ItemToolsTest, ANameKeepsItsChineseCharactersWhoseTrailByteIsABackslash) {
    // "乗" is 81 5C in code page 936; only real separators become "_".
    EXPECT_EQ(shortcutFileName("\x81\x5C|a\\b"), "\x81\x5C_a_b");
    // Star, question mark, quote and both angle brackets each become "_" as well, one for one.
    EXPECT_EQ(shortcutFileName("a*b?c\"d<e>f"), "a_b_c_d_e_f");
}

// The address goes to a ".url" file that reads back through the same INI routines, and with no
// icon given, the IconFile entry reads back empty.
TEST_F(ItemToolsTest, AWebLinkBecomesAnInternetShortcutThatReadsBack) {
    ASSERT_TRUE(createDesktopShortcut(globals, ShortcutKind::InternetShortcut, "site", "http://example.com/"));
    const std::string file = wideToText(desktopFile(L"site.url"));
    EXPECT_EQ(readUrlShortcutTarget(globals, file), "http://example.com/");
    EXPECT_EQ(globals.iniFile->readString(file, "InternetShortcut", "IconFile", "missing"), "");
}

TEST_F(ItemToolsTest, AnInternetShortcutNamedWithoutItsExtensionGetsIt) {
    const std::string file = scratch.textPathOf(L"desktop\\plain");
    // The file is named "plain" with no extension, yet the target is read back from "plain.url".
    ASSERT_TRUE(createUrlShortcut(globals, file, "http://example.com/x", "C:\\i.ico,0"));
    EXPECT_EQ(readUrlShortcutTarget(globals, file + ".url"), "http://example.com/x");
}

struct UrlTextCase {
    const char* name;
    const char* target;
    const char* icon;
};

class UrlControlCharacterTest : public ItemToolsTest, public ::testing::WithParamInterface<UrlTextCase> {};

TEST_P(UrlControlCharacterTest, IsRefusedAndNothingIsWritten) {
    // A line break in an INI value would start a key of its own.
    const UrlTextCase& c = GetParam();
    // A tab is refused as well as the line breaks.
    EXPECT_FALSE(createUrlShortcut(globals, wideToText(desktopFile(L"evil.url")), c.target, c.icon));
    // The page's own way there gives the target only.
    if (*c.icon == '\0') {
        // Only the cases with no icon can go this way, since the desktop shortcut call takes no
        // icon.
        EXPECT_FALSE(createDesktopShortcut(globals, ShortcutKind::InternetShortcut, "evil", c.target));
    }
    EXPECT_EQ(testing_support::folderContents(system.desktopPath()), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(
    Table, UrlControlCharacterTest,
    ::testing::Values(UrlTextCase{"TargetWithCrLf", "http://example.com/\r\nIconFile=C:\\evil.ico", ""},
                      UrlTextCase{"TargetWithLineFeed", "http://example.com/\n[Other]", ""},
                      UrlTextCase{"TargetWithCarriageReturn", "http://example.com/\rIconIndex=9", ""},
                      UrlTextCase{"TargetWithTab", "http://example.com/\tx", ""},
                      UrlTextCase{"IconWithCrLf", "http://example.com/", "C:\\i.ico\r\nURL=http://elsewhere/"}),
    CaseName{});

TEST_F(ItemToolsTest, AnInternetShortcutReplacesAFileOfItsName) {
    // The old file has another section and no target, so reading the new address back shows it was
    // replaced.
    ASSERT_TRUE(scratch.writeFile(L"desktop\\old.url", "[Other]\r\nkey=1\r\n"));
    const std::string file = wideToText(desktopFile(L"old.url"));
    ASSERT_TRUE(createUrlShortcut(globals, file, "http://example.com/new", "C:\\i.ico,0"));
    EXPECT_EQ(readUrlShortcutTarget(globals, file), "http://example.com/new");
}

TEST_F(ItemToolsTest, DeletingAnIconCacheFileRemovesOnlyThatFile) {
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\k1.png", "png"));
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\k2.png", "png"));
    // A key with no cache file ("missing") is asked for as well, and the test only checks the two
    // real files afterwards.
    deleteIconCache(globals, "k1");
    deleteIconCache(globals, "missing");
    // The file reads back empty once it is gone.
    EXPECT_TRUE(scratch.readFile(L"program\\cache\\icon\\k1.png").empty());
    EXPECT_EQ(scratch.readFile(L"program\\cache\\icon\\k2.png").size(), 3u);
}

// One cache key that must be refused before any file or dialog is touched.
struct KeyCase {
    const char* name;
    const char* key;
};

class RefusedKeyTest : public ItemToolsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(RefusedKeyTest, TouchesNoFile) {
    // Files sit inside the cache folder, one level up, two levels up and in a pictures folder, and
    // chosenFile points at a real picture, so only a refused key explains a choice that makes no
    // request.
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\k.png", "png"));
    ASSERT_TRUE(scratch.writeFile(L"program\\victim.png", "png"));
    ASSERT_TRUE(scratch.writeFile(L"victim.png", "png"));
    ASSERT_TRUE(scratch.writeFile(L"pics\\a.jpg", "jpeg"));
    system.chosenFile = scratch.pathOf(L"pics\\a.jpg");
    const std::vector<std::wstring> before = contents();
    EXPECT_FALSE(isSafeCacheKey(GetParam().key));
    deleteIconCache(globals, GetParam().key);
    std::string location = "kept";
    // chooseCustomIcon refuses the key before it opens any dialog, so the location passed in is
    // left as it was.
    EXPECT_FALSE(chooseCustomIcon(globals, GetParam().key, "C:\\a.exe", location));
    EXPECT_EQ(location, "kept");
    EXPECT_TRUE(system.fileRequests().empty());
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(scratch.readFile(L"program\\victim.png").size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Table, RefusedKeyTest,
                         ::testing::Values(KeyCase{"UpTwice", "..\\..\\victim"}, KeyCase{"UpOnce", "..\\..\\program\\victim"},
                                           KeyCase{"Slashes", "../../victim"}, KeyCase{"DotsAlone", ".."},
                                           KeyCase{"Drive", "C:victim"}, KeyCase{"Empty", ""},
                                           // "CON.png" is the console in every folder.
                                           KeyCase{"Device", "CON"}, KeyCase{"DeviceInSmallLetters", "nul"}),
                         CaseName{});

// "乗" (81 5C) ends in the byte of "\": one character, no folder, so a key of its own.
TEST_F(ItemToolsTest, AKeyWhoseCharacterEndsInABackslashByteNamesItsCacheFile) {
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\\u4e57.png", "png"));
    // The key is given in code page 936 bytes while the file was made from the wide character, so
    // removing it shows both name the same cache file.
    deleteIconCache(globals, "\x81\x5C");
    EXPECT_EQ(::GetFileAttributesW(scratch.pathOf(L"program\\cache\\icon\\\u4e57.png").c_str()),
              INVALID_FILE_ATTRIBUTES);
}

// The item tools and the resource server name a key's cache file alike.
TEST_F(ItemToolsTest, TheCacheFileOfAKeyIsTheOneTheResourceServerServes) {
    const std::string& appDir = globals.appState->appDir;
    // The folder ends in a backslash, so the expected name is a plain concatenation.
    ASSERT_EQ(appDir.back(), '\\');
    EXPECT_EQ(iconCacheFile(appDir, "k1"), appDir + "cache\\icon\\k1.png");
}

TEST_F(ItemToolsTest, AChosenPictureIsCopiedUnchangedAsTheCacheFile) {
    // The placeholder makes the cache\icon folder exist before the choice.
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\placeholder", ""));
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\a.JPG", "jpeg bytes"));
    // The filter text uses "|" between its pieces; the request below has each one ended by a NUL
    // and the whole ended by a second NUL, 28 wide characters in all.
    useTexts(R"({"filter":{"customIcon":"Images|*.png;*.jpg|All|*.*"},"tips":{"openFile":"Open"}})");
    system.chosenFile = scratch.pathOf(L"program\\pics\\a.JPG");
    std::string location;
    EXPECT_TRUE(chooseCustomIcon(globals, "k7", "C:\\a.exe", location));
    // The location is the picture's full path with icon index 0.
    EXPECT_EQ(location, scratch.textPathOf(L"program\\pics\\a.JPG") + ",0");
    // The JPEG bytes are copied unchanged under the ".png" cache name.
    EXPECT_EQ(scratch.readFile(L"program\\cache\\icon\\k7.png"), scratch.readFile(L"program\\pics\\a.JPG"));
    const std::vector<OpenFileRequest> requests = system.fileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, std::wstring(L"Images\0*.png;*.jpg\0All\0*.*\0\0", 28));
    EXPECT_EQ(requests[0].title, L"Open");
    EXPECT_EQ(requests[0].initialFolder, textToWide(currentDirectory()));
}

// The system's copy of a picture over the cache file, played as one that a kill or a full
// disk stops part-way: half of the picture reaches the destination, and the copy fails.
BOOL WINAPI copyHalfThenFail(LPCWSTR from, LPCWSTR to, BOOL) {
    const std::optional<Bytes> whole = readWholeFile(from);
    if (whole) writeWholeFile(to, ByteView(whole->data(), whole->size() / 2));
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

TEST_F(ItemToolsTest, APictureCopyStoppedPartWayLeavesTheOldCacheFileWhole) {
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\k7.png", "the old icon"));
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\a.png", "the new picture's bytes"));
    system.chosenFile = scratch.pathOf(L"program\\pics\\a.png");
    std::string location;
    {
        // The patch lasts only to the closing brace, so the second choice below uses the real
        // CopyFileW.
        const testing_support::ImportPatch<decltype(&copyHalfThenFail)> copy("CopyFileW", &copyHalfThenFail);
        ASSERT_TRUE(copy.active());
        EXPECT_FALSE(chooseCustomIcon(globals, "k7", "C:\\a.exe", location));
    }
    const Bytes left = scratch.readFile(L"program\\cache\\icon\\k7.png");
    EXPECT_EQ(std::string(left.begin(), left.end()), "the old icon");
    // No temporary ".tmp" file is left beside the cache file after the failed copy.
    EXPECT_EQ(::GetFileAttributesW(scratch.pathOf(L"program\\cache\\icon\\k7.png.tmp").c_str()),
              INVALID_FILE_ATTRIBUTES);
    // Unhindered, the same choice replaces it.
    EXPECT_TRUE(chooseCustomIcon(globals, "k7", "C:\\a.exe", location));
    EXPECT_EQ(scratch.readFile(L"program\\cache\\icon\\k7.png"), scratch.readFile(L"program\\pics\\a.png"));
}

// A picture marked read-only (from a CD, an archive, a shared folder) is still cached, and
// its cache file takes a later choice: the mark, which a copy keeps, is not the cache
// file's.
TEST_F(ItemToolsTest, AReadOnlyPictureIsCachedAndALaterChoiceReplacesIt) {
    // The placeholder makes the cache folder exist before the first choice.
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\placeholder", ""));
    const std::wstring pictures[] = {scratch.pathOf(L"program\\pics\\a.png"), scratch.pathOf(L"program\\pics\\b.png")};
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\a.png", "the first picture"));
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\b.png", "the second picture"));
    for (const std::wstring& picture : pictures) {
        ASSERT_TRUE(::SetFileAttributesW(picture.c_str(), FILE_ATTRIBUTE_READONLY));
    }
    const std::wstring cache = scratch.pathOf(L"program\\cache\\icon\\k6.png");
    std::string location;
    // Two choices in turn with the same key, so the second must replace the cache file the first
    // one made.
    for (const std::wstring& picture : pictures) {
        system.chosenFile = picture;
        EXPECT_TRUE(chooseCustomIcon(globals, "k6", "C:\\a.exe", location)) << wideToText(picture);
        // A picture that cannot be read compares as empty bytes.
        EXPECT_EQ(scratch.readFile(L"program\\cache\\icon\\k6.png"), readWholeFile(picture).value_or(Bytes{}));
        // Read-only, the copy could not be opened for the flush before it replaces the
        // cache file, nor could a later copy replace it.
        const DWORD attributes = ::GetFileAttributesW(cache.c_str());
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u) << "the cache file is read-only";
        EXPECT_EQ(::GetFileAttributesW((cache + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    }
    // The scratch folder's files go with it.
    for (const std::wstring& file : {pictures[0], pictures[1], cache, cache + L".tmp"}) {
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// The system's copy stopped part-way after it had made its file with the picture's
// read-only mark, as a kill or a full disk leaves it.
BOOL WINAPI copyHalfReadOnlyThenFail(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    // After the half copy the destination is marked read-only, as the picture's own mark would be
    // carried over.
    copyHalfThenFail(from, to, failIfExists);
    ::SetFileAttributesW(to, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    ::SetLastError(ERROR_DISK_FULL);
    return FALSE;
}

// The system refusing every attribute change (a share that grants no write of attributes):
// the copy keeps its read-only mark, and no clean-up can take it off either.
BOOL WINAPI refuseAttributes(LPCWSTR, DWORD) {
    ::SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// What may come before a choice of a read-only picture: each leaves, or may leave, the
// temporary copy read-only beside the cache file, which the system will not delete so.
enum class BeforeTheChoice { ReadOnlyLeftover, AttributeChangeRefused, ReadOnlyCopyStoppedPartWay };

struct LeftoverChoiceCase {
    const char* name;
    BeforeTheChoice before;
};

// Fixture for one case of what comes before the choice; every choice uses the key "k5".
class ChoiceAfterAReadOnlyLeftover : public ItemToolsTest, public ::testing::WithParamInterface<LeftoverChoiceCase> {
protected:
    bool choose() {
        std::string location;
        return chooseCustomIcon(globals, "k5", "C:\\a.exe", location);
    }
    // A choice that fails while the program's calls of the system routine reach `replacement`.
    template <typename Routine>
    void failAChoiceWith(const char* routine, Routine replacement) {
        // The patch ends when this function returns, so the next choose() reaches the real
        // routine.
        const testing_support::ImportPatch<Routine> patch(routine, replacement);
        ASSERT_TRUE(patch.active());
        EXPECT_FALSE(choose());
    }
};

TEST_P(ChoiceAfterAReadOnlyLeftover, ReplacesTheCacheFile) {
    const std::wstring picture = scratch.pathOf(L"program\\pics\\a.png");
    const std::wstring cache = scratch.pathOf(L"program\\cache\\icon\\k5.png");
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\k5.png", "the old icon"));
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\a.png", "the new picture's bytes"));
    // The picture is read-only, so any copy of it made by the system carries the mark.
    ASSERT_TRUE(::SetFileAttributesW(picture.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    system.chosenFile = picture;
    switch (GetParam().before) {
    case BeforeTheChoice::ReadOnlyLeftover:
        // "ReadOnlyLeftover" writes the leftover by hand; the other two cases leave it, or may
        // leave it, through a failed choice.
        ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\k5.png.tmp", "the new pic"));
        ASSERT_TRUE(::SetFileAttributesW((cache + L".tmp").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
        break;
    case BeforeTheChoice::AttributeChangeRefused:
        failAChoiceWith("SetFileAttributesW", &refuseAttributes);
        break;
    case BeforeTheChoice::ReadOnlyCopyStoppedPartWay:
        failAChoiceWith("CopyFileW", &copyHalfReadOnlyThenFail);
        break;
    }
    const Bytes kept = scratch.readFile(L"program\\cache\\icon\\k5.png");
    // Whichever case ran, the old cache file is still whole before the unhindered choice.
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "the old icon");

    // The second choice runs with nothing patched, and must replace the cache file, leave it
    // writable and remove any ".tmp" file.
    EXPECT_TRUE(choose());
    EXPECT_EQ(scratch.readFile(L"program\\cache\\icon\\k5.png"), readWholeFile(picture).value_or(Bytes{}));
    const DWORD attributes = ::GetFileAttributesW(cache.c_str());
    EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u) << "the cache file is read-only";
    EXPECT_EQ(::GetFileAttributesW((cache + L".tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    // The scratch folder's files go with it.
    for (const std::wstring& file : {picture, cache, cache + L".tmp"}) {
        ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// The test names follow the enum values one for one.
INSTANTIATE_TEST_SUITE_P(Table, ChoiceAfterAReadOnlyLeftover, ::testing::Values(
    LeftoverChoiceCase{"ReadOnlyLeftover", BeforeTheChoice::ReadOnlyLeftover},
    LeftoverChoiceCase{"AttributeChangeRefused", BeforeTheChoice::AttributeChangeRefused},
    LeftoverChoiceCase{"ReadOnlyCopyStoppedPartWay", BeforeTheChoice::ReadOnlyCopyStoppedPartWay}),
    CaseName{});

// "東" (96 7C in code page 936) ends in the byte of "|": the filter is cut on characters.
TEST_F(ItemToolsTest, AFilterDescriptionWithABarByteStaysOnePiece) {
    // The description's trail byte equals "|", so a byte-wise cut would split it in two.
    useTexts("{\"filter\":{\"customIcon\":\"\x96\x7C|*.png\"}}");
    std::string location;
    EXPECT_FALSE(chooseCustomIcon(globals, "k7", "C:\\a.exe", location));
    const std::vector<OpenFileRequest> requests = system.fileRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The filter comes out as one character, a NUL, "*.png", a NUL and the closing NUL: 1 + 1 + 5
    // + 1 + 1 = 9 wide characters.
    EXPECT_EQ(requests[0].filter, std::wstring(L"\u6771\0*.png\0\0", 9));
}

TEST_F(ItemToolsTest, WithRelativePathsAPictureIsGivenInTheProgramFolderForm) {
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\placeholder", ""));
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\a.png", "png bytes"));
    // A value of 1 has a picture inside the program folder given in the "%mp%" form.
    globals.settings->priorityRelativePath = 1;
    system.chosenFile = scratch.pathOf(L"program\\pics\\a.png");
    std::string location;
    EXPECT_TRUE(chooseCustomIcon(globals, "k8", "C:\\a.exe", location));
    EXPECT_EQ(location, "%mp%\\pics\\a.png,0");
}

// A chosen icon file is the icon's full path with index 0, even where paths are kept in
// the program folder's form, and its cache file is the icon as a PNG.
struct IconFileCase {
    // One setting of priorityRelativePath for the same icon file.
    const char* name;
    bool relativePaths;
};
class ChosenIconFileTest : public ItemToolsTest, public ::testing::WithParamInterface<IconFileCase> {};

TEST_P(ChosenIconFileTest, IsGivenByItsFullPathAndCachedAsAPng) {
    ASSERT_TRUE(scratch.writeFile(L"program\\cache\\icon\\placeholder", ""));
    ASSERT_TRUE(scratch.writeFile(L"program\\pics\\a.ICO",
                                  testing_support::ico::icoFile({{48, testing_support::ico::Pixels::alpha32}})));
    globals.settings->priorityRelativePath = GetParam().relativePaths ? 1 : 0;
    system.chosenFile = scratch.pathOf(L"program\\pics\\a.ICO");
    std::string location;
    EXPECT_TRUE(chooseCustomIcon(globals, "k9", "C:\\a.exe", location));
    // The full path is given even when priorityRelativePath is 1.
    EXPECT_EQ(location, scratch.textPathOf(L"program\\pics\\a.ICO") + ",0");
    EXPECT_EQ(testing_support::pngSize(scratch.readFile(L"program\\cache\\icon\\k9.png")), std::make_pair(48u, 48u));
    EXPECT_TRUE(system.iconRequests().empty()) << "no icon dialog for an icon file";
}

INSTANTIATE_TEST_SUITE_P(Table, ChosenIconFileTest,
                         ::testing::Values(IconFileCase{"FullPaths", false}, IconFileCase{"RelativePaths", true}),
                         CaseName{});

TEST_F(ItemToolsTest, CancellingTheDialogsAnswersFalse) {
    std::string location = "kept";
    // chosenFile is empty here, so the file dialog is cancelled.
    EXPECT_FALSE(chooseCustomIcon(globals, "k", "C:\\a.exe", location));  // the file dialog
    EXPECT_EQ(location, "kept");
    // With a program file chosen but no icon file set, the icon dialog opens and is cancelled.
    system.chosenFile = L"C:\\windows\\system32\\shell32.dll";
    EXPECT_FALSE(chooseCustomIcon(globals, "k", "C:\\a.exe", location));  // the icon dialog
    // Unlike a cancelled file dialog, a cancelled icon dialog leaves the location empty.
    EXPECT_EQ(location, "");
    const auto asked = system.iconRequests();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, L"C:\\windows\\system32\\shell32.dll");
    // The icon dialog was opened on the chosen file at index 0.
    EXPECT_EQ(asked[0].second, 0);
}

TEST_F(ItemToolsTest, AnIconChosenInAProgramGivesItsFileAndIndex) {
    system.chosenFile = L"C:\\tools\\app.exe";
    system.chosenIconFile = L"C:\\tools\\other.dll";
    system.chosenIconIndex = 3;
    std::string location;
    // Its answer is not checked; only the location it fills in is.
    chooseCustomIcon(globals, "k", "C:\\item.exe", location);  // the extraction's answer is the icon part's
    EXPECT_EQ(location, "C:\\tools\\other.dll,3");
    // pickIconLocation gives the same "file,index" text without a cache key, and an empty text
    // once no icon file is chosen.
    EXPECT_EQ(pickIconLocation(globals, "C:\\item.exe"), "C:\\tools\\other.dll,3");
    system.chosenIconFile.clear();
    EXPECT_EQ(pickIconLocation(globals, "C:\\item.exe"), "");
}

// One path below the scratch folder and the "%mp%" text expected after the program folder, or,
// when programForm is false, the "%mr%" drive form.
struct PathCase {
    const char* name;
    std::wstring below;  // below the scratch folder, whose program folder is "program"
    std::string expectedTail;
    bool programForm;
};

class EnvironmentPathTest : public ItemToolsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(EnvironmentPathTest, ReplacesTheWholeProgramFolderThenItsDrive) {
    std::string path = scratch.textPathOf(GetParam().below);
    // Subtracting 32 turns a small ASCII letter into its capital, so the program folder must match
    // in another case.
    std::transform(path.begin(), path.end(), path.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 32 : c; });
    const std::string result = toEnvironmentPath(globals, path);
    if (GetParam().programForm) {
        EXPECT_EQ(result, "%mp%" + GetParam().expectedTail);
    } else {
        // substr(2) drops the drive letter and colon, which "%mr%" stands for.
        EXPECT_EQ(result, "%mr%" + path.substr(2));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EnvironmentPathTest,
                         ::testing::Values(PathCase{"InsideInCapitals", L"program\\tools\\a.exe", "\\TOOLS\\A.EXE", true},
                                           PathCase{"TheFolderItself", L"program", "", true},
                                           PathCase{"ALongerFolderName", L"program2\\a.exe", "", false},
                                           PathCase{"SameDriveElsewhere", L"other\\a.exe", "", false}),
                         CaseName{});

// A drive other than the program folder's keeps its path unchanged.
TEST_F(ItemToolsTest, AnotherDriveKeepsItsPath) { EXPECT_EQ(toEnvironmentPath(globals, "Q:\\a.exe"), "Q:\\a.exe"); }

// The drive is replaced where it begins a path: a letter and a colon inside a word (an
// address's host and port) are kept, or they would change when the drive does.
TEST_F(ItemToolsTest, TheDrivesLettersInsideAWordAreKept) {
    const std::string program = scratch.textPathOf(L"program");
    // The drive letter in small letters, so it occurs inside the host name "ab?:8080".
    const std::string drive(1, static_cast<char>(std::tolower(static_cast<unsigned char>(program[0]))));
    const std::string address = "http://ab" + drive + ":8080/ -o " + program.substr(0, 2) + "\\out";
    // Only the "X:" that begins the path after "-o " becomes "%mr%"; the letter and colon inside
    // the address stay.
    EXPECT_EQ(toEnvironmentPath(globals, address), "http://ab" + drive + ":8080/ -o %mr%\\out");
}

TEST_F(ItemToolsTest, OpeningAnItemsLocationSelectsItInItsFolder) {
    ASSERT_TRUE(scratch.writeFile(L"docs\\a.txt", "a"));
    ::SetEnvironmentVariableW(L"ZORV_ITEMS", scratch.path().c_str());
    startThreadWithText(globals, &openFileLocation, "%ZORV_ITEMS%\\docs\\a.txt");
    // The location is opened on a thread of its own, so the test waits for the double to see it.
    ASSERT_TRUE(system.waitForFolderThread()) << "the thread showed no folder";
    // A file that does not exist shows no folder, so one request is expected in all.
    openFileLocation(globals, "%ZORV_ITEMS%\\docs\\missing.txt");
    const auto shown = system.shownInFolder();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, scratch.pathOf(L"docs\\a.txt"));
    EXPECT_FALSE(shown[0].second);
}

// A hidden window of the test's thread, for the hot keys.
class HotKeyWindow {
public:
    // A 1 by 1 popup of the STATIC class, never shown, made on the test's thread so hot keys can
    // be registered to it.
    HotKeyWindow() : window_(::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr)) {}
    HotKeyWindow(const HotKeyWindow&) = delete;
    HotKeyWindow& operator=(const HotKeyWindow&) = delete;
    ~HotKeyWindow() { ::DestroyWindow(window_); }
    HWND get() const { return window_; }

private:
    HWND window_;
};

// Key names of the tests. Hot keys belong to the whole desktop and the cases run side by side in
// separate processes, so each case takes keys no other case takes.
int testKeyName(const std::string& name) {
    // Maps the four key names the tests use to virtual keys, and any other name to 0.
    return name == "k" ? 'K' : name == "j" ? 'J' : name == "f9" ? VK_F9 : name == "f10" ? VK_F10 : 0;
}

// All four modifiers at once, a combination no other program is likely to hold.
constexpr UINT kAllModifiers = MOD_WIN | MOD_CONTROL | MOD_SHIFT | MOD_ALT;

// True when another window can take the key, so nobody holds it.
bool keyIsFree(UINT modifiers, UINT key) {
    // Registers the key for a throwaway window under id 7 and frees it at once; a failure means
    // some window already holds it.
    HotKeyWindow other;
    if (!::RegisterHotKey(other.get(), 7, modifiers, key)) return false;
    ::UnregisterHotKey(other.get(), 7);
    return true;
}

TEST_F(ItemToolsTest, ASecondElementWithTheSameKeyTakesItOver) {
    HotKeyWindow panel;
    // Hot keys are registered to the main window, so the panel stands in for it.
    globals.appState->mainWindowHandle = panel.get();
    registerItemHotKeysWith(globals,
                            R"([{"key":"Win+Ctrl+Shift+Alt+K","cid":3,"id":"7"},)"
                            R"({"key":"Ctrl+Alt+","cid":"1","id":"1"},)"
                            R"({"key":"Win+Ctrl+Shift+Alt+F9","cid":"","id":"2"},)"
                            R"({"key":"Win+Ctrl+Shift+Alt+K","cid":"4","id":"8"}])",
                            &testKeyName);
    // The Ctrl+Alt+ entry with no key name and the F9 entry with an empty cid are left out without
    // taking an id, so the kept entries are 101 and 102; the numeric cid 3 comes back as the text
    // "3".
    EXPECT_EQ(globals.itemHotKeys->toJson(),
              R"({"101":{"key":"Win+Ctrl+Shift+Alt+K","cid":"3","id":"7"},)"
              R"("102":{"key":"Win+Ctrl+Shift+Alt+K","cid":"4","id":"8"}})");
    EXPECT_FALSE(keyIsFree(kAllModifiers, 'K'));
    // F9 was left out, so it was never registered.
    EXPECT_TRUE(keyIsFree(kAllModifiers, VK_F9));
    // An empty list frees every key registered before and empties the table.
    registerItemHotKeysWith(globals, "[]", &testKeyName);
    EXPECT_EQ(globals.itemHotKeys->toJson(), "{}");
    EXPECT_TRUE(keyIsFree(kAllModifiers, 'K'));
}

TEST_F(ItemToolsTest, ARefusedKeyUsesItsIdAndIsLeftOut) {
    HotKeyWindow panel;
    HotKeyWindow holder;
    // The holder takes F10 first, so the item's registration of it fails.
    ASSERT_TRUE(::RegisterHotKey(holder.get(), 9, kAllModifiers, VK_F10));
    globals.appState->mainWindowHandle = panel.get();
    registerItemHotKeysWith(globals,
                            R"([{"key":"Win+Ctrl+Shift+Alt+F10","cid":"1","id":"1"},)"
                            R"({"key":"Win+Ctrl+Shift+Alt+J","cid":"2","id":"2"}])",
                            &testKeyName);
    // The refused F10 entry still used the id 101, so J is 102.
    EXPECT_EQ(globals.itemHotKeys->toJson(), R"({"102":{"key":"Win+Ctrl+Shift+Alt+J","cid":"2","id":"2"}})");
    ::UnregisterHotKey(holder.get(), 9);
    // Both the holder's key and the item's are freed so that no key stays held after the test.
    registerItemHotKeysWith(globals, "[]", &testKeyName);
}

}  // namespace
}  // namespace zorv
