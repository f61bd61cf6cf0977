#include "foundation/system/folders.h"

#include <windows.h>

#include <dbghelp.h>

#include <string>

namespace zorv {

bool ensureFolder(std::string_view folder) {
    std::string path(folder);
    if (path.empty() || path.back() != '\\') path.push_back('\\');
    return ::MakeSureDirectoryPathExists(path.c_str()) != FALSE;
}

}  // namespace zorv
