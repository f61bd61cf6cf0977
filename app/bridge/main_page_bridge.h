// The main page's calls into the launcher ("sendMessage", "Debug") and its dialogs.
// Everything runs on the user-interface thread, inside the engine's call; the bound
// routines find the globals through panelGlobals(), and reach the windows through the
// globals' port (app/bridge/page_windows.h).
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "webview/adapters/callback_adapter.h"
#include "webview/engine/engine_api.h"

namespace zorv {

class LauncherGlobals;
class EngineLibrary;

// "javascript:loadCfg();" in the main page: the page reads its settings again.
void reloadPageSettings(LauncherGlobals& globals);

// What a bridge answers the page: nothing (undefined), true, false or a string, given
// as 8-bit text or, for a large reply kept converted (page_replies.h), as that UTF-16
// text, which goes to the engine as it is.
struct BridgeReply {
    enum class Kind { Nothing, True, False, String } kind = Kind::Nothing;
    std::string text;
    std::shared_ptr<const std::wstring> wideText;  // when set, the string instead of `text`

    static BridgeReply nothing() { return {}; }
    static BridgeReply flag(bool value) { return {value ? Kind::True : Kind::False, {}, {}}; }
    static BridgeReply string(std::string text) { return {Kind::String, std::move(text), {}}; }
    static BridgeReply wideString(std::shared_ptr<const std::wstring> text) {
        return {Kind::String, {}, std::move(text)};
    }
};
// A page request: the command, the sub-command and four operands, as 8-bit texts ("undefined"
// for what the script did not pass), and which of them the script passed as strings.
struct BridgeRequest {
    std::array<std::string, 6> texts;
    std::array<bool, 6> strings{};

    const std::string& operator[](std::size_t index) const { return texts[index]; }
    std::string& operator[](std::size_t index) { return texts[index]; }
    // True when the script passed argument `index` as a string (not as true, a number...).
    bool isString(std::size_t index) const { return strings[index]; }
};

// True for the launcher's own pages ("velq:..." and "file:///velq:..."): only they may
// use the bridges.
bool isOwnPageUrl(std::string_view url);
// True when the view is one of the launcher's two views and shows one of its own pages.
// The bound functions are the same in every view: a call is judged by the view it came from.
bool isOwnPageView(LauncherGlobals& globals, engine::View view);
// True when the script call came from such a view.
bool isOwnPageCall(LauncherGlobals& globals, engine::ScriptState state);

// The main page's vocabulary.
BridgeReply handleMainPageRequest(LauncherGlobals& globals, const BridgeRequest& request);
// "loadCfg"/"isAllowUpdates" from the two yyyyMMdd numbers.
bool updatesAllowed(long long stored, long long today);

// The six (or count) arguments of the script call, as text, and which are strings.
BridgeRequest readBridgeRequest(engine::ScriptState state, int count, const EngineLibrary& engine);
// The reply as a script value.
engine::ScriptValue replyValue(engine::ScriptState state, const BridgeReply& reply, const EngineLibrary& engine);

// Bound as "sendMessage" (6 arguments) and, in debug mode, "Debug" (5).
engine::ScriptValue onSendMessage(engine::ScriptState state);
engine::ScriptValue onDebugCommand(engine::ScriptState state);
// Binds both in the engine, as the settings say.
void bindMainPageFunctions(LauncherGlobals& globals);

// The page's dialogs; the user value is the LauncherGlobals.
void ZORV_ROUTINE_CALL onAlert(engine::View view, void* globals, engine::EngineString message) noexcept;
bool ZORV_ROUTINE_CALL onConfirm(engine::View view, void* globals, engine::EngineString message) noexcept;
bool ZORV_ROUTINE_CALL onPrompt(engine::View view, void* globals, engine::EngineString message,
                                engine::EngineString defaultText, engine::EngineString result) noexcept;

// Engine strings as code page 936 text and back.
std::string webStringToText(const EngineLibrary& engine, engine::EngineString text);
// The engine string's UTF-16 characters, unchanged (no code page between); empty when
// the engine gives no string.
std::wstring webStringToWide(const EngineLibrary& engine, engine::EngineString text);
void setWebString(const EngineLibrary& engine, engine::EngineString target, const std::string& text);

}  // namespace zorv
