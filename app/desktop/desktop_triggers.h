// What brings the panel up from the desktop: the panel's global hot key, the low-level
// mouse hook, the tray icon, and the toggle decision they all end in. Runs on the
// user-interface thread unless a routine says otherwise.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

class LauncherGlobals;

// Registers hot key id 1 of the panel again from "HotKey" when "HotKeyEnable" is "1".
void registerPanelHotKey(LauncherGlobals& globals);
// The virtual key of a key name ("a", "f1", "space"...); 0 for an unknown name.
int keyNameToVirtualKey(const std::string& name);
// Adds (NIM_ADD), changes (NIM_MODIFY) or removes (NIM_DELETE) the tray icon.
void updateTrayIcon(LauncherGlobals& globals, DWORD action);
// Starts or stops the working-set trim timer.
void updateMemoryTrimTimer(LauncherGlobals& globals);
// Starts the mouse-hook thread (once per process).
void startMouseHookThread(LauncherGlobals& globals);
// True when a full-screen program is in front.
bool isFullScreenAppInFront();
// Shows, raises or hides the panel; with forceShow it never hides.
void togglePanel(LauncherGlobals& globals, bool forceShow);

}  // namespace zorv
