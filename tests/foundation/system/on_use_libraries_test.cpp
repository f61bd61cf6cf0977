#include "foundation/system/on_use_libraries.h"

#include <windows.h>

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/system/folders.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

// A system whose on-use DLLs export nothing; it records what was looked up.
class NothingExported final : public OnUseLookup {
public:
    FARPROC find(OnUseModule module, const char* name) const override {
        asked.emplace_back(module, name);
        return nullptr;
    }
    mutable std::vector<std::pair<OnUseModule, std::string>> asked;
};

struct RoutineCase {
    const char* name;
    OnUseModule module;
    const char* exportName;
    std::function<BOOL(const OnUseRoutines&)> call;
};

class OnUseRoutineTest : public ::testing::TestWithParam<RoutineCase> {};

// Each routine asks its own DLL for its own export and, when it is missing, answers the
// routine's failure without calling anything.
TEST_P(OnUseRoutineTest, AsksItsDllForItsExportAndFailsWhenItIsMissing) {
    const NothingExported system;
    EXPECT_EQ(GetParam().call(OnUseRoutines(system)), FALSE);
    ASSERT_EQ(system.asked.size(), 1u);
    EXPECT_EQ(system.asked[0].first, GetParam().module);
    EXPECT_EQ(system.asked[0].second, GetParam().exportName);
}

const INITCOMMONCONTROLSEX kAllControls{sizeof(INITCOMMONCONTROLSEX), 0xFFFF};
OPENFILENAMEW noDialog{};

INSTANTIATE_TEST_SUITE_P(
    Routines, OnUseRoutineTest,
    ::testing::Values(
        RoutineCase{"CommonControls", OnUseModule::Comctl32, "InitCommonControlsEx",
                    [](const OnUseRoutines& routines) { return routines.initCommonControlsEx(&kAllControls); }},
        RoutineCase{"FileDialog", OnUseModule::Comdlg32, "GetOpenFileNameW",
                    [](const OnUseRoutines& routines) { return routines.getOpenFileName(&noDialog); }}),
    testing_support::CaseName());

// The running system's DLLs, loaded on the look-up, export every routine under its name.
TEST_P(OnUseRoutineTest, TheSystemsDllExportsIt) {
    EXPECT_NE(onUseSystemLibraries().find(GetParam().module, GetParam().exportName), nullptr);
}

// A folder is made with those on its way, as the launcher's folders are.
TEST(OnUseLibraries, AFolderIsMadeWithThoseOnItsWay) {
    ScratchFolder scratch{L"on-use"};
    EXPECT_TRUE(ensureFolder(scratch.textPathOf(L"a\\b\\c")));
    EXPECT_TRUE(::PathIsDirectoryW(scratch.pathOf(L"a\\b\\c").c_str()));
}

}  // namespace
}  // namespace zorv
