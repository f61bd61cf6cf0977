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
    // The launcher's own helpers first: their going reads the state (the applier kills its
    // pending timer on the panel).
    settingsApplier.destroy();
    settingsFile.destroy();
    // The global objects in their order of making.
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
    // Last the parts' own state, last made first; the running work that used it was
    // stopped before anything here went. The hot-key capture's, the Store-app scanner's
    // and the launch threads' (the open-location job's) end the exit.
    windows.destroy();
    desktop.destroy();
    pageReplies.destroy();
    scheduledJobs.destroy();
    keyCaptures.destroy();
    storeAppScanner.destroy();
    launchJobState.destroy();
}

}  // namespace zorv
