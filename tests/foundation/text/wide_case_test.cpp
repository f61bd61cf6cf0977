/*
 * Tests case-insensitive comparisons of UTF-16 views. Equality is checked in both argument orders,
 * so it must be symmetric, and the prefix and suffix checks run on the same pairs. The cases cover
 * ASCII, Cyrillic, full-width Latin letters, ideographs that have no case, and zero units inside a
 * view, which count because the view's length is used.
 */
#include "foundation/text/wide_case.h"

#include <gtest/gtest.h>

#include <string_view>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

using namespace std::string_view_literals;

// One equality case: two views and whether they are equal when case is ignored.
struct EqualCase {
    const char* name;
    std::wstring_view a;
    std::wstring_view b;
    bool equal;
};

class EqualIgnoringCaseW : public ::testing::TestWithParam<EqualCase> {};

// Swapping the arguments must not change the answer.
TEST_P(EqualIgnoringCaseW, ComparesUnitsByTheirUpperCase) {
    EXPECT_EQ(equalIgnoringCaseW(GetParam().a, GetParam().b), GetParam().equal);
    EXPECT_EQ(equalIgnoringCaseW(GetParam().b, GetParam().a), GetParam().equal);
}

// The zero cases use `sv` literals because a view built from a plain pointer would stop at the
// first zero unit and compare only "a". Texts of different length are never equal.
INSTANTIATE_TEST_SUITE_P(Texts, EqualIgnoringCaseW, ::testing::Values(
    EqualCase{"ShortcutName", L"Zorv_1a2b.lnk", L"zORV_1A2B.LNK", true},
    EqualCase{"OtherLetter", L"a.less", L"b.less", false},
    EqualCase{"OtherLength", L"name", L"nam", false},
    EqualCase{"BothEmpty", L"", L"", true},
    EqualCase{"Cyrillic", L"\x0424\x0430\x0439\x043B", L"\x0424\x0410\x0419\x041B", true},
    EqualCase{"FullWidthLetters", L"\xFF4C\xFF45\xFF53\xFF53", L"\xFF2C\xFF25\xFF33\xFF33", true},
    // "東" and "京" have no case: only the same character is equal.
    EqualCase{"Ideographs", L"\x6771", L"\x4EAC", false},
    // The lengths given count, not a terminating zero.
    EqualCase{"ZeroInside", L"a\0b"sv, L"A\0B"sv, true},
    EqualCase{"ZeroInsideThenOther", L"a\0b"sv, L"a\0c"sv, false}),
    testing_support::CaseName());

// One prefix and suffix case: the text, the part, and the expected answers for starts-with and
// ends-with.
struct EdgeCase {
    const char* name;
    std::wstring_view text;
    std::wstring_view part;
    bool starts;
    bool ends;
};

class EdgesIgnoringCaseW : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(EdgesIgnoringCaseW, CompareOnlyTheirEnd) {
    EXPECT_EQ(startsWithIgnoringCaseW(GetParam().text, GetParam().part), GetParam().starts);
    EXPECT_EQ(endsWithIgnoringCaseW(GetParam().text, GetParam().part), GetParam().ends);
}

// `Folder` matches as a prefix when case is ignored but is not a suffix. An empty part is both a
// prefix and a suffix, and a part longer than the text is neither.
INSTANTIATE_TEST_SUITE_P(Texts, EdgesIgnoringCaseW, ::testing::Values(
    EdgeCase{"Extension", L"Blue.LESS", L".less", false, true},
    EdgeCase{"Folder", L"C:\\Apps\\Pkg\\logo.png", L"c:\\apps\\pkg\\", true, false},
    EdgeCase{"Whole", L"ab", L"AB", true, true},
    EdgeCase{"PartLonger", L"s", L".less", false, false},
    EdgeCase{"EmptyPart", L"abc", L"", true, true},
    EdgeCase{"Neither", L"a.txt", L"b", false, false}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
