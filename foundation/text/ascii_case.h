// Letter case of ASCII letters only. The launcher compares its own prefixes, macros,
// extensions and command words this way; other bytes (a double-byte character's
// included) are left as they are.
#pragma once

#include <string>
#include <string_view>

namespace zorv {

std::string lowerAscii(std::string text);
bool equalIgnoringCase(std::string_view a, std::string_view b);
// The first match of `part` at or after `from`, ASCII letter case ignored; npos when
// none or when `part` is empty.
std::size_t findIgnoringCase(std::string_view text, std::string_view part, std::size_t from = 0);

}  // namespace zorv
