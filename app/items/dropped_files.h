// Files dropped on the panel become items of the page.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>

namespace zorv {

class LauncherGlobals;

// The whole import; ends the drop (DragFinish) and asks the page to save, whatever
// happens to one of the paths.
void importDroppedFiles(LauncherGlobals& globals, HDROP drop);

// --- The import's own steps ---

// Runs a script text in the main page.
using PageScriptRunner = std::function<void(const std::string& script)>;

// importDroppedFiles with the page's scripts handed to `run` instead of the main view.
void importDroppedFilesInto(LauncherGlobals& globals, HDROP drop, const PageScriptRunner& run);
// One dropped path as an item of the page (nothing for an internet shortcut without URL).
// A ".lnk" file larger than a shell link can be is no shortcut: its own path is the item.
void importDroppedPath(LauncherGlobals& globals, const std::string& path, const PageScriptRunner& run);
// The "URL" of an internet shortcut's "InternetShortcut" section; empty when missing.
std::string readUrlShortcutTarget(LauncherGlobals& globals, const std::string& path);
// "IconFile,IconIndex" of an internet shortcut; empty when that is ",0".
std::string readUrlShortcutIcon(LauncherGlobals& globals, const std::string& path);
// The page's script that adds one item; every value escaped for its quoted string.
std::string addIconItemScript(const std::string& name, const std::string& target, const std::string& parameters,
                              const std::string& folder, const std::string& description, const std::string& icon);
// Adds one item to the page: its addIconItemScript handed to `run`.
void addIconItemToPage(const PageScriptRunner& run, const std::string& name, const std::string& target,
                       const std::string& parameters, const std::string& folder, const std::string& description,
                       const std::string& icon);
// The page's script that saves its configuration.
inline constexpr const char* kConfigSaveScript = "javascript:saveCfg();";
// Asks the page to save its configuration: kConfigSaveScript handed to `run`.
void requestConfigSave(const PageScriptRunner& run);

}  // namespace zorv
