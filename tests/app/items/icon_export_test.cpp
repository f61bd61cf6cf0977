// The real program in its icon export mode, started as a child as the resource server
// starts it.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/system/child_process.h"
#include "tests/app/items/icon_launcher_fixture.h"

namespace zorv {
namespace {

using testing_support::pngSize;
using testing_support::ScratchFolder;

std::wstring builtProgram() {
    std::wstring path = L"Z:" + textToWide(ZORV_PROGRAM_PATH, CP_UTF8);
    std::replace(path.begin(), path.end(), L'/', L'\\');
    return path;
}

class IconExportTest : public ::testing::Test {
protected:
    IconExportTest() { copied = ::CopyFileW(builtProgram().c_str(), scratch.pathOf(L"Zorv.exe").c_str(), FALSE) != 0; }
    std::optional<DWORD> exportIcon(const std::string& specification, const std::wstring& output) {
        return runChildAndWait(scratch.pathOf(L"Zorv.exe"), scratch.path(),
                               {L"createCacheIcon", textToWide(specification), output}, 30000);
    }

    ScratchFolder scratch{L"export"};
    bool copied = false;
};

TEST_F(IconExportTest, TheChildWritesThePngOfTheSpecification) {
    ASSERT_TRUE(copied);
    const std::wstring output = scratch.pathOf(L"out folder\\notepad.png");
    ::CreateDirectoryW(scratch.pathOf(L"out folder").c_str(), nullptr);
    EXPECT_EQ(exportIcon("%SystemRoot%\\system32\\notepad.exe", output), 0u);
    EXPECT_EQ(pngSize(scratch.readFile(L"out folder\\notepad.png")), std::make_pair(48u, 48u));
}

// No icon is an empty file and the code 0; the resource server takes an empty file as no icon.
TEST_F(IconExportTest, WithoutAnIconTheChildWritesAnEmptyFileAndEndsWithZero) {
    ASSERT_TRUE(copied);
    const std::wstring output = scratch.pathOf(L"none.png");
    EXPECT_EQ(exportIcon("x|" + scratch.textPathOf(L"missing.png"), output), 0u);
    ASSERT_NE(::GetFileAttributesW(output.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(scratch.readFile(L"none.png"), Bytes{});
}

// A folder path that ends in a backslash reaches the child as it was given.
TEST_F(IconExportTest, ABackslashBeforeTheClosingQuoteReachesTheChildUnchanged) {
    ASSERT_TRUE(copied);
    const std::wstring output = scratch.pathOf(L"folder.png");
    EXPECT_EQ(exportIcon(scratch.textPath() + "\\", output), 0u);
    EXPECT_EQ(pngSize(scratch.readFile(L"folder.png")), std::make_pair(48u, 48u));
}

}  // namespace
}  // namespace zorv
