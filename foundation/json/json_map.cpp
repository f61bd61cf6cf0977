/*
 * Keeps an object's members findable by key and ordered by insertion. Each member value is linked
 * into a bucket chain by its key hash through its own next field, and it also sits in the order
 * list, which enumeration, keys and positions use. Lookups go through findSlot, which yields the
 * match, its predecessor in the chain and the hash; put, putAt and remove use these to relink
 * without a second search. A new key may first trigger rehash, which grows the buckets to 2n+1 and
 * relinks members by their stored hash. Key text is copied onto the map's heap and stays with its
 * member until removal, replacement or destroy.
 */
#include "foundation/json/json_map.h"

#include <cmath>
#include <limits>

#include "foundation/json/json_heap.h"
#include "foundation/json/json_list.h"
#include "foundation/json/json_value.h"

namespace zorv {

namespace {

// The largest bucket count kept: rehash refuses above half of it, so 2n+1 never exceeds it and
// stays within int32 (2 * 536870911 + 1 = 1073741823).
constexpr std::int32_t kMaxBucketCount = (std::numeric_limits<std::int32_t>::max() - 1) / 2;

// Clears the sign bit before the modulus so a negative hash still gives a bucket in
// 0..bucketCount-1; e.g. hash -1 gives 0x7FFFFFFF % 11 = 1. bucketCount must be positive: callers
// reach this only once buckets exist or after a rehash.
std::int32_t bucketOf(std::int32_t hash, std::int32_t bucketCount) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(hash) & 0x7FFFFFFFu) %
                                     static_cast<std::uint32_t>(bucketCount));
}

// Truncates bucketCount * loadFactor, computed in double, and clamps to the int32 maximum for
// large load factors; e.g. 11 buckets at 0.75 give 8, and 23 give 17.
std::int32_t thresholdFor(std::int32_t bucketCount, float loadFactor) {
    const double threshold = std::trunc(static_cast<double>(bucketCount) * static_cast<double>(loadFactor));
    return threshold >= std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(threshold);
}

// Keys are compared exactly, unit by unit: the stored key ends with its NUL.
bool sameKey(const wchar_t* stored, std::wstring_view key) {
    // A member without key text matches only the empty key.
    if (stored == nullptr) return key.empty();
    for (wchar_t unit : key) {
        if (*stored != unit) return false;
        ++stored;
    }
    // Equal only when the stored text ends exactly here, so a longer stored key fails. The key
    // must hold no NUL unit, since the stored text's first NUL is its end.
    return *stored == L'\0';
}

// The result of one chain search: the match, its predecessor for unlinking, and the key's hash.
// The hash is filled even when nothing matched, so a new member can be linked without hashing
// again.
struct Slot {
    JsonValue* found = nullptr;
    JsonValue* before = nullptr;  // the member before it in its chain, null at the head
    std::int32_t hash = 0;
};

// Walks only the key's bucket and compares the stored hash before the text. A null map, or one
// without buckets, gives an empty slot that still carries the hash.
Slot findSlot(const JsonMap* map, std::wstring_view key) {
    Slot slot;
    slot.hash = hashJsonKey(key);
    if (map == nullptr || map->bucketCount <= 0 || map->buckets == nullptr) return slot;
    for (JsonValue* member = map->buckets[bucketOf(slot.hash, map->bucketCount)]; member != nullptr;
         member = member->next) {
        if (member->keyHash == slot.hash && sameKey(member->key, key)) {
            slot.found = member;
            return slot;
        }
        slot.before = member;
    }
    return slot;
}

// The new value takes the old member's key, hash, chain link and order position.
int replaceMember(JsonMap* map, const Slot& slot, JsonValue* value, JsonValue** replaced) {
    JsonValue* old = slot.found;
    // Storing the member that is already there changes nothing and still reports a replacement.
    if (old == value) return 1;
    // The order list is changed first because it is the only step that can fail, so a failure
    // leaves both chain and order untouched.
    if (!JsonList::replace(map->order, old, value)) return -1;
    if (replaced != nullptr) *replaced = old;
    // The new value takes the old one's place in the chain, either through the predecessor's link
    // or as the bucket head.
    if (slot.before != nullptr) slot.before->next = value;
    else map->buckets[bucketOf(slot.hash, map->bucketCount)] = value;
    // The key text pointer moves to the new value without a copy. The old member is stripped so it
    // no longer holds text that the new one now owns.
    value->key = old->key;
    value->keyHash = old->keyHash;
    value->next = old->next;
    old->key = nullptr;
    old->keyHash = 0;
    old->next = nullptr;
    return 1;
}

// Keys, hashes and links a new member at the head of its bucket (the order is done).
bool linkNewMember(JsonMap* map, std::int32_t hash, std::wstring_view key, JsonValue* value) {
    // A failed copy returns before anything is linked, so the caller only has to undo its order
    // entry.
    wchar_t* text = copyJsonText(map->heap, key);
    if (text == nullptr) return false;
    JsonValue*& head = map->buckets[bucketOf(hash, map->bucketCount)];
    value->keyHash = hash;
    value->key = text;
    value->next = head;
    head = value;
    // memberCount counts linked members and rises only here.
    ++map->memberCount;
    return true;
}

// Rehashes only once the count has reached the threshold. A successful rehash lets the key in even
// when the new threshold is still not above the count, as with 1 bucket at 0.1, which gives 3
// buckets and a threshold of 0.
bool makeRoomForNewKey(JsonMap* map) { return map->memberCount < map->threshold || JsonMap::rehash(map); }

}  // namespace

std::int32_t hashJsonKey(std::wstring_view key) {
    std::uint32_t h = 0;
    // Per unit: h * 31 + high byte, then * 31 + low byte, folded into one multiplication.
    for (auto unit = key.rbegin(); unit != key.rend(); ++unit) {
        const auto code = static_cast<std::uint16_t>(*unit);
        // Example: for L"AB", B is taken first, giving h = 66; then A gives h = 66 * 961 + 65 =
        // 63491.
        h = h * 961u + (code >> 8) * 31u + (code & 0xFFu);
    }
    return static_cast<std::int32_t>(h);
}

JsonMap* JsonMap::create(JsonHeap* heap, std::int32_t bucketCount, float loadFactor) {
    // Rejects a null heap, a bucket count outside 0..kMaxBucketCount, and a load factor not above
    // 1e-7; NaN is rejected too, because the comparison is false for it. A count of 0 is allowed:
    // the first new key rehashes to one bucket.
    if (heap == nullptr || bucketCount < 0 || bucketCount > kMaxBucketCount || !(loadFactor > 1e-7f)) return nullptr;
    auto* map = static_cast<JsonMap*>(heap->allocate(sizeof(JsonMap)));
    if (map == nullptr) return nullptr;
    map->heap = heap;
    // The order list gets its own default capacity, independent of the bucket count.
    map->order = JsonList::create(heap);
    if (bucketCount > 0)
        map->buckets = static_cast<JsonValue**>(heap->allocate(static_cast<std::size_t>(bucketCount) * sizeof(JsonValue*)));
    // On a partial failure, whatever was made is released and null is returned.
    if (map->order == nullptr || (bucketCount > 0 && map->buckets == nullptr)) {
        JsonList::destroy(map->order);
        heap->release(map->buckets);
        heap->release(map);
        return nullptr;
    }
    map->bucketCount = bucketCount;
    map->loadFactor = loadFactor;
    map->threshold = thresholdFor(bucketCount, loadFactor);
    return map;
}

void JsonMap::destroy(JsonMap* map) {
    if (map == nullptr) return;
    // The order reaches every member; the chains are not walked, so callers may reuse
    // the members' links while they free them.
    for (JsonValue* member : JsonList::toArray(map->order)) {
        map->heap->release(member->key);
        member->key = nullptr;
        member->keyHash = 0;
    }
    JsonList::destroy(map->order);
    map->heap->release(map->buckets);
    map->heap->release(map);
}

JsonValue* JsonMap::get(const JsonMap* map, std::wstring_view key) { return findSlot(map, key).found; }

bool JsonMap::contains(const JsonMap* map, std::wstring_view key) { return get(map, key) != nullptr; }

int JsonMap::put(JsonMap* map, std::wstring_view key, JsonValue* value, JsonValue** replaced) {
    // Cleared first so the caller sees null on every outcome except a real replacement.
    if (replaced != nullptr) *replaced = nullptr;
    if (map == nullptr || value == nullptr) return -1;
    Slot slot = findSlot(map, key);
    // An existing key is replaced in place and keeps its order position.
    if (slot.found != nullptr) return replaceMember(map, slot, value, replaced);
    // A rehash here makes slot.before stale, but the new-key path below only uses slot.hash. A
    // failure after a rehash leaves the larger table with the same members.
    if (!makeRoomForNewKey(map)) return -1;
    // Appended to the order before linking, so a failed key copy can be undone by removing the
    // last entry.
    if (JsonList::append(map->order, value) < 0) return -1;
    if (!linkNewMember(map, slot.hash, key, value)) {
        JsonList::removeAt(map->order, map->order->count - 1);
        return -1;
    }
    return 0;
}

int JsonMap::putAt(JsonMap* map, std::int32_t position, std::wstring_view key, JsonValue* value,
                   JsonValue** replaced) {
    if (replaced != nullptr) *replaced = nullptr;
    if (map == nullptr || value == nullptr) return -1;
    Slot slot = findSlot(map, key);
    if (slot.found != nullptr) return replaceMember(map, slot, value, replaced);
    // The position is checked against the members before any rehash. It is ignored when the key
    // already exists.
    if (position < 0 || position > map->memberCount || !makeRoomForNewKey(map)) return -1;
    if (JsonList::insert(map->order, position, value) < 0) return -1;
    if (!linkNewMember(map, slot.hash, key, value)) {
        JsonList::removeAt(map->order, position);
        return -1;
    }
    return 0;
}

bool JsonMap::remove(JsonMap* map, std::wstring_view key) {
    Slot slot = findSlot(map, key);
    JsonValue* member = slot.found;
    if (member == nullptr) return false;
    // Unlinks through the predecessor or as the bucket head, the same two cases that replaceMember
    // handles.
    if (slot.before != nullptr) slot.before->next = member->next;
    else map->buckets[bucketOf(slot.hash, map->bucketCount)] = member->next;
    --map->memberCount;
    // The order removal searches linearly for the pointer.
    JsonList::remove(map->order, member);
    // Only the key text is freed; the member's map fields are cleared so the value carries no key,
    // hash or link.
    map->heap->release(member->key);
    member->key = nullptr;
    member->keyHash = 0;
    member->next = nullptr;
    return true;
}

bool JsonMap::rehash(JsonMap* map) {
    // Refuses above half of kMaxBucketCount so 2n+1 stays within it; e.g. 0 buckets become 1, and
    // 11 become 23.
    if (map == nullptr || map->bucketCount > kMaxBucketCount / 2) return false;
    const std::int32_t count = 2 * map->bucketCount + 1;
    auto* buckets = static_cast<JsonValue**>(map->heap->allocate(static_cast<std::size_t>(count) * sizeof(JsonValue*)));
    // An allocation failure returns before anything moves, so the map stays as it was.
    if (buckets == nullptr) return false;
    // Relinks each member by its stored keyHash without reading key text. Members are pushed at
    // the head, so a chain's order may reverse; enumeration uses the order list, not the chains.
    for (std::int32_t b = 0; b < map->bucketCount; ++b) {
        JsonValue* member = map->buckets[b];
        while (member != nullptr) {
            JsonValue* following = member->next;
            JsonValue*& head = buckets[bucketOf(member->keyHash, count)];
            member->next = head;
            head = member;
            member = following;
        }
    }
    // The old array is released only after every member has moved.
    map->heap->release(map->buckets);
    map->buckets = buckets;
    map->bucketCount = count;
    // The threshold follows the new count; e.g. 23 buckets at 0.75 give 17.
    map->threshold = thresholdFor(count, map->loadFactor);
    return true;
}

std::vector<std::wstring> JsonMap::keys(const JsonMap* map) {
    std::vector<std::wstring> keys;
    // A member without key text contributes an empty string. A null map gives no keys, because
    // toArray gives an empty span.
    for (const JsonValue* member : toArray(map)) keys.emplace_back(member->key != nullptr ? member->key : L"");
    return keys;
}

std::span<JsonValue* const> JsonMap::toArray(const JsonMap* map) {
    return map != nullptr ? JsonList::toArray(map->order) : std::span<JsonValue* const>{};
}

JsonValue* JsonMap::memberAt(const JsonMap* map, std::int32_t n) {
    // An n outside 0..memberCount-1 gives null through JsonList::get.
    return map != nullptr ? JsonList::get(map->order, n) : nullptr;
}

}  // namespace zorv
