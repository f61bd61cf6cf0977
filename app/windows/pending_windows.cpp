// Stand-ins of the panel, its commands, menus and page bridge until they are built:
// the program ends where the panel would be made.
#include "app/bridge/main_page_bridge.h"
#include "app/bridge/script_text.h"
#include "app/windows/main_commands.h"
#include "app/windows/main_window.h"
#include "app/windows/popup_menus.h"

namespace zorv {

int createMainWindow(LauncherGlobals&) { return 0; }
void setTopmost(HWND, bool) {}
void moveWindowTo(HWND, int, int) {}
void fitToWorkArea(HWND, bool) {}
void applyWebZoom(LauncherGlobals&) {}
void applyResizeLock(LauncherGlobals&) {}
void runMainCommand(LauncherGlobals&, int, std::optional<int>) {}
HMENU createPopupMenu() { return nullptr; }
void appendMenuItem(HMENU, const std::wstring&, MenuItemKind, HMENU*, UINT) {}
void trackMenuAtCursor(HWND, HMENU) {}
bool destroyMenu(HMENU) { return false; }
void reloadPageSettings(LauncherGlobals&) {}
std::string escapeJsString(const std::string& text, bool, bool) { return text; }
std::string hotKeyText(int) { return {}; }

}  // namespace zorv
