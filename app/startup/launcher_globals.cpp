#include "app/startup/launcher_globals.h"

namespace zorv {

LauncherGlobals::LauncherGlobals(const SystemCalls& systemCalls, SettingsApplySteps& applySteps)
    : calls(systemCalls) {
    WebViewHostOptions webViewOptions;
    webViewOptions.engine = &calls.webEngine();
    appState.make();
    systemHelper.make(calls.entryPoints());
    settings.make();
    itemHotKeys.make();
    launchJobs.make();
    memoryCache.make();
    resourcePack.make();
    application.make();
    pathMacros.make();
    iniFile.make();
    mainWindow.make();
    windowBounds.make();
    mainWebView.make(webViewOptions);
    mainMouseTracking.make(TRACKMOUSEEVENT{});
    settingsWindow.make();
    languageTexts.make();
    edgeSnapshotBox.make();
    edgeHideWindow.make();
    edgeClipBox.make();
    settingsWebView.make(webViewOptions);
    timerQueue.make();
    settingsFile.make(*iniFile, *appState);
    settingsApplier.make(calls, *appState, *settings, *settingsFile, *languageTexts, *resourcePack, applySteps);
    runningWork.make();
    keyCaptures.make();
}

LauncherGlobals::~LauncherGlobals() {
    if (runningWork.exists()) runningWork->stopAll();
    destroyGlobals();
}

void LauncherGlobals::destroyGlobals() {
    // What refers to the others goes first: the parts' own state, last made first.
    windows.destroy();
    desktop.destroy();
    storeAppScanner.destroy();
    pageReplies.destroy();
    scheduledJobs.destroy();
    launchJobState.destroy();
    settingsApplier.destroy();
    settingsFile.destroy();
    appState.destroy();
    systemHelper.destroy();
    settings.destroy();
    itemHotKeys.destroy();
    launchJobs.destroy();
    memoryCache.destroy();
    resourcePack.destroy();
    application.destroy();
    pathMacros.destroy();
    iniFile.destroy();
    mainWindow.destroy();
    windowBounds.destroy();
    mainWebView.destroy();
    mainMouseTracking.destroy();
    settingsWindow.destroy();
    languageTexts.destroy();
    edgeSnapshotBox.destroy();
    edgeHideWindow.destroy();
    edgeClipBox.destroy();
    settingsWebView.destroy();
    timerQueue.destroy();
    runningWork.destroy();
    keyCaptures.destroy();
}

}  // namespace zorv
