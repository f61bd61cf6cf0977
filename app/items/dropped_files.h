// Files dropped on the panel become items of the page.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace zorv {

class LauncherGlobals;

// The whole import; ends the drop (DragFinish).
void importDroppedFiles(LauncherGlobals& globals, HDROP drop);

}  // namespace zorv
