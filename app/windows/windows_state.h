// What the panel and the settings window keep between their messages: the handler
// tables put in front of their procedures and the panel's flags. The globals own it
// (LauncherGlobals::windows, made with the panel); user-interface thread only, except
// `ready`, which other threads may read.
#pragma once

#include <windows.h>

#include "app/config/shared_word.h"
#include "uikit/windows/window_subclass.h"

namespace zorv {

struct PanelWindowState {
    // The panel's handler table, in front of the web view's and the kit's procedures.
    WindowSubclass handlers;
    // 1 once the panel has been made: its moves and sizes are saved from then on.
    SharedWord ready = 0;
    // The id of the registered message "TaskbarCreated" (the shell was restarted).
    UINT taskbarCreatedMessage = 0;
    // Set by the creation handler when the main web view could not be made.
    bool webViewFailed = false;
    // Set when the request of the panel's first page has been answered (servePanelRequest).
    bool firstPageServed = false;
    // True while the tray hover waits its delay.
    bool trayHoverWaiting = false;
    // The clipboard's change count right after the launcher's own quiet write; 0 for none.
    DWORD quietClipboardSequence = 0;
};

struct SettingsWindowState {
    // The settings window's handler table, in front of its web view's and the kit's procedures.
    WindowSubclass handlers;
};

struct WindowsState {
    PanelWindowState panel;
    SettingsWindowState settings;
};

}  // namespace zorv
