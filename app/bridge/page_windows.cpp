#include "app/bridge/page_windows.h"

namespace zorv {
namespace {

// User-interface thread only.
LauncherGlobals* panelGlobalsPointer = nullptr;

}  // namespace

LauncherGlobals* panelGlobals() { return panelGlobalsPointer; }

void setPanelGlobals(LauncherGlobals* globals) { panelGlobalsPointer = globals; }

}  // namespace zorv
