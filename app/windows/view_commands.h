// The commands both windows carry out on their own web view: the editing commands
// (1101 to 1107), reload (2001) and the developer tools (2002).
#pragma once

#include <string>

#include "app/config/command_id.h"
#include "webview/host/web_view_host.h"

namespace zorv {

// Carries out the command on the view; false when it is not one of these.
bool runViewCommand(WebViewHost& view, const std::string& appDir, CommandId command);

}  // namespace zorv
