// Counts what a heap holds, so a test sees what freeing leaves behind.
#pragma once

#include <windows.h>

namespace zorv::testing_support {

// The number of allocated blocks of the heap.
inline int liveHeapBlocks(HANDLE heap) {
    int blocks = 0;
    PROCESS_HEAP_ENTRY entry{};
    ::HeapLock(heap);
    while (::HeapWalk(heap, &entry)) {
        if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) ++blocks;
    }
    ::HeapUnlock(heap);
    return blocks;
}

}  // namespace zorv::testing_support
