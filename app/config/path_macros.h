// The path macros of item paths: "%mp%" is the program folder without its last "\",
// "%mr%" its first two characters (the drive). The launcher keeps one set among its
// globals (pathMacros), filled from the program folder on first use.
#pragma once

#include <string>

namespace zorv {

struct PathMacros {
    bool made = false;
    std::string programFolder;
    std::string drive;
};

// The macros of a program folder ("C:\Apps\Zorv\", with its final "\").
PathMacros pathMacrosOf(const std::string& appDir);
// Fills the macros from the program folder once (later calls keep them); the macros.
const PathMacros& initPathMacros(PathMacros& macros, const std::string& appDir);

}  // namespace zorv
