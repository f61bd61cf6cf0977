// Zorv.exe: the launcher's program. Everything it does is the start-up's.
#include <windows.h>

#include "app/config/system_calls.h"
#include "app/windows/launcher_steps.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    static zorv::LauncherStartupSteps steps;
    return zorv::programEntry(zorv::realSystemCalls(), steps);
}
