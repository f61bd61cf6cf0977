/*
 * Keeps heap copies of items in a vector of words whose first count_ slots are in use. create
 * checks the sizes. add copies an item onto the list's heap and grows the vector when it is full.
 * toArray hands out fresh copies on the process heap, and the destructor frees exactly the first
 * count_ copies.
 */
#include "uikit/core/typed_list.h"

#include <algorithm>
#include <cwchar>
#include <utility>

namespace zorv {

TypedList::TypedList(PropertyItemType type, HANDLE heap, std::int32_t count, std::int32_t capacity)
    : heap_(heap != nullptr ? heap : ::GetProcessHeap()),
      count_(count),
      type_(type),
      items_(static_cast<std::size_t>(std::max(count, capacity)), 0) {}

std::optional<TypedList> TypedList::create(PropertyItemType type, HANDLE heap, std::int32_t count,
                                           std::int32_t capacity) {
    if (count < 0 || capacity < 0) return std::nullopt;
    return TypedList(type, heap, count, capacity);
}

TypedList::TypedList(TypedList&& other) noexcept
    : heap_(other.heap_), count_(std::exchange(other.count_, 0)), type_(other.type_), items_(std::move(other.items_)) {}

TypedList::~TypedList() {
    for (std::int32_t i = 0; i < count_; ++i) PropertyMap::freeItem(heap_, type_, items_[static_cast<std::size_t>(i)]);
}

// From 8 slots, a plain grow gives 2 x 8 + 0 + 1 = 17, and the new slots are 0.
void TypedList::grow(std::int32_t extra) { items_.resize(items_.size() * 2 + static_cast<std::size_t>(extra) + 1, 0); }

std::int32_t TypedList::add(PropertyItem value, std::optional<std::int32_t> size) {
    const PropertyItem copy = PropertyMap::copyItem(heap_, type_, value, size);
    // A null item legitimately copies to 0, so only a 0 from a non-null item counts as out of
    // memory.
    if (copy == 0 && !PropertyMap::isNullItem(type_, value)) return -1;
    if (count_ >= capacity()) grow();
    items_[static_cast<std::size_t>(count_)] = copy;
    return count_++;
}

std::int32_t TypedList::toArray(std::vector<OwnedItem>& out) const {
    std::vector<OwnedItem> array;
    array.reserve(static_cast<std::size_t>(count_));
    for (std::int32_t i = 0; i < count_; ++i) {
        array.emplace_back(type_, PropertyMap::copyItem(nullptr, type_, items_[static_cast<std::size_t>(i)]));
    }
    out = std::move(array);
    return count_;
}

Bytes wideStringBytes(const wchar_t* text) {
    if (text == nullptr) return {};
    const auto* first = reinterpret_cast<const std::uint8_t*>(text);
    return Bytes(first, first + (std::wcslen(text) + 1) * sizeof(wchar_t));
}

}  // namespace zorv
