// Whether anything is at a path, as the shell's PathFileExists answers it: a file or a
// folder, without the system's "insert a disk" box for a drive that has none.
#pragma once

#include <string>
#include <string_view>

namespace zorv {

// True when a file or a folder is at the path (code page 936 text); false for an empty path.
bool fileExists(std::string_view path);
bool fileExistsW(const std::wstring& path);

}  // namespace zorv
