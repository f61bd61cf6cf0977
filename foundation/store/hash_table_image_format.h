// Inside the hash table: the image format, shared by the in-memory image
// (hash_table_image.cpp) and the image file (hash_table_image_file.cpp).
//
//   0 "hash" | 4 key type | 8 value type | 12 n | 16 n x (key field, value field)
// then the data items, little-endian, offsets from the image's start. A field of an
// integer type holds the integer; of a text or byte-array type, the offset of its item:
// a text is its bytes and one NUL, a byte array int32 1, int32 length, its bytes.
// Items follow one another without gaps in the order of their fields.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>

#include "foundation/store/hash_table_block.h"

namespace zorv::image_format {

inline constexpr char kTag[4] = {'h', 'a', 's', 'h'};
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kFieldPairSize = 8;
inline constexpr std::size_t kBytesItemHeader = 8;  // int32 1, int32 length
// Fields hold offsets as 32-bit words; larger images cannot be addressed.
inline constexpr std::uint64_t kLargestImage = INT32_MAX;

// What a header says, once its count is known to fit the image's size.
struct ImageShape {
    ValueTypeCode keyType;
    ValueTypeCode valueType;
    std::int32_t count;
};

inline std::int32_t wordAt(ByteView bytes, std::size_t offset) {
    return readInt32At(bytes.data(), static_cast<std::ptrdiff_t>(offset));
}

inline std::size_t fieldOffset(std::int32_t entry) {
    return kHeaderSize + kFieldPairSize * static_cast<std::size_t>(entry);
}

// The shape of the 16 header bytes of an image of `imageSize` bytes; none for a
// wrong tag, an unknown type code or a count whose fields do not fit the size.
inline std::optional<ImageShape> checkHeader(ByteView header, std::uint64_t imageSize) {
    if (header.size() < kHeaderSize || std::memcmp(header.data(), kTag, sizeof kTag) != 0) return std::nullopt;
    const std::int32_t keyType = wordAt(header, 4);
    const std::int32_t valueType = wordAt(header, 8);
    const std::int32_t count = wordAt(header, 12);
    if (!isValueTypeCode(keyType) || !isValueTypeCode(valueType)) return std::nullopt;
    if (count < 0 || count > INT32_MAX - HashTable::kDefaultBucketCount) return std::nullopt;
    if (kHeaderSize + kFieldPairSize * static_cast<std::uint64_t>(count) > imageSize) return std::nullopt;
    return ImageShape{static_cast<ValueTypeCode>(keyType), static_cast<ValueTypeCode>(valueType), count};
}

inline std::uint64_t itemSize(const ItemView& view) {
    switch (view.type) {
    case ValueTypeCode::Text:
        return view.length + 1;
    case ValueTypeCode::ByteArray:
        return view.length + kBytesItemHeader;
    case ValueTypeCode::Int32:
        break;
    }
    return 0;
}

// The image's size in bytes.
inline std::uint64_t imageSize(const HashTableHeader* table) {
    std::uint64_t size = kHeaderSize + kFieldPairSize * static_cast<std::uint64_t>(table->entryCount);
    forEachEntry(table, [&](const HashEntry& entry) {
        size += itemSize(viewOfStored(entry.key, table->keyType));
        size += itemSize(viewOfStored(entry.value, table->valueType));
        return true;
    });
    return size;
}

// Hands the whole image to put(data, size), front to back, without holding it: the
// header, every field, then every item. The table's image must fit kLargestImage.
template <typename Put>
void emitImage(const HashTableHeader* table, Put&& put) {
    auto putWord = [&](std::int32_t word) { put(&word, sizeof word); };
    put(kTag, sizeof kTag);
    putWord(static_cast<std::int32_t>(table->keyType));
    putWord(static_cast<std::int32_t>(table->valueType));
    putWord(table->entryCount);
    std::uint64_t data = kHeaderSize + kFieldPairSize * static_cast<std::uint64_t>(table->entryCount);
    auto putField = [&](const ItemView& view) {
        putWord(view.type == ValueTypeCode::Int32 ? view.integer : static_cast<std::int32_t>(data));
        data += itemSize(view);
    };
    auto putItem = [&](const ItemView& view) {
        if (view.type == ValueTypeCode::Int32) return;
        if (view.type == ValueTypeCode::ByteArray) {
            putWord(1);
            putWord(static_cast<std::int32_t>(view.length));
        }
        if (view.length != 0) put(view.data, view.length);
        if (view.type == ValueTypeCode::Text) put("", 1);
    };
    auto everyItem = [&](auto&& each) {
        forEachEntry(table, [&](const HashEntry& entry) {
            each(viewOfStored(entry.key, table->keyType));
            each(viewOfStored(entry.value, table->valueType));
            return true;
        });
    };
    everyItem(putField);
    everyItem(putItem);
}

}  // namespace zorv::image_format
