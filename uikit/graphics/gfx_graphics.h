// A GDI+ graphics (word 0 of the handle block) and every drawing operation of the
// family: quality modes, world transform, page units, lines, shapes, text, images
// (among them a fit that keeps the aspect ratio and a nine-grid), clipping, states.
// Pens, brushes, string formats, fonts, paths and regions are passed as their GDI+
// handles (a wrapper's handle()); images, attributes, matrices and graphics as wrappers.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_image.h"
#include "uikit/graphics/gfx_image_attributes.h"
#include "uikit/graphics/gfx_matrix.h"

namespace zorv {

class GfxGraphics : public GfxObject {
public:
    // Word 0 as the GpGraphics it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpGraphics, &Gdiplus::DllExports::GdipDeleteGraphics>;

    // An empty graphics wrapper; its last release deletes the graphics.
    GfxGraphics();
    // The class finaliser: deletes the graphics of word 0, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes the graphics; word 0 becomes 0.
    virtual void dispose();
    // The GpGraphics; null when none.
    Gdiplus::GpGraphics* handle() const;
    // Disposes of what is held (a canvas frees its surface), then holds `graphics`.
    void setHandle(Gdiplus::GpGraphics* graphics);
    // A graphics drawing on the device context (the size is for a canvas); true when Ok.
    virtual bool fromHdc(HDC dc, int width = 0, int height = 0);
    // A graphics drawing on the window; true when Ok.
    virtual bool fromHwnd(HWND window);
    // A graphics drawing into the image itself (the colour is for a canvas); true when Ok.
    virtual bool fromImage(const GfxImage& image, Gdiplus::ARGB background = 0);

    // Device context and quality modes; setters true when Ok, getters 0 on failure.
    void flush(Gdiplus::FlushIntention intention = Gdiplus::FlushIntentionFlush);
    HDC getDC();
    bool releaseDC(HDC dc);
    bool setTextRenderingHint(Gdiplus::TextRenderingHint hint);
    Gdiplus::TextRenderingHint textRenderingHint() const;
    bool setInterpolationMode(Gdiplus::InterpolationMode mode);
    Gdiplus::InterpolationMode interpolationMode() const;
    bool setSmoothingMode(Gdiplus::SmoothingMode mode);
    Gdiplus::SmoothingMode smoothingMode() const;
    bool setPixelOffsetMode(Gdiplus::PixelOffsetMode mode);
    Gdiplus::PixelOffsetMode pixelOffsetMode() const;

    // World transform, page and coordinates; true when Ok unless said otherwise.
    bool setTransform(const GfxMatrix& matrix);
    // A new matrix holding the world transform (identity when it cannot be read).
    GfxMatrix transform() const;
    bool resetTransform();
    bool translate(float dx, float dy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool scale(float sx, float sy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    // Scales about the point; the result is the scaling's.
    bool scaleAt(float sx, float sy, const Gdiplus::PointF& point,
                 Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    // Rotates by degrees, always before the present transform.
    bool rotate(float angle);
    // Rotates about the point; the result is the rotation's.
    bool rotateAt(float angle, const Gdiplus::PointF& point, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool setPageUnit(Gdiplus::Unit unit);
    Gdiplus::Unit pageUnit() const;
    bool setPageScale(float scale);
    float pageScale() const;
    float dpiX() const;
    float dpiY() const;
    // Converts the points in place between the coordinate spaces.
    bool transformPoints(Gdiplus::CoordinateSpace destination, Gdiplus::CoordinateSpace source,
                         std::span<Gdiplus::PointF> points) const;
    bool transformPointsI(Gdiplus::CoordinateSpace destination, Gdiplus::CoordinateSpace source,
                          std::span<Gdiplus::Point> points) const;
    // The nearest colour the device shows, also written to `color`.
    Gdiplus::ARGB nearestColor(Gdiplus::ARGB& color) const;

    // Lines and shapes; true when Ok.
    bool drawLine(Gdiplus::GpPen* pen, float x1, float y1, float x2, float y2);
    bool drawArc(Gdiplus::GpPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool drawBezier(Gdiplus::GpPen* pen, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                    float y4);
    bool drawRectangle(Gdiplus::GpPen* pen, float x, float y, float width, float height);
    bool drawEllipse(Gdiplus::GpPen* pen, float x, float y, float width, float height);
    bool drawPie(Gdiplus::GpPen* pen, float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool drawPolygon(Gdiplus::GpPen* pen, std::span<const Gdiplus::PointF> points);
    bool drawPath(Gdiplus::GpPen* pen, Gdiplus::GpPath* path);
    // GDI+'s default curve without a tension; straight segments with tension 0.
    bool drawCurve(Gdiplus::GpPen* pen, std::span<const Gdiplus::PointF> points, std::optional<float> tension = {});
    bool drawClosedCurve(Gdiplus::GpPen* pen, std::span<const Gdiplus::PointF> points,
                         std::optional<float> tension = {});
    bool clear(Gdiplus::ARGB color = 0);
    bool fillRectangle(Gdiplus::GpBrush* brush, float x, float y, float width, float height);
    bool fillPolygon(Gdiplus::GpBrush* brush, std::span<const Gdiplus::PointF> points,
                     Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    bool fillEllipse(Gdiplus::GpBrush* brush, float x, float y, float width, float height);
    bool fillPie(Gdiplus::GpBrush* brush, float x, float y, float width, float height, float startAngle,
                 float sweepAngle);
    bool fillPath(Gdiplus::GpBrush* brush, Gdiplus::GpPath* path);
    bool fillClosedCurve(Gdiplus::GpBrush* brush, std::span<const Gdiplus::PointF> points);
    bool fillClosedCurveTension(Gdiplus::GpBrush* brush, std::span<const Gdiplus::PointF> points, float tension,
                                Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    bool fillRegion(Gdiplus::GpBrush* brush, Gdiplus::GpRegion* region);

    // Text; the 8-bit twins take code page 936. True when Ok.
    bool drawString(std::string_view text, Gdiplus::GpFont* font, Gdiplus::GpBrush* brush,
                    const Gdiplus::RectF& layout, Gdiplus::GpStringFormat* format);
    bool drawStringW(std::wstring_view text, Gdiplus::GpFont* font, Gdiplus::GpBrush* brush,
                     const Gdiplus::RectF& layout, Gdiplus::GpStringFormat* format);
    // The text's bounding box within the layout, written to `bounds`.
    bool measureString(std::string_view text, Gdiplus::GpFont* font, const Gdiplus::RectF& layout,
                       Gdiplus::GpStringFormat* format, Gdiplus::RectF& bounds) const;
    bool measureStringW(std::wstring_view text, Gdiplus::GpFont* font, const Gdiplus::RectF& layout,
                        Gdiplus::GpStringFormat* format, Gdiplus::RectF& bounds) const;
    // The regions of the format's `count` character ranges, each handed to a new region
    // wrapper (any class with a default constructor and setHandle(GpRegion*)) that
    // replaces `regions`; false, leaving `regions` alone, when count < 1 or GDI+ fails.
    template <typename Region>
    bool measureCharacterRangesW(std::wstring_view text, Gdiplus::GpFont* font, const Gdiplus::RectF& layout,
                                 Gdiplus::GpStringFormat* format, int count, std::vector<Region>& regions) const;
    template <typename Region>
    bool measureCharacterRanges(std::string_view text, Gdiplus::GpFont* font, const Gdiplus::RectF& layout,
                                Gdiplus::GpStringFormat* format, int count, std::vector<Region>& regions) const {
        return measureCharacterRangesW(textToWide(text), font, layout, format, count, regions);
    }
    // Glyphs at the positions (one per character, or the first only when the flags
    // ask for realized advance); false without drawing when there are fewer.
    bool drawDriverString(std::string_view text, Gdiplus::GpFont* font, Gdiplus::GpBrush* brush,
                          std::span<const Gdiplus::PointF> positions,
                          int flags = Gdiplus::DriverStringOptionsCmapLookup, const GfxMatrix* matrix = nullptr);
    bool drawDriverStringW(std::wstring_view text, Gdiplus::GpFont* font, Gdiplus::GpBrush* brush,
                           std::span<const Gdiplus::PointF> positions,
                           int flags = Gdiplus::DriverStringOptionsCmapLookup, const GfxMatrix* matrix = nullptr);

    // Images; `attributes` may be null or hold none (then GDI+ draws without). True when Ok.
    bool drawImage(const GfxImage& image, float x, float y);
    // The whole image stretched into the rectangle.
    bool drawImageStretched(const GfxImage& image, float x, float y, float width, float height,
                            Gdiplus::Unit unit = Gdiplus::UnitPixel, const GfxImageAttributes* attributes = nullptr);
    // The whole image into the largest centred rectangle of its aspect ratio (fitRect).
    bool drawImageFit(const GfxImage& image, int x, int y, int width, int height,
                      Gdiplus::Unit unit = Gdiplus::UnitPixel, const GfxImageAttributes* attributes = nullptr);
    // Corners at natural size, edges stretched one way, the centre both; right, top and
    // bottom margins default to the left one. The result is the last of the nine draws.
    bool drawImageNineGrid(const GfxImage& image, float x, float y, float width, float height, int left,
                           std::optional<int> right = {}, std::optional<int> top = {}, std::optional<int> bottom = {},
                           Gdiplus::Unit unit = Gdiplus::UnitPixel, const GfxImageAttributes* attributes = nullptr);
    bool drawImageRect(const GfxImage& image, float x, float y, float width, float height);
    // Into the parallelogram of the upper-left, upper-right and lower-left corners.
    bool drawImagePoints(const GfxImage& image, float x1, float y1, float x2, float y2, float x3, float y3);
    bool drawImagePointRect(const GfxImage& image, float x, float y, float sourceX, float sourceY, float sourceWidth,
                            float sourceHeight, Gdiplus::Unit unit = Gdiplus::UnitPixel);
    // The source rectangle (the whole image by default) into the destination.
    bool drawImageRectRect(const GfxImage& image, float x, float y, float width, float height, float sourceX = 0,
                           float sourceY = 0, std::optional<float> sourceWidth = {},
                           std::optional<float> sourceHeight = {}, Gdiplus::Unit unit = Gdiplus::UnitPixel,
                           const GfxImageAttributes* attributes = nullptr);
    bool drawImagePointsRect(const GfxImage& image, float x1, float y1, float x2, float y2, float x3, float y3,
                             float sourceX, float sourceY, float sourceWidth, float sourceHeight,
                             Gdiplus::Unit unit = Gdiplus::UnitPixel, const GfxImageAttributes* attributes = nullptr);

    // Clip and state; true when Ok unless said otherwise.
    bool setClipGraphics(const GfxGraphics& other, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool setClipPath(Gdiplus::GpPath* path, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool setClipRect(float x, float y, float width, float height,
                     Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool setClipRegion(Gdiplus::GpRegion* region, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool setClipHrgn(HRGN region, Gdiplus::CombineMode mode = Gdiplus::CombineModeReplace);
    bool resetClip();
    bool translateClip(float dx, float dy);
    // Hands a new region holding the clip to the region wrapper (any class with
    // setHandle(GpRegion*)); the result is GDI+'s answer to reading the clip.
    template <typename Region>
    bool getClip(Region& region) const;
    // Zero rectangles and false on failure.
    Gdiplus::RectF clipBounds() const;
    Gdiplus::RectF visibleClipBounds() const;
    bool isClipEmpty() const;
    bool isVisibleClipEmpty() const;
    bool isVisiblePoint(float x, float y) const;
    bool isVisibleRect(float x, float y, float width, float height) const;
    // State numbers; 0 on failure.
    Gdiplus::GraphicsState save();
    bool restore(Gdiplus::GraphicsState state);
    Gdiplus::GraphicsContainer beginContainer(const Gdiplus::RectF& destination, const Gdiplus::RectF& source,
                                              Gdiplus::Unit unit = Gdiplus::UnitWorld);
    Gdiplus::GraphicsContainer beginContainer2();
    bool endContainer(Gdiplus::GraphicsContainer state);

    // The largest rectangle of the image's aspect ratio inside `target`, centred; the
    // target itself when the image or the target has no area.
    static RECT fitRect(int imageWidth, int imageHeight, const RECT& target);

private:
    // The regions of GDI+'s character-range measure, owned; empty on failure or count < 1.
    std::vector<UniqueGpRegion> measuredRanges(std::wstring_view text, Gdiplus::GpFont* font,
                                               const Gdiplus::RectF& layout, Gdiplus::GpStringFormat* format,
                                               int count) const;
    // A new region filled with the clip, and GDI+'s answer; no region when none could be made.
    std::pair<UniqueGpRegion, bool> clipRegion() const;
};

template <typename Region>
bool GfxGraphics::measureCharacterRangesW(std::wstring_view text, Gdiplus::GpFont* font, const Gdiplus::RectF& layout,
                                          Gdiplus::GpStringFormat* format, int count,
                                          std::vector<Region>& regions) const {
    std::vector<UniqueGpRegion> measured = measuredRanges(text, font, layout, format, count);
    if (measured.empty()) return false;
    std::vector<Region> wrappers(measured.size());
    for (std::size_t i = 0; i < measured.size(); ++i) wrappers[i].setHandle(measured[i].release());
    regions = std::move(wrappers);
    return true;
}

template <typename Region>
bool GfxGraphics::getClip(Region& region) const {
    auto [clip, ok] = clipRegion();
    if (clip) region.setHandle(clip.release());
    return ok;
}

}  // namespace zorv
