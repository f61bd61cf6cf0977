// The user's Startup folder of the test prefix, where the real program makes its
// start-up shortcut. A test that runs the program checks that the run left no shortcut
// of its program folder there (the folder goes when the test ends; a shortcut to it
// would stay). Tests beside it run programs of their own, so only its own shortcut counts.
// Link zorv_app_startup.
#pragma once

#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/startup/instance_guard.h"
#include "foundation/text/conversions.h"

namespace zorv::testing_support {

// The real user's Startup folder (of the Wine prefix the tests run in); empty when none.
inline std::wstring userStartupFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_STARTUP, nullptr, SHGFP_TYPE_CURRENT, folder))) return {};
    return folder;
}

// Where the program in the folder (its appDir: the folder with its final "\") puts its
// start-up shortcut under the window name.
inline std::wstring startupShortcutOf(std::string_view appDir, std::string_view winName = "Zorv") {
    return userStartupFolder() + L"\\" + textToWide(std::string(winName) + "_" + instanceIdentity(appDir).key) +
           L".lnk";
}

// Fails the test when the run of the program in the folder left its shortcut there, and
// removes it, so that the next run of the tests finds the folder as it was.
inline void expectNoStartupShortcutLeft(std::string_view appDir) {
    const std::wstring shortcut = startupShortcutOf(appDir);
    EXPECT_EQ(::GetFileAttributesW(shortcut.c_str()), INVALID_FILE_ATTRIBUTES) << wideToText(shortcut);
    ::DeleteFileW(shortcut.c_str());
}

}  // namespace zorv::testing_support
