// The variable-length blocks that GDI+ fills or reads for the image codec: encoder
// parameter lists, palettes and property items. GDI+ reports a block's size, then
// writes a record whose counts say how much of it to read; every count is checked
// against that size (and a property item's value against the block), so a record that
// claims more than its block is refused instead of being read past its end. Blocks
// built for GDI+ are checked the same way against the records they come from.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "uikit/graphics/gfx_image_codec.h"

namespace zorv {

// Zeroed memory of at least `size` bytes for a GDI+ record of variable length,
// aligned for the record.
template <typename Record>
class GdipBlock {
public:
    static_assert(alignof(Record) <= alignof(std::uint64_t));
    explicit GdipBlock(std::size_t size) : words_((std::max(size, sizeof(Record)) + 7) / 8) {}
    Record* get() { return reinterpret_cast<Record*>(words_.data()); }
    const Record* get() const { return reinterpret_cast<const Record*>(words_.data()); }

private:
    std::vector<std::uint64_t> words_;
};

// The platform's EncoderParameters block of a list: its `count` entries, each with the
// GUID of its category, its value count and type, and the address of its value bytes
// (not copied: the list must outlive the block). Not valid when the count exceeds the
// entries, or an entry's values are of no known type or shorter than its count says.
class EncoderParameterBlock {
public:
    explicit EncoderParameterBlock(const GfxEncoderParameterList& list);
    bool valid() const { return valid_; }
    // The block; null when not valid.
    const Gdiplus::EncoderParameters* get() const { return valid_ ? block_.get() : nullptr; }

private:
    GdipBlock<Gdiplus::EncoderParameters> block_;
    bool valid_ = false;
};

// The list in an encoder's parameter block of `size` bytes; false, the list untouched,
// when its count of entries lies beyond the block. Values of a type without a known
// size, or without an address, are left empty.
bool readEncoderParameterBlock(const Gdiplus::EncoderParameters* block, std::size_t size,
                               GfxEncoderParameterList& list);
// The palette in a ColorPalette block of `size` bytes; false, the record untouched,
// when its count of colours lies beyond the block.
bool readPaletteBlock(const Gdiplus::ColorPalette* block, std::size_t size, GfxPalette& palette);
// The item in a PropertyItem block of `size` bytes; false, the record untouched, when
// its value lies outside the block.
bool readPropertyItemBlock(const Gdiplus::PropertyItem* block, std::size_t size, GfxPropertyItem& item);
// The property item of the tag of any GDI+ image, read within its block into `item`
// (left empty when GDI+ gives none or one that does not fit); the status of the last
// GDI+ call, or GenericError when its item does not fit the block.
Gdiplus::Status readPropertyItem(Gdiplus::GpImage* image, PROPID tag, std::optional<GfxPropertyItem>& item);
// The 32-bit values of an item's value (frame delays: one per frame), length / 4 of them.
std::vector<std::int32_t> int32Values(const GfxPropertyItem& item);

// The bytes one value of a GDI+ encoder parameter type takes; 0 for a type without a known size.
std::size_t encoderValueSize(std::uint32_t type);

}  // namespace zorv
