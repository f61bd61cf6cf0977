/*
 * Answers whether a path names anything, converting code page 936 text to UTF-16 for the shell's
 * check.
 */
#include "foundation/system/file_exists.h"

#include <windows.h>
#include <shlwapi.h>

#include "foundation/text/conversions.h"

namespace zorv {

bool fileExists(std::string_view path) { return fileExistsW(textToWide(path)); }

bool fileExistsW(const std::wstring& path) { return !path.empty() && ::PathFileExistsW(path.c_str()) != FALSE; }

}  // namespace zorv
