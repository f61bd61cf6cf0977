// The panel made in the test process: a program folder of the test's own with "cfg.ini"
// and the language pack, the launcher's globals over a stand-in system whose engine is
// the stand-in web engine beside the test program, and readers of what the panel did
// (scripts run in its page, the engine's call journal, the files it wrote). Everything
// runs on the test's thread, which is the user-interface thread.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/desktop_parts.h"
#include "app/startup/launcher_globals.h"
#include "app/startup/pack_key.h"
#include "app/windows/launcher_steps.h"
#include "app/windows/main_window.h"
#include "app/windows/settings_window.h"
#include "webview/engine/engine_startup.h"
#include "tests/app/support/language_pack_fixture.h"
#include "tests/app/support/recording_tray.h"
#include "tests/support/engine/engine_control.h"
#include "tests/support/engine/engine_standin.h"
#include "tests/support/launcher_system.h"
#include "tests/support/message_pump.h"

namespace zorv::testing_support {

inline StandInEngine& panelStandIn() {
    static StandInEngine engine;
    return engine;
}

class PanelFixture : public ::testing::Test {
protected:
    PanelFixture() = default;
    ~PanelFixture() override {
        destroySettingsWindow();
        destroyMainWindow();
        pumpMessages();
    }

    // Writes "cfg.ini" (section "cfg" and the lines) and the language pack.
    void writeCfg(const std::string& lines) const {
        scratch.writeFile(L"program\\cfg.ini", "[cfg]\r\n" + lines);
        writeLanguagePacks(scratch, L"program");
    }
    // Makes the globals as the start-up does, then the panel; its outcome.
    PanelMade makePanel(int dpi = 96) {
        prepareGlobals(dpi);
        const PanelMade made = makeMainWindow(globals);
        if (made == PanelMade::Ready) {
            control.stubSetViewString(view(), ZORV_STANDIN_URL, "file:///velq:/index.html");
        }
        return made;
    }
    // What the start-up does before it makes the panel: the state, the pack and the kit.
    void prepareGlobals(int dpi = 96) {
        AppState& state = *globals.appState;
        state.version = "1.3.3";
        state.productName = "Zorv";
        state.appDir = system.appDir();
        state.webDataDir = wideToText(system.temporaryPath()) + "miniblink\\";
        state.dataFilePath = state.appDir + "JDB.json";
        state.helpFilePath = state.appDir + "Help.json";
        state.dpi = dpi;
        state.instanceId = 0x2A2B2C2D;
        globals.resourcePack->open(state.appDir + "app.arae", launcherPackKey(), false);
        steps.initKit(globals);
        // The panel's creation handler starts the engine (once per process).
    }

    // Before makePanel: the desktop parts record what their tray calls hand to the shell
    // (trayNotices) instead of calling it; the notices so far are cleared.
    void recordTrayCalls() {
        static_cast<LauncherApplySteps&>(steps.applySteps()).attach(globals);
        startDesktop(globals, *globals.panelPort, kRecordingTray);
        trayNotices().clear();
    }

    static constexpr const char* kClipboardNotice = "Fn.winEvent.Clipboard();";
    bool watchesClipboard = false;

    HWND panel() const { return globals.appState->mainWindowHandle; }
    engine::View view() const { return globals.mainWebView->viewHandle(); }
    // The scripts run in the page. The clipboard is the whole desktop's: any test of the run
    // that writes it makes every panel tell its page, so only the tests of the clipboard watch
    // (which set watchesClipboard and run one at a time) see that notice.
    std::vector<std::string> scripts() const {
        std::vector<std::string> all = standIn.scripts(view());
        if (!watchesClipboard) std::erase(all, std::string(kClipboardNotice));
        return all;
    }
    // The scripts run in the page since the mark.
    std::vector<std::string> scriptsSince(std::size_t mark) const {
        std::vector<std::string> all = scripts();
        return std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())), all.end());
    }
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const EngineCall& call : standIn.calls()) names.push_back(call.name);
        return names;
    }
    // The first call of each of the names, in the order of the calls; a name never called
    // is left out.
    std::vector<std::string> firstCallsAmong(const std::vector<std::string>& names) const {
        std::vector<std::string> seen;
        for (const std::string& name : callNames()) {
            const bool wanted = std::find(names.begin(), names.end(), name) != names.end();
            if (wanted && std::find(seen.begin(), seen.end(), name) == seen.end()) seen.push_back(name);
        }
        return seen;
    }
    std::string fileText(const std::wstring& name) const {
        const Bytes bytes = scratch.readFile(L"program\\" + name);
        return std::string(bytes.begin(), bytes.end());
    }
    bool fileExists(const std::wstring& name) const {
        return ::GetFileAttributesW(scratch.pathOf(L"program\\" + name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    std::string setting(const std::string& key) const { return globals.settingsFile->readSetting(key, "^_^"); }

    // The page calls the bound function with string arguments; the reply's kind and text.
    struct PageReply {
        int kind = 0;
        std::string text;
    };
    PageReply callPage(const char* function, const std::vector<std::string>& arguments, engine::View in = nullptr) {
        std::vector<int> kinds(arguments.size(), ZORV_STANDIN_STRING);
        std::vector<const char*> texts;
        for (const std::string& argument : arguments) texts.push_back(argument.c_str());
        const char* reply = nullptr;
        const int kind = control.stubCallBound(function, in != nullptr ? in : view(), static_cast<int>(arguments.size()),
                                               kinds.data(), texts.data(), &reply);
        return {kind, reply != nullptr ? reply : ""};
    }

    static void pumpMessages() { testing_support::pumpMessages(); }

    StandInEngine& standIn = panelStandIn();
    const StandInControls& control = standIn.control();
    ScratchFolder scratch{L"panel"};
    LauncherSystem system{scratch};
    LauncherStartupSteps steps;

private:
    // The globals' web views take the system's engine when they are made.
    LauncherGlobals& makeGlobals() {
        system.engine = &programEngine();
        return made_.emplace(system, steps.applySteps());
    }
    std::optional<LauncherGlobals> made_;

protected:
    LauncherGlobals& globals = makeGlobals();
};

}  // namespace zorv::testing_support
