// The trigger rules of the low-level mouse hook as one pure decision over a small
// record of the event, so that every rule can be shown with synthetic events. The
// hook procedure (desktop_triggers.cpp) fills the record from the system's and acts on
// the answer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace zorv {

// The mouse trigger when "mouseHotKey" names none that may be used: the middle button's press.
inline constexpr int kDefaultMouseTrigger = WM_MBUTTONDOWN;
// The mouse trigger values that name an X button instead of a message number.
inline constexpr int kSecondXButtonTrigger = 523;
inline constexpr int kFirstXButtonTrigger = 524;
// Two left-button releases at most this far apart are a double click on the taskbar.
inline constexpr std::uint64_t kTaskbarDoubleClickMs = 200;

// The settings the rules read (flags are 1 for on).
struct MouseRuleSettings {
    int dblclickShowTask = 0;
    int mouseHotKeyEnable = 0;
    int mouseMiddleTogglePanel = 0;
    int mouseMiddleDesktopShow = 0;
    int mouseHotKey = kDefaultMouseTrigger;
};

// One event as the rules see it, after the early exits of the hook (moves and wheel
// turns, a full-screen program in front, the launcher's own windows).
struct MouseEventFacts {
    UINT message = 0;
    DWORD mouseData = 0;      // the X button in the high word for the X-button messages
    std::uint64_t tick = 0;   // milliseconds
    std::string targetClass;  // the class of the window under the cursor
    std::string rootOwnerClass;  // the class of its root owner
};

struct MouseDecision {
    bool toggle = false;   // hand a toggle of the panel to the user-interface thread
    bool swallow = false;  // answer 1: no later hook and no window sees the event
};

// The mouse message of the trigger that "mouseHotKey" names (or the X-button value); a
// message of the left button is refused for kDefaultMouseTrigger.
int mouseTriggerMessage(int setting);

// The window under the cursor is the taskbar's button list or its bar.
bool isTaskbarWindow(const std::string& windowClass, const std::string& rootOwnerClass);
// The window under the cursor is the desktop's icon list.
bool isDesktopListView(const std::string& windowClass, const std::string& rootOwnerClass);

// The rules of the hook for one event; lastLeftButtonUp is the hook's memory of the
// last left release (updated here).
MouseDecision decideMouseEvent(const MouseEventFacts& event, const MouseRuleSettings& settings,
                               std::uint64_t& lastLeftButtonUp);

// A foreground window's client rectangle (its own coordinates) covers the desktop
// window's rectangle, and it is not the desktop's worker window.
bool coversWholeScreen(const RECT& client, const RECT& desktop, const std::string& windowClass);

}  // namespace zorv
