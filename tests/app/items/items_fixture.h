// The launcher's globals for one item test: the program in a scratch folder that the
// test owns (tests/support/launcher_system.h), the job and hot-key documents loaded,
// and language texts that the test writes itself.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/items/item_launcher.h"
#include "app/startup/launcher_globals.h"
#include "tests/app/support/no_apply_steps.h"
#include "tests/support/launcher_system.h"

namespace zorv::testing_support {

// A path of the build (a Linux path, as CMake gives it) as Wine names it.
inline std::wstring buildPath(const char* path) {
    std::wstring wide = L"Z:" + textToWide(path, CP_UTF8);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

class ItemsTest : public ::testing::Test {
protected:
    ItemsTest() {
        globals.appState->appDir = system.appDir();
        globals.appState->productName = "Zorv";
        globals.launchJobs->load();
        globals.itemHotKeys->load();
        startLaunchJobs(globals);
    }

    // The "exe" section of the language texts (a JSON object's text).
    void useTexts(const std::string& exeSection) {
        ASSERT_TRUE(scratch.writeFile(L"program\\app\\lang\\zh-CN.min.json", "{\"exe\":" + exeSection + "}"));
        ASSERT_TRUE(globals.resourcePack->open(globals.appState->appDir + "app.arae", {}, true));
        globals.languageTexts->loadLanguagePacks(*globals.resourcePack, 3, false, "zh-CN");
    }

    ScratchFolder scratch{L"items"};
    LauncherSystem system{scratch};
    NoApplySteps steps;
    LauncherGlobals globals{system, steps};
};

}  // namespace zorv::testing_support
