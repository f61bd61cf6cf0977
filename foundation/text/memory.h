// Small memory and call operations for raw records: heap blocks, 32-bit words at
// addresses, routine tables. Words that hold an address are pointer-sized.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "foundation/text/conversions.h"

namespace zorv {

// Two signed 32-bit integers: a position (x, y) or a size (width, height).
struct IntPair {
    std::int32_t first = 0;
    std::int32_t second = 0;
    friend bool operator==(const IntPair&, const IntPair&) = default;
};

// A new pair of the two values.
constexpr IntPair makeIntPair(std::int32_t first, std::int32_t second) { return {first, second}; }

// The signed 32-bit word at the address (which need not be aligned); 0 for null.
std::int32_t readInt32(const void* address);
// The word at address + offset; 0 for a null address.
std::int32_t readInt32At(const void* address, std::ptrdiff_t offset);
// Stores the word at address + offset and gives that address; null for a null address.
void* writeInt32At(void* address, std::ptrdiff_t offset, std::int32_t value);
// The pointer-sized word at the address that is stored at `address` (two loads); 0 when either is null.
std::uintptr_t readIndirect(const void* address);
// The 16-bit unit at the address, zero-extended; 0 for null.
std::uint32_t readWideChar(const void* address);

// The variable's address as a pointer-sized integer.
template <typename T>
std::uintptr_t addressOf(T& variable) {
    return reinterpret_cast<std::uintptr_t>(&variable);
}

// The routine's address as a pointer-sized integer.
template <typename Result, typename... Params>
std::uintptr_t routineAddress(Result (*routine)(Params...)) {
    return reinterpret_cast<std::uintptr_t>(routine);
}

// The array's first data byte; null when the array is empty.
inline std::uint8_t* byteArrayData(Bytes& bytes) { return bytes.empty() ? nullptr : bytes.data(); }
inline const std::uint8_t* byteArrayData(const Bytes& bytes) { return bytes.empty() ? nullptr : bytes.data(); }

// A zero-filled block from the heap (the process heap when null); null when it cannot be had.
void* heapAllocZeroed(std::size_t size, HANDLE heap = nullptr);
// Frees a block of heapAllocZeroed on the same heap (the process heap when null); null is ignored.
void heapFree(void* block, HANDLE heap = nullptr);
// heapAllocZeroed(size, heap), whose address is also stored at *destination when one is given.
void* heapNew(HANDLE heap, std::size_t size, void** destination = nullptr);

// Routine tables. Every entry of every table has this one signature: the record,
// then eight pointer-sized values; a routine ignores the values it does not use.
using SlotValues = std::array<std::intptr_t, 8>;
using SlotRoutine = std::intptr_t (*)(void* record, const SlotValues& values);

// A record whose first word is the address of its routine table.
struct SlotRecord {
    SlotRoutine* routines = nullptr;
};

// Calls entry n of the record's table with the record and the values (missing ones 0)
// and gives its result; 0, calling nothing, when the record, its table or the entry is null.
// The caller names an entry that its table has.
std::intptr_t callSlotValues(SlotRecord* record, std::size_t n, const SlotValues& values);

template <typename... Values>
std::intptr_t callSlot(SlotRecord* record, std::size_t n, Values... values) {
    static_assert(sizeof...(Values) <= 8, "a slot takes at most eight values");
    static_assert((std::is_integral_v<Values> && ...), "slot values are integers");
    return callSlotValues(record, n, SlotValues{static_cast<std::intptr_t>(values)...});
}

// Calls the routine with the arguments and gives its result unchanged; the result's
// neutral value when the routine is null.
template <typename Result, typename... Params, typename... Args>
Result callThroughPointer(Result (*routine)(Params...), Args&&... args) {
    if (routine == nullptr) return Result();
    return routine(std::forward<Args>(args)...);
}

// True only when PathIsDirectoryA answers FILE_ATTRIBUTE_DIRECTORY for the path.
bool isDirectory(const std::string& path);

}  // namespace zorv
