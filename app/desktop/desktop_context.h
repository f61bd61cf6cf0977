// app/desktop/: hot keys, the mouse hook, the tray icon and the panel controller. It
// uses app/startup/ and app/config/ only (not items/ or jobs/, which stand beside it);
// the panel it reaches through PanelPort below, which windows/ implements.
//
// What the desktop triggers and the panel controller work on: the launcher's state,
// its settings, its system calls, the calls into the panel, the edge window's kit
// objects and the two parts' own state. The launcher's context is the one of its
// DesktopParts (desktop_parts.h), made by the desktop's start-up step; a test builds its
// own context with a window of its own as the panel, a port that records what was asked
// of it, and state objects of its own.
#pragma once

#include <windows.h>

#include <optional>

#include "app/config/app_state.h"
#include "app/config/language_texts.h"
#include "app/config/running_work.h"
#include "app/config/settings_record.h"
#include "app/config/system_calls.h"
#include "app/desktop/desktop_triggers.h"
#include "foundation/system/timer_queue.h"
#include "foundation/text/conversions.h"
#include "uikit/windows/tray_record.h"

namespace zorv {

class LauncherGlobals;
class UiPictureBox;
class UiWindow;
struct PanelController;

// The calls of the desktop parts into the panel (its commands, its topmost state and
// its page). The panel is built above the desktop parts: the windows implement this
// port (app/windows/launcher_ports.cpp), a test records the calls. User-interface
// thread only.
class PanelPort {
public:
    virtual ~PanelPort() = default;
    // A command of the panel (CommandId); showFlag for ShowHide: 1 show, 0 hide.
    virtual void runCommand(int command, std::optional<int> showFlag) = 0;
    virtual void setTopmost(HWND window, bool on) = 0;
    // The main page as a BMP file image; empty when there is no page.
    virtual Bytes capturePage() = 0;
    // What the exit saves before the process ends.
    virtual void saveBeforeExit() = 0;
};

struct DesktopContext {
    const SystemCalls* calls = nullptr;
    AppState* state = nullptr;
    SettingsRecord* settings = nullptr;
    PanelPort* panel = nullptr;
    // The shell's tray calls (a test records them instead).
    const TrayCalls* tray = nullptr;
    // The queue of the hot-corner and edge-reveal timers.
    const TimerQueue* timers = nullptr;
    // Where the hook thread and the timer-queue timers leave their stop routines; none
    // in a test that stops them itself.
    RunningWork* runningWork = nullptr;
    // The menus' texts.
    const LanguageTexts* texts = nullptr;
    // Where the cursor is, as the ticks read it (a test moves a cursor of its own, since
    // tests beside it move the real one).
    BOOL(WINAPI* cursorPosition)(LPPOINT point) = &::GetCursorPos;
    // Empties a process's working set (0: this one), as the trim timer does (a test counts).
    bool (*trimProcess)(DWORD processId) = &zorv::trimWorkingSet;

    // The two parts' own state.
    DesktopTriggers* triggers = nullptr;
    PanelController* controller = nullptr;
    // The edge window of the slides and its picture boxes: the snapshot of the page
    // inside the clip box inside the window (made by createEdgeHideWindow).
    UiWindow* edgeWindow = nullptr;
    UiPictureBox* edgeClip = nullptr;
    UiPictureBox* edgeSnapshot = nullptr;

    HWND panelWindow() const { return state->mainWindowHandle; }
};

}  // namespace zorv
