// The item icons' cache files over a program folder of the test's own.
#include "app/items/icon_cache.h"

#include <gtest/gtest.h>

#include "foundation/system/whole_file.h"
#include "tests/app/items/icon_launcher_fixture.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::folderContents;
using testing_support::pngSize;

// What ensureIconCache answers for a source and whether it made the cache file.
struct SourceCase {
    const char* name;
    std::string source;  // "<program>" stands for the program folder
    bool answer;
    bool cacheFile;
};
class IconCacheSources : public ::testing::TestWithParam<SourceCase> {
protected:
    testing_support::IconLauncher launcher;
};

TEST_P(IconCacheSources, AnswerAndMakeTheFileAsTheirKindAsks) {
    const SourceCase& c = GetParam();
    ASSERT_TRUE(writeWholeFile(launcher.inProgramW(L"tool.exe"), Bytes{'M', 'Z'}));
    std::string source = c.source;
    if (source.starts_with("<program>")) source.replace(0, 9, launcher.appDir());
    const auto before = folderContents(launcher.system.programFolder());
    EXPECT_EQ(ensureIconCache(launcher.globals, "item", source), c.answer);
    const std::optional<Bytes> made = readWholeFile(launcher.inProgramW(L"cache\\icon\\item.png"));
    EXPECT_EQ(made.has_value(), c.cacheFile);
    if (c.cacheFile) {
        EXPECT_EQ(pngSize(*made), std::make_pair(48u, 48u));
    } else if (!c.answer) {
        EXPECT_EQ(folderContents(launcher.system.programFolder()), before) << "not even the cache folder";
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, IconCacheSources, ::testing::Values(
    // A web link without an icon file has no icon of its own: the page shows its default one.
    SourceCase{"WebLinkWithoutAnIconFile", "URL:|", false, false},
    SourceCase{"WebLinkWithoutAnIconFileInSmallLetters", "url:|", false, false},
    SourceCase{"SpecialIconNeedsNoFile", "$computer", true, false},
    SourceCase{"AProgram", "<program>tool.exe", true, true}),
    testing_support::CaseName());

// A temporary file that an earlier write left read-only (a copy of a read-only picture)
// is no reason never to make the item's icon again.
TEST(IconCacheLeftovers, AReadOnlyLeftoverGivesWayToTheExtraction) {
    testing_support::IconLauncher launcher;
    ASSERT_TRUE(writeWholeFile(launcher.inProgramW(L"tool.exe"), Bytes{'M', 'Z'}));
    const std::wstring leftover = launcher.inProgramW(L"cache\\icon\\item.png.tmp");
    ASSERT_TRUE(launcher.scratch.writeFile(L"program\\cache\\icon\\item.png.tmp", "half an icon"));
    ASSERT_TRUE(::SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(ensureIconCache(launcher.globals, "item", launcher.appDir() + "tool.exe"));
    EXPECT_EQ(pngSize(readWholeFile(launcher.inProgramW(L"cache\\icon\\item.png")).value_or(Bytes{})),
              std::make_pair(48u, 48u));
    EXPECT_EQ(::GetFileAttributesW(leftover.c_str()), INVALID_FILE_ATTRIBUTES);
    ::SetFileAttributesW(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace zorv
