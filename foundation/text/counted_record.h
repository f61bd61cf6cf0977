// Heap records shared by counted references (the wide text buffer and the XML
// records are of this shape). Each record has its own copy of its routine table:
// entry 0 query, 1 add-ref, 2 release, 3 the kind's clean-up, then the kind's own.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>
#include <type_traits>

#include "foundation/text/memory.h"

namespace zorv {

// The one release of every counted kind (counted records, native objects, window and
// graphics objects): an interlocked decrement of the count and, when it reaches 0,
// the kind's clean-up and then the freeing of the record, each exactly once. Gives
// the new count. A new counted kind writes its release as one call of this.
template <typename CleanUp, typename Free>
LONG releaseCounted(volatile LONG& count, CleanUp&& cleanUp, Free&& free) {
    const LONG left = ::InterlockedDecrement(&count);
    if (left == 0) {
        cleanUp();
        free();
    }
    return left;
}

struct CountedRecord : SlotRecord {
    enum Slot : std::size_t { kQuery = 0, kAddRef = 1, kRelease = 2, kCleanup = 3, kSharedSlots = 3 };

    volatile LONG referenceCount = 0;  // changed only by interlocked operations
    HANDLE heap = nullptr;             // the heap of the record and of its table

    // Changes nothing; answers 1.
    static std::intptr_t query(CountedRecord* record, std::intptr_t, std::intptr_t);
    // Interlocked increment; the new count (0 for null).
    static LONG addRef(CountedRecord* record);
    // Interlocked decrement; at 0 runs the clean-up entry and frees the record. The new count.
    static LONG release(CountedRecord* record);
    // Frees the routine table and then the record on their heap; null is ignored.
    static void freeRecord(CountedRecord* record);

    // The three shared entries in table form.
    static std::intptr_t querySlot(void* record, const SlotValues& values);
    static std::intptr_t addRefSlot(void* record, const SlotValues& values);
    static std::intptr_t releaseSlot(void* record, const SlotValues& values);
};

namespace detail {
// The record's own routine table on the heap: the shared entries, then the kind's
// (clean-up first). Null when the heap cannot supply it.
SlotRoutine* makeRoutineTable(HANDLE heap, std::span<const SlotRoutine> kindRoutines);
}  // namespace detail

// A new record of kind T on the heap (the process heap when null), count 1, every
// field of T value-initialised; null when the heap cannot supply it.
template <typename T>
T* makeCountedRecord(HANDLE heap, std::span<const SlotRoutine> kindRoutines) {
    static_assert(std::is_base_of_v<CountedRecord, T>, "a counted record derives from CountedRecord");
    static_assert(std::is_trivially_destructible_v<T>, "records are freed without running destructors");
    if (heap == nullptr) heap = ::GetProcessHeap();
    SlotRoutine* table = detail::makeRoutineTable(heap, kindRoutines);
    if (table == nullptr) return nullptr;
    void* block = heapAllocZeroed(sizeof(T), heap);
    if (block == nullptr) {
        heapFree(table, heap);
        return nullptr;
    }
    T* record = ::new (block) T{};
    record->routines = table;
    record->referenceCount = 1;
    record->heap = heap;
    return record;
}

}  // namespace zorv
