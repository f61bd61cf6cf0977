/*
 * Decides what the kit's message loops do with input before they dispatch it. offerToOcxWindow
 * walks from the message's window up through its parents to the first kit object marked "kxOCX"
 * and hands it the MSG. handleDialogKeys and isDialogNavigationMessage turn Tab, Enter and Esc
 * into focus moves and the OK or cancel command unless the "kxStyle" bits leave the key to the
 * window. The Tab rule is made the thread's through getKitLoopMessage only while GetMessageW
 * waits.
 */
#include "uikit/windows/dialog_keys.h"

#include "uikit/core/window_registry.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

namespace prop = kit_property;

// The high bit of GetAsyncKeyState means the key is down now; with Shift held, GetNextDlgTabItem
// searches backwards.
bool shiftDown() { return (::GetAsyncKeyState(VK_SHIFT) & 0x8000) != 0; }

int kitStyleOf(const UiNativeObject* native) {
    return static_cast<int>(UiNativeObject::getProperty(native, prop::kKxStyle));
}

// Where Tab moves the focus from the kit object's window; null when the loop leaves the
// key to the window.
HWND tabFocusTarget(HWND top, const UiNativeObject* native) {
    if ((kitStyleOf(native) & kLeaveTabToWindow) != 0) return nullptr;
    const auto from = reinterpret_cast<HWND>(UiNativeObject::getProperty(native, prop::kHWnd));
    return ::GetNextDlgTabItem(top, from, shiftDown());
}

}  // namespace

std::optional<LRESULT> offerToOcxWindow(MSG& message) {
    if (!isKeyboardMessage(message.message) && !isMouseMessage(message.message)) return std::nullopt;
    for (HWND window = message.hwnd; window != nullptr; window = ::GetParent(window)) {
        if (UiNativeObject::getProperty(registeredNative(window), prop::kKxOcx) != 0) {
            // The MSG's address travels in lParam, and the first marked window ends the walk even
            // when windows above it are marked too.
            return ::SendMessageW(window, kForwardedInputMessage, 0, reinterpret_cast<LPARAM>(&message));
        }
    }
    return std::nullopt;
}

bool handleDialogKeys(HWND top, UiNativeObject* native, const MSG& message) {
    // True means the loop dispatches the message; only key-downs are acted on here.
    if (message.message != WM_KEYDOWN) return true;
    const int style = kitStyleOf(native);
    switch (message.wParam) {
    case VK_TAB: {
        const HWND next = tabFocusTarget(top, native);
        if (next == nullptr) return true;
        ::SetFocus(next);
        return false;
    }
    case VK_ESCAPE:
        // The key-down is dispatched as well, whatever the style bits say.
        ::SendMessageW(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return true;
    case VK_RETURN:
        if ((style & kLeaveEnterToWindow) != 0) return true;
        // Enter is used up only when the top-level window answers the OK command with nonzero; an
        // answer of 0 lets the key-down be dispatched as well.
        return ::SendMessageW(top, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0) == 0;
    default: return true;
    }
}

bool kitLoopDispatchesTab(HWND window) {
    return tabFocusTarget(::GetAncestor(window, GA_ROOT), registeredNative(window)) == nullptr;
}

BOOL getKitLoopMessage(MSG& message) {
    const TabKeyLoopScope looking(&kitLoopDispatchesTab);
    return ::GetMessageW(&message, nullptr, 0, 0);
}

bool isDialogNavigationMessage(UiNativeObject* native, const MSG& message) {
    if (isMouseMessage(message.message)) return true;
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP) return false;
    const int style = kitStyleOf(native);
    const auto leaves = [style](int bits) { return (style & bits) != 0; };
    switch (message.wParam) {
    case VK_TAB: return !leaves(kLeaveTabToWindow);
    // In this loop kLeaveTabToWindow also hands Enter and the arrows to the window.
    case VK_RETURN: return !leaves(kLeaveEnterToWindow | kLeaveTabToWindow);
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: return !leaves(kLeaveArrowsToWindow | kLeaveTabToWindow);
    case VK_ESCAPE:
        if (message.message == WM_KEYDOWN) {
            const HWND parent = ::GetParent(message.hwnd);
            ::SendMessageW(::IsWindow(parent) ? parent : message.hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        }
        // Esc never goes to IsDialogMessageW; the cancel command goes to the parent when it is a
        // window, else to the message's own window.
        return false;
    default: return false;
    }
}

}  // namespace zorv
