// The table's image as a file, written and read in order through a small buffer, so
// that a large cache is never held twice in memory (once as the table, once as the
// image). The bytes are those of toImage; reading them accepts what loadImage accepts.
#include "foundation/store/hash_table.h"
#include "foundation/store/hash_table_block.h"
#include "foundation/store/hash_table_image_format.h"
#include "foundation/system/file_stream.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

using namespace image_format;

enum class Streamed { Loaded, Refused, NotInOrder };

// True when a field of this type names an item that starts inside a file of `size` bytes.
bool fieldStartsInside(std::int32_t word, ValueTypeCode type, std::uint64_t size) {
    const std::uint64_t offset = static_cast<std::uint32_t>(word);
    if (type == ValueTypeCode::Text) return offset < size;
    return type == ValueTypeCode::Int32 || offset + kBytesItemHeader <= size;
}

// Reads the item that a field names, which must be the next one in the stream, into
// the buffer (a text with its NUL) and views it there.
Streamed readItem(FileReadStream& in, std::int32_t word, ValueTypeCode type, Bytes& buffer, ItemView& view) {
    if (type == ValueTypeCode::Int32) {
        view = ItemView{type, word, nullptr, 0};
        return Streamed::Loaded;
    }
    if (static_cast<std::uint32_t>(word) != in.position()) return Streamed::NotInOrder;
    if (type == ValueTypeCode::Text) {
        if (!in.readUntil(0, buffer)) return Streamed::Refused;
        const std::size_t length = buffer.size();
        buffer.push_back(0);
        view = ItemView{type, 0, buffer.data(), length};
        return Streamed::Loaded;
    }
    std::uint8_t header[kBytesItemHeader];
    if (!in.read(header, sizeof header)) return Streamed::Refused;
    const std::int32_t length = wordAt(header, 4);
    if (length < 0 || in.position() + static_cast<std::uint64_t>(length) > in.size()) return Streamed::Refused;
    buffer.resize(static_cast<std::size_t>(length));
    if (length != 0 && !in.read(buffer.data(), buffer.size())) return Streamed::Refused;
    view = ItemView{type, 0, buffer.data(), buffer.size()};
    return Streamed::Loaded;
}

// Builds a table from an image whose items come in the order of their fields, as
// toImage writes them. The count and the fields are checked against the file's size
// before anything is allocated for the table.
Streamed streamImage(FileReadStream& in, HashTableHeader*& result) {
    std::uint8_t header[kHeaderSize];
    if (!in.read(header, sizeof header)) return Streamed::Refused;
    const std::optional<ImageShape> shape = checkHeader(header, in.size());
    if (!shape) return Streamed::Refused;
    Bytes fields(kFieldPairSize * static_cast<std::size_t>(shape->count));
    if (!in.read(fields.data(), fields.size())) return Streamed::Refused;
    for (std::int32_t m = 0; m < shape->count; ++m) {
        if (!fieldStartsInside(wordAt(fields, 8u * m), shape->keyType, in.size()) ||
            !fieldStartsInside(wordAt(fields, 8u * m + 4), shape->valueType, in.size())) {
            return Streamed::Refused;
        }
    }
    HashTableHeader* table =
        hashTableNew(shape->keyType, shape->valueType, shape->count + HashTable::kDefaultBucketCount,
                     HashTable::kDefaultLoadFactor);
    if (table == nullptr) return Streamed::Refused;
    Bytes keyBuffer;
    Bytes valueBuffer;
    for (std::int32_t m = 0; m < shape->count; ++m) {
        ItemView key;
        ItemView value;
        Streamed outcome = readItem(in, wordAt(fields, 8u * m), shape->keyType, keyBuffer, key);
        if (outcome == Streamed::Loaded) {
            outcome = readItem(in, wordAt(fields, 8u * m + 4), shape->valueType, valueBuffer, value);
        }
        if (outcome == Streamed::Loaded && hashTableSet(table, key, value) < 0) outcome = Streamed::Refused;
        if (outcome != Streamed::Loaded) {
            hashTableDelete(table);
            return outcome;
        }
    }
    result = table;
    return Streamed::Loaded;
}

}  // namespace

bool HashTable::saveImageFile(const std::wstring& path) const {
    const bool fits = block_ == nullptr || imageSize(block_->header) <= kLargestImage;
    FileWriteStream out(path);
    if (block_ != nullptr && fits) {
        emitImage(block_->header, [&](const void* data, std::size_t count) { out.write(data, count); });
    }
    return out.finish() && fits;
}

bool HashTable::loadImageFile(const std::wstring& path) {
    HashTableHeader* table = nullptr;
    FileReadStream in(path);
    if (!in.isOpen()) return false;
    const Streamed outcome = streamImage(in, table);
    if (outcome == Streamed::NotInOrder) {
        // Items out of field order (which toImage never writes): read the image whole.
        const std::optional<Bytes> image = readWholeFile(path);
        return image && loadImage(*image);
    }
    return outcome == Streamed::Loaded && adopt(table);
}

}  // namespace zorv
