// The members of one JSON object: a hash table of chained buckets for lookups and a
// list that keeps the insertion order, which is the only order anyone sees.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class JsonHeap;
struct JsonList;
struct JsonValue;

// The hash of a member key: the key's UTF-16 bytes (low byte first) from the last to
// the first, h = h * 31 + byte in 32-bit arithmetic that wraps around.
std::int32_t hashJsonKey(std::wstring_view key);

struct JsonMap {
    JsonHeap* heap = nullptr;
    JsonValue** buckets = nullptr;   // heads of chains linked through JsonValue::next
    std::int32_t bucketCount = 0;
    std::int32_t memberCount = 0;
    std::int32_t threshold = 0;      // a new key added at this member count rehashes first
    float loadFactor = 0.0f;
    JsonList* order = nullptr;       // the members in insertion order

    static constexpr std::int32_t kDefaultBucketCount = 11;
    static constexpr float kDefaultLoadFactor = 0.75f;

    // An empty map; null for a negative bucket count, a load factor not above 1e-7, or no memory.
    static JsonMap* create(JsonHeap* heap, std::int32_t bucketCount = kDefaultBucketCount,
                           float loadFactor = kDefaultLoadFactor);
    // Frees every key, the order list, the buckets and the record; not the member values.
    static void destroy(JsonMap* map);

    // The member under the key, or null. Keys hold no NUL unit.
    static JsonValue* get(const JsonMap* map, std::wstring_view key);
    // True when the key names a member.
    static bool contains(const JsonMap* map, std::wstring_view key);
    // 1 when a member of the key was replaced (the new value takes its key, place in the
    // chain and position in the order; the caller frees the old one), 0 when the key was
    // added at the end of the order, -1 on failure (nothing changed). `replaced`, when
    // given, receives the member that was replaced (null when none).
    static int put(JsonMap* map, std::wstring_view key, JsonValue* value, JsonValue** replaced = nullptr);
    // As put, but a new key goes to `position` (0..memberCount) of the order; an existing
    // key is replaced in its old position; a position outside the range gives -1.
    static int putAt(JsonMap* map, std::int32_t position, std::wstring_view key, JsonValue* value,
                     JsonValue** replaced = nullptr);
    // Unlinks the member and frees its key text (not the value); true when found.
    static bool remove(JsonMap* map, std::wstring_view key);
    // Doubles the buckets plus one and relinks every member; false when memory runs out.
    static bool rehash(JsonMap* map);

    // Every key in insertion order.
    static std::vector<std::wstring> keys(const JsonMap* map);
    // The member values in insertion order.
    static std::span<JsonValue* const> toArray(const JsonMap* map);
    // The n-th member in insertion order, or null.
    static JsonValue* memberAt(const JsonMap* map, std::int32_t n);
};

}  // namespace zorv
