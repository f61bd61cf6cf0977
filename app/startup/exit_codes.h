// The launcher's exit codes. Every way the launcher ends by itself gives 0: a normal end,
// the icon export, a second start, and the starts that cannot go on (no pack, no web
// view), whose box has told the user. Only these do not:
#pragma once

namespace zorv {

inline constexpr int kExitUnexpected = 3;  // an exception reached the process's entry
inline constexpr int kExitIconNotWritten = 4;  // the icon export could not write its file

}  // namespace zorv
