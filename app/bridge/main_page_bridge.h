// The main page's calls into the launcher ("sendMessage", "Debug") and its dialogs.
#pragma once

namespace zorv {

class LauncherGlobals;

// "javascript:loadCfg();" in the main page: the page reads its settings again.
void reloadPageSettings(LauncherGlobals& globals);

}  // namespace zorv
