// The page bridges' calls into the windows their pages live in (the panel and the
// settings window). The windows are built above the bridges: they make this port among
// the globals (pageWindows, app/windows/launcher_ports.h) and name the globals the bound
// page routines act on when the panel is made. User-interface thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "app/config/command_id.h"

namespace zorv {

class LauncherGlobals;

class PageWindowsPort {
public:
    virtual ~PageWindowsPort() = default;
    // A command of the panel (CommandId); showFlag for ShowHide: 1 show, 0 hide, none
    // the opposite of now.
    virtual void runPanelCommand(CommandId command, std::optional<int> showFlag) = 0;
    virtual void setTopmost(HWND window, bool on) = 0;
    // Moves the window back inside the work area of its monitor; without force, nothing
    // while an edge slide runs.
    virtual void fitToWorkArea(HWND window, bool force) = 0;
    // A popup menu of the panel: 1 the main menu, 2 the text-edit menu.
    virtual void showPanelMenu(int kind) = 0;
    // Puts the code page 936 text on the clipboard; false when it could not.
    virtual bool setClipboardText(HWND owner, const std::string& text) = 0;
    // The same as the launcher's own change, which is not reported to the page.
    virtual bool setClipboardTextQuietly(const std::string& text) = 0;
    // The main page's hot-key capture: on, with the id of the element that receives the
    // key's text, or off.
    virtual void setMainKeyCapture(bool on, const std::string& element) = 0;
    // The settings page's hot-key capture.
    virtual void setSettingsKeyCapture(bool on) = 0;
    // A command of the settings window (CommandId) and its popup menus (1 the page
    // menu, 2 the text-edit menu).
    virtual void runSettingsCommand(CommandId command) = 0;
    virtual void showSettingsMenu(int kind) = 0;
};

// A page's "resize"/"move": the user drags the window by its caption (the call returns
// when the drag ends), and it is then fitted into the work area, not forced.
void dragWindow(PageWindowsPort& windows, HWND window);

// The globals the panel was made with: the bound page routines, the panel's window
// procedure and the kit's handlers find them here. Null when there is no panel.
LauncherGlobals* panelGlobals();
// Set when the panel is made, null again when it goes.
void setPanelGlobals(LauncherGlobals* globals);

}  // namespace zorv
