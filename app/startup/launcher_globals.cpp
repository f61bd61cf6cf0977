#include "app/startup/launcher_globals.h"

namespace zorv {

LauncherGlobals::LauncherGlobals(const SystemCalls& systemCalls, SettingsApplySteps& applySteps)
    : calls(systemCalls) {
    appState.make();
    systemHelper.make(calls.entryPoints());
    settings.make();
    itemHotKeys.make();
    launchJobs.make();
    memoryCache.make();
    resourcePack.make();
    iniFile.make();
    windowBounds.make();
    mainMouseTracking.make(TRACKMOUSEEVENT{});
    languageTexts.make();
    timerQueue.make();
    settingsFile.make(*iniFile, *appState);
    settingsApplier.make(calls, *appState, *settings, *settingsFile, *languageTexts, *resourcePack, applySteps);
    runningWork.make();
}

LauncherGlobals::~LauncherGlobals() {
    if (runningWork.exists()) runningWork->stopAll();
    destroyGlobals();
}

void LauncherGlobals::destroyGlobals() {
    // What refers to the others goes first.
    settingsApplier.destroy();
    settingsFile.destroy();
    appState.destroy();
    systemHelper.destroy();
    settings.destroy();
    itemHotKeys.destroy();
    launchJobs.destroy();
    memoryCache.destroy();
    resourcePack.destroy();
    iniFile.destroy();
    windowBounds.destroy();
    mainMouseTracking.destroy();
    languageTexts.destroy();
    timerQueue.destroy();
    runningWork.destroy();
}

}  // namespace zorv
