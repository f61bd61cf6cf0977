#include "app/config/startup_shortcut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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
    // Without start with Windows the links of this instance go by the names the folder
    // lists, never by one made of the setting: the earlier name's goes, and no device is
    // touched.
    EXPECT_TRUE(applyStartupShortcut(system, state, false, "CON."));
    EXPECT_EQ(testing_support::folderContents(system.startupFolderPath()), std::vector<std::wstring>{});
    EXPECT_EQ(system.deletedFiles(), std::vector<std::wstring>{system.startupFolderPath() + L"\\Old_A2FBDBF.lnk"});
    // A name that only begins like one is made.
    EXPECT_TRUE(applyStartupShortcut(system, state, true, "CONSOLE.x"));
    ASSERT_EQ(system.links().size(), 1u);
    EXPECT_EQ(system.links()[0].linkPath, system.startupFolderPath() + L"\\CONSOLE.x_A2FBDBF.lnk");
}

// Every link of this instance starts the launcher at logon, whatever name it was made
// under: they are the Startup folder's files whose names end in "_" + the key + ".lnk".
// With start with Windows only the current name's stays, without it none does; the
// links of copies in other folders (other keys) and of other programs are never touched.
struct LinkSetCase {
    const char* name;
    std::vector<std::wstring> before;  // this instance's links in the folder (key A2FBDBF)
    bool autoStart;
    std::string winName;
    std::vector<std::wstring> after;  // this instance's links left
    bool made;                        // whether the current name's link is made
};

// Files in the Startup folder that are not this instance's links.
const std::vector<std::wstring> kNotThisInstances = {
    L"Zorv_1A2FBDBF.lnk",  // another key that ends in this one
    L"Zorv_B2FBDBF.lnk",   // another key
    L"A2FBDBF.lnk",        // the key without the "_"
    L"Zorv_A2FBDBF.lnk.bak",
    L"Zorv_A2FBDBF.url",
    // "乢" is 81 5F in code page 936: byte by byte the name ends in "_A2FBDBF.lnk".
    L"\u4E62A2FBDBF.lnk",
    L"Other program.lnk",
    L"desktop.ini",
};

class StartupShortcutLinks : public ::testing::TestWithParam<LinkSetCase> {
protected:
    StartupShortcutLinks() {
        state.productName = "Zorv";
        state.instanceKey = "A2FBDBF";
    }
    std::vector<std::wstring> startupFiles() const {
        std::vector<std::wstring> names = testing_support::folderContents(system.startupFolderPath());
        std::sort(names.begin(), names.end());
        return names;
    }

    const testing_support::ScratchFolder scratch{L"startup-links"};
    const testing_support::LauncherSystem system{scratch};
    AppState state;
};

TEST_P(StartupShortcutLinks, LeaveOnlyTheCurrentNamesWhileTheStartIsOn) {
    const LinkSetCase& c = GetParam();
    for (const std::vector<std::wstring>* files : {&c.before, &kNotThisInstances}) {
        for (const std::wstring& file : *files) ASSERT_TRUE(scratch.writeFile(L"startup\\" + file, "link"));
    }
    EXPECT_TRUE(applyStartupShortcut(system, state, c.autoStart, c.winName));
    std::vector<std::wstring> wanted = c.after;
    wanted.insert(wanted.end(), kNotThisInstances.begin(), kNotThisInstances.end());
    std::sort(wanted.begin(), wanted.end());
    EXPECT_EQ(startupFiles(), wanted);
    // Only a missing link of the current name is made; one that is there is kept as it
    // is, in its own letter case.
    const std::vector<ShellLinkRequest> links = system.links();
    ASSERT_EQ(links.size(), c.made ? 1u : 0u);
    if (c.made) {
        EXPECT_EQ(links[0].linkPath, system.startupFolderPath() + L"\\" + startupShortcutName(c.winName, "A2FBDBF"));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, StartupShortcutLinks, ::testing::Values(
    LinkSetCase{"ARenameWithTheStartOnLeavesOnlyTheNewName", {L"Zorv_A2FBDBF.lnk"}, true, "Launcher",
                {L"Launcher_A2FBDBF.lnk"}, true},
    LinkSetCase{"TheStartTurnedOffAfterARenameLeavesNone", {L"Zorv_A2FBDBF.lnk", L"Launcher_A2FBDBF.lnk"}, false,
                "Launcher", {}, false},
    LinkSetCase{"TheStartTurnedOffWithARenameLeavesNone", {L"Zorv_A2FBDBF.lnk"}, false, "Launcher", {}, false},
    LinkSetCase{"ManyEarlierNamesGo", {L"a_A2FBDBF.lnk", L"b_A2FBDBF.lnk", L"Zorv_A2FBDBF.lnk"}, true, "Zorv",
                {L"Zorv_A2FBDBF.lnk"}, false},
    LinkSetCase{"TheCurrentLinkInOtherLetterCaseStays", {L"zorv_a2fbdbf.LNK", L"Old_A2FBDBF.lnk"}, true, "Zorv",
                {L"zorv_a2fbdbf.LNK"}, false},
    LinkSetCase{"AnEmptyNamesLinkIsOneOfThem", {L"_A2FBDBF.lnk"}, true, "Zorv", {L"Zorv_A2FBDBF.lnk"}, true},
    // "乗" and "亅" end in the bytes of "\" and "|", "乢" in that of "_".
    LinkSetCase{"ChineseEarlierNamesGo", {L"快捷_A2FBDBF.lnk", L"乗亅_A2FBDBF.lnk", L"\u4E62_A2FBDBF.lnk"}, true,
                "Zorv", {L"Zorv_A2FBDBF.lnk"}, true},
    LinkSetCase{"AChineseCurrentNameStays", {L"快捷_A2FBDBF.lnk", L"Zorv_A2FBDBF.lnk"}, true, "\xBF\xEC\xBD\xDD",
                {L"快捷_A2FBDBF.lnk"}, false}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
