// What the kit's message loops do with a message before they dispatch it: keyboard
// and mouse input for a window marked "kxOCX" is offered to that window first, and
// Tab, Enter and Esc become focus moves and the OK and cancel commands of the
// top-level window unless the window's kit style bits leave them to it.
#pragma once

#include <windows.h>

#include <optional>

#include "foundation/system/tab_key_loop_rule.h"
#include "uikit/core/native_object.h"

namespace zorv {

// The message that offers a window the input of its children; lParam is the MSG.
inline constexpr UINT kForwardedInputMessage = 0x37F;

// The kit style bits ("kxStyle") that the loops read.
enum KitStyleBit : int {
    kLeaveTabToWindow = 1,     // and, in the dialog loop, Enter and the arrows
    kLeaveEnterToWindow = 2,
    kLeaveArrowsToWindow = 4,  // the dialog loop only
};

// Keyboard messages 0x100 to 0x108, mouse messages 0x200 to 0x209.
inline bool isKeyboardMessage(UINT message) { return message >= WM_KEYFIRST && message <= 0x108; }
inline bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

// Offers keyboard and mouse messages to the first window, from the message's own up
// through its parents, whose kit object has "kxOCX" set: that window's answer; none
// when the message is other input or no such window is found.
std::optional<LRESULT> offerToOcxWindow(MSG& message);

// Tab, Esc and Enter for the top-level window `top`; `native` is the kit object of the
// message's window (null when it is none). False when the key was used up.
bool handleDialogKeys(HWND top, UiNativeObject* native, const MSG& message);

// Whether the program's loop (dispatchKitMessage) hands a Tab key-down for the window on
// to it rather than moving the focus: the window's kit style leaves Tab to it, or its
// top-level window has no tab stop to move to. The rule of every loop of the kit (the
// program's, the nested, the dialog-style and a modal window's) while it looks at the
// queue, for the engine's Tab-key hook (TabKeyLoopScope).
bool kitLoopDispatchesTab(HWND window);

// GetMessageW of any window's message for one of the kit's loops, its answer: the kit's
// Tab rule is the thread's while the system looks at the queue, and only then, so a
// loop run from a message the kit's loop dispatches follows its own rule.
BOOL getKitLoopMessage(MSG& message);

// Whether the dialog-style loop hands the message to IsDialogMessageW; sends the
// cancel command itself for Esc.
bool isDialogNavigationMessage(UiNativeObject* native, const MSG& message);

}  // namespace zorv
