/*
 * Keeps one GDI+ region in word 0 of the object's handle block through MainHandle. Each creating
 * call goes through MainHandle::remake and replaces the held region. Combinations, transforms and
 * queries pass handle() straight to the GDI+ flat API and report gdipOk or a value read through
 * gdipValue. regionFromImage locks the bitmap as 32-bit ARGB and adds each row's non-key runs to a
 * path. It then turns that path into a temporary GfxRegion and converts it to a GDI region in
 * world coordinates. fromBitmapColorKey copies that GDI region back into GDI+.
 */
#include "uikit/graphics/gfx_region.h"

#include <climits>

namespace zorv {

using namespace Gdiplus::DllExports;
using Gdiplus::ARGB;
using Gdiplus::GpRegion;
using Gdiplus::PointF;
using Gdiplus::RectF;

namespace {

// Adds the runs of one row of pixels that differ from `key` as one-pixel-high rectangles.
void addRowRuns(GfxPath& path, const ARGB* row, int width, int y, ARGB key) {
    // Scans left to right, skipping key pixels and emitting one rectangle per maximal run; e.g.
    // key K and row K A A K B gives rectangles (1,y,2,1) and (4,y,1,1), and a row that is all key
    // adds nothing.
    int x = 0;
    while (x < width) {
        if (row[x] == key) {
            ++x;
            continue;
        }
        const int first = x;
        while (x < width && row[x] != key) ++x;
        path.addRectangle(static_cast<float>(first), static_cast<float>(y), static_cast<float>(x - first), 1.0f);
    }
}

}  // namespace

UniqueRegion regionFromImage(GfxBitmap& bitmap, std::optional<ARGB> key) {
    Gdiplus::BitmapData pixels{};
    // An empty UniqueRegion is what fromBitmapColorKey reads as failure.
    if (!bitmap.lockBits(pixels, {}, PixelFormat32bppARGB)) return {};
    GfxPath path;
    // Rows also lie in separate one-pixel bands, so across the whole image the alternate fill of
    // all rectangles is their union too.
    path.create(Gdiplus::FillModeAlternate);
    const auto* rows = static_cast<const std::uint8_t*>(pixels.Scan0);
    const int width = static_cast<int>(pixels.Width);
    for (int y = 0; y < static_cast<int>(pixels.Height); ++y) {
        // Rows are found through Stride, not width times four, since rows may be padded; the
        // ptrdiff_t cast keeps y * Stride from being computed in int.
        const auto* row = reinterpret_cast<const ARGB*>(rows + static_cast<std::ptrdiff_t>(y) * pixels.Stride);
        // Runs of one row never overlap, so the alternate fill gives their union.
        addRowRuns(path, row, width, y, key.value_or(row[0]));
    }
    // The path already holds every run, so the pixels can be unlocked before the region is built.
    bitmap.unlockBits(pixels);
    GfxRegion region;
    region.fromPath(path);
    // A default GfxGraphics has no transform of its own to apply, so the GDI region comes out in
    // world coordinates.
    const GfxGraphics world;
    return region.toHrgn(&world);
}

GfxRegion::GfxRegion() { installFinalizer(&GfxRegion::finalize); }

std::intptr_t GfxRegion::finalize(void* native, const SlotValues& values) {
    return MainHandle::finalize(native, values);
}

void GfxRegion::dispose() { MainHandle::dispose(*this); }

GpRegion* GfxRegion::handle() const { return MainHandle::get(*this); }

// The old region is deleted before the new pointer is taken over, so the wrapper never holds two.
void GfxRegion::setHandle(GpRegion* region) {
    dispose();
    MainHandle::hold(*this, region);
}

bool GfxRegion::create() {
    return MainHandle::remake(*this, [](GpRegion** out) { return GdipCreateRegion(out); });
}

bool GfxRegion::fromRect(const RectF& rect) {
    return MainHandle::remake(*this, [&](GpRegion** out) { return GdipCreateRegionRect(&rect, out); });
}

bool GfxRegion::fromPath(const GfxPath& path) {
    return MainHandle::remake(*this, [&](GpRegion** out) { return GdipCreateRegionPath(path.handle(), out); });
}

bool GfxRegion::fromHrgn(HRGN region) {
    return MainHandle::remake(*this, [&](GpRegion** out) { return GdipCreateRegionHrgn(region, out); });
}

bool GfxRegion::fromData(ByteView data) {
    // GdipCreateRegionRgnData takes an INT size; larger data is refused, and the held region is
    // still dropped as any creating call replaces it.
    if (data.size() > static_cast<std::size_t>(INT_MAX)) {
        dispose();
        return false;
    }
    return MainHandle::remake(*this, [&](GpRegion** out) {
        return GdipCreateRegionRgnData(data.data(), static_cast<INT>(data.size()), out);
    });
}

bool GfxRegion::fromBitmapColorKey(GfxBitmap& bitmap, std::optional<ARGB> key) {
    // Disposing first means a failed lock or conversion leaves the wrapper holding no region.
    dispose();
    const UniqueRegion shape = regionFromImage(bitmap, key);
    // GDI+ copies the GDI region, which goes with `shape`.
    return shape && fromHrgn(shape.get());
}

bool GfxRegion::fromEllipse(int x, int y, int width, int height) {
    dispose();
    // GDI takes the bounding corners, e.g. x=10, y=20, width=30, height=40 gives (10,20)-(40,60);
    // the temporary HRGN is freed when `ellipse` leaves scope.
    const UniqueRegion ellipse(::CreateEllipticRgn(x, y, x + width, y + height));
    return ellipse && fromHrgn(ellipse.get());
}

GfxRegion GfxRegion::clone() const {
    // The copy goes into a new wrapper; this one keeps its own region.
    return MainHandle::made<GfxRegion>([&](GpRegion** out) { return GdipCloneRegion(handle(), out); });
}

// These and the combinations below change the held region in place rather than replacing it.
bool GfxRegion::makeInfinite() { return gdipOk(GdipSetInfinite(handle())); }

bool GfxRegion::makeEmpty() { return gdipOk(GdipSetEmpty(handle())); }

bool GfxRegion::combineRect(const RectF& rect, Gdiplus::CombineMode mode) {
    return gdipOk(GdipCombineRegionRect(handle(), &rect, mode));
}

bool GfxRegion::combineRegion(const GfxRegion& other, Gdiplus::CombineMode mode) {
    return gdipOk(GdipCombineRegionRegion(handle(), other.handle(), mode));
}

bool GfxRegion::combinePath(const GfxPath& path, Gdiplus::CombineMode mode) {
    return gdipOk(GdipCombineRegionPath(handle(), path.handle(), mode));
}

bool GfxRegion::translate(float dx, float dy) { return gdipOk(GdipTranslateRegion(handle(), dx, dy)); }

bool GfxRegion::transform(const GfxMatrix& matrix) { return gdipOk(GdipTransformRegion(handle(), matrix.handle())); }

RectF GfxRegion::bounds(const GfxGraphics& graphics) const {
    return gdipValue<RectF>([&](auto out) { return GdipGetRegionBounds(handle(), graphics.handle(), out); });
}

int GfxRegion::dataSize() const {
    return static_cast<int>(gdipValue<UINT>([&](auto out) { return GdipGetRegionDataSize(handle(), out); }));
}

Bytes GfxRegion::data(int& written) const {
    // When dataSize fails it gives 0, so the buffer is empty, GDI+ is not called and `written`
    // becomes 0.
    Bytes bytes(static_cast<std::size_t>(dataSize()), 0);
    UINT filled = 0;
    if (!bytes.empty()) GdipGetRegionData(handle(), bytes.data(), static_cast<UINT>(bytes.size()), &filled);
    written = static_cast<int>(filled);
    return bytes;
}

UniqueRegion GfxRegion::toHrgn(const GfxGraphics* graphics) const {
    UniqueRegion region;
    // put() hands GDI+ the slot it writes the new HRGN into; with a null graphics handleOf
    // supplies no transform.
    GdipGetRegionHRgn(handle(), handleOf(graphics), region.put());
    return region;
}

bool GfxRegion::isEmpty(const GfxGraphics& graphics) const {
    return gdipValue<BOOL>([&](auto out) { return GdipIsEmptyRegion(handle(), graphics.handle(), out); });
}

bool GfxRegion::isInfinite(const GfxGraphics& graphics) const {
    return gdipValue<BOOL>([&](auto out) { return GdipIsInfiniteRegion(handle(), graphics.handle(), out); });
}

bool GfxRegion::isEqual(const GfxRegion& other, const GfxGraphics& graphics) const {
    return gdipValue<BOOL>(
        [&](auto out) { return GdipIsEqualRegion(handle(), other.handle(), graphics.handle(), out); });
}

bool GfxRegion::isVisiblePoint(const PointF& point, const GfxGraphics* graphics) const {
    return gdipValue<BOOL>(
        [&](auto out) { return GdipIsVisibleRegionPoint(handle(), point.X, point.Y, handleOf(graphics), out); });
}

bool GfxRegion::isVisibleRect(const RectF& rect, const GfxGraphics* graphics) const {
    return gdipValue<BOOL>([&](auto out) {
        return GdipIsVisibleRegionRect(handle(), rect.X, rect.Y, rect.Width, rect.Height, handleOf(graphics), out);
    });
}

int GfxRegion::scansCount(const GfxMatrix& matrix) const {
    return static_cast<int>(
        gdipValue<UINT>([&](auto out) { return GdipGetRegionScansCount(handle(), out, matrix.handle()); }));
}

int GfxRegion::scans(const GfxMatrix& matrix, std::vector<RectF>& rects) const {
    UINT count = 0;
    // The count comes first so the vector can be sized; on failure `rects` is not touched.
    if (!gdipOk(GdipGetRegionScansCount(handle(), &count, matrix.handle()))) return 0;
    rects.assign(count, RectF());
    INT filled = static_cast<INT>(count);
    // `rects` keeps `count` entries even if `filled` reports fewer.
    GdipGetRegionScans(handle(), rects.data(), &filled, matrix.handle());
    return filled;
}

}  // namespace zorv
