// Sees a table's private heap from outside: which heaps the process gained (and,
// with liveHeapBlocks, how many blocks one of them holds). The store's tests use it
// to show what a table allocates, frees and leaves behind.
#pragma once

#include <windows.h>

#include <algorithm>
#include <vector>

#include "tests/support/heap_blocks.h"  // liveHeapBlocks

namespace zorv::testing_support {

inline std::vector<HANDLE> processHeaps() {
    std::vector<HANDLE> heaps(256);
    const DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    heaps.resize(std::min<DWORD>(count, static_cast<DWORD>(heaps.size())));
    return heaps;
}

// The heaps that exist now and did not in `before`.
inline std::vector<HANDLE> heapsSince(const std::vector<HANDLE>& before) {
    std::vector<HANDLE> added;
    for (HANDLE heap : processHeaps()) {
        if (std::find(before.begin(), before.end(), heap) == before.end()) added.push_back(heap);
    }
    return added;
}

}  // namespace zorv::testing_support
