/*
 * Carries out a panel command number. The window-level commands are handled here, and every other
 * number goes to runViewCommand on the main web view.
 */
#include "app/windows/main_commands.h"

#include "app/config/command_id.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/main_window_filter.h"
#include "app/windows/settings_window.h"
#include "app/windows/view_commands.h"

namespace zorv {

void runMainCommand(LauncherGlobals& globals, int command, std::optional<int> showFlag) {
    WebViewHost& view = *globals.mainWebView;
    const HWND panel = globals.appState->mainWindowHandle;
    switch (static_cast<CommandId>(command)) {
        case CommandId::ShowHide: {
            // With no showFlag the panel toggles, so a visible panel is hidden and a hidden one is
            // shown. A flag of 1 shows the panel, and any other value hides it.
            const bool show = showFlag ? *showFlag == 1 : ::IsWindowVisible(panel) == FALSE;
            if (panel != nullptr) ::ShowWindow(panel, show ? SW_SHOW : SW_HIDE);
            break;
        }
        case CommandId::Settings:
        case CommandId::About: openSettingsWindow(globals); break;
        case CommandId::Exit: exitApplication(globals); break;
        case CommandId::Run:
            togglePanel(globals, true);
            requestModalExecute(globals);
            break;
        case CommandId::Toggle: togglePanel(globals, false); break;
        // Flips the global between 0 and 1, which holds only while it contains one of those two
        // values.
        case CommandId::UndisturbedMode: undisturbedMode = 1 - undisturbedMode; break;
        default: runViewCommand(view, globals.appState->appDir, command); break;
    }
}

}  // namespace zorv
