#include "app/items/item_texts.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::CaseName;

struct FindCase {
    const char* name;
    std::string text;
    std::string pattern;
    int start;
    int expected;
};

class FindTextNoCaseTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextNoCaseTest, GivesTheOneBasedPositionOrMinusOne) {
    const FindCase& c = GetParam();
    EXPECT_EQ(findTextNoCase(c.text, c.pattern, c.start), c.expected);
}

// "中" is the two bytes D6 D0; "ａ" (full-width a) is A3 E1, whose trail byte is not "a".
INSTANTIATE_TEST_SUITE_P(Table, FindTextNoCaseTest,
                         ::testing::Values(FindCase{"Capitals", "NULL|PC-2", "|pc-2", 1, 5},
                                           FindCase{"FromStart", "null null", "NULL", 2, 6},
                                           FindCase{"Missing", "admin", "mini", 1, -1},
                                           FindCase{"AfterDoubleByte", "\xD6\xD0mini", "MINI", 1, 3},
                                           FindCase{"NotInsideATrailByte", "\xA3\xE1", "\xE1", 1, -1},
                                           FindCase{"StartPastTheEnd", "abc", "a", 9, -1}),
                         CaseName{});

struct PathCase {
    const char* name;
    std::string path;
    std::string directory;
};

class DirectoryOfTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DirectoryOfTest, EndsWithTheLastBackslash) { EXPECT_EQ(directoryOf(GetParam().path), GetParam().directory); }

INSTANTIATE_TEST_SUITE_P(Table, DirectoryOfTest,
                         ::testing::Values(PathCase{"BareName", "a.exe", ""},
                                           PathCase{"Folders", "C:\\a\\b\\c.exe", "C:\\a\\b\\"},
                                           PathCase{"Root", "C:\\x", "C:\\"}),
                         CaseName{});

TEST(FileNameOfTest, KeepsAFoldersWholeNameAndDropsAFilesExtension) {
    testing_support::ScratchFolder scratch{L"names"};
    ASSERT_TRUE(scratch.writeFile(L"v1.2 tools\\app.exe", "x"));
    EXPECT_EQ(fileNameOf(scratch.textPathOf(L"v1.2 tools"), false), "v1.2 tools");
    EXPECT_EQ(fileNameOf(scratch.textPathOf(L"v1.2 tools\\app.exe"), false), "app");
    EXPECT_EQ(fileNameOf(scratch.textPathOf(L"v1.2 tools\\app.exe"), true), "app.exe");
}

TEST(TextBetweenTest, TakesTheTextUpToTheNextEndMarker) {
    EXPECT_EQ(textBetween("Name : a\r\nX : b\r\n", "X : ", "\r\n"), "b");
    EXPECT_EQ(textBetween("Name : a", "Name : ", "\r\n"), "");
    EXPECT_EQ(textBetween("a", "b", "c"), "");
}

TEST(RandomTextTest, FillsUpToTheLengthWithDigitsAndLowerCaseLetters) {
    const std::string text = randomText("", 10);
    ASSERT_EQ(text.size(), 10u);
    for (char c : text) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << text;
    EXPECT_EQ(randomText("abcdefghijkl", 10), "abcdefghijkl");
    EXPECT_EQ(randomText("ab", 4).substr(0, 2), "ab");
}

struct FolderCase {
    const char* name;
    std::string text;
    std::string expected;
};

class ReplaceFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ReplaceFolderTest, ReplacesOnlyTheWholeFolder) {
    EXPECT_EQ(replaceFolderNoCase(GetParam().text, "C:\\Zorv", "%mp%"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ReplaceFolderTest,
                         ::testing::Values(FolderCase{"Inside", "c:\\ZORV\\a.exe", "%mp%\\a.exe"},
                                           FolderCase{"Whole", "C:\\Zorv", "%mp%"},
                                           FolderCase{"LongerName", "C:\\Zorv2\\a.exe", "C:\\Zorv2\\a.exe"},
                                           FolderCase{"Twice", "C:\\Zorv\\a;C:\\Zorv\\b", "%mp%\\a;%mp%\\b"},
                                           FolderCase{"Elsewhere", "D:\\Zorv\\a", "D:\\Zorv\\a"}),
                         CaseName{});

}  // namespace
}  // namespace zorv
