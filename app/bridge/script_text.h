// Texts put into scripts that run in the pages.
#pragma once

#include <string>

namespace zorv {

// The code page 936 text escaped for a single- or double-quoted script string: no
// character of it can end the string early.
std::string escapeJsString(const std::string& text, bool unicodeEscape = false, bool slash = false);
// The display text of a virtual key ("A", "F1", "Space"...).
std::string hotKeyText(int virtualKey);

}  // namespace zorv
