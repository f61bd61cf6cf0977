// Icon specifications of items ("path", "path|icon file", "path|icon file,index"), the
// path macros of item paths ("%mp%", "%mr%", environment variables), and the item
// icons as PNG images. Texts are code page 936.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "app/config/path_macros.h"
#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv {

class LauncherGlobals;
class SystemCalls;

// The three parts of an icon specification.
struct IconSpec {
    std::string path;      // the item's location
    std::string iconFile;  // the file the icon comes from; empty: the location's own icon
    int index = 0;         // the icon's index in iconFile
};

IconSpec splitIconSpec(const std::string& specification);
// The item path with its macros (the globals' pathMacros) and environment variables expanded.
std::string expandItemPath(LauncherGlobals& globals, const std::string& path);
// The icon of a specification as a 48-pixel PNG; an image file comes back unchanged
// (none above kChildExportThreshold bytes, which is refused); empty when no icon was
// found. Paths are taken against the running program's folder.
Bytes iconSpecToPng(const std::string& specification);
// The same against the folder of the program path that the system calls give.
Bytes iconSpecToPng(const SystemCalls& calls, const std::string& specification);

// ---- The same work for a program folder given by the caller ("C:\Apps\Zorv\", with its
// final "\"). The declared routines above use the launcher's own folder.

// Environment variables first (expandEnvironment), then a path beginning with "." or "\"
// taken against the program folder, then "%mp%" and "%mr%" (any letter case).
std::string expandItemPathIn(const std::string& appDir, const std::string& path);
// The same with the macros given.
std::string expandItemPathWith(const std::string& appDir, const PathMacros& macros, const std::string& path);
// iconSpecToPng with the paths expanded against that program folder.
Bytes iconSpecToPngIn(const std::string& appDir, const std::string& specification);


// The size kinds of the system image lists.
enum class ShellIconSize { Small = 0, Large = 1, ExtraLarge = 2, Jumbo = 3 };

// The icon the shell shows for the path, from the system image list of the size; the
// list's first icon for a path the shell does not know; empty without a list.
// `listIndex` receives the icon's index in the list.
UniqueIcon shellIconForPath(const std::string& path, ShellIconSize size = ShellIconSize::ExtraLarge,
                            int* listIndex = nullptr);

// What loadIconForSpec found: an icon, or the bytes of an image file named as the icon
// file (given back unchanged), or neither.
struct LoadedIcon {
    UniqueIcon icon;
    bool isImageFile = false;
    Bytes imageBytes;
};
LoadedIcon loadIconForSpec(const std::string& appDir, const std::string& specification);

}  // namespace zorv
