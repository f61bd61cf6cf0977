// A GDI+ region (word 0 of the handle block): made from rectangles, paths, GDI
// regions, serialised data, ellipses and the pixels of a bitmap that differ from a
// colour key; combined, moved, compared, hit-tested, and turned into a GDI region
// (a window's shape).
#pragma once

#include <optional>
#include <vector>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"
#include "uikit/graphics/gfx_bitmap.h"
#include "uikit/graphics/gfx_graphics.h"
#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_matrix.h"
#include "uikit/graphics/gfx_path.h"

namespace zorv {

class GfxRegion : public GfxObject {
public:
    // Word 0 as the GpRegion it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpRegion, &Gdiplus::DllExports::GdipDeleteRegion>;

    // An empty region wrapper; its last release deletes the region.
    GfxRegion();
    // The class finaliser, run at the last release: deletes what the wrapper holds, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes the region; word 0 becomes 0.
    void dispose();
    // The region; null when none.
    Gdiplus::GpRegion* handle() const;
    // Disposes, then holds `region` (the wrapper owns it from now on).
    void setHandle(Gdiplus::GpRegion* region);

    // Creating operations replace the held region; true when Ok.
    // An infinite region.
    bool create();
    bool fromRect(const Gdiplus::RectF& rect);
    bool fromPath(const GfxPath& path);
    // A copy of the GDI region (the caller keeps its own).
    bool fromHrgn(HRGN region);
    // A region from what data() wrote.
    bool fromData(ByteView data);
    // The pixels of the bitmap that differ from the key in any bit (alpha included);
    // without a key, each row's own first pixel is its key. False when the bitmap
    // cannot be locked.
    bool fromBitmapColorKey(GfxBitmap& bitmap, std::optional<Gdiplus::ARGB> key = {});
    // The ellipse inside the rectangle x, y, width, height (as GDI draws it).
    bool fromEllipse(int x, int y, int width, int height);
    // A new wrapper holding a copy; empty when there is nothing to copy.
    GfxRegion clone() const;

    bool makeInfinite();
    bool makeEmpty();
    // Combinations (intersect unless another mode is given); true when Ok.
    bool combineRect(const Gdiplus::RectF& rect, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool combineRegion(const GfxRegion& other, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool combinePath(const GfxPath& path, Gdiplus::CombineMode mode = Gdiplus::CombineModeIntersect);
    bool translate(float dx, float dy);
    bool transform(const GfxMatrix& matrix);

    // The bounds in the graphics' world; zero on failure.
    Gdiplus::RectF bounds(const GfxGraphics& graphics) const;
    // The size of data(); 0 on failure.
    int dataSize() const;
    // The region serialised; `written` gets the number of bytes GDI+ wrote.
    Bytes data(int& written) const;
    // A GDI region of the region through the graphics' transforms (none given or an
    // empty one: world coordinates); the caller owns it; empty on failure.
    UniqueRegion toHrgn(const GfxGraphics* graphics = nullptr) const;

    // GDI+'s answers (the graphics is required by GDI+); false on failure.
    bool isEmpty(const GfxGraphics& graphics) const;
    bool isInfinite(const GfxGraphics& graphics) const;
    bool isEqual(const GfxRegion& other, const GfxGraphics& graphics) const;
    bool isVisiblePoint(const Gdiplus::PointF& point, const GfxGraphics* graphics = nullptr) const;
    bool isVisibleRect(const Gdiplus::RectF& rect, const GfxGraphics* graphics = nullptr) const;

    // The number of scan rectangles through the matrix; 0 on failure.
    int scansCount(const GfxMatrix& matrix) const;
    // Replaces `rects` by the scan rectangles and gives their number; 0, leaving
    // `rects` alone, on failure.
    int scans(const GfxMatrix& matrix, std::vector<Gdiplus::RectF>& rects) const;
};

// A GDI region of the bitmap's pixels that differ from the key (each row keyed on its
// own first pixel when none is given), built row by row of one-pixel-high runs; the
// caller owns it. Empty when the bitmap cannot be locked.
UniqueRegion regionFromImage(GfxBitmap& bitmap, std::optional<Gdiplus::ARGB> key = {});

}  // namespace zorv
