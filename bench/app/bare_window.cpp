// The bare Win32 program the launcher is measured against: it registers a class,
// creates a hidden 590 x 540 popup tool window, as the panel is, and runs a message
// loop. Alt+Space shows or hides it with one ShowWindow, as the panel's hot key does;
// WM_CLOSE ends it.
#include <windows.h>

namespace {

LRESULT CALLBACK bareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    switch (message) {
        case WM_HOTKEY:
            ::ShowWindow(window, ::IsWindowVisible(window) ? SW_HIDE : SW_SHOW);
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &bareProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = L"ZorvBenchBare";
    if (::RegisterClassExW(&windowClass) == 0) return 1;
    HWND window = ::CreateWindowExW(WS_EX_TOOLWINDOW, L"ZorvBenchBare", L"bare", WS_POPUP, 100, 100, 590, 540, nullptr,
                                    nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    ::RegisterHotKey(window, 1, MOD_ALT, VK_SPACE);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
