// The panel controller: edge hiding and its slides, the hot corner, hiding and the exit.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "app/config/shared_word.h"

namespace zorv {

class LauncherGlobals;

// 1 while an edge slide runs (read by the panel's message filter).
extern SharedWord edgeAnimating;

// Hides the visible panel into its docked edge.
void slideHideToEdge(LauncherGlobals& globals);
// True when the panel touches the edge it hides into.
bool isPanelDocked(LauncherGlobals& globals);
// Waits while dispatching the thread's messages; unit 0 ms, 1 s, 2 min, 3 h.
bool pumpingDelay(int amount, int unit = 0);
// With "edgeHide": the edge window, its reveal timer, and the slide when docked.
void applyEdgeHiding(LauncherGlobals& globals);
void updateHotCornerTimer(LauncherGlobals& globals);
// Hides the panel (command 1001 with an explicit hide).
void hidePanel(LauncherGlobals& globals);
// Command 1004: saves what must be saved and ends the program.
void exitApplication(LauncherGlobals& globals);

struct DesktopContext;

// The same on a context of its own (a test's panel and port).
void slideHideToEdge(DesktopContext& context);
// Shows the hidden panel, sliding in from its docked side when "edgeHideAnimate" is
// "1" and a picture of the page is held. One slide at a time: a call while a slide
// runs (from a message the slide dispatches) returns at once.
void slideShowFromEdge(DesktopContext& context);
void applyEdgeHiding(DesktopContext& context);
void updateHotCornerTimer(DesktopContext& context);
// Starts the 100 ms edge-reveal timer again.
void updateEdgeHideTimer(DesktopContext& context);
// Once per process: the edge window ("EdgeHide") and its clip and picture boxes.
void createEdgeHideWindow(DesktopContext& context);
void hidePanel(DesktopContext& context);

// The panel's window rectangle lies on a side of its monitor.
bool isPanelDocked(HWND panel);
// The full rectangle of the monitor nearest to the window.
RECT monitorRectOf(HWND window);

// The timer-queue routines (on a system timer thread). They read the cursor and the
// panel's rectangle, wait their delay there, and hand what they decided to the panel's
// thread as a one-shot window timer; no kit object is touched from their thread.
void onHotCornerTick(DesktopContext* context, bool fired);
void onEdgeHideTick(DesktopContext* context, bool fired);
// Deletes both timer-queue timers, waiting for a routine that runs: never from inside
// one. The exit's RunningWork runs it.
void stopTickTimers();
// Whether the two timer-queue timers exist now.
bool hotCornerTimerRunning();
bool edgeRevealTimerRunning();

// The edge window while it exists (null before createEdgeHideWindow); its picture box
// holds the last page picture.
HWND edgeHideWindowHandle();
// The clip box's position in the edge window at each step of the last slide.
const std::vector<POINT>& lastSlidePath();
// Destroys the edge window and its boxes (the exit, and tests).
void destroyEdgeHideWindow();

}  // namespace zorv
