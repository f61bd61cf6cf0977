// The launcher's desktop parts: the state of the desktop triggers and of the panel
// controller, with the context they work on, in one object that the launcher's globals
// own (LauncherGlobals::desktop). The desktop's start-up step makes it; the exit stops
// what it started (through RunningWork) and then destroys it with the globals.
#pragma once

#include <windows.h>

#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/startup/launcher_globals.h"

namespace zorv {

class DesktopParts {
public:
    // The context over the globals' state, settings, calls, timer queue, running work,
    // texts and edge-window objects, with the port into the panel and the tray calls
    // (both outlive the parts).
    DesktopParts(LauncherGlobals& globals, PanelPort& port, const TrayCalls& tray);
    DesktopParts(const DesktopParts&) = delete;
    DesktopParts& operator=(const DesktopParts&) = delete;

    DesktopContext& context() { return context_; }
    DesktopTriggers& triggers() { return triggers_; }
    PanelController& controller() { return controller_; }

private:
    DesktopTriggers triggers_;
    PanelController controller_;
    DesktopContext context_;
};

// The desktop's start-up step: makes globals.desktop, once (a later call keeps it).
void startDesktop(LauncherGlobals& globals, PanelPort& port, const TrayCalls& tray);

// The desktop's start-up step for the launcher: its DesktopParts over the globals, with
// the port into the panel that the windows made among the globals (panelPort, which
// must exist) and the shell's tray calls. Once, on the user-interface thread, before
// the panel is made.
void startLauncherDesktop(LauncherGlobals& globals);

// The launcher's desktop context; null before the start-up step.
DesktopContext* desktopContext(LauncherGlobals& globals);
// Runs the work on the launcher's desktop context; nothing before the start-up step.
template <typename Work>
void withDesktop(LauncherGlobals& globals, Work work) {
    if (DesktopContext* context = desktopContext(globals)) work(*context);
}

// What the desktop parts leave on the panel, handled on the panel's thread: the
// hand-over messages of the hook thread (kPanelToggleMessage) and of the ticks
// (kPanelShowMessage, kEdgeRevealMessage). True when the message was one of them, so
// the panel's procedure is done with it. (The trim timer is the panel's timer table's:
// onMemoryTrimTimer.)
bool handleDesktopMessage(LauncherGlobals& globals, UINT message, WPARAM wParam, LPARAM lParam);
bool handleDesktopMessage(DesktopContext& context, UINT message, WPARAM wParam, LPARAM lParam);
// Such a message that reached the panel where its work cannot be done (dispatched while
// the panel is still being made): its hand-over is taken, so that the next post is not
// folded into a message that is gone, and the work is dropped. True when it was one.
bool dropDesktopMessage(LauncherGlobals& globals, UINT message);

}  // namespace zorv
