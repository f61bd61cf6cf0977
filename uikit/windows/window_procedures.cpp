#include "uikit/windows/window_procedures.h"

#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// Dialogs of the kit redraw whole on every size change.
void bindDialog(HWND window, LPARAM native) {
    if (native == 0) return;
    ::SetClassLongPtrW(window, GCL_STYLE, ::GetClassLongPtrW(window, GCL_STYLE) | CS_HREDRAW | CS_VREDRAW);
    bindWindow(window, reinterpret_cast<UiNativeObject*>(native));
}

// A dialog's message: an unhandled WM_CLOSE goes to `onClose` with the dialog's
// native object (null when it is not bound); every other unhandled message answers
// FALSE, leaving it to the dialog manager.
template <typename OnClose>
INT_PTR dialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, OnClose onClose) noexcept {
    const auto unhandled = [&](UiNativeObject* native) -> LRESULT {
        if (message == WM_CLOSE) onClose(native);
        return FALSE;
    };
    return guardedWindowMessage(
        window, message,
        [&] {
            if (message == WM_INITDIALOG) bindDialog(window, lParam);
            return dispatchToBoundObject(
                window, message, wParam, lParam,
                [&](LRESULT result) { return handledDialogAnswer(window, message, result); }, unhandled);
        },
        [&] { return unhandled(registeredNative(window)); });
}

bool answeredAsItStands(UINT message) {
    switch (message) {
    case WM_INITDIALOG:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
    }
}

// The system's MDI client procedure of the window; null before the kit bound it.
WNDPROC systemMdiProcedure(HWND window) {
    return reinterpret_cast<WNDPROC>(UiNativeObject::getProperty(registeredNative(window), prop::kOldWndProp));
}

LRESULT mdiClientMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC& system) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        const auto* record = create != nullptr ? static_cast<const MdiCreationRecord*>(create->lpCreateParams) : nullptr;
        if (record != nullptr && record->native != nullptr) bindWindow(window, record->native);
    }
    // The system's procedure is read before the levels run: at WM_NCDESTROY they give it
    // back to the window and forget it, and the system's clean-up must still run.
    system = systemMdiProcedure(window);
    if (system == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return dispatchToBoundObject(window, message, wParam, lParam, [&](UiNativeObject*) {
        return ::CallWindowProcW(system, window, message, wParam, lParam);
    });
}

}  // namespace

INT_PTR handledDialogAnswer(HWND dialog, UINT message, LRESULT result) {
    if (answeredAsItStands(message)) return result;
    ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, result);
    return TRUE;
}

void bindWindow(HWND window, UiNativeObject* native) {
    UiNativeObject::setProperty(native, prop::kHWnd, reinterpret_cast<std::intptr_t>(window));
    registerWindow(window, native);
}

INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return dialogMessage(window, message, wParam, lParam, [window](UiNativeObject*) { ::DestroyWindow(window); });
}

INT_PTR CALLBACK modalDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return dialogMessage(window, message, wParam, lParam, [window](UiNativeObject* native) {
        ::EndDialog(window, UiNativeObject::getProperty(native, prop::kDialogResult));
    });
}

LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    // The earlier procedure is read before the chain runs: at WM_NCDESTROY the chain
    // restores and forgets it, and the window's own clean-up must still run there.
    const auto previous =
        reinterpret_cast<WNDPROC>(UiNativeObject::getProperty(registeredNative(window), prop::kOldWndProp));
    const auto byPrevious = [&] {
        return previous != nullptr ? ::CallWindowProcW(previous, window, message, wParam, lParam)
                                   : ::DefWindowProcW(window, message, wParam, lParam);
    };
    return guardedWindowMessage(
        window, message,
        [&] { return dispatchToBoundObject(window, message, wParam, lParam, [&](UiNativeObject*) { return byPrevious(); }); },
        byPrevious);
}

LRESULT CALLBACK mdiClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    WNDPROC system = nullptr;
    return guardedWindowMessage(
        window, message, [&] { return mdiClientMessage(window, message, wParam, lParam, system); },
        [&] {
            return system != nullptr ? ::CallWindowProcW(system, window, message, wParam, lParam)
                                     : ::DefWindowProcW(window, message, wParam, lParam);
        });
}

bool isKitMdiClientClass(const std::wstring& className) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return ::GetClassInfoExW(moduleInstance(), className.c_str(), &wc) != 0 && wc.lpfnWndProc == &mdiClientWindowProc;
}

}  // namespace zorv
