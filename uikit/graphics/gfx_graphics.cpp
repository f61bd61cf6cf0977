/*
 * Wraps a GDI+ graphics object in a handle-block wrapper and forwards drawing, filling, text,
 * image, transform, clip and state calls to the flat GDI+ API, turning each status into a bool
 * through gdipOk. The graphics is made from a device context, a window or an image, and every
 * method acts on the handle that MainHandle holds in word 0. Getters start from a default and
 * return that default unchanged when the call fails. On top of the flat calls it adds
 * aspect-fitted and nine-grid image drawing, scaling or rotating about a point, and helpers for
 * driver strings and character ranges.
 */
#include "uikit/graphics/gfx_graphics.h"

#include <cmath>
#include <cstdint>

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// A null attributes wrapper becomes a null pointer, which GDI+ takes as drawing without image
// attributes.
GpImageAttributes* attributesOf(const GfxImageAttributes* attributes) {
    return attributes != nullptr ? attributes->handle() : nullptr;
}

// Narrows a span size to the INT count that GDI+ takes.
INT countOf(std::size_t size) { return static_cast<INT>(size); }

// The text's length for GDI+, counted in UTF-16 units.
INT lengthOf(std::wstring_view text) { return static_cast<INT>(text.size()); }

}  // namespace

GfxGraphics::GfxGraphics() { installFinalizer(&GfxGraphics::finalize); }

std::intptr_t GfxGraphics::finalize(void* native, const SlotValues& values) {
    return MainHandle::finalize(native, values);
}

void GfxGraphics::dispose() { MainHandle::dispose(*this); }

GpGraphics* GfxGraphics::handle() const { return MainHandle::get(*this); }

void GfxGraphics::setHandle(GpGraphics* graphics) {
    // The held graphics is deleted before the new pointer is taken, so the wrapper owns `graphics`
    // from here on.
    dispose();
    MainHandle::hold(*this, graphics);
}

bool GfxGraphics::fromHdc(HDC dc, int, int) {
    // Replaces the held graphics with one that draws onto `dc`.
    return MainHandle::remake(*this, [&](GpGraphics** out) { return GdipCreateFromHDC(dc, out); });
}

bool GfxGraphics::fromHwnd(HWND window) {
    return MainHandle::remake(*this, [&](GpGraphics** out) { return GdipCreateFromHWND(window, out); });
}

bool GfxGraphics::fromImage(const GfxImage& image, ARGB) {
    // Replaces the held graphics with one that draws into the pixels of `image`.
    return MainHandle::remake(*this,
                              [&](GpGraphics** out) { return GdipGetImageGraphicsContext(image.handle(), out); });
}

// The status is dropped; with FlushIntentionSync the call waits for pending drawing to finish.
void GfxGraphics::flush(FlushIntention intention) { GdipFlush(handle(), intention); }

HDC GfxGraphics::getDC() {
    HDC dc = nullptr;
    // Each non-null DC should be handed back through releaseDC; a failed call returns null rather
    // than a partly set value.
    if (!gdipOk(GdipGetDC(handle(), &dc))) return nullptr;
    return dc;
}

bool GfxGraphics::releaseDC(HDC dc) { return gdipOk(GdipReleaseDC(handle(), dc)); }

bool GfxGraphics::setTextRenderingHint(TextRenderingHint hint) {
    return gdipOk(GdipSetTextRenderingHint(handle(), hint));
}

TextRenderingHint GfxGraphics::textRenderingHint() const {
    // The hint starts at the system default, so a failed read returns that default rather than an
    // uninitialised value. The other mode and unit getters follow the same pattern.
    TextRenderingHint hint = TextRenderingHintSystemDefault;
    GdipGetTextRenderingHint(handle(), &hint);
    return hint;
}

bool GfxGraphics::setInterpolationMode(InterpolationMode mode) {
    return gdipOk(GdipSetInterpolationMode(handle(), mode));
}

InterpolationMode GfxGraphics::interpolationMode() const {
    InterpolationMode mode = InterpolationModeDefault;
    GdipGetInterpolationMode(handle(), &mode);
    return mode;
}

bool GfxGraphics::setSmoothingMode(SmoothingMode mode) { return gdipOk(GdipSetSmoothingMode(handle(), mode)); }

SmoothingMode GfxGraphics::smoothingMode() const {
    SmoothingMode mode = SmoothingModeDefault;
    GdipGetSmoothingMode(handle(), &mode);
    return mode;
}

bool GfxGraphics::setPixelOffsetMode(PixelOffsetMode mode) {
    return gdipOk(GdipSetPixelOffsetMode(handle(), mode));
}

PixelOffsetMode GfxGraphics::pixelOffsetMode() const {
    PixelOffsetMode mode = PixelOffsetModeDefault;
    GdipGetPixelOffsetMode(handle(), &mode);
    return mode;
}

bool GfxGraphics::setTransform(const GfxMatrix& matrix) {
    return gdipOk(GdipSetWorldTransform(handle(), matrix.handle()));
}

GfxMatrix GfxGraphics::transform() const {
    GfxMatrix matrix;
    matrix.create();
    // The matrix is created first because GdipGetWorldTransform writes into an existing matrix. If
    // the read fails, the matrix stays as create() made it.
    GdipGetWorldTransform(handle(), matrix.handle());
    return matrix;
}

bool GfxGraphics::resetTransform() { return gdipOk(GdipResetWorldTransform(handle())); }

bool GfxGraphics::translate(float dx, float dy, MatrixOrder order) {
    return gdipOk(GdipTranslateWorldTransform(handle(), dx, dy, order));
}

bool GfxGraphics::scale(float sx, float sy, MatrixOrder order) {
    return gdipOk(GdipScaleWorldTransform(handle(), sx, sy, order));
}

// Prepending applies the last call first, so the outer translations swap with the order.
bool GfxGraphics::scaleAt(float sx, float sy, const PointF& point, MatrixOrder order) {
    // Scales about `point` by moving it to the origin, scaling, and moving it back. Prepended
    // calls act on points in reverse call order, so the signs swap. Example with Prepend, a scale
    // of 2 about (10,10), and the point (15,10): it goes to (5,0), then (10,0), then (20,10).
    const float sign = order == MatrixOrderPrepend ? 1.0f : -1.0f;
    translate(sign * point.X, sign * point.Y, order);
    // Only the status of the scale is returned; the results of the two translations are dropped.
    const bool result = scale(sx, sy, order);
    translate(-sign * point.X, -sign * point.Y, order);
    return result;
}

bool GfxGraphics::rotate(float angle) {
    // The rotation is always prepended, so it acts on points before the existing transform.
    return gdipOk(GdipRotateWorldTransform(handle(), angle, MatrixOrderPrepend));
}

bool GfxGraphics::rotateAt(float angle, const PointF& point, MatrixOrder order) {
    // Uses the same bracketing as scaleAt; the result is the status of the rotation alone.
    const float sign = order == MatrixOrderPrepend ? 1.0f : -1.0f;
    translate(sign * point.X, sign * point.Y, order);
    const bool result = gdipOk(GdipRotateWorldTransform(handle(), angle, order));
    translate(-sign * point.X, -sign * point.Y, order);
    return result;
}

bool GfxGraphics::setPageUnit(Unit unit) { return gdipOk(GdipSetPageUnit(handle(), unit)); }

Unit GfxGraphics::pageUnit() const {
    Unit unit = UnitWorld;
    GdipGetPageUnit(handle(), &unit);
    return unit;
}

bool GfxGraphics::setPageScale(float scale) { return gdipOk(GdipSetPageScale(handle(), scale)); }

float GfxGraphics::pageScale() const {
    // Stays 0 when the scale cannot be read, as the DPI readings below do.
    REAL scale = 0;
    GdipGetPageScale(handle(), &scale);
    return scale;
}

float GfxGraphics::dpiX() const {
    REAL dpi = 0;
    GdipGetDpiX(handle(), &dpi);
    return dpi;
}

float GfxGraphics::dpiY() const {
    REAL dpi = 0;
    GdipGetDpiY(handle(), &dpi);
    return dpi;
}

bool GfxGraphics::transformPoints(CoordinateSpace destination, CoordinateSpace source,
                                  std::span<PointF> points) const {
    // The points are rewritten in place from the `source` space to the `destination` space; an
    // empty span passes a count of 0.
    return gdipOk(GdipTransformPoints(handle(), destination, source, points.data(), countOf(points.size())));
}

bool GfxGraphics::transformPointsI(CoordinateSpace destination, CoordinateSpace source,
                                   std::span<Point> points) const {
    return gdipOk(GdipTransformPointsI(handle(), destination, source, points.data(), countOf(points.size())));
}

ARGB GfxGraphics::nearestColor(ARGB& color) const {
    // GDI+ rewrites `color` in place to the nearest colour the device can show, and the same value
    // is returned.
    GdipGetNearestColor(handle(), &color);
    return color;
}

bool GfxGraphics::drawLine(GpPen* pen, float x1, float y1, float x2, float y2) {
    return gdipOk(GdipDrawLine(handle(), pen, x1, y1, x2, y2));
}

bool GfxGraphics::drawArc(GpPen* pen, float x, float y, float width, float height, float startAngle,
                          float sweepAngle) {
    return gdipOk(GdipDrawArc(handle(), pen, x, y, width, height, startAngle, sweepAngle));
}

bool GfxGraphics::drawBezier(GpPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                             float y4) {
    return gdipOk(GdipDrawBezier(handle(), pen, x1, y1, x2, y2, x3, y3, x4, y4));
}

bool GfxGraphics::drawRectangle(GpPen* pen, float x, float y, float width, float height) {
    return gdipOk(GdipDrawRectangle(handle(), pen, x, y, width, height));
}

bool GfxGraphics::drawEllipse(GpPen* pen, float x, float y, float width, float height) {
    return gdipOk(GdipDrawEllipse(handle(), pen, x, y, width, height));
}

bool GfxGraphics::drawPie(GpPen* pen, float x, float y, float width, float height, float startAngle,
                          float sweepAngle) {
    return gdipOk(GdipDrawPie(handle(), pen, x, y, width, height, startAngle, sweepAngle));
}

bool GfxGraphics::drawPolygon(GpPen* pen, std::span<const PointF> points) {
    return gdipOk(GdipDrawPolygon(handle(), pen, points.data(), countOf(points.size())));
}

bool GfxGraphics::drawPath(GpPen* pen, GpPath* path) { return gdipOk(GdipDrawPath(handle(), pen, path)); }

bool GfxGraphics::drawCurve(GpPen* pen, std::span<const PointF> points, std::optional<float> tension) {
    // With a tension, the Curve2 call uses it; without one, the plain call uses GDI+'s default
    // tension. drawClosedCurve below picks its call the same way.
    if (tension) return gdipOk(GdipDrawCurve2(handle(), pen, points.data(), countOf(points.size()), *tension));
    return gdipOk(GdipDrawCurve(handle(), pen, points.data(), countOf(points.size())));
}

bool GfxGraphics::drawClosedCurve(GpPen* pen, std::span<const PointF> points, std::optional<float> tension) {
    if (tension) return gdipOk(GdipDrawClosedCurve2(handle(), pen, points.data(), countOf(points.size()), *tension));
    return gdipOk(GdipDrawClosedCurve(handle(), pen, points.data(), countOf(points.size())));
}

bool GfxGraphics::clear(ARGB color) { return gdipOk(GdipGraphicsClear(handle(), color)); }

bool GfxGraphics::fillRectangle(GpBrush* brush, float x, float y, float width, float height) {
    return gdipOk(GdipFillRectangle(handle(), brush, x, y, width, height));
}

bool GfxGraphics::fillPolygon(GpBrush* brush, std::span<const PointF> points, FillMode mode) {
    return gdipOk(GdipFillPolygon(handle(), brush, points.data(), countOf(points.size()), mode));
}

bool GfxGraphics::fillEllipse(GpBrush* brush, float x, float y, float width, float height) {
    return gdipOk(GdipFillEllipse(handle(), brush, x, y, width, height));
}

bool GfxGraphics::fillPie(GpBrush* brush, float x, float y, float width, float height, float startAngle,
                          float sweepAngle) {
    return gdipOk(GdipFillPie(handle(), brush, x, y, width, height, startAngle, sweepAngle));
}

bool GfxGraphics::fillPath(GpBrush* brush, GpPath* path) { return gdipOk(GdipFillPath(handle(), brush, path)); }

bool GfxGraphics::fillClosedCurve(GpBrush* brush, std::span<const PointF> points) {
    return gdipOk(GdipFillClosedCurve(handle(), brush, points.data(), countOf(points.size())));
}

bool GfxGraphics::fillClosedCurveTension(GpBrush* brush, std::span<const PointF> points, float tension,
                                         FillMode mode) {
    return gdipOk(GdipFillClosedCurve2(handle(), brush, points.data(), countOf(points.size()), tension, mode));
}

bool GfxGraphics::fillRegion(GpBrush* brush, GpRegion* region) {
    return gdipOk(GdipFillRegion(handle(), brush, region));
}

bool GfxGraphics::drawString(std::string_view text, GpFont* font, GpBrush* brush, const RectF& layout,
                             GpStringFormat* format) {
    // The 8-bit text is widened with textToWide before it is drawn.
    return drawStringW(textToWide(text), font, brush, layout, format);
}

bool GfxGraphics::drawStringW(std::wstring_view text, GpFont* font, GpBrush* brush, const RectF& layout,
                              GpStringFormat* format) {
    // lengthOf counts UTF-16 units, so a surrogate pair counts as two.
    return gdipOk(GdipDrawString(handle(), text.data(), lengthOf(text), font, &layout, format, brush));
}

bool GfxGraphics::measureString(std::string_view text, GpFont* font, const RectF& layout, GpStringFormat* format,
                                RectF& bounds) const {
    return measureStringW(textToWide(text), font, layout, format, bounds);
}

bool GfxGraphics::measureStringW(std::wstring_view text, GpFont* font, const RectF& layout, GpStringFormat* format,
                                 RectF& bounds) const {
    // Only the bounding rectangle is asked for; the counts of fitted characters and lines are not
    // requested.
    return gdipOk(
        GdipMeasureString(handle(), text.data(), lengthOf(text), font, &layout, format, &bounds, nullptr, nullptr));
}

std::vector<UniqueGpRegion> GfxGraphics::measuredRanges(std::wstring_view text, GpFont* font, const RectF& layout,
                                                        GpStringFormat* format, int count) const {
    // With no ranges there is nothing to measure, and an empty vector is returned.
    if (count < 1) return {};
    // One empty region is made for each range, and GDI+ writes each range's area into its region.
    // `count` should match the character ranges set on `format`.
    std::vector<UniqueGpRegion> owned(static_cast<std::size_t>(count));
    std::vector<GpRegion*> regions(owned.size());
    for (std::size_t i = 0; i < owned.size(); ++i) {
        // If a create fails, the regions made so far stay in `owned` and go out of scope with it.
        if (!gdipOk(GdipCreateRegion(owned[i].put()))) return {};
        regions[i] = owned[i].get();
    }
    if (!gdipOk(GdipMeasureCharacterRanges(handle(), text.data(), lengthOf(text), font, layout, format, count,
                                           regions.data())))
        return {};
    return owned;
}

bool GfxGraphics::drawDriverString(std::string_view text, GpFont* font, GpBrush* brush,
                                   std::span<const PointF> positions, int flags, const GfxMatrix* matrix) {
    return drawDriverStringW(textToWide(text), font, brush, positions, flags, matrix);
}

bool GfxGraphics::drawDriverStringW(std::wstring_view text, GpFont* font, GpBrush* brush,
                                    std::span<const PointF> positions, int flags, const GfxMatrix* matrix) {
    // GDI+ reads a position for every character unless it places them by their advance.
    const std::size_t needed = (flags & DriverStringOptionsRealizedAdvance) != 0 ? 1 : text.size();
    // Empty text, or too few positions, is refused before GDI+ could read past the span. For
    // example, 5 characters need 5 positions without RealizedAdvance, but only 1 position with it.
    if (text.empty() || positions.size() < needed) return false;
    // The UTF-16 units are passed unchanged as the 16-bit values GDI+ reads; the flags decide
    // whether they are looked up as characters.
    const UINT16* glyphs = reinterpret_cast<const UINT16*>(text.data());
    return gdipOk(GdipDrawDriverString(handle(), glyphs, lengthOf(text), font, brush, positions.data(), flags,
                                       matrix != nullptr ? matrix->handle() : nullptr));
}

bool GfxGraphics::drawImage(const GfxImage& image, float x, float y) {
    return gdipOk(GdipDrawImage(handle(), image.handle(), x, y));
}

bool GfxGraphics::drawImageStretched(const GfxImage& image, float x, float y, float width, float height, Unit unit,
                                     const GfxImageAttributes* attributes) {
    // Empty source sizes make drawImageRectRect use the whole image.
    return drawImageRectRect(image, x, y, width, height, 0, 0, {}, {}, unit, attributes);
}

bool GfxGraphics::drawImageFit(const GfxImage& image, int x, int y, int width, int height, Unit unit,
                               const GfxImageAttributes* attributes) {
    // The target is built as edges so that fitRect can shrink it to the image's aspect and centre
    // it.
    const RECT target{x, y, x + width, y + height};
    const RECT fitted = fitRect(image.width(), image.height(), target);
    return drawImageRectRect(image, static_cast<REAL>(fitted.left), static_cast<REAL>(fitted.top),
                             static_cast<REAL>(fitted.right - fitted.left), static_cast<REAL>(fitted.bottom - fitted.top),
                             0, 0, {}, {}, unit, attributes);
}

bool GfxGraphics::drawImageNineGrid(const GfxImage& image, float x, float y, float width, float height, int left,
                                    std::optional<int> rightMargin, std::optional<int> topMargin,
                                    std::optional<int> bottomMargin, Unit unit, const GfxImageAttributes* attributes) {
    const float iw = static_cast<float>(image.width());
    const float ih = static_cast<float>(image.height());
    float l = static_cast<float>(left);
    // Missing margins take the value of `left`, so a single number gives four equal margins.
    float r = static_cast<float>(rightMargin.value_or(left));
    float t = static_cast<float>(topMargin.value_or(left));
    float b = static_cast<float>(bottomMargin.value_or(left));
    // When opposite margins add up to more than the image, allowing a 1e-7 tolerance, both become
    // half its size, truncated. For example, a 30-pixel-wide image with margins 20 and 20 gets 15
    // and 15.
    if (l + r - iw > 1e-7f) l = r = std::trunc(iw / 2);
    if (t + b - ih > 1e-7f) t = b = std::trunc(ih / 2);
    struct Piece {
        RectF destination;
        RectF source;
    };
    // The pieces run in rows: top, middle, bottom. Corners keep their size, edge pieces stretch
    // along one axis, and the centre stretches along both. Example: for a 30×30 image, margins of
    // 10 and a 100×60 target, the centre draws source (10,10,10,10) into (x+10,y+10,80,40).
    const Piece pieces[9] = {
        {{x, y, l, t}, {0, 0, l, t}},
        {{x + l, y, width - l - r, t}, {l, 0, iw - l - r, t}},
        {{x + width - r, y, r, t}, {iw - r, 0, r, t}},
        {{x, y + t, l, height - t - b}, {0, t, l, ih - t - b}},
        {{x + l, y + t, width - l - r, height - t - b}, {l, t, iw - l - r, ih - t - b}},
        {{x + width - r, y + t, r, height - t - b}, {iw - r, t, r, ih - t - b}},
        {{x, y + height - b, l, b}, {0, ih - b, l, b}},
        {{x + l, y + height - b, width - l - r, b}, {l, ih - b, iw - l - r, b}},
        {{x + width - r, y + height - b, r, b}, {iw - r, ih - b, r, b}},
    };
    // All nine pieces are drawn, and the result is that of the last one, the bottom-right corner.
    bool last = false;
    for (const Piece& piece : pieces) {
        last = drawImageRectRect(image, piece.destination.X, piece.destination.Y, piece.destination.Width,
                                 piece.destination.Height, piece.source.X, piece.source.Y, piece.source.Width,
                                 piece.source.Height, unit, attributes);
    }
    return last;
}

bool GfxGraphics::drawImageRect(const GfxImage& image, float x, float y, float width, float height) {
    return gdipOk(GdipDrawImageRect(handle(), image.handle(), x, y, width, height));
}

bool GfxGraphics::drawImagePoints(const GfxImage& image, float x1, float y1, float x2, float y2, float x3, float y3) {
    // GDI+ reads the three points as the destination's upper-left, upper-right and lower-left
    // corners, and derives the fourth corner from them.
    const PointF corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return gdipOk(GdipDrawImagePoints(handle(), image.handle(), corners, 3));
}

bool GfxGraphics::drawImagePointRect(const GfxImage& image, float x, float y, float sourceX, float sourceY,
                                     float sourceWidth, float sourceHeight, Unit unit) {
    return gdipOk(GdipDrawImagePointRect(handle(), image.handle(), x, y, sourceX, sourceY, sourceWidth, sourceHeight,
                                         unit));
}

bool GfxGraphics::drawImageRectRect(const GfxImage& image, float x, float y, float width, float height,
                                    float sourceX, float sourceY, std::optional<float> sourceWidth,
                                    std::optional<float> sourceHeight, Unit unit,
                                    const GfxImageAttributes* attributes) {
    // Empty source sizes fall back to the image's full width and height.
    const REAL fromWidth = sourceWidth.value_or(static_cast<REAL>(image.width()));
    const REAL fromHeight = sourceHeight.value_or(static_cast<REAL>(image.height()));
    // No abort callback and no callback data are passed to GDI+.
    return gdipOk(GdipDrawImageRectRect(handle(), image.handle(), x, y, width, height, sourceX, sourceY, fromWidth,
                                        fromHeight, unit, attributesOf(attributes), nullptr, nullptr));
}

bool GfxGraphics::drawImagePointsRect(const GfxImage& image, float x1, float y1, float x2, float y2, float x3,
                                      float y3, float sourceX, float sourceY, float sourceWidth, float sourceHeight,
                                      Unit unit, const GfxImageAttributes* attributes) {
    const PointF corners[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
    return gdipOk(GdipDrawImagePointsRect(handle(), image.handle(), corners, 3, sourceX, sourceY, sourceWidth,
                                          sourceHeight, unit, attributesOf(attributes), nullptr, nullptr));
}

bool GfxGraphics::setClipGraphics(const GfxGraphics& other, CombineMode mode) {
    return gdipOk(GdipSetClipGraphics(handle(), other.handle(), mode));
}

bool GfxGraphics::setClipPath(GpPath* path, CombineMode mode) { return gdipOk(GdipSetClipPath(handle(), path, mode)); }

bool GfxGraphics::setClipRect(float x, float y, float width, float height, CombineMode mode) {
    return gdipOk(GdipSetClipRect(handle(), x, y, width, height, mode));
}

bool GfxGraphics::setClipRegion(GpRegion* region, CombineMode mode) {
    return gdipOk(GdipSetClipRegion(handle(), region, mode));
}

bool GfxGraphics::setClipHrgn(HRGN region, CombineMode mode) {
    return gdipOk(GdipSetClipHrgn(handle(), region, mode));
}

bool GfxGraphics::resetClip() { return gdipOk(GdipResetClip(handle())); }

bool GfxGraphics::translateClip(float dx, float dy) { return gdipOk(GdipTranslateClip(handle(), dx, dy)); }

std::pair<UniqueGpRegion, bool> GfxGraphics::clipRegion() const {
    UniqueGpRegion region;
    // If the region cannot be made, it is returned with false; otherwise the flag tells whether
    // the clip was copied into it.
    if (!gdipOk(GdipCreateRegion(region.put()))) return {std::move(region), false};
    const bool ok = gdipOk(GdipGetClip(handle(), region.get()));
    return {std::move(region), ok};
}

RectF GfxGraphics::clipBounds() const {
    RectF bounds(0, 0, 0, 0);
    // A zero rectangle stands for a failed read, here and in visibleClipBounds.
    if (!gdipOk(GdipGetClipBounds(handle(), &bounds))) return RectF(0, 0, 0, 0);
    return bounds;
}

RectF GfxGraphics::visibleClipBounds() const {
    RectF bounds(0, 0, 0, 0);
    if (!gdipOk(GdipGetVisibleClipBounds(handle(), &bounds))) return RectF(0, 0, 0, 0);
    return bounds;
}

bool GfxGraphics::isClipEmpty() const {
    BOOL answer = FALSE;
    // Returns false both when the clip is not empty and when the call fails, as the other
    // visibility tests below do.
    return gdipOk(GdipIsClipEmpty(handle(), &answer)) && answer != FALSE;
}

bool GfxGraphics::isVisibleClipEmpty() const {
    BOOL answer = FALSE;
    return gdipOk(GdipIsVisibleClipEmpty(handle(), &answer)) && answer != FALSE;
}

bool GfxGraphics::isVisiblePoint(float x, float y) const {
    BOOL answer = FALSE;
    return gdipOk(GdipIsVisiblePoint(handle(), x, y, &answer)) && answer != FALSE;
}

bool GfxGraphics::isVisibleRect(float x, float y, float width, float height) const {
    BOOL answer = FALSE;
    return gdipOk(GdipIsVisibleRect(handle(), x, y, width, height, &answer)) && answer != FALSE;
}

GraphicsState GfxGraphics::save() {
    GraphicsState state = 0;
    // Returns 0 on failure; the same holds for both beginContainer calls.
    if (!gdipOk(GdipSaveGraphics(handle(), &state))) return 0;
    return state;
}

bool GfxGraphics::restore(GraphicsState state) { return gdipOk(GdipRestoreGraphics(handle(), state)); }

GraphicsContainer GfxGraphics::beginContainer(const RectF& destination, const RectF& source, Unit unit) {
    GraphicsContainer state = 0;
    if (!gdipOk(GdipBeginContainer(handle(), &destination, &source, unit, &state))) return 0;
    return state;
}

GraphicsContainer GfxGraphics::beginContainer2() {
    GraphicsContainer state = 0;
    if (!gdipOk(GdipBeginContainer2(handle(), &state))) return 0;
    return state;
}

bool GfxGraphics::endContainer(GraphicsContainer state) { return gdipOk(GdipEndContainer(handle(), state)); }

RECT GfxGraphics::fitRect(int imageWidth, int imageHeight, const RECT& target) {
    // The widths are computed as doubles, so subtracting edges that are far apart cannot overflow
    // a LONG.
    const double targetWidth = static_cast<double>(target.right) - target.left;
    const double targetHeight = static_cast<double>(target.bottom) - target.top;
    // Without an area on either side there is no aspect ratio to keep.
    if (imageWidth <= 0 || imageHeight <= 0 || targetWidth <= 0 || targetHeight <= 0) return target;
    // The aspect is height over width: for a 100×50 image it is 0.5.
    const double aspect = static_cast<double>(imageHeight) / imageWidth;
    // A positive difference means the image is relatively taller than the target; a negative one
    // means it is relatively wider.
    const double difference = aspect - targetHeight / targetWidth;
    // Every offset below lies within the target, so the sums stay inside its edges.
    const auto at = [](LONG edge, double offset) {
        return static_cast<LONG>(edge + static_cast<std::int64_t>(std::trunc(offset)));
    };
    // Taller: keep the full height and centre a narrower width. A 50×100 image in (0,0,200,200)
    // has aspect 2 and difference 1; the width becomes 100 and the offset 50, giving
    // (50,0,150,200).
    if (difference > 1e-7) {
        const double width = std::trunc(targetHeight / aspect);
        const double offset = (targetWidth - width) / 2;
        return RECT{at(target.left, offset), target.top, at(target.left, width + offset), target.bottom};
    }
    // Wider: keep the full width and centre a shorter height. A 100×50 image in (0,0,200,200) has
    // a difference of -0.5; the height becomes 100 and the offset 50, giving (0,50,200,150).
    if (difference < -1e-7) {
        const double height = std::trunc(targetWidth * aspect);
        const double offset = (targetHeight - height) / 2;
        return RECT{target.left, at(target.top, offset), target.right, at(target.top, height + offset)};
    }
    // Within 1e-7 the two ratios count as equal, and the target is returned unchanged.
    return target;
}

}  // namespace zorv
