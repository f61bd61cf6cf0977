// The launcher's threads and timers: who runs what, and the one rule that keeps them
// apart.
//
// THE RULE. One user-interface thread owns every kit window, every GDI+ image and
// every call into the web engine. Any other thread (timer-queue callbacks, the
// mouse-hook thread, launch threads, the Store-app scan, opening an item's folder)
// never touches those itself: it hands its work to the user-interface thread, by
// PostMessage to the panel or by a one-shot window timer on it, and ends there. Other
// threads may read the SharedWords of the settings and the application state, the
// language texts (LanguageTexts, which never frees a text under a reader) and their
// own data, and may show a message box (showMessage); nothing else.
//
//   thread                          runs                                       hands over by
//   user-interface (start-up)       windows, pages, tray, hot keys, clipboard  -
//                                   watch, window timers, settings apply
//   system timer-queue threads      hot-corner and edge-reveal checks (100 ms) PostMessage to the panel
//   mouse-hook thread (one)         the low-level mouse hook and its loop      kPanelToggleTimerId on the panel
//   launch threads (one per job)    launching an item when "ThreadRun" is on   message boxes only
//   open-folder thread              opening an item's folder                   nothing
//   scan threads                    Store-app list                             the waiting UI thread
//
// EXIT. Before the global objects go, RunningWork stops what still runs: timer-queue
// timers are deleted waiting for a running callback (never from inside one), the
// mouse hook is removed and its thread ended, the launch and open-folder threads
// (LaunchThreads, app/items/launch_threads.h) are waited for while they use the
// globals (a message box of theirs gets WM_QUIT) and, in a shell call, left to end
// without touching them; only then are the globals destroyed.
#pragma once

#include <windows.h>

namespace zorv {

// Window timers of the launcher, each with its own id (the kit's own timers use 1).
inline constexpr UINT_PTR kMemoryTrimTimerId = 201;       // panel: 10 s while the panel is hidden
inline constexpr UINT_PTR kPanelToggleTimerId = 202;      // panel: 1 ms, once; a mouse-hook trigger
inline constexpr UINT_PTR kBackupTimerId = 203;           // panel: 600 s while "autoBack" is on
inline constexpr UINT_PTR kShutdownTimerId = 204;         // panel: 1 s while "timeShutdownEnable" is on
inline constexpr UINT_PTR kSettingsReapplyTimerId = 205;  // panel: 1 ms, once, after a settings save
// The message of the panel tray icon's notifications (the tray icon is added with it,
// the panel's handlers take it).
inline constexpr UINT kPanelTrayMessage = WM_USER;
inline constexpr UINT kShutdownTickPeriod = 1000;
inline constexpr UINT kBackupPeriodMs = 600000;  // ten minutes

}  // namespace zorv
