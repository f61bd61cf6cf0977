/*
 * Tests byte-string helpers that treat text as a run of double-byte characters. A separator or
 * pattern may only match where a character begins, never at a trail byte that happens to have the
 * same value. `split` and `replace` are checked through parameterised cases and `find` through
 * direct calls. The constants are two-byte characters whose trail bytes equal `|` or `\`, which is
 * exactly what a plain byte search would match wrongly.
 */
#include "foundation/text/double_byte_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

// Code page 936: "東" is 96 7C, "億" 83 7C, "京" BE A9, "乗" 81 5C.
constexpr const char* kEast = "\x96\x7C";
// Its trail byte equals the bar, so a bar placed right after it looks like two bars to a plain
// byte search.
constexpr const char* kHundredMillion = "\x83\x7C";
constexpr const char* kCapital = "\xBE\xA9";

// One split case: input text, separator and the exact list of pieces expected, empty pieces
// included.
struct SplitCase {
    const char* name;
    std::string text;
    std::string separator;
    std::vector<std::string> pieces;
};

class SplitOnCharacters : public ::testing::TestWithParam<SplitCase> {};

// Comparing the whole vector checks the number of pieces as well as their contents.
TEST_P(SplitOnCharacters, NeverCutsADoubleByteCharacter) {
    EXPECT_EQ(splitOnCharacters(GetParam().text, GetParam().separator), GetParam().pieces);
}

// Two double-byte characters inside a path, the first ending in a bar-valued byte. A plain byte
// split would cut the path at that trail byte.
const std::string kEastCapital = std::string(kEast) + kCapital;

// Trace of `KeyEndingInABarByte`: the bytes are 83 7C then three real bars. Matching starts only
// at character starts, so the separator is taken at bytes 2–3, leaving "|n" as the next piece.
// `Empty` gives one empty piece, and "||" split on "|" gives three empty pieces. A lead byte with
// nothing after it stays in its piece.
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

// One replacement case: text, pattern, replacement and the result expected.
struct ReplaceCase {
    const char* name;
    std::string text;
    std::string from;
    std::string to;
    std::string replaced;
};

class ReplaceOnCharacters : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(ReplaceOnCharacters, ReplacesWholeCharactersOnly) {
    EXPECT_EQ(replaceOnCharacters(GetParam().text, GetParam().from, GetParam().to), GetParam().replaced);
}

// `LeftToRightWithoutOverlap`: "aaa" matches at 0 and scanning resumes after the match, so the
// fourth 'a' cannot start a new match and "aaaa" becomes "ba". Matching is case-sensitive, so
// "ctrl+" leaves "Ctrl+" alone, and an empty pattern changes nothing.
INSTANTIATE_TEST_SUITE_P(Texts, ReplaceOnCharacters, ::testing::Values(
    ReplaceCase{"StoredLineBreaks", "a#br#b#br#", "#br#", "\n", "a\nb\n"},
    ReplaceCase{"UpperCaseIsAnotherText", "a#BR#b", "#br#", "\n", "a#BR#b"},
    // "乗" (81 5C) ends in the byte of "\": only the backslash of its own becomes "/".
    ReplaceCase{"BackslashByteInACharacter", "C:\\x\x81\x5C\\a.png", "\\", "/", "C:/x\x81\x5C/a.png"},
    ReplaceCase{"BarByteInACharacter", std::string(kEast) + "|" + kEast, "|", "/", std::string(kEast) + "/" + kEast},
    ReplaceCase{"LeftToRightWithoutOverlap", "aaaa%46%46", "aaa", "b", "ba%46%46"},
    ReplaceCase{"EscapesOneAfterTheOther", "a%46b%23c%46", "%46", ".", "a.b%23c."},
    ReplaceCase{"ByNothing", "Ctrl+Alt+K", "ctrl+", "", "Ctrl+Alt+K"},
    ReplaceCase{"EmptyPatternReplacesNothing", "abc", "", "x", "abc"},
    ReplaceCase{"EmptyText", "", "a", "b", ""}),
    testing_support::CaseName());

// The bytes are 'a', 96, 7C, '|', 'b'. Byte 2 is a trail byte, so the first bar found is at 3, and
// a search from 4 finds none. In "\x81\x5C" "a", the backslash-valued byte is a trail byte and is
// skipped. A real backslash at index 3 is found.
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
