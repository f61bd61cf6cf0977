// What both windows do with their own web view: its set-up when the view is made, and
// the commands, the editing ones (1101 to 1107), reload (2001) and the developer tools (2002).
#pragma once

#include <string>

#include "app/config/command_id.h"
#include "webview/host/web_view_host.h"

namespace zorv {

// The settings both views share, in this order: no navigation to new windows, the memory
// cache on, no CSP check, the zoom factor, and the cookie jar and local storage of the
// launcher's web data folder (webDataDir, ending in "\"), which the two views share.
void setUpPageView(WebViewHost& view, const std::string& webDataDir, float zoomFactor);
// Carries out the command on the view; false when it is not one of these.
bool runViewCommand(WebViewHost& view, const std::string& appDir, CommandId command);

}  // namespace zorv
