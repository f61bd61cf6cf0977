/*
 * Drives the desktop triggers: a low-level mouse hook on its own thread, the panel hot key, the
 * tray icon, the memory trim timer, full-screen detection and the panel toggle. The hook thread
 * decides each click and posts a toggle hand-over to the panel window instead of touching the
 * panel itself. The panel's thread then runs togglePanel, which chooses between an edge slide, a
 * raise and the ShowHide command. Every LauncherGlobals overload does nothing until startDesktop
 * has made the context.
 */
#include "app/desktop/desktop_triggers.h"

#include <atomic>
#include <string>

#include "app/config/command_id.h"
#include "app/config/fixed_texts.h"
#include "app/config/hot_key_ids.h"
#include "app/config/launcher_threads.h"
#include "app/config/message_box.h"
#include "app/config/script_text.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/mouse_rules.h"
#include "app/desktop/panel_controller.h"
#include "app/desktop/tray_icons.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "uikit/graphics/gfx_icon.h"

namespace zorv {
namespace {

// Ten seconds between working-set trims while the panel is hidden.
constexpr UINT kTrimPeriodMs = 10000;

// The context of the hook procedure, which the system calls without a parameter on the
// thread that installed it: set by the hook thread itself from its thread parameter.
thread_local DesktopContext* hookContext = nullptr;

MouseRuleSettings ruleSettings(const SettingsRecord& settings) {
    return {.dblclickShowTask = settings.dblclickShowTask,
            .mouseHotKeyEnable = settings.mouseHotKeyEnable,
            .mouseMiddleTogglePanel = settings.mouseMiddleTogglePanel,
            .mouseMiddleDesktopShow = settings.mouseMiddleDesktopShow,
            .mouseHotKey = settings.mouseHotKey};
}

// Middle-click toggling needs both the mouse hot key and its own switch on; when no rule is on,
// the hook passes every event on without further work.
bool anyMouseRule(const MouseRuleSettings& rules) {
    return rules.dblclickShowTask == 1 || (rules.mouseHotKeyEnable == 1 && rules.mouseMiddleTogglePanel == 1) ||
           rules.mouseMiddleDesktopShow == 1;
}

// Returning 1 swallows the event. Every other path, including guardedCall's fallback routine,
// hands it to the next hook.
LRESULT CALLBACK onLowLevelMouse(int code, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall(
        [&]() -> LRESULT {
            // A negative code must go straight to CallNextHookEx under the hook contract.
            if (code >= 0 && hookContext != nullptr &&
                hookMouseEvent(*hookContext, wParam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam))) {
                return 1;
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        [&] { return ::CallNextHookEx(nullptr, code, wParam, lParam); });
}

DWORD WINAPI mouseHookThread(void* parameter) noexcept {
    return guardedCall([parameter]() -> DWORD {
        DesktopContext& context = *static_cast<DesktopContext*>(parameter);
        // Set before the hook is installed, so the first event the hook receives already finds its
        // context.
        hookContext = &context;
        DesktopTriggers& triggers = *context.triggers;
        // A low-level hook is called on the thread that installed it, and only while that thread
        // pumps messages, hence the loop below.
        UniqueHook hook(::SetWindowsHookExW(WH_MOUSE_LL, &onLowLevelMouse, ::GetModuleHandleW(nullptr), 0));
        triggers.hookInstalled = static_cast<bool>(hook);
        if (!hook) {
            // Read at once, before showMessage can overwrite the error.
            const DWORD error = ::GetLastError();
            showMessage(*context.calls, *context.state, std::string(kMouseHookErrorText) + std::to_string(error));
        }
        // The loop runs until the exit posts WM_QUIT; the hook goes with the thread.
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
        triggers.hookInstalled = false;
        return 0;
    });
}

}  // namespace

std::string windowClassName(HWND window) {
    char name[50] = {};
    // Class names are cut at 49 characters. A null window or a failed call gives an empty string.
    const int length = window != nullptr ? ::GetClassNameA(window, name, sizeof name) : 0;
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::uint64_t tickCount64() { return ::GetTickCount64(); }

bool hookMouseEvent(DesktopContext& context, WPARAM message, const MSLLHOOKSTRUCT& record) {
    // Moves and wheel turns pass at once, since they are the most frequent events and no rule acts
    // on them.
    if (message == WM_MOUSEMOVE || message == WM_MOUSEWHEEL) return false;
    const SettingsRecord& settings = *context.settings;
    if (settings.fullScreenMode == 1 && isFullScreenAppInFront(context)) return false;
    const HWND target = ::WindowFromPoint(record.pt);
    // Clicks on the panel or the settings window are left to those windows.
    if (target != nullptr && (target == context.state->mainWindowHandle || target == context.state->settingsWindowHandle)) {
        return false;
    }
    const MouseRuleSettings rules = ruleSettings(settings);
    if (!anyMouseRule(rules)) return false;
    MouseEventFacts facts{.message = static_cast<UINT>(message),
                          .mouseData = record.mouseData,
                          .tick = tickCount64(),
                          .targetClass = windowClassName(target),
                          .rootOwnerClass = windowClassName(::GetAncestor(target, GA_ROOTOWNER))};
    const MouseDecision decision = decideMouseEvent(facts, rules, context.triggers->lastLeftButtonUpTick);
    // Only posted here, because the toggle's work runs on the panel's thread through
    // handleDesktopMessage.
    if (decision.toggle) postPanelToggle(context);
    return decision.swallow;
}

bool registerPanelHotKey(DesktopContext& context) {
    const HWND panel = context.panelWindow();
    ::UnregisterHotKey(panel, kPanelHotKeyId);
    if (context.settings->HotKeyEnable != 1) return false;
    const HotKeyCombination key = parseHotKeyText(context.settings->HotKey);
    if (key.virtualKey == 0) return false;
    return ::RegisterHotKey(panel, kPanelHotKeyId, key.modifiers, key.virtualKey) != FALSE;
}

void registerPanelHotKey(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { registerPanelHotKey(context); });
}

void updateTrayIcon(DesktopContext& context, DWORD action) {
    DesktopTriggers& triggers = *context.triggers;
    // The add or change waits for the end of the deferral, which makes it then.
    if (triggers.trayIconDeferred && action != NIM_DELETE) return;
    // The icon of the previous call goes; the handle is emptied with it, so a removal
    // never hands the shell a destroyed icon.
    triggers.trayIcon.reset();
    // A hidden icon turns any add or change into a removal.
    if (context.settings->hideNotifyIcon == 1) action = NIM_DELETE;
    if (action == NIM_ADD || action == NIM_MODIFY) {
        // The first add or change after a removal, or ever, is sent as NIM_ADD. A later NIM_ADD is
        // kept as it is.
        if (!triggers.trayIconAdded) {
            action = NIM_ADD;
            triggers.trayIconAdded = true;
        }
        // Made by the system from the file's image as it stands: no picture decoded.
        triggers.trayIcon = iconFromIcoBytes(trayIconFile(context.settings->NotifyIcon));
    } else if (action == NIM_DELETE) {
        triggers.trayIconAdded = false;
    }
    NOTIFYICONDATAW record{};
    // The tip is the window name. The shell sends clicks to the panel window as kPanelTrayMessage.
    const std::wstring tip = textToWide(context.settings->winName);
    fillNotifyIconData(&record, {.size = kTrayRecordSize,
                                 .window = context.panelWindow(),
                                 .id = 0u,
                                 .flags = static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP),
                                 .callbackMessage = kPanelTrayMessage,
                                 .icon = triggers.trayIcon.get(),
                                 .tip = std::wstring_view(tip)});
    context.tray->notifyIcon(action, &record);
}

void updateTrayIcon(LauncherGlobals& globals, DWORD action) {
    withDesktop(globals, [action](DesktopContext& context) { updateTrayIcon(context, action); });
}

// While this is set, adds and changes return early and only removals reach the shell.
void deferTrayIcon(DesktopContext& context) { context.triggers->trayIconDeferred = true; }

void deferTrayIcon(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { deferTrayIcon(context); });
}

void addDeferredTrayIcon(DesktopContext& context) {
    DesktopTriggers& triggers = *context.triggers;
    // With no deferral pending nothing is sent, so a second call adds no icon twice.
    if (!triggers.trayIconDeferred) return;
    triggers.trayIconDeferred = false;
    // What the settings applies asked for meanwhile: the first change adds the icon.
    updateTrayIcon(context, NIM_MODIFY);
}

void addDeferredTrayIcon(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { addDeferredTrayIcon(context); });
}

bool trimWorkingSet(DWORD processId) {
    // Passing -1 for both sizes asks the system to remove as many pages as it can from the working
    // set.
    const SIZE_T all = static_cast<SIZE_T>(-1);
    if (processId == 0) return ::SetProcessWorkingSetSize(::GetCurrentProcess(), all, all) != FALSE;
    // A process other than this one is opened with the rights that SetProcessWorkingSetSize needs;
    // false if the open fails.
    UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_SET_QUOTA, FALSE, processId));
    return process && ::SetProcessWorkingSetSize(process.get(), all, all) != FALSE;
}

void updateMemoryTrimTimer(DesktopContext& context) {
    const HWND panel = context.panelWindow();
    if (panel == nullptr || !::IsWindow(panel)) return;
    // The timer runs only while the panel is hidden and active memory management is on. SetTimer
    // with the same window and id replaces the timer, so repeated calls start no second one.
    if (context.state->panelVisible == 0 && context.settings->enableActiveMemoryManagement == 1) {
        // No timer routine: the panel's timer table runs it by its id (onMemoryTrimTimer).
        ::SetTimer(panel, kMemoryTrimTimerId, kTrimPeriodMs, nullptr);
        // One trim right away; the timer repeats it every ten seconds after.
        context.trimProcess(0);
    } else {
        ::KillTimer(panel, kMemoryTrimTimerId);
    }
}

void updateMemoryTrimTimer(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { updateMemoryTrimTimer(context); });
}

void onMemoryTrimTimer(DesktopContext& context) { context.trimProcess(0); }

void onMemoryTrimTimer(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { onMemoryTrimTimer(context); });
}

void startMouseHookThread(DesktopContext& context) {
    DesktopTriggers& triggers = *context.triggers;
    // exchange lets only the first caller continue, even across threads.
    if (triggers.hookThreadStarted.exchange(true)) return;
    DWORD id = 0;
    // The context goes to the thread as its parameter, so it must live as long as the thread.
    // DesktopParts owns it, and the exit stops the thread through RunningWork before the parts are
    // destroyed.
    triggers.hookThread.reset(::CreateThread(nullptr, 0, &mouseHookThread, &context, 0, &id));
    triggers.hookThreadId = id;
    if (triggers.hookThread && context.runningWork != nullptr) {
        context.runningWork->add(RunningWork::messageThreadStopper(id, triggers.hookThread));
    }
}

void startMouseHookThread(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { startMouseHookThread(context); });
}

void postPanelToggle(DesktopContext& context) { context.triggers->toggle.post(context.panelWindow()); }

bool isFullScreenAppInFront(const DesktopContext& context) {
    // Undisturbed mode is treated as a full-screen program always being in front.
    if (context.triggers->undisturbedMode != 0) return true;
    const HWND front = ::GetForegroundWindow();
    // The desktop and the shell's window never count as full-screen programs.
    if (front == nullptr || front == ::GetDesktopWindow() || front == ::GetShellWindow()) return false;
    RECT client{};
    RECT desktop{};
    if (!::GetClientRect(front, &client) || !::GetWindowRect(::GetDesktopWindow(), &desktop)) return false;
    return coversWholeScreen(client, desktop, windowClassName(front));
}

bool isFullScreenAppInFront(LauncherGlobals& globals) {
    const DesktopContext* context = desktopContext(globals);
    return context != nullptr && isFullScreenAppInFront(*context);
}

void flipUndisturbedMode(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) {
        SharedWord& mode = context.triggers->undisturbedMode;
        // Flips between 0 and 1.
        mode = 1 - mode;
    });
}

bool undisturbedModeOn(LauncherGlobals& globals) {
    const DesktopContext* context = desktopContext(globals);
    return context != nullptr && context->triggers->undisturbedMode != 0;
}

bool isPanelCovered(HWND panel) {
    RECT own{};
    if (!::GetWindowRect(panel, &own)) return false;
    // The taskbar sits above most windows and is never counted as covering the panel.
    const HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", L"");
    // GW_HWNDPREV walks upward in z-order, so only windows above the panel are checked.
    for (HWND other = ::GetWindow(panel, GW_HWNDPREV); other != nullptr; other = ::GetWindow(other, GW_HWNDPREV)) {
        if (other == taskbar || !::IsWindowVisible(other)) continue;
        // Topmost windows are skipped, as are windows with a parent or owner (GetParent returns
        // either).
        if ((::GetWindowLongPtrW(other, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 || ::GetParent(other) != nullptr) continue;
        RECT rect{};
        if (!::GetWindowRect(other, &rect)) continue;
        // Strict comparisons make a window that only touches the panel's edge count as covering
        // it.
        const bool apart = rect.right < own.left || rect.left > own.right || rect.bottom < own.top ||
                           rect.top > own.bottom;
        if (!apart) return true;
    }
    return false;
}

void togglePanel(DesktopContext& context, bool forceShow) {
    const HWND panel = context.panelWindow();
    const SettingsRecord& settings = *context.settings;
    // Edge mode is off when the panel follows the mouse, even if edge hiding is on.
    const bool edgeMode = settings.edgeHide == 1 && settings.winFollowMouse != 1;
    constexpr int kShowHide = static_cast<int>(CommandId::ShowHide);
    if (edgeMode && !::IsWindowVisible(panel)) {
        slideShowFromEdge(context);
        // If the slide left the panel hidden, the plain show command brings it up.
        if (!::IsWindowVisible(panel)) context.panel->runCommand(kShowHide, 1);
        return;
    }
    // A forced show of a visible panel in edge mode skips the slide and goes on to the covered
    // check.
    if (edgeMode && !forceShow) {
        slideHideToEdge(context);
        if (::IsWindowVisible(panel)) context.panel->runCommand(kShowHide, 0);
        return;
    }
    // A topmost panel is never covered, so this raise is only for a visible panel that is not
    // topmost.
    if (settings.winTop != 1 && context.state->panelVisible != 0 && isPanelCovered(panel)) {
        // Raised above the ordinary windows, and left not topmost.
        context.panel->setTopmost(panel, true);
        context.panel->setTopmost(panel, settings.winTop == 1);
        return;
    }
    // A forced show sends flag 1; otherwise no flag, so ShowHide runs without a show or hide flag.
    context.panel->runCommand(kShowHide, forceShow ? std::optional<int>(1) : std::nullopt);
}

void togglePanel(LauncherGlobals& globals, bool forceShow) {
    withDesktop(globals, [forceShow](DesktopContext& context) { togglePanel(context, forceShow); });
}

}  // namespace zorv
