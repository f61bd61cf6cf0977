/*
 * Reads and writes words at raw addresses, takes and frees zero-filled heap blocks, and calls
 * routine table entries. Every word access goes through memcpy, so addresses need no alignment,
 * and a null address gives 0 or null instead of a load. A null heap means the process heap.
 */
#include "foundation/text/memory.h"

#include <shlwapi.h>

#include <cstring>

namespace zorv {

std::int32_t readInt32(const void* address) { return readInt32At(address, 0); }

std::int32_t readInt32At(const void* address, std::ptrdiff_t offset) {
    if (address == nullptr) return 0;
    std::int32_t word;
    std::memcpy(&word, static_cast<const std::uint8_t*>(address) + offset, sizeof word);
    return word;
}

void* writeInt32At(void* address, std::ptrdiff_t offset, std::int32_t value) {
    if (address == nullptr) return nullptr;
    std::uint8_t* target = static_cast<std::uint8_t*>(address) + offset;
    std::memcpy(target, &value, sizeof value);
    return target;
}

std::uintptr_t readIndirect(const void* address) {
    if (address == nullptr) return 0;
    const void* inner;
    // The first load takes the inner address; the second reads the word stored there.
    std::memcpy(&inner, address, sizeof inner);
    if (inner == nullptr) return 0;
    std::uintptr_t word;
    std::memcpy(&word, inner, sizeof word);
    return word;
}

std::uint32_t readWideChar(const void* address) {
    if (address == nullptr) return 0;
    std::uint16_t unit;
    std::memcpy(&unit, address, sizeof unit);
    return unit;
}

void* heapAllocZeroed(std::size_t size, HANDLE heap) {
    // HEAP_ZERO_MEMORY gives the zero fill that records rely on for their fields and text buffers
    // for the zero units after their content.
    return ::HeapAlloc(heap != nullptr ? heap : ::GetProcessHeap(), HEAP_ZERO_MEMORY, size);
}

void heapFree(void* block, HANDLE heap) {
    if (block != nullptr) ::HeapFree(heap != nullptr ? heap : ::GetProcessHeap(), 0, block);
}

void* heapNew(HANDLE heap, std::size_t size, void** destination) {
    void* block = heapAllocZeroed(size, heap);
    if (destination != nullptr) *destination = block;
    return block;
}

std::intptr_t callSlotValues(SlotRecord* record, std::size_t n, const SlotValues& values) {
    if (record == nullptr || record->routines == nullptr) return 0;
    SlotRoutine routine = record->routines[n];
    return routine != nullptr ? routine(record, values) : 0;
}

bool isDirectory(const std::string& path) {
    // PathIsDirectoryA answers FILE_ATTRIBUTE_DIRECTORY for a directory and FALSE otherwise, so
    // the comparison turns that into a bool.
    return ::PathIsDirectoryA(path.c_str()) == FILE_ATTRIBUTE_DIRECTORY;
}

}  // namespace zorv
