// The root level's window procedure: the events every kit window has, the hover
// tracking, dropped files, the layout's size and the reflection of child notifications.
#include "uikit/windows/ui_object.h"

#include <commctrl.h>
#include <shellapi.h>

#include "foundation/system/unique_handle.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

namespace prop = kit_property;
namespace event = kit_event;

// Reads the handler stored under the event's name in the object's property map; 0 stands for no
// handler, which some callers test for and the others pass to invokeHandler unchanged.
std::intptr_t handlerOf(const UiNativeObject* native, const char* event) {
    return UiNativeObject::getProperty(native, event);
}

// A mouse event whose handler's non-zero answer handles the message with that result.
LRESULT mouseEvent(UiNativeObject* native, HWND window, const char* event, LPARAM lParam, int* handled) {
    // The low and high words of lParam are the client x and y, read signed so that positions left
    // of or above the window, which a captured mouse can report, come out negative; a high word of
    // 0xFFF6 gives y = -10.
    const std::intptr_t result =
        invokeHandler(handlerOf(native, event), window, loWordSigned(lParam), hiWordSigned(lParam), modifierKeys());
    // A zero answer leaves handled at 0, so the default window procedure still sees the click.
    if (result != 0) *handled = 1;
    return result;
}

// A key event whose handler's non-zero answer handles the message with result 0.
LRESULT keyEvent(UiNativeObject* native, HWND window, const char* event, WPARAM virtualKey, int* handled) {
    // Key messages return 0 whether handled or not; only the flag tells the caller to skip default
    // processing.
    if (invokeHandler(handlerOf(native, event), window, virtualKey, modifierKeys()) != 0) *handled = 1;
    return 0;
}

// The first move inside a window with hover tracking on announces the entry and arms
// the system's hover and leave notifications.
void trackMouseEntry(UiNativeObject* native, HWND window, LPARAM lParam) {
    // Acts only on the first move of an entry: kIsMoveIn stays 1 until WM_MOUSELEAVE clears it, so
    // later moves neither announce entry nor arm tracking again.
    if (!UiNativeObject::hasProperty(native, prop::kEnableHover) ||
        UiNativeObject::getProperty(native, prop::kIsMoveIn) != 0) {
        return;
    }
    UiNativeObject::setProperty(native, prop::kIsMoveIn, 1);
    invokeHandler(handlerOf(native, event::kOnMouseIn), window, loWordSigned(lParam), hiWordSigned(lParam),
                  modifierKeys());
    // TrackMouseEvent arms one hover and one leave notification, and the leave ends the tracking,
    // which is why each new entry must arm it again.
    TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_HOVER | TME_LEAVE, window, HOVER_DEFAULT};
    ::TrackMouseEvent(&track);
}

// The window gets its own copy of the object's region, which stays the object's.
void applyWindowRegion(const UiNativeObject* native, HWND window) {
    // The property holds the region handle as a plain word; 0 means no region, and the window's
    // region is left as it is.
    const auto stored = reinterpret_cast<HRGN>(UiNativeObject::getProperty(native, prop::kWindowHRgn));
    if (stored == nullptr) return;
    // SetWindowRgn takes ownership of the region it is given, so a copy is handed over; an empty
    // rectangle serves as the target of RGN_COPY.
    UniqueRegion copy(::CreateRectRgn(0, 0, 0, 0));
    // If any step fails, the wrapper frees the copy when it leaves scope.
    if (copy && ::CombineRgn(copy.get(), stored, nullptr, RGN_COPY) != ERROR &&
        ::SetWindowRgn(window, copy.get(), TRUE) != 0) {
        copy.release();  // the system owns it now
    }
}

// The region is applied on every paint, before any handler. Without an OnPaint handler nothing is
// begun and handled stays 0, leaving painting and validation to the default procedure.
LRESULT paint(UiNativeObject* native, HWND window, int* handled) {
    applyWindowRegion(native, window);
    const std::intptr_t handler = handlerOf(native, event::kOnPaint);
    if (handler == 0) return 0;
    PAINTSTRUCT paint{};
    // BeginPaint validates the update area and gives its clip rectangle in rcPaint, which the
    // handler receives as left, top, right, bottom after the device context.
    HDC dc = ::BeginPaint(window, &paint);
    const RECT& r = paint.rcPaint;
    const std::intptr_t result =
        invokeHandler(handler, window, reinterpret_cast<std::intptr_t>(dc), r.left, r.top, r.right, r.bottom);
    *handled = 1;
    ::EndPaint(window, &paint);
    // EndPaint runs after the handler, so the device context stays valid for the whole call; the
    // handler's answer is the message result.
    return result;
}

// Every dropped path, whatever its length, joined by CR LF.
std::wstring droppedPaths(HDROP drop) {
    // The index 0xFFFFFFFF asks DragQueryFileW for the number of dropped files instead of a name.
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::wstring text;
    for (UINT i = 0; i < count; ++i) {
        // Asked with a null buffer, DragQueryFileW gives the length without the terminating zero;
        // one unit more leaves room for the zero it writes, so no path is cut.
        std::wstring path(::DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        ::DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size()));
        text = appendWideLine(text, path);
        // The separator goes only between paths: three files give path, CR LF, path, CR LF, path.
        if (i + 1 < count) text = appendWideLine(text, L"\r\n");
    }
    return text;
}

// Without an OnDropFiles handler the message is left unhandled for the default procedure.
LRESULT dropFiles(UiNativeObject* native, HWND window, WPARAM wParam, int* handled) {
    const std::intptr_t handler = handlerOf(native, event::kOnDropFiles);
    if (handler == 0) return 0;
    const auto drop = reinterpret_cast<HDROP>(wParam);
    // The paths are copied out before DragFinish releases the drop handle; the handler gets a
    // pointer into that copy, valid only during the call.
    const std::wstring paths = droppedPaths(drop);
    ::DragFinish(drop);
    invokeHandler(handler, window, reinterpret_cast<std::intptr_t>(paths.c_str()));
    *handled = 1;
    return 0;
}

// The child that a notification of the parent is about; null when the message is no
// such notification or names no window.
HWND reflectionTarget(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // For these messages lParam is the sending control's handle, which is null for menu and
        // accelerator commands and for a window's own scroll bars, so these reflect nowhere.
        return reinterpret_cast<HWND>(lParam);
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr) return nullptr;
        // A tooltip asking for its text is reflected to the window itself instead of to the
        // tooltip that sent it; any other notification goes to hwndFrom.
        return static_cast<int>(header->code) == static_cast<int>(TTN_GETDISPINFOW) ? window : header->hwndFrom;
    }
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item != nullptr ? item->hwndItem : nullptr;
    }
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM:
        // Owner-draw measure, delete and compare messages carry the control id in wParam, so the
        // child is found by id; an id with no child gives null.
        return ::GetDlgItem(window, static_cast<int>(wParam));
    default:
        // WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC form one contiguous range, each carrying the
        // control's handle in lParam.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) return reinterpret_cast<HWND>(lParam);
        return nullptr;
    }
}

LRESULT reflect(HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    const HWND target = reflectionTarget(window, message, wParam, lParam);
    if (target == nullptr) return 0;
    const NativeHolder held = holdForDispatch(registeredNative(target));
    // A child without a registered kit object ends the reflection with 0 and handled left at 0.
    if (!held) return 0;
    // The child's reflected-message slot receives the parent's handle with the original message
    // and parameters, and sets handled itself.
    return callWindowSlot(held.get(), kReflectedMessageSlot, window, message, wParam, lParam, handled);
}

LRESULT mnemonic(HWND window, WPARAM character, int* handled) {
    // The search starts at the top-level ancestor, not at the window that got the key.
    const HWND root = ::GetAncestor(window, GA_ROOT);
    const auto unit = static_cast<wchar_t>(character);
    // Standard buttons are tried before kit buttons, the second only when the first finds none;
    // the message counts as handled when either clicks.
    if (clickButtonByMnemonic(root, L"button", unit) || clickButtonByMnemonic(root, L"kxButton", unit)) *handled = 1;
    return 0;
}

// An event whose handler's answer is ignored and whose message goes on.
void notify(const UiNativeObject* native, HWND window, const char* event) {
    // handled is left as the caller set it, so default processing still follows.
    invokeHandler(handlerOf(native, event), window);
}

}  // namespace

// handled is reset first; an OnWndMsg handler sees every message before the specific events, with
// a pointer to the flag, and ends processing by setting it non-zero.
LRESULT UiObject::windowProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                             int* handled) {
    *handled = 0;
    if (const std::intptr_t handler = handlerOf(native, event::kOnWndMsg)) {
        const std::intptr_t result =
            invokeHandler(handler, window, message, wParam, lParam, reinterpret_cast<std::intptr_t>(handled));
        if (*handled != 0) return result;
    }
    switch (message) {
    // WM_NCDESTROY is the last message a window receives, so the object is detached from it here.
    case WM_NCDESTROY: detachWindow(native); return 0;
    case WM_PAINT: return paint(native, window, handled);
    case WM_LBUTTONDOWN: return mouseEvent(native, window, event::kOnLButtonDown, lParam, handled);
    case WM_LBUTTONUP: return mouseEvent(native, window, event::kOnLButtonUp, lParam, handled);
    case WM_LBUTTONDBLCLK: return mouseEvent(native, window, event::kOnLButtonDblClk, lParam, handled);
    case WM_RBUTTONDOWN: return mouseEvent(native, window, event::kOnRButtonDown, lParam, handled);
    case WM_RBUTTONUP: return mouseEvent(native, window, event::kOnRButtonUp, lParam, handled);
    case WM_MOUSEMOVE:
        // Entry is tracked before the move handler runs, so with hover tracking on, OnMouseIn
        // comes before the entry's first OnMouseMove.
        trackMouseEntry(native, window, lParam);
        return mouseEvent(native, window, event::kOnMouseMove, lParam, handled);
    case WM_MOUSELEAVE:
        // Clearing the flag lets the next WM_MOUSEMOVE announce a new entry and arm tracking
        // again.
        UiNativeObject::setProperty(native, prop::kIsMoveIn, 0);
        notify(native, window, event::kOnMouseLeave);
        return 0;
    case WM_MOUSEHOVER: notify(native, window, event::kOnMouseHover); return 0;
    case WM_SETFOCUS: notify(native, window, event::kOnSetFocus); return 0;
    case WM_KILLFOCUS: notify(native, window, event::kOnKillFocus); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: return keyEvent(native, window, event::kOnKeyDown, wParam, handled);
    case WM_KEYUP:
    case WM_SYSKEYUP: return keyEvent(native, window, event::kOnKeyUp, wParam, handled);
    case WM_MOUSEWHEEL:
        // The wheel delta is the signed high word of wParam, 120 per notch of a standard wheel and
        // negative towards the user; the answer is ignored and handled stays 0.
        invokeHandler(handlerOf(native, event::kOnMouseWheel), window, hiWordSigned(static_cast<std::intptr_t>(wParam)),
                      modifierKeys());
        return 0;
    case WM_CHAR: {
        // wParam is the UTF-16 code unit typed.
        const std::intptr_t result = invokeHandler(handlerOf(native, event::kOnChar), window, wParam);
        if (result != 0) *handled = 1;
        return result;
    }
    case WM_DROPFILES: return dropFiles(native, window, wParam, handled);
    case WM_TIMER:
        if (const std::intptr_t handler = handlerOf(native, event::kOnTimer)) {
            // wParam is the timer's identifier; the message counts as handled whenever a handler
            // exists, whatever it answers.
            invokeHandler(handler, window, wParam);
            *handled = 1;
        }
        return 0;
    // lParam carries the new client width and height.
    case WM_SIZE: forwardSizeToLayout(native, window, loWordSigned(lParam), hiWordSigned(lParam)); return 0;
    case WM_SYSCHAR: return mnemonic(window, wParam, handled);
    // Any other message may be a child's notification to reflect; otherwise the result is 0 with
    // handled 0.
    default: return reflect(window, message, wParam, lParam, handled);
    }
}

}  // namespace zorv
