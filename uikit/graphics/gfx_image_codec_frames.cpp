// The codec's frames, property items, palettes, areas, pixels and rotation.
#include <cstring>

#include "uikit/graphics/gfx_image_codec.h"
#include "uikit/graphics/gfx_image_codec_blocks.h"
#include "uikit/graphics/gfx_rotation.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

// Makes two calls: one for the size, then one to fill a block of that size. A size of zero or less
// returns false with Ok recorded, and blockRead turns a count that overruns the block into
// GenericError.
bool GfxImageCodec::palette(GfxPalette& palette) {
    INT size = 0;
    if (record(GdipGetImagePaletteSize(image_, &size)) != Ok || size <= 0) return false;
    GdipBlock<ColorPalette> block(static_cast<std::size_t>(size));
    if (record(GdipGetImagePalette(image_, block.get(), size)) != Ok) return false;
    return blockRead(readPaletteBlock(block.get(), static_cast<std::size_t>(size), palette));
}

bool GfxImageCodec::setPalette(const GfxPalette& palette) {
    // Checked before building, because the block has room for only 256 colours; 257 colours record
    // InvalidParameter.
    if (palette.colors.size() > kPaletteEntries) {
        record(InvalidParameter);
        return false;
    }
    // Always the full size, 8 header bytes plus 256 × 4 = 1032. Count says how many colours are
    // used, and the rest stay zero.
    constexpr std::size_t kBytes = offsetof(ColorPalette, Entries) + kPaletteEntries * sizeof(ARGB);
    static_assert(kBytes == 1032);
    GdipBlock<ColorPalette> block(kBytes);
    block.get()->Flags = palette.flags;
    block.get()->Count = static_cast<UINT>(palette.colors.size());
    if (!palette.colors.empty()) {
        std::memcpy(reinterpret_cast<std::uint8_t*>(block.get()) + offsetof(ColorPalette, Entries),
                    palette.colors.data(), palette.colors.size() * sizeof(ARGB));
    }
    return record(GdipSetImagePalette(image_, block.get())) == Ok;
}

bool GfxImageCodec::thumbnail(int width, int height, GfxImageCodec& target) {
    GpImage* made = nullptr;
    // The made image goes to `target` only on Ok; on failure the target keeps what it held.
    if (record(GdipGetImageThumbnail(image_, static_cast<UINT>(width), static_cast<UINT>(height), &made, nullptr,
                                     nullptr)) != Ok)
        return false;
    target.takeNew(made);
    return true;
}

unsigned GfxImageCodec::frameCount(std::string_view dimension) {
    // A text that is no GUID becomes the null GUID, and that GUID is what GDI+ is asked about.
    const GUID guid = clsidFromText(dimension);
    UINT count = 0;
    if (record(GdipImageGetFrameCount(image_, &guid, &count)) != Ok) return 0;
    return count;
}

unsigned GfxImageCodec::frameDimensions(std::vector<std::string>& dimensions) {
    UINT count = 0;
    if (record(GdipImageGetFrameDimensionsCount(image_, &count)) != Ok) return 0;
    std::vector<GUID> guids(count);
    // With zero dimensions the list call is skipped, so `dimensions` is cleared and 0 is returned.
    if (count > 0 && record(GdipImageGetFrameDimensionsList(image_, guids.data(), count)) != Ok) return 0;
    dimensions.clear();
    for (const GUID& guid : guids) dimensions.push_back(guidText(guid));
    return count;
}

bool GfxImageCodec::selectActiveFrame(std::string_view dimension, unsigned index) {
    const GUID guid = clsidFromText(dimension);
    return record(GdipImageSelectActiveFrame(image_, &guid, index)) == Ok;
}

bool GfxImageCodec::rotateFlip(RotateFlipType type) { return record(GdipImageRotateFlip(image_, type)) == Ok; }

bool GfxImageCodec::frameDelays(std::vector<std::int32_t>& delays) {
    GfxPropertyItem item;
    // propertyItem records the status; on failure `delays` keeps its contents.
    if (!propertyItem(kFrameDelayTag, item)) return false;
    // For example, three frames of 10 give 12 value bytes and so {10, 10, 10}.
    delays = int32Values(item);
    return true;
}

bool GfxImageCodec::propertyItem(PROPID tag, GfxPropertyItem& item) {
    std::optional<GfxPropertyItem> read;
    // A failed call and a block that does not fit (GenericError) both give false; `item` is
    // assigned only on success.
    if (record(readPropertyItem(image_, tag, read)) != Ok || !read) return false;
    item = std::move(*read);
    return true;
}

bool GfxImageCodec::setPropertyItem(const GfxPropertyItem& item) {
    // Keeps GDI+ from reading past the value bytes; a length shorter than the bytes passes, and
    // only that many bytes are described.
    if (item.length > item.value.size()) {
        record(InvalidParameter);
        return false;
    }
    Gdiplus::PropertyItem platform{};
    platform.id = item.id;
    platform.length = item.length;
    platform.type = item.type;
    // GDI+ copies the value; its field is not const.
    platform.value = item.value.empty() ? nullptr : const_cast<std::uint8_t*>(item.value.data());
    return record(GdipSetPropertyItem(image_, &platform)) == Ok;
}

bool GfxImageCodec::removePropertyItem(PROPID tag) { return record(GdipRemovePropertyItem(image_, tag)) == Ok; }

unsigned GfxImageCodec::propertyIdList(std::vector<PROPID>& tags) {
    UINT count = 0;
    if (record(GdipGetPropertyCount(image_, &count)) != Ok) return 0;
    std::vector<PROPID> read(count, 0);
    // This call's status is recorded but not tested: `tags` is replaced by `count` entries either
    // way, zeros where nothing was written.
    if (count > 0) record(GdipGetPropertyIdList(image_, count, read.data()));
    tags = std::move(read);
    return count;
}

bool GfxImageCodec::cloneArea(const RectF& area, PixelFormat format, GfxImageCodec& target) {
    GpBitmap* made = nullptr;
    // The clone goes to `target` only on Ok.
    if (record(GdipCloneBitmapArea(area.X, area.Y, area.Width, area.Height, format, asBitmap(), &made)) != Ok)
        return false;
    target.takeNew(made);
    return true;
}

bool GfxImageCodec::cloneAreaI(const Rect& area, PixelFormat format, GfxImageCodec& target) {
    GpBitmap* made = nullptr;
    if (record(GdipCloneBitmapAreaI(area.X, area.Y, area.Width, area.Height, format, asBitmap(), &made)) != Ok)
        return false;
    target.takeNew(made);
    return true;
}

bool GfxImageCodec::lockBits(const Rect& area, UINT lockMode, PixelFormat format, BitmapData& data) {
    // The data stays locked until unlockBits is called with the same BitmapData.
    return record(GdipBitmapLockBits(asBitmap(), &area, lockMode, format, &data)) == Ok;
}

bool GfxImageCodec::unlockBits(BitmapData& data) { return record(GdipBitmapUnlockBits(asBitmap(), &data)) == Ok; }

ARGB GfxImageCodec::pixel(int x, int y) {
    ARGB colour = 0;
    if (record(GdipBitmapGetPixel(asBitmap(), x, y, &colour)) != Ok) return 0;
    return colour;
}

bool GfxImageCodec::setPixel(int x, int y, ARGB colour) {
    return record(GdipBitmapSetPixel(asBitmap(), x, y, colour)) == Ok;
}

bool GfxImageCodec::setResolution(float horizontal, float vertical) {
    return record(GdipBitmapSetResolution(asBitmap(), horizontal, vertical)) == Ok;
}

bool GfxImageCodec::rotate(float angle, GfxImageCodec& target, std::optional<ARGB> fill,
                           std::optional<InterpolationMode> interpolation, std::optional<SizeF> size) {
    // rotateImage does the work. Its status is recorded, and any bitmap it made goes to `target`
    // even when the drawing failed, so `target` can change while false is returned.
    RotationResult turned = rotateImage(image_, RotationRequest{angle, fill, interpolation, size});
    record(turned.status);
    if (turned.bitmap) target.takeNew(turned.bitmap.release());
    return turned.status == Ok;
}

// Delegates to rotatedBoxSize with the same arguments.
SizeF GfxImageCodec::rotatedSize(float width, float height, int angle) { return rotatedBoxSize(width, height, angle); }

}  // namespace zorv
