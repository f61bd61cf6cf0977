/*
 * Helpers for the kit's dispatch: calling a native object's window procedure slot, holding a
 * reference for one dispatch, reading the modifier keys, joining wide text and clicking a button
 * by its mnemonic. The mnemonic search walks the child tree depth first and reports the click as a
 * WM_COMMAND to the matching control's own parent.
 */
#include "uikit/windows/event_dispatch.h"

#include <shlwapi.h>

namespace zorv {

LRESULT callWindowSlot(UiNativeObject* native, std::size_t slot, HWND window, UINT message, WPARAM wParam,
                       LPARAM lParam, int* handled) {
    // The window and the address of the handled flag are packed as words so that they fit the
    // slot's values.
    return callSlot(native, slot, reinterpret_cast<std::intptr_t>(window), message, wParam, lParam,
                    reinterpret_cast<std::intptr_t>(handled));
}

NativeHolder holdForDispatch(UiNativeObject* native) {
    NativeHolder held;
    // A count of zero means the object is being freed already, so no new reference is taken.
    if (native != nullptr && native->referenceCount > 0) held.share(native);
    return held;
}

int modifierKeys() {
    const auto down = [](int key) { return (::GetAsyncKeyState(key) & 0x8000) != 0; };
    // Ctrl and Alt held together give 1 | 4 = 5.
    return (down(VK_CONTROL) ? 1 : 0) | (down(VK_SHIFT) ? 2 : 0) | (down(VK_MENU) ? 4 : 0);
}

std::wstring appendWideLine(std::wstring_view accumulated, std::wstring_view text) {
    // "ab", a zero unit and "x", joined with "cd", gives "abcd".
    std::wstring joined(accumulated.substr(0, accumulated.find(L'\0')));
    joined += text.substr(0, text.find(L'\0'));
    return joined;
}

namespace {

std::wstring classNameOf(HWND window) {
    wchar_t name[260] = {};
    ::GetClassNameW(window, name, 260);
    return name;
}

std::wstring windowTextOf(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool clickFirstMatchBelow(HWND parent, const wchar_t* className, const std::wstring& needle) {
    for (HWND child = ::FindWindowExW(parent, nullptr, nullptr, nullptr); child != nullptr;
         child = ::FindWindowExW(parent, child, nullptr, nullptr)) {
        if (::lstrcmpiW(classNameOf(child).c_str(), className) == 0 &&
            ::StrStrIW(windowTextOf(child).c_str(), needle.c_str()) != nullptr) {
            const auto id = static_cast<WORD>(::GetWindowLongW(child, GWL_ID));
            ::SendMessageW(::GetParent(child), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(child));
            return true;
        }
        // The search goes into a child's own children before it moves to the next sibling.
        if (clickFirstMatchBelow(child, className, needle)) return true;
    }
    return false;
}

}  // namespace

bool clickButtonByMnemonic(HWND root, const wchar_t* className, wchar_t character) {
    if (!::IsWindow(root)) return false;
    const std::wstring needle{L'&', character};
    return clickFirstMatchBelow(root, className, needle);
}

}  // namespace zorv
