#include "app/desktop/desktop_context.h"

#include "app/desktop/desktop_parts.h"
#include "app/startup/launcher_globals.h"

namespace zorv {

void startLauncherDesktop(LauncherGlobals& globals) {
    startDesktop(globals, *globals.panelPort, systemTrayCalls());
}

}  // namespace zorv
