// Start with Windows: a shell link in the user's Startup folder named by the setting
// "winName" and the instance key ("<winName>_<key>.lnk"), which starts the program with
// "-AutoStart". The key keeps copies of the program in other folders apart. The links of
// this instance are the folder's files whose names end in "_<key>.lnk", whatever
// "winName" they were made under: each starts the program at logon, so the instance
// keeps only the link of its current name, and none without start with Windows.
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

// With autoStart, makes the link of this name when it is missing and then deletes the
// instance's other links; without, deletes all of them. Links of other keys and other
// files stay. False only when the link should be there and could not be made (the
// other links then stay).
bool applyStartupShortcut(const SystemCalls& calls, const AppState& state, bool autoStart, std::string_view winName);

}  // namespace zorv
