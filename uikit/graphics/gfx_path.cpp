/*
 * Wraps one GDI+ path as word 0 of the handle block, deleted through MainHandle by finalize when
 * the native object is finalised. Creating calls give MainHandle::remake or made a lambda around
 * the GDI+ constructor. The rest forward handle() to the flat API and turn the status into a bool
 * with gdipOk, or, for queries, into a value through gdipValue. Point spans go through withPoints,
 * which checks their length with countOf before GDI+ sees it. Optional matrix and graphics
 * wrappers reach GDI+ through handleOf, and addRoundRect builds on addRoundRectSized, which uses
 * addArc and closeFigure.
 */
#include "uikit/graphics/gfx_path.h"

#include <algorithm>
#include <climits>

namespace zorv {

using namespace Gdiplus::DllExports;
using Gdiplus::GpPath;
using Gdiplus::PointF;
using Gdiplus::RectF;
using Gdiplus::Status;

namespace {

// A point count as GDI+ takes it; InvalidParameter stands for an array too long to pass.
INT countOf(std::size_t size) { return size <= static_cast<std::size_t>(INT_MAX) ? static_cast<INT>(size) : -1; }

// Runs `call` with the span's first point and its INT count. When countOf rejects the length, it
// returns InvalidParameter without calling, so gdipOk then reports false.
Status withPoints(std::span<const PointF> points, auto call) {
    const INT count = countOf(points.size());
    return count < 0 ? Gdiplus::InvalidParameter : call(points.data(), count);
}

}  // namespace

GfxPath::GfxPath() { installFinalizer(&GfxPath::finalize); }

std::intptr_t GfxPath::finalize(void* native, const SlotValues& values) { return MainHandle::finalize(native, values); }

void GfxPath::dispose() { MainHandle::dispose(*this); }

GpPath* GfxPath::handle() const { return MainHandle::get(*this); }

void GfxPath::setHandle(GpPath* path) {
    dispose();
    MainHandle::hold(*this, path);
}

bool GfxPath::create(Gdiplus::FillMode mode) {
    return MainHandle::remake(*this, [&](GpPath** out) { return GdipCreatePath(mode, out); });
}

bool GfxPath::fromPoints(std::span<const PointF> points, ByteView types, Gdiplus::FillMode mode) {
    // The count comes from the types; every type needs its point.
    if (points.size() < types.size()) {
        // Example: 3 points for 4 types fails here, and the held path is disposed so the wrapper
        // holds nothing rather than an older path.
        dispose();
        return false;
    }
    // Extra points are ignored: 5 points with 3 types build a three-point path.
    const INT count = countOf(types.size());
    return MainHandle::remake(*this, [&](GpPath** out) {
        // An over-long type array becomes InvalidParameter inside the lambda, so GdipCreatePath2
        // is never called.
        return count < 0 ? Gdiplus::InvalidParameter : GdipCreatePath2(points.data(), types.data(), count, mode, out);
    });
}

GfxPath GfxPath::clone() const {
    return MainHandle::made<GfxPath>([&](GpPath** out) { return GdipClonePath(handle(), out); });
}

bool GfxPath::reset() { return gdipOk(GdipResetPath(handle())); }

Gdiplus::FillMode GfxPath::fillMode() const {
    return gdipValue<Gdiplus::FillMode>([&](auto out) { return GdipGetPathFillMode(handle(), out); });
}

bool GfxPath::setFillMode(Gdiplus::FillMode mode) { return gdipOk(GdipSetPathFillMode(handle(), mode)); }

bool GfxPath::pathData(GfxPathData& data) const {
    INT count = 0;
    if (!gdipOk(GdipGetPointCount(handle(), &count))) return false;
    // A negative count from GDI+ is clamped to 0 before it sizes the vectors.
    data.count = std::max(count, 0);
    data.points.assign(static_cast<std::size_t>(data.count), PointF());
    data.types.assign(static_cast<std::size_t>(data.count), 0);
    // An empty path returns false with count 0 and empty vectors, without calling GdipGetPathData.
    if (count <= 0) return false;
    Gdiplus::PathData read;
    read.Count = count;
    // The record points at data's own buffers, so GDI+ writes the points and types straight into
    // them.
    read.Points = data.points.data();
    read.Types = data.types.data();
    // The flat API names the PathData record by a stub type of its own.
    const bool ok = gdipOk(GdipGetPathData(handle(), reinterpret_cast<Gdiplus::GpPathData*>(&read)));
    // The record frees its arrays when it goes; these belong to `data`.
    read.Points = nullptr;
    read.Types = nullptr;
    // On failure, count and the vector lengths stay as read, but every point and type is zeroed.
    if (!ok) {
        data.points.assign(data.points.size(), PointF());
        data.types.assign(data.types.size(), 0);
    }
    return ok;
}

bool GfxPath::startFigure() { return gdipOk(GdipStartPathFigure(handle())); }

bool GfxPath::closeFigure() { return gdipOk(GdipClosePathFigure(handle())); }

bool GfxPath::closeAllFigures() { return gdipOk(GdipClosePathFigures(handle())); }

bool GfxPath::setMarker() { return gdipOk(GdipSetPathMarker(handle())); }

bool GfxPath::clearMarkers() { return gdipOk(GdipClearPathMarkers(handle())); }

bool GfxPath::reverse() { return gdipOk(GdipReversePath(handle())); }

PointF GfxPath::lastPoint() const {
    return gdipValue<PointF>([&](auto out) { return GdipGetPathLastPoint(handle(), out); });
}

bool GfxPath::addLine(float x1, float y1, float x2, float y2) {
    return gdipOk(GdipAddPathLine(handle(), x1, y1, x2, y2));
}

bool GfxPath::addArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return gdipOk(GdipAddPathArc(handle(), x, y, width, height, startAngle, sweepAngle));
}

bool GfxPath::addBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return gdipOk(GdipAddPathBezier(handle(), x1, y1, x2, y2, x3, y3, x4, y4));
}

bool GfxPath::addCurve(std::span<const PointF> points, std::optional<float> tension) {
    return gdipOk(withPoints(points, [&](const PointF* first, INT count) {
        // A given tension selects the Curve2 entry point; without one, the plain curve call is
        // used.
        return tension ? GdipAddPathCurve2(handle(), first, count, *tension) : GdipAddPathCurve(handle(), first, count);
    }));
}

bool GfxPath::addClosedCurve(std::span<const PointF> points, std::optional<float> tension) {
    return gdipOk(withPoints(points, [&](const PointF* first, INT count) {
        return tension ? GdipAddPathClosedCurve2(handle(), first, count, *tension)
                       : GdipAddPathClosedCurve(handle(), first, count);
    }));
}

bool GfxPath::addRectangle(float x, float y, float width, float height) {
    return gdipOk(GdipAddPathRectangle(handle(), x, y, width, height));
}

bool GfxPath::addRoundRect(float x, float y, float width, float height, int percent) {
    // Example: 0 becomes 1 and 150 becomes 100.
    percent = std::clamp(percent, 1, 100);
    // The corner ellipse's full width and height (not radii), in whole units.
    const float ellipseWidth = static_cast<float>(static_cast<int>(width * static_cast<float>(percent) / 100.0f));
    const float ellipseHeight = static_cast<float>(static_cast<int>(height * static_cast<float>(percent) / 100.0f));
    return addRoundRectSized(x, y, width, height, ellipseWidth, ellipseHeight);
}

bool GfxPath::addRoundRectSized(float x, float y, float width, float height, float ellipseWidth,
                                float ellipseHeight) {
    const float right = x + width;
    const float bottom = y + height;
    // Four quarter arcs clockwise from the top right; GDI+ joins them with the sides.
    // No figure is started, so an open figure goes on into the first arc.
    addArc(right - ellipseWidth, y, ellipseWidth, ellipseHeight, 270.0f, 90.0f);
    addArc(right - ellipseWidth, bottom - ellipseHeight, ellipseWidth, ellipseHeight, 0.0f, 90.0f);
    addArc(x, bottom - ellipseHeight, ellipseWidth, ellipseHeight, 90.0f, 90.0f);
    addArc(x, y, ellipseWidth, ellipseHeight, 180.0f, 90.0f);
    // The arcs' statuses are not kept; the answer is closeFigure's alone.
    return closeFigure();
}

bool GfxPath::addEllipse(float x, float y, float width, float height) {
    return gdipOk(GdipAddPathEllipse(handle(), x, y, width, height));
}

bool GfxPath::addPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return gdipOk(GdipAddPathPie(handle(), x, y, width, height, startAngle, sweepAngle));
}

bool GfxPath::addPolygon(std::span<const PointF> points) {
    return gdipOk(withPoints(points, [&](const PointF* first, INT count) {
        return GdipAddPathPolygon(handle(), first, count);
    }));
}

bool GfxPath::addPath(const GfxPath& other, bool connect) {
    return gdipOk(GdipAddPathPath(handle(), other.handle(), connect ? TRUE : FALSE));
}

bool GfxPath::addString(std::string_view text, const GfxFontFamily& family, int emSize,
                        const RectF* layout, int style, Gdiplus::GpStringFormat* format) {
    // The view is taken from c_str, so its length runs to the first null character. The converted
    // temporary lives until addStringW returns.
    return addStringW(textToWide(text).c_str(), family, emSize, layout, style, format);
}

bool GfxPath::addStringW(std::wstring_view text, const GfxFontFamily& family, int emSize,
                         const RectF* layout, int style, Gdiplus::GpStringFormat* format) {
    const INT length = countOf(text.size());
    // A text longer than INT_MAX characters is refused before GDI+ is called.
    if (length < 0) return false;
    // GDI+ wants a layout rectangle; an empty one lays the text out from its origin.
    const RectF origin;
    return gdipOk(GdipAddPathString(handle(), text.data(), length, family.handle(), style,
                                    static_cast<Gdiplus::REAL>(emSize), layout != nullptr ? layout : &origin, format));
}

bool GfxPath::transform(const GfxMatrix& matrix) { return gdipOk(GdipTransformPath(handle(), matrix.handle())); }

bool GfxPath::flatten(const GfxMatrix* matrix, float flatness) {
    // The matrix may be null and reaches GDI+ through handleOf. The flatness bounds how far the
    // straight segments may stray from the curves they replace.
    return gdipOk(GdipFlattenPath(handle(), handleOf(matrix), flatness));
}

bool GfxPath::widen(Gdiplus::GpPen* pen, const GfxMatrix* matrix, float flatness) {
    return gdipOk(GdipWidenPath(handle(), pen, handleOf(matrix), flatness));
}

bool GfxPath::outline(const GfxMatrix* matrix, float flatness) {
    return gdipOk(GdipWindingModeOutline(handle(), handleOf(matrix), flatness));
}

bool GfxPath::warp(std::span<const PointF> destination, const RectF& source, const GfxMatrix* matrix,
                   Gdiplus::WarpMode mode, float flatness) {
    return gdipOk(withPoints(destination, [&](const PointF* first, INT count) {
        // The destination count comes from withPoints, and the source rectangle is passed as its
        // four separate fields.
        return GdipWarpPath(handle(), handleOf(matrix), first, count, source.X, source.Y, source.Width,
                            source.Height, mode, flatness);
    }));
}

RectF GfxPath::bounds(const GfxMatrix* matrix, Gdiplus::GpPen* pen) const {
    // gdipValue supplies the rectangle that GDI+ fills; the pen pointer goes to GDI+ unchanged.
    return gdipValue<RectF>([&](auto out) { return GdipGetPathWorldBounds(handle(), out, handleOf(matrix), pen); });
}

int GfxPath::pointCount() const {
    return gdipValue<INT>([&](auto out) { return GdipGetPointCount(handle(), out); });
}

bool GfxPath::isVisiblePoint(float x, float y, const GfxGraphics* graphics) const {
    // GDI+ answers in a BOOL, and any nonzero value converts to true on return.
    return gdipValue<BOOL>([&](auto out) { return GdipIsVisiblePathPoint(handle(), x, y, handleOf(graphics), out); });
}

bool GfxPath::isOutlineVisiblePoint(float x, float y, Gdiplus::GpPen* pen, const GfxGraphics* graphics) const {
    return gdipValue<BOOL>(
        [&](auto out) { return GdipIsOutlineVisiblePathPoint(handle(), x, y, pen, handleOf(graphics), out); });
}

}  // namespace zorv
