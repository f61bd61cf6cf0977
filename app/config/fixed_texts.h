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

}  // namespace zorv
