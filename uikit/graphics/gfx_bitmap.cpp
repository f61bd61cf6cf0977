/*
 * Most creators hand a GDI+ creating call, wrapped by asImage, to MainHandle::remake, which lets
 * go of the held image and keeps what the call made. The alpha-keeping creators instead dispose
 * first, build a premultiplied bitmap with the shared conversion helpers and keep it through
 * holdPremultiplied. lockBits and unlockBits work as a pair on the same BitmapData. rotate and
 * cloneArea give new wrappers and leave this one unchanged.
 */
#include "uikit/graphics/gfx_bitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_rotation.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Both modes are set, so the caller may read the locked pixels and have its writes put back into
// the bitmap on unlock.
constexpr UINT kReadWrite = ImageLockModeRead | ImageLockModeWrite;

}  // namespace

bool GfxBitmap::create(int width, int height, PixelFormat format) {
    return MainHandle::remake(*this, asImage([&](GpBitmap** out) {
        return GdipCreateBitmapFromScan0(width, height, 0, format, nullptr, out);
    }));
}

bool GfxBitmap::fromFile(std::string_view path) { return fromFileW(textToWide(path)); }

bool GfxBitmap::fromFileW(const std::wstring& path) {
    return MainHandle::remake(*this,
                              asImage([&](GpBitmap** out) { return GdipCreateBitmapFromFile(path.c_str(), out); }));
}

bool GfxBitmap::fromBytes(ByteView bytes) {
    // The stream callback writes the new bitmap into the image out-variable that decodeCopy
    // expects and passes the status on.
    return decodeCopy(bytes.data(), bytes.size(), [](IStream* stream, GpImage** image) {
        GpBitmap* made = nullptr;
        const Status status = GdipCreateBitmapFromStream(stream, &made);
        *image = made;
        return status;
    });
}

bool GfxBitmap::fromGraphics(int width, int height, const GfxGraphics& graphics) {
    return MainHandle::remake(*this, asImage([&](GpBitmap** out) {
        return GdipCreateBitmapFromGraphics(width, height, graphics.handle(), out);
    }));
}

bool GfxBitmap::fromGdiDib(const BITMAPINFO* info, void* bits) {
    return MainHandle::remake(*this,
                              asImage([&](GpBitmap** out) { return GdipCreateBitmapFromGdiDib(info, bits, out); }));
}

bool GfxBitmap::fromHBitmap(HBITMAP source, HPALETTE palette) {
    return MainHandle::remake(
        *this, asImage([&](GpBitmap** out) { return GdipCreateBitmapFromHBITMAP(source, palette, out); }));
}

bool GfxBitmap::fromHBitmapWithAlpha(HBITMAP source) {
    // Disposing first means every early false below leaves the wrapper empty rather than still
    // holding the old bitmap.
    dispose();
    BITMAP info{};
    if (::GetObjectW(source, sizeof(info), &info) == 0) return false;
    const std::optional<std::size_t> bytes = dibByteSize(info.bmWidth, info.bmHeight);
    // Without a byte count from dibByteSize, nothing is read and the wrapper stays empty.
    if (!bytes) return false;
    std::vector<std::uint8_t> rows(*bytes);
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!dc) return false;
    BITMAPINFO header = dibHeader32(info.bmWidth, info.bmHeight, info.bmPlanes);
    // The 32-bit header makes GetDIBits give four bytes per pixel, the fourth kept for the alpha
    // conversion; 0 scan lines copied means failure.
    if (::GetDIBits(dc.get(), source, 0, info.bmHeight, rows.data(), &header, DIB_RGB_COLORS) == 0) return false;
    return holdPremultiplied(premultipliedBitmapOfDibRows(rows.data(), info.bmWidth, info.bmHeight));
}

bool GfxBitmap::fromIcon(HICON icon) {
    return MainHandle::remake(*this, asImage([&](GpBitmap** out) { return GdipCreateBitmapFromHICON(icon, out); }));
}

bool GfxBitmap::fromIconWithAlpha(HICON icon, std::optional<IntPair> size) {
    dispose();
    return holdPremultiplied(premultipliedBitmapOfIcon(icon, size));
}

bool GfxBitmap::holdPremultiplied(UniqueGpBitmap made) {
    if (!made) return false;
    // release hands the bitmap over to keep, so the unique holder no longer deletes it.
    return keep(Ok, made.release());
}

bool GfxBitmap::fromResource(const wchar_t* name) {
    return MainHandle::remake(
        *this, asImage([&](GpBitmap** out) { return GdipCreateBitmapFromResource(moduleInstance(), name, out); }));
}

GfxBitmap GfxBitmap::cloneArea(const RectF& area, PixelFormat format) const {
    return MainHandle::made<GfxBitmap>(asImage([&](GpBitmap** out) {
        return GdipCloneBitmapArea(area.X, area.Y, area.Width, area.Height, format, bitmap(), out);
    }));
}

bool GfxBitmap::lockBits(BitmapData& data, Rect& area, bool areaGiven, std::optional<PixelFormat> format) {
    if (!areaGiven) {
        RectF bounds(0, 0, 0, 0);
        Unit unit = UnitPixel;
        GdipGetImageBounds(handle(), &bounds, &unit);
        // Bounds come back as float pixels and are truncated to INTs for the lock rectangle, so
        // 640.0 x 480.0 becomes 640 x 480.
        area = Rect(static_cast<INT>(bounds.X), static_cast<INT>(bounds.Y), static_cast<INT>(bounds.Width),
                    static_cast<INT>(bounds.Height));
    }
    // The format defaults to the bitmap's own, so the pixels are only converted when another
    // format is asked for.
    return gdipOk(GdipBitmapLockBits(bitmap(), &area, kReadWrite, format.value_or(pixelFormat()), &data));
}

bool GfxBitmap::lockBits(BitmapData& data, std::optional<Rect> area, std::optional<PixelFormat> format) {
    // The empty Rect is only a record for the other overload to fill; areaGiven false makes it
    // lock the whole bitmap.
    Rect record = area.value_or(Rect());
    return lockBits(data, record, area.has_value(), format);
}

bool GfxBitmap::unlockBits(BitmapData& data) { return gdipOk(GdipBitmapUnlockBits(bitmap(), &data)); }

bool GfxBitmap::setResolution(float horizontal, float vertical) {
    return gdipOk(GdipBitmapSetResolution(bitmap(), horizontal, vertical));
}

SizeF GfxBitmap::rotatedSize(float width, float height, int angle) { return rotatedBoxSize(width, height, angle); }

GfxBitmap GfxBitmap::rotate(float angle, std::optional<ARGB> fill, std::optional<InterpolationMode> interpolation,
                            std::optional<SizeF> size) const {
    GfxBitmap result;
    RotationResult turned = rotateImage(handle(), RotationRequest{angle, fill, interpolation, size});
    // Only a bitmap that the rotation produced is handed over; otherwise the result stays an empty
    // wrapper.
    if (turned.bitmap) result.setHandle(turned.bitmap.release());
    return result;
}

}  // namespace zorv
