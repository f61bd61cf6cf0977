// Popup menus of the panel and the settings window.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zorv {

enum class MenuItemKind : int { Plain = 0, Grayed = 1, Checked = 2, Submenu = 3, Separator = 4 };

HMENU createPopupMenu();
// Appends an item; a Submenu item hands its new popup menu out through submenu.
void appendMenuItem(HMENU menu, const std::wstring& text, MenuItemKind kind, HMENU* submenu, UINT commandId);
// Shows the menu at the cursor; the chosen item reaches the owner as WM_COMMAND.
void trackMenuAtCursor(HWND owner, HMENU menu);

class LanguageTexts;
class LauncherGlobals;
struct DesktopContext;

// One entry of a popup menu of the panel: the language key of its text, its command
// and its kind (a separator has no key and command 0).
struct PopupMenuEntry {
    std::string key;
    UINT command = 0;
    MenuItemKind kind = MenuItemKind::Plain;
};
// The entries of menu kind 1 (main and tray menu) or 2 (the page's text-edit menu);
// none for another kind.
std::vector<PopupMenuEntry> popupMenuEntries(int kind, bool debug, bool undisturbed);
// The text-edit menu of both pages (the panel's and the settings page): undo; cut, copy,
// paste, delete; select all, delete all.
std::vector<PopupMenuEntry> textEditMenuEntries();
// Appends the entries in their order, each with the language text of its key (an empty
// text without texts).
void appendMenuEntries(HMENU menu, const std::vector<PopupMenuEntry>& entries, const LanguageTexts* texts);
// The panel's popup menu: 1 the main menu, 2 the text-edit menu; other kinds do nothing.
void showPopupMenu(LauncherGlobals& globals, int kind);
// The same on a context of its own (a test's panel and port).
void showPopupMenu(DesktopContext& context, int kind);

}  // namespace zorv
