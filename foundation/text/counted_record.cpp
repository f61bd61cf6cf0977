/*
 * Carries out the entries shared by every counted record and builds each record's routine table.
 * The ...Slot adapters give query, add-ref and release the table signature. The kind's routines
 * follow them, so its clean-up sits at entry 3, which release calls just before freeRecord frees
 * the table and the record.
 */
#include "foundation/text/counted_record.h"

namespace zorv {

std::intptr_t CountedRecord::query(CountedRecord*, std::intptr_t, std::intptr_t) { return 1; }

LONG CountedRecord::addRef(CountedRecord* record) {
    return record != nullptr ? ::InterlockedIncrement(&record->referenceCount) : 0;
}

LONG CountedRecord::release(CountedRecord* record) {
    if (record == nullptr) return 0;
    // Clean-up runs through the table while the record and its table still exist; only then are
    // both freed.
    return releaseCounted(
        record->referenceCount, [record] { callSlot(record, kCleanup); }, [record] { freeRecord(record); });
}

void CountedRecord::freeRecord(CountedRecord* record) {
    if (record == nullptr) return;
    HANDLE heap = record->heap;
    // The table goes first: its address is read from the record, which cannot be read once freed.
    heapFree(record->routines, heap);
    heapFree(record, heap);
}

std::intptr_t CountedRecord::querySlot(void* record, const SlotValues& values) {
    // The untyped address is cast back through SlotRecord, the base whose first word is the table.
    return query(static_cast<CountedRecord*>(static_cast<SlotRecord*>(record)), values[0], values[1]);
}

std::intptr_t CountedRecord::addRefSlot(void* record, const SlotValues&) {
    return addRef(static_cast<CountedRecord*>(static_cast<SlotRecord*>(record)));
}

std::intptr_t CountedRecord::releaseSlot(void* record, const SlotValues&) {
    return release(static_cast<CountedRecord*>(static_cast<SlotRecord*>(record)));
}

namespace detail {

SlotRoutine* makeRoutineTable(HANDLE heap, std::span<const SlotRoutine> kindRoutines) {
    const std::size_t entries = CountedRecord::kSharedSlots + kindRoutines.size();
    auto* table = static_cast<SlotRoutine*>(heapAllocZeroed(entries * sizeof(SlotRoutine), heap));
    if (table == nullptr) return nullptr;
    table[CountedRecord::kQuery] = &CountedRecord::querySlot;
    table[CountedRecord::kAddRef] = &CountedRecord::addRefSlot;
    table[CountedRecord::kRelease] = &CountedRecord::releaseSlot;
    for (std::size_t i = 0; i < kindRoutines.size(); ++i) table[CountedRecord::kSharedSlots + i] = kindRoutines[i];
    return table;
}

}  // namespace detail
}  // namespace zorv
