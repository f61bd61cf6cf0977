// A GDI+ bitmap: an image with pixels of its own. Besides the image operations it
// makes bitmaps from sizes, files, bytes, graphics, DIBs, GDI bitmaps and icons
// (both also keeping per-pixel alpha), gives direct access to the pixels and turns
// the picture by any angle into a new bitmap.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "foundation/text/memory.h"
#include "uikit/graphics/gfx_icon_pixels.h"
#include "uikit/graphics/gfx_image.h"

namespace zorv {

class GfxGraphics;

class GfxBitmap : public GfxImage {
public:
    // An empty bitmap wrapper (the image class's finaliser disposes of the bitmap).
    GfxBitmap() = default;

    // A new bitmap of the size, its pixels made by GDI+ (an ARGB one starts fully
    // transparent); true when Ok.
    bool create(int width, int height, Gdiplus::PixelFormat format = PixelFormat32bppARGB);
    // The bitmap of an image file; true when Ok.
    bool fromFile(std::string_view path);
    bool fromFileW(const std::wstring& path);
    // The bitmap decoded from a private copy of the bytes, kept as its stream; true when read.
    bool fromBytes(ByteView bytes);
    // A bitmap of the size with the resolution of the graphics; true when Ok.
    bool fromGraphics(int width, int height, const GfxGraphics& graphics);
    // A bitmap of a GDI DIB (its header and its pixel data); true when Ok.
    bool fromGdiDib(const BITMAPINFO* info, void* bits);
    // A copy of a GDI bitmap (its alpha bytes are not kept); true when Ok.
    bool fromHBitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
    // A premultiplied-ARGB copy of a GDI bitmap that keeps each pixel's fourth byte as
    // its alpha; true on success.
    bool fromHBitmapWithAlpha(HBITMAP bitmap);
    // GDI+'s copy of an icon; true when Ok.
    bool fromIcon(HICON icon);
    // A premultiplied-ARGB copy of an icon drawn at `size` (its picture's own size when
    // not given: for a monochrome icon half its mask's height) that keeps its alpha
    // channel, or takes the icon's mask as alpha when it has none; true on success.
    bool fromIconWithAlpha(HICON icon, std::optional<IntPair> size = {});
    // The bitmap resource of the kit's module (moduleInstance; a name or a MAKEINTRESOURCE
    // id); true when Ok.
    bool fromResource(const wchar_t* name);
    // A new bitmap holding a copy of the area; empty when cloning fails.
    GfxBitmap cloneArea(const Gdiplus::RectF& area, Gdiplus::PixelFormat format = PixelFormat32bppARGB) const;

    // Locks `area` when `areaGiven`, else the whole bitmap, whose bounds are then written
    // to `area`; for reading and writing in the format (the bitmap's own when not given),
    // filling `data`; true when Ok.
    bool lockBits(Gdiplus::BitmapData& data, Gdiplus::Rect& area, bool areaGiven = false,
                  std::optional<Gdiplus::PixelFormat> format = {});
    // The same for a caller that keeps no record of the area.
    bool lockBits(Gdiplus::BitmapData& data, std::optional<Gdiplus::Rect> area = {},
                  std::optional<Gdiplus::PixelFormat> format = {});
    // Unlocks what lockBits locked; true when Ok.
    bool unlockBits(Gdiplus::BitmapData& data);
    // Sets the dots per inch; true when Ok.
    bool setResolution(float horizontal, float vertical);

    // A new bitmap with the picture turned `angle` degrees clockwise about its centre,
    // sized to the turned picture (or to `size`), the corners filled with `fill` or left
    // transparent; empty when a step fails, the angle is not a finite number or the
    // size has no whole pixels an INT holds.
    GfxBitmap rotate(float angle, std::optional<Gdiplus::ARGB> fill = {},
                     std::optional<Gdiplus::InterpolationMode> interpolation = {},
                     std::optional<Gdiplus::SizeF> size = {}) const;
    // The bounding box of a width x height picture turned by whole degrees, measured
    // between outer pixel centres.
    static Gdiplus::SizeF rotatedSize(float width, float height, int angle);

private:
    // The held image as the bitmap it is; null when none.
    Gdiplus::GpBitmap* bitmap() const { return static_cast<Gdiplus::GpBitmap*>(handle()); }
    // Holds a bitmap of the shared alpha conversion (gfx_icon_pixels.h); false, holding
    // nothing, when it could not be made.
    bool holdPremultiplied(UniqueGpBitmap made);
};

}  // namespace zorv
