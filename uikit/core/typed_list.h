// A growable array of items of one type; the kit's listings collect their results in
// one and hand them out as owned copies.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/text/conversions.h"
#include "uikit/core/property_map.h"

namespace zorv {

class TypedList {
public:
    // A list of `count` null items with room for `capacity`, its item copies on the heap
    // (the process heap when null); nothing when count or capacity is negative.
    static std::optional<TypedList> create(PropertyItemType type, HANDLE heap = nullptr, std::int32_t count = 0,
                                           std::int32_t capacity = 8);
    TypedList(const TypedList&) = delete;
    TypedList& operator=(const TypedList&) = delete;
    TypedList(TypedList&& other) noexcept;
    TypedList& operator=(TypedList&&) = delete;
    // Frees every item copy.
    ~TypedList();

    // Adds a copy of the item (for Block: `size` raw bytes at the item's address) and
    // gives its index, growing the array first when it is full; -1 when out of memory.
    std::int32_t add(PropertyItem value, std::optional<std::int32_t> size = std::nullopt);
    // Capacity := 2 x capacity + extra + 1.
    void grow(std::int32_t extra = 0);
    // Fresh copies of every item, on the process heap, into `out`; gives their number.
    std::int32_t toArray(std::vector<OwnedItem>& out) const;

    std::int32_t count() const { return count_; }
    std::int32_t capacity() const { return static_cast<std::int32_t>(items_.size()); }
    PropertyItemType type() const { return type_; }

private:
    TypedList(PropertyItemType type, HANDLE heap, std::int32_t count, std::int32_t capacity);

    HANDLE heap_;
    std::int32_t count_;
    PropertyItemType type_;
    std::vector<PropertyItem> items_;  // capacity words, the first count in use
};

// The NUL-terminated UTF-16 text with its terminator as bytes (2 x length + 2); empty
// for a null address.
Bytes wideStringBytes(const wchar_t* text);

}  // namespace zorv
