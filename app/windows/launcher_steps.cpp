#include "app/windows/launcher_steps.h"

#include "app/bridge/main_page_bridge.h"
#include "app/bridge/page_replies.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/items/icon_spec.h"
#include "app/items/item_launcher.h"
#include "app/jobs/scheduled_jobs.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/launcher_ports.h"
#include "app/windows/main_window.h"

namespace zorv {

void LauncherApplySteps::attach(LauncherGlobals& globals) {
    globals_ = &globals;
    attachLauncherPorts(globals);
}

void LauncherApplySteps::setPanelTopmost(bool on) {
    if (globals_ != nullptr) setTopmost(globals_->appState->mainWindowHandle, on);
}

void LauncherApplySteps::registerPanelHotKey() {
    if (globals_ != nullptr) zorv::registerPanelHotKey(*globals_);
}

void LauncherApplySteps::updateTrayIcon() {
    if (globals_ != nullptr) zorv::updateTrayIcon(*globals_, NIM_MODIFY);
}

void LauncherApplySteps::applyWebZoom() {
    if (globals_ != nullptr) zorv::applyWebZoom(*globals_);
}

void LauncherApplySteps::applyResizeLock() {
    if (globals_ != nullptr) zorv::applyResizeLock(*globals_);
}

void LauncherApplySteps::updateMemoryTrimTimer() {
    if (globals_ != nullptr) zorv::updateMemoryTrimTimer(*globals_);
}

void LauncherApplySteps::startMouseHookThread() {
    if (globals_ != nullptr) zorv::startMouseHookThread(*globals_);
}

void LauncherApplySteps::updateHotCornerTimer() {
    if (globals_ != nullptr) zorv::updateHotCornerTimer(*globals_);
}

void LauncherApplySteps::applyEdgeHiding() {
    if (globals_ != nullptr) zorv::applyEdgeHiding(*globals_);
}

void LauncherApplySteps::fitPanelToWorkArea() {
    if (globals_ != nullptr) fitToWorkArea(globals_->appState->mainWindowHandle, true);
}

void LauncherApplySteps::updateBackupTimer() {
    if (globals_ != nullptr) zorv::updateBackupTimer(*globals_);
}

void LauncherApplySteps::reloadPageSettings() {
    if (globals_ != nullptr) zorv::reloadPageSettings(*globals_);
}

Bytes LauncherStartupSteps::iconSpecToPng(const std::string& specification) {
    return zorv::iconSpecToPng(specification);
}

void LauncherStartupSteps::initKit(LauncherGlobals& globals) {
    applySteps_.attach(globals);
    // The parts' own state, before the panel whose settings apply and timers use it.
    startLaunchJobs(globals);
    startScheduledJobs(globals);
    startPageReplies(globals);
    // The kit's whole start: registry, module, GDI+, ActiveX hosting and every common
    // control class. atl.dll and comctl32 are loaded by the kit from the system folder
    // here, not by the loader: the program's imports stay without them.
    globals.application->init();
    startLauncherDesktop(globals);
}

int LauncherStartupSteps::runPanel(LauncherGlobals& globals) {
    applySteps_.attach(globals);
    return createMainWindow(globals);
}

}  // namespace zorv
