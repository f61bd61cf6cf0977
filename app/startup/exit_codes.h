// The launcher's exit codes: 0 for a normal end, the icon export and a second start; a
// start that cannot go on ends with one of these.
#pragma once

namespace zorv {

inline constexpr int kExitPackFailed = 1;
inline constexpr int kExitWebViewFailed = 2;  // the panel's runPanel, when the main web view cannot be made
inline constexpr int kExitUnexpected = 3;  // an exception reached the process's entry
inline constexpr int kExitNoIcon = 4;  // the icon export found no icon or could not write it

}  // namespace zorv
