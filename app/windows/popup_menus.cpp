/*
 * Builds and shows the launcher's right-click menus. popupMenuEntries picks the entries for a menu
 * kind, appendMenuEntries turns them into items with their localized texts, and showPopupMenu
 * makes a popup menu, fills it and tracks it at the cursor for the panel window. The chosen
 * command reaches that window as WM_COMMAND, where the panel's handlers run it.
 */
#include "app/windows/popup_menus.h"

#include "app/config/command_id.h"
#include "app/config/language_texts.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv {

HMENU createPopupMenu() { return ::CreatePopupMenu(); }

// A Submenu item gets a new popup, handed back through submenu when given. Grayed is both grayed
// and disabled. Any other kind, Separator included, appends a separator without text.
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

// The owner is brought to the foreground first so that the menu closes when the user clicks
// outside it.
void trackMenuAtCursor(HWND owner, HMENU menu) {
    POINT cursor{};
    ::GetCursorPos(&cursor);
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(menu, TPM_LEFTBUTTON, cursor.x, cursor.y, 0, owner, nullptr);
}


// Kind 1 is the menu the tray icon's right-button release opens. Debug puts reload and developer
// tools, then two separators, in front of it. Kind 2 is the text-edit menu, and any other kind
// gives an empty list. Example: kind 1, debug false, undisturbed true gives four entries with the
// second checked.
std::vector<PopupMenuEntry> popupMenuEntries(int kind, bool debug, bool undisturbed) {
    const PopupMenuEntry separator{{}, 0, MenuItemKind::Separator};
    std::vector<PopupMenuEntry> entries;
    if (kind == 1) {
        if (debug) {
            entries.push_back({"menu.refresh", static_cast<UINT>(CommandId::Reload)});
            entries.push_back({"menu.openDebug", static_cast<UINT>(CommandId::DevTools)});
            entries.push_back(separator);
            entries.push_back(separator);
        }
        entries.push_back({"menu.run", static_cast<UINT>(CommandId::Run)});
        entries.push_back({"menu.undisturbedMode", static_cast<UINT>(CommandId::UndisturbedMode),
                           undisturbed ? MenuItemKind::Checked : MenuItemKind::Plain});
        entries.push_back({"menu.set", static_cast<UINT>(CommandId::Settings)});
        entries.push_back({"menu.exit", static_cast<UINT>(CommandId::Exit)});
    } else if (kind == 2) {
        entries = textEditMenuEntries();
    }
    return entries;
}

std::vector<PopupMenuEntry> textEditMenuEntries() {
    const PopupMenuEntry separator{{}, 0, MenuItemKind::Separator};
    return {{"menu.revoke", static_cast<UINT>(CommandId::Undo)},
            separator,
            {"menu.cut", static_cast<UINT>(CommandId::Cut)},
            {"menu.copy", static_cast<UINT>(CommandId::Copy)},
            {"menu.paste", static_cast<UINT>(CommandId::Paste)},
            {"menu.del", static_cast<UINT>(CommandId::Delete)},
            separator,
            {"menu.selectAll", static_cast<UINT>(CommandId::SelectAll)},
            {"menu.delAll", static_cast<UINT>(CommandId::DeleteAll)}};
}

void appendMenuEntries(HMENU menu, const std::vector<PopupMenuEntry>& entries, const LanguageTexts* texts) {
    for (const PopupMenuEntry& entry : entries) {
        const std::wstring text =
            entry.key.empty() || texts == nullptr ? std::wstring() : textToWide(texts->localizedText(entry.key));
        appendMenuItem(menu, text, entry.kind, nullptr, entry.command);
    }
}

// TrackPopupMenu blocks until the menu closes, so the UniqueMenu can destroy the menu on return.
// With no entries, no menu is made at all.
void showPopupMenu(DesktopContext& context, int kind) {
    const std::vector<PopupMenuEntry> entries =
        popupMenuEntries(kind, context.settings->debug == 1, context.triggers->undisturbedMode != 0);
    if (entries.empty()) return;
    const UniqueMenu menu(createPopupMenu());
    if (!menu) return;
    appendMenuEntries(menu.get(), entries, context.texts);
    trackMenuAtCursor(context.panelWindow(), menu.get());
}

void showPopupMenu(LauncherGlobals& globals, int kind) {
    withDesktop(globals, [kind](DesktopContext& context) { showPopupMenu(context, kind); });
}

}  // namespace zorv
