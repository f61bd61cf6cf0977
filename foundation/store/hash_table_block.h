// Inside the hash table: the table's records on its private heap and the typed
// item operations that the table and its image share. Not for other components.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

#include "foundation/store/hash_table.h"
#include "foundation/text/counted_record.h"

namespace zorv {

// One chain link. Key and value words hold the integer or the address of the copy.
struct HashEntry {
    std::int32_t hash;
    std::uintptr_t key;
    std::uintptr_t value;
    HashEntry* next;
};

// The first block on the table's private heap; everything else of the table
// (buckets, entries, copies) is allocated from the same heap.
struct HashTableHeader {
    HANDLE heap;
    HashEntry** buckets;
    std::int32_t bucketCount;
    std::int32_t entryCount;
    std::int32_t threshold;
    float loadFactor;
    ValueTypeCode keyType;
    ValueTypeCode valueType;
};

// The counted block that the HashTable handles share; its clean-up destroys the heap.
struct HashTableBlock : CountedRecord {
    HashTableHeader* header;
};

// A key or value seen in place: in the caller's item, in the table or in an image.
// A text is NUL-terminated at data + length.
struct ItemView {
    ValueTypeCode type = ValueTypeCode::Int32;
    std::int32_t integer = 0;
    const std::uint8_t* data = nullptr;
    std::size_t length = 0;
};

bool isValueTypeCode(std::int32_t code);

// The view of a caller's item for a table of that type; none for another type.
std::optional<ItemView> viewOfItem(const HashItem& item, ValueTypeCode type);
// The view of a word stored in an entry.
ItemView viewOfStored(std::uintptr_t word, ValueTypeCode type);
// A caller's copy of a viewed item.
HashItem itemOfView(const ItemView& view);

// A new table on a new private heap; null for a negative bucket count, a load factor
// not above 1e-7 or a heap that refuses.
HashTableHeader* hashTableNew(ValueTypeCode keyType, ValueTypeCode valueType, std::int32_t bucketCount,
                              float loadFactor);
// Destroys the table's heap and with it the whole table; null is ignored.
void hashTableDelete(HashTableHeader* table);
// A counted block holding the table (count 1); null, with the table deleted, on failure.
HashTableBlock* hashTableBlockNew(HashTableHeader* table);
// Inserts or replaces as HashTable::set does: 1 replaced, 0 inserted, -1 out of memory.
int hashTableSet(HashTableHeader* table, const ItemView& key, const ItemView& value);

// Calls visit(entry) for every entry in table order (bucket 0 upward, each chain from
// its head) until it answers false.
template <typename Visit>
void forEachEntry(const HashTableHeader* table, Visit visit) {
    for (std::int32_t b = 0; b < table->bucketCount; ++b) {
        for (const HashEntry* entry = table->buckets[b]; entry != nullptr; entry = entry->next) {
            if (!visit(*entry)) return;
        }
    }
}

}  // namespace zorv
