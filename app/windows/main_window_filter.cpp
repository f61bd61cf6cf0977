#include "app/windows/main_window_filter.h"

#include <imm.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>

#include "app/config/instance_message.h"
#include "app/config/script_text.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/items/dropped_files.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/ime_result.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

SharedWord mainKeyCapture = 0;
std::string mainKeyCaptureElement;

namespace {

// The clipboard's change count right after the launcher's own quiet write; 0 for none.
// User-interface thread only.
DWORD quietClipboardSequence = 0;

LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (previousMainWndProc == nullptr) return ::DefWindowProcA(window, message, wParam, lParam);
    return ::CallWindowProcA(previousMainWndProc, window, message, wParam, lParam);
}

// The clipboard changed: the page hears of it unless the change was the launcher's own.
void onClipboardChanged(LauncherGlobals& globals, HWND window) {
    AppState& state = *globals.appState;
    if (state.ignoreClipboardChange == 1) return;
    if (quietClipboardSequence != 0 && ::GetClipboardSequenceNumber() == quietClipboardSequence) return;
    state.clipboardText = readClipboardText(window);
    if (!state.clipboardText.empty()) globals.mainWebView->runScript("Fn.winEvent.Clipboard();");
}

void onTrayNotification(LauncherGlobals& globals, LPARAM lParam) {
    switch (LOWORD(lParam)) {
        case WM_MOUSEMOVE:
            if (globals.settings->mouseNotifyIconShow == 1) showOnTrayHover(globals);
            break;
        case WM_LBUTTONUP: togglePanel(globals, false); break;
        case WM_RBUTTONUP: showPopupMenu(globals, 1); break;
        default: break;
    }
}

void onMouseLeave(LauncherGlobals& globals) {
    const SettingsRecord& settings = *globals.settings;
    if (settings.edgeHide == 1 && isPanelDocked(globals)) {
        slideHideToEdge(globals);
    } else if (settings.deskCornerShow == 1 && isWindowInMonitorCorner(globals)) {
        hidePanel(globals);
    } else if (settings.hidePanelMouseOut == 1 && settings.edgeHide != 1 && edgeAnimating != 1) {
        hidePanel(globals);
    }
}

// The message's own handling; nothing when it goes on to the key handling.
std::optional<LRESULT> handle(LauncherGlobals& globals, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const SettingsRecord& settings = *globals.settings;
    if (message != 0 && message == taskbarCreatedMessage) {
        updateTrayIcon(globals, NIM_ADD);
        registerPanelHotKey(globals);
        return std::nullopt;
    }
    switch (message) {
        case WM_IME_COMPOSITION:
            if (MainWindow::takeImeResult(window) == 1) return 0;
            return std::nullopt;
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const InstanceMessageAction action = readInstanceMessage(data, globals.appState->instanceId);
            if (action == InstanceMessageAction::PassOn) return std::nullopt;
            if (action == InstanceMessageAction::ShowPanel) togglePanel(globals, true);
            return 1;
        }
        case WM_DROPFILES:
            importDroppedFiles(globals, reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_COMMAND:
            runMainCommand(globals, LOWORD(wParam));
            return std::nullopt;
        case WM_KILLFOCUS:
            if (settings.hidePanelKillFocus == 1 && edgeAnimating != 1) hidePanel(globals);
            return std::nullopt;
        case WM_MOUSEMOVE:
            ::TrackMouseEvent(&*globals.mainMouseTracking);
            return std::nullopt;
        case WM_MOUSELEAVE:
            onMouseLeave(globals);
            return std::nullopt;
        case WM_NCHITTEST:
            if (settings.edgeHide == 1 && edgeAnimating == 1) return HTNOWHERE;
            return std::nullopt;
        case WM_HOTKEY: {
            if (settings.fullScreenMode == 1 && isFullScreenAppInFront()) return std::nullopt;
            const auto id = static_cast<long long>(wParam);
            if (id == 1) {
                togglePanel(globals, false);
                return 1;
            }
            if (id < 100 || mainKeyCapture == 1) return std::nullopt;
            const std::string key = std::to_string(id);
            runMenuItemForHotKey(globals, globals.itemHotKeys->asText(key + ".cid"),
                                 globals.itemHotKeys->asText(key + ".id"), true);
            return 1;
        }
        case WM_DPICHANGED: {
            globals.appState->dpi = HIWORD(wParam);
            // The system's suggestion keeps the panel on the monitor it moved to, at its new scale.
            if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
                ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                               suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return std::nullopt;
        }
        case WM_DESTROY:
            updateTrayIcon(globals, NIM_DELETE);
            ::RemoveClipboardFormatListener(window);
            return std::nullopt;
        case WM_MOVE:
            if (mainWindowReady == 1 && settings.lockPanelPosition != 1) saveWindowBounds(globals);
            return std::nullopt;
        case WM_SIZE: {
            // The web view takes its new size from this message: the size is saved after it.
            const LRESULT result = passOn(window, message, wParam, lParam);
            if (mainWindowReady == 1 && settings.lockPanelSize != 1) saveWindowBounds(globals);
            return result;
        }
        case kPanelTrayMessage:
            onTrayNotification(globals, lParam);
            return std::nullopt;
        case WM_CLIPBOARDUPDATE:
            onClipboardChanged(globals, window);
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

LRESULT filter(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LauncherGlobals* globals = panelGlobals();
    if (globals == nullptr) return passOn(window, message, wParam, lParam);
    if (const std::optional<LRESULT> result = handle(*globals, window, message, wParam, lParam)) return *result;
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && mainKeyCapture == 1) {
        const std::string text = escapeJsString(hotKeyText(static_cast<int>(wParam)));
        globals->mainWebView->runScript("javascript:$('#" + mainKeyCaptureElement + "').val('" + text + "');");
        return 1;
    }
    if (message == WM_CHAR && mainKeyCapture == 1) return 1;
    return passOn(window, message, wParam, lParam);
}

}  // namespace

LRESULT CALLBACK MainWindow::filterMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall([&] { return filter(window, message, wParam, lParam); },
                       [&] { return passOn(window, message, wParam, lParam); });
}

int MainWindow::takeImeResult(HWND window) { return takeImeResultWith(window, realImeCalls()); }

void installMainWindowFilter(HWND window) {
    previousMainWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MainWindow::filterMessage)));
}

void startClipboardWatch(HWND window) { ::AddClipboardFormatListener(window); }

bool setClipboardText(HWND owner, const std::string& text) {
    const std::wstring wide = textToWide(text);
    if (!::OpenClipboard(owner)) return false;
    bool done = false;
    if (::EmptyClipboard()) {
        const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
        if (UniqueGlobal memory(::GlobalAlloc(GMEM_MOVEABLE, bytes)); memory) {
            if (void* target = ::GlobalLock(memory.get())) {
                std::memcpy(target, wide.c_str(), bytes);
                ::GlobalUnlock(memory.get());
                done = ::SetClipboardData(CF_UNICODETEXT, memory.get()) != nullptr;
            }
            // The clipboard owns the block it took.
            if (done) memory.release();
        }
    }
    ::CloseClipboard();
    return done;
}

std::string readClipboardText(HWND owner) {
    if (!::IsClipboardFormatAvailable(CF_UNICODETEXT) || !::OpenClipboard(owner)) return {};
    std::string text;
    if (HANDLE memory = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const wchar_t*>(::GlobalLock(memory))) {
            // Read only within the block, whether or not it holds a NUL.
            const std::size_t units = ::GlobalSize(memory) / sizeof(wchar_t);
            text = wideToText(std::wstring_view(characters, wcsnlen(characters, units)));
            ::GlobalUnlock(memory);
        }
    }
    ::CloseClipboard();
    return text;
}

bool setClipboardTextQuietly(LauncherGlobals& globals, const std::string& text) {
    AppState& state = *globals.appState;
    state.ignoreClipboardChange = 1;
    const bool done = setClipboardText(state.mainWindowHandle, text);
    // The listener hears of the change later, when the flag is down again: the change
    // count tells it that this change was the launcher's own.
    quietClipboardSequence = done ? ::GetClipboardSequenceNumber() : 0;
    state.ignoreClipboardChange = 0;
    return done;
}

void postTextAsChars(HWND window, const std::string& text) {
    for (const char byte : text) ::PostMessageA(window, WM_CHAR, static_cast<unsigned char>(byte), 0);
}

void requestModalExecute(LauncherGlobals& globals) { globals.mainWebView->runScript("javascript:modalExecute();"); }

void runMenuItemForHotKey(LauncherGlobals& globals, const std::string& categoryId, const std::string& itemId,
                          bool noHide) {
    if (categoryId.empty() || itemId.empty()) return;
    globals.mainWebView->runScript("javascript:Fn.menu.right.run({ cid: " + categoryId + ", id: " + itemId +
                                   ", noHide: " + (noHide ? "true" : "false") + " });");
}

}  // namespace zorv
