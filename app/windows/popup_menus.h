// Popup menus of the panel and the settings window.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

enum class MenuItemKind : int { Plain = 0, Grayed = 1, Checked = 2, Submenu = 3, Separator = 4 };

HMENU createPopupMenu();
// Appends an item; a Submenu item hands its new popup menu out through submenu.
void appendMenuItem(HMENU menu, const std::wstring& text, MenuItemKind kind, HMENU* submenu, UINT commandId);
// Shows the menu at the cursor; the chosen item reaches the owner as WM_COMMAND.
void trackMenuAtCursor(HWND owner, HMENU menu);
bool destroyMenu(HMENU menu);

}  // namespace zorv
