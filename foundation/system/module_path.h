#pragma once
// The full path of a loaded module's file, however long it is.
#include <windows.h>

#include <string>

namespace zorv {

// GetModuleFileNameW's signature: how the path is read (a test hands in its own).
using ModuleFileNameReader = DWORD(WINAPI*)(HMODULE module, LPWSTR buffer, DWORD units);

// The path of the module's file (the program's own when module is null); empty when the
// system cannot tell. Grows its buffer, so paths beyond MAX_PATH come back whole.
std::wstring moduleFilePath(HMODULE module = nullptr, ModuleFileNameReader reader = &::GetModuleFileNameW);

}  // namespace zorv
