#include "app/desktop/mouse_rules.h"

namespace zorv {
namespace {

// The X button of a trigger value, as the high word of the hook's mouse data.
DWORD chosenXButton(int trigger) {
    if (trigger == kSecondXButtonTrigger) return 0x20000;
    if (trigger == kFirstXButtonTrigger) return 0x10000;
    return 0;
}

bool middleClickWakesPanel(const MouseEventFacts& event, const MouseRuleSettings& settings) {
    return settings.mouseMiddleTogglePanel == 1 ||
           (settings.mouseMiddleDesktopShow == 1 && isDesktopListView(event.targetClass, event.rootOwnerClass));
}

}  // namespace

int mouseTriggerMessage(int setting) {
    // A left-button trigger would swallow every left click over every program, and the
    // desktop could no longer be used: the default trigger stands for it.
    if (setting == WM_LBUTTONDOWN || setting == WM_LBUTTONUP || setting == WM_LBUTTONDBLCLK) {
        return kDefaultMouseTrigger;
    }
    return setting;
}

bool isTaskbarWindow(const std::string& windowClass, const std::string& rootOwnerClass) {
    return (windowClass == "MSTaskListWClass" || windowClass == "ReBarWindow32") && rootOwnerClass == "Shell_TrayWnd";
}

bool isDesktopListView(const std::string& windowClass, const std::string& rootOwnerClass) {
    return windowClass == "SysListView32" && (rootOwnerClass == "Progman" || rootOwnerClass == "WorkerW");
}

MouseDecision decideMouseEvent(const MouseEventFacts& event, const MouseRuleSettings& settings,
                               std::uint64_t& lastLeftButtonUp) {
    MouseDecision decision;
    if (settings.dblclickShowTask == 1) {
        // Only the taskbar double click counts in this mode, and nothing is swallowed.
        if (event.message == WM_LBUTTONUP) {
            decision.toggle = event.tick - lastLeftButtonUp <= kTaskbarDoubleClickMs &&
                              isTaskbarWindow(event.targetClass, event.rootOwnerClass);
            lastLeftButtonUp = event.tick;
        }
        return decision;
    }
    if (!((settings.mouseHotKeyEnable == 1 && settings.mouseMiddleTogglePanel == 1) ||
          settings.mouseMiddleDesktopShow == 1)) {
        return decision;
    }
    const int trigger = mouseTriggerMessage(settings.mouseHotKey);
    const DWORD xButton = chosenXButton(trigger);
    const bool xMessage = event.message == WM_XBUTTONDOWN || event.message == WM_XBUTTONUP;
    const bool chosenX = xButton != 0 && xMessage && (event.mouseData & 0xFFFF0000u) == xButton;
    const int message = static_cast<int>(event.message);
    if (xButton != 0) {
        decision.toggle = event.message == WM_XBUTTONUP && chosenX && middleClickWakesPanel(event, settings);
    } else {
        decision.toggle = message == trigger && middleClickWakesPanel(event, settings);
    }
    // Both halves of the chosen X button go; for a trigger message, the message before
    // it as well (a release as the trigger takes its press along), whether or not the
    // panel was toggled, so the window under the cursor never sees the trigger.
    decision.swallow = xMessage ? chosenX : message == trigger || message == trigger - 1;
    return decision;
}

bool coversWholeScreen(const RECT& client, const RECT& desktop, const std::string& windowClass) {
    return client.left <= desktop.left && client.top <= desktop.top && client.right >= desktop.right &&
           client.bottom >= desktop.bottom && windowClass != "WorkerW";
}

}  // namespace zorv
