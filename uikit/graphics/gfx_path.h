// A GDI+ graphics path (word 0 of the handle block): figures of lines, arcs, curves,
// rectangles, rounded rectangles, ellipses, pies, polygons, other paths and text
// outlines, with their transforms, bounds and hit tests. Pens and string formats are
// passed as their GDI+ handles; matrices, graphics and families as wrappers.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_font.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_matrix.h"

namespace zorv {

// A path's points and their GDI+ PathPointType bytes, `count` of each.
struct GfxPathData {
    int count = 0;
    std::vector<Gdiplus::PointF> points;
    Bytes types;
};

class GfxPath : public GfxObject {
public:
    // Word 0 as the GpPath it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpPath, &Gdiplus::DllExports::GdipDeletePath>;

    static constexpr float kDefaultFlatness = 0.25f;

    // An empty path wrapper; its last release deletes the path.
    GfxPath();
    // The class finaliser, run at the last release: deletes what the wrapper holds, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes the path; word 0 becomes 0.
    void dispose();
    // The path; null when none.
    Gdiplus::GpPath* handle() const;
    // Disposes, then holds `path` (the wrapper owns it from now on).
    void setHandle(Gdiplus::GpPath* path);

    // A new empty path; true when Ok.
    bool create(Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    // A path of one point per type byte; false, holding nothing, when there are fewer
    // points than types.
    bool fromPoints(std::span<const Gdiplus::PointF> points, ByteView types,
                    Gdiplus::FillMode mode = Gdiplus::FillModeAlternate);
    // A new wrapper holding a copy of the path; empty when there is nothing to copy.
    GfxPath clone() const;
    // Empties the path (keeping it); true when Ok.
    bool reset();
    // The fill mode; FillModeAlternate on failure.
    Gdiplus::FillMode fillMode() const;
    bool setFillMode(Gdiplus::FillMode mode);
    // Replaces `data` by the path's points and types; false (count 0, no points) when
    // the path is empty or cannot be read.
    bool pathData(GfxPathData& data) const;

    // Figures and markers; true when Ok.
    bool startFigure();
    bool closeFigure();
    bool closeAllFigures();
    bool setMarker();
    bool clearMarkers();
    bool reverse();
    // The last point; 0,0 on failure.
    Gdiplus::PointF lastPoint() const;

    // Figures added to the path (angles in degrees, clockwise); true when Ok.
    bool addLine(float x1, float y1, float x2, float y2);
    bool addArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool addBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4);
    // A cardinal spline; GDI+'s own tension when none is given.
    bool addCurve(std::span<const Gdiplus::PointF> points, std::optional<float> tension = {});
    bool addClosedCurve(std::span<const Gdiplus::PointF> points, std::optional<float> tension = {});
    bool addRectangle(float x, float y, float width, float height);
    // A rectangle with corners of quarter ellipses `percent` (1 to 100) of its width and
    // height across; the figure is closed. The closing step's answer.
    bool addRoundRect(float x, float y, float width, float height, int percent);
    // The same with the corner ellipse's width and height given.
    bool addRoundRectSized(float x, float y, float width, float height, float ellipseWidth, float ellipseHeight);
    bool addEllipse(float x, float y, float width, float height);
    bool addPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    bool addPolygon(std::span<const Gdiplus::PointF> points);
    bool addPath(const GfxPath& other, bool connect = false);
    // The outlines of the text's glyphs in the family at the em size.
    bool addString(std::string_view text, const GfxFontFamily& family, int emSize,
                   const Gdiplus::RectF* layout = nullptr, int style = Gdiplus::FontStyleRegular,
                   Gdiplus::GpStringFormat* format = nullptr);
    bool addStringW(std::wstring_view text, const GfxFontFamily& family, int emSize,
                    const Gdiplus::RectF* layout = nullptr, int style = Gdiplus::FontStyleRegular,
                    Gdiplus::GpStringFormat* format = nullptr);

    // Changes of the whole path (no matrix: none); true when Ok.
    bool transform(const GfxMatrix& matrix);
    bool flatten(const GfxMatrix* matrix = nullptr, float flatness = kDefaultFlatness);
    bool widen(Gdiplus::GpPen* pen, const GfxMatrix* matrix = nullptr, float flatness = kDefaultFlatness);
    bool outline(const GfxMatrix* matrix = nullptr, float flatness = kDefaultFlatness);
    bool warp(std::span<const Gdiplus::PointF> destination, const Gdiplus::RectF& source,
              const GfxMatrix* matrix = nullptr, Gdiplus::WarpMode mode = Gdiplus::WarpModePerspective,
              float flatness = kDefaultFlatness);

    // The bounds, through the matrix and widened by the pen when given; zero on failure.
    Gdiplus::RectF bounds(const GfxMatrix* matrix = nullptr, Gdiplus::GpPen* pen = nullptr) const;
    // The number of points; 0 on failure.
    int pointCount() const;
    // Whether the point is inside the path / on its outline drawn with the pen.
    bool isVisiblePoint(float x, float y, const GfxGraphics* graphics = nullptr) const;
    bool isOutlineVisiblePoint(float x, float y, Gdiplus::GpPen* pen, const GfxGraphics* graphics = nullptr) const;
};

}  // namespace zorv
