/*
 * Keeps a chained hash table whose keys and values each have one of three kinds (32-bit integer,
 * text, byte array), fixed at creation. Each table lives in a private heap holding its header,
 * buckets, entries and copies of every key and value, so deletion is one HeapDestroy. Typed
 * HashItems become borrowed ItemViews, are stored as one word each (the integer itself or a heap
 * block), and come back out as new HashItem copies. HashTable is a counted handle to a block
 * holding the header; copies share one table.
 */
#include "foundation/store/hash_table.h"

#include <climits>
#include <cstring>
#include <utility>

#include "foundation/store/hash_table_block.h"
#include "foundation/system/unique_handle.h"

namespace zorv {
namespace {

// A byte-array copy on the table's heap: its length, then its bytes.
using StoredLength = std::size_t;

// Wrapping unsigned h * 31 + byte, read back as signed: "ab" gives 97 * 31 + 98 = 3105; empty
// input gives 0.
std::int32_t hashBytes(const std::uint8_t* data, std::size_t length) {
    std::uint32_t h = 0;
    for (std::size_t i = 0; i < length; ++i) h = h * 31u + data[i];
    return static_cast<std::int32_t>(h);
}

// An integer is its own hash, so this agrees with typedHash for the same item.
std::int32_t hashOfView(const ItemView& view) {
    return view.type == ValueTypeCode::Int32 ? view.integer : hashBytes(view.data, view.length);
}

bool viewsEqual(const ItemView& a, const ItemView& b) {
    switch (a.type) {
    case ValueTypeCode::Int32:
        return a.integer == b.integer;
    case ValueTypeCode::Text:
        // The table's text equality is the system's, as for every text it compares.
        return ::lstrcmpA(reinterpret_cast<const char*>(a.data), reinterpret_cast<const char*>(b.data)) == 0;
    case ValueTypeCode::ByteArray:
        // A zero length skips memcmp, whose pointers may then be null.
        return a.length == b.length && (a.length == 0 || std::memcmp(a.data, b.data, a.length) == 0);
    }
    return false;
}

// Clearing the sign bit keeps negative hashes in range; bucketCount must be above 0. A hash of -1
// becomes 2147483647, which with 11 buckets gives bucket 1.
std::int32_t bucketOf(std::int32_t hash, std::int32_t bucketCount) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(hash) & 0x7FFFFFFFu) %
                                     static_cast<std::uint32_t>(bucketCount));
}

// Growth starts once entryCount reaches this: 11 buckets at 0.75 give 8.25, cut to 8; large
// products stop at INT32_MAX.
std::int32_t thresholdFor(std::int32_t bucketCount, float loadFactor) {
    const double threshold = static_cast<double>(bucketCount) * loadFactor;
    return threshold >= static_cast<double>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(threshold);
}

// Null for a negative count or a byte size that would overflow; zeroed, so every chain starts
// empty.
HashEntry** newBuckets(HANDLE heap, std::int32_t count) {
    if (count < 0 || static_cast<std::size_t>(count) > SIZE_MAX / sizeof(HashEntry*)) return nullptr;
    return static_cast<HashEntry**>(heapAllocZeroed(static_cast<std::size_t>(count) * sizeof(HashEntry*), heap));
}

// The table's own copy of the item: the integer itself, or a block on the heap.
// False when the heap cannot supply the block.
bool storeCopy(HANDLE heap, const ItemView& view, std::uintptr_t& word) {
    // The word holds the integer's 32 unsigned bits; viewOfStored casts them back, so -1
    // round-trips.
    if (view.type == ValueTypeCode::Int32) {
        word = static_cast<std::uint32_t>(view.integer);
        return true;
    }
    const bool text = view.type == ValueTypeCode::Text;
    // Text keeps no length (strlen finds it on reading) but one extra byte for its NUL; a byte
    // array is prefixed with its length, so it may hold zeros.
    const std::size_t prefix = text ? 0 : sizeof(StoredLength);
    const std::size_t suffix = text ? 1 : 0;  // the text's NUL, already zero
    if (view.length > SIZE_MAX - prefix - suffix) return false;
    auto* block = static_cast<std::uint8_t*>(heapAllocZeroed(prefix + view.length + suffix, heap));
    if (block == nullptr) return false;
    if (!text) std::memcpy(block, &view.length, sizeof(StoredLength));
    // An empty item still gets a block (one NUL, or a zero length); copying is skipped since its
    // data may be null.
    if (view.length != 0) std::memcpy(block + prefix, view.data, view.length);
    word = reinterpret_cast<std::uintptr_t>(block);
    return true;
}

void freeCopy(HANDLE heap, ValueTypeCode type, std::uintptr_t word) {
    if (type != ValueTypeCode::Int32) heapFree(reinterpret_cast<void*>(word), heap);
}

void freeEntry(HashTableHeader* table, HashEntry* entry) {
    freeCopy(table->heap, table->keyType, entry->key);
    freeCopy(table->heap, table->valueType, entry->value);
    heapFree(entry, table->heap);
}

// The link that points at the entry matching the key (for unlinking), or null.
HashEntry** findLink(HashTableHeader* table, const ItemView& key) {
    if (table->bucketCount <= 0) return nullptr;
    const std::int32_t hash = hashOfView(key);
    // Walking link addresses lets remove overwrite the link to the match without a previous
    // pointer; the stored hash is compared first, so full comparisons run only on equal hashes.
    for (HashEntry** link = &table->buckets[bucketOf(hash, table->bucketCount)]; *link != nullptr;
         link = &(*link)->next) {
        if ((*link)->hash == hash && viewsEqual(viewOfStored((*link)->key, table->keyType), key)) return link;
    }
    return nullptr;
}

// Doubles the buckets (2n + 1) and relinks every chain, old buckets in index order and
// each chain from its head. When the heap cannot supply the array the table stays as
// it is: chains only get longer.
void grow(HashTableHeader* table) {
    const std::int32_t oldCount = table->bucketCount;
    // Stops once 2n + 1 would pass INT32_MAX.
    if (oldCount > (INT32_MAX - 1) / 2) return;
    const std::int32_t newCount = 2 * oldCount + 1;
    HashEntry** buckets = newBuckets(table->heap, newCount);
    if (buckets == nullptr) return;
    // Entries are moved, not copied, and their stored hash picks the new bucket, so nothing is
    // rehashed; pushing at each head reverses entries that share a new bucket.
    for (std::int32_t b = 0; b < oldCount; ++b) {
        for (HashEntry* entry = table->buckets[b]; entry != nullptr;) {
            HashEntry* next = entry->next;
            HashEntry*& head = buckets[bucketOf(entry->hash, newCount)];
            entry->next = head;
            head = entry;
            entry = next;
        }
    }
    heapFree(table->buckets, table->heap);
    table->buckets = buckets;
    table->bucketCount = newCount;
    // For example 11 buckets at 0.75 become 23 with threshold 17.
    table->threshold = thresholdFor(newCount, table->loadFactor);
}

int insert(HashTableHeader* table, const ItemView& key, const ItemView& value) {
    // Grows before adding, so a table made with 0 buckets (threshold 0) gets 1 bucket on its first
    // insert.
    if (table->entryCount >= table->threshold) grow(table);
    if (table->bucketCount <= 0) return -1;
    std::uintptr_t keyWord = 0;
    std::uintptr_t valueWord = 0;
    // Entry and both copies are made before linking, so on failure what was made is freed, the
    // table is unchanged and -1 returns.
    auto* entry = static_cast<HashEntry*>(heapAllocZeroed(sizeof(HashEntry), table->heap));
    const bool keyStored = entry != nullptr && storeCopy(table->heap, key, keyWord);
    if (!keyStored || !storeCopy(table->heap, value, valueWord)) {
        if (keyStored) freeCopy(table->heap, table->keyType, keyWord);
        heapFree(entry, table->heap);
        return -1;
    }
    const std::int32_t hash = hashOfView(key);
    // Added at the chain's head without looking for the key; hashTableSet looks first.
    HashEntry*& head = table->buckets[bucketOf(hash, table->bucketCount)];
    *entry = HashEntry{hash, keyWord, valueWord, head};
    head = entry;
    ++table->entryCount;
    return 0;
}

// Copies of every key (or value) in table order.
std::int32_t collectItems(const HashTableHeader* table, bool ofKeys, std::vector<HashItem>& list) {
    // Items are copied out, so the list outlives later changes to the table.
    const ValueTypeCode type = ofKeys ? table->keyType : table->valueType;
    list.clear();
    list.reserve(static_cast<std::size_t>(table->entryCount));
    forEachEntry(table, [&](const HashEntry& entry) {
        list.push_back(itemOfView(viewOfStored(ofKeys ? entry.key : entry.value, type)));
        return true;
    });
    return static_cast<std::int32_t>(list.size());
}

// What get answers for a missing key; it cannot be told from a stored empty value or 0, which
// containsKey can.
HashItem emptyValueOf(ValueTypeCode type) {
    switch (type) {
    case ValueTypeCode::Text:
        return std::string();
    case ValueTypeCode::ByteArray:
        return Bytes();
    case ValueTypeCode::Int32:
        break;
    }
    return std::int32_t{0};
}

std::intptr_t deleteTableSlot(void* record, const SlotValues&) {
    hashTableDelete(static_cast<HashTableBlock*>(static_cast<SlotRecord*>(record))->header);
    return 0;
}

constexpr SlotRoutine kTableBlockKind[] = {&deleteTableSlot};

}  // namespace

// Matches the stored hash for the same item: text is hashed up to its first NUL, as viewOfItem
// measures it with strlen.
std::int32_t typedHash(const HashItem& item) {
    if (const auto* integer = std::get_if<std::int32_t>(&item)) return *integer;
    if (const auto* text = std::get_if<std::string>(&item)) {
        return hashBytes(reinterpret_cast<const std::uint8_t*>(text->c_str()), std::strlen(text->c_str()));
    }
    if (const auto* bytes = std::get_if<Bytes>(&item)) return hashBytes(bytes->data(), bytes->size());
    return 0;
}

bool isValueTypeCode(std::int32_t code) {
    return code == static_cast<std::int32_t>(ValueTypeCode::Int32) ||
           code == static_cast<std::int32_t>(ValueTypeCode::Text) ||
           code == static_cast<std::int32_t>(ValueTypeCode::ByteArray);
}

// The view borrows the item's memory; nullopt when the item's kind is not the table's type, which
// set, get, containsKey and remove treat as failure or a miss.
std::optional<ItemView> viewOfItem(const HashItem& item, ValueTypeCode type) {
    switch (type) {
    case ValueTypeCode::Int32:
        if (const auto* integer = std::get_if<std::int32_t>(&item)) return ItemView{type, *integer, nullptr, 0};
        break;
    case ValueTypeCode::Text:
        if (const auto* text = std::get_if<std::string>(&item)) {
            const char* chars = text->c_str();
            return ItemView{type, 0, reinterpret_cast<const std::uint8_t*>(chars), std::strlen(chars)};
        }
        break;
    case ValueTypeCode::ByteArray:
        if (const auto* bytes = std::get_if<Bytes>(&item)) return ItemView{type, 0, bytes->data(), bytes->size()};
        break;
    }
    return std::nullopt;
}

// Reverses storeCopy: the integer from the word's low 32 bits, text measured by strlen, a byte
// array's length read from its prefix.
ItemView viewOfStored(std::uintptr_t word, ValueTypeCode type) {
    if (type == ValueTypeCode::Int32) {
        return ItemView{type, static_cast<std::int32_t>(static_cast<std::uint32_t>(word)), nullptr, 0};
    }
    const auto* block = reinterpret_cast<const std::uint8_t*>(word);
    if (type == ValueTypeCode::Text) {
        return ItemView{type, 0, block, std::strlen(reinterpret_cast<const char*>(block))};
    }
    StoredLength length;
    std::memcpy(&length, block, sizeof length);
    return ItemView{type, 0, block + sizeof(StoredLength), length};
}

HashItem itemOfView(const ItemView& view) {
    switch (view.type) {
    case ValueTypeCode::Text:
        return std::string(reinterpret_cast<const char*>(view.data), view.length);
    case ValueTypeCode::ByteArray:
        return Bytes(view.data, view.data + view.length);
    case ValueTypeCode::Int32:
        break;
    }
    return view.integer;
}

HashTableHeader* hashTableNew(ValueTypeCode keyType, ValueTypeCode valueType, std::int32_t bucketCount,
                              float loadFactor) {
    // The negated comparison also refuses a NaN load factor.
    if (bucketCount < 0 || !(static_cast<double>(loadFactor) > 1e-7)) return nullptr;
    // Until release hands the heap to the header, any failure destroys it with whatever was
    // already made on it, the header included.
    UniqueHeap heap(::HeapCreate(0, 0, 0));
    if (!heap) return nullptr;
    auto* table = static_cast<HashTableHeader*>(heapAllocZeroed(sizeof(HashTableHeader), heap.get()));
    HashEntry** buckets = table != nullptr ? newBuckets(heap.get(), bucketCount) : nullptr;
    if (buckets == nullptr) return nullptr;
    *table = HashTableHeader{heap.release(), buckets, bucketCount, 0, thresholdFor(bucketCount, loadFactor),
                             loadFactor, keyType, valueType};
    return table;
}

void hashTableDelete(HashTableHeader* table) {
    // Destroying the heap frees the header, buckets, entries and stored copies at once; the
    // pointer is dangling afterwards.
    if (table != nullptr) ::HeapDestroy(table->heap);
}

HashTableBlock* hashTableBlockNew(HashTableHeader* table) {
    if (table == nullptr) return nullptr;
    auto* block = makeCountedRecord<HashTableBlock>(nullptr, kTableBlockKind);
    // The block takes over the table, so when it cannot be made the table is deleted and the
    // caller has nothing to free.
    if (block == nullptr) {
        hashTableDelete(table);
        return nullptr;
    }
    block->header = table;
    return block;
}

// An existing key keeps its entry and stored key; the new value copy is made before the old is
// freed, so failure keeps the old value. Returns 1 for a replacement, else insert's 0 or -1.
int hashTableSet(HashTableHeader* table, const ItemView& key, const ItemView& value) {
    if (HashEntry** link = findLink(table, key)) {
        std::uintptr_t word = 0;
        if (!storeCopy(table->heap, value, word)) return -1;
        freeCopy(table->heap, table->valueType, (*link)->value);
        (*link)->value = word;
        return 1;
    }
    return insert(table, key, value);
}

// Copies share one table, so changes through either show in both.
HashTable::HashTable(const HashTable& other) : block_(other.block_) { CountedRecord::addRef(block_); }

HashTable::HashTable(HashTable&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}

// By-value argument serves copy and move; the old block leaves in other and is released with it.
HashTable& HashTable::operator=(HashTable other) noexcept {
    std::swap(block_, other.block_);
    return *this;
}

HashTable::~HashTable() { CountedRecord::release(block_); }

bool HashTable::create(ValueTypeCode keyType, ValueTypeCode valueType, std::int32_t bucketCount, float loadFactor) {
    if (!isValueTypeCode(static_cast<std::int32_t>(keyType))) return false;
    if (!isValueTypeCode(static_cast<std::int32_t>(valueType))) return false;
    HashTableHeader* table = hashTableNew(keyType, valueType, bucketCount, loadFactor);
    return table != nullptr && adopt(table);
}

void HashTable::close() { *this = HashTable(); }

std::int32_t HashTable::count() const { return block_ != nullptr ? block_->header->entryCount : 0; }

std::int32_t HashTable::bucketCount() const { return block_ != nullptr ? block_->header->bucketCount : 0; }

ValueTypeCode HashTable::keyType() const { return block_ != nullptr ? block_->header->keyType : ValueTypeCode::Int32; }

ValueTypeCode HashTable::valueType() const {
    return block_ != nullptr ? block_->header->valueType : ValueTypeCode::Int32;
}

int HashTable::set(const HashItem& key, const HashItem& value) {
    if (block_ == nullptr) return -1;
    HashTableHeader* table = block_->header;
    const auto keyView = viewOfItem(key, table->keyType);
    const auto valueView = viewOfItem(value, table->valueType);
    if (!keyView || !valueView) return -1;
    return hashTableSet(table, *keyView, *valueView);
}

HashItem HashTable::get(const HashItem& key) const {
    if (block_ == nullptr) return {};
    HashTableHeader* table = block_->header;
    const auto keyView = viewOfItem(key, table->keyType);
    HashEntry** link = keyView ? findLink(table, *keyView) : nullptr;
    if (link == nullptr) return emptyValueOf(table->valueType);
    return itemOfView(viewOfStored((*link)->value, table->valueType));
}

bool HashTable::containsKey(const HashItem& key) const {
    if (block_ == nullptr) return false;
    const auto keyView = viewOfItem(key, block_->header->keyType);
    return keyView && findLink(block_->header, *keyView) != nullptr;
}

// Values are not hashed, so every entry may be compared; the callback answers false after a match
// so the walk can end there.
bool HashTable::containsValue(const HashItem& value) const {
    if (block_ == nullptr) return false;
    const HashTableHeader* table = block_->header;
    const auto valueView = viewOfItem(value, table->valueType);
    if (!valueView) return false;
    bool found = false;
    forEachEntry(table, [&](const HashEntry& entry) {
        found = viewsEqual(viewOfStored(entry.value, table->valueType), *valueView);
        return !found;
    });
    return found;
}

int HashTable::remove(const HashItem& key) {
    if (block_ == nullptr) return 0;
    HashTableHeader* table = block_->header;
    const auto keyView = viewOfItem(key, table->keyType);
    HashEntry** link = keyView ? findLink(table, *keyView) : nullptr;
    if (link == nullptr) return 0;
    // Unlinking before freeing keeps the chain whole; the bucket array never shrinks.
    HashEntry* entry = *link;
    *link = entry->next;
    --table->entryCount;
    freeEntry(table, entry);
    return 1;
}

std::int32_t HashTable::keys(std::vector<HashItem>& list) const {
    return block_ != nullptr ? collectItems(block_->header, true, list) : 0;
}

std::int32_t HashTable::values(std::vector<HashItem>& list) const {
    return block_ != nullptr ? collectItems(block_->header, false, list) : 0;
}

void HashTable::clear() {
    if (block_ == nullptr) return;
    HashTableHeader* table = block_->header;
    for (std::int32_t b = 0; b < table->bucketCount; ++b) {
        for (HashEntry* entry = std::exchange(table->buckets[b], nullptr); entry != nullptr;) {
            HashEntry* next = entry->next;
            freeEntry(table, entry);
            entry = next;
        }
    }
    table->entryCount = 0;
}

}  // namespace zorv
