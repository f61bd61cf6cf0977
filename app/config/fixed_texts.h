// Texts that the program itself holds rather than the language packs. The Chinese ones
// are code page 936 bytes written as escapes, so that they reach the binary as exactly
// these bytes whatever the compiler's source and execution character sets are.
#pragma once

#include <string_view>

namespace zorv {

// The start-up box when the resource pack cannot be opened.
inline constexpr std::string_view kPackFailText = "pack fail";
// "开机启动，设置失败": the start-up shortcut could not be made.
inline constexpr std::string_view kAutoStartFailText =
    "\xBF\xAA\xBB\xFA\xC6\xF4\xB6\xAF\xA3\xAC\xC9\xE8\xD6\xC3\xCA\xA7\xB0\xDC";

// ---- The desktop triggers and the panel controller.

// "MouseHookErrorCode：", followed by the system's error number.
inline constexpr std::string_view kMouseHookErrorText = "MouseHookErrorCode\xA3\xBA";
// "定时器创建失败！": a timer-queue timer could not be made.
inline constexpr std::string_view kTimerFailureText =
    "\xB6\xA8\xCA\xB1\xC6\xF7\xB4\xB4\xBD\xA8\xCA\xA7\xB0\xDC\xA3\xA1";

// ---- The scheduled jobs.

// "定时关机被触发，是否执行关机？  (30秒后自动确认)": the timed shutdown's question.
inline constexpr std::string_view kTimedShutdownQuestion =
    "\xB6\xA8\xCA\xB1\xB9\xD8\xBB\xFA\xB1\xBB\xB4\xA5\xB7\xA2\xA3\xAC\xCA\xC7\xB7\xF1\xD6\xB4\xD0\xD0\xB9\xD8\xBB\xFA"
    "\xA3\xBF  (30\xC3\xEB\xBA\xF3\xD7\xD4\xB6\xAF\xC8\xB7\xC8\xCF)";

// ---- The items and the main page.

// "：", the full-width colon of the launch error box.
inline constexpr std::string_view kFullWidthColon = "\xA3\xBA";
// Show-command names of a shell link: "常规", "最大化", "最小化".
inline constexpr std::string_view kShowNormal = "\xB3\xA3\xB9\xE6";
inline constexpr std::string_view kShowMaximised = "\xD7\xEE\xB4\xF3\xBB\xAF";
inline constexpr std::string_view kShowMinimised = "\xD7\xEE\xD0\xA1\xBB\xAF";
// "复制失败！": the clipboard could not be written.
inline constexpr std::string_view kCopyFailedText = "\xB8\xB4\xD6\xC6\xCA\xA7\xB0\xDC\xA3\xA1";

}  // namespace zorv
