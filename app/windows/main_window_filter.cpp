#include "app/windows/main_window_filter.h"

#include <imm.h>
#include <shellapi.h>

#include <cstring>
#include <cwchar>

#include "app/config/instance_message.h"
#include "app/config/hot_key_ids.h"
#include "app/config/launcher_threads.h"
#include "app/config/script_text.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/items/dropped_files.h"
#include "app/jobs/scheduled_jobs.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/ime_result.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"
#include "app/windows/windows_state.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "uikit/windows/event_views.h"

namespace zorv {

namespace {

using Taken = std::optional<LRESULT>;
// A handler that leaves its message to the window's own procedure (after its own work).
constexpr Taken kPassOn = std::nullopt;

PanelWindowState& panelState(LauncherGlobals& globals) { return globals.windows->panel; }

LRESULT passOn(LauncherGlobals& globals, HWND window, const MessageEvent& event) {
    return panelState(globals).handlers.passOn(window, event.message(), event.wParam(), event.lParam());
}

// ---- The panel's timers, by id ----

struct PanelTimer {
    UINT_PTR id;
    void (*run)(LauncherGlobals& globals);
};

const PanelTimer kPanelTimers[] = {
    {kMemoryTrimTimerId, &onMemoryTrimTimer},
    {kBackupTimerId, [](LauncherGlobals& globals) { handleJobTimer(globals, kBackupTimerId); }},
    {kShutdownTimerId, [](LauncherGlobals& globals) { handleJobTimer(globals, kShutdownTimerId); }},
    {kSettingsReapplyTimerId,
     [](LauncherGlobals& globals) {
         if (globals.settingsApplier.exists()) globals.settingsApplier->handleTimer(kSettingsReapplyTimerId);
     }},
};

// ---- The handlers, one per message ----

Taken onImeComposition(LauncherGlobals&, HWND window, const EventValues&) {
    if (MainWindow::takeImeResult(window) == 1) return 0;
    return kPassOn;
}

Taken onCopyData(LauncherGlobals& globals, HWND, const EventValues& values) {
    const CopyDataEvent event(values);
    const InstanceMessageAction action = readInstanceMessage(event.record(), globals.appState->instanceId);
    if (action == InstanceMessageAction::PassOn) return kPassOn;
    if (action == InstanceMessageAction::ShowPanel) togglePanel(globals, true);
    return 1;
}

Taken onDropFiles(LauncherGlobals& globals, HWND, const EventValues& values) {
    importDroppedFiles(globals, FileDropEvent(values).drop());
    return 0;
}

Taken onCommand(LauncherGlobals& globals, HWND, const EventValues& values) {
    runMainCommand(globals, commandOfWord(MessageEvent(values).wParam()));
    return kPassOn;
}

Taken onKillFocus(LauncherGlobals& globals, HWND, const EventValues&) {
    if (globals.settings->hidePanelKillFocus == 1 && !edgeSliding(globals)) hidePanel(globals);
    return kPassOn;
}

Taken onMouseMove(LauncherGlobals& globals, HWND, const EventValues&) {
    ::TrackMouseEvent(&*globals.mainMouseTracking);
    return kPassOn;
}

Taken onMouseLeave(LauncherGlobals& globals, HWND, const EventValues&) {
    const SettingsRecord& settings = *globals.settings;
    if (settings.edgeHide == 1 && isPanelDocked(globals)) {
        slideHideToEdge(globals);
    } else if (settings.deskCornerShow == 1 && isWindowInMonitorCorner(globals)) {
        hidePanel(globals);
    } else if (settings.hidePanelMouseOut == 1 && settings.edgeHide != 1 && !edgeSliding(globals)) {
        hidePanel(globals);
    }
    return kPassOn;
}

Taken onHitTest(LauncherGlobals& globals, HWND, const EventValues&) {
    // The panel ignores the mouse while it slides.
    if (globals.settings->edgeHide == 1 && edgeSliding(globals)) return HTNOWHERE;
    return kPassOn;
}

Taken onHotKey(LauncherGlobals& globals, HWND, const EventValues& values) {
    const HotKeyEvent event(values);
    if (globals.settings->fullScreenMode == 1 && isFullScreenAppInFront(globals)) return kPassOn;
    const int id = event.id();
    if (id == kPanelHotKeyId) {
        togglePanel(globals, false);
        return 1;
    }
    if (id < 100 || globals.keyCaptures->main.on == 1) return kPassOn;
    const std::string key = std::to_string(id);
    runMenuItemForHotKey(globals, globals.itemHotKeys->asText(key + ".cid"), globals.itemHotKeys->asText(key + ".id"),
                         true);
    return 1;
}

// Only the new DPI is kept, for the windows made or scaled later: the panel keeps its
// place and size, which the user set.
Taken onDpiChanged(LauncherGlobals& globals, HWND, const EventValues& values) {
    globals.appState->dpi = DpiChangeEvent(values).dpiY();
    return kPassOn;
}

Taken onDestroy(LauncherGlobals& globals, HWND window, const EventValues&) {
    updateTrayIcon(globals, NIM_DELETE);
    ::RemoveClipboardFormatListener(window);
    return kPassOn;
}

Taken onMove(LauncherGlobals& globals, HWND, const EventValues&) {
    if (panelState(globals).ready == 1 && globals.settings->lockPanelPosition != 1) saveWindowBounds(globals);
    return kPassOn;
}

Taken onSize(LauncherGlobals& globals, HWND window, const EventValues& values) {
    // Before the first page the view has nothing to show: a size it has already (those
    // that the kit and the system send when the creation ends) would only make it paint
    // its empty page, so it goes no further.
    const ClientSizeEvent size(values);
    const WebViewHost& view = *globals.mainWebView;
    if (awaitingFirstPage(globals) && size.width() == view.width() && size.height() == view.height()) return 0;
    // The web view takes its new size from this message: the size is saved after it.
    const LRESULT result = passOn(globals, window, MessageEvent(values));
    if (panelState(globals).ready == 1 && globals.settings->lockPanelSize != 1) saveWindowBounds(globals);
    return result;
}

Taken onPageServed(LauncherGlobals& globals, HWND, const EventValues&) {
    onFirstPageServed(globals);
    return 0;
}

Taken onTrayNotify(LauncherGlobals& globals, HWND, const EventValues& values) {
    switch (TrayNotifyEvent(values).notification()) {
        case WM_MOUSEMOVE:
            if (globals.settings->mouseNotifyIconShow == 1) showOnTrayHover(globals);
            break;
        case WM_LBUTTONUP: togglePanel(globals, false); break;
        case WM_RBUTTONUP: showPopupMenu(globals, 1); break;
        default: break;
    }
    return kPassOn;
}

// The clipboard changed: the page hears of it unless the change was the launcher's own.
Taken onClipboardUpdate(LauncherGlobals& globals, HWND window, const EventValues&) {
    AppState& state = *globals.appState;
    const DWORD quiet = panelState(globals).quietClipboardSequence;
    if (state.ignoreClipboardChange == 1) return kPassOn;
    if (quiet != 0 && ::GetClipboardSequenceNumber() == quiet) return kPassOn;
    state.clipboardText = readClipboardText(window);
    if (!state.clipboardText.empty()) globals.mainWebView->runScript("Fn.winEvent.Clipboard();");
    return kPassOn;
}

Taken onTimer(LauncherGlobals& globals, HWND, const EventValues& values) {
    const UINT_PTR id = MessageEvent(values).wParam();
    for (const PanelTimer& timer : kPanelTimers) {
        if (timer.id != id) continue;
        timer.run(globals);
        return 0;
    }
    return kPassOn;
}

// While the page captures a hot key, a key press becomes the key's text in the page's
// element and reaches the page no further.
Taken onKeyDown(LauncherGlobals& globals, HWND, const EventValues& values) {
    const KeyCapture& capture = globals.keyCaptures->main;
    if (capture.on != 1) return kPassOn;
    const std::string text = escapeJsString(hotKeyText(static_cast<int>(MessageEvent(values).wParam())));
    globals.mainWebView->runScript("javascript:$('#" + capture.element + "').val('" + text + "');");
    return 1;
}

Taken onChar(LauncherGlobals& globals, HWND, const EventValues&) {
    if (globals.keyCaptures->main.on == 1) return 1;
    return kPassOn;
}

const MessageRoute<LauncherGlobals> kPanelRoutes[] = {
    {WM_IME_COMPOSITION, &onImeComposition},
    {WM_COPYDATA, &onCopyData},
    {WM_DROPFILES, &onDropFiles},
    {WM_COMMAND, &onCommand},
    {WM_KILLFOCUS, &onKillFocus},
    {WM_MOUSEMOVE, &onMouseMove},
    {WM_MOUSELEAVE, &onMouseLeave},
    {WM_NCHITTEST, &onHitTest},
    {WM_HOTKEY, &onHotKey},
    {WM_DPICHANGED, &onDpiChanged},
    {WM_DESTROY, &onDestroy},
    {WM_MOVE, &onMove},
    {WM_SIZE, &onSize},
    {kPanelTrayMessage, &onTrayNotify},
    {kPanelPageServedMessage, &onPageServed},
    {WM_CLIPBOARDUPDATE, &onClipboardUpdate},
    {WM_TIMER, &onTimer},
    {WM_KEYDOWN, &onKeyDown},
    {WM_SYSKEYDOWN, &onKeyDown},
    {WM_CHAR, &onChar},
};

std::intptr_t handlePanelMessage(LauncherGlobals& globals, HWND window, const EventValues& values) {
    const MessageEvent message(values);
    // What the hook thread and the ticks handed over. Taken here, it goes no further: the
    // kit's level takes what comes before these handlers (onPanelKitMessage).
    if (handleDesktopMessage(globals, message.message(), message.wParam(), message.lParam())) {
        message.setHandled();
        return 0;
    }
    // The shell was restarted: the tray icon and the hot key are added again. A message
    // registered at run time, so it has no row of its own.
    const UINT taskbarCreated = panelState(globals).taskbarCreatedMessage;
    if (taskbarCreated != 0 && message.message() == taskbarCreated) {
        updateTrayIcon(globals, NIM_ADD);
        registerPanelHotKey(globals);
        // Not taken: the window's own procedure hears of the new taskbar too.
        return 0;
    }
    return routeMessage(kPanelRoutes, globals, window, values);
}

}  // namespace

int MainWindow::takeImeResult(HWND window) { return takeImeResultWith(window, realImeCalls()); }

void installPanelHandlers(LauncherGlobals& globals, HWND window) {
    panelState(globals).handlers.install(
        window, [&globals](HWND target, const EventValues& values) { return handlePanelMessage(globals, target, values); });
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
    if (globals.windows.exists()) panelState(globals).quietClipboardSequence = done ? ::GetClipboardSequenceNumber() : 0;
    state.ignoreClipboardChange = 0;
    return done;
}

void postTextAsChars(HWND window, const std::string& text) {
    // The window's procedures are wide: each character goes as its UTF-16 unit, which a
    // reader of 8-bit messages gets back as its code page 936 bytes, lead byte first.
    for (const wchar_t unit : textToWide(text, kGbkCodePage)) ::PostMessageW(window, WM_CHAR, unit, 0);
}

void requestModalExecute(LauncherGlobals& globals) { globals.mainWebView->runScript("javascript:modalExecute();"); }

void runMenuItemForHotKey(LauncherGlobals& globals, const std::string& categoryId, const std::string& itemId,
                          bool noHide) {
    if (categoryId.empty() || itemId.empty()) return;
    globals.mainWebView->runScript("javascript:Fn.menu.right.run({ cid: " + categoryId + ", id: " + itemId +
                                   ", noHide: " + (noHide ? "true" : "false") + " });");
}

}  // namespace zorv
