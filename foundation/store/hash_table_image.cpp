// The table's flat image, little-endian, offsets from the image's start:
//   0 "hash" | 4 key type | 8 value type | 12 n | 16 n x (key field, value field)
// then the data items. A field of an integer type holds the integer; of a text or
// byte-array type, the offset of its item: a text is its bytes and one NUL, a byte
// array int32 1, int32 length, its bytes. Items follow one another without gaps in
// the order of their fields. The launcher keeps the memory cache on disk this way.
#include <climits>
#include <cstring>
#include <optional>

#include "foundation/store/hash_table.h"
#include "foundation/store/hash_table_block.h"

namespace zorv {
namespace {

constexpr char kTag[4] = {'h', 'a', 's', 'h'};
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kFieldPairSize = 8;
constexpr std::size_t kBytesItemHeader = 8;  // int32 1, int32 length
// Fields hold offsets as 32-bit words; larger images cannot be addressed.
constexpr std::uint64_t kLargestImage = INT32_MAX;

std::uint64_t itemSize(const ItemView& view) {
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

// Writes the field at `field` and the item (if any) at `data`, which moves past it.
void writeItem(Bytes& image, std::size_t field, const ItemView& view, std::size_t& data) {
    if (view.type == ValueTypeCode::Int32) {
        writeInt32At(image.data(), static_cast<std::ptrdiff_t>(field), view.integer);
        return;
    }
    writeInt32At(image.data(), static_cast<std::ptrdiff_t>(field), static_cast<std::int32_t>(data));
    std::size_t bytes = data;
    if (view.type == ValueTypeCode::ByteArray) {
        writeInt32At(image.data(), static_cast<std::ptrdiff_t>(data), 1);
        writeInt32At(image.data(), static_cast<std::ptrdiff_t>(data + 4), static_cast<std::int32_t>(view.length));
        bytes += kBytesItemHeader;
    }
    if (view.length != 0) std::memcpy(image.data() + bytes, view.data, view.length);
    data += static_cast<std::size_t>(itemSize(view));  // a text's NUL is the zero already there
}

// What the header says, once the whole image is known to fit its size.
struct ImageShape {
    ValueTypeCode keyType;
    ValueTypeCode valueType;
    std::int32_t count;
};

std::int32_t wordAt(ByteView image, std::size_t offset) {
    return readInt32At(image.data(), static_cast<std::ptrdiff_t>(offset));
}

// One past the image's last NUL byte (0 when it has none): a text that starts before
// this position ends inside the image.
std::size_t textLimit(ByteView image) {
    std::size_t end = image.size();
    while (end > 0 && image[end - 1] != 0) --end;
    return end;
}

// True when the field of this type names an item that lies wholly inside the image.
bool fieldFits(ByteView image, std::size_t field, ValueTypeCode type, std::size_t textEnd) {
    if (type == ValueTypeCode::Int32) return true;
    const std::uint64_t offset = static_cast<std::uint32_t>(wordAt(image, field));
    if (type == ValueTypeCode::Text) return offset < textEnd;
    if (offset + kBytesItemHeader > image.size()) return false;
    const std::int32_t length = wordAt(image, static_cast<std::size_t>(offset) + 4);
    return length >= 0 && offset + kBytesItemHeader + static_cast<std::uint64_t>(length) <= image.size();
}

// Checks the tag, the type codes, the count and every field against the image's size,
// before anything is allocated for it.
std::optional<ImageShape> checkImage(ByteView image) {
    if (image.size() < kHeaderSize || std::memcmp(image.data(), kTag, sizeof kTag) != 0) return std::nullopt;
    const std::int32_t keyType = wordAt(image, 4);
    const std::int32_t valueType = wordAt(image, 8);
    const std::int32_t count = wordAt(image, 12);
    if (!isValueTypeCode(keyType) || !isValueTypeCode(valueType)) return std::nullopt;
    if (count < 0 || count > INT32_MAX - HashTable::kDefaultBucketCount) return std::nullopt;
    if (kHeaderSize + kFieldPairSize * static_cast<std::uint64_t>(count) > image.size()) return std::nullopt;
    const ImageShape shape{static_cast<ValueTypeCode>(keyType), static_cast<ValueTypeCode>(valueType), count};
    const std::size_t textEnd = textLimit(image);
    for (std::int32_t m = 0; m < count; ++m) {
        const std::size_t field = kHeaderSize + kFieldPairSize * static_cast<std::size_t>(m);
        if (!fieldFits(image, field, shape.keyType, textEnd)) return std::nullopt;
        if (!fieldFits(image, field + 4, shape.valueType, textEnd)) return std::nullopt;
    }
    return shape;
}

// The item that a checked field names.
ItemView viewOfField(ByteView image, std::size_t field, ValueTypeCode type) {
    const std::int32_t word = wordAt(image, field);
    if (type == ValueTypeCode::Int32) return ItemView{type, word, nullptr, 0};
    const std::size_t offset = static_cast<std::uint32_t>(word);
    if (type == ValueTypeCode::Text) {
        const std::uint8_t* text = image.data() + offset;
        const void* nul = std::memchr(text, 0, image.size() - offset);
        return ItemView{type, 0, text, static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - text)};
    }
    const auto length = static_cast<std::size_t>(wordAt(image, offset + 4));
    return ItemView{type, 0, image.data() + offset + kBytesItemHeader, length};
}

}  // namespace

Bytes HashTable::toImage() const {
    if (block_ == nullptr) return {};
    const HashTableHeader* table = block_->header;
    std::uint64_t size = kHeaderSize + kFieldPairSize * static_cast<std::uint64_t>(table->entryCount);
    forEachEntry(table, [&](const HashEntry& entry) {
        size += itemSize(viewOfStored(entry.key, table->keyType));
        size += itemSize(viewOfStored(entry.value, table->valueType));
        return true;
    });
    if (size > kLargestImage) return {};

    Bytes image(static_cast<std::size_t>(size));
    std::memcpy(image.data(), kTag, sizeof kTag);
    writeInt32At(image.data(), 4, static_cast<std::int32_t>(table->keyType));
    writeInt32At(image.data(), 8, static_cast<std::int32_t>(table->valueType));
    writeInt32At(image.data(), 12, table->entryCount);
    std::size_t field = kHeaderSize;
    std::size_t data = kHeaderSize + kFieldPairSize * static_cast<std::size_t>(table->entryCount);
    forEachEntry(table, [&](const HashEntry& entry) {
        writeItem(image, field, viewOfStored(entry.key, table->keyType), data);
        writeItem(image, field + 4, viewOfStored(entry.value, table->valueType), data);
        field += kFieldPairSize;
        return true;
    });
    return image;
}

bool HashTable::loadImage(ByteView image) {
    const std::optional<ImageShape> shape = checkImage(image);
    if (!shape) return false;
    HashTableHeader* table =
        hashTableNew(shape->keyType, shape->valueType, shape->count + kDefaultBucketCount, kDefaultLoadFactor);
    if (table == nullptr) return false;
    for (std::int32_t m = 0; m < shape->count; ++m) {
        const std::size_t field = kHeaderSize + kFieldPairSize * static_cast<std::size_t>(m);
        // A key that repeats an earlier one replaces its value, as a later set would.
        if (hashTableSet(table, viewOfField(image, field, shape->keyType),
                         viewOfField(image, field + 4, shape->valueType)) < 0) {
            hashTableDelete(table);
            return false;
        }
    }
    HashTableBlock* block = hashTableBlockNew(table);
    if (block == nullptr) return false;
    *this = HashTable(block);
    return true;
}

}  // namespace zorv
