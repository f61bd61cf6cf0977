/*
 * Converts between the codec's own records (encoder parameter lists, palettes, property items) and
 * the packed GDI+ blocks that carry them, and reads one property item straight from an image. The
 * static asserts pin the platform layouts, so entries are copied with memcpy at fixed byte offsets
 * instead of being indexed through the records' declared arrays. Each reader checks the count or
 * value the block claims against the size GDI+ reported, and assigns to the caller's record only
 * at the end, so a refused block leaves it untouched. The parameter block applies the same kind of
 * check, through usableEntries, to the list the caller supplies.
 */
#include "uikit/graphics/gfx_image_codec_blocks.h"

#include <cstring>
#include <optional>

namespace zorv {

using namespace Gdiplus;

namespace {

// The records as GDI+ lays them out on each target.
constexpr std::size_t kParametersHead = offsetof(EncoderParameters, Parameter);
// Flags and Count come before the colours, so the colours start at byte 8 on both targets.
constexpr std::size_t kPaletteHead = offsetof(ColorPalette, Entries);
#if defined(_WIN64)
// The sizes differ by target only because Value and value are pointers: a 16-byte GUID, two 4-byte
// fields and a pointer make 32 or 28 bytes.
static_assert(sizeof(EncoderParameter) == 32 && kParametersHead == 8);
static_assert(sizeof(Gdiplus::PropertyItem) == 24 && offsetof(Gdiplus::PropertyItem, value) == 16);
#else
static_assert(sizeof(EncoderParameter) == 28 && kParametersHead == 4);
static_assert(sizeof(Gdiplus::PropertyItem) == 16 && offsetof(Gdiplus::PropertyItem, value) == 12);
#endif
// The fields before the pointer sit at the same offsets on both targets.
static_assert(offsetof(EncoderParameter, NumberOfValues) == 16 && offsetof(EncoderParameter, Type) == 20 &&
              offsetof(EncoderParameter, Value) == 24);
static_assert(offsetof(Gdiplus::PropertyItem, length) == 4 && offsetof(Gdiplus::PropertyItem, type) == 8);
static_assert(kPaletteHead == 8 && sizeof(ARGB) == 4);

// `bytes` bytes at `value`, when they lie wholly inside the block of `size` bytes at
// `block` (compared as addresses, never summed past the block's end).
std::optional<Bytes> bytesInBlock(const void* block, std::size_t size, const void* value, std::uint64_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    const auto at = reinterpret_cast<std::uintptr_t>(value);
    // Subtracts instead of adding, so a huge `bytes` cannot wrap. For example, a block at 1000 of
    // size 40 with a value at 1016 has offset 16: up to 24 bytes pass and 25 are refused.
    if (at < first || at - first > size || bytes > size - (at - first)) return std::nullopt;
    const auto* start = static_cast<const std::uint8_t*>(value);
    return Bytes(start, start + bytes);
}

// How many entries of the list go into the block; none when the list claims more than it has.
std::optional<std::size_t> usableEntries(const GfxEncoderParameterList& list) {
    // A count beyond the entries would index past the vector.
    if (list.count > list.entries.size()) return std::nullopt;
    for (std::size_t i = 0; i < list.count; ++i) {
        const GfxEncoderParameter& entry = list.entries[i];
        const std::uint64_t unit = encoderValueSize(entry.type);
        // An entry of an unknown type passes only when it claims no values.
        if (entry.valueCount != 0 && unit == 0) return std::nullopt;
        // Multiplied in 64 bits so a large count cannot wrap. For example, Long (4 bytes) with
        // valueCount 3 needs at least 12 value bytes.
        if (unit * entry.valueCount > entry.values.size()) return std::nullopt;
    }
    return list.count;
}

std::size_t parameterBlockBytes(std::optional<std::size_t> entries) {
    // A refused list still gets a block of the head's size, so block_ is always allocated; no
    // entries are written into it.
    return kParametersHead + sizeof(EncoderParameter) * entries.value_or(0);
}

}  // namespace

std::size_t encoderValueSize(std::uint32_t type) {
    switch (type) {
        case EncoderParameterValueTypeByte:
        case EncoderParameterValueTypeASCII:
        case EncoderParameterValueTypeUndefined:
            return 1;
        case EncoderParameterValueTypeShort:
            return 2;
        case EncoderParameterValueTypeLong:
            return 4;
        case EncoderParameterValueTypeRational:
        case EncoderParameterValueTypeLongRange:
            return 8;
        case EncoderParameterValueTypeRationalRange:
            return 16;
        default:
            return 0;
    }
}

EncoderParameterBlock::EncoderParameterBlock(const GfxEncoderParameterList& list)
    : block_(parameterBlockBytes(usableEntries(list))) {
    const std::optional<std::size_t> entries = usableEntries(list);
    if (!entries) return;
    EncoderParameters* block = block_.get();
    block->Count = static_cast<UINT>(*entries);
    auto* first = reinterpret_cast<std::uint8_t*>(block) + kParametersHead;
    for (std::size_t i = 0; i < *entries; ++i) {
        const GfxEncoderParameter& entry = list.entries[i];
        EncoderParameter parameter{};
        parameter.Guid = GfxImageCodec::clsidFromText(entry.guid);
        parameter.NumberOfValues = entry.valueCount;
        parameter.Type = entry.type;
        // GDI+ only reads the values; its field is not const.
        parameter.Value = entry.values.empty() ? nullptr : const_cast<std::uint8_t*>(entry.values.data());
        // Each entry is written to its slot after the head rather than through the declared
        // one-element Parameter array.
        std::memcpy(first + i * sizeof(EncoderParameter), &parameter, sizeof parameter);
    }
    // Set last, so get() stays null for a refused list.
    valid_ = true;
}

bool readEncoderParameterBlock(const EncoderParameters* block, std::size_t size, GfxEncoderParameterList& list) {
    if (block == nullptr || size < kParametersHead) return false;
    const UINT count = block->Count;
    // Divides rather than multiplies so a huge Count cannot overflow. For example, a 72-byte block
    // on 64-bit holds (72 - 8) / 32 = 2 entries.
    if (count > (size - kParametersHead) / sizeof(EncoderParameter)) return false;
    GfxEncoderParameterList read;
    read.count = count;
    const auto* first = reinterpret_cast<const std::uint8_t*>(block) + kParametersHead;
    for (std::size_t i = 0; i < count; ++i) {
        EncoderParameter parameter;
        std::memcpy(&parameter, first + i * sizeof(EncoderParameter), sizeof parameter);
        GfxEncoderParameter entry;
        entry.guid = GfxImageCodec::guidText(parameter.Guid);
        entry.valueCount = parameter.NumberOfValues;
        entry.type = parameter.Type;
        // The values lie wherever GDI+ keeps them (in the block, or in its own tables).
        const std::size_t unit = encoderValueSize(parameter.Type);
        if (unit != 0 && parameter.Value != nullptr) {
            const auto* values = static_cast<const std::uint8_t*>(parameter.Value);
            entry.values.assign(values, values + unit * parameter.NumberOfValues);
        }
        read.entries.push_back(std::move(entry));
    }
    // The caller's list is replaced only after every entry has been read.
    list = std::move(read);
    return true;
}

bool readPaletteBlock(const ColorPalette* block, std::size_t size, GfxPalette& palette) {
    if (block == nullptr || size < kPaletteHead) return false;
    const UINT count = block->Count;
    // The same overflow-free test. For example, a 1032-byte block holds up to 256 colours.
    if (count > (size - kPaletteHead) / sizeof(ARGB)) return false;
    GfxPalette read;
    read.flags = block->Flags;
    read.colors.resize(count);
    if (count > 0) {
        std::memcpy(read.colors.data(), reinterpret_cast<const std::uint8_t*>(block) + kPaletteHead,
                    count * sizeof(ARGB));
    }
    palette = std::move(read);
    return true;
}

bool readPropertyItemBlock(const Gdiplus::PropertyItem* block, std::size_t size, GfxPropertyItem& item) {
    // The fixed part must fit before id, length, type and the value pointer are read.
    if (block == nullptr || size < sizeof(Gdiplus::PropertyItem)) return false;
    GfxPropertyItem read;
    read.id = block->id;
    read.length = block->length;
    read.type = block->type;
    // A zero-length item keeps an empty value and never looks at its pointer.
    if (read.length != 0) {
        std::optional<Bytes> value = bytesInBlock(block, size, block->value, read.length);
        if (!value) return false;
        read.value = std::move(*value);
    }
    item = std::move(read);
    return true;
}

// Cleared first, so every early return leaves it empty.
Status readPropertyItem(GpImage* image, PROPID tag, std::optional<GfxPropertyItem>& item) {
    item.reset();
    UINT size = 0;
    const Status sized = DllExports::GdipGetPropertyItemSize(image, tag, &size);
    if (sized != Ok) return sized;
    // GdipBlock rounds up to whole 8-byte words and to at least one PropertyItem, but the parse
    // below is still bounded by the reported `size`.
    GdipBlock<Gdiplus::PropertyItem> block(size);
    const Status read = DllExports::GdipGetPropertyItem(image, tag, size, block.get());
    if (read != Ok) return read;
    GfxPropertyItem parsed;
    // A block that does not hold what it claims is a failure of the call, not a success.
    if (!readPropertyItemBlock(block.get(), size, parsed)) return GenericError;
    item = std::move(parsed);
    return read;
}

std::vector<std::int32_t> int32Values(const GfxPropertyItem& item) {
    // Length divided by 4, rounded down, so 10 value bytes give 2 values. memcpy makes no
    // alignment assumption about the byte vector.
    std::vector<std::int32_t> values(item.value.size() / sizeof(std::int32_t));
    if (!values.empty()) std::memcpy(values.data(), item.value.data(), values.size() * sizeof(std::int32_t));
    return values;
}

}  // namespace zorv
