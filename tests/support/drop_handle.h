// A drop handle as the shell hands it to a window with WM_DROPFILES: a DROPFILES header
// and the UTF-16 names, each with its NUL, and one NUL more, in a movable global block.
// Whoever takes the drop frees it (DragFinish).
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace zorv::testing_support {

inline HDROP makeDropHandle(const std::vector<std::wstring>& names) {
    std::wstring list;
    for (const std::wstring& name : names) list += name + L'\0';
    list += L'\0';
    const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (memory == nullptr) return nullptr;
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<std::uint8_t*>(header) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

// True once the drop's block has been freed.
inline bool dropHandleFreed(HDROP drop) { return ::GlobalFlags(drop) == UINT{GMEM_INVALID_HANDLE}; }

}  // namespace zorv::testing_support
