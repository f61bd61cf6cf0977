// Texts of the desktop triggers and the panel controller that the program holds
// itself, as code page 936 escapes.
#pragma once

#include <string_view>

namespace zorv {

// "MouseHookErrorCode：", followed by the system's error number.
inline constexpr std::string_view kMouseHookErrorText = "MouseHookErrorCode\xA3\xBA";
// "定时器创建失败！": a timer-queue timer could not be made.
inline constexpr std::string_view kTimerFailureText =
    "\xB6\xA8\xCA\xB1\xC6\xF7\xB4\xB4\xBD\xA8\xCA\xA7\xB0\xDC\xA3\xA1";

}  // namespace zorv
