// A GDI+ affine matrix (word 0 of the handle block). Elements are m11, m12, m21, m22,
// dx, dy: a point (x, y) maps to (x m11 + y m21 + dx, x m12 + y m22 + dy). Orders are
// GDI+'s: prepend (the default) applies the new operation before the present ones.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

#include "uikit/graphics/gfx_handle.h"
#include "uikit/graphics/gfx_object.h"

namespace zorv {

class GfxMatrix : public GfxObject {
public:
    // Word 0 as the GpMatrix it holds: the one typed accessor of its handle.
    using MainHandle = GfxMainHandle<Gdiplus::GpMatrix, &Gdiplus::DllExports::GdipDeleteMatrix>;

    // An empty matrix wrapper; its last release deletes the matrix.
    GfxMatrix();
    // The class finaliser: deletes the matrix of word 0, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Deletes the matrix; word 0 becomes 0.
    void dispose();
    // Disposes of what is held, then holds `matrix`.
    void setHandle(Gdiplus::GpMatrix* matrix);
    // The GpMatrix; null when none.
    Gdiplus::GpMatrix* handle() const;

    // Creating operations replace the held matrix; true when Ok.
    bool create();
    bool fromElements(float m11, float m12, float m21, float m22, float dx, float dy);
    // The matrix that maps the rectangle onto the parallelogram of the destinations of
    // its upper-left, upper-right and lower-left corners.
    bool fromRectAndPoints(const Gdiplus::RectF& rect, const Gdiplus::PointF (&parallelogram)[3]);
    // A new wrapper holding a copy; empty when copying fails.
    GfxMatrix clone() const;

    bool setElements(float m11, float m12, float m21, float m22, float dx, float dy);
    // Replaces `elements` by the six elements (zeros when GDI+ fails).
    bool elements(std::vector<float>& elements) const;
    // dx and dy; 0 on failure.
    float offsetX() const;
    float offsetY() const;
    // Back to identity.
    bool reset();

    // Composition; true when Ok.
    bool multiply(const GfxMatrix& other, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool translate(float dx, float dy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool rotate(float angle, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    // About the point; the result is the rotation's (scaling's, shear's).
    bool rotateAt(float angle, const Gdiplus::PointF& centre, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool invert();
    bool scale(float sx, float sy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool scaleAt(float sx, float sy, const Gdiplus::PointF& centre,
                 Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool shear(float shx, float shy, Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);
    bool shearAt(float shx, float shy, const Gdiplus::PointF& centre,
                 Gdiplus::MatrixOrder order = Gdiplus::MatrixOrderPrepend);

    // Maps the points in place (vectors without the translation); true when Ok.
    bool transformPoints(std::span<Gdiplus::PointF> points) const;
    bool transformVectors(std::span<Gdiplus::PointF> points) const;

    // GDI+'s answers; false on failure.
    bool isInvertible() const;
    bool isIdentity() const;
    bool isEqual(const GfxMatrix& other) const;

private:
    // The matrix's six elements; none when GDI+ fails.
    std::optional<std::array<float, 6>> readElements() const;
    // `operation` between the translations that move `centre` to the origin and back.
    template <typename Operation>
    bool aboutPoint(const Gdiplus::PointF& centre, Gdiplus::MatrixOrder order, Operation operation);
};

}  // namespace zorv
