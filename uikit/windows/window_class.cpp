/*
 * Registers the kit's window class and supplies its procedure. At WM_NCCREATE the procedure binds
 * the window to the native object found in its creation data, then passes every message to that
 * object's level chain. Messages the chain leaves, and messages for unbound windows, go to the
 * default procedure.
 */
#include "uikit/windows/window_class.h"

#include "uikit/core/window_registry.h"
#include "uikit/windows/window_procedures.h"

namespace zorv {
namespace {

// The native object that the creator passed: the creation parameter itself, or for
// an MDI child the parameter inside the MDI creation record.
UiNativeObject* creationNative(LPARAM lParam) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (create == nullptr || create->lpCreateParams == nullptr) return nullptr;
    if ((create->dwExStyle & WS_EX_MDICHILD) != 0) {
        // For an MDI child, the creation parameter points to the MDICREATESTRUCTW given to the MDI
        // client, and the native object travels in that record's lParam.
        return reinterpret_cast<UiNativeObject*>(static_cast<const MDICREATESTRUCTW*>(create->lpCreateParams)->lParam);
    }
    return static_cast<UiNativeObject*>(create->lpCreateParams);
}

}  // namespace

ATOM registerWindowClass(HINSTANCE instance, const std::wstring& className, WNDPROC procedure, HICON icon,
                         UINT classStyle) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = procedure != nullptr ? procedure : &classWindowProc;
    wc.hInstance = instance != nullptr ? instance : moduleInstance();
    wc.hIcon = icon != nullptr ? icon : ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class background may name a system colour as its index plus one, so this paints the window
    // with the button-face colour.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = className.c_str();
    return ::RegisterClassExW(&wc);
}

LRESULT CALLBACK classWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    const auto byDefault = [&] { return ::DefWindowProcW(window, message, wParam, lParam); };
    return guardedWindowMessage(
        window, message,
        [&] {
            if (message == WM_NCCREATE) {
                if (UiNativeObject* native = creationNative(lParam)) {
                    bindWindow(window, native);
                    setWindowProc(window, &classWindowProc);
                }
            }
            return dispatchToBoundObject(window, message, wParam, lParam, [&](UiNativeObject*) { return byDefault(); });
        },
        byDefault);
}

bool setWindowProc(HWND window, WNDPROC procedure) {
    // Comparing first leaves an unchanged procedure untouched, and the false result tells the
    // caller that nothing was replaced.
    if (reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)) == procedure) return false;
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
    return true;
}

}  // namespace zorv
