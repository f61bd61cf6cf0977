#include "app/desktop/desktop_context.h"

#include <memory>

#include "app/bridge/resource_server.h"
#include "app/desktop/desktop_parts.h"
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
        runMainCommand(*globals_, command, showFlag);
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

void startLauncherDesktop(LauncherGlobals& globals) {
    startDesktop(globals, std::make_unique<LauncherPanelPort>(globals), systemTrayCalls());
}

}  // namespace zorv
