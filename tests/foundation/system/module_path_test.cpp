/*
 * Checks moduleFilePath: for the running program it equals GetModuleFileNameW's answer, for
 * kernel32 it ends in that DLL's name, and for a handle of no module it is empty.
 */
#include "foundation/system/module_path.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(ModulePath, TheProgramsOwnPathIsItsWholeFileName) {
    // 32,768 characters is the system's longest path, so the expected name is never cut short.
    wchar_t expected[32768] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, expected, 32768), 0u);
    const std::wstring path = moduleFilePath();
    EXPECT_EQ(path, expected);
    EXPECT_EQ(path.substr(path.size() - 4), L".exe");
}

TEST(ModulePath, ALoadedLibraryHasItsOwnPathAndAnUnknownModuleNone) {
    const std::wstring kernel = moduleFilePath(::GetModuleHandleW(L"kernel32.dll"));
    ASSERT_GE(kernel.size(), 12u);
    EXPECT_EQ(_wcsicmp(kernel.substr(kernel.size() - 12).c_str(), L"kernel32.dll"), 0);
    EXPECT_EQ(moduleFilePath(reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(0x10))), L"");
}

}  // namespace
}  // namespace zorv
