#include "app/bridge/page_windows.h"

namespace zorv {
namespace {

// User-interface thread only.
LauncherGlobals* panelGlobalsPointer = nullptr;

}  // namespace

LauncherGlobals* panelGlobals() { return panelGlobalsPointer; }

void setPanelGlobals(LauncherGlobals* globals) { panelGlobalsPointer = globals; }

void dragWindow(PageWindowsPort& windows, HWND window) {
    // The page's view holds the mouse since the button went down: the system's move loop
    // must have it.
    ::ReleaseCapture();
    ::SendMessageW(window, WM_NCLBUTTONDOWN, HTCAPTION, 0);
    windows.fitToWorkArea(window, false);
}

}  // namespace zorv
