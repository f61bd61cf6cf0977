// Stand-ins of the desktop triggers and the panel controller until they are built.
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"

namespace zorv {

// Gives the desktop entry points bodies that do nothing: each void one returns at once,
// keyNameToVirtualKey gives 0 for every name, isFullScreenAppInFront and isPanelDocked always
// answer false, pumpingDelay always answers true, and edgeAnimating starts at 0.
SharedWord edgeAnimating = 0;

void registerPanelHotKey(LauncherGlobals&) {}
int keyNameToVirtualKey(const std::string&) { return 0; }
void updateTrayIcon(LauncherGlobals&, DWORD) {}
void updateMemoryTrimTimer(LauncherGlobals&) {}
void startMouseHookThread(LauncherGlobals&) {}
bool isFullScreenAppInFront() { return false; }
void togglePanel(LauncherGlobals&, bool) {}
void slideHideToEdge(LauncherGlobals&) {}
bool isPanelDocked(LauncherGlobals&) { return false; }
bool pumpingDelay(int, int) { return true; }
void applyEdgeHiding(LauncherGlobals&) {}
void updateHotCornerTimer(LauncherGlobals&) {}
void hidePanel(LauncherGlobals&) {}
void exitApplication(LauncherGlobals&) {}
void showPopupMenu(LauncherGlobals&, int) {}

}  // namespace zorv
