#include "app/desktop/desktop_triggers.h"

#include <atomic>
#include <string>

#include "app/config/command_id.h"
#include "app/config/fixed_texts.h"
#include "app/config/launcher_threads.h"
#include "app/config/message_box.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/hot_keys.h"
#include "app/desktop/mouse_rules.h"
#include "app/desktop/panel_controller.h"
#include "app/desktop/tray_icons.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "uikit/graphics/gfx_bitmap.h"

namespace zorv {

SharedWord undisturbedMode = 0;

namespace {

// The panel's one global hot key.
constexpr int kPanelHotKeyId = 1;
constexpr UINT kTrimPeriodMs = 10000;

// The context that the window-timer routines and the hook procedure work on; set on
// the user-interface thread by whoever installs them, read by the hook thread and by
// the routines on the user-interface thread.
std::atomic<DesktopContext*> installedContext{nullptr};

// The tray icon now shown, and whether the shell has it (user-interface thread).
UniqueIcon trayIcon;
bool trayIconAdded = false;

// The hook thread: started once, stopped only by the exit's RunningWork.
std::atomic<bool> mouseHookThreadStarted{false};
UniqueKernelHandle hookThread;
std::atomic<DWORD> hookThreadId{0};
std::atomic<bool> hookInstalled{false};
// Touched by the hook thread only.
std::uint64_t lastLeftButtonUpTick = 0;

void install(DesktopContext& context) { installedContext.store(&context); }

void CALLBACK onMemoryTrimTimer(HWND, UINT, UINT_PTR, DWORD) noexcept {
    guardedCall([] {
        if (DesktopContext* context = installedContext.load()) context->trimProcess(0);
    });
}

void CALLBACK onPanelToggleTimer(HWND window, UINT, UINT_PTR id, DWORD) noexcept {
    guardedCall([&] {
        ::KillTimer(window, id);
        if (DesktopContext* context = installedContext.load()) togglePanel(*context, false);
    });
}

MouseRuleSettings ruleSettings(const SettingsRecord& settings) {
    return {.dblclickShowTask = settings.dblclickShowTask,
            .mouseHotKeyEnable = settings.mouseHotKeyEnable,
            .mouseMiddleTogglePanel = settings.mouseMiddleTogglePanel,
            .mouseMiddleDesktopShow = settings.mouseMiddleDesktopShow,
            .mouseHotKey = settings.mouseHotKey};
}

bool anyMouseRule(const MouseRuleSettings& rules) {
    return rules.dblclickShowTask == 1 || (rules.mouseHotKeyEnable == 1 && rules.mouseMiddleTogglePanel == 1) ||
           rules.mouseMiddleDesktopShow == 1;
}

// The hook's answer for one event, 1 to swallow it, 0 to pass it on.
bool swallowMouseEvent(int code, WPARAM message, const MSLLHOOKSTRUCT& record) {
    if (code < 0 || message == WM_MOUSEMOVE || message == WM_MOUSEWHEEL) return false;
    DesktopContext* context = installedContext.load();
    if (context == nullptr) return false;
    const SettingsRecord& settings = *context->settings;
    if (settings.fullScreenMode == 1 && isFullScreenAppInFront()) return false;
    const HWND target = ::WindowFromPoint(record.pt);
    if (target != nullptr &&
        (target == context->state->mainWindowHandle || target == context->state->settingsWindowHandle)) {
        return false;
    }
    const MouseRuleSettings rules = ruleSettings(settings);
    if (!anyMouseRule(rules)) return false;
    MouseEventFacts facts{.message = static_cast<UINT>(message),
                          .mouseData = record.mouseData,
                          .tick = tickCount64(),
                          .targetClass = windowClassName(target),
                          .rootOwnerClass = windowClassName(::GetAncestor(target, GA_ROOTOWNER))};
    const MouseDecision decision = decideMouseEvent(facts, rules, lastLeftButtonUpTick);
    if (decision.toggle) postPanelToggle(context->state->mainWindowHandle);
    return decision.swallow;
}

LRESULT CALLBACK onLowLevelMouse(int code, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall(
        [&]() -> LRESULT {
            if (code >= 0 && swallowMouseEvent(code, wParam, *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam))) {
                return 1;
            }
            return ::CallNextHookEx(nullptr, code, wParam, lParam);
        },
        [&] { return ::CallNextHookEx(nullptr, code, wParam, lParam); });
}

DWORD WINAPI mouseHookThread(void*) noexcept {
    return guardedCall([]() -> DWORD {
        UniqueHook hook(::SetWindowsHookExW(WH_MOUSE_LL, &onLowLevelMouse, ::GetModuleHandleW(nullptr), 0));
        hookInstalled = static_cast<bool>(hook);
        if (!hook) {
            const DWORD error = ::GetLastError();
            if (DesktopContext* context = installedContext.load()) {
                showMessage(*context->calls, *context->state, std::string(kMouseHookErrorText) + std::to_string(error));
            }
        }
        // The loop runs until the exit posts WM_QUIT; the hook goes with the thread.
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
        hookInstalled = false;
        return 0;
    });
}

}  // namespace

std::string windowClassName(HWND window) {
    char name[50] = {};
    const int length = window != nullptr ? ::GetClassNameA(window, name, sizeof name) : 0;
    return std::string(name, length > 0 ? static_cast<std::size_t>(length) : 0);
}

std::uint64_t tickCount64() { return ::GetTickCount64(); }

bool registerPanelHotKey(DesktopContext& context) {
    const HWND panel = context.panelWindow();
    ::UnregisterHotKey(panel, kPanelHotKeyId);
    if (context.settings->HotKeyEnable != 1) return false;
    const HotKeyCombination key = parseHotKeyText(context.settings->HotKey);
    if (key.virtualKey == 0) return false;
    return ::RegisterHotKey(panel, kPanelHotKeyId, key.modifiers, key.virtualKey) != FALSE;
}

void registerPanelHotKey(LauncherGlobals& globals) { registerPanelHotKey(launcherContext(globals)); }

HICON trayIconHandle() { return trayIcon.get(); }

void updateTrayIcon(DesktopContext& context, DWORD action) {
    // The icon of the previous call goes; the handle is emptied with it, so a removal
    // never hands the shell a destroyed icon.
    trayIcon.reset();
    if (context.settings->hideNotifyIcon == 1) action = NIM_DELETE;
    if (action == NIM_ADD || action == NIM_MODIFY) {
        if (!trayIconAdded) {
            action = NIM_ADD;
            trayIconAdded = true;
        }
        GfxBitmap picture;
        if (picture.fromBytes(trayIconFile(context.settings->NotifyIcon))) trayIcon = picture.toIcon();
    } else if (action == NIM_DELETE) {
        trayIconAdded = false;
    }
    NOTIFYICONDATAW record{};
    const std::wstring tip = textToWide(context.settings->winName);
    fillNotifyIconData(&record, {.size = kTrayRecordSize,
                                 .window = context.panelWindow(),
                                 .id = 0u,
                                 .flags = static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP),
                                 .callbackMessage = static_cast<UINT>(WM_USER),
                                 .icon = trayIcon.get(),
                                 .tip = std::wstring_view(tip)});
    context.tray->notifyIcon(action, &record);
}

void updateTrayIcon(LauncherGlobals& globals, DWORD action) { updateTrayIcon(launcherContext(globals), action); }

bool trimWorkingSet(DWORD processId) {
    const SIZE_T all = static_cast<SIZE_T>(-1);
    if (processId == 0) return ::SetProcessWorkingSetSize(::GetCurrentProcess(), all, all) != FALSE;
    UniqueKernelHandle process(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_SET_QUOTA, FALSE, processId));
    return process && ::SetProcessWorkingSetSize(process.get(), all, all) != FALSE;
}

void updateMemoryTrimTimer(DesktopContext& context) {
    const HWND panel = context.panelWindow();
    if (panel == nullptr || !::IsWindow(panel)) return;
    if (context.state->panelVisible == 0 && context.settings->enableActiveMemoryManagement == 1) {
        install(context);
        ::SetTimer(panel, kMemoryTrimTimerId, kTrimPeriodMs, &onMemoryTrimTimer);
        context.trimProcess(0);
    } else {
        ::KillTimer(panel, kMemoryTrimTimerId);
    }
}

void updateMemoryTrimTimer(LauncherGlobals& globals) { updateMemoryTrimTimer(launcherContext(globals)); }

DWORD mouseHookThreadId() { return hookThreadId.load(); }
bool mouseHookInstalled() { return hookInstalled.load(); }

void startMouseHookThread(DesktopContext& context) {
    if (mouseHookThreadStarted.exchange(true)) return;
    install(context);
    DWORD id = 0;
    hookThread.reset(::CreateThread(nullptr, 0, &mouseHookThread, nullptr, 0, &id));
    hookThreadId = id;
    if (hookThread && context.runningWork != nullptr) {
        context.runningWork->add(RunningWork::messageThreadStopper(id, hookThread));
    }
}

void startMouseHookThread(LauncherGlobals& globals) { startMouseHookThread(launcherContext(globals)); }

void postPanelToggle(HWND panel) {
    if (panel != nullptr) ::SetTimer(panel, kPanelToggleTimerId, 1, &onPanelToggleTimer);
}

bool isFullScreenAppInFront() {
    if (undisturbedMode != 0) return true;
    const HWND front = ::GetForegroundWindow();
    if (front == nullptr || front == ::GetDesktopWindow() || front == ::GetShellWindow()) return false;
    RECT client{};
    RECT desktop{};
    if (!::GetClientRect(front, &client) || !::GetWindowRect(::GetDesktopWindow(), &desktop)) return false;
    return coversWholeScreen(client, desktop, windowClassName(front));
}

bool isPanelCovered(HWND panel) {
    RECT own{};
    if (!::GetWindowRect(panel, &own)) return false;
    const HWND taskbar = ::FindWindowW(L"Shell_TrayWnd", L"");
    for (HWND other = ::GetWindow(panel, GW_HWNDPREV); other != nullptr; other = ::GetWindow(other, GW_HWNDPREV)) {
        if (other == taskbar || !::IsWindowVisible(other)) continue;
        if ((::GetWindowLongPtrW(other, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0 || ::GetParent(other) != nullptr) continue;
        RECT rect{};
        if (!::GetWindowRect(other, &rect)) continue;
        const bool apart = rect.right < own.left || rect.left > own.right || rect.bottom < own.top ||
                           rect.top > own.bottom;
        if (!apart) return true;
    }
    return false;
}

void togglePanel(DesktopContext& context, bool forceShow) {
    const HWND panel = context.panelWindow();
    const SettingsRecord& settings = *context.settings;
    const bool edgeMode = settings.edgeHide == 1 && settings.winFollowMouse != 1;
    constexpr int kShowHide = static_cast<int>(CommandId::ShowHide);
    if (edgeMode && !::IsWindowVisible(panel)) {
        slideShowFromEdge(context);
        if (!::IsWindowVisible(panel)) context.panel->runCommand(kShowHide, 1);
        return;
    }
    if (edgeMode && !forceShow) {
        slideHideToEdge(context);
        if (::IsWindowVisible(panel)) context.panel->runCommand(kShowHide, 0);
        return;
    }
    if (settings.winTop != 1 && context.state->panelVisible != 0 && isPanelCovered(panel)) {
        // Raised above the ordinary windows, and left not topmost.
        context.panel->setTopmost(panel, true);
        context.panel->setTopmost(panel, settings.winTop == 1);
        return;
    }
    context.panel->runCommand(kShowHide, forceShow ? std::optional<int>(1) : std::nullopt);
}

void togglePanel(LauncherGlobals& globals, bool forceShow) { togglePanel(launcherContext(globals), forceShow); }

}  // namespace zorv
