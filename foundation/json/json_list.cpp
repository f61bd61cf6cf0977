/*
 * Keeps a growable array of value pointers on the JSON heap; the list record and its items block
 * both come from the heap the list names. Every operation takes the list as a pointer, and a null
 * list either fails or reads as empty, so size, get and toArray need no prior check. Removal
 * shifts later items down, so every index after the removed one drops by one.
 */
#include "foundation/json/json_list.h"

#include <cstring>
#include <limits>

#include "foundation/json/json_heap.h"

namespace zorv {

namespace {

// The largest capacity whose block size and next growth stay representable.
constexpr std::int32_t kMaxCapacity = (std::numeric_limits<std::int32_t>::max() - 1) / 2;

// Capacity 0 gets no block, so an empty list has null items until its first growth.
JsonValue** allocateItems(JsonHeap* heap, std::int32_t capacity) {
    if (capacity == 0) return nullptr;
    return static_cast<JsonValue**>(heap->allocate(static_cast<std::size_t>(capacity) * sizeof(JsonValue*)));
}

// The list grows only when it is full.
bool ensureRoom(JsonList* list) { return list->count < list->capacity || JsonList::grow(list); }

}  // namespace

JsonList* JsonList::create(JsonHeap* heap, std::int32_t capacity) {
    if (heap == nullptr || capacity < 0 || capacity > kMaxCapacity) return nullptr;
    auto* list = static_cast<JsonList*>(heap->allocate(sizeof(JsonList)));
    if (list == nullptr) return nullptr;
    list->heap = heap;
    list->items = allocateItems(heap, capacity);
    if (capacity > 0 && list->items == nullptr) {
        heap->release(list);
        return nullptr;
    }
    list->capacity = capacity;
    return list;
}

void JsonList::destroy(JsonList* list) {
    if (list == nullptr) return;
    list->heap->release(list->items);
    list->heap->release(list);
}

bool JsonList::grow(JsonList* list) {
    if (list == nullptr || list->capacity >= kMaxCapacity) return false;
    // Doubling plus one lets a capacity of 0 grow: 0, 1, 3, 7, 15; the bound above keeps this sum
    // within int32.
    const std::int32_t capacity = 2 * list->capacity + 1;
    JsonValue** items = allocateItems(list->heap, capacity);
    if (items == nullptr) return false;
    // The new block is filled before the old one is released, so a failed allocation leaves the
    // list exactly as it was.
    if (list->count > 0) std::memcpy(items, list->items, static_cast<std::size_t>(list->count) * sizeof(JsonValue*));
    list->heap->release(list->items);
    list->items = items;
    list->capacity = capacity;
    return true;
}

std::int32_t JsonList::append(JsonList* list, JsonValue* item) {
    if (list == nullptr || !ensureRoom(list)) return -1;
    list->items[list->count] = item;
    return list->count++;
}

std::int32_t JsonList::insert(JsonList* list, std::int32_t index, JsonValue* item) {
    if (list == nullptr || index < 0 || index > list->count || !ensureRoom(list)) return -1;
    // The ranges overlap, hence memmove; inserting at index count moves nothing and acts as an
    // append.
    std::memmove(list->items + index + 1, list->items + index,
                 static_cast<std::size_t>(list->count - index) * sizeof(JsonValue*));
    list->items[index] = item;
    ++list->count;
    return index;
}

bool JsonList::removeAt(JsonList* list, std::int32_t index) {
    if (list == nullptr || index < 0 || index >= list->count) return false;
    std::memmove(list->items + index, list->items + index + 1,
                 static_cast<std::size_t>(list->count - index - 1) * sizeof(JsonValue*));
    // The freed last slot is cleared so it holds no stale pointer.
    list->items[--list->count] = nullptr;
    return true;
}

std::int32_t JsonList::indexOf(const JsonList* list, const JsonValue* item) {
    for (std::int32_t i = 0; i < size(list); ++i)
        if (list->items[i] == item) return i;
    return -1;
}

// indexOf gives -1 for an absent item, which removeAt refuses, so nothing changes and the result
// is false; replace behaves the same way.
bool JsonList::remove(JsonList* list, const JsonValue* item) { return removeAt(list, indexOf(list, item)); }

bool JsonList::replace(JsonList* list, const JsonValue* old, JsonValue* replacement) {
    return set(list, indexOf(list, old), replacement);
}

bool JsonList::set(JsonList* list, std::int32_t index, JsonValue* item) {
    if (list == nullptr || index < 0 || index >= list->count) return false;
    list->items[index] = item;
    return true;
}

JsonValue* JsonList::get(const JsonList* list, std::int32_t index) {
    if (list == nullptr || index < 0 || index >= list->count) return nullptr;
    return list->items[index];
}

std::int32_t JsonList::size(const JsonList* list) { return list != nullptr ? list->count : 0; }

std::span<JsonValue* const> JsonList::toArray(const JsonList* list) {
    // The span points into the list's own block, so it is valid only until the next growth or
    // destroy.
    if (list == nullptr || list->count == 0) return {};
    return {list->items, static_cast<std::size_t>(list->count)};
}

}  // namespace zorv
