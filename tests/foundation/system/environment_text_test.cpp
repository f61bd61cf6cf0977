/*
 * Checks `expandEnvironment` on narrow text: values of any length up to a point replace their
 * `%NAME%`, non-ASCII values come back converted to narrow bytes, and text with no known variable,
 * a lone percent sign or nothing at all is returned as given. Variables are set once for the suite
 * and removed after it.
 */
#include "foundation/system/environment_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct ExpansionCase {
    const char* name;
    std::string text;
    std::string expanded;
};

// Variables of this test alone: a short one, one longer than 512 characters (the file
// paths of the launcher's items reach that), one of 20,000 and a Chinese one.
class ExpandEnvironment : public ::testing::TestWithParam<ExpansionCase> {
protected:
    // Sets the process-wide variables once, before any case runs.
    static void SetUpTestSuite() {
        ::SetEnvironmentVariableW(L"ZORV_SHORT", L"C:\\short");
        ::SetEnvironmentVariableW(L"ZORV_LONG", std::wstring(600, L'x').c_str());
        ::SetEnvironmentVariableW(L"ZORV_EAST", L"D:\\\u6771\u4eac");
        ::SetEnvironmentVariableW(L"ZORV_HUGE", std::wstring(20000, L'y').c_str());
    }
    // Removes the variables again so they do not leak into later suites.
    static void TearDownTestSuite() {
        for (const wchar_t* name : {L"ZORV_SHORT", L"ZORV_LONG", L"ZORV_EAST", L"ZORV_HUGE"}) {
            ::SetEnvironmentVariableW(name, nullptr);
        }
    }
};

TEST_P(ExpandEnvironment, GivesTheWholeExpansion) {
    EXPECT_EQ(expandEnvironment(GetParam().text), GetParam().expanded);
}

// One variable of 20,000 expands in full, but three in a row stay as written; lookup ignores case,
// as `%zorv_east%` shows.
INSTANTIATE_TEST_SUITE_P(Texts, ExpandEnvironment, ::testing::Values(
    ExpansionCase{"Short", "%ZORV_SHORT%\\a.txt", "C:\\short\\a.txt"},
    ExpansionCase{"LongerThanFiveHundredTwelve", "%ZORV_LONG%\\a.txt", std::string(600, 'x') + "\\a.txt"},
    ExpansionCase{"TwentyThousand", "%ZORV_HUGE%", std::string(20000, 'y')},
    ExpansionCase{"MoreThanFortyThousandStaysUnexpanded", "%ZORV_HUGE%%ZORV_HUGE%%ZORV_HUGE%",
                  "%ZORV_HUGE%%ZORV_HUGE%%ZORV_HUGE%"},
    ExpansionCase{"TwoInARow", "%ZORV_SHORT%%ZORV_SHORT%", "C:\\shortC:\\short"},
    // "東京" in code page 936.
    ExpansionCase{"ChineseValue", "%zorv_east%\\a", "D:\\\x96\x7C\xBE\xA9\\a"},
    ExpansionCase{"UnknownVariableStays", "%ZORV_NOT_SET%\\a", "%ZORV_NOT_SET%\\a"},
    ExpansionCase{"NoVariable", "C:\\a\x96\x7C.txt", "C:\\a\x96\x7C.txt"},
    ExpansionCase{"LonePercent", "100%", "100%"},
    ExpansionCase{"Empty", "", ""}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
