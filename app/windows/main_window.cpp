#include "app/windows/main_window.h"

#include <algorithm>
#include <utility>

#include "app/bridge/main_page_bridge.h"
#include "app/bridge/resource_server.h"
#include "app/config/command_id.h"
#include "app/config/launcher_threads.h"
#include "app/config/message_box.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/startup/launcher_globals.h"
#include "app/startup/start_up.h"
#include "app/windows/dpi_place.h"
#include "app/windows/launcher_ports.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window_filter.h"
#include "app/windows/settings_window.h"
#include "app/windows/view_commands.h"
#include "app/windows/windows_state.h"
#include "foundation/system/c_boundary.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/ui_window.h"
#include "webview/adapters/script_values.h"
#include "webview/engine/engine_startup.h"

namespace zorv {

namespace {


constexpr char kMainPageUrl[] = "file:///velq:/index.html";
constexpr char kMissingSetting[] = "^_^";

std::optional<std::int32_t> storedNumber(const PanelPlaceInputs& inputs, std::string_view key) {
    if (!inputs.stored) return std::nullopt;
    const std::optional<std::string> text = inputs.stored(key);
    if (!text) return std::nullopt;
    return integerValue(*text);
}

// "zoomLevel" as the view takes it; a stored level outside 70 to 600 is applied at the nearer end.
float panelZoomFactor(const SettingsRecord& settings) {
    return static_cast<float>(clampInt(settings.zoomLevel, 70, 600)) / 100.0f;
}

// A stored extent held to the work area's, when there is a work area.
std::int32_t fittedExtent(std::int32_t extent, LONG workExtent) {
    return workExtent > 0 ? std::min<std::int32_t>(extent, workExtent) : extent;
}

void fitSizeInto(WindowBounds& bounds, const RECT& work) {
    bounds.width = fittedExtent(bounds.width, work.right - work.left);
    bounds.height = fittedExtent(bounds.height, work.bottom - work.top);
}

RECT workAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(monitor, &info);
    return info.rcWork;
}

// The home place, unless its position is locked, brought inside the work area of its
// monitor: the panel never goes off the screen, nor does the save of its move take it there.
WindowBounds reachableHome(const WindowBounds& home, bool positionLocked) {
    if (positionLocked) return home;
    const RECT rect{home.left, home.top, home.left + home.width, home.top + home.height};
    WindowBounds inside = home;
    const RECT work = workAreaOf(::MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST));
    if (const std::optional<POINT> place = placeInsideWorkArea(rect, work)) {
        inside.left = place->x;
        inside.top = place->y;
    }
    return inside;
}

// Shown for a panel that could not be made; the program then ends. The language texts
// come with the first settings apply, in the creation handler: a window that was never
// made never ran it, so they are loaded here, with the language that "cfg.ini" names.
void reportPanelFailure(LauncherGlobals& globals, PanelMade made) {
    if (made == PanelMade::NoWindow) {
        SettingsRecord stored;
        readSettings(stored, *globals.settingsFile);
        globals.languageTexts->loadLanguagePacks(*globals.resourcePack, stored.language, stored.debug != 0,
                                                 globals.appState->userDefaultLanguage);
    }
    showMessage(globals.calls, *globals.appState, globals.languageTexts->localizedText("tips.creatWinFail"),
                globals.appState->productName, MB_ICONERROR);
}

std::intptr_t onPanelCreated(HWND window, const EventValues&) {
    if (LauncherGlobals* globals = panelGlobals()) MainWindow::onCreated(*globals, window);
    return 0;
}
std::intptr_t onPanelShown(HWND, const EventValues&) {
    if (LauncherGlobals* globals = panelGlobals()) MainWindow::onShown(*globals);
    return 0;
}
std::intptr_t onPanelHidden(HWND, const EventValues&) {
    if (LauncherGlobals* globals = panelGlobals()) MainWindow::onHidden(*globals);
    return 0;
}

// The panel's handlers are put in front of its procedures only at the end of its creation,
// after the first settings apply has started the hook thread and the ticks: a message box
// or the engine may dispatch one of their hand-over messages to the kit's level before
// then. It is taken there, or its flag would fold every later post into a message that
// is gone; its work is dropped, since the first show of the creation decides.
std::intptr_t onPanelKitMessage(HWND, const EventValues& values) {
    const MessageEvent event(values);
    LauncherGlobals* globals = panelGlobals();
    if (globals != nullptr && dropDesktopMessage(*globals, event.message())) event.setHandled();
    return 0;
}

}  // namespace

PanelPlace initialPanelPlace(const PanelPlaceInputs& inputs) {
    PanelPlace place;
    WindowBounds& bounds = place.bounds;
    const std::optional<std::int32_t> height = storedNumber(inputs, "height");
    const std::optional<std::int32_t> width = storedNumber(inputs, "width");
    bounds.height = height.value_or(inputs.currentHeight);
    bounds.width = width.value_or(inputs.currentWidth);
    // A stored extent that leaves no usable panel (0 from a damaged file, say) is replaced.
    if (bounds.height < kMinimumPanelExtent) bounds.height = inputs.currentHeight;
    if (bounds.width < kMinimumPanelExtent) bounds.width = inputs.currentWidth;
    // One larger than the work area gets its size before it is placed, so that it lies
    // wholly on the screen (and no view of a huge size is made).
    fitSizeInto(bounds, inputs.workArea);
    bounds.top = storedNumber(inputs, "top").value_or(centredIn(inputs.screenHeight, bounds.height));
    bounds.left = storedNumber(inputs, "left").value_or(centredIn(inputs.screenWidth, bounds.width));
    if (inputs.dpi > 96 && !height) {
        place.zoomLevel = zoomPercentOfDpi(inputs.dpi);
        bounds.width = scaledToDpi(bounds.width, inputs.dpi);
        bounds.height = scaledToDpi(bounds.height, inputs.dpi);
        fitSizeInto(bounds, inputs.workArea);
        bounds.left = std::max(0, centredIn(inputs.screenWidth, bounds.width));
        bounds.top = std::max(0, centredIn(inputs.screenHeight, bounds.height));
    }
    return place;
}

UiWindow* mainWindowObject() { return panelGlobals() != nullptr ? &*panelGlobals()->mainWindow : nullptr; }

PanelMade makeMainWindow(LauncherGlobals& globals) {
    destroyMainWindow();
    setPanelGlobals(&globals);
    attachLauncherPorts(globals);
    if (!globals.windows.exists()) globals.windows.make();
    PanelWindowState& state = globals.windows->panel;
    state.webViewFailed = false;
    state.firstPageServed = false;
    // The shell's add is slow and nothing needs the icon before the page: the first
    // settings apply leaves it to the page's arrival (onFirstPageServed).
    deferTrayIcon(globals);
    // So is the startup shortcut, whose folder look-up is the slowest step of the apply.
    globals.settingsApplier->deferStartupShortcut();
    // A fresh kit object: nothing of an earlier panel's carries over.
    UiWindow& panel = *globals.mainWindow = UiWindow();
    panel.setOnCreate(&onPanelCreated);
    panel.setOnShow(&onPanelShown);
    panel.setOnHide(&onPanelHidden);
    panel.setOnWndMsg(&onPanelKitMessage);
    const std::string& product = globals.appState->productName;
    WindowOptions options;
    options.title = textToWide(product);
    options.className = textToWide(product + "Launcher");
    options.size = makeIntPair(kPanelDesignWidth, kPanelDesignHeight);
    options.style = WS_POPUP;
    options.exStyle = WS_EX_TOOLWINDOW;
    options.noTaskbarButton = true;
    if (!panel.create(options)) return PanelMade::NoWindow;
    if (state.webViewFailed) return PanelMade::NoWebView;
    // Moves and sizes are saved from now on: not those of the creation, nor the size and
    // move messages that the system sends once the creation handler has returned.
    state.ready = 1;
    return PanelMade::Ready;
}

void destroyMainWindow() {
    LauncherGlobals* globals = panelGlobals();
    setPanelGlobals(nullptr);
    if (globals == nullptr) return;
    UiWindow& panel = *globals->mainWindow;
    if (panel.isWindow()) ::DestroyWindow(panel.handle());
    panel = UiWindow();
    globals->appState->mainWindowHandle = nullptr;
    if (globals->windows.exists()) {
        PanelWindowState& state = globals->windows->panel;
        state.handlers.remove();
        state.ready = 0;
    }
}

int createMainWindow(LauncherGlobals& globals) {
    const PanelMade made = makeMainWindow(globals);
    // A panel that could not be made ends the program, with 0 as every way that ends it
    // does: the box has told the user.
    if (made != PanelMade::Ready) reportPanelFailure(globals, made);
    if (made == PanelMade::Ready) globals.application->run(*globals.mainWindow, false);
    // Both windows' kit objects go before the globals they were made with.
    destroySettingsWindow();
    destroyMainWindow();
    return 0;
}

void MainWindow::onCreated(LauncherGlobals& globals, HWND window) {
    AppState& state = *globals.appState;
    SettingsRecord& settings = *globals.settings;
    const SettingsFile& file = *globals.settingsFile;
    UiWindow& panel = *globals.mainWindow;
    state.mainWindowHandle = window;
    panel.addKitStyle(1 | 2 | 4);

    // One read of the file for the stored place: both passes below ask for its four keys.
    const SettingsSnapshot storedSettings = file.readAll();
    PanelPlaceInputs inputs;
    inputs.stored = [&](std::string_view key) -> std::optional<std::string> {
        std::string text = storedSettings.readSetting(key, kMissingSetting);
        if (text == kMissingSetting) return std::nullopt;
        return text;
    };
    inputs.currentWidth = panel.width();
    inputs.currentHeight = panel.height();
    inputs.screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    inputs.screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    inputs.dpi = state.dpi;
    // The size is fitted into the work area of the monitor nearest to the stored place's corner.
    const WindowBounds stored = initialPanelPlace(inputs).bounds;
    inputs.workArea = workAreaOf(::MonitorFromPoint(POINT{stored.left, stored.top}, MONITOR_DEFAULTTONEAREST));
    const PanelPlace place = initialPanelPlace(inputs);
    if (place.zoomLevel) {
        settings.zoomLevel = *place.zoomLevel;
        file.writeSetting("zoomLevel", std::to_string(*place.zoomLevel));
    }
    // The home place is known from now on: the first show returns the panel here.
    *globals.windowBounds = place.bounds;
    panel.move(place.bounds.left, place.bounds.top, place.bounds.width, place.bounds.height);

    globals.settingsApplier->loadAndApplySettings();
    // The engine's one start, with its settings block, on this (the user-interface)
    // thread, which gets its Tab-key hook; the views' own starts find it running.
    startWebEngine(launcherEngineStart(), globals.calls.webEngine());
    WebViewHost& view = *globals.mainWebView;
    if (!view.createView(window, true)) {
        globals.windows->panel.webViewFailed = true;
        return;
    }
    applyResizeLock(globals);
    setUpPageView(view, state.webDataDir, panelZoomFactor(settings));
    view.setDeviceParameter("navigator.platform", std::string("Linux"));
    state.mainWebViewReady = 1;

    bindMainPageFunctions(globals);
    view.setAlertHandler(&onAlert, &globals);
    view.setConfirmHandler(&onConfirm, &globals);
    view.setPromptHandler(&onPrompt, &globals);
    view.setLoadUrlBeginHandler(&servePanelRequest, &globals);

    globals.systemHelper->allowDropMessages(window);
    TRACKMOUSEEVENT& tracking = *globals.mainMouseTracking;
    tracking = {};
    tracking.cbSize = sizeof tracking;
    tracking.dwFlags = TME_HOVER | TME_LEAVE;
    tracking.hwndTrack = window;
    tracking.dwHoverTime = 10;
    ::DragAcceptFiles(window, TRUE);
    installPanelHandlers(globals, window);
    globals.windows->panel.taskbarCreatedMessage = ::RegisterWindowMessageW(L"TaskbarCreated");
    view.loadUrl(kMainPageUrl);
    startClipboardWatch(window);

    runMainCommand(globals, CommandId::ShowHide, settings.hidePanelStart == 0 ? 1 : 0);
    fitToWorkArea(window, true);
    state.panelVisible = panel.visible() ? 1 : 0;
    updateMemoryTrimTimer(globals);
}

bool ZORV_ROUTINE_CALL servePanelRequest(engine::View view, void* globals, const char* utf8Url,
                                         engine::NetJob job) noexcept {
    return guardedCall(
        [&] {
            const bool served = serveRequest(view, globals, utf8Url, job);
            auto* launcher = static_cast<LauncherGlobals*>(globals);
            if (launcher != nullptr && awaitingFirstPage(*launcher)) {
                launcher->windows->panel.firstPageServed = true;
                // Posted: the engine takes the page when this routine has returned.
                ::PostMessageW(launcher->appState->mainWindowHandle, kPanelPageServedMessage, 0, 0);
            }
            return served;
        },
        [] { return false; });
}

bool awaitingFirstPage(LauncherGlobals& globals) {
    return globals.windows.exists() && !globals.windows->panel.firstPageServed;
}

void onFirstPageServed(LauncherGlobals& globals) {
    addDeferredTrayIcon(globals);
    globals.settingsApplier->applyDeferredStartupShortcut();
}

void MainWindow::onShown(LauncherGlobals& globals) {
    UiWindow* panel = &*globals.mainWindow;
    const HWND window = panel->handle();
    const SettingsRecord& settings = *globals.settings;
    setTopmost(window, true);
    setTopmost(window, settings.winTop != 0);
    fitToWorkArea(window, true);
    if (settings.winFollowMouse == 1) centerOnMouseMonitor(globals);
    if (settings.edgeHide != 1 && settings.winFollowMouse != 1) {
        const WindowBounds home = reachableHome(*globals.windowBounds, settings.lockPanelPosition == 1);
        panel->move(home.left, home.top, home.width, home.height);
    }
    const DWORD foregroundThread = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
    const DWORD thisThread = ::GetCurrentThreadId();
    const bool attached = foregroundThread != 0 && foregroundThread != thisThread &&
                          ::AttachThreadInput(foregroundThread, thisThread, TRUE) != FALSE;
    ::SetForegroundWindow(window);
    if (attached) ::AttachThreadInput(foregroundThread, thisThread, FALSE);
    panel->invalidate();
    notifyPageShown(globals);
    globals.appState->panelVisible = 1;
    updateMemoryTrimTimer(globals);
}

void MainWindow::onHidden(LauncherGlobals& globals) {
    globals.appState->panelVisible = 0;
    notifyPageHidden(globals);
    updateMemoryTrimTimer(globals);
}

bool bringToForeground(HWND window) { return ::SetForegroundWindow(window) != FALSE; }

void setTopmost(HWND window, bool on) {
    if (window == nullptr) return;
    if (on) bringToForeground(window);
    ::SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void moveWindowTo(HWND window, int x, int y) {
    ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
}

std::optional<POINT> placeInsideWorkArea(const RECT& window, const RECT& work) {
    LONG left = window.left;
    LONG top = window.top;
    if (top < work.top) top = work.top;
    if (left < work.left) left = work.left;
    // The right and bottom steps measure from the edge the steps before left: a window
    // wider (or higher) than the work area keeps what it stuck out by on the far side.
    if (window.right > work.right) left = work.right - (window.right - left);
    if (window.bottom > work.bottom) top = work.bottom - (window.bottom - top);
    if (left == window.left && top == window.top) return std::nullopt;
    return POINT{left, top};
}

void fitToWorkArea(HWND window, bool force) {
    if (window == nullptr) return;
    if (LauncherGlobals* globals = panelGlobals(); !force && globals != nullptr && edgeSliding(*globals)) return;
    RECT rect{};
    if (!::GetWindowRect(window, &rect)) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
    if (const std::optional<POINT> place = placeInsideWorkArea(rect, monitor.rcWork)) {
        moveWindowTo(window, place->x, place->y);
    }
}

void applyWebZoom(LauncherGlobals& globals) { globals.mainWebView->setZoomFactor(panelZoomFactor(*globals.settings)); }

void applyResizeLock(LauncherGlobals& globals) {
    globals.mainWebView->setBorderHitTest(globals.settings->lockPanelSize == 0);
}

WindowPlace getWindowBounds(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

void saveWindowBounds(LauncherGlobals& globals) {
    const HWND window = globals.appState->mainWindowHandle;
    if (window == nullptr) return;
    const WindowPlace place = getWindowBounds(window);
    WindowBounds& bounds = *globals.windowBounds;
    const SettingsFile& file = *globals.settingsFile;
    // A locked position or size is the user's choice: a change of the other one (or a
    // fit into the work area) does not overwrite it.
    if (globals.settings->lockPanelPosition != 1) {
        bounds.top = place.top;
        bounds.left = place.left;
        file.writeSetting("top", std::to_string(bounds.top));
        file.writeSetting("left", std::to_string(bounds.left));
    }
    if (globals.settings->lockPanelSize != 1) {
        const bool viewReady = globals.appState->mainWebViewReady == 1;
        bounds.height = viewReady ? globals.mainWebView->height() : place.height;
        bounds.width = viewReady ? globals.mainWebView->width() : place.width;
        file.writeSetting("height", std::to_string(bounds.height));
        file.writeSetting("width", std::to_string(bounds.width));
    }
}

bool isWindowInMonitorCorner(LauncherGlobals& globals) {
    const HWND window = globals.appState->mainWindowHandle;
    RECT rect{};
    if (window == nullptr || !::GetWindowRect(window, &rect)) return false;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return false;
    const RECT& whole = monitor.rcMonitor;
    const bool top = rect.top == whole.top;
    const bool bottom = rect.bottom == whole.bottom;
    const bool left = rect.left == whole.left;
    const bool right = rect.right == whole.right;
    return (top && left) || (top && right) || (bottom && left) || (bottom && right);
}

void centerOnMouseMonitor(LauncherGlobals& globals) {
    const HWND window = globals.appState->mainWindowHandle;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    if (window == nullptr || !::IsWindow(window)) return;
    const WindowPlace place = getWindowBounds(window);
    moveWindowTo(window, centredAt(cursor.x, place.width), centredAt(cursor.y, place.height));
    fitToWorkArea(window, true);
}

void showOnTrayHover(LauncherGlobals& globals) {
    const HWND window = globals.appState->mainWindowHandle;
    // The tray reports every move over its icon: a report while the wait runs (its
    // messages are dispatched) starts no wait of its own.
    if (window == nullptr || ::IsWindowVisible(window) || !globals.windows.exists()) return;
    bool& waiting = globals.windows->panel.trayHoverWaiting;
    if (waiting) return;
    POINT before{};
    ::GetCursorPos(&before);
    const int delay = globals.settings->mouseNotifyIconShowDelay;
    if (delay > 0) {
        waiting = true;
        pumpingDelay(delay);
        waiting = false;
    }
    POINT after{};
    ::GetCursorPos(&after);
    if (after.x == before.x && after.y == before.y && !::IsWindowVisible(window)) togglePanel(globals, true);
}

void notifyPageShown(LauncherGlobals& globals) { globals.mainWebView->runScript("javascript:Fn.winEvent.show();"); }
void notifyPageHidden(LauncherGlobals& globals) { globals.mainWebView->runScript("javascript:Fn.winEvent.hide();"); }

}  // namespace zorv
