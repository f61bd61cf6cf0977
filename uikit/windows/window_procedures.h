// The procedures through which the system hands a kit window's messages to its
// object's level chain: dialogs made by the kit and windows that it took over.
#pragma once

#include <windows.h>

#include "uikit/core/native_object.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/event_dispatch.h"

namespace zorv {

// Modeless dialogs: binds the dialog at WM_INITDIALOG (lParam is the native object);
// an unhandled WM_CLOSE destroys it.
INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Modal dialogs: the same, but an unhandled WM_CLOSE ends the dialog with "DialogResult".
INT_PTR CALLBACK modalDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Windows that UiControl::attachHandle took over: what the chain leaves goes to the
// procedure that the window had before.
LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Binds the window to the native object: "hWnd" and the registry.
void bindWindow(HWND window, UiNativeObject* native);

// Hands the message to the chain of the object bound to the window, holding a
// reference for the whole call. When no level handles it, `unhandled(native)` answers
// while the object is still held (native null when the window is not bound).
template <typename Unhandled>
LRESULT dispatchToBoundObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Unhandled unhandled) {
    const NativeHolder held = holdForDispatch(registeredNative(window));
    if (held) {
        int handled = 0;
        const LRESULT result = callWindowSlot(held.get(), kWindowProcedureSlot, window, message, wParam, lParam, &handled);
        if (handled != 0) return result;
    }
    return unhandled(held.get());
}

}  // namespace zorv
