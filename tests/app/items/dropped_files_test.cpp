/*
 * Tests importDroppedFilesInto, which takes a drop handle and passes each script it builds to a
 * callback. Each dropped path yields an addIconItem script in drop order, and one configuration
 * save script comes last. Drop handles come from makeDropHandle. Most expected scripts are built
 * with addIconItemScript itself, so the tests check which six values reach it (name, target,
 * arguments, folder, description, icon) more than the script's exact form. Other tests check that
 * a path or save that throws still lets the drop end, and that names outside ASCII or with quotes
 * survive as whole strings.
 */
#include "app/items/dropped_files.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>
#include <new>
#include <thread>

#include "app/config/script_text.h"
#include "app/items/shell_link_reader.h"
#include "tests/app/items/items_fixture.h"
#include "tests/app/items/shell_link_fixture.h"
#include "tests/support/drop_handle.h"

namespace zorv {
namespace {

using testing_support::LinkBuilder;
using testing_support::LinkFixture;
using testing_support::makeDropHandle;

// "表格" in UTF-16 and in code page 936.
constexpr const wchar_t* kWideTable = L"\u8868\u683C";
constexpr const char* kTable936 = "\xB1\xED\xB8\xF1";

// The texts of a script's single-quoted strings, read as the page's script engine reads
// them (on UTF-16, after the view's conversion), escapes undone.
std::vector<std::wstring> quotedStrings(const std::string& script) {
    // The script is converted back to UTF-16 first, so a multi-byte character whose trail byte is
    // a backslash is seen as one character, as the page sees it.
    const std::wstring wide = textToWide(script);
    std::vector<std::wstring> strings;
    // After the inner loop, i rests on the closing quote and this loop's ++i steps past it. A
    // string with no closing quote is still kept, running to the end.
    for (std::size_t i = 0; i < wide.size(); ++i) {
        if (wide[i] != L'\'') continue;
        std::wstring value;
        for (++i; i < wide.size() && wide[i] != L'\''; ++i) {
            // A backslash is dropped and the character after it is taken as it stands. For
            // example, the script text 'it\'s' gives it's.
            if (wide[i] == L'\\' && i + 1 < wide.size()) ++i;
            value += wide[i];
        }
        strings.push_back(value);
    }
    return strings;
}

// The scratch folder holds program\app.exe and a folder whose name has a dot in it, "v1.2 tools",
// for every test.
class DroppedFilesTest : public testing_support::ItemsTest {
protected:
    DroppedFilesTest() {
        scratch.writeFile(L"program\\app.exe", "MZ");
        ::CreateDirectoryW(scratch.pathOf(L"v1.2 tools").c_str(), nullptr);
    }
    std::vector<std::string> import(const std::vector<std::wstring>& names) {
        std::vector<std::string> scripts;
        // Scripts are collected in the order the importer passes them, so indexes in the tests
        // follow drop order.
        importDroppedFilesInto(globals, makeDropHandle(names), [&](const std::string& script) { scripts.push_back(script); });
        return scripts;
    }
    // Gives the scratch path as text, in the form the importer puts in scripts.
    std::string path(const wchar_t* relative) const { return scratch.textPathOf(relative); }
    // Builds a link to app.exe with arguments --fast and no folder, description or icon.
    LinkFixture linkToApp() const {
        LinkFixture link;
        link.basePath = path(L"program\\app.exe");
        link.arguments = L"--fast";
        return link;
    }
};

// The six values go into the script in this order: n, u, p, d, t, ico.
TEST_F(DroppedFilesTest, TheScriptListsTheSixMembersInOrder) {
    EXPECT_EQ(addIconItemScript("a", "b", "c", "d", "e", "f"),
              "javascript:Fn.h.addIconItem({n: 'a',u: 'b',p: 'c',d: 'd',t: 'e',ico: 'f'},true);");
}

TEST_F(DroppedFilesTest, AProgramAndAFolderBecomeItemsAndTheConfigurationIsSavedOnce) {
    const std::vector<std::string> scripts =
        import({scratch.pathOf(L"program\\app.exe"), scratch.pathOf(L"v1.2 tools"), scratch.pathOf(L"program\\app.exe")});
    ASSERT_EQ(scripts.size(), 4u);
    EXPECT_EQ(scripts[0], addIconItemScript("app", path(L"program\\app.exe"), "", "", "", ""));
    // The file's name loses its ".exe", but the folder keeps "v1.2 tools" whole, with its dot.
    EXPECT_EQ(scripts[1], addIconItemScript("v1.2 tools", path(L"v1.2 tools"), "", "", "", ""));
    EXPECT_EQ(scripts[2], scripts[0]);
    EXPECT_EQ(scripts[3], "javascript:saveCfg();");
}

TEST_F(DroppedFilesTest, WithRelativePathsTheTargetIsInTheProgramFolderForm) {
    // With this setting, the target under the program folder is written as %mp%\app.exe rather
    // than as a full path.
    globals.settings->priorityRelativePath = 1;
    const std::vector<std::string> scripts = import({scratch.pathOf(L"program\\app.exe")});
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], addIconItemScript("app", "%mp%\\app.exe", "", "", "", ""));
}

TEST_F(DroppedFilesTest, AnInternetShortcutBecomesAWebLink) {
    scratch.writeFile(L"site.url", "[InternetShortcut]\r\nURL=http://example.com/a?b=1\r\nIconIndex=0\r\n");
    scratch.writeFile(L"icon.url", "[InternetShortcut]\r\nURL=http://example.com/\r\nIconFile=C:\\i.ico\r\nIconIndex=2\r\n");
    // With no URL line this shortcut makes no item, so three files give two items and the save.
    scratch.writeFile(L"empty.url", "[InternetShortcut]\r\nIconIndex=0\r\n");
    const std::vector<std::string> scripts =
        import({scratch.pathOf(L"site.url"), scratch.pathOf(L"icon.url"), scratch.pathOf(L"empty.url")});
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0], addIconItemScript("site", "URL:http://example.com/a?b=1", "", "", "", ""));
    // IconFile and IconIndex are joined as "file,index". With IconIndex alone and no IconFile, the
    // icon stays empty.
    EXPECT_EQ(scripts[1], addIconItemScript("icon", "URL:http://example.com/", "", "", "", "C:\\i.ico,2"));
    EXPECT_EQ(scripts[2], "javascript:saveCfg();");
}

TEST_F(DroppedFilesTest, AShellLinkIntoItsOwnFolderGivesNoFolderAndNoIcon) {
    LinkFixture link;
    link.basePath = path(L"program\\app.exe");
    link.name = L"starts the app";
    link.workingDir = scratch.pathOf(L"program");
    link.arguments = L"--fast";
    link.iconLocation = scratch.pathOf(L"program\\app.exe");
    ASSERT_TRUE(scratch.writeFile(L"app.lnk", LinkBuilder::build(link)));
    // The first link's folder and icon equal the target's own folder and file, so both come out
    // empty. This second link points elsewhere, and both are kept.
    link.iconLocation = L"C:\\other.ico";
    link.iconIndex = 4;
    link.workingDir = L"C:\\elsewhere";
    ASSERT_TRUE(scratch.writeFile(L"other.lnk", LinkBuilder::build(link)));
    const std::vector<std::string> scripts = import({scratch.pathOf(L"app.lnk"), scratch.pathOf(L"other.lnk")});
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0], addIconItemScript("app", path(L"program\\app.exe"), "--fast", "", "starts the app", ""));
    EXPECT_EQ(scripts[1],
              addIconItemScript("other", path(L"program\\app.exe"), "--fast", "C:\\elsewhere", "starts the app",
                                "C:\\other.ico,4"));
}

TEST_F(DroppedFilesTest, AFileLargerThanAShortcutCanHoldIsNoShortcut) {
    // Both begin as the same link; the larger one is never read.
    const Bytes link = LinkBuilder::build(linkToApp());
    // Both files hold the same link bytes and differ only in size, one byte apart at
    // kShellLinkMostBytes. The larger one becomes a plain file item whose target is its own path.
    ASSERT_TRUE(scratch.writeSparseFile(L"fits.lnk", link, kShellLinkMostBytes));
    ASSERT_TRUE(scratch.writeSparseFile(L"big.lnk", link, kShellLinkMostBytes + 1));
    const std::vector<std::string> scripts = import({scratch.pathOf(L"fits.lnk"), scratch.pathOf(L"big.lnk")});
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0], addIconItemScript("fits", path(L"program\\app.exe"), "--fast", "", "", ""));
    EXPECT_EQ(scripts[1], addIconItemScript("big", path(L"big.lnk"), "", "", "", ""));
    EXPECT_EQ(scripts[2], kConfigSaveScript);
}

TEST_F(DroppedFilesTest, APathThatFailsToImportLeavesTheOthersTheSaveAndTheDropsEnd) {
    const std::wstring program = scratch.pathOf(L"program\\app.exe");
    const HDROP drop = makeDropHandle({program, scratch.pathOf(L"v1.2 tools"), program});
    std::vector<std::string> scripts;
    int adds = 0;
    importDroppedFilesInto(globals, drop, [&](const std::string& script) {
        // The second item cannot be made (memory runs out while it is read, say).
        if (script != kConfigSaveScript && ++adds == 2) throw std::bad_alloc();
        scripts.push_back(script);
    });
    ASSERT_EQ(scripts.size(), 3u);
    EXPECT_EQ(scripts[0], addIconItemScript("app", path(L"program\\app.exe"), "", "", "", ""));
    EXPECT_EQ(scripts[1], scripts[0]);
    EXPECT_EQ(scripts[2], kConfigSaveScript);
    // DragFinish freed the drop's memory.
    EXPECT_TRUE(testing_support::dropHandleFreed(drop));
}

TEST_F(DroppedFilesTest, ASaveThatFailsStillEndsTheDrop) {
    const HDROP drop = makeDropHandle({scratch.pathOf(L"program\\app.exe")});
    int scripts = 0;
    importDroppedFilesInto(globals, drop, [&](const std::string& script) {
        ++scripts;
        // The callback runs twice, once for the item and once for the save. The throw from the
        // save does not escape importDroppedFilesInto.
        if (script == kConfigSaveScript) throw std::bad_alloc();
    });
    EXPECT_EQ(scripts, 2);
    EXPECT_TRUE(testing_support::dropHandleFreed(drop));
}

TEST_F(DroppedFilesTest, ALinkTheReaderCannotFollowIsReadByTheSystemsObject) {
    // A link written by the system's shell-link object: whichever reader finds its
    // target, the item is the same.
    system.realLinks = true;
    ShellLinkRequest request;
    request.linkPath = scratch.pathOf(L"system.lnk");
    request.target = scratch.pathOf(L"program\\app.exe");
    request.arguments = L"-x";
    request.description = L"described";
    ASSERT_TRUE(system.createShellLink(request));
    const std::vector<std::string> scripts = import({request.linkPath});
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], addIconItemScript("system", wideToText(request.target), "-x", "", "described", ""));
}

TEST_F(DroppedFilesTest, TheSystemsObjectServesAThreadWithoutComOfItsOwn) {
    system.realLinks = true;
    ShellLinkRequest request;
    request.linkPath = scratch.pathOf(L"nolinkinfo.lnk");
    request.target = scratch.pathOf(L"program\\app.exe");
    ASSERT_TRUE(system.createShellLink(request));
    // Marked as a network link, the reader finds no target; the system's object still
    // finds it through the link's id list.
    Bytes bytes = scratch.readFile(L"nolinkinfo.lnk");
    ASSERT_GT(bytes.size(), 78u);
    ASSERT_EQ(bytes[20] & 3, 3);  // an id list and a LinkInfo
    // The header is 76 bytes, followed by a 2-byte id list size, so the id list starts at 78. For
    // example, a size of 0x0120 (bytes 0x20, 0x01) puts LinkInfo at 78 + 288 = 366.
    const std::size_t linkInfo = 78 + bytes[76] + 256u * bytes[77];
    ASSERT_GT(bytes.size(), linkInfo + 8);
    bytes[linkInfo + 8] = 2;
    ASSERT_TRUE(scratch.writeFile(L"nolinkinfo.lnk", bytes));
    std::vector<std::string> scripts;
    // Runs the import on a new thread, so the system's object is used from a thread that set up no
    // COM of its own.
    std::thread([&] { scripts = import({request.linkPath}); }).join();
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], addIconItemScript("nolinkinfo", wideToText(request.target), "", "", "", ""));
}

TEST_F(DroppedFilesTest, ADamagedLinkFallsBackToItsOwnPath) {
    LinkFixture link;
    link.basePath = "C:\\x.exe";
    // The offset and size point far past the file's end, so the reader must fail without reading
    // out of bounds. The item's target becomes the link file's own path.
    link.basePathOffset = 0xFFFFFFF0;
    link.linkInfoSize = 0xFFFF;
    ASSERT_TRUE(scratch.writeFile(L"broken.lnk", LinkBuilder::build(link)));
    const std::vector<std::string> scripts = import({scratch.pathOf(L"broken.lnk")});
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], addIconItemScript("broken", wideToText(scratch.pathOf(L"broken.lnk")), "", "", "", ""));
}

TEST_F(DroppedFilesTest, AChineseNameReachesThePageAsOneIntactString) {
    const std::wstring file = scratch.pathOf(std::wstring(kWideTable) + L".txt");
    ASSERT_TRUE(scratch.writeFile(std::wstring(kWideTable) + L".txt", "x"));
    const std::vector<std::string> scripts = import({file});
    ASSERT_EQ(scripts.size(), 2u);
    // The name reaches addIconItemScript as code page 936 bytes, and the path as wideToText gives
    // it.
    EXPECT_EQ(scripts[0], addIconItemScript(kTable936, wideToText(file), "", "", "", ""));
    const std::vector<std::wstring> values = quotedStrings(scripts[0]);
    // Six strings means no quote was cut apart or added. Reading them back gives the UTF-16 name
    // again.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], kWideTable);
}

TEST_F(DroppedFilesTest, ANameLongerThanTheOldBufferIsNotCut) {
    const std::wstring folder = scratch.pathOf(std::wstring(200, L'd'));
    ::CreateDirectoryW(folder.c_str(), nullptr);
    // The full path runs past 300 characters, and the 104-character name must arrive whole.
    const std::wstring file = folder + L"\\" + std::wstring(100, L'f') + L".txt";
    const std::vector<std::string> scripts = import({file});
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0], addIconItemScript(std::string(100, 'f') + ".txt", wideToText(file), "", "", "", ""));
}

TEST_F(DroppedFilesTest, ACraftedNameCannotEndItsScriptString) {
    // "乗" is 81 5C in code page 936: its trail byte is a backslash, here before a quote.
    const std::wstring name = L"it's \u4E57' x \u8868.txt";
    ASSERT_TRUE(scratch.writeFile(name, "x"));
    const std::vector<std::string> scripts = import({scratch.pathOf(name)});
    ASSERT_EQ(scripts.size(), 2u);
    const std::vector<std::wstring> values = quotedStrings(scripts[0]);
    // Exactly six values shows that neither the apostrophes nor the backslash trail byte ended a
    // string early.
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0], L"it's \u4E57' x \u8868");
    EXPECT_EQ(values[1], scratch.pathOf(name));
}

}  // namespace
}  // namespace zorv
