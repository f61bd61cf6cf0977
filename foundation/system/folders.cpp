#include "foundation/system/folders.h"

#include <windows.h>

#include <string>

#include "foundation/system/on_use_libraries.h"
#include "foundation/text/memory.h"

namespace zorv {

bool ensureFolder(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '\\') path.push_back('\\');
    // A folder that is there needs no maker: its DLL stays out of a start whose folders exist.
    if (isDirectory(path)) return true;
    return OnUseRoutines().makeSureDirectoryPathExists(path.c_str()) != FALSE;
}

}  // namespace zorv
