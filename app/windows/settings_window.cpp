#include "app/windows/settings_window.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/bridge/resource_server.h"
#include "app/bridge/settings_page_bridge.h"
#include "app/config/command_id.h"
#include "app/config/script_text.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"
#include "app/windows/view_commands.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "uikit/windows/ui_window.h"

namespace zorv {

SharedWord settingsKeyCapture = 0;
WNDPROC previousSettingsWndProc = nullptr;

namespace {

// The window's kit object, made once and reused by every later opening; user-interface
// thread only.
std::unique_ptr<UiWindow> settingsWindow;

int centred(int whole, int part) { return static_cast<int>(whole / 2.0 - part / 2.0); }

std::intptr_t onSettingsCreated(HWND window, const EventValues&) {
    if (LauncherGlobals* globals = panelGlobals()) SettingsWindow::onCreated(*globals, window);
    return 0;
}

LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (previousSettingsWndProc == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    return ::CallWindowProcA(previousSettingsWndProc, window, message, wParam, lParam);
}

void setZoomForDpi(LauncherGlobals& globals, int dpi) {
    globals.settingsWebView->setZoomFactor(static_cast<float>(zoomPercentOfDpi(dpi)) / 100.0f);
}

LRESULT filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LauncherGlobals* globals = panelGlobals();
    if (globals == nullptr) return passOn(window, message, wParam, lParam);
    switch (message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (settingsKeyCapture != 1) break;
            globals->settingsWebView->runScript("javascript:$('input[name=\"HotKey\"]').val('" +
                                                escapeJsString(hotKeyText(static_cast<int>(wParam))) + "');");
            return 0;
        case WM_CHAR:
            if (settingsKeyCapture == 1) return 0;
            break;
        case WM_COMMAND: runSettingsCommand(*globals, LOWORD(wParam)); break;
        case WM_DPICHANGED: {
            // The system's suggestion keeps the window on the monitor it moved to.
            if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
                ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            setZoomForDpi(*globals, HIWORD(wParam));
            break;
        }
        case WM_DESTROY:
            settingsKeyCapture = 0;
            if (globals->appState->settingsWindowHandle == window) globals->appState->settingsWindowHandle = nullptr;
            break;
        default: break;
    }
    return passOn(window, message, wParam, lParam);
}

}  // namespace

int zoomPercentOfDpi(int dpi) { return static_cast<int>(std::lround(dpi / 96.0 * 100.0)); }

SettingsPlace settingsPlaceFor(int dpi, int screenWidth, int screenHeight) {
    SettingsPlace place;
    place.width = ::MulDiv(kSettingsDesignWidth, dpi, 96);
    place.height = ::MulDiv(kSettingsDesignHeight, dpi, 96);
    place.x = std::max(0, centred(screenWidth, place.width));
    place.y = std::max(0, centred(screenHeight, place.height));
    return place;
}

UiWindow* settingsWindowObject() { return settingsWindow.get(); }

void destroySettingsWindow() {
    if (settingsWindow != nullptr && settingsWindow->isWindow()) ::DestroyWindow(settingsWindow->handle());
    settingsWindow.reset();
    previousSettingsWndProc = nullptr;
    settingsKeyCapture = 0;
}

void pumpPendingMessages() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

void scaleAndCenterSettings(LauncherGlobals& globals, int dpi, bool centre, bool zoom) {
    if (settingsWindow == nullptr) return;
    SettingsPlace place = settingsPlaceFor(dpi, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
    if (!centre) {
        place.x = std::max(0, settingsWindow->left());
        place.y = std::max(0, settingsWindow->top());
    }
    settingsWindow->move(place.x, place.y, place.width, place.height);
    if (zoom) setZoomForDpi(globals, dpi);
}

void openSettingsWindow(LauncherGlobals& globals) {
    pumpPendingMessages();
    if (settingsWindow == nullptr || !settingsWindow->isWindow()) {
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
    settingsWindow = std::make_unique<UiWindow>();
    previousSettingsWndProc = nullptr;
    settingsWindow->setOnCreate(&onSettingsCreated);
    const std::string name = globals.appState->productName + "Setting";
    WindowOptions options;
    options.title = textToWide(name);
    options.className = textToWide(name);
    options.size = makeIntPair(kSettingsDesignWidth, kSettingsDesignHeight);
    options.style = WS_POPUP | WS_VISIBLE;
    options.exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    options.noTaskbarButton = true;
    settingsWindow->create(options);
}

void SettingsWindow::onCreated(LauncherGlobals& globals, HWND window) {
    AppState& state = *globals.appState;
    state.settingsWindowHandle = window;
    // A capture left on by a page that was closed mid-capture must not swallow keys.
    settingsKeyCapture = 0;
    settingsWindow->addKitStyle(1 | 2 | 4);
    scaleAndCenterSettings(globals, state.dpi, true, false);
    WebViewHost& view = *globals.settingsWebView;
    view.createView(window, true);
    view.setNavigationToNewWindowEnabled(false);
    view.setMemoryCacheEnabled(true);
    view.setCspCheckEnabled(false);
    setZoomForDpi(globals, state.dpi);
    view.setCookieJarFullPath(state.webDataDir + "cookies.dat");
    view.setLocalStorageFullPath(state.webDataDir);
    bindSettingsPageFunctions(globals);
    view.setAlertHandler(&onSettingsAlert, &globals);
    view.setLoadUrlBeginHandler(&serveRequest, &globals);
    previousSettingsWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SettingsWindow::filterMessage)));
    view.loadFile("velq:/set.html");
}

LRESULT CALLBACK SettingsWindow::filterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall([&] { return filter(window, message, wParam, lParam); },
                       [&] { return passOn(window, message, wParam, lParam); });
}

void runSettingsCommand(LauncherGlobals& globals, int command) {
    WebViewHost& view = *globals.settingsWebView;
    switch (static_cast<CommandId>(command)) {
        case CommandId::Exit:
            settingsKeyCapture = 0;
            if (settingsWindow != nullptr) settingsWindow->visible(false);
            if (globals.appState->settingsWindowHandle != nullptr) {
                ::PostMessageW(globals.appState->settingsWindowHandle, WM_CLOSE, 0, 0);
            }
            break;
        default: runViewCommand(view, globals.appState->appDir, command); break;
    }
}

void showSettingsMenu(LauncherGlobals& globals, int kind) {
    std::vector<PopupMenuEntry> entries;
    if (kind == 1) {
        entries = {{"menu.refresh", static_cast<UINT>(CommandId::Reload)},
                   {"menu.openDebug", static_cast<UINT>(CommandId::DevTools)},
                   {{}, 0, MenuItemKind::Separator},
                   {"menu.exit", static_cast<UINT>(CommandId::Exit)}};
    } else if (kind == 2) {
        entries = textEditMenuEntries();
    } else {
        return;
    }
    const UniqueMenu menu(createPopupMenu());
    appendMenuEntries(menu.get(), entries, &*globals.languageTexts);
    trackMenuAtCursor(globals.appState->settingsWindowHandle, menu.get());
}

}  // namespace zorv
