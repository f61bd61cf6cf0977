#include "app/config/startup_shortcut.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct NameCase {
    const char* name;
    std::string winName;
    std::wstring fileName;
};

class StartupShortcutNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(StartupShortcutNames, HoldOnlyWhatAFileNameCan) {
    EXPECT_EQ(startupShortcutName(GetParam().winName, "A2FBDBF"), GetParam().fileName);
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupShortcutNames, ::testing::Values(
    NameCase{"Plain", "Zorv", L"Zorv_A2FBDBF.lnk"},
    NameCase{"EveryForbiddenCharacter", "a\\b/c:d*e?f\"g<h>i|j", L"a_b_c_d_e_f_g_h_i_j_A2FBDBF.lnk"},
    NameCase{"LineBreaksAndTabs", "a\nb\tc", L"a_b_c_A2FBDBF.lnk"},
    NameCase{"Empty", "", L"_A2FBDBF.lnk"},
    // "乗" is 81 5C and "亅" 81 7C in code page 936: their second bytes are "\" and "|",
    // which a byte-wise replacement would cut.
    NameCase{"DoubleByteCharactersWithBackslashAndBarBytes", "\x81\x5C\x81\x7C", L"乗亅_A2FBDBF.lnk"},
    NameCase{"Chinese", "\xBF\xEC\xBD\xDD", L"快捷_A2FBDBF.lnk"}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
