/*
 * Table-driven tests of the item text helpers: a case-insensitive search that gives one-based byte
 * positions or -1 and never matches inside a double-byte character, the folder and file name parts
 * of a path, the text between two markers, random fill text, and replacing a whole folder at the
 * front of paths. Each parameterised suite keeps its cases in a struct whose first field is a
 * name, with CaseName{} given as the suite's name generator. The byte strings follow code page
 * 936, so a lead byte and its trail byte form one character.
 */
#include "app/items/item_texts.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::CaseName;

// One search: start and expected are both one-based byte positions, and expected is -1 when the
// pattern is not found at or after start.
struct FindCase {
    const char* name;
    std::string text;
    std::string pattern;
    int start;
    int expected;
};

class FindTextNoCaseTest : public ::testing::TestWithParam<FindCase> {};

// For example "NULL|PC-2" searched for "|pc-2" from 1 gives 5, since "|" is the fifth byte; "null
// null" searched for "NULL" from 2 skips the match at 1 and gives 6.
TEST_P(FindTextNoCaseTest, GivesTheOneBasedPositionOrMinusOne) {
    const FindCase& c = GetParam();
    // In "AfterDoubleByte" the ideograph takes bytes 1 and 2, so "mini" begins at 3; a start of 9
    // past the three bytes of "abc" finds nothing.
    EXPECT_EQ(findTextNoCase(c.text, c.pattern, c.start), c.expected);
}

// "中" is the two bytes D6 D0; "ａ" (full-width a) is A3 E1, whose trail byte is not "a".
// "Ⅺ" (A2 FB) and "Ⅻ" (A2 FC) are capitals whose small letters code page 936 has no code
// for: the position is that of the text as it was given, not of its small letters.
INSTANTIATE_TEST_SUITE_P(Table, FindTextNoCaseTest,
                         ::testing::Values(FindCase{"Capitals", "NULL|PC-2", "|pc-2", 1, 5},
                                           FindCase{"FromStart", "null null", "NULL", 2, 6},
                                           FindCase{"Missing", "admin", "mini", 1, -1},
                                           FindCase{"AfterDoubleByte", "\xD6\xD0mini", "MINI", 1, 3},
                                           FindCase{"NotInsideATrailByte", "\xA3\xE1", "\xE1", 1, -1},
                                           FindCase{"StartPastTheEnd", "abc", "a", 9, -1},
                                           FindCase{"AfterRomanEleven", "\xA2\xFB" "ab", "B", 1, 4},
                                           FindCase{"AfterTwoRomanTwelves", "\xA2\xFC\xA2\xFC" "ab", "B", 1, 6},
                                           FindCase{"AfterRomanElevenFromTheStart", "\xA2\xFB" "abab", "B", 5, 6},
                                           FindCase{"AfterAnIdeographFromTheStart", "\xD6\xD0" "abab", "B", 5, 6}),
                         CaseName{});

// One path: directory is everything up to and including the last backslash, and empty when there
// is none.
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

// The folder and the file are made on disk before the calls; the dotted folder name "v1.2 tools"
// comes back whole, while "app.exe" loses its extension unless the second argument is true.
TEST(FileNameOfTest, KeepsAFoldersWholeNameAndDropsAFilesExtension) {
    testing_support::ScratchFolder scratch{L"names"};
    ASSERT_TRUE(scratch.writeFile(L"v1.2 tools\\app.exe", "x"));
    EXPECT_EQ(fileNameOf(scratch.textPathOf(L"v1.2 tools"), false), "v1.2 tools");
    EXPECT_EQ(fileNameOf(scratch.textPathOf(L"v1.2 tools\\app.exe"), false), "app");
    EXPECT_EQ(fileNameOf(scratch.textPathOf(L"v1.2 tools\\app.exe"), true), "app.exe");
}

// One search between markers: start is a one-based byte position, and ignoreCase applies to both
// markers.
struct BetweenCase {
    const char* name;
    std::string text;
    std::string startMarker;
    std::string endMarker;
    int start;
    bool ignoreCase;
    std::string expected;
};

class TextBetweenTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetweenTest, TakesTheTextUpToTheNextEndMarker) {
    const BetweenCase& c = GetParam();
    // "k=1;k=2;" from 2 skips the "k=" at 1, finds the next at 5 and gives "2" up to the following
    // ";". A missing start or end marker gives an empty result, and an empty start marker matches
    // at the start itself.
    EXPECT_EQ(textBetween(c.text, c.startMarker, c.endMarker, c.start, c.ignoreCase), c.expected);
}

// "乗" is 81 5C: its second byte is a backslash that no search may take for one.
INSTANTIATE_TEST_SUITE_P(
    Table, TextBetweenTest,
    ::testing::Values(BetweenCase{"SecondLabel", "Name : a\r\nX : b\r\n", "X : ", "\r\n", 1, false, "b"},
                      BetweenCase{"NoEndMarker", "Name : a", "Name : ", "\r\n", 1, false, ""},
                      BetweenCase{"NoStartMarker", "a", "b", "c", 1, false, ""},
                      BetweenCase{"FromTheStartPosition", "k=1;k=2;", "k=", ";", 2, false, "2"},
                      BetweenCase{"EmptyStartMarkerIsAtTheStart", "abc;d", "", ";", 1, false, "abc"},
                      BetweenCase{"CaseKeptByDefault", "NAME : a\r\n", "name : ", "\r\n", 1, false, ""},
                      BetweenCase{"StartMarkerInAnyCase", "NAME : a\r\n", "name : ", "\r\n", 1, true, "a"},
                      BetweenCase{"EndMarkerInAnyCase", "<b>x</B>", "<b>", "</b>", 1, true, "x"},
                      BetweenCase{"EndMarkerCaseKept", "<b>x</B>", "<b>", "</b>", 1, false, ""},
                      BetweenCase{"AnyCaseFromTheStartPosition", "K=1;k=2;", "k=", ";", 2, true, "2"},
                      BetweenCase{"AnyCaseAfterDoubleByte", "\xD6\xD0Key=v;", "KEY=", ";", 1, true, "v"},
                      BetweenCase{"NotInsideADoubleByteCharacter", "\x81\x5C\\ab\\", "\\", "\\", 1, false, "ab"},
                      BetweenCase{"AnyCaseNotInsideADoubleByteCharacter", "\x81\x5C\\ab\\", "\\", "\\", 1, true,
                                  "ab"},
                      BetweenCase{"AnyCaseAfterRomanEleven", "\xA2\xFB<A>x</A>", "<a>", "</a>", 1, true, "x"},
                      BetweenCase{"AnyCaseAfterTwoRomanTwelves", "\xA2\xFC\xA2\xFC<A>xy</A>", "<a>", "</a>", 1, true,
                                  "xy"},
                      BetweenCase{"AnyCaseAfterAnIdeograph", "\xD6\xD0<A>x</A>", "<a>", "</a>", 1, true, "x"},
                      BetweenCase{"AnyCaseRomanElevenInTheValue", "<A>\xA2\xFB</A>", "<a>", "</a>", 1, true,
                                  "\xA2\xFB"}),
    CaseName{});

// With no prefix and the default arguments the text is ten characters long; a prefix already
// longer than the length comes back unchanged, and a shorter one is padded up to the length.
TEST(RandomTextTest, FillsUpToTheLengthWithDigitsAndLowerCaseLetters) {
    for (int i = 0; i < 100; ++i) {
        // The empty prefix leaves all ten characters random, so each is checked against the digit
        // and small-letter ranges.
        const std::string text = randomText("");
        ASSERT_EQ(text.size(), 10u);
        for (char c : text) ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) << text;
    }
    EXPECT_EQ(randomText("abcdefghijkl", false, 10), "abcdefghijkl");
    EXPECT_EQ(randomText("ab", false, 4).substr(0, 2), "ab");
    EXPECT_EQ(randomText("ab", false, 4).size(), 4u);
}

// Mixed: capitals as well. A thousand characters of which none is a capital, a digit or
// a small letter would mean that kind is never drawn.
TEST(RandomTextTest, MixedAddsCapitals) {
    // Each flag records whether that kind turned up in any of the random characters drawn over the
    // whole loop.
    bool digit = false, small = false, capital = false;
    for (int i = 0; i < 100; ++i) {
        // The "x" prefix leaves ten random characters of the eleven, which the inner loop checks.
        const std::string text = randomText("x", true, 11);
        ASSERT_EQ(text.size(), 11u);
        ASSERT_EQ(text.front(), 'x');
        for (char c : text.substr(1)) {
            digit = digit || (c >= '0' && c <= '9');
            small = small || (c >= 'a' && c <= 'z');
            capital = capital || (c >= 'A' && c <= 'Z');
            ASSERT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) << text;
        }
    }
    EXPECT_TRUE(digit);
    EXPECT_TRUE(small);
    EXPECT_TRUE(capital);
    // The prefix wins over the length in the mixed form as well.
    EXPECT_EQ(randomText("abcdefghijkl", true, 10), "abcdefghijkl");
}

// One text and the text expected once every whole "C:\Zorv" folder in it has become "%mp%".
struct FolderCase {
    const char* name;
    std::string text;
    std::string expected;
};

class ReplaceFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ReplaceFolderTest, ReplacesOnlyTheWholeFolder) {
    // The folder matches in any case ("c:\ZORV" too) and only where a backslash or the end of the
    // text follows it, so "C:\Zorv2" stays; every occurrence is replaced, and "D:\Zorv" on another
    // drive stays.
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
