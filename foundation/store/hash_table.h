// A chained hash table with typed keys and values (one type for all keys, one for
// all values), kept on a private heap of its own so that dropping the table frees
// everything in it at once, and its flat binary image. The memory cache of the
// icons served to the pages is such a table, saved to disk as its image.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv {

// The type of a table's keys or values; the numbers are those of the image.
enum class ValueTypeCode : std::int32_t { Int32 = 3, Text = 10, ByteArray = 11 };

// A key or a value in its type's form. Texts are code page 936 and end at their
// first NUL, as the table and its image keep them. std::monostate is "no value".
using HashItem = std::variant<std::monostate, std::int32_t, std::string, Bytes>;

// The item's typed hash: an integer is itself; a text or byte array is h = h * 31 + b
// over its bytes, wrapping in 32 bits; no value hashes to 0.
std::int32_t typedHash(const HashItem& item);

struct HashTableBlock;
struct HashTableHeader;

// A handle onto a shared table: copies hold the same table, the last holder to let
// go frees it. Without a table every operation gives its neutral answer. A key or
// value of another type than the table's is refused like a missing one.
class HashTable {
public:
    static constexpr std::int32_t kDefaultBucketCount = 11;
    static constexpr float kDefaultLoadFactor = 0.75f;

    HashTable() = default;
    HashTable(const HashTable& other);
    HashTable(HashTable&& other) noexcept;
    HashTable& operator=(HashTable other) noexcept;
    ~HashTable();

    // Replaces the held table by a new empty one. False, keeping the old table, for a
    // negative bucket count, a load factor not above 1e-7, a type code that is none of
    // the three, or a heap that cannot be had.
    bool create(ValueTypeCode keyType, ValueTypeCode valueType,
                std::int32_t bucketCount = kDefaultBucketCount, float loadFactor = kDefaultLoadFactor);
    // Replaces the held table by the one the image describes (n + 11 buckets for n
    // entries). False, keeping the old table, for bytes that are no whole image.
    bool loadImage(ByteView image);
    // The table's image (see hash_table_image_format.h); empty without a table.
    Bytes toImage() const;
    // The same as files (the cache's "cache\MemoryCache.dat"), written and read through a
    // small buffer so that the image is never held whole beside the table. Saving
    // without a table writes an empty file; false when the file cannot be written.
    // Loading answers as loadImage does for the file's bytes; false for a missing file.
    bool saveImageFile(const std::wstring& path) const;
    bool loadImageFile(const std::wstring& path);
    // Lets go of the table; the object then holds none.
    void close();

    // True while a table is held.
    bool holdsTable() const { return block_ != nullptr; }
    std::int32_t count() const;
    std::int32_t bucketCount() const;
    // The key and value types; Int32 without a table.
    ValueTypeCode keyType() const;
    ValueTypeCode valueType() const;

    // 1 when the key was present and its value replaced (the old copy is freed), 0
    // when a new entry was made, -1 without a table, for an item of the wrong type
    // or when the table's heap cannot hold the copies.
    int set(const HashItem& key, const HashItem& value);
    // A copy of the value stored for the key; the value type's empty value (0, "" or
    // no bytes) for an absent key; no value without a table.
    HashItem get(const HashItem& key) const;
    bool containsKey(const HashItem& key) const;
    // True when some entry's value equals this one.
    bool containsValue(const HashItem& value) const;
    // 1 when the key was removed, 0 when absent or without a table.
    int remove(const HashItem& key);
    // Replaces the list by copies of all keys (values) in table order, bucket 0 upward
    // and each chain from its head, and gives their number; 0 and the list untouched
    // without a table.
    std::int32_t keys(std::vector<HashItem>& list) const;
    std::int32_t values(std::vector<HashItem>& list) const;
    // Removes every entry; the bucket count stays.
    void clear();

private:
    explicit HashTable(HashTableBlock* adopted) : block_(adopted) {}
    // Holds the new table in place of the old one; false (the table freed) when no
    // block can be made for it.
    bool adopt(HashTableHeader* table);

    HashTableBlock* block_ = nullptr;
};

}  // namespace zorv
