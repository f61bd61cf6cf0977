// The table's image in memory; the format is in hash_table_image_format.h. The
// launcher keeps the memory cache on disk this way.
#include <optional>

#include "foundation/store/hash_table.h"
#include "foundation/store/hash_table_block.h"
#include "foundation/store/hash_table_image_format.h"

namespace zorv {
namespace {

using namespace image_format;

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

// Checks the header and every field against the image's size, before anything is
// allocated for it.
std::optional<ImageShape> checkImage(ByteView image) {
    const std::optional<ImageShape> shape = checkHeader(image, image.size());
    if (!shape) return std::nullopt;
    const std::size_t textEnd = textLimit(image);
    for (std::int32_t m = 0; m < shape->count; ++m) {
        if (!fieldFits(image, fieldOffset(m), shape->keyType, textEnd)) return std::nullopt;
        if (!fieldFits(image, fieldOffset(m) + 4, shape->valueType, textEnd)) return std::nullopt;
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
    const std::uint64_t size = imageSize(table);
    if (size > kLargestImage) return {};
    Bytes image;
    image.reserve(static_cast<std::size_t>(size));
    emitImage(table, [&](const void* data, std::size_t count) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        image.insert(image.end(), bytes, bytes + count);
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
        // A key that repeats an earlier one replaces its value, as a later set would.
        if (hashTableSet(table, viewOfField(image, fieldOffset(m), shape->keyType),
                         viewOfField(image, fieldOffset(m) + 4, shape->valueType)) < 0) {
            hashTableDelete(table);
            return false;
        }
    }
    return adopt(table);
}

bool HashTable::adopt(HashTableHeader* table) {
    HashTableBlock* block = hashTableBlockNew(table);
    if (block == nullptr) return false;
    *this = HashTable(block);
    return true;
}

}  // namespace zorv
