/*
 * Implements the kit's typed hash map and the item operations it shares with the lists. Items are
 * hashed, compared, copied and released by their PropertyItemType, and byte-carrying items are
 * stored as a length-prefixed block. A PropertyMap keeps an array of singly linked chains. put
 * copies the key and the value onto the map's heap, findEntry picks a chain from the masked hash
 * modulo the bucket count, and grow rebuilds the chains once the count reaches the threshold.
 * find, keys and values hand out OwnedItem copies made on the process heap, which free themselves
 * by type.
 */
#include "uikit/core/property_map.h"

#include <cstring>
#include <new>

#include "foundation/text/memory.h"

namespace zorv {
namespace {

// Every byte block starts with a 32-bit length, so its bytes begin this many bytes in.
constexpr std::size_t kLengthBytes = sizeof(std::int32_t);

bool carriesBytes(PropertyItemType type) {
    return type == PropertyItemType::Bytes || type == PropertyItemType::Block || type == PropertyItemType::Utf16Bytes;
}

// A Text item of 0 maps to the empty view, so the null item and "" compare and hash alike.
std::string_view textOf(PropertyItem item) {
    return item == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(item));
}

// A new byte block of the bytes on the heap; 0 when out of memory.
PropertyItem makeByteBlock(HANDLE heap, const void* bytes, std::int32_t length) {
    if (length < 0) return 0;
    // The header plus the bytes, zeroed: for length 3 that is 7 bytes, the length word and then
    // the three bytes.
    auto* block = static_cast<std::uint8_t*>(heapAllocZeroed(kLengthBytes + static_cast<std::size_t>(length), heap));
    if (block == nullptr) return 0;
    std::memcpy(block, &length, kLengthBytes);
    // An empty source may have a null data pointer, so a length of 0 leaves just the header.
    if (length > 0) std::memcpy(block + kLengthBytes, bytes, static_cast<std::size_t>(length));
    return reinterpret_cast<PropertyItem>(block);
}

// The UTF-16 units of a Utf16Bytes item up to its first zero unit (never past its block).
std::wstring_view unitsOf(PropertyItem item) {
    const ByteView bytes = byteBlockView(item);
    // An odd trailing byte is dropped; when there is no zero unit, find gives npos and substr
    // keeps every unit, so reading stays within the block's length.
    std::wstring_view units(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    return units.substr(0, units.find(L'\0'));
}

// One case fold for both the hash and the equality of Utf16Bytes, so that they agree.
wchar_t foldCase(wchar_t unit) {
    // CharUpperW takes an argument whose high word is zero as one character and returns the
    // converted character in the pointer value, so the unit goes in and comes back that way.
    return static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(
        ::CharUpperW(reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(unit)))));
}

std::int32_t hashBytes(ByteView bytes) {
    std::uint32_t h = 0;
    // Unsigned arithmetic wraps on overflow; for the bytes 97 and 98 this gives 97 * 31 + 98 =
    // 3105.
    for (std::uint8_t b : bytes) h = h * 31 + b;
    return static_cast<std::int32_t>(h);
}

std::int32_t hashFoldedUnits(std::wstring_view units) {
    std::uint32_t h = 0;
    for (wchar_t unit : units) {
        const auto folded = static_cast<std::uint16_t>(foldCase(unit));
        // Each folded unit is fed low byte then high byte, so keys that differ only in case hash
        // alike, as keysEqual requires.
        h = h * 31 + (folded & 0xFF);
        h = h * 31 + (folded >> 8);
    }
    return static_cast<std::int32_t>(h);
}

// True when a copy came back null for an item that is not itself null (out of memory).
bool copyFailed(PropertyItemType type, PropertyItem original, PropertyItem copy) {
    // The null item and the empty text both copy to 0, so only a zero copy of a non-null item
    // counts as out of memory.
    return copy == 0 && !PropertyMap::isNullItem(type, original);
}

bool sameBytes(ByteView a, ByteView b) {
    // memcmp is skipped for empty views, whose data pointers may be null.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

}  // namespace

ByteView byteBlockView(PropertyItem item) {
    if (item == 0) return {};
    const auto* block = reinterpret_cast<const std::uint8_t*>(item);
    std::int32_t length;
    std::memcpy(&length, block, kLengthBytes);
    // A stored length of zero or below gives an empty view.
    return ByteView(block + kLengthBytes, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// ---- OwnedItem ----

OwnedItem& OwnedItem::operator=(OwnedItem&& other) noexcept {
    // A self-move is skipped, because freeing first would release the very item being taken over.
    if (this != &other) {
        PropertyMap::freeItem(heap_, type_, item_);
        type_ = other.type_;
        heap_ = other.heap_;
        item_ = std::exchange(other.item_, 0);
    }
    return *this;
}

OwnedItem::~OwnedItem() { PropertyMap::freeItem(heap_, type_, item_); }

OwnedItem OwnedItem::text(std::string_view text) {
    if (text.empty()) return OwnedItem(PropertyItemType::Text, 0);
    // The extra zeroed byte is the terminator; a failed allocation leaves the null item.
    auto* copy = static_cast<char*>(heapAllocZeroed(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.data(), text.size());
    return OwnedItem(PropertyItemType::Text, reinterpret_cast<PropertyItem>(copy));
}

OwnedItem OwnedItem::bytes(ByteView bytes, PropertyItemType type) {
    return OwnedItem(type, makeByteBlock(nullptr, bytes.data(), static_cast<std::int32_t>(bytes.size())));
}

OwnedItem OwnedItem::wide(std::wstring_view text) {
    Bytes bytes = wideToBytes(text);
    // Two zero bytes add one zero UTF-16 unit, which unitsOf stops at.
    bytes.insert(bytes.end(), 2, 0);
    return OwnedItem::bytes(bytes, PropertyItemType::Utf16Bytes);
}

std::string_view OwnedItem::asText() const {
    return type_ == PropertyItemType::Text ? textOf(item_) : std::string_view();
}

// Each accessor checks the type first, so a Text item asked for bytes gives an empty view instead
// of reading its text as a length.
ByteView OwnedItem::asBytes() const { return carriesBytes(type_) ? byteBlockView(item_) : ByteView(); }

std::wstring OwnedItem::asWide() const {
    return type_ == PropertyItemType::Utf16Bytes ? std::wstring(unitsOf(item_)) : std::wstring();
}

// ---- item operations ----

std::int32_t PropertyMap::hashKey(PropertyItemType type, PropertyItem key) {
    switch (type) {
    case PropertyItemType::Int32: return static_cast<std::int32_t>(key);
    // Every Block key hashes to 0, so all Block keys share one chain and are told apart only by
    // comparing bytes.
    case PropertyItemType::Block: return 0;
    case PropertyItemType::Text: {
        const std::string_view text = textOf(key);
        return hashBytes(ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    case PropertyItemType::Bytes: return hashBytes(byteBlockView(key));
    case PropertyItemType::Utf16Bytes: return hashFoldedUnits(unitsOf(key));
    }
    return 0;
}

bool PropertyMap::keysEqual(PropertyItemType type, PropertyItem a, PropertyItem b) {
    switch (type) {
    case PropertyItemType::Int32: return a == b;
    case PropertyItemType::Text: return textOf(a) == textOf(b);  // "" and no text are one
    case PropertyItemType::Bytes:
    case PropertyItemType::Block:
        if (a == 0 || b == 0) return a == b;
        return sameBytes(byteBlockView(a), byteBlockView(b));
    case PropertyItemType::Utf16Bytes: {
        if (a == 0 || b == 0) return a == b;
        const std::wstring_view x = unitsOf(a), y = unitsOf(b);
        // Lengths are compared before folding, and each unit pair is then folded as the hash folds
        // it, so "Ab" and "aB" are equal.
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (foldCase(x[i]) != foldCase(y[i])) return false;
        }
        return true;
    }
    }
    return false;
}

PropertyItem PropertyMap::copyItem(HANDLE heap, PropertyItemType type, PropertyItem item,
                                   std::optional<std::int32_t> size) {
    // Int32 items are values and the null item owns nothing, so both come back as they are.
    if (type == PropertyItemType::Int32 || item == 0) return item;
    if (type == PropertyItemType::Text) {
        const std::string_view text = textOf(item);
        if (text.empty()) return 0;
        auto* copy = static_cast<char*>(heapAllocZeroed(text.size() + 1, heap));
        if (copy != nullptr) std::memcpy(copy, text.data(), text.size());
        return reinterpret_cast<PropertyItem>(copy);
    }
    // A stored block's bytes are always copied, so that no copy points into memory
    // that its owner frees.
    if (type == PropertyItemType::Block && size.has_value()) {
        // Here the item is a raw address and *size is its byte count, wrapped into a fresh
        // length-prefixed block.
        return makeByteBlock(heap, reinterpret_cast<const void*>(item), *size);
    }
    if (!carriesBytes(type)) return 0;
    const ByteView bytes = byteBlockView(item);
    return makeByteBlock(heap, bytes.data(), static_cast<std::int32_t>(bytes.size()));
}

bool PropertyMap::isNullItem(PropertyItemType type, PropertyItem item) {
    return item == 0 || (type == PropertyItemType::Text && textOf(item).empty());
}

void PropertyMap::freeItem(HANDLE heap, PropertyItemType type, PropertyItem item) {
    if (type == PropertyItemType::Int32 || item == 0) return;
    heapFree(reinterpret_cast<void*>(item), heap);
}

// ---- the map ----

PropertyMap* PropertyMap::create(PropertyItemType keyType, PropertyItemType valueType, std::int32_t bucketCount,
                                 float loadFactor) {
    // The negated comparison also rejects a NaN load factor.
    if (bucketCount < 0 || !(loadFactor > 0.0000001f)) return nullptr;
    void* block = heapAllocZeroed(sizeof(PropertyMap));
    if (block == nullptr) return nullptr;
    // Placement new sets the member defaults; destroy frees the block with heapFree, so the map
    // never goes through delete.
    auto* map = ::new (block) PropertyMap();
    map->heap_ = ::GetProcessHeap();
    // With 0 buckets, buckets_ stays null; the first put grows the table because a count of 0
    // reaches a threshold of 0.
    if (bucketCount > 0) {
        map->buckets_ = static_cast<Entry**>(heapAllocZeroed(sizeof(Entry*) * static_cast<std::size_t>(bucketCount)));
        if (map->buckets_ == nullptr) {
            heapFree(block);
            return nullptr;
        }
    }
    map->bucketCount_ = bucketCount;
    map->loadFactor_ = loadFactor;
    // The threshold is truncated: with the defaults, 11 * 0.75 = 8.25 gives 8, so the ninth new
    // key grows the table.
    map->threshold_ = static_cast<std::int32_t>(static_cast<float>(bucketCount) * loadFactor);
    map->keyType_ = keyType;
    map->valueType_ = valueType;
    return map;
}

void PropertyMap::destroy(PropertyMap* map) {
    if (map == nullptr) return;
    // next is read before the entry is freed; the key and the value are each released by their own
    // type.
    for (std::int32_t i = 0; i < map->bucketCount_; ++i) {
        for (Entry* entry = map->buckets_[i]; entry != nullptr;) {
            Entry* next = entry->next;
            freeItem(map->heap_, map->keyType_, entry->key);
            freeItem(map->heap_, map->valueType_, entry->value);
            heapFree(entry, map->heap_);
            entry = next;
        }
    }
    heapFree(map->buckets_, map->heap_);
    heapFree(map);
}

std::int32_t PropertyMap::bucketOf(std::int32_t hash) const {
    // Clearing the sign bit keeps the index non-negative: a hash of -1 becomes 2147483647, which
    // with 11 buckets gives 1.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(hash) & 0x7FFFFFFFu) %
                                     static_cast<std::uint32_t>(bucketCount_));
}

PropertyMap::Entry* PropertyMap::findEntry(PropertyItem key, std::int32_t hash) const {
    if (bucketCount_ == 0) return nullptr;  // a map made without buckets holds nothing yet
    for (Entry* entry = buckets_[bucketOf(hash)]; entry != nullptr; entry = entry->next) {
        if (entry->hash == hash && keysEqual(keyType_, entry->key, key)) return entry;
    }
    return nullptr;
}

int PropertyMap::put(PropertyItem key, PropertyItem value) {
    const std::int32_t hash = hashKey(keyType_, key);
    // A present key keeps its stored key copy, and the new value is copied before the old one is
    // freed, so a failed copy leaves the entry unchanged.
    if (Entry* entry = findEntry(key, hash)) {
        const PropertyItem copy = copyItem(heap_, valueType_, value);
        if (copyFailed(valueType_, value, copy)) return -1;
        freeItem(heap_, valueType_, entry->value);
        entry->value = copy;
        return 1;
    }
    // Growth happens only for a new key and before anything is allocated, so a failure leaves the
    // map unchanged.
    if (count_ >= threshold_ && !grow()) return -1;
    auto* entry = static_cast<Entry*>(heapAllocZeroed(sizeof(Entry), heap_));
    if (entry == nullptr) return -1;
    entry->hash = hash;
    entry->key = copyItem(heap_, keyType_, key);
    entry->value = copyItem(heap_, valueType_, value);
    // If either copy failed, everything allocated here is freed before the entry is linked.
    if (copyFailed(keyType_, key, entry->key) || copyFailed(valueType_, value, entry->value)) {
        freeItem(heap_, keyType_, entry->key);
        freeItem(heap_, valueType_, entry->value);
        heapFree(entry, heap_);
        return -1;
    }
    const std::int32_t bucket = bucketOf(hash);
    // New entries go at the head of their chain.
    entry->next = buckets_[bucket];
    buckets_[bucket] = entry;
    ++count_;
    return 0;
}

bool PropertyMap::grow() {
    // 11 buckets become 23, then 47; 0 becomes 1.
    const std::int32_t newCount = bucketCount_ * 2 + 1;
    auto* fresh = static_cast<Entry**>(heapAllocZeroed(sizeof(Entry*) * static_cast<std::size_t>(newCount), heap_));
    if (fresh == nullptr) return false;
    Entry** old = buckets_;
    const std::int32_t oldCount = bucketCount_;
    // The fields are switched first so that bucketOf spreads entries by the new count; stored
    // hashes are reused without rehashing.
    buckets_ = fresh;
    bucketCount_ = newCount;
    threshold_ = static_cast<std::int32_t>(static_cast<float>(newCount) * loadFactor_);
    for (std::int32_t i = 0; i < oldCount; ++i) {
        for (Entry* entry = old[i]; entry != nullptr;) {
            Entry* next = entry->next;
            const std::int32_t bucket = bucketOf(entry->hash);
            entry->next = buckets_[bucket];
            buckets_[bucket] = entry;
            entry = next;
        }
    }
    heapFree(old, heap_);
    return true;
}

OwnedItem PropertyMap::find(PropertyItem key) const {
    const Entry* entry = findEntry(key, hashKey(keyType_, key));
    if (entry == nullptr) return OwnedItem(valueType_, 0);
    // The copy goes onto the process heap, which the returned OwnedItem, with its null heap,
    // frees.
    return OwnedItem(valueType_, copyItem(nullptr, valueType_, entry->value));
}

std::intptr_t PropertyMap::findWord(PropertyItem key) const {
    if (valueType_ != PropertyItemType::Int32) return 0;
    const Entry* entry = findEntry(key, hashKey(keyType_, key));
    // A stored 0 and an absent key give the same result.
    return entry != nullptr ? entry->value : 0;
}

bool PropertyMap::contains(PropertyItem key) const { return findEntry(key, hashKey(keyType_, key)) != nullptr; }

bool PropertyMap::remove(PropertyItem key) {
    // Without buckets nothing is stored, and bucketOf would divide by zero.
    if (bucketCount_ == 0) return false;
    const std::int32_t hash = hashKey(keyType_, key);
    // link always addresses the pointer to the current entry (the bucket slot or the previous
    // entry's next), so unlinking takes one store.
    Entry** link = &buckets_[bucketOf(hash)];
    for (Entry* entry = *link; entry != nullptr; link = &entry->next, entry = entry->next) {
        if (entry->hash != hash || !keysEqual(keyType_, entry->key, key)) continue;
        *link = entry->next;
        --count_;
        freeItem(heap_, keyType_, entry->key);
        freeItem(heap_, valueType_, entry->value);
        heapFree(entry, heap_);
        return true;
    }
    return false;
}

int PropertyMap::copies(PropertyItem Entry::*item, PropertyItemType type, std::vector<OwnedItem>& out) const {
    std::vector<OwnedItem> list;
    // The list is built aside and then moved in, so out is replaced as a whole.
    list.reserve(static_cast<std::size_t>(count_));
    for (std::int32_t i = 0; i < bucketCount_; ++i) {
        for (const Entry* entry = buckets_[i]; entry != nullptr; entry = entry->next) {
            // A failed copy appears as a null item and does not stop the walk.
            list.emplace_back(type, copyItem(nullptr, type, entry->*item));
        }
    }
    out = std::move(list);
    return static_cast<int>(out.size());
}

int PropertyMap::values(std::vector<OwnedItem>& out) const { return copies(&Entry::value, valueType_, out); }

int PropertyMap::keys(std::vector<OwnedItem>& out) const { return copies(&Entry::key, keyType_, out); }

}  // namespace zorv
