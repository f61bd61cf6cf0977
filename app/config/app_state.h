// AppState: the process-wide state record that every part of the launcher reads. The
// start-up fills the version, the names, the folders and the instance id before any
// other thread exists; the panel and the settings window put their handles here while
// they exist. The flags and handles that other threads read are SharedWords and
// SharedWindows. Texts are code page 936.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "app/config/shared_word.h"
#include "app/config/special_icons.h"
#include "foundation/text/conversions.h"

namespace zorv {

inline constexpr std::string_view kLauncherVersion = "1.3.3";
inline constexpr std::string_view kProductName = "Zorv";

// The panel's home position and size, as "cfg.ini" keeps them ("top", "left",
// "height", "width").
struct WindowBounds {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
};

struct AppState {
    std::string version;
    std::string productName;  // the panel's title, the base of the window class names
    // The two windows' handles: the hook thread and the timer-queue ticks read them.
    SharedWindow mainWindowHandle = nullptr;
    SharedWindow settingsWindowHandle = nullptr;  // while the settings window exists
    std::string appDir;                   // the program's folder, ending in "\"
    std::string webDataDir;               // the web views' cookies and local storage
    std::string backupDir;                // appDir + "bak\"
    std::string dataFilePath;             // appDir + "JDB.json"
    std::string helpFilePath;             // appDir + "Help.json"
    SharedWord panelVisible = 0;
    std::int32_t isAdmin = 0;
    SharedWord mainWebViewReady = 0;
    SharedWord dpi = 0;  // 96 is 100 %
    std::uint32_t instanceId = 0;
    std::string instanceKey;          // instanceId in upper-case hexadecimal
    std::string userDefaultLanguage;  // "zh-CN", "zh-TW" or "en"
    SpecialIconSet specialIcons;  // made on first request
    std::string clipboardText;
    SharedWord ignoreClipboardChange = 0;  // set while the launcher writes the clipboard itself
};

}  // namespace zorv
