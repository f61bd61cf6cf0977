// Item tools: desktop shortcuts, custom icons, item hot keys, the item's folder, and the
// program-folder form of paths. Texts are code page 936.
#pragma once

#include <string>

namespace zorv {

class GlobalsUse;
class LauncherGlobals;

enum class ShortcutKind : int { ShellLink = 0, InternetShortcut = 1 };
// The INI section of an internet shortcut (".url") file, which holds its "URL", "IconFile"
// and "IconIndex": written by createUrlShortcut, read by the dropped-file import.
inline constexpr const char* kInternetShortcutSection = "InternetShortcut";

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
// Opens the folder of a path with the item selected.
void openFileLocation(LauncherGlobals& globals, const std::string& path);
// The same as a launch thread's routine (startThreadWithText).
void openFileLocation(LauncherGlobals& globals, GlobalsUse& use, const std::string& path);

// --- The tools' own steps ---

// The virtual key of a key name, 0 for none (keyNameToVirtualKey, or a test's table).
using KeyNameResolver = int (*)(const std::string& name);
// registerItemHotKeys with the key names resolved by `resolver`.
void registerItemHotKeysWith(LauncherGlobals& globals, const std::string& json, KeyNameResolver resolver);
// An internet shortcut file (".url" added when the name lacks it); true when it was
// written. A target or icon location with a control character (a line break would add
// lines to the file) is refused.
bool createUrlShortcut(LauncherGlobals& globals, const std::string& file, const std::string& target,
                       const std::string& iconLocation, const std::string& hotKey = {});
// True for an item's cache key that names its own file in the icon cache folder: a safe
// cache name (isSafeCacheName), and not empty, which is an item without a key.
bool isSafeCacheKey(const std::string& cacheKey);
// Opens the folder that holds the path with it selected; false when nothing is there.
bool showInFolder(LauncherGlobals& globals, const std::string& path, bool edit);
// The name with the characters a file name cannot hold replaced by "_".
std::string shortcutFileName(const std::string& name);

}  // namespace zorv
