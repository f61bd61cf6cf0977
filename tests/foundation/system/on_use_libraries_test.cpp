#include "foundation/system/on_use_libraries.h"

#include <windows.h>

#include <shlwapi.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/system/folders.h"
#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"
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

// ---- a system DLL loaded from the system folder ----

// The loader's flags that came with AddDllDirectory.
constexpr DWORD kSearchFlags = LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_APPLICATION_DIR |
                               LOAD_LIBRARY_SEARCH_USER_DIRS | LOAD_LIBRARY_SEARCH_SYSTEM32 |
                               LOAD_LIBRARY_SEARCH_DEFAULT_DIRS;

using LoadLibraryExRoutine = HMODULE(WINAPI*)(LPCWSTR name, HANDLE file, DWORD flags);

struct LoaderCall {
    std::wstring name;
    DWORD flags;
};
std::vector<LoaderCall> loaderCalls;

HMODULE WINAPI systemLoad(LPCWSTR name, HANDLE file, DWORD flags) {
    return testing_support::systemRoutine<LoadLibraryExRoutine>(L"kernel32.dll", "LoadLibraryExW")(name, file, flags);
}

// The loader as it is; it records what it was asked.
HMODULE WINAPI recordedLoader(LPCWSTR name, HANDLE file, DWORD flags) {
    loaderCalls.push_back({name, flags});
    return systemLoad(name, file, flags);
}

// The loader of Windows 7 without its update: the search flags are an invalid parameter.
HMODULE WINAPI loaderWithoutSearchFlags(LPCWSTR name, HANDLE file, DWORD flags) {
    loaderCalls.push_back({name, flags});
    if ((flags & kSearchFlags) != 0) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return systemLoad(name, file, flags);
}

// The running system's entry points, with or without kernel32's AddDllDirectory.
class Kernel32Exports final : public EntryPointLookup {
public:
    explicit Kernel32Exports(bool addDllDirectory) : addDllDirectory_(addDllDirectory) {}
    FARPROC find(SystemModule module, const char* name) const override {
        if (!addDllDirectory_ && module == SystemModule::Kernel32 && std::string_view(name) == "AddDllDirectory") {
            return nullptr;
        }
        return systemEntryPoints().find(module, name);
    }

private:
    bool addDllDirectory_;
};

std::wstring systemFolderFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L"\\" + name;
}

std::wstring moduleFile(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    return std::wstring(path, ::GetModuleFileNameW(module, path, MAX_PATH));
}

struct LibraryCase {
    const char* name;
    const wchar_t* file;
};

class SystemLibraryLoad : public ::testing::TestWithParam<LibraryCase> {
protected:
    void SetUp() override { loaderCalls.clear(); }
};

// Where the loader lacks the flags, every load with them would fail quietly (no common
// controls, no file dialog, no ActiveX hosting): the DLL comes by its full path.
TEST_P(SystemLibraryLoad, WithoutAddDllDirectoryComesByTheSystemFoldersFullPath) {
    const testing_support::ImportPatch<LoadLibraryExRoutine> loader("LoadLibraryExW", &loaderWithoutSearchFlags);
    ASSERT_TRUE(loader.active());
    const HMODULE module = loadSystemLibrary(GetParam().file, Kernel32Exports(false));
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(::lstrcmpiW(moduleFile(module).c_str(), systemFolderFile(GetParam().file).c_str()), 0)
        << "loaded from " << wideToText(moduleFile(module));
    ASSERT_EQ(loaderCalls.size(), 1u);
    EXPECT_EQ(loaderCalls[0].name, systemFolderFile(GetParam().file));
    EXPECT_EQ(loaderCalls[0].flags & kSearchFlags, 0u);
}

TEST_P(SystemLibraryLoad, WithAddDllDirectoryIsLookedForInTheSystemFolderAlone) {
    const testing_support::ImportPatch<LoadLibraryExRoutine> loader("LoadLibraryExW", &recordedLoader);
    ASSERT_TRUE(loader.active());
    EXPECT_NE(loadSystemLibrary(GetParam().file, Kernel32Exports(true)), nullptr);
    ASSERT_EQ(loaderCalls.size(), 1u);
    EXPECT_EQ(loaderCalls[0].name, GetParam().file);
    EXPECT_EQ(loaderCalls[0].flags, static_cast<DWORD>(LOAD_LIBRARY_SEARCH_SYSTEM32));
}

// The DLLs the program loads on use.
INSTANTIATE_TEST_SUITE_P(Libraries, SystemLibraryLoad,
                         ::testing::Values(LibraryCase{"CommonControls", L"comctl32.dll"},
                                           LibraryCase{"FileDialog", L"comdlg32.dll"},
                                           LibraryCase{"ActiveXHosting", L"atl.dll"}),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
