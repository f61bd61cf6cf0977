#include "foundation/system/folders.h"

#include <windows.h>

#include <string>

#include "foundation/system/on_use_libraries.h"

namespace zorv {

bool ensureFolder(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '\\') path.push_back('\\');
    return OnUseRoutines().makeSureDirectoryPathExists(path.c_str()) != FALSE;
}

}  // namespace zorv
