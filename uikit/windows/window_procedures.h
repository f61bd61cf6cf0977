// The procedures through which the system hands a kit window's messages to its
// object's level chain: dialogs made by the kit, its MDI clients and windows that it
// took over.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "foundation/system/c_boundary.h"
#include "uikit/core/native_object.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/event_dispatch.h"
#include "uikit/windows/ui_object.h"

namespace zorv {

// Every one of these procedures is noexcept: what the chain throws ends at the
// procedure, which then answers as for a message that no level handled.

// Modeless dialogs: binds the dialog at WM_INITDIALOG (lParam is the native object);
// a handled message is answered as handledDialogAnswer says, an unhandled one with
// FALSE (the dialog manager's own processing), and an unhandled WM_CLOSE destroys it.
INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Modal dialogs: the same, but an unhandled WM_CLOSE ends the dialog with "DialogResult".
INT_PTR CALLBACK modalDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
// Windows that UiControl::attachHandle took over: what the chain leaves goes to the
// procedure that the window had before.
LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// The kit's MDI clients: binds the native object of the MDI creation record at
// WM_NCCREATE, runs the kit's levels and leaves the rest to the system's MDI client
// procedure ("oldWndProp").
LRESULT CALLBACK mdiClientWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// The creation data of a kit MDI client: the system's CLIENTCREATESTRUCT, which its
// MDI client procedure reads, followed by the native object for the kit's procedure.
struct MdiCreationRecord {
    CLIENTCREATESTRUCT client;
    UiNativeObject* native;
};
static_assert(offsetof(MdiCreationRecord, client) == 0);
#if defined(_WIN64)
static_assert(sizeof(CLIENTCREATESTRUCT) == 16 && offsetof(MdiCreationRecord, native) == 16);
#else
static_assert(sizeof(CLIENTCREATESTRUCT) == 8 && offsetof(MdiCreationRecord, native) == 8);
#endif

// Whether windows of the class (of the kit's module, or a system class) get
// mdiClientWindowProc, which reads their creation parameter as an MdiCreationRecord:
// such a class is only for MDI clients, and every other creation passes a native
// object, which only the other classes may be given.
bool isKitMdiClientClass(const std::wstring& className);

// Binds the window to the native object: "hWnd" and the registry.
void bindWindow(HWND window, UiNativeObject* native);

// Hands the message to the chain of the object bound to the window, holding a
// reference for the whole call. When a level handles it, `handledAnswer(result)`
// answers; when none does, `unhandled(native)` answers while the object is still held
// (native null when the window is not bound).
template <typename HandledAnswer, typename Unhandled>
LRESULT dispatchToBoundObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam, HandledAnswer handledAnswer,
                              Unhandled unhandled) {
    const NativeHolder held = holdForDispatch(registeredNative(window));
    if (held) {
        int handled = 0;
        const LRESULT result = callWindowSlot(held.get(), kWindowProcedureSlot, window, message, wParam, lParam, &handled);
        if (handled != 0) return handledAnswer(result);
    }
    return unhandled(held.get());
}

// The same for a window procedure, which answers a handled message with the result itself.
template <typename Unhandled>
LRESULT dispatchToBoundObject(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Unhandled unhandled) {
    return dispatchToBoundObject(
        window, message, wParam, lParam, [](LRESULT result) { return result; }, unhandled);
}

// The body of every procedure through which the system hands the kit a window's
// message (write the procedure noexcept, its body one call of this): `dispatch()`
// runs the message through the chain; when anything in there throws, the message is
// answered as one that no level handled, by `unhandled()`, and at WM_NCDESTROY the
// window is unbound first, so that no destroyed window stays in the registry.
template <typename Dispatch, typename Unhandled>
auto guardedWindowMessage(HWND window, UINT message, Dispatch dispatch, Unhandled unhandled) noexcept {
    return guardedCall(dispatch, [&] {
        if (message == WM_NCDESTROY) unbindWindow(registeredNative(window));
        return unhandled();
    });
}

// What a dialog procedure answers for a message that it handled with `result`: the
// result itself for the messages whose answer the dialog manager passes on as it
// stands (WM_INITDIALOG, the WM_CTLCOLOR messages, WM_COMPAREITEM, WM_VKEYTOITEM,
// WM_CHARTOITEM, WM_QUERYDRAGICON); for every other message TRUE, with the result
// stored as DWLP_MSGRESULT, which the dialog manager then answers.
INT_PTR handledDialogAnswer(HWND dialog, UINT message, LRESULT result);

}  // namespace zorv
