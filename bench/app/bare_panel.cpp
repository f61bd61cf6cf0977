// The bare panel: the bare program (bare_program.h) with a layered window, as the
// panel's is, shown and painted once with UpdateLayeredWindow from a 32-bit picture of
// its size, which is what the launcher's first page costs the system at the least. It is
// shown active, as the panel is at start (it takes the foreground to take the keyboard):
// the system's work on the first activation of a window of the thread (under Wine the
// thread's input method window and its COM start, 10-19 ms here) falls on both sides.
// Once painted it takes the title kBarePanelPaintedTitle at the next turn of its loop,
// which tools/bench app waits for.
#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "bench/app/bare_program.h"

namespace {

using zorv::bench::kBareHeight;
using zorv::bench::kBareWidth;

// Draws one opaque picture of the window's size into the layered window.
bool paintOnce(HWND window) {
    const HDC screen = ::GetDC(nullptr);
    const HDC memory = ::CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kBareWidth;
    info.bmiHeader.biHeight = -kBareHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP picture = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool painted = false;
    if (picture != nullptr && bits != nullptr) {
        auto* pixels = static_cast<std::uint32_t*>(bits);
        std::fill(pixels, pixels + kBareWidth * kBareHeight, 0xFF2B2D33u);
        const HGDIOBJ old = ::SelectObject(memory, picture);
        SIZE size{kBareWidth, kBareHeight};
        POINT origin{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        painted = ::UpdateLayeredWindow(window, screen, nullptr, &size, memory, &origin, 0, &blend, ULW_ALPHA) != FALSE;
        ::SelectObject(memory, old);
    }
    if (picture != nullptr) ::DeleteObject(picture);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);
    return painted;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const HWND window = zorv::bench::createBareWindow(instance, zorv::bench::kBarePanelClass, WS_EX_LAYERED);
    if (window == nullptr) return 1;
    ::ShowWindow(window, SW_SHOW);
    if (!paintOnce(window)) return 1;
    // Ready at the next turn of the loop, as the launcher is: the stand-in engine reports
    // the launcher's page from a message it posted, which the launcher's loop takes after
    // the first paint, once the system has done its own work on that paint.
    ::PostMessageW(window, zorv::bench::kBarePaintedMessage, 0, 0);
    return zorv::bench::runBareLoop(window);
}
