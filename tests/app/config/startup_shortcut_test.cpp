#include "app/config/startup_shortcut.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/launcher_system.h"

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

// "winName" comes from the settings page; one whose link would be a device ("CON.x_<key>.lnk"
// is the console in every folder) makes no link, and the links of the earlier name stay.
TEST(StartupShortcutDevices, ANameThatMakesADeviceMakesNoLink) {
    const testing_support::ScratchFolder scratch{L"startup-devices"};
    const testing_support::LauncherSystem system{scratch};
    AppState state;
    state.productName = "Zorv";
    state.instanceKey = "A2FBDBF";
    ASSERT_TRUE(scratch.writeFile(L"startup\\Old_A2FBDBF.lnk", "link"));
    for (const char* winName : {"CON.", "nul.launcher", "COM1.x", "AUX .", "prn.Zorv"}) {
        EXPECT_FALSE(applyStartupShortcut(system, state, true, winName)) << winName;
    }
    EXPECT_TRUE(system.links().empty());
    EXPECT_EQ(testing_support::folderContents(system.startupFolderPath()), std::vector<std::wstring>{L"Old_A2FBDBF.lnk"});
    // Without start with Windows only the link of the name itself would go: no device is
    // deleted, and the earlier name's link stays.
    EXPECT_TRUE(applyStartupShortcut(system, state, false, "CON."));
    EXPECT_EQ(testing_support::folderContents(system.startupFolderPath()), std::vector<std::wstring>{L"Old_A2FBDBF.lnk"});
    // A name that only begins like one is made.
    EXPECT_TRUE(applyStartupShortcut(system, state, true, "CONSOLE.x"));
    ASSERT_EQ(system.links().size(), 1u);
    EXPECT_EQ(system.links()[0].linkPath, system.startupFolderPath() + L"\\CONSOLE.x_A2FBDBF.lnk");
}

}  // namespace
}  // namespace zorv
