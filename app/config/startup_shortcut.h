// Start with Windows: a shell link in the user's Startup folder named by the setting
// "winName" and the instance key ("<winName>_<key>.lnk"), which starts the program with
// "-AutoStart". The key keeps copies of the program in other folders apart. Each name
// has its own link: a link made under an earlier "winName" is left as it is.
#pragma once

#include <string>
#include <string_view>

#include "app/config/app_state.h"
#include "app/config/system_calls.h"

namespace zorv {

inline constexpr std::wstring_view kAutoStartArgument = L"-AutoStart";

// The link's file name: winName with every character that a file name cannot hold
// (\ / : * ? " < > | and control characters) as "_", then "_", the key and ".lnk".
// The name is read as UTF-16 units, so a double-byte character is never cut.
std::wstring startupShortcutName(std::string_view winName, std::string_view instanceKey);

// With autoStart, makes the link of this name when it is missing; without, deletes it.
// False only when the link should be there and could not be made.
bool applyStartupShortcut(const SystemCalls& calls, const AppState& state, bool autoStart, std::string_view winName);

}  // namespace zorv
