#include "uikit/graphics/gfx_bitmap.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "uikit/core/window_registry.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_icon_info.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr UINT kReadWrite = ImageLockModeRead | ImageLockModeWrite;

// A call that makes a bitmap, `create(GpBitmap** out)`, as one that makes the image
// the wrapper's word holds.
template <typename Create>
auto asImage(Create create) {
    return [create](GpImage** image) {
        GpBitmap* made = nullptr;
        const Status status = create(&made);
        *image = made;
        return status;
    };
}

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
    const auto* mask = static_cast<const std::uint32_t*>(bits);
    const std::size_t count = static_cast<std::size_t>(drawn.first) * static_cast<std::size_t>(drawn.second);
    for (std::size_t i = 0; i < count; ++i) {
        pixels[i] = (mask[i] & 0x00FFFFFFu) == 0 ? (pixels[i] | 0xFF000000u) : 0;
    }
}

}  // namespace

std::optional<std::size_t> dibByteSize(int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const unsigned long long bytes = 4ull * static_cast<unsigned>(width) * static_cast<unsigned>(height);
    if (bytes > static_cast<unsigned long long>(INT_MAX)) return std::nullopt;
    return static_cast<std::size_t>(bytes);
}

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
    dispose();
    BITMAP info{};
    if (::GetObjectW(source, sizeof(info), &info) == 0) return false;
    const std::optional<std::size_t> bytes = dibByteSize(info.bmWidth, info.bmHeight);
    if (!bytes) return false;
    std::vector<std::uint8_t> rows(*bytes);
    UniqueMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!dc) return false;
    BITMAPINFO header = dibHeader32(info.bmWidth, info.bmHeight, info.bmPlanes);
    if (::GetDIBits(dc.get(), source, 0, info.bmHeight, rows.data(), &header, DIB_RGB_COLORS) == 0) return false;
    return holdPremultipliedCopy(rows.data(), info.bmWidth, info.bmHeight);
}

bool GfxBitmap::fromIcon(HICON icon) {
    return MainHandle::remake(*this, asImage([&](GpBitmap** out) { return GdipCreateBitmapFromHICON(icon, out); }));
}

bool GfxBitmap::fromIconWithAlpha(HICON icon, std::optional<IntPair> size) {
    dispose();
    const IconInfo info(icon);
    if (!info.valid()) return false;
    const IntPair drawn = size.value_or(info.pictureSize());
    const std::optional<std::size_t> bytes = dibByteSize(drawn.first, drawn.second);
    if (!bytes) return false;

    UniqueMemoryDc dc;
    {
        const UniqueScreenDc screen(::GetDC(nullptr));
        dc.reset(::CreateCompatibleDC(screen.get()));
    }
    if (!dc) return false;
    void* bits = nullptr;
    const UniqueBitmap dib = createDibSection32(dc.get(), drawn.first, drawn.second, &bits);
    if (!dib || bits == nullptr) return false;
    auto* pixels = static_cast<std::uint32_t*>(bits);
    {
        const ScopedSelection selection(dc.get(), dib.get());
        ::DrawIconEx(dc.get(), 0, 0, icon, drawn.first, drawn.second, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
    }
    if (!anyAlpha(pixels, *bytes / 4)) alphaFromMask(info, drawn, pixels);
    return holdPremultipliedCopy(static_cast<const std::uint8_t*>(bits), drawn.first, drawn.second);
}

bool GfxBitmap::holdPremultipliedCopy(const std::uint8_t* dibRows, int width, int height) {
    UniqueGpBitmap made;
    if (!gdipOk(GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppPARGB, nullptr, made.put())))
        return false;
    const Rect whole(0, 0, width, height);
    BitmapData data{};
    if (!gdipOk(GdipBitmapLockBits(made.get(), &whole, kReadWrite, PixelFormat32bppPARGB, &data))) return false;
    const std::size_t rowBytes = 4u * static_cast<std::size_t>(width);
    auto* target = static_cast<std::uint8_t*>(data.Scan0);
    for (int row = 0; row < height; ++row) {
        std::memcpy(target + static_cast<std::ptrdiff_t>(row) * data.Stride,
                    dibRows + static_cast<std::size_t>(height - 1 - row) * rowBytes, rowBytes);
    }
    GdipBitmapUnlockBits(made.get(), &data);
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
        area = Rect(static_cast<INT>(bounds.X), static_cast<INT>(bounds.Y), static_cast<INT>(bounds.Width),
                    static_cast<INT>(bounds.Height));
    }
    return gdipOk(GdipBitmapLockBits(bitmap(), &area, kReadWrite, format.value_or(pixelFormat()), &data));
}

bool GfxBitmap::lockBits(BitmapData& data, std::optional<Rect> area, std::optional<PixelFormat> format) {
    Rect record = area.value_or(Rect());
    return lockBits(data, record, area.has_value(), format);
}

bool GfxBitmap::unlockBits(BitmapData& data) { return gdipOk(GdipBitmapUnlockBits(bitmap(), &data)); }

bool GfxBitmap::setResolution(float horizontal, float vertical) {
    return gdipOk(GdipBitmapSetResolution(bitmap(), horizontal, vertical));
}

SizeF GfxBitmap::rotatedSize(float width, float height, int angle) {
    const float radians = static_cast<float>(angle) * 3.1415926535f / 180.0f;
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    const float halfWidth = (width - 1) / 2;
    const float halfHeight = (height - 1) / 2;
    const PointF corners[4] = {{-halfWidth, halfHeight}, {halfWidth, halfHeight},
                               {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}};
    PointF turned[4];
    for (int i = 0; i < 4; ++i) {
        turned[i] = PointF(c * corners[i].X + s * corners[i].Y, -s * corners[i].X + c * corners[i].Y);
    }
    return SizeF(std::max(std::fabs(turned[3].X - turned[0].X), std::fabs(turned[2].X - turned[1].X)),
                 std::max(std::fabs(turned[3].Y - turned[0].Y), std::fabs(turned[2].Y - turned[1].Y)));
}

GfxBitmap GfxBitmap::rotate(float angle, std::optional<ARGB> fill, std::optional<InterpolationMode> interpolation,
                            std::optional<SizeF> size) const {
    GfxBitmap result;
    const int sourceWidth = width();
    const int sourceHeight = height();
    const SizeF target = size.value_or(rotatedSize(static_cast<float>(sourceWidth), static_cast<float>(sourceHeight),
                                                   static_cast<int>(angle)));
    UniqueGpBitmap made;
    if (!gdipOk(GdipCreateBitmapFromScan0(static_cast<INT>(target.Width), static_cast<INT>(target.Height), 0,
                                          PixelFormat32bppARGB, nullptr, made.put())))
        return result;
    GdipBitmapSetResolution(made.get(), horizontalResolution(), verticalResolution());
    UniqueGpGraphics graphics;
    if (!gdipOk(GdipGetImageGraphicsContext(made.get(), graphics.put()))) return result;
    if (fill) {
        GpSolidFill* brush = nullptr;
        if (!gdipOk(GdipCreateSolidFill(*fill, &brush))) return result;
        UniqueGpBrush owned(brush);
        GdipFillRectangle(graphics.get(), owned.get(), 0, 0, target.Width, target.Height);
    }
    if (interpolation) GdipSetInterpolationMode(graphics.get(), *interpolation);
    UniqueGpMatrix matrix;
    if (!gdipOk(GdipCreateMatrix(matrix.put()))) return result;
    const REAL centreX = target.Width / 2;
    const REAL centreY = target.Height / 2;
    GdipTranslateMatrix(matrix.get(), centreX, centreY, MatrixOrderPrepend);
    GdipRotateMatrix(matrix.get(), angle, MatrixOrderPrepend);
    GdipTranslateMatrix(matrix.get(), -centreX, -centreY, MatrixOrderPrepend);
    GdipTranslateMatrix(matrix.get(), (target.Width - sourceWidth) / 2, (target.Height - sourceHeight) / 2,
                        MatrixOrderPrepend);
    GdipSetWorldTransform(graphics.get(), matrix.get());
    GdipDrawImage(graphics.get(), handle(), 0, 0);
    GdipResetWorldTransform(graphics.get());
    graphics.reset();
    result.setHandle(made.release());
    return result;
}

}  // namespace zorv
