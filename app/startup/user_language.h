// The user's default language as the launcher names it, from the language of the
// user's locale.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

// "zh-CN" for the Simplified Chinese ids (0x0004, 0x7804, 0x0804, 0x1004), "zh-TW" for
// the Traditional ones (0x7C04, 0x0C04, 0x1404, 0x0404), "en" for English (United
// States) 0x0409, "zh-CN" for every other id.
std::string userDefaultLanguage(LANGID language);

}  // namespace zorv
