// The launcher's global objects: made in a fixed order before any other launcher code
// runs, living until the exit, and destroyed by destroyGlobals in the same order (the
// order the launcher has always freed them in), the parts' own state last. Plain global
// words of other parts (handles, flags, saved window procedures) live with the part that
// owns them.
#pragma once

#include <windows.h>

#include <optional>
#include <utility>

#include "app/config/app_state.h"
#include "app/config/key_capture.h"
#include "app/config/language_texts.h"
#include "app/config/path_macros.h"
#include "app/config/running_work.h"
#include "app/config/settings_apply.h"
#include "app/config/settings_file.h"
#include "app/config/settings_record.h"
#include "app/config/system_calls.h"
#include "foundation/json/json_document.h"
#include "foundation/pack/pack_reader.h"
#include "foundation/store/hash_table.h"
#include "foundation/system/ini_file.h"
#include "foundation/system/system_helper.h"
#include "foundation/system/timer_queue.h"
#include "foundation/system/unique_handle.h"
#include "uikit/windows/ui_application.h"
#include "uikit/windows/ui_picture_box.h"
#include "uikit/windows/ui_window.h"
#include "webview/host/web_view_host.h"

namespace zorv {

// One global object: made once in its place of the order and destroyed once in its
// place, not when the holder goes.
template <typename T>
class Global {
public:
    template <typename... Args>
    T& make(Args&&... args) {
        return value_.emplace(std::forward<Args>(args)...);
    }
    void destroy() { value_.reset(); }
    bool exists() const { return value_.has_value(); }

    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
};

// The state of one part of the launcher above the start-up (the desktop triggers, the
// launch threads, ...): the part makes it in its start-up step and names its type here
// only by a forward declaration, so this header includes nothing of the parts above it.
// The part hands its own deleter in with the object; the exit destroys it, after the
// global objects (what it runs is stopped before any of them goes).
template <typename T>
class PartState {
public:
    PartState() = default;
    ~PartState() { destroy(); }
    PartState(const PartState&) = delete;
    PartState& operator=(const PartState&) = delete;

    // Called only where T is complete (the part's own source file).
    template <typename... Args>
    T& make(Args&&... args) {
        destroy();
        value_ = new T(std::forward<Args>(args)...);
        delete_ = [](T* value) { delete value; };
        return *value_;
    }
    // The object of a type derived from T (a port that a part above implements for a
    // part below), destroyed as that type.
    template <typename U, typename... Args>
    U& makeAs(Args&&... args) {
        destroy();
        U* made = new U(std::forward<Args>(args)...);
        value_ = made;
        delete_ = [](T* value) { delete static_cast<U*>(value); };
        return *made;
    }
    void destroy() {
        if (value_ != nullptr) delete_(value_);
        value_ = nullptr;
        delete_ = nullptr;
    }
    bool exists() const { return value_ != nullptr; }
    T* get() const { return value_; }
    T& operator*() const { return *value_; }
    T* operator->() const { return value_; }

private:
    T* value_ = nullptr;
    void (*delete_)(T*) = nullptr;
};

class DesktopParts;
class LaunchJobState;
class PageWindowsPort;
// The page bridges' kept replies (app/bridge/page_replies.h).
struct PageReplies;
class PanelPort;
class ScheduledJobs;
class StoreAppScanner;
// The two windows' own state (app/windows/windows_state.h): their message handlers
// in front of their procedures, the panel's flags; made with the panel.
struct WindowsState;

class LauncherGlobals {
public:
    // constructGlobals: every object below, in this order.
    LauncherGlobals(const SystemCalls& calls, SettingsApplySteps& applySteps);
    // Stops the running work and destroys what is left, when the exit has not.
    ~LauncherGlobals();
    LauncherGlobals(const LauncherGlobals&) = delete;
    LauncherGlobals& operator=(const LauncherGlobals&) = delete;

    // destroyGlobals: the launcher's own helpers that refer to the others first, then
    // every object in the order of making, then the parts' state (last made first), the
    // hot-key capture, the Store-app scanner and the launch threads last. The running
    // work is stopped before (programExit).
    void destroyGlobals();

    const SystemCalls& calls;

    Global<AppState> appState;
    Global<SystemHelper> systemHelper;
    Global<SettingsRecord> settings;
    Global<JsonDocument> itemHotKeys;
    Global<JsonDocument> launchJobs;
    Global<HashTable> memoryCache;
    Global<PackReader> resourcePack;
    // The kit's application object: its init before the first window, its loop runs the panel.
    Global<UiApplication> application;
    Global<PathMacros> pathMacros;
    Global<IniFile> iniFile;
    // The panel's kit object; each making of the panel starts from a fresh one.
    Global<UiWindow> mainWindow;
    Global<WindowBounds> windowBounds;
    // The panel's web view, made in the panel by its OnCreate handler.
    Global<WebViewHost> mainWebView;
    Global<TRACKMOUSEEVENT> mainMouseTracking;
    // The settings window's kit object; each opening after a close starts from a fresh one.
    Global<UiWindow> settingsWindow;
    Global<LanguageTexts> languageTexts;
    // The edge window of the panel's slides, and its two picture boxes: the picture of
    // the page inside the clip box inside the edge window (made by the desktop parts).
    Global<UiPictureBox> edgeSnapshotBox;
    Global<UiWindow> edgeHideWindow;
    Global<UiPictureBox> edgeClipBox;
    // The settings window's web view, made in that window by its OnCreate handler.
    Global<WebViewHost> settingsWebView;
    Global<TimerQueue> timerQueue;
    // The launcher's own, made last: the settings file over iniFile, the settings apply,
    // and the list of work to stop at the exit.
    Global<SettingsFile> settingsFile;
    Global<SettingsApplier> settingsApplier;
    Global<RunningWork> runningWork;
    // The pages' hot-key capture, switched by their bridges.
    Global<KeyCaptures> keyCaptures;

    // The parts' own state, each made by its part's start-up step, in this order.
    PartState<LaunchJobState> launchJobState;
    PartState<ScheduledJobs> scheduledJobs;
    // The page bridges' kept replies (app/bridge/page_replies.h).
    PartState<PageReplies> pageReplies;
    // The Store-app list and its cache (app/items/store_apps.h), made on the first request.
    PartState<StoreAppScanner> storeAppScanner;
    // The desktop triggers and the panel controller (app/desktop/desktop_parts.h).
    PartState<DesktopParts> desktop;
    // The windows' state, made with the panel.
    PartState<WindowsState> windows;
    // The windows as the parts below them reach them, made by the windows when they are
    // attached to these globals (app/windows/launcher_ports.h): the desktop parts' port
    // into the panel and the page bridges' port into the panel and the settings window.
    PartState<PanelPort> panelPort;
    PartState<PageWindowsPort> pageWindows;

    // The single-instance event, held until the process ends.
    UniqueKernelHandle instanceEvent;
    // The token of the program's GDI+ start (GDI+ is never shut down).
    ULONG_PTR gdiplusToken = 0;
};

}  // namespace zorv
