// Folders made on demand: the launcher's web data, backup and icon cache folders.
#pragma once

#include <string_view>

namespace zorv {

// Makes the folder and those on its way ("\" is added when the path lacks it); false
// when it could not. The path is code page 936 text.
bool ensureFolder(std::string_view folder);

}  // namespace zorv
