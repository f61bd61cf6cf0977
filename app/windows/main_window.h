// app/windows/: the panel and the settings window, their commands and menus, the ports
// through which the folders below reach them, and the steps handed to the start-up.
// The launcher's top layer: it may use every folder below it; only the program uses it.
//
// The panel: the launcher's one main window, a borderless tool window hosting the main
// web view. Everything here runs on the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/bridge/page_windows.h"
#include "app/config/app_state.h"
#include "webview/adapters/callback_adapter.h"

namespace zorv {

class LauncherGlobals;
class UiWindow;

// Makes the panel and runs the message loop on it; 0 when the loop ends, or after the
// box that says the panel could not be made.
int createMainWindow(LauncherGlobals& globals);
void setTopmost(HWND window, bool on);
void moveWindowTo(HWND window, int x, int y);
// Moves the window back inside the work area of its monitor; without force, nothing
// while an edge slide runs.
void fitToWorkArea(HWND window, bool force);
// The main web view's zoom from "zoomLevel" and its border resizing from "lockPanelSize".
void applyWebZoom(LauncherGlobals& globals);
void applyResizeLock(LauncherGlobals& globals);

// ---- The panel's life, for the program and for tests ----

// What making the panel came to.
enum class PanelMade { Ready, NoWindow, NoWebView };
// Makes the panel window (its creation handler does the whole set-up) without running a
// loop; names the globals the panel acts on (panelGlobals) and makes the launcher's ports
// in them. NoWebView: the window was made but its web view was not (the caller tells the
// user and destroys it).
PanelMade makeMainWindow(LauncherGlobals& globals);
// Destroys the panel window (when there is one) and forgets it.
void destroyMainWindow();
// The panel's kit object (the globals' mainWindow); null while there is no panel.
UiWindow* mainWindowObject();

// ---- The panel's first page ----

// The load-URL-begin routine of the panel's view (its parameter is the LauncherGlobals):
// the resource server's answer (serveRequest); the view's first request is its first
// page's, after whose answer it posts kPanelPageServedMessage to the panel.
bool ZORV_ROUTINE_CALL servePanelRequest(engine::View view, void* globals, const char* utf8Url,
                                         engine::NetJob job) noexcept;
// kPanelPageServedMessage: the start-up's work that waited for the first page, the
// tray icon (addDeferredTrayIcon) and the startup shortcut (applyDeferredStartupShortcut).
void onFirstPageServed(LauncherGlobals& globals);
// True until the request of the panel's first page has been answered.
bool awaitingFirstPage(LauncherGlobals& globals);

// ---- Window operations ----

bool bringToForeground(HWND window);
struct WindowPlace {
    int left = 0, top = 0, width = 0, height = 0;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};
WindowPlace getWindowBounds(HWND window);
// The panel's place into windowBounds and "cfg.ini" ("top", "left", "height", "width");
// the size is the main web view's once it exists. A locked position ("lockPanelPosition")
// or size ("lockPanelSize") is left as it is stored.
void saveWindowBounds(LauncherGlobals& globals);
// True when the panel shares a corner with its monitor's whole rectangle.
bool isWindowInMonitorCorner(LauncherGlobals& globals);
void centerOnMouseMonitor(LauncherGlobals& globals);
void showOnTrayHover(LauncherGlobals& globals);
void notifyPageShown(LauncherGlobals& globals);
void notifyPageHidden(LauncherGlobals& globals);

// Where the window must go so that it lies inside the work area (the size kept), in
// the order: top, left, right, bottom; none when it lies inside already. The right
// step puts the left edge at work.right - (right - the left of the step before), the
// bottom step likewise, so one wider than the work area ends at
// work.right - (right - work.left).
std::optional<POINT> placeInsideWorkArea(const RECT& window, const RECT& work);

// ---- The panel's first place ----

inline constexpr int kPanelDesignWidth = 590;
inline constexpr int kPanelDesignHeight = 540;
// A stored width or height below this is no usable panel: the default is taken.
inline constexpr int kMinimumPanelExtent = 50;

// What the creation handler reads to place the panel.
struct PanelPlaceInputs {
    // The value stored under a key of "cfg.ini"; none when the key is missing.
    std::function<std::optional<std::string>(std::string_view key)> stored;
    int currentWidth = kPanelDesignWidth;
    int currentHeight = kPanelDesignHeight;
    int screenWidth = 0;
    int screenHeight = 0;
    int dpi = 96;
    // The work area that the panel's size is fitted into (the monitor's nearest to the
    // stored place); an empty one fits nothing.
    RECT workArea{};
};
struct PanelPlace {
    WindowBounds bounds;
    // The "zoomLevel" to store: a first start on a screen above 96 DPI.
    std::optional<int> zoomLevel;
};
PanelPlace initialPanelPlace(const PanelPlaceInputs& inputs);

}  // namespace zorv
