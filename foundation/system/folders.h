// Folders made on demand: the launcher's web data, backup and icon cache folders.
#pragma once

#include <string_view>

namespace zorv {

// Makes the folder and those on its way, "\" and "/" both separating them ("\" is added
// when the path ends in neither); true when the folder is there, false when it could not
// be made (a file holds its name or that of one on its way). The path is code page 936
// text.
bool ensureFolder(std::string_view folder);

}  // namespace zorv
