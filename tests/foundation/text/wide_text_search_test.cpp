/*
 * Tests `WideText`, a UTF-16 text kept in a heap record that holds a unit length and a byte
 * capacity. The tests cover searching, replacing a range, replacing every occurrence, cutting,
 * trimming, reading a number and splitting. Most operations take their argument in three forms:
 * wide units, a narrow text made with `wideToText`, or another `WideText`. The tests run each form
 * on the same case and expect the same answer. After any change, `hasZeroTail` requires room for
 * the terminator and zeros in every unit past the length. A text with no record must give neutral
 * answers and stay without one.
 */
#include "foundation/text/wide_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "tests/foundation/text/wide_text_checks.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::capacityOf;
using testing_support::hasZeroTail;
using testing_support::wideTextOf;

// ---------------------------------------------------------------- searching

enum class Direction { Forward, Backward };

// One search case, run in every pattern form; `expected` is the unit index of the match or -1.
struct SearchCase {
    const char* name;
    std::wstring text;
    std::wstring pattern;
    Direction direction;
    std::optional<int> from;  // the start (forward) or the end (backward); the default when empty
    bool ignoreCase;
    int expected;
};

class WideTextSearch : public testing::TestWithParam<SearchCase> {
protected:
    // All three ways of giving the pattern must agree.
    void expectEveryKind(const WideText& text, const SearchCase& c) {
        const WideText pattern = wideTextOf(c.pattern);
        const std::string patternText = wideToText(c.pattern);
        if (c.direction == Direction::Forward) {
            // A forward search gets an explicit 0 when no start is given. A backward search passes
            // the optional through, so the method's own default end is what is being tested.
            const int start = c.from.value_or(0);
            EXPECT_EQ(text.findWideBytes(c.pattern, start, c.ignoreCase), c.expected);
            EXPECT_EQ(text.findText(patternText, start, c.ignoreCase), c.expected);
            EXPECT_EQ(text.findBuffer(pattern, start, c.ignoreCase), c.expected);
        } else {
            EXPECT_EQ(text.findLastWideBytes(c.pattern, c.from, c.ignoreCase), c.expected);
            EXPECT_EQ(text.findLastText(patternText, c.from, c.ignoreCase), c.expected);
            EXPECT_EQ(text.findLastBuffer(pattern, c.from, c.ignoreCase), c.expected);
        }
    }
};

// The final check shows that searching leaves the content unchanged.
TEST_P(WideTextSearch, FindsTheOccurrenceThePositionsAllow) {
    const auto& c = GetParam();
    const WideText text = wideTextOf(c.text);
    expectEveryKind(text, c);
    EXPECT_EQ(text.toWideBytes(), c.text);
}

// Short names keep the case tables readable.
constexpr auto F = Direction::Forward;
constexpr auto B = Direction::Backward;
constexpr std::optional<int> kDefault;

// The start is the first position a match may begin at: start 1 finds 1, and start 2 skips it and
// finds 4. From 5 only one unit remains for a two-unit pattern. A start at or past the length, a
// negative start, and an empty pattern all give -1.
INSTANTIATE_TEST_SUITE_P(Forward, WideTextSearch, testing::Values(
    SearchCase{"FromTheStart", L"xyzxyz", L"yz", F, kDefault, false, 1},
    SearchCase{"AtOrAfterTheStart", L"xyzxyz", L"yz", F, 1, false, 1},
    SearchCase{"PastTheFirst", L"xyzxyz", L"yz", F, 2, false, 4},
    SearchCase{"NoneLeft", L"xyzxyz", L"yz", F, 5, false, -1},
    SearchCase{"StartAtTheLength", L"xyzxyz", L"yz", F, 6, false, -1},
    SearchCase{"StartPastTheEnd", L"xyzxyz", L"yz", F, 7, false, -1},
    SearchCase{"NegativeStart", L"xyzxyz", L"yz", F, -1, false, -1},
    SearchCase{"CaseCounts", L"xyzxyz", L"YZ", F, kDefault, false, -1},
    SearchCase{"CaseIgnored", L"xyzxyz", L"YZ", F, kDefault, true, 1},
    SearchCase{"CaseIgnoredPastTheFirst", L"xyzXYZ", L"yz", F, 2, true, 4},
    SearchCase{"FullWidthCaseIgnored", L"\uFF41\uFF42", L"\uFF22", F, kDefault, true, 1},
    SearchCase{"Chinese", L"\u4E2D\u6587\u4E2D\u6587", L"\u6587", F, 2, false, 3},
    SearchCase{"ChineseCaseIgnored", L"a\u4E2D\u6587", L"\u4E2D\u6587", F, kDefault, true, 1},
    SearchCase{"WholeText", L"abc", L"abc", F, kDefault, false, 0},
    SearchCase{"PatternLongerThanText", L"ab", L"abc", F, kDefault, true, -1},
    SearchCase{"EmptyPattern", L"abc", L"", F, kDefault, false, -1},
    SearchCase{"EmptyText", L"", L"a", F, kDefault, true, -1}),
    testing_support::CaseName());

// The end limits where a match may begin: the match must begin strictly before the end. For
// "xyzxyz" and "yz", the matches begin at 1 and 4. End 5 still finds 4, end 4 finds 1, and end 1
// finds none. An end past the length or a negative end gives -1. With overlapping matches in
// "aaa", the rightmost start, 1, wins.
INSTANTIATE_TEST_SUITE_P(Backward, WideTextSearch, testing::Values(
    SearchCase{"ToTheEnd", L"xyzxyz", L"yz", B, kDefault, false, 4},
    SearchCase{"EndAtTheLength", L"xyzxyz", L"yz", B, 6, false, 4},
    SearchCase{"StartsBeforeTheEnd", L"xyzxyz", L"yz", B, 5, false, 4},
    SearchCase{"EndAtTheLastStart", L"xyzxyz", L"yz", B, 4, false, 1},
    SearchCase{"EndAtTheFirstStart", L"xyzxyz", L"yz", B, 1, false, -1},
    SearchCase{"EndZero", L"xyzxyz", L"yz", B, 0, false, -1},
    SearchCase{"EndPastTheEnd", L"xyzxyz", L"yz", B, 7, false, -1},
    SearchCase{"NegativeEnd", L"xyzxyz", L"yz", B, -1, false, -1},
    SearchCase{"CaseCounts", L"xyzxyz", L"YZ", B, kDefault, false, -1},
    SearchCase{"CaseIgnored", L"xyzxyz", L"YZ", B, kDefault, true, 4},
    SearchCase{"CaseIgnoredBeforeTheEnd", L"xYzxyz", L"yz", B, 4, true, 1},
    SearchCase{"CaseIgnoredEndZero", L"xyz", L"x", B, 0, true, -1},
    SearchCase{"OverlappingOccurrences", L"aaa", L"aa", B, kDefault, false, 1},
    SearchCase{"OverlappingCaseIgnored", L"aAa", L"aa", B, kDefault, true, 1},
    SearchCase{"Chinese", L"\u4E2D\u6587\u4E2D\u6587", L"\u4E2D", B, kDefault, false, 2},
    SearchCase{"ChineseBeforeTheEnd", L"\u4E2D\u6587\u4E2D\u6587", L"\u4E2D", B, 2, true, 0},
    SearchCase{"EmptyPattern", L"abc", L"", B, kDefault, true, -1}),
    testing_support::CaseName());

// The text becomes "abc\0bc" while keeping length 6. A forward search from 2 stops at the zero
// unit and finds nothing. A backward search finds only the match before the zero, at 1, not the
// one at 4.
TEST(WideTextSearchEnds, StopAtAZeroUnitInside) {
    WideText text = wideTextOf(L"abcabc");
    text.setCharAt(3, L'\0');
    EXPECT_EQ(text.findWideBytes(L"bc", 2), -1);
    EXPECT_EQ(text.findWideBytes(L"BC", 2, true), -1);
    EXPECT_EQ(text.findLastWideBytes(L"bc"), 1);
    EXPECT_EQ(text.findLastWideBytes(L"BC", {}, true), 1);
}

// ---------------------------------------------------------------- replacing a range

struct RangeCase {
    // One range case; the start, count and replacement are applied to a fresh "uvwxyz".
    const char* name;
    int start;
    int count;
    std::wstring replacement;
    bool replaced;
    std::wstring expected;  // from "uvwxyz"
};

class WideTextReplaceRange : public testing::TestWithParam<RangeCase> {};

// Each form gets its own copy, so the results cannot affect one another.
TEST_P(WideTextReplaceRange, ReplacesTheUnitsInsideTheText) {
    const auto& c = GetParam();
    WideText byWide = wideTextOf(L"uvwxyz");
    WideText byText = wideTextOf(L"uvwxyz");
    WideText byBuffer = wideTextOf(L"uvwxyz");
    EXPECT_EQ(byWide.replaceRangeWideBytes(c.start, c.count, c.replacement), c.replaced);
    EXPECT_EQ(byText.replaceRangeText(c.start, c.count, wideToText(c.replacement)), c.replaced);
    EXPECT_EQ(byBuffer.replaceRangeBuffer(c.start, c.count, wideTextOf(c.replacement)), c.replaced);
    for (const WideText* text : {&byWide, &byText, &byBuffer}) {
        EXPECT_EQ(text->toWideBytes(), c.expected);
        EXPECT_TRUE(hasZeroTail(*text)) << "the units a shorter text leaves are cleared";
    }
}

// A count past the end, a negative count, or INT_MAX all mean "through the end", so start 1 with
// "Q" gives "uQ". A start equal to the length appends. A start past the length or a negative start
// is refused, returns false and leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextReplaceRange, testing::Values(
    RangeCase{"ShorterReplacement", 1, 3, L"Q", true, L"uQyz"},
    RangeCase{"CountPastTheEnd", 1, 99, L"Q", true, L"uQ"},
    RangeCase{"NegativeCount", 1, -1, L"Q", true, L"uQ"},
    RangeCase{"LargestCount", 1, INT_MAX, L"Q", true, L"uQ"},
    RangeCase{"LongerReplacement", 2, 1, L"\u4E2D\u6587\u4E2D\u6587", true, L"uv\u4E2D\u6587\u4E2D\u6587xyz"},
    RangeCase{"NothingDeletes", 0, 2, L"", true, L"wxyz"},
    RangeCase{"CountZeroInserts", 3, 0, L"-", true, L"uvw-xyz"},
    RangeCase{"AtTheLengthAppends", 6, 2, L"!", true, L"uvwxyz!"},
    RangeCase{"StartPastTheEnd", 7, 1, L"!", false, L"uvwxyz"},
    RangeCase{"NegativeStart", -1, 1, L"!", false, L"uvwxyz"},
    RangeCase{"SmallestStart", INT_MIN, 1, L"!", false, L"uvwxyz"}),
    testing_support::CaseName());

// Inserting the text's own content at 2 gives "ab" + "abcd" + "cd". This requires the replacement
// to be read before the buffer is changed.
TEST(WideTextReplaceRangeSelf, ReplacesWithItsOwnContent) {
    WideText text = wideTextOf(L"abcd");
    EXPECT_TRUE(text.replaceRangeBuffer(2, 0, text));
    EXPECT_EQ(text.toWideBytes(), L"ababcdcd");
    EXPECT_TRUE(hasZeroTail(text));
}

// ---------------------------------------------------------------- replacing occurrences

struct ReplaceAllCase {
    // One replace-all case. A count of 0 means every occurrence, and `replaced` is false when
    // nothing is replaced.
    const char* name;
    std::wstring text;
    std::wstring pattern;
    std::wstring replacement;
    int start;
    int count;
    std::optional<bool> ignoreCase;  // the default when empty
    bool replaced;
    std::wstring expected;
};

class WideTextReplaceAll : public testing::TestWithParam<ReplaceAllCase> {};

// Kind 0 uses wide units, 1 narrow text, and anything else a buffer. When no case flag is given,
// the first two call the overload without the flag so its default is exercised. The buffer form
// always gets `value_or(true)`, which matches the default the cases expect.
bool replaceAllWith(WideText& text, int kind, const ReplaceAllCase& c) {
    const bool ignoreCase = c.ignoreCase.value_or(true);
    switch (kind) {
        case 0:
            return c.ignoreCase ? text.replaceAllWideBytes(c.pattern, c.replacement, c.start, c.count, ignoreCase)
                                : text.replaceAllWideBytes(c.pattern, c.replacement, c.start, c.count);
        case 1:
            return c.ignoreCase ? text.replaceAllText(wideToText(c.pattern), wideToText(c.replacement), c.start,
                                                      c.count, ignoreCase)
                                : text.replaceAllText(wideToText(c.pattern), wideToText(c.replacement), c.start,
                                                      c.count);
        default:
            return text.replaceAllBuffer(wideTextOf(c.pattern), wideTextOf(c.replacement), c.start, c.count,
                                         ignoreCase);
    }
}

// A fresh text for each kind, so one form's result cannot carry into the next.
TEST_P(WideTextReplaceAll, ReplacesOccurrencesLeftToRight) {
    const auto& c = GetParam();
    for (int kind = 0; kind < 3; ++kind) {
        WideText text = wideTextOf(c.text);
        EXPECT_EQ(replaceAllWith(text, kind, c), c.replaced) << "kind " << kind;
        EXPECT_EQ(text.toWideBytes(), c.expected) << "kind " << kind;
        EXPECT_TRUE(hasZeroTail(text)) << "kind " << kind;
    }
}

constexpr std::optional<bool> kDefaultCase;

// In "aaa" with "aa", the match at 0 is replaced and the search resumes after it, so the last 'a'
// stays: "ba". A count limits how many are replaced, and a count above the number of occurrences
// replaces them all. A start at or past the length, a negative start, a negative count or an empty
// pattern returns false and leaves the text unchanged.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextReplaceAll, testing::Values(
    ReplaceAllCase{"SearchGoesOnAfterTheReplaced", L"aaa", L"aa", L"b", 0, 0, kDefaultCase, true, L"ba"},
    ReplaceAllCase{"EveryOccurrence", L"a.a", L"a", L"xyz", 0, 0, kDefaultCase, true, L"xyz.xyz"},
    ReplaceAllCase{"FirstOnly", L"a.a", L"a", L"xyz", 0, 1, kDefaultCase, true, L"xyz.a"},
    ReplaceAllCase{"CountLargerThanOccurrences", L"a.a", L"a", L"b", 0, 5, kDefaultCase, true, L"b.b"},
    ReplaceAllCase{"CaseIgnoredByDefault", L"Aa", L"a", L"b", 0, 0, kDefaultCase, true, L"bb"},
    ReplaceAllCase{"CaseCountsWhenAsked", L"Aa", L"a", L"b", 0, 0, false, true, L"Ab"},
    ReplaceAllCase{"FromTheStart", L"a.a.a", L"a", L"b", 2, 0, kDefaultCase, true, L"a.b.b"},
    ReplaceAllCase{"Deleting", L"a-b-c", L"-", L"", 0, 0, kDefaultCase, true, L"abc"},
    ReplaceAllCase{"Chinese", L"\u4E2D\u6587\u548C\u4E2D\u6587", L"\u4E2D\u6587", L"\u6C49\u5B57\u5B57", 0, 0,
                   kDefaultCase, true, L"\u6C49\u5B57\u5B57\u548C\u6C49\u5B57\u5B57"},
    ReplaceAllCase{"AtTheEnd", L"abc", L"c", L"CC", 0, 0, false, true, L"abCC"},
    ReplaceAllCase{"NoOccurrence", L"abc", L"x", L"y", 0, 0, kDefaultCase, false, L"abc"},
    ReplaceAllCase{"NoneAfterTheStart", L"abc", L"a", L"y", 1, 0, kDefaultCase, false, L"abc"},
    ReplaceAllCase{"StartAtTheLength", L"abc", L"c", L"y", 3, 0, kDefaultCase, false, L"abc"},
    ReplaceAllCase{"StartPastTheEnd", L"abc", L"c", L"y", 4, 0, kDefaultCase, false, L"abc"},
    ReplaceAllCase{"NegativeStart", L"abc", L"c", L"y", -1, 0, kDefaultCase, false, L"abc"},
    ReplaceAllCase{"NegativeCount", L"abc", L"c", L"y", 0, -1, kDefaultCase, false, L"abc"},
    ReplaceAllCase{"EmptyPattern", L"abc", L"", L"y", 0, 0, kDefaultCase, false, L"abc"}),
    testing_support::CaseName());

// "a.a" has 3 units: 2*3 + 2 = 8 bytes for the old text and terminator. Each of the two matches
// grows by 2 units, 4 bytes, for 8 more: 16. Shrinking "xyz.xyz" (7 units) then gives 2*7 + 2,
// again 16.
TEST(WideTextReplaceAllBuffer, IsSizedForTheOldTextAndTheLongerReplacements) {
    WideText text = wideTextOf(L"a.a");
    ASSERT_TRUE(text.replaceAllWideBytes(L"a", L"xyz"));
    EXPECT_EQ(capacityOf(text), 2u * 3 + 2 + 2 * 2 * 2);
    ASSERT_TRUE(text.replaceAllWideBytes(L"xyz", L"b"));
    EXPECT_EQ(capacityOf(text), 2u * 7 + 2) << "a shorter replacement adds nothing";
}

// Using the text as both pattern and replacement leaves "ab". Replacing "b" with the text's
// content before the change turns "ab" into "aab".
TEST(WideTextReplaceAllSelf, UsesItsOwnContentAsPatternAndReplacement) {
    WideText text = wideTextOf(L"ab");
    EXPECT_TRUE(text.replaceAllBuffer(text, text));
    EXPECT_EQ(text.toWideBytes(), L"ab");
    const WideText pattern = wideTextOf(L"b");
    EXPECT_TRUE(text.replaceAllBuffer(pattern, text));
    EXPECT_EQ(text.toWideBytes(), L"aab");
}

// ---------------------------------------------------------------- cutting

enum class Cut { Mid, Left, Right };

struct CutCase {
    const char* name;
    Cut cut;
    int first;   // mid's start, or the count of left and right
    int second;  // mid's count
    bool hasRecord;
    std::wstring expected;  // from "uvwxyz"
};

class WideTextCut : public testing::TestWithParam<CutCase> {};

// The part must own a record separate from the source's, and the source must be unchanged.
TEST_P(WideTextCut, GivesANewTextOfTheUnitsInside) {
    const auto& c = GetParam();
    const WideText text = wideTextOf(L"uvwxyz");
    const WideText part = c.cut == Cut::Mid    ? text.mid(c.first, c.second)
                          : c.cut == Cut::Left ? text.left(c.first)
                                               : text.right(c.first);
    EXPECT_EQ(part.record() != nullptr, c.hasRecord);
    EXPECT_NE(part.record(), text.record());
    EXPECT_EQ(part.toWideBytes(), c.expected);
    EXPECT_TRUE(hasZeroTail(part));
    EXPECT_EQ(text.toWideBytes(), L"uvwxyz");
}

// A mid cut starting at the length gives an empty text that still has a record. A start past the
// end or a negative value gives no record at all. Left and right take at most the whole text, even
// for INT_MAX, and `right(0)` gives an empty text with a record.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextCut, testing::Values(
    CutCase{"MidInside", Cut::Mid, 1, 3, true, L"vwx"},
    CutCase{"MidCountPastTheEnd", Cut::Mid, 2, 10, true, L"wxyz"},
    CutCase{"MidLargestCount", Cut::Mid, 2, INT_MAX, true, L"wxyz"},
    CutCase{"MidCountZero", Cut::Mid, 2, 0, true, L""},
    CutCase{"MidAtTheLength", Cut::Mid, 6, 1, true, L""},
    CutCase{"MidStartPastTheEnd", Cut::Mid, 7, 1, false, L""},
    CutCase{"MidNegativeStart", Cut::Mid, -1, 2, false, L""},
    CutCase{"MidNegativeCount", Cut::Mid, 0, -1, false, L""},
    CutCase{"Left", Cut::Left, 2, 0, true, L"uv"},
    CutCase{"LeftPastTheEnd", Cut::Left, 99, 0, true, L"uvwxyz"},
    CutCase{"LeftNegative", Cut::Left, -1, 0, false, L""},
    CutCase{"Right", Cut::Right, 2, 0, true, L"yz"},
    CutCase{"RightZero", Cut::Right, 0, 0, true, L""},
    CutCase{"RightPastTheStart", Cut::Right, 10, 0, true, L"uvwxyz"},
    CutCase{"RightLargest", Cut::Right, INT_MAX, 0, true, L"uvwxyz"},
    CutCase{"RightNegative", Cut::Right, -1, 0, false, L""},
    CutCase{"RightSmallest", Cut::Right, INT_MIN, 0, false, L""}),
    testing_support::CaseName());

// The two-unit part is expected to end up with 2*2 + 4 + 2 = 10 bytes of capacity. A reference
// count of 1 shows the new record is not shared.
TEST(WideTextCutRecord, StartsFromTheCountAsCapacity) {
    const WideText text = wideTextOf(L"\u4E2D\u6587abcdef");
    const WideText part = text.mid(0, 2);
    EXPECT_EQ(part.toWideBytes(), L"\u4E2D\u6587");
    EXPECT_EQ(capacityOf(part), 2u * 2 + 4 + 2) << "2 bytes, grown for the two units";
    EXPECT_EQ(part.record()->referenceCount, 1);
}

// ---------------------------------------------------------------- trimming

enum class TrimSet { Wide, Text, Buffer, Spaces };

// One trim case; `set` is ignored for `Spaces`.
struct TrimCase {
    const char* name;
    std::wstring text;
    TrimSet kind;
    std::wstring set;
    bool trimmed;
    std::wstring expected;
};

class WideTextTrim : public testing::TestWithParam<TrimCase> {};

TEST_P(WideTextTrim, RemovesUnitsOfTheSetAtBothEnds) {
    const auto& c = GetParam();
    WideText text = wideTextOf(c.text);
    bool trimmed = false;
    switch (c.kind) {
        case TrimSet::Wide: trimmed = text.trimWideBytes(c.set); break;
        case TrimSet::Text: trimmed = text.trimText(wideToText(c.set)); break;
        case TrimSet::Buffer: trimmed = text.trimBuffer(wideTextOf(c.set)); break;
        case TrimSet::Spaces: trimmed = text.trimSpaces(); break;
    }
    EXPECT_EQ(trimmed, c.trimmed);
    EXPECT_EQ(text.toWideBytes(), c.expected);
    EXPECT_TRUE(hasZeroTail(text));
}

// `trimSpaces` removes only the space unit: tabs, CR and LF stay, and a text edged by line ends is
// unchanged. The result is still true whenever a set is given, even if nothing is removed. Only an
// empty set returns false.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextTrim, testing::Values(
    TrimCase{"SpacesLeaveTheTab", L"  ab\t", TrimSet::Spaces, L"", true, L"ab\t"},
    TrimCase{"SpacesLeaveLineEnds", L"\r\n a \r\n", TrimSet::Spaces, L"", true, L"\r\n a \r\n"},
    TrimCase{"SpacesInsideStay", L" a b ", TrimSet::Spaces, L"", true, L"a b"},
    TrimCase{"EverySetUnit", L"xyaxyby", TrimSet::Wide, L"yx", true, L"axyb"},
    TrimCase{"Everything", L"xyxy", TrimSet::Wide, L"xy", true, L""},
    TrimCase{"NothingToTrim", L"abc", TrimSet::Wide, L"x", true, L"abc"},
    TrimCase{"EmptySet", L" abc ", TrimSet::Wide, L"", false, L" abc "},
    TrimCase{"ChineseSet", L"\u4E2Da\u4E2D", TrimSet::Text, L"\u4E2D", true, L"a"},
    TrimCase{"TextSetEmpty", L" a ", TrimSet::Text, L"", false, L" a "},
    TrimCase{"BufferSet", L"--a-", TrimSet::Buffer, L"-", true, L"a"},
    TrimCase{"EmptyText", L"", TrimSet::Spaces, L"", true, L""}),
    testing_support::CaseName());

// Every unit belongs to the set, so the text trims down to length 0. A default `WideText` as the
// set is refused.
TEST(WideTextTrimSelf, ItsOwnUnitsTrimEverything) {
    WideText text = wideTextOf(L"abba");
    EXPECT_TRUE(text.trimBuffer(text));
    EXPECT_EQ(text.length(), 0);
    EXPECT_TRUE(hasZeroTail(text));
    EXPECT_FALSE(text.trimBuffer(WideText())) << "a missing set trims nothing";
}

// ---------------------------------------------------------------- numbers

struct NumberCase {
    // One number case: the text, whether hexadecimal is asked for, and the expected value.
    const char* name;
    std::wstring text;
    bool hexadecimal;
    int expected;
};

class WideTextToInt : public testing::TestWithParam<NumberCase> {};

TEST_P(WideTextToInt, ReadsTheNumberAtTheStart) {
    const auto& c = GetParam();
    EXPECT_EQ(wideTextOf(c.text).toInt(c.hexadecimal), c.expected);
}

// With the flag, "0x1A" reads as 26, while "42" still reads as decimal 42, not 66. Without the
// flag, "0x1A" stops at 'x' and gives 0. Reading ends at the first non-digit, so "-12x" gives -12,
// and text with no leading digits gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextToInt, testing::Values(
    NumberCase{"Hexadecimal", L"0x1A", true, 26},
    NumberCase{"HexadecimalNotAsked", L"0x1A", false, 0},
    NumberCase{"DecimalWithHexadecimalAsked", L"42", true, 42},
    NumberCase{"NegativeWithTail", L"-12x", false, -12},
    NumberCase{"NoDigits", L"abc", false, 0},
    NumberCase{"Empty", L"", false, 0}),
    testing_support::CaseName());

// ---------------------------------------------------------------- splitting

struct SplitCase {
    const char* name;
    std::wstring text;
    std::wstring separator;
    bool skipEmpty;
    std::vector<std::wstring> pieces;
};

class WideTextSplit : public testing::TestWithParam<SplitCase> {};

// Each `WideText` piece must own an unshared record with a zero tail. The wide and narrow forms
// must return the same pieces and the same count.
TEST_P(WideTextSplit, CutsAtEverySeparator) {
    const auto& c = GetParam();
    const WideText text = wideTextOf(c.text);
    const int expectedCount = static_cast<int>(c.pieces.size());

    std::vector<WideText> texts;
    EXPECT_EQ(text.split(wideTextOf(c.separator), texts, c.skipEmpty), expectedCount);
    std::vector<std::wstring> fromTexts;
    for (const WideText& piece : texts) {
        EXPECT_NE(piece.record(), nullptr);
        EXPECT_EQ(piece.record()->referenceCount, 1);
        EXPECT_TRUE(hasZeroTail(piece));
        fromTexts.push_back(piece.toWideBytes());
    }
    EXPECT_EQ(fromTexts, c.pieces);

    std::vector<std::wstring> wide;
    EXPECT_EQ(text.splitToWideBytes(c.separator, wide, c.skipEmpty), expectedCount);
    EXPECT_EQ(wide, c.pieces);

    std::vector<std::string> narrow;
    std::vector<std::string> expectedNarrow;
    for (const std::wstring& piece : c.pieces) expectedNarrow.push_back(wideToText(piece));
    EXPECT_EQ(text.splitToTexts(wideToText(c.separator), narrow, c.skipEmpty), expectedCount);
    EXPECT_EQ(narrow, expectedNarrow);
}

using Pieces = std::vector<std::wstring>;

// Keeping empty pieces gives one more piece than there are separators, so "," gives two empty
// pieces. Skipping drops them, so "####x" split on "##" gives just "x". An empty text still gives
// one empty piece even when skipping, and matching is case-sensitive.
INSTANTIATE_TEST_SUITE_P(Cases, WideTextSplit, testing::Values(
    SplitCase{"EmptyPartsSkipped", L"a,,b", L",", true, Pieces{L"a", L"b"}},
    SplitCase{"EmptyPartsKept", L"a,,b", L",", false, Pieces{L"a", L"", L"b"}},
    SplitCase{"TrailingSeparatorSkipped", L"a,b,", L",", true, Pieces{L"a", L"b"}},
    SplitCase{"TrailingSeparatorKept", L"a,b,", L",", false, Pieces{L"a", L"b", L""}},
    SplitCase{"LeadingSeparatorSkipped", L",a", L",", true, Pieces{L"a"}},
    SplitCase{"LeadingSeparatorKept", L",a", L",", false, Pieces{L"", L"a"}},
    SplitCase{"OnlySeparatorSkipped", L",", L",", true, Pieces{}},
    SplitCase{"OnlySeparatorKept", L",", L",", false, Pieces{L"", L""}},
    SplitCase{"TwoUnitSeparator", L"a##b##c", L"##", true, Pieces{L"a", L"b", L"c"}},
    SplitCase{"RepeatedTwoUnitSeparator", L"####x", L"##", true, Pieces{L"x"}},
    SplitCase{"NoSeparatorGivesTheWhole", L"abc", L",", true, Pieces{L"abc"}},
    SplitCase{"EmptyTextGivesOneEmptyPiece", L"", L",", true, Pieces{L""}},
    SplitCase{"CaseCounts", L"aXbxc", L"x", true, Pieces{L"aXb", L"c"}},
    SplitCase{"ChineseSeparator", L"\u4E2Da\u4E2Db", L"\u4E2D", true, Pieces{L"a", L"b"}},
    SplitCase{"FontDescription", L"\u5B8B\u4F53,12,,bold", L",", true, Pieces{L"\u5B8B\u4F53", L"12", L"bold"}}),
    testing_support::CaseName());

// `split` clears its list before filling it, so "old" is gone. The wide and narrow forms append
// and return the size the list then has: 1 + 2 = 3. With no match they append the whole text: 4.
TEST(WideTextSplitLists, SplitReplacesTheListAndTheOthersAppend) {
    const WideText text = wideTextOf(L"a,b");
    std::vector<WideText> texts{wideTextOf(L"old")};
    EXPECT_EQ(text.split(wideTextOf(L","), texts), 2);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].toText(), "a");

    std::vector<std::wstring> wide{L"old"};
    EXPECT_EQ(text.splitToWideBytes(L",", wide), 3) << "the entries the list then holds";
    EXPECT_EQ(wide, (Pieces{L"old", L"a", L"b"}));
    EXPECT_EQ(text.splitToWideBytes(L";", wide), 4) << "also when the separator does not occur";

    std::vector<std::string> narrow{"old"};
    EXPECT_EQ(text.splitToTexts(",", narrow), 3);
    EXPECT_EQ(narrow, (std::vector<std::string>{"old", "a", "b"}));
}

// A null separator, an empty separator or a text without a record gives 0. `split` still empties
// its list, while the other forms leave theirs as it was.
TEST(WideTextSplitLists, RefusedSplitsLeaveTheirLists) {
    const WideText text = wideTextOf(L"a,b");
    std::vector<WideText> texts{wideTextOf(L"old")};
    EXPECT_EQ(text.split(WideText(), texts), 0);
    EXPECT_TRUE(texts.empty()) << "split always replaces the list";
    std::vector<std::wstring> wide{L"old"};
    EXPECT_EQ(text.splitToWideBytes(L"", wide), 0);
    EXPECT_EQ(wide, Pieces{L"old"});
    std::vector<std::string> narrow{"old"};
    EXPECT_EQ(WideText().splitToTexts(",", narrow), 0);
    EXPECT_EQ(narrow, std::vector<std::string>{"old"});
}

// The text being split is an element of the list that `split` clears. The test expects all three
// pieces, so the content must be taken out before the list is replaced.
TEST(WideTextSplitLists, ATextInsideItsOwnListSplitsSafely) {
    std::vector<WideText> texts{wideTextOf(L"a;b;c")};
    EXPECT_EQ(texts[0].split(wideTextOf(L";"), texts), 3);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2].toText(), "c");
}

// ---------------------------------------------------------------- no text

TEST(WideTextEmptySearch, GivesNeutralAnswersAndMakesNoRecord) {
    // A default `WideText` has no record. Every call below must answer without creating one, which
    // the last check confirms.
    WideText text;
    const WideText pattern = wideTextOf(L"a");
    EXPECT_EQ(text.findWideBytes(L"a"), -1);
    EXPECT_EQ(text.findText("a", 0, true), -1);
    EXPECT_EQ(text.findBuffer(pattern), -1);
    EXPECT_EQ(text.findLastWideBytes(L"a"), -1);
    EXPECT_EQ(text.findLastText("a", 0, true), -1);
    EXPECT_EQ(text.findLastBuffer(pattern), -1);
    EXPECT_FALSE(text.replaceRangeWideBytes(0, 0, L"a"));
    EXPECT_FALSE(text.replaceRangeText(0, 0, "a"));
    EXPECT_FALSE(text.replaceRangeBuffer(0, 0, pattern));
    EXPECT_FALSE(text.replaceAllWideBytes(L"a", L"b"));
    EXPECT_FALSE(text.replaceAllText("a", "b"));
    EXPECT_FALSE(text.replaceAllBuffer(pattern, pattern));
    EXPECT_EQ(text.mid(0, 1).record(), nullptr);
    EXPECT_EQ(text.left(1).record(), nullptr);
    EXPECT_EQ(text.right(1).record(), nullptr);
    EXPECT_FALSE(text.trimWideBytes(L"a"));
    EXPECT_FALSE(text.trimText("a"));
    EXPECT_FALSE(text.trimBuffer(pattern));
    EXPECT_FALSE(text.trimSpaces());
    EXPECT_EQ(text.toInt(), 0);
    std::vector<std::wstring> wide;
    EXPECT_EQ(text.splitToWideBytes(L",", wide), 0);
    EXPECT_TRUE(wide.empty());
    EXPECT_EQ(text.record(), nullptr);
}

}  // namespace
}  // namespace zorv
