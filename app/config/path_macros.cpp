/*
 * Builds the path macros from the program folder once: "C:\Apps\Zorv\" gives programFolder
 * "C:\Apps\Zorv" and drive "C:". The made flag keeps later calls from rebuilding them.
 */
#include "app/config/path_macros.h"

namespace zorv {

PathMacros pathMacrosOf(const std::string& appDir) {
    PathMacros macros;
    macros.programFolder = appDir;
    if (!macros.programFolder.empty() && macros.programFolder.back() == '\\') macros.programFolder.pop_back();
    macros.drive = macros.programFolder.substr(0, 2);
    macros.made = true;
    return macros;
}

const PathMacros& initPathMacros(PathMacros& macros, const std::string& appDir) {
    if (!macros.made) macros = pathMacrosOf(appDir);
    return macros;
}

}  // namespace zorv
