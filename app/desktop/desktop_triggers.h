// What brings the panel up from the desktop: the panel's global hot key, the low-level
// mouse hook, the tray icon, and the toggle decision they all end in. Runs on the
// user-interface thread unless a routine says otherwise.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "app/config/launcher_threads.h"
#include "app/config/panel_hand_over.h"
#include "app/config/shared_word.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

class LauncherGlobals;
struct DesktopContext;

// The desktop triggers' own state: one object for the launcher (in its DesktopParts),
// one of its own for a test. Each member says which threads touch it.
struct DesktopTriggers {
    DesktopTriggers() = default;
    DesktopTriggers(const DesktopTriggers&) = delete;
    DesktopTriggers& operator=(const DesktopTriggers&) = delete;

    // The icon now shown in the tray, and whether the shell has it (user-interface thread).
    UniqueIcon trayIcon;
    bool trayIconAdded = false;
    // True while the tray icon waits for the panel's first page (deferTrayIcon): an add or
    // change asked for meanwhile reaches the shell only when the wait ends
    // (addDeferredTrayIcon). User-interface thread.
    bool trayIconDeferred = false;
    // The hook thread: started once, stopped by the RunningWork of the context.
    std::atomic<bool> hookThreadStarted{false};
    UniqueKernelHandle hookThread;
    std::atomic<DWORD> hookThreadId{0};
    std::atomic<bool> hookInstalled{false};
    // The last left-button release the hook saw; hook thread only.
    std::uint64_t lastLeftButtonUpTick = 0;
    // 1 while undisturbed mode is on (command 1007 flips it, the main menu shows it): the
    // full-screen guard then holds every trigger back. The user-interface thread writes
    // it; the hook thread and the ticks read it.
    SharedWord undisturbedMode = 0;
    // The toggle that the hook thread hands to the panel.
    PanelHandOver toggle{kPanelToggleMessage};
};

// Registers hot key id 1 of the panel again from "HotKey" when "HotKeyEnable" is "1".
void registerPanelHotKey(LauncherGlobals& globals);
// Adds (NIM_ADD), changes (NIM_MODIFY) or removes (NIM_DELETE) the tray icon; while
// the icon is deferred only a removal reaches the shell.
void updateTrayIcon(LauncherGlobals& globals, DWORD action);
// The tray icon waits: nothing but a removal reaches the shell until addDeferredTrayIcon.
void deferTrayIcon(LauncherGlobals& globals);
// Ends the wait: the icon is added (or left out, or removed) as the settings say now;
// nothing when it was not waiting.
void addDeferredTrayIcon(LauncherGlobals& globals);
// Starts or stops the working-set trim timer.
void updateMemoryTrimTimer(LauncherGlobals& globals);
// kMemoryTrimTimerId fired on the panel: the launcher's working set is trimmed.
void onMemoryTrimTimer(LauncherGlobals& globals);
void onMemoryTrimTimer(DesktopContext& context);
// Starts the mouse-hook thread (once per process).
void startMouseHookThread(LauncherGlobals& globals);
// True when a full-screen program is in front, or undisturbed mode is on.
bool isFullScreenAppInFront(LauncherGlobals& globals);
// Shows, raises or hides the panel; with forceShow it never hides.
void togglePanel(LauncherGlobals& globals, bool forceShow);
// Undisturbed mode on or off (command 1007), and whether it is on.
void flipUndisturbedMode(LauncherGlobals& globals);
bool undisturbedModeOn(LauncherGlobals& globals);

// The same on a context of its own (a test's panel, port and tray calls).
// registerPanelHotKey answers whether a hot key is now registered; a key that another
// program holds stays silent, as a missing hot key does.
bool registerPanelHotKey(DesktopContext& context);
void updateTrayIcon(DesktopContext& context, DWORD action);
void deferTrayIcon(DesktopContext& context);
void addDeferredTrayIcon(DesktopContext& context);
void updateMemoryTrimTimer(DesktopContext& context);
void startMouseHookThread(DesktopContext& context);
bool isFullScreenAppInFront(const DesktopContext& context);
void togglePanel(DesktopContext& context, bool forceShow);

// Empties the working set of the process (0: this one); false when it cannot be opened.
bool trimWorkingSet(DWORD processId = 0);
// The hook's answer for one mouse event, on the hook thread: true to swallow it. A
// trigger hands its toggle to the panel (postPanelToggle).
bool hookMouseEvent(DesktopContext& context, WPARAM message, const MSLLHOOKSTRUCT& record);
// Hands a toggle to the panel's thread from any thread: kPanelToggleMessage posted to
// the panel, so that several posts before it is handled give one toggle.
void postPanelToggle(DesktopContext& context);
// Another top-level, visible, not topmost window without parent or owner lies over
// the panel (touching edges count); the taskbar does not count.
bool isPanelCovered(HWND panel);
// GetClassNameA of the window ("" when it has none).
std::string windowClassName(HWND window);
// Milliseconds since the system started.
std::uint64_t tickCount64();

}  // namespace zorv
