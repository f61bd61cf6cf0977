/*
 * Connects the main page's scripts to the launcher. onSendMessage and onDebugCommand are bound
 * into the engine by bindMainPageFunctions. Each first checks that the calling view shows one of
 * the launcher's own pages. It then reads the script arguments into a BridgeRequest
 * (readBridgeRequest), routes it by command name through handleMainPageRequest to small helpers
 * per command, and turns the BridgeReply into a script value (replyValue). The alert, confirm and
 * prompt callbacks apply the same page check before they show a message box or the input box.
 * Engine strings pass through code page 936 text or as plain UTF-16.
 */
#include "app/bridge/main_page_bridge.h"

#include <cctype>
#include <cstdlib>

#include "app/bridge/input_box.h"
#include "app/bridge/page_replies.h"
#include "app/bridge/page_windows.h"
#include "app/bridge/resource_server.h"
#include "app/config/command_id.h"
#include "app/config/fixed_texts.h"
#include "app/config/launcher_threads.h"
#include "app/config/message_box.h"
#include "app/config/replaced_file.h"
#include "app/config/script_text.h"
#include "app/config/settings_page_data.h"
#include "app/desktop/panel_controller.h"
#include "app/items/icon_spec.h"
#include "app/items/item_launcher.h"
#include "app/items/item_tools.h"
#include "app/items/store_apps.h"
#include "app/jobs/scheduled_jobs.h"
#include "app/startup/launcher_globals.h"
#include "foundation/system/c_boundary.h"
#include "foundation/text/ascii_case.h"
#include "webview/adapters/script_values.h"

namespace zorv {
namespace {

using Reply = BridgeReply;

// The file's bytes as text, kept converted while the file is unchanged; empty when it
// cannot be read.
Reply fileTextReply(FileTextCache& kept, const std::string& path) {
    // The reply shares the cache's UTF-16 text, so a repeated load of an unchanged file is not
    // converted again.
    return Reply::wideString(kept.text(textToWide(path)));
}

// The windows the pages live in.
PageWindowsPort& pageWindows(LauncherGlobals& globals) { return *globals.pageWindows; }

// Runs after the key is written: only these three keys take effect at once. "1" turns a flag on
// and any other value turns it off.
void applySavedSetting(LauncherGlobals& globals, const std::string& key, const std::string& value) {
    SettingsRecord& settings = *globals.settings;
    const HWND panel = globals.appState->mainWindowHandle;
    if (key == "winTop") {
        settings.winTop = value == "1" ? 1 : 0;
        pageWindows(globals).setTopmost(panel, settings.winTop != 0);
    } else if (key == "timeShutdownEnable") {
        settings.timeShutdownEnable = value == "1" ? 1 : 0;
        // The shutdown timer runs only while the setting is 1, so each save of this key starts or
        // stops it.
        if (settings.timeShutdownEnable == 1) {
            ::SetTimer(panel, kShutdownTimerId, kShutdownTickPeriod, nullptr);
        } else {
            ::KillTimer(panel, kShutdownTimerId);
        }
    } else if (key == "timeShutdown") {
        settings.timeShutdown = value;
    }
}

// The stored date defaults to today, so a first call compares today with itself and gets false.
// Today is written back on every call, whatever the answer.
Reply isAllowUpdatesReply(LauncherGlobals& globals) {
    const std::string today = formatDateTime(std::nullopt, "yyyyMMdd");
    const std::string stored = globals.settingsFile->readSetting("lastCheckUpdateTime", today);
    const bool allowed = updatesAllowed(std::atoll(stored.c_str()), std::atoll(today.c_str()));
    globals.settingsFile->writeSetting("lastCheckUpdateTime", today);
    return Reply::flag(allowed);
}

// An unknown sub-command gives no reply, and the dispatcher then answers undefined.
std::optional<Reply> loadCfgReply(LauncherGlobals& globals, const std::string& sub) {
    const SettingsRecord& settings = *globals.settings;
    const AppState& state = *globals.appState;
    if (sub == "newVersionCheck") return Reply::flag(settings.newVersionCheck != 0);
    if (sub == "isAllowUpdates") return isAllowUpdatesReply(globals);
    if (sub == "getVersion") return Reply::string(state.version);
    if (sub == "getMemoryCacheKey") {
        // With the memory cache off, the page gets an empty JSON object and the key file is not
        // read.
        if (settings.MemoryCache != 1) return Reply::string("{}");
        return fileTextReply(pageReplies(globals).memoryCacheKey, state.appDir + "cache\\MemoryCacheKey.json");
    }
    if (sub == "getJson") return Reply::string(mainPageConfigJson(*globals.appState, *globals.settings));
    return std::nullopt;
}

Reply jdbReply(LauncherGlobals& globals, const BridgeRequest& request) {
    const std::string& sub = request[1];
    const std::string& data = request[2];
    const std::string& path = globals.appState->dataFilePath;
    // request[2] holds the whole item data as text, written unchanged as bytes.
    if (sub == "save") {
        // No operand is no data, and only a string is data: the user's items are never
        // replaced by "undefined", "true" or "[object Object]".
        if (!request.isString(2) || isNoValue(data)) return Reply::flag(false);
        const ByteView bytes(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
        const bool written = replaceFileContent(path, bytes);
        // The file's time may not have moved (coarse file system times): load it anew.
        pageReplies(globals).itemData.forget();
        return Reply::flag(written);
    }
    // Served from the cache while the file's size and time stay the same; the save above clears
    // it.
    if (sub == "load") return fileTextReply(pageReplies(globals).itemData, path);
    return Reply::flag(false);
}

Reply resizeReply(LauncherGlobals& globals, const std::string& sub) {
    // Only "move" is handled, and a locked panel refuses it. The reply comes after the drag ends,
    // since dragWindow waits for the move loop.
    if (sub != "move" || globals.settings->lockPanelPosition == 1) return Reply::flag(false);
    dragWindow(pageWindows(globals), globals.appState->mainWindowHandle);
    return Reply::flag(true);
}

// A target that starts with "URL:" becomes an internet shortcut without description or arguments;
// anything else becomes a shell link. Its description is the localized tip with the product name
// filled in.
Reply desktopShortcutReply(LauncherGlobals& globals, const BridgeRequest& request, const std::string& target) {
    const std::string& name = request[4];
    std::string arguments = request[5];
    // Arguments that isNoValue counts as absent become empty rather than the literal text.
    if (isNoValue(arguments)) arguments.clear();
    if (target.rfind("URL:", 0) == 0) {
        return Reply::flag(
            createDesktopShortcut(globals, ShortcutKind::InternetShortcut, name, stripUrlPrefix(target)));
    }
    const std::string& product = globals.appState->productName;
    const Placeholder filled[] = {{"name", product}};
    const std::string description = globals.languageTexts->localizedText("tips.lnkRemarks", filled);
    return Reply::flag(
        createDesktopShortcut(globals, ShortcutKind::ShellLink, name, stripUrlPrefix(target), description, arguments));
}

std::optional<Reply> listIconReply(LauncherGlobals& globals, const BridgeRequest& request) {
    const std::string& sub = request[1];
    const std::string& a2 = request[2];
    // Operand 3 is expanded to a full path once here, before any branch uses it.
    const std::string a3 = expandItemPath(globals, request[3]);
    if (sub == "RUN") {
        // The panel hides before launching when hidePanelRun is 1, unless operand 2 contains
        // "nohide" in any letter case. The reply is true only when launchItem returns 1.
        if (lowerAscii(a2).find("nohide") == std::string::npos && globals.settings->hidePanelRun == 1) {
            pageWindows(globals).runPanelCommand(CommandId::ShowHide, 0);
        }
        return Reply::flag(launchItem(globals, a2, a3, request[4], request[5]) == 1);
    }
    if (sub == "OPEN" && a2 == "fileLocation") {
        // Opened on another thread, so the page's call returns at once with undefined.
        startThreadWithText(globals, &openFileLocation, a3);
        return Reply::nothing();
    }
    if (sub == "COPY" && a2 == "CompletePath") {
        const HWND panel = globals.appState->mainWindowHandle;
        return Reply::flag(pageWindows(globals).setClipboardText(panel, stripUrlPrefix(a3)));
    }
    if (sub == "CREATE" && a2 == "desktopShortcuts") return desktopShortcutReply(globals, request, a3);
    if (sub == "CREATE" && a2 == "iconCache") {
        return Reply::flag(ensureIconCache(globals, a3, expandItemPath(globals, request[4])));
    }
    if (sub == "DEL" && a2 == "iconCache") {
        deleteIconCache(globals, a3);
        return Reply::nothing();
    }
    if (sub == "editIcon") {
        // A copy that chooseCustomIcon may change; it is replied only when that returns true, and
        // an empty string otherwise.
        std::string location = request[4];
        return Reply::string(chooseCustomIcon(globals, a2, a3, location) ? location : std::string());
    }
    if (sub == "editIconView") return Reply::string(pickIconLocation(globals, a2));
    return std::nullopt;
}

std::optional<Reply> cmdReply(LauncherGlobals& globals, const BridgeRequest& request) {
    const std::string& sub = request[1];
    const std::string& a2 = request[2];
    if (sub == "keyCapture") {
        // Only "1" turns capture on; operand 3 names the element that receives the key's text.
        const bool on = a2 == "1";
        pageWindows(globals).setMainKeyCapture(on, request[3]);
        return Reply::nothing();
    }
    if (sub == "RegHotKeyItem") {
        registerItemHotKeys(globals, a2);
        return Reply::nothing();
    }
    if (sub == "enEnvironmentPath") return Reply::string(toEnvironmentPath(globals, a2));
    if (sub == "deEnvironmentPath") return Reply::string(expandItemPath(globals, a2));
    if (sub == "open") {
        shellRun(globals, std::string(), a2);
        return Reply::nothing();
    }
    if (sub == "copy") {
        // Absent text is skipped silently. Only a failed clipboard write shows the copy-failed
        // message.
        if (!isNoValue(a2) && !pageWindows(globals).setClipboardText(globals.appState->mainWindowHandle, a2)) {
            showMessage(globals.calls, *globals.appState, kCopyFailedText);
        }
        return Reply::nothing();
    }
    return std::nullopt;
}

}  // namespace

// The prefix test is case-sensitive: "VELQ:" does not count as an own page.
bool isOwnPageUrl(std::string_view url) { return url.starts_with("velq:") || url.starts_with("file:///velq:"); }

bool isOwnPageView(LauncherGlobals& globals, engine::View view) {
    if (view == nullptr) return false;
    // The first host whose view matches decides by its current URL. A view belonging to neither
    // host is never an own page.
    for (const WebViewHost* host : {&*globals.mainWebView, &*globals.settingsWebView}) {
        if (host->viewHandle() == view) return isOwnPageUrl(host->url());
    }
    return false;
}

bool isOwnPageCall(LauncherGlobals& globals, engine::ScriptState state) {
    return isOwnPageView(globals, jsCallingView(state, globals.calls.webEngine()));
}

// True only when the stored number is at least three above today's; an equal or smaller stored
// value gives false.
bool updatesAllowed(long long stored, long long today) { return stored >= today + 3; }

BridgeReply handleMainPageRequest(LauncherGlobals& globals, const BridgeRequest& request) {
    const std::string& name = request[0];
    const std::string& sub = request[1];
    // Stays empty for unknown names or sub-commands and for "saveCfg" and "setClipboardText", all
    // of which answer undefined.
    std::optional<Reply> reply;
    if (name == "LANG") {
        if (sub == "get") reply = Reply::string(globals.languageTexts->sectionJson(LanguageSection::Main));
    } else if (name == "JDB") {
        reply = jdbReply(globals, request);
    } else if (name == "loadCfg") {
        reply = loadCfgReply(globals, sub);
    } else if (name == "saveCfg") {
        // The setting is written first and then applied, so a live effect never runs ahead of the
        // stored value.
        globals.settingsFile->writeSetting(sub, request[2]);
        applySavedSetting(globals, sub, request[2]);
    } else if (name == "Appx") {
        if (sub == "get") reply = Reply::string(getStoreApps(globals));
    } else if (name == "resize") {
        reply = resizeReply(globals, sub);
    } else if (name == "button") {
        // Both button ids hide the panel.
        if (sub == "1002" || sub == "1003") {
            hidePanel(globals);
            reply = Reply::flag(true);
        }
    } else if (name == "button-menu") {
        // Only these three menu names map to a command; any other leaves the reply empty.
        const std::optional<CommandId> id = sub == "setting" ? std::optional(CommandId::Settings)
                                            : sub == "about"   ? std::optional(CommandId::About)
                                            : sub == "exit"    ? std::optional(CommandId::Exit)
                                                               : std::nullopt;
        if (id) {
            pageWindows(globals).runPanelCommand(*id, std::nullopt);
            reply = Reply::flag(true);
        }
    } else if (name == "menu") {
        if (sub == "text") {
            pageWindows(globals).showPanelMenu(2);
            reply = Reply::flag(true);
        }
    } else if (name == "listIcon") {
        reply = listIconReply(globals, request);
    } else if (name == "cmd") {
        reply = cmdReply(globals, request);
    } else if (name == "getClipboardText") {
        // The text is handed to the page once: the moved-from string is cleared, so the next call
        // gets an empty string.
        reply = Reply::string(std::move(globals.appState->clipboardText));
        globals.appState->clipboardText.clear();
    } else if (name == "setClipboardText") {
        pageWindows(globals).setClipboardTextQuietly(sub);
    }
    return reply.value_or(Reply::nothing());
}

BridgeRequest readBridgeRequest(engine::ScriptState state, int count, const EngineLibrary& engine) {
    BridgeRequest request;
    // Every one of the six slots is filled. Slots at or above count become "undefined" and keep
    // strings false. For example, with count 5 the last slot is always "undefined".
    for (std::size_t i = 0; i < request.texts.size(); ++i) {
        if (static_cast<int>(i) >= count) {
            request[i] = "undefined";
            continue;
        }
        const engine::ScriptValue value = jsArgument(state, static_cast<int>(i), engine);
        request[i] = jsValueToText(state, value, engine);
        request.strings[i] = jsIsStringValue(value, engine);
    }
    return request;
}

engine::ScriptValue replyValue(engine::ScriptState state, const BridgeReply& reply, const EngineLibrary& engine) {
    switch (reply.kind) {
        case BridgeReply::Kind::True: return jsTrueValue(engine);
        case BridgeReply::Kind::False: return jsFalseValue(engine);
        case BridgeReply::Kind::String:
            // Kept UTF-16 text wins over the 8-bit text whenever it is set.
            if (reply.wideText != nullptr) return wideToJsString(state, *reply.wideText, engine);
            return textToJsString(state, reply.text, engine);
        case BridgeReply::Kind::Nothing: break;
    }
    // Nothing, and any kind not returned above, becomes the script's undefined.
    return callEngine(engine.api().jsUndefined);
}

engine::ScriptValue onSendMessage(engine::ScriptState state) {
    LauncherGlobals* globals = panelGlobals();
    // Without panel globals, an empty script value is returned and nothing is done.
    if (globals == nullptr) return engine::ScriptValue{};
    const EngineLibrary& engine = globals->calls.webEngine();
    // Only the launcher's own pages may ask: a page from anywhere else gets nothing done.
    if (!isOwnPageCall(*globals, state)) return replyValue(state, BridgeReply::nothing(), engine);
    const BridgeReply reply = handleMainPageRequest(*globals, readBridgeRequest(state, 6, engine));
    return replyValue(state, reply, engine);
}

engine::ScriptValue onDebugCommand(engine::ScriptState state) {
    LauncherGlobals* globals = panelGlobals();
    if (globals == nullptr) return engine::ScriptValue{};
    const EngineLibrary& engine = globals->calls.webEngine();
    if (!isOwnPageCall(*globals, state)) return replyValue(state, BridgeReply::nothing(), engine);
    const BridgeRequest request = readBridgeRequest(state, 5, engine);
    // The first argument must be "debug", or the call answers false. "6001" reloads the page and
    // "6002" opens the developer tools.
    if (request[0] != "debug") return jsFalseValue(engine);
    if (request[1] == "6001") pageWindows(*globals).runPanelCommand(CommandId::Reload, std::nullopt);
    if (request[1] == "6002") pageWindows(*globals).runPanelCommand(CommandId::DevTools, std::nullopt);
    return replyValue(state, BridgeReply::nothing(), engine);
}

void bindMainPageFunctions(LauncherGlobals& globals) {
    const EngineLibrary& engine = globals.calls.webEngine();
    bindJsFunction("sendMessage", &onSendMessage, 6, engine);
    // "Debug" exists only when debug was 1 at binding time; later changes to the setting do not
    // bind or unbind it.
    if (globals.settings->debug == 1) bindJsFunction("Debug", &onDebugCommand, 5, engine);
}

void reloadPageSettings(LauncherGlobals& globals) { globals.mainWebView->runScript("javascript:loadCfg();"); }

std::string webStringToText(const EngineLibrary& engine, engine::EngineString text) {
    // Takes the engine's UTF-16 and then converts it to code page 936 text.
    return wideToText(webStringToWide(engine, text), kGbkCodePage);
}

std::wstring webStringToWide(const EngineLibrary& engine, engine::EngineString text) {
    if (text == nullptr) return {};
    const wchar_t* characters = callEngine(engine.api().wkeGetStringW, text);
    // A null character pointer from the engine gives an empty string too.
    return characters == nullptr ? std::wstring() : std::wstring(characters);
}

void setWebString(const EngineLibrary& engine, engine::EngineString target, const std::string& text) {
    // Does nothing when there is no target or the engine lacks wkeSetStringW.
    if (target == nullptr || engine.api().wkeSetStringW == nullptr) return;
    const std::wstring wide = textToWide(text, 936);
    engine.api().wkeSetStringW(target, wide.c_str(), wide.size());
}

namespace {

// The box of the page's alert and confirm: owned by the panel, the window name as caption,
// the message in the engine's own UTF-16.
int pageBox(LauncherGlobals& globals, engine::EngineString message, UINT flags) {
    // The message stays as the engine's UTF-16; only the window name is converted.
    const std::wstring text = webStringToWide(globals.calls.webEngine(), message);
    return globals.calls.messageBox(globals.appState->mainWindowHandle, text, textToWide(globals.settings->winName),
                                    flags);
}

}  // namespace

void ZORV_ROUTINE_CALL onAlert(engine::View view, void* param, engine::EngineString message) noexcept {
    guardedCall([&] {
        auto& globals = *static_cast<LauncherGlobals*>(param);
        // Alerts from a view that does not show one of the launcher's own pages show nothing.
        if (isOwnPageView(globals, view)) pageBox(globals, message, MB_TOPMOST);
    });
}

bool ZORV_ROUTINE_CALL onConfirm(engine::View view, void* param, engine::EngineString message) noexcept {
    return guardedCall([&] {
        auto& globals = *static_cast<LauncherGlobals*>(param);
        // A foreign page's confirm answers false without showing a box; otherwise true only for
        // Yes.
        return isOwnPageView(globals, view) && pageBox(globals, message, MB_TOPMOST | MB_YESNO) == IDYES;
    });
}

bool ZORV_ROUTINE_CALL onPrompt(engine::View view, void* param, engine::EngineString message,
                                engine::EngineString defaultText, engine::EngineString result) noexcept {
    return guardedCall([&] {
        auto& globals = *static_cast<LauncherGlobals*>(param);
        // A foreign page's prompt gets false and its result string is left untouched.
        if (!isOwnPageView(globals, view)) return false;
        const EngineLibrary& engine = globals.calls.webEngine();
        const std::optional<std::wstring> entered = showInputBox(
            globals.appState->mainWindowHandle, textToWide(globals.languageTexts->localizedText("tips.pleaseEnter")),
            textToWide(webStringToText(engine, message)), textToWide(webStringToText(engine, defaultText)));
        // Cancel, or a box that could not be shown, answers false and leaves result unset.
        if (!entered) return false;
        setWebString(engine, result, wideToText(*entered));
        return true;
    });
}

}  // namespace zorv
