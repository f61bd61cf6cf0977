// The panel: the launcher's one main window, a borderless tool window hosting the main
// web view. Everything here runs on the user-interface thread.
#pragma once

#include <windows.h>

namespace zorv {

class LauncherGlobals;

// Makes the panel and runs the message loop on it; returns when the loop ends.
int createMainWindow(LauncherGlobals& globals);
void setTopmost(HWND window, bool on);
void moveWindowTo(HWND window, int x, int y);
// Moves the window back inside the work area of its monitor; without force, nothing
// while an edge slide runs.
void fitToWorkArea(HWND window, bool force);
// The main web view's zoom from "zoomLevel" and its border resizing from "lockPanelSize".
void applyWebZoom(LauncherGlobals& globals);
void applyResizeLock(LauncherGlobals& globals);

}  // namespace zorv
