#include "app/windows/settings_window.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "app/bridge/resource_server.h"
#include "app/bridge/settings_page_bridge.h"
#include "app/config/command_id.h"
#include "app/config/script_text.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/dpi_place.h"
#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"
#include "app/windows/view_commands.h"
#include "app/windows/windows_state.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "uikit/windows/ui_application.h"
#include "uikit/windows/ui_window.h"
#include "uikit/windows/window_subclass.h"

namespace zorv {

namespace {

using Taken = std::optional<LRESULT>;
constexpr Taken kPassOn = std::nullopt;

std::intptr_t onSettingsCreated(HWND window, const EventValues&) {
    if (LauncherGlobals* globals = panelGlobals()) SettingsWindow::onCreated(*globals, window);
    return 0;
}

float zoomFactorOfDpi(int dpi) { return static_cast<float>(zoomPercentOfDpi(dpi)) / 100.0f; }

void setZoomForDpi(LauncherGlobals& globals, int dpi) { globals.settingsWebView->setZoomFactor(zoomFactorOfDpi(dpi)); }

KeyCapture& settingsCapture(LauncherGlobals& globals) { return globals.keyCaptures->settings; }

// ---- The window's handlers, one per message ----

// While the page captures a hot key, a key press becomes the key's text in the page's
// hot-key field and reaches the page no further.
Taken onKeyDown(LauncherGlobals& globals, HWND, const EventValues& values) {
    if (settingsCapture(globals).on != 1) return kPassOn;
    const int key = static_cast<int>(MessageEvent(values).wParam());
    globals.settingsWebView->runScript("javascript:$('input[name=\"HotKey\"]').val('" +
                                       escapeJsString(hotKeyText(key)) + "');");
    return 0;
}

Taken onChar(LauncherGlobals& globals, HWND, const EventValues&) {
    if (settingsCapture(globals).on == 1) return 0;
    return kPassOn;
}

Taken onCommand(LauncherGlobals& globals, HWND, const EventValues& values) {
    runSettingsCommand(globals, commandOfWord(MessageEvent(values).wParam()));
    return kPassOn;
}

// The window takes its design size at the new DPI at the place the system suggests, and
// its page the zoom of that DPI.
Taken onDpiChanged(LauncherGlobals& globals, HWND, const EventValues& values) {
    const DpiChangeEvent change(values);
    scaleAndCenterSettings(globals, change.dpiY(), false, true, change.suggestedRect());
    return kPassOn;
}

Taken onDestroy(LauncherGlobals& globals, HWND window, const EventValues&) {
    if (globals.appState->settingsWindowHandle == window) globals.appState->settingsWindowHandle = nullptr;
    return kPassOn;
}

const MessageRoute<LauncherGlobals> kSettingsRoutes[] = {
    {WM_KEYDOWN, &onKeyDown},       {WM_SYSKEYDOWN, &onKeyDown}, {WM_CHAR, &onChar},
    {WM_COMMAND, &onCommand},       {WM_DPICHANGED, &onDpiChanged}, {WM_DESTROY, &onDestroy},
};

void installSettingsHandlers(LauncherGlobals& globals, HWND window) {
    globals.windows->settings.handlers.install(window, [&globals](HWND target, const EventValues& values) {
        return routeMessage(kSettingsRoutes, globals, target, values);
    });
}

}  // namespace

SettingsPlace settingsPlaceFor(int dpi, int screenWidth, int screenHeight) {
    SettingsPlace place;
    place.width = scaledToDpi(kSettingsDesignWidth, dpi);
    place.height = scaledToDpi(kSettingsDesignHeight, dpi);
    place.x = std::max(0, centredIn(screenWidth, place.width));
    place.y = std::max(0, centredIn(screenHeight, place.height));
    return place;
}

UiWindow* settingsWindowObject() {
    LauncherGlobals* globals = panelGlobals();
    return globals != nullptr ? &*globals->settingsWindow : nullptr;
}

void destroySettingsWindow() {
    LauncherGlobals* globals = panelGlobals();
    if (globals == nullptr) return;
    UiWindow& window = *globals->settingsWindow;
    if (window.isWindow()) ::DestroyWindow(window.handle());
    window = UiWindow();
    if (globals->windows.exists()) globals->windows->settings.handlers.remove();
}

void pumpPendingMessages() {
    // A quit among them stays queued for the program's loop.
    UiApplication::runNestedLoop(nullptr, 0);
}

void scaleAndCenterSettings(LauncherGlobals& globals, int dpi, bool centre, bool zoom, const RECT* suggested) {
    UiWindow* settingsWindow = &*globals.settingsWindow;
    SettingsPlace place = settingsPlaceFor(dpi, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!centre) {
        // The system works the suggested place out on the monitor the window is on, which
        // may lie left of or above the primary one: its position is negative there and is
        // kept so, or the window would jump onto another monitor. Without a suggestion the
        // window stays where it stands, unscaled: screen positions do not change with the
        // DPI, and one scaled by it would go off the screen (a left edge at 700 of 1024
        // pixels becomes 1050 at 150 %).
        place.x = suggested != nullptr ? suggested->left : settingsWindow->left();
        place.y = suggested != nullptr ? suggested->top : settingsWindow->top();
    }
    settingsWindow->move(place.x, place.y, place.width, place.height);
    if (zoom) setZoomForDpi(globals, dpi);
}

void openSettingsWindow(LauncherGlobals& globals) {
    pumpPendingMessages();
    UiWindow* settingsWindow = &*globals.settingsWindow;
    if (!settingsWindow->isWindow()) {
        createSettingsWindow(globals);
        return;
    }
    scaleAndCenterSettings(globals, globals.appState->dpi, true, true);
    settingsWindow->windowState(0);
    settingsWindow->setZOrder(ZOrder::kTopmost);
    settingsWindow->visible(true);
    settingsWindow->setFocus();
}

void createSettingsWindow(LauncherGlobals& globals) {
    // The object of a closed window is made anew: its window and view are gone.
    UiWindow& settingsWindow = *globals.settingsWindow = UiWindow();
    if (!globals.windows.exists()) globals.windows.make();
    globals.windows->settings.handlers.remove();
    settingsWindow.setOnCreate(&onSettingsCreated);
    const std::string name = globals.appState->productName + "Setting";
    WindowOptions options;
    options.title = textToWide(name);
    options.className = textToWide(name);
    options.size = makeIntPair(kSettingsDesignWidth, kSettingsDesignHeight);
    options.style = WS_POPUP | WS_VISIBLE;
    options.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    options.noTaskbarButton = true;
    settingsWindow.create(options);
}

void SettingsWindow::onCreated(LauncherGlobals& globals, HWND window) {
    AppState& state = *globals.appState;
    state.settingsWindowHandle = window;
    globals.settingsWindow->addKitStyle(1 | 2 | 4);
    scaleAndCenterSettings(globals, state.dpi, true, false);
    WebViewHost& view = *globals.settingsWebView;
    view.createView(window, true);
    setUpPageView(view, state.webDataDir, zoomFactorOfDpi(state.dpi));
    bindSettingsPageFunctions(globals);
    view.setAlertHandler(&onSettingsAlert, &globals);
    view.setLoadUrlBeginHandler(&serveRequest, &globals);
    installSettingsHandlers(globals, window);
    view.loadFile("velq:/set.html");
}

void runSettingsCommand(LauncherGlobals& globals, CommandId command) {
    WebViewHost& view = *globals.settingsWebView;
    switch (command) {
        case CommandId::Exit:
            if (globals.settingsWindow->isWindow()) globals.settingsWindow->visible(false);
            if (globals.appState->settingsWindowHandle != nullptr) {
                ::PostMessageW(globals.appState->settingsWindowHandle, WM_CLOSE, 0, 0);
            }
            break;
        default: runViewCommand(view, globals.appState->appDir, command); break;
    }
}

void showSettingsMenu(LauncherGlobals& globals, SettingsMenu menuKind) {
    std::vector<PopupMenuEntry> entries;
    if (menuKind == SettingsMenu::Page) {
        entries = {{"menu.refresh", static_cast<UINT>(CommandId::Reload)},
                   {"menu.openDebug", static_cast<UINT>(CommandId::DevTools)},
                   {{}, 0, MenuItemKind::Separator},
                   {"menu.exit", static_cast<UINT>(CommandId::Exit)}};
    } else if (menuKind == SettingsMenu::TextEdit) {
        entries = textEditMenuEntries();
    } else {
        return;
    }
    const UniqueMenu menu(createPopupMenu());
    appendMenuEntries(menu.get(), entries, &*globals.languageTexts);
    trackMenuAtCursor(globals.appState->settingsWindowHandle, menu.get());
}

}  // namespace zorv
