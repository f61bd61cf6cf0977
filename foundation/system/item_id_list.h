#pragma once
// The owner of a shell item-id list, one more kind of UniqueHandle (unique_handle.h).

#include <windows.h>
#include <combaseapi.h>
#include <shtypes.h>

#include "foundation/system/unique_handle.h"

namespace zorv {

// A shell item-id list (ILCreateFromPath, SHGetFolderLocation) is task memory: ILFree is
// CoTaskMemFree.
inline void freeItemIdList(ITEMIDLIST* list) { ::CoTaskMemFree(list); }
using UniqueItemIdList = UniqueHandle<ITEMIDLIST*, &freeItemIdList>;

}  // namespace zorv
