// Texts of the scheduled jobs that the program holds itself, as code page 936 escapes.
#pragma once

#include <string_view>

namespace zorv {

// "定时关机被触发，是否执行关机？  (30秒后自动确认)": the timed shutdown's question.
inline constexpr std::string_view kTimedShutdownQuestion =
    "\xB6\xA8\xCA\xB1\xB9\xD8\xBB\xFA\xB1\xBB\xB4\xA5\xB7\xA2\xA3\xAC\xCA\xC7\xB7\xF1\xD6\xB4\xD0\xD0\xB9\xD8\xBB\xFA"
    "\xA3\xBF  (30\xC3\xEB\xBA\xF3\xD7\xD4\xB6\xAF\xC8\xB7\xC8\xCF)";

}  // namespace zorv
