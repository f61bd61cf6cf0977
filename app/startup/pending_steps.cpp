#include "app/startup/pending_steps.h"

namespace zorv {

// The timed-shutdown tick: issue 21 (scheduled jobs). Without it the timer only posts
// WM_TIMER to the panel.
TIMERPROC PendingSettingsApplySteps::timedShutdownTick() { return nullptr; }
// setTopmost of the panel: issue 20 (main window).
void PendingSettingsApplySteps::setPanelTopmost(bool) {}
// The panel hot key: issue 21 (desktop triggers).
void PendingSettingsApplySteps::registerPanelHotKey() {}
// The tray icon: issue 21 (desktop triggers).
void PendingSettingsApplySteps::updateTrayIcon() {}
// The web view's zoom: issue 20 (main window), on the web view host of issue 17.
void PendingSettingsApplySteps::applyWebZoom() {}
// The web view's resize lock: issue 20 (main window), on the web view host of issue 17.
void PendingSettingsApplySteps::applyResizeLock() {}
// The working-set trim timer: issue 21 (desktop triggers).
void PendingSettingsApplySteps::updateMemoryTrimTimer() {}
// The mouse-hook thread: issue 21 (desktop triggers); it adds its stop to RunningWork.
void PendingSettingsApplySteps::startMouseHookThread() {}
// The hot-corner timer: issue 21 (panel controller); it adds its stop to RunningWork.
void PendingSettingsApplySteps::updateHotCornerTimer() {}
// The edge window, the edge-reveal timer and the slide: issue 21 (panel controller).
void PendingSettingsApplySteps::applyEdgeHiding() {}
// fitToWorkArea of the panel, forced: issue 20 (main window).
void PendingSettingsApplySteps::fitPanelToWorkArea() {}
// The backup timer: issue 21 (scheduled jobs).
void PendingSettingsApplySteps::updateBackupTimer() {}
// "javascript:loadCfg();" in the main page: issue 20 (main page bridge).
void PendingSettingsApplySteps::reloadPageSettings() {}

// iconSpecToPng: issue 19 (icon specifications and extraction). Until then the icon
// export writes an empty file.
Bytes PendingStartupSteps::iconSpecToPng(const std::string&) { return {}; }
// loadSpecialIcons: issue 19.
void PendingStartupSteps::loadSpecialIcons(LauncherGlobals&) {}
// The window kit with every default: the registry, the module, GDI+, ActiveX hosting and
// the common controls.
void PendingStartupSteps::initKit(LauncherGlobals& globals) { globals.application->init(); }
// createMainWindow and the message loop: issue 20 (main window) on the kit of issue 15
// and the web view host of issue 17. Until then the start-up ends here.
int PendingStartupSteps::runPanel(LauncherGlobals&) { return 0; }

}  // namespace zorv
