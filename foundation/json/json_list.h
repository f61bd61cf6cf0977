// An ordered list of value pointers on a JSON heap: the elements of an array and the
// insertion order of an object's members.
#pragma once

#include <cstdint>
#include <span>

namespace zorv {

class JsonHeap;
struct JsonValue;

struct JsonList {
    JsonHeap* heap = nullptr;
    std::int32_t count = 0;        // entries in use
    JsonValue** items = nullptr;   // `capacity` entries, zero-filled when made
    std::int32_t capacity = 0;

    static constexpr std::int32_t kDefaultCapacity = 8;

    // An empty list; null for a missing heap, a negative capacity or no memory.
    static JsonList* create(JsonHeap* heap, std::int32_t capacity = kDefaultCapacity);
    // Frees the block and the record, not what the entries point at; null is ignored.
    static void destroy(JsonList* list);

    // Appends; the new entry's index, or -1 (no list, growth failed).
    static std::int32_t append(JsonList* list, JsonValue* item);
    // Inserts at 0..count (count appends); the index, or -1 when outside or growth failed.
    static std::int32_t insert(JsonList* list, std::int32_t index, JsonValue* item);
    // Removes the entry at 0..count-1; the later entries move down. True when removed.
    static bool removeAt(JsonList* list, std::int32_t index);
    // Removes the first entry equal to the pointer; true when found.
    static bool remove(JsonList* list, const JsonValue* item);
    // The first entry equal to `old` becomes `replacement`; true when found.
    static bool replace(JsonList* list, const JsonValue* old, JsonValue* replacement);
    // Overwrites the entry at 0..count-1; false otherwise.
    static bool set(JsonList* list, std::int32_t index, JsonValue* item);
    // The entry, or null for an index outside 0..count-1.
    static JsonValue* get(const JsonList* list, std::int32_t index);
    // Entries in use; 0 for no list.
    static std::int32_t size(const JsonList* list);
    // The entries in order; empty for no list.
    static std::span<JsonValue* const> toArray(const JsonList* list);
    // The index of the first entry equal to the pointer, or -1.
    static std::int32_t indexOf(const JsonList* list, const JsonValue* item);
    // Grows the block to 2 * capacity + 1 entries; false when memory runs out.
    static bool grow(JsonList* list);
};

}  // namespace zorv
