// Stand-ins of the icon routines until they are built: no icons, paths as they are.
#include "app/items/icon_spec.h"

namespace zorv {

IconSpec splitIconSpec(const std::string& specification) { return {specification, {}, 0}; }
std::string expandItemPath(LauncherGlobals&, const std::string& path) { return path; }
std::string fileExtension(const std::string&) { return {}; }
Bytes iconSpecToPng(const std::string&) { return {}; }
void loadSpecialIcons(LauncherGlobals&) {}

}  // namespace zorv
