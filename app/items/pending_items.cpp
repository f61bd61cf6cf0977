// Stand-ins of the item routines until they are built: nothing is started or made.
#include "app/items/dropped_files.h"
#include "app/items/item_tools.h"
#include "app/items/store_apps.h"

namespace zorv {

// Every shortcut request answers false, so a caller reports that no shortcut was made.
bool createDesktopShortcut(LauncherGlobals&, ShortcutKind, const std::string&, const std::string&, const std::string&,
                           const std::string&, const std::string&) {
    return false;
}
void deleteIconCache(LauncherGlobals&, const std::string&) {}
bool chooseCustomIcon(LauncherGlobals&, const std::string&, const std::string&, std::string&) { return false; }
std::string pickIconLocation(LauncherGlobals&, const std::string&) { return {}; }
// Registers nothing and unregisters nothing: hot keys already registered stay as they were.
void registerItemHotKeys(LauncherGlobals&, const std::string&) {}
// The path comes back unchanged, without the %mp% or %mr% forms.
std::string toEnvironmentPath(LauncherGlobals&, const std::string& path) { return path; }
void openFileLocation(LauncherGlobals&, const std::string&) {}
// DragFinish still runs, so the drop handle passed in is released even though no file is imported.
void importDroppedFiles(LauncherGlobals&, HDROP drop) { ::DragFinish(drop); }
std::string getStoreApps(LauncherGlobals&) { return {}; }

}  // namespace zorv
