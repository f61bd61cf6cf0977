#include "app/desktop/desktop_context.h"

#include "app/startup/launcher_globals.h"

namespace zorv {

DesktopContext& launcherContext(LauncherGlobals& globals) {
    static DesktopContext context;
    static LauncherGlobals* boundTo = nullptr;
    // The program has one set of globals; a test process that makes them again gets a
    // context over the new ones.
    if (boundTo != &globals) {
        boundTo = &globals;
        context = DesktopContext{.calls = &globals.calls,
                                 .state = &*globals.appState,
                                 .settings = &*globals.settings,
                                 .panel = globals.panelPort.get(),
                                 .tray = &systemTrayCalls(),
                                 .timers = &*globals.timerQueue,
                                 .runningWork = &*globals.runningWork,
                                 .texts = &*globals.languageTexts};
    }
    // The port is the windows' (made when they are attached to the globals), so it may
    // come after the context.
    context.panel = globals.panelPort.get();
    return context;
}

}  // namespace zorv
