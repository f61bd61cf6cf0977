// What the bare programs that tools/bench app measures the launcher against share: a
// class of their own, a hidden 590 x 540 popup tool window, as the panel is, and a
// message loop. Alt+Space shows or hides the window with one ShowWindow, as the panel's
// hot key does; WM_CLOSE ends the program.
#pragma once

#include <windows.h>

namespace zorv::bench {

inline constexpr const wchar_t* kBareWindowClass = L"ZorvBenchBare";
inline constexpr const wchar_t* kBarePanelClass = L"ZorvBenchBarePanel";
// The title the bare panel takes once it is shown and painted and its loop has taken the
// message it posted after the paint (kBarePaintedMessage).
inline constexpr const wchar_t* kBarePanelPaintedTitle = L"painted";
inline constexpr UINT kBarePaintedMessage = WM_APP + 1;
inline constexpr int kBareWidth = 590;
inline constexpr int kBareHeight = 540;

inline LRESULT CALLBACK bareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_HOTKEY:
            ::ShowWindow(window, ::IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
            return 0;
        case kBarePaintedMessage:
            ::SetWindowTextW(window, kBarePanelPaintedTitle);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

// The hidden window of the class (registered here) with the extended styles; null when
// it cannot be made.
inline HWND createBareWindow(HINSTANCE instance, const wchar_t* className, DWORD extendedStyle) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &bareProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = className;
    if (::RegisterClassExW(&windowClass) == 0) return nullptr;
    return ::CreateWindowExW(WS_EX_TOOLWINDOW | extendedStyle, className, L"bare", WS_POPUP, 100, 100, kBareWidth,
                             kBareHeight, nullptr, nullptr, instance, nullptr);
}

// Takes the hot key and runs the message loop until the window is destroyed.
inline int runBareLoop(HWND window) {
    ::RegisterHotKey(window, 1, MOD_ALT, VK_SPACE);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}

}  // namespace zorv::bench
