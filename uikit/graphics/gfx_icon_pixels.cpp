/*
 * Turns icons and 32-bit DIB rows into premultiplied-ARGB GDI+ bitmaps. premultipliedBitmapOfIcon
 * reads the icon, checks the size with dibByteSize, draws the icon into a DIB section, fills a
 * missing alpha channel from the AND mask through alphaFromMask, and hands the bytes to
 * premultipliedBitmapOfDibRows, which flips the bottom-up rows into a locked GDI+ bitmap. Each GDI
 * object sits in a scoped owner, so every early return frees what was made.
 */
#include "uikit/graphics/gfx_icon_pixels.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "uikit/graphics/gfx_icon_info.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Any non-zero top byte means the draw wrote alpha.
bool anyAlpha(const std::uint32_t* pixels, std::size_t count) {
    return std::any_of(pixels, pixels + count, [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
}

// An icon drawn without an alpha channel leaves every alpha byte 0: its AND mask (0
// where the icon is opaque), stretched to the drawn size as DrawIconEx stretches the
// picture, gives the alpha instead, and the pixels it masks out become fully transparent.
void alphaFromMask(const IconInfo& icon, IntPair drawn, std::uint32_t* pixels) {
    const IntPair own = icon.pictureSize();
    UniqueMemoryDc maskDc(::CreateCompatibleDC(nullptr));
    UniqueMemoryDc targetDc(::CreateCompatibleDC(nullptr));
    if (!maskDc || !targetDc) return;
    void* bits = nullptr;
    const UniqueBitmap target = createDibSection32(targetDc.get(), drawn.first, drawn.second, &bits);
    if (!target || bits == nullptr) return;
    {
        const ScopedSelection mask(maskDc.get(), icon.mask());
        const ScopedSelection section(targetDc.get(), target.get());
        // A monochrome source becomes the text colour for 0 bits, the background for 1 bits.
        ::SetTextColor(targetDc.get(), RGB(0, 0, 0));
        ::SetBkColor(targetDc.get(), RGB(255, 255, 255));
        ::SetStretchBltMode(targetDc.get(), COLORONCOLOR);
        // The upper part of the mask: all of it, or a monochrome icon's AND half.
        ::StretchBlt(targetDc.get(), 0, 0, drawn.first, drawn.second, maskDc.get(), 0, 0, own.first, own.second,
                     SRCCOPY);
        ::GdiFlush();
    }
    // The mask was copied with black for 0 bits and white for 1 bits, so its colour bytes are 0
    // just where the icon is opaque: those pixels keep their colour at alpha 255, and the rest
    // become 0 entirely.
    const auto* mask = static_cast<const std::uint32_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(drawn.first) * static_cast<std::size_t>(drawn.second);
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = (mask[i] & 0x00FFFFFFu) == 0 ? (pixels[i] | 0xFF000000u) : 0;
    }
}

}  // namespace

std::optional<std::size_t> dibByteSize(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    // Multiplied in 64 bits before the limit check: 40000 x 40000 gives 6.4e9 bytes, above
    // INT_MAX, so none.
    const unsigned long long bytes = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
    if (bytes > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

UniqueGpBitmap premultipliedBitmapOfIcon(HICON icon, std::optional<IntPair> size) {
    const IconInfo info(icon);
    if (!info.valid()) return {};
    const IntPair drawn = size.value_or(info.pictureSize());
    const std::optional<std::size_t> bytes = dibByteSize(drawn.first, drawn.second);
    if (!bytes) return {};

    UniqueMemoryDc dc;
    {
        // The screen context only serves to create a compatible one and is released at the end of
        // this block.
        const UniqueScreenDc screen(::GetDC(nullptr));
        dc.reset(::CreateCompatibleDC(screen.get()));
    }
    if (!dc) return {};
    void* bits = nullptr;
    const UniqueBitmap dib = createDibSection32(dc.get(), drawn.first, drawn.second, &bits);
    if (!dib || bits == nullptr) return {};
    auto* pixels = static_cast<std::uint32_t*>(bits);
    {
        // GdiFlush makes the drawing land in the section's memory, and the selection is undone
        // before the bits are read.
        const ScopedSelection selection(dc.get(), dib.get());
        ::DrawIconEx(dc.get(), 0, 0, icon, drawn.first, drawn.second, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
    }
    // *bytes / 4 is the pixel count; the mask is used only when the draw left every alpha byte 0,
    // so an icon with its own alpha keeps it.
    if (!anyAlpha(pixels, *bytes / 4)) alphaFromMask(info, drawn, pixels);
    return premultipliedBitmapOfDibRows(static_cast<const std::uint8_t*>(bits), drawn.first, drawn.second);
}

UniqueGpBitmap premultipliedBitmapOfDibRows(const std::uint8_t* rows, int width, int height) {
    if (rows == nullptr || !dibByteSize(width, height)) return {};
    UniqueGpBitmap made;
    // Stride 0 and a null scan0 let GDI+ allocate its own pixels, which are then written through a
    // lock.
    if (!gdipOk(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, made.put()))) return {};
    const Rect whole(0, 0, width, height);
    BitmapData data{};
    if (!gdipOk(GdipBitmapLockBits(made.get(), &whole, ImageLockModeRead | ImageLockModeWrite,
                                   PixelFormat32bppPARGB, &data)))
        return {};
    const std::size_t rowBytes = 4u * static_cast<std::size_t>(width);
    auto* target = static_cast<std::uint8_t*>(data.Scan0);
    // GDI rows are bottom-up: for height 3, target row 0 takes source row 2. Target rows step by
    // the locked Stride, source rows by exactly 4 x width.
    for (int row = 0; row < height; ++row) {
        std::memcpy(target + static_cast<std::ptrdiff_t>(row) * data.Stride,
                    rows + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    // A failed unlock returns empty, and the bitmap is freed with its owner.
    if (!gdipOk(GdipBitmapUnlockBits(made.get(), &data))) return {};
    return made;
}

}  // namespace zorv
