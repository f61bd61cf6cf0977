/*
 * Tests listThemes, which takes the program folder with a trailing backslash and returns a JSON
 * array text of the names of files in its skin folder. Only files whose extension is ".less", in
 * any letter case, are listed. A missing skin folder and a folder with no such files both give
 * "[]".
 */
#include "app/config/theme_list.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/json/json_document.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

class ThemeListTest : public ::testing::Test {
protected:
    std::string appDir() const { return scratch.textPath() + "\\"; }

    testing_support::ScratchFolder scratch{L"themes"};
};

TEST_F(ThemeListTest, ListsTheLessFilesOfTheSkinFolderWhateverTheirCase) {
    // Only the first two count. A trailing ".bak", a file named just "less" and a folder named
    // like a theme (along with the file inside it) are all left out.
    for (const wchar_t* name : {L"skin\\Dark.LESS", L"skin\\light.less", L"skin\\dark.less.bak", L"skin\\less",
                                L"skin\\readme.txt", L"skin\\folder.less\\inner.less"}) {
        ASSERT_TRUE(scratch.writeFile(name, "x"));
    }
    JsonDocument themes;
    ASSERT_TRUE(themes.load(listThemes(appDir())));
    std::vector<std::string> names;
    for (int i = 0; i < themes.countAt(); ++i) names.push_back(themes.childAt({}, i).asText());
    // Sorted because the test does not assume the order in which listThemes returns the names.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Dark.LESS", "light.less"}));
}

TEST_F(ThemeListTest, NoThemesAndNoSkinFolderGiveAnEmptyArray) {
    EXPECT_EQ(listThemes(appDir()), "[]");
    ASSERT_TRUE(scratch.writeFile(L"skin\\a.css", "x"));
    EXPECT_EQ(listThemes(appDir()), "[]");
}

TEST_F(ThemeListTest, AChineseThemeNameComesAsCodePage936Text) {
    ASSERT_TRUE(scratch.writeFile(L"skin\\夜.less", "x"));
    EXPECT_EQ(listThemes(appDir()), "[\"\xD2\xB9.less\"]");
}

}  // namespace
}  // namespace zorv
