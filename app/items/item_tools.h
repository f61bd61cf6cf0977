// Item tools: desktop shortcuts, custom icons, item hot keys, the item's folder, and the
// program-folder form of paths. Texts are code page 936.
#pragma once

#include <string>

namespace zorv {

class LauncherGlobals;

enum class ShortcutKind : int { ShellLink = 0, InternetShortcut = 1 };

bool createDesktopShortcut(LauncherGlobals& globals, ShortcutKind kind, const std::string& name,
                           const std::string& target, const std::string& description = {},
                           const std::string& arguments = {}, const std::string& workingFolder = {});
// Deletes the item's icon cache file; a missing file is no error.
void deleteIconCache(LauncherGlobals& globals, const std::string& cacheKey);
// Lets the user pick an icon for the item; true with the new location in iconLocation.
bool chooseCustomIcon(LauncherGlobals& globals, const std::string& cacheKey, const std::string& itemPath,
                      std::string& iconLocation);
// Lets the user pick an icon; "file,index", or empty when cancelled.
std::string pickIconLocation(LauncherGlobals& globals, const std::string& specification);
// Registers the item hot keys of a JSON array, replacing the ones before.
void registerItemHotKeys(LauncherGlobals& globals, const std::string& json);
// The path with the program folder as "%mp%" and its drive as "%mr%".
std::string toEnvironmentPath(LauncherGlobals& globals, const std::string& path);
// Opens the folder of a path with the item selected (a thread routine).
void openFileLocation(LauncherGlobals& globals, const std::string& path);

}  // namespace zorv
