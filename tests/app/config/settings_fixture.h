// The settings of one test's program folder: a stand-in system whose program lives in
// a scratch folder, the state that names that folder, and the file "cfg.ini" there.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/config/app_state.h"
#include "app/config/settings_file.h"
#include "foundation/system/ini_file.h"
#include "tests/support/launcher_system.h"

namespace zorv::testing_support {

class SettingsFixture : public ::testing::Test {
protected:
    SettingsFixture() {
        state.appDir = system.appDir();
        state.productName = "Zorv";
        state.version = "1.3.3";
        state.instanceKey = "A2FBDBF";
    }

    // Writes the whole "cfg.ini" (section "cfg" and the given lines), as 8-bit text.
    void writeCfg(std::string_view lines) const {
        ASSERT_TRUE(scratch.writeFile(L"program\\cfg.ini", "[cfg]\r\n" + std::string(lines)));
    }
    // The file's text as it is on disk.
    std::string cfgText() const {
        const Bytes bytes = scratch.readFile(L"program\\cfg.ini");
        return std::string(bytes.begin(), bytes.end());
    }

    ScratchFolder scratch{L"settings"};
    LauncherSystem system{scratch};
    AppState state;
    IniFile ini;
    SettingsFile file{ini, state};
};

}  // namespace zorv::testing_support
