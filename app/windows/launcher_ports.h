// The ports through which the parts below the windows reach them: the desktop parts'
// PanelPort (app/desktop/desktop_context.h) and the page bridges' PageWindowsPort
// (app/bridge/page_windows.h), each a few calls into the windows' own declared calls.
#pragma once

namespace zorv {

class LauncherGlobals;

// Makes both ports among the globals (panelPort, pageWindows) when they are not made
// yet. The panel's making and the start-up's steps call it; the globals destroy them.
void attachLauncherPorts(LauncherGlobals& globals);

}  // namespace zorv
