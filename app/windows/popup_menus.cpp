#include "app/windows/popup_menus.h"

#include "app/config/command_id.h"
#include "app/config/language_texts.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_triggers.h"
#include "foundation/text/conversions.h"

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
        entries.push_back({"menu.revoke", static_cast<UINT>(CommandId::Undo)});
        entries.push_back(separator);
        entries.push_back({"menu.cut", static_cast<UINT>(CommandId::Cut)});
        entries.push_back({"menu.copy", static_cast<UINT>(CommandId::Copy)});
        entries.push_back({"menu.paste", static_cast<UINT>(CommandId::Paste)});
        entries.push_back({"menu.del", static_cast<UINT>(CommandId::Delete)});
        entries.push_back(separator);
        entries.push_back({"menu.selectAll", static_cast<UINT>(CommandId::SelectAll)});
        entries.push_back({"menu.delAll", static_cast<UINT>(CommandId::DeleteAll)});
    }
    return entries;
}

void showPopupMenu(DesktopContext& context, int kind) {
    const std::vector<PopupMenuEntry> entries =
        popupMenuEntries(kind, context.settings->debug == 1, undisturbedMode != 0);
    if (entries.empty()) return;
    const HMENU menu = createPopupMenu();
    if (menu == nullptr) return;
    for (const PopupMenuEntry& entry : entries) {
        const std::wstring text = entry.key.empty() || context.texts == nullptr
                                      ? std::wstring()
                                      : textToWide(context.texts->localizedText(entry.key));
        appendMenuItem(menu, text, entry.kind, nullptr, entry.command);
    }
    trackMenuAtCursor(context.panelWindow(), menu);
    destroyMenu(menu);
}

void showPopupMenu(LauncherGlobals& globals, int kind) { showPopupMenu(launcherContext(globals), kind); }

}  // namespace zorv
