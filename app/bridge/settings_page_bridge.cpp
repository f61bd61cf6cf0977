/*
 * Answers the settings page's calls. onSettingsSendMessage checks that the calling view is the
 * launcher's own page, reads the request and hands it to handleSettingsPageRequest, whose reply
 * goes back to the script through replyValue. Requests are matched on their first two texts, the
 * rest being arguments, and any unmatched pair answers nothing. bindSettingsPageFunctions makes
 * these routines callable from the page, and onSettingsAlert shows the page's alerts in a topmost
 * box owned by the settings window.
 */
#include "app/bridge/settings_page_bridge.h"

#include "app/bridge/page_windows.h"
#include "app/config/command_id.h"
#include "app/config/settings_page_data.h"
#include "app/config/theme_list.h"
#include "app/items/item_launcher.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/whole_file.h"
#include "webview/adapters/script_values.h"

namespace zorv {

BridgeReply handleSettingsPageRequest(LauncherGlobals& globals, const BridgeRequest& request) {
    using Reply = BridgeReply;
    const std::string& name = request[0];
    const std::string& sub = request[1];
    const std::string& a2 = request[2];
    // Only the "move" sub-request drags the settings window and answers true; any other "resize"
    // answers false.
    if (name == "resize") {
        if (sub != "move") return Reply::flag(false);
        dragWindow(*globals.pageWindows, globals.appState->settingsWindowHandle);
        return Reply::flag(true);
    }
    // The page's buttons are told apart by their number text: "1001" exits through the settings
    // command path, and "1002" opens menu 1.
    if (name == "button" && sub == "1001") {
        globals.pageWindows->runSettingsCommand(CommandId::Exit);
        return Reply::flag(true);
    }
    if (name == "button" && sub == "1002") {
        globals.pageWindows->showSettingsMenu(1);
        return Reply::flag(true);
    }
    if (name == "menu" && sub == "text") {
        globals.pageWindows->showSettingsMenu(2);
        return Reply::flag(true);
    }
    if (name == "LANG" && sub == "get") return Reply::string(globals.languageTexts->sectionJson(LanguageSection::Set));
    if (name == "cfg") {
        if (sub == "load" && a2 == "themeList") return Reply::string(listThemes(globals.appState->appDir));
        if (sub == "loadJson") {
            return Reply::string(settingsPageConfigJson(*globals.appState, *globals.settings, *globals.settingsFile));
        }
        // The setting is written with a2 and request[3] before the reapply is scheduled; the page
        // gets no value back.
        if (sub == "save") {
            globals.settingsFile->writeSetting(a2, request[3]);
            globals.settingsApplier->scheduleSettingsReapply();
            return Reply::nothing();
        }
        if (sub == "loadHelpJson") {
            // An unreadable help file answers an empty string rather than failing the call.
            const std::optional<Bytes> bytes = readWholeFile(textToWide(globals.appState->helpFilePath));
            return Reply::string(bytes ? std::string(bytes->begin(), bytes->end()) : std::string());
        }
        return Reply::nothing();
    }
    if (name == "cmd" && sub == "open") {
        shellRun(globals, std::string(), a2);
        return Reply::nothing();
    }
    if (name == "cmd" && sub == "keyCapture") {
        // Capture is on only for the exact text "1"; anything else, the empty text included, turns
        // it off.
        globals.pageWindows->setSettingsKeyCapture(a2 == "1");
        return Reply::nothing();
    }
    return Reply::nothing();
}

engine::ScriptValue onSettingsSendMessage(engine::ScriptState state) {
    LauncherGlobals* globals = panelGlobals();
    // Without the globals there is no engine to build a reply with, so an empty script value is
    // returned.
    if (globals == nullptr) return engine::ScriptValue{};
    const EngineLibrary& engine = globals->calls.webEngine();
    // Judged by the view that called: with the window closed there is no settings view to ask.
    if (!isOwnPageCall(*globals, state)) return replyValue(state, BridgeReply::nothing(), engine);
    return replyValue(state, handleSettingsPageRequest(*globals, readBridgeRequest(state, 6, engine)), engine);
}

engine::ScriptValue onSettingsDebugCommand(engine::ScriptState state) {
    LauncherGlobals* globals = panelGlobals();
    if (globals == nullptr) return engine::ScriptValue{};
    return replyValue(state, BridgeReply::nothing(), globals->calls.webEngine());
}

void bindSettingsPageFunctions(LauncherGlobals& globals) {
    const EngineLibrary& engine = globals.calls.webEngine();
    bindJsFunction("sendMessage_set", &onSettingsSendMessage, 6, engine);
    // Debug_set is bound only when the debug setting is exactly 1; sendMessage_set is always
    // bound.
    if (globals.settings->debug == 1) bindJsFunction("Debug_set", &onSettingsDebugCommand, 5, engine);
}

void ZORV_ROUTINE_CALL onSettingsAlert(engine::View view, void* param, engine::EngineString message) noexcept {
    guardedCall([&] {
        auto& globals = *static_cast<LauncherGlobals*>(param);
        // Alerts from any view that is not the launcher's own page are dropped without showing a
        // box.
        if (!isOwnPageView(globals, view)) return;
        const std::wstring text = webStringToWide(globals.calls.webEngine(), message);
        const std::wstring caption = textToWide(globals.appState->productName);
        globals.calls.messageBox(globals.appState->settingsWindowHandle, text, caption, MB_TOPMOST);
    });
}

}  // namespace zorv
