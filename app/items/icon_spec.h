// Icon specifications of items ("path", "path|icon file", "path|icon file,index"), the
// path macros of item paths ("%mp%", "%mr%", environment variables), and the item
// icons as PNG images. Texts are code page 936.
#pragma once

#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

class LauncherGlobals;

// The three parts of an icon specification.
struct IconSpec {
    std::string path;      // the item's location
    std::string iconFile;  // the file the icon comes from; empty: the location's own icon
    int index = 0;         // the icon's index in iconFile
};

IconSpec splitIconSpec(const std::string& specification);
// The item path with its macros and environment variables expanded.
std::string expandItemPath(LauncherGlobals& globals, const std::string& path);
// The extension with its dot; empty when there is none.
std::string fileExtension(const std::string& path);
// The icon of a specification as a 48-pixel PNG; an image file comes back unchanged;
// empty when no icon was found.
Bytes iconSpecToPng(const std::string& specification);
// The PNG images of the special shell items, made once at start.
void loadSpecialIcons(LauncherGlobals& globals);

}  // namespace zorv
