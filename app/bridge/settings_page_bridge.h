// The settings page's calls into the launcher ("sendMessage_set", "Debug_set") and its
// alert. User-interface thread only, inside the engine's call; the bound routines find
// the globals through panelGlobals() (app/bridge/page_windows.h).
#pragma once

#include "app/bridge/main_page_bridge.h"

namespace zorv {

class LauncherGlobals;

// The settings page's vocabulary.
BridgeReply handleSettingsPageRequest(LauncherGlobals& globals, const BridgeRequest& request);

engine::ScriptValue onSettingsSendMessage(engine::ScriptState state);
engine::ScriptValue onSettingsDebugCommand(engine::ScriptState state);
// Binds "sendMessage_set" and, in debug mode, "Debug_set".
void bindSettingsPageFunctions(LauncherGlobals& globals);
// The page's alert: a box owned by the settings window; the user value is the LauncherGlobals.
void ZORV_ROUTINE_CALL onSettingsAlert(engine::View view, void* globals, engine::EngineString message) noexcept;

}  // namespace zorv
