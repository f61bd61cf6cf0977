// The launcher's threads and timers: who runs what, and the one rule that keeps them
// apart.
//
// THE RULE. One user-interface thread owns every kit window, every GDI+ image and
// every call into the web engine. Any other thread (timer-queue callbacks, the
// mouse-hook thread, launch threads, the Store-app scan, opening an item's folder)
// never touches those itself: it hands its work to the user-interface thread by
// posting one of the panel's hand-over messages below (a PanelHandOver, whose flag
// folds repeats), and ends there. It never calls SetTimer, KillTimer or any other
// window operation on the panel: those belong to the panel's own thread. Other threads
// may read the SharedWords and SharedWindows of the settings and the application state
// (the panel's and the settings window's handles among them), the language texts
// (LanguageTexts, which never frees a text under a reader) and their own data, and may
// show a message box (showMessage); nothing else.
//
//   thread                          runs                                       hands over by
//   user-interface (start-up)       windows, pages, tray, hot keys, clipboard  -
//                                   watch, window timers, settings apply,
//                                   the edge slides
//   system timer-queue threads      hot-corner and edge-reveal checks (100 ms; kPanelShowMessage /
//                                   one check of each at a time, its delay     kEdgeRevealMessage
//                                   waited on the ticks' stop event)           posted to the panel
//   mouse-hook thread (one)         the low-level mouse hook and its loop      kPanelToggleMessage posted
//                                                                              to the panel
//   launch threads (one per job)    launching an item when "ThreadRun" is on   message boxes only
//   open-folder thread              opening an item's folder                   nothing
//   scan threads                    Store-app list                             the waiting UI thread
//
// The panel's window procedure hands the three messages and the trim timer to the
// desktop parts in one call (handleDesktopMessage, app/desktop/desktop_parts.h).
//
// EXIT. Before the global objects go, RunningWork stops what still runs: the ticks'
// stop event is set, so a tick in its delay returns at once, and the timer-queue timers
// are deleted waiting for a running callback (never from inside one); the mouse hook is
// removed and its thread ended; the launch and open-folder threads (LaunchThreads,
// app/items/launch_threads.h) are waited for while they use the globals (a message box
// of theirs gets WM_QUIT) and, in a shell call, left to end without touching them; only
// then are the globals destroyed.
#pragma once

#include <windows.h>

namespace zorv {

// Window timers of the launcher, each with its own id (the kit's own timers use 1).
inline constexpr UINT_PTR kMemoryTrimTimerId = 201;       // panel: 10 s while the panel is hidden
inline constexpr UINT_PTR kBackupTimerId = 203;           // panel: 600 s while "autoBack" is on
inline constexpr UINT_PTR kShutdownTimerId = 204;         // panel: 1 s while "timeShutdownEnable" is on
inline constexpr UINT_PTR kSettingsReapplyTimerId = 205;  // panel: 1 ms, once, after a settings save
// The message of the panel tray icon's notifications (the tray icon is added with it,
// the panel's handlers take it).
inline constexpr UINT kPanelTrayMessage = WM_USER;
inline constexpr UINT kShutdownTickPeriod = 1000;
inline constexpr UINT kBackupPeriodMs = 600000;  // ten minutes

// The messages that other threads post to the panel (each through its PanelHandOver).
inline constexpr UINT kPanelToggleMessage = WM_APP + 1;  // mouse hook: toggle the panel
inline constexpr UINT kPanelShowMessage = WM_APP + 2;    // hot corner: show the panel
inline constexpr UINT kEdgeRevealMessage = WM_APP + 3;   // edge reveal: slide the panel in
// Posted by the panel to itself once the request of its first page was answered: what
// the start-up leaves until the page (the tray icon, the startup shortcut) runs when the
// engine has the page.
inline constexpr UINT kPanelPageServedMessage = WM_APP + 4;

}  // namespace zorv
