/*
 * Checks that splitting and searching code page 936 text match separators only where a character
 * begins, so a trail byte that equals '|' or '\\' never matches. splitOnCharacters returns every
 * piece, empty ones included, and the find functions give npos when nothing matches.
 */
#include "app/config/double_byte_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

// Code page 936: "東" is 96 7C, "億" 83 7C, "京" BE A9, "乗" 81 5C.
constexpr const char* kEast = "\x96\x7C";
constexpr const char* kHundredMillion = "\x83\x7C";
constexpr const char* kCapital = "\xBE\xA9";

struct SplitCase {
    const char* name;
    std::string text;
    std::string separator;
    std::vector<std::string> pieces;
};

class SplitOnCharacters : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitOnCharacters, NeverCutsADoubleByteCharacter) {
    EXPECT_EQ(splitOnCharacters(GetParam().text, GetParam().separator), GetParam().pieces);
}

const std::string kEastCapital = std::string(kEast) + kCapital;

// In KeyEndingInABarByte the first '|' of '|||' is the trail byte of kHundredMillion, so the
// separator is the next two bars and the third stays with n as "|n". A lone lead byte at the end
// is kept as a piece of its own, not dropped.
INSTANTIATE_TEST_SUITE_P(Texts, SplitOnCharacters, ::testing::Values(
    SplitCase{"IconRequest", "k||n||C:\\x" + kEastCapital + "\\a.exe", "||",
              {"k", "n", "C:\\x" + kEastCapital + "\\a.exe"}},
    SplitCase{"NameEndingInABarByte", std::string("k||") + kEast + "||s", "||", {"k", kEast, "s"}},
    SplitCase{"KeyEndingInABarByte", std::string(kHundredMillion) + "|||n||s", "||", {kHundredMillion, "|n", "s"}},
    SplitCase{"SourceAndIconFile", "C:\\x" + kEastCapital + "\\a.exe|C:\\i.ico", "|",
              {"C:\\x" + kEastCapital + "\\a.exe", "C:\\i.ico"}},
    SplitCase{"NoSeparator", kEastCapital, "|", {kEastCapital}},
    SplitCase{"Empty", "", "|", {""}},
    SplitCase{"SeparatorsOnly", "||", "|", {"", "", ""}},
    SplitCase{"LoneLeadByteAtTheEnd", "a|\x96", "|", {"a", "\x96"}}),
    testing_support::CaseName());

// text is 'a', the two bytes of kEast, then '|' at index 3, so the 7C trail at index 2 is skipped.
// From index 4 nothing is left to match, and an empty separator matches nothing. In the last two
// checks the 5C trail of the first character is no backslash, so only the real one at index 3 is
// found.
TEST(FindOnCharacters, FindsSeparatorsOnlyWhereACharacterBegins) {
    const std::string text = std::string("a") + kEast + "|b";
    EXPECT_EQ(findOnCharacters(text, "|"), 3u);
    EXPECT_EQ(findOnCharacters(text, "|", 4), std::string::npos);
    EXPECT_EQ(findOnCharacters(text, ""), std::string::npos);
    EXPECT_EQ(findFirstOfOnCharacters("\x81\x5C" "a", "\\/:"), std::string::npos);
    EXPECT_EQ(findFirstOfOnCharacters("\x81\x5C" "a\\", "\\/:"), 3u);
}

}  // namespace
}  // namespace zorv
