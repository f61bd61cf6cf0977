// The bare Win32 program the launcher is measured against (bare_program.h): its hidden
// window made, it runs its message loop.
#include <windows.h>

#include "bench/app/bare_program.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const HWND window = zorv::bench::createBareWindow(instance, zorv::bench::kBareWindowClass, 0);
    if (window == nullptr) return 1;
    return zorv::bench::runBareLoop(window);
}
