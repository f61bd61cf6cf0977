#include "app/desktop/desktop_context.h"

#include "app/bridge/resource_server.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window.h"

namespace zorv {
namespace {

// The panel as the launcher's declared calls reach it.
class LauncherPanelPort final : public PanelPort {
public:
    explicit LauncherPanelPort(LauncherGlobals& globals) : globals_(&globals) {}

    void runCommand(int command, std::optional<int> showFlag) override {
        runMainCommand(*globals_, static_cast<CommandId>(command), showFlag);
    }
    void setTopmost(HWND window, bool on) override { zorv::setTopmost(window, on); }
    Bytes capturePage() override {
        return globals_->mainWebView.exists() ? globals_->mainWebView->capturePageBitmap() : Bytes();
    }
    void saveBeforeExit() override { saveMemoryCache(*globals_); }

private:
    LauncherGlobals* globals_;
};

}  // namespace

DesktopContext& launcherContext(LauncherGlobals& globals) {
    static LauncherPanelPort port(globals);
    static DesktopContext context;
    static LauncherGlobals* boundTo = nullptr;
    // The program has one set of globals; a test process that makes them again gets a
    // context over the new ones.
    if (boundTo != &globals) {
        boundTo = &globals;
        port = LauncherPanelPort(globals);
        context = DesktopContext{.calls = &globals.calls,
                                 .state = &*globals.appState,
                                 .settings = &*globals.settings,
                                 .panel = &port,
                                 .tray = &systemTrayCalls(),
                                 .timers = &*globals.timerQueue,
                                 .runningWork = &*globals.runningWork,
                                 .texts = &*globals.languageTexts};
    }
    return context;
}

}  // namespace zorv
