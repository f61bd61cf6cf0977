// The panel controller: edge hiding and its slides, the hot corner, hiding and the exit.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "app/config/launcher_threads.h"
#include "app/config/panel_hand_over.h"
#include "app/config/shared_word.h"
#include "foundation/system/timer_queue.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

class LauncherGlobals;

// The panel controller's own state: one object for the launcher (in its DesktopParts),
// one of its own for a test. Each member says which threads touch it.
struct PanelController {
    PanelController();
    PanelController(const PanelController&) = delete;
    PanelController& operator=(const PanelController&) = delete;

    // Held by the slide that runs (user-interface thread): a second slide, started from a
    // message that the first dispatches between its steps, finds it taken and returns,
    // and the panel's handlers read it (edgeSliding).
    std::atomic<bool> sliding{false};
    // The edge window has been made (once; user-interface thread).
    bool edgeWindowMade = false;
    // The clip box's position in the edge window at each step of the last slide.
    std::vector<POINT> slidePath;

    // The timer-queue timers of the two ticks and the queue they are on: made and
    // deleted without waiting on the user-interface thread, deleted with a wait by the
    // exit's RunningWork (never from inside their own routine).
    UniqueTimer hotCornerTimer;
    UniqueTimer edgeRevealTimer;
    const TimerQueue* tickQueue = nullptr;
    bool tickStopAdded = false;
    // The completion events of the timers deleted without waiting: each is set once a
    // tick of its timer that still ran has returned (the exit's stop waits for them).
    std::vector<UniqueKernelHandle> deletedTickTimers;
    // Set by the exit's stop: a tick waiting its delay on it returns at once.
    UniqueKernelHandle tickStop;
    // Held by the tick of each timer that runs: a tick that finds it held returns.
    std::atomic<bool> hotCornerTickRunning{false};
    std::atomic<bool> edgeRevealTickRunning{false};
    // What the ticks hand to the panel.
    PanelHandOver cornerShow{kPanelShowMessage};
    PanelHandOver edgeReveal{kEdgeRevealMessage};
};

// True while an edge slide runs (the panel's handlers hold back their hide then).
bool edgeSliding(LauncherGlobals& globals);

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
// panel's rectangle, wait their delay on the controller's stop event, and hand what
// they decided to the panel's thread by posting kPanelShowMessage or
// kEdgeRevealMessage; no kit object is touched from their thread. One tick of each
// timer runs at a time: a tick that finds the previous one still running returns.
void onHotCornerTick(DesktopContext* context, bool fired);
void onEdgeHideTick(DesktopContext* context, bool fired);
// Sets the ticks' stop event, then deletes both timer-queue timers, waiting for a
// routine that runs: never from inside one. The exit's RunningWork runs it.
void stopTickTimers(PanelController& controller);

// The edge window while it exists (null before createEdgeHideWindow); its picture box
// holds the last page picture.
HWND edgeHideWindowHandle(const DesktopContext& context);
// Destroys the edge window and its boxes (the exit's RunningWork).
void destroyEdgeHideWindow(DesktopContext& context);

}  // namespace zorv
