/*
 * Adapts the launcher's globals to the two port interfaces that lower parts call. Each override
 * forwards to a launcher function, passing the globals pointer taken at construction.
 * attachLauncherPorts makes a port only when it is absent, so the repeated calls from the panel's
 * making and from the start-up steps keep the first instances. Each port keeps a plain pointer to
 * the globals that hold it.
 */
#include "app/windows/launcher_ports.h"

#include "app/bridge/page_windows.h"
#include "app/bridge/resource_server.h"
#include "app/desktop/desktop_context.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window.h"
#include "app/windows/main_window_filter.h"
#include "app/windows/popup_menus.h"
#include "app/windows/settings_window.h"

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
        // Gives empty Bytes when the main web view has not been made, so a capture requested
        // before the view exists returns nothing.
        return globals_->mainWebView.exists() ? globals_->mainWebView->capturePageBitmap() : Bytes();
    }
    void saveBeforeExit() override { saveMemoryCache(*globals_); }

private:
    LauncherGlobals* globals_;
};

// The panel and the settings window as the page bridges reach them.
class LauncherPageWindows final : public PageWindowsPort {
public:
    explicit LauncherPageWindows(LauncherGlobals& globals) : globals_(&globals) {}

    void runPanelCommand(int command, std::optional<int> showFlag) override {
        runMainCommand(*globals_, command, showFlag);
    }
    void setTopmost(HWND window, bool on) override { zorv::setTopmost(window, on); }
    void fitToWorkArea(HWND window, bool force) override { zorv::fitToWorkArea(window, force); }
    void showPanelMenu(int kind) override { showPopupMenu(*globals_, kind); }
    bool setClipboardText(HWND owner, const std::string& text) override { return zorv::setClipboardText(owner, text); }
    bool setClipboardTextQuietly(const std::string& text) override {
        return zorv::setClipboardTextQuietly(*globals_, text);
    }
    // Writes the shared flag as 1 or 0. Turning capture off also clears the element name, so no
    // earlier element is left behind.
    void setMainKeyCapture(bool on, const std::string& element) override {
        mainKeyCapture = on ? 1 : 0;
        mainKeyCaptureElement = on ? element : std::string();
    }
    void setSettingsKeyCapture(bool on) override { settingsKeyCapture = on ? 1 : 0; }
    void runSettingsCommand(int command) override { zorv::runSettingsCommand(*globals_, command); }
    void showSettingsMenu(int kind) override { zorv::showSettingsMenu(*globals_, kind); }

private:
    LauncherGlobals* globals_;
};

}  // namespace

void attachLauncherPorts(LauncherGlobals& globals) {
    // The exists() checks make the call repeatable: a second attach neither replaces a port nor
    // drops one that callers already hold.
    if (!globals.panelPort.exists()) globals.panelPort.makeAs<LauncherPanelPort>(globals);
    if (!globals.pageWindows.exists()) globals.pageWindows.makeAs<LauncherPageWindows>(globals);
}

}  // namespace zorv
