// The theme style files the settings page offers: the files of the program folder's
// "skin" folder whose names end in ".less" (letter case ignored).
#pragma once

#include <string>
#include <string_view>

namespace zorv {

// A compact JSON array of the theme files' names (with extension), in the order the
// folder search gives them; "[]" when there are none or no "skin" folder.
std::string listThemes(std::string_view appDir);

}  // namespace zorv
