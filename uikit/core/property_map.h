// The kit's name-to-value map: a window keeps all its state and its event handlers
// in one, and the window registry is one too. Keys and values are items of one of
// five types; the map always holds its own copies of them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv {

// Item type codes, shared by the maps and the kit's lists. The scoped enumerator
// Bytes cannot be confused with the Bytes array type, which GCC's -Wshadow flags anyway.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class PropertyItemType : std::int32_t {
    Int32 = 3,        // the pointer-sized value itself (a number, a handle, an address)
    Text = 10,        // the address of a NUL-terminated 8-bit text
    Bytes = 11,       // the address of a byte block (below)
    Block = 20,       // the address of a byte block; hashed as 0
    Utf16Bytes = 21,  // the address of a byte block holding UTF-16 text, compared without case
};
#pragma GCC diagnostic pop

// One item: the value itself for Int32, otherwise the address of the item (0 is the
// null item, which is never released and equals only another null item; the empty
// text counts as the null text). Byte-carrying items (Bytes, Block, Utf16Bytes) all
// point at a byte block: a 32-bit length L followed by L bytes.
using PropertyItem = std::intptr_t;

// One item copy that its owner releases by its type (the caller's share of find,
// keys, values and the lists' arrays).
class OwnedItem {
public:
    OwnedItem() = default;
    OwnedItem(PropertyItemType type, PropertyItem item, HANDLE heap = nullptr) : type_(type), item_(item), heap_(heap) {}
    OwnedItem(const OwnedItem&) = delete;
    OwnedItem& operator=(const OwnedItem&) = delete;
    OwnedItem(OwnedItem&& other) noexcept
        : type_(other.type_), item_(std::exchange(other.item_, 0)), heap_(other.heap_) {}
    OwnedItem& operator=(OwnedItem&& other) noexcept;
    ~OwnedItem();

    // A copy of the text (the null item for "").
    static OwnedItem text(std::string_view text);
    // A byte block of the given type holding the bytes.
    static OwnedItem bytes(ByteView bytes, PropertyItemType type = PropertyItemType::Bytes);
    // A Utf16Bytes block holding the text's units and one zero unit.
    static OwnedItem wide(std::wstring_view text);
    static OwnedItem int32(std::intptr_t value) { return OwnedItem(PropertyItemType::Int32, value); }

    PropertyItem get() const { return item_; }
    PropertyItemType type() const { return type_; }
    // Gives the item up without releasing it.
    PropertyItem release() { return std::exchange(item_, 0); }

    // The text of a Text item; "" for any other.
    std::string_view asText() const;
    // The bytes of a byte-carrying item; empty for any other.
    ByteView asBytes() const;
    // The UTF-16 text of a Utf16Bytes item, up to its first zero unit.
    std::wstring asWide() const;

private:
    PropertyItemType type_ = PropertyItemType::Int32;
    PropertyItem item_ = 0;
    HANDLE heap_ = nullptr;
};

// The bytes of a byte block item; empty for the null item.
ByteView byteBlockView(PropertyItem item);

class PropertyMap {
public:
    static constexpr std::int32_t kDefaultBucketCount = 11;
    static constexpr float kDefaultLoadFactor = 0.75f;

    // A new empty map on the process heap; null when the bucket count is negative, the
    // load factor is not above 0.0000001 or memory runs out.
    static PropertyMap* create(PropertyItemType keyType, PropertyItemType valueType,
                               std::int32_t bucketCount = kDefaultBucketCount, float loadFactor = kDefaultLoadFactor);
    // Releases every key and value copy, every entry and the map itself; null is ignored.
    static void destroy(PropertyMap* map);

    // Stores a copy of the value under (a copy of) the key: 1 when the key was present
    // and its value was replaced, 0 when a new entry was added, -1 when out of memory.
    int put(PropertyItem key, PropertyItem value);
    // A copy of the value that the caller owns; the null item when the key is absent.
    OwnedItem find(PropertyItem key) const;
    // The stored value word itself, for maps of Int32 values (no copy); 0 when the key
    // is absent or the values are of another type.
    std::intptr_t findWord(PropertyItem key) const;
    // Whether the key is present.
    bool contains(PropertyItem key) const;
    // Removes the key and releases its copies; true when there was one.
    bool remove(PropertyItem key);
    // Copies of every value (or key) into `out`, bucket by bucket from the first, each
    // chain from its head; gives their number.
    int values(std::vector<OwnedItem>& out) const;
    int keys(std::vector<OwnedItem>& out) const;

    std::int32_t count() const { return count_; }
    std::int32_t bucketCount() const { return bucketCount_; }
    std::int32_t threshold() const { return threshold_; }
    PropertyItemType keyType() const { return keyType_; }
    PropertyItemType valueType() const { return valueType_; }

    // The item operations of the five types.
    // The key's 32-bit hash: the value for Int32, 0 for Block, else h = h * 31 + b over
    // the hashed bytes (Utf16Bytes hashes its case-folded units, so that keys equal
    // without case hash alike).
    static std::int32_t hashKey(PropertyItemType type, PropertyItem key);
    // The type's equality.
    static bool keysEqual(PropertyItemType type, PropertyItem a, PropertyItem b);
    // A copy of the item on the heap (the process heap when null); 0 for the null item
    // or when out of memory. For Block with a size the item is the address of that many
    // raw bytes; without one the block's own length is copied.
    static PropertyItem copyItem(HANDLE heap, PropertyItemType type, PropertyItem item,
                                 std::optional<std::int32_t> size = std::nullopt);
    // Whether the item is the null item: 0 (the value 0 for Int32), or the empty text.
    static bool isNullItem(PropertyItemType type, PropertyItem item);
    // Releases a copy made by copyItem on the same heap; the null item is left alone.
    static void freeItem(HANDLE heap, PropertyItemType type, PropertyItem item);

private:
    struct Entry {
        std::int32_t hash;
        PropertyItem key;
        PropertyItem value;
        Entry* next;
    };

    PropertyMap() = default;
    std::int32_t bucketOf(std::int32_t hash) const;
    Entry* findEntry(PropertyItem key, std::int32_t hash) const;
    // Doubles the buckets plus one and moves every entry over; false when out of memory.
    bool grow();
    // Copies of one field of every entry, bucket by bucket, each chain from its head.
    int copies(PropertyItem Entry::*item, PropertyItemType type, std::vector<OwnedItem>& out) const;

    HANDLE heap_ = nullptr;
    Entry** buckets_ = nullptr;
    std::int32_t bucketCount_ = 0;
    std::int32_t count_ = 0;
    std::int32_t threshold_ = 0;
    float loadFactor_ = kDefaultLoadFactor;
    PropertyItemType keyType_ = PropertyItemType::Int32;
    PropertyItemType valueType_ = PropertyItemType::Int32;
};

// An 8-bit text as an item for lookups (no copy is made): the text's address, or the
// null item for "".
inline PropertyItem textItem(const char* text) {
    return (text == nullptr || *text == '\0') ? 0 : reinterpret_cast<PropertyItem>(text);
}

}  // namespace zorv
