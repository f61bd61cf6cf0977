// What brings the panel up from the desktop: the panel's global hot key, the low-level
// mouse hook, the tray icon, and the toggle decision they all end in. Runs on the
// user-interface thread unless a routine says otherwise.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "app/config/shared_word.h"

namespace zorv {

class LauncherGlobals;

// Registers hot key id 1 of the panel again from "HotKey" when "HotKeyEnable" is "1".
void registerPanelHotKey(LauncherGlobals& globals);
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

// 1 while undisturbed mode is on (command 1007 flips it, the main menu shows it): the
// full-screen guard then holds every mouse trigger back.
extern SharedWord undisturbedMode;

struct DesktopContext;

// The same on a context of its own (a test's panel, port and tray calls).
// registerPanelHotKey answers whether a hot key is now registered; a key that another
// program holds stays silent, as a missing hot key does.
bool registerPanelHotKey(DesktopContext& context);
void updateTrayIcon(DesktopContext& context, DWORD action);
void updateMemoryTrimTimer(DesktopContext& context);
void startMouseHookThread(DesktopContext& context);
void togglePanel(DesktopContext& context, bool forceShow);

// The icon now shown in the tray (null when none); user-interface thread.
HICON trayIconHandle();
// Empties the working set of the process (0: this one); false when it cannot be opened.
bool trimWorkingSet(DWORD processId = 0);
// The hook's thread id once it runs (0 before); the hook handle, null when installing failed.
DWORD mouseHookThreadId();
bool mouseHookInstalled();
// Hands a toggle to the panel's thread: a 1 ms one-shot timer on the panel, so that
// several posts before it fires give one toggle.
void postPanelToggle(HWND panel);
// Another top-level, visible, not topmost window without parent or owner lies over
// the panel (touching edges count); the taskbar does not count.
bool isPanelCovered(HWND panel);
// GetClassNameA of the window ("" when it has none).
std::string windowClassName(HWND window);
// Milliseconds since the system started.
std::uint64_t tickCount64();

}  // namespace zorv
