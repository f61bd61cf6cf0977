// Taking an input method's finished text (the result string) from a window's input
// context and handing it to the window as code page 936 characters.
#pragma once

#include <windows.h>
#include <imm.h>

namespace zorv {

// The input-method calls the routine makes, so that a test can see that every context
// it takes is given back.
struct ImeCalls {
    HIMC (*getContext)(HWND window);
    LONG (*getResult)(HIMC context, void* buffer, DWORD bytes);  // GCS_RESULTSTR, sizes in bytes
    BOOL (*releaseContext)(HWND window, HIMC context);
};
const ImeCalls& realImeCalls();

// 1 when there was a result: it is taken as code page 936 text and posted to the window
// as WM_CHAR, one message per character (postTextAsChars), which an 8-bit reader gets as
// one message per byte, lead byte first. The context is released on every path that
// took one.
int takeImeResultWith(HWND window, const ImeCalls& calls);

}  // namespace zorv
