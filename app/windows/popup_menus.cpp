#include "app/windows/popup_menus.h"

namespace zorv {

HMENU createPopupMenu() { return ::CreatePopupMenu(); }

void appendMenuItem(HMENU menu, const std::wstring& text, MenuItemKind kind, HMENU* submenu, UINT commandId) {
    switch (kind) {
        case MenuItemKind::Plain: ::AppendMenuW(menu, MF_STRING, commandId, text.c_str()); break;
        case MenuItemKind::Grayed:
            ::AppendMenuW(menu, MF_STRING | MF_GRAYED | MF_DISABLED, commandId, text.c_str());
            break;
        case MenuItemKind::Checked: ::AppendMenuW(menu, MF_STRING | MF_CHECKED, commandId, text.c_str()); break;
        case MenuItemKind::Submenu: {
            const HMENU popup = ::CreatePopupMenu();
            if (submenu != nullptr) *submenu = popup;
            ::AppendMenuW(menu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), text.c_str());
            break;
        }
        default: ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); break;
    }
}

void trackMenuAtCursor(HWND owner, HMENU menu) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(menu, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
}

bool destroyMenu(HMENU menu) { return ::DestroyMenu(menu) != FALSE; }

}  // namespace zorv
