#pragma once
// The full path of a loaded module's file, however long it is.
#include <windows.h>

#include <string>

namespace zorv {

// The path of the module's file (the program's own when module is null); empty when the
// system cannot tell. Grows its buffer, so paths beyond MAX_PATH come back whole.
std::wstring moduleFilePath(HMODULE module = nullptr);

}  // namespace zorv
