/*
 * Wraps one GDI+ affine matrix stored as word 0 of the shared handle block, which it reaches
 * through MainHandle. The constructor installs finalize as the class finaliser, so the matrix is
 * deleted through MainHandle when the native object is finalised. Creating calls give
 * MainHandle::remake or made a lambda that runs the matching GDI+ constructor into its out
 * pointer. Every other call passes handle() to the flat API and reports gdipOk on the status. All
 * element reads go through readElements, and the three At operations wrap one composition in
 * aboutPoint's pair of translations.
 */
#include "uikit/graphics/gfx_matrix.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

GfxMatrix::GfxMatrix() { installFinalizer(&GfxMatrix::finalize); }

std::intptr_t GfxMatrix::finalize(void* native, const SlotValues& values) {
    return MainHandle::finalize(native, values);
}

void GfxMatrix::dispose() { MainHandle::dispose(*this); }

void GfxMatrix::setHandle(GpMatrix* matrix) {
    // Disposing first deletes any matrix already held before the new one is stored, so replacing
    // the handle does not leave the old matrix behind in word 0's place.
    dispose();
    MainHandle::hold(*this, matrix);
}

GpMatrix* GfxMatrix::handle() const { return MainHandle::get(*this); }

bool GfxMatrix::create() {
    return MainHandle::remake(*this, [](GpMatrix** out) { return GdipCreateMatrix(out); });
}

bool GfxMatrix::fromElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return MainHandle::remake(*this,
                              [&](GpMatrix** out) { return GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, out); });
}

bool GfxMatrix::fromRectAndPoints(const RectF& rect, const PointF (&parallelogram)[3]) {
    return MainHandle::remake(*this, [&](GpMatrix** out) { return GdipCreateMatrix3(&rect, parallelogram, out); });
}

GfxMatrix GfxMatrix::clone() const {
    return MainHandle::made<GfxMatrix>([&](GpMatrix** out) { return GdipCloneMatrix(handle(), out); });
}

bool GfxMatrix::setElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return gdipOk(GdipSetMatrixElements(handle(), m11, m12, m21, m22, dx, dy));
}

std::optional<std::array<float, 6>> GfxMatrix::readElements() const {
    std::array<float, 6> values{};
    // The array starts zeroed, but on failure nothing is returned, so each caller picks its own
    // fallback.
    if (!gdipOk(GdipGetMatrixElements(handle(), values.data()))) return std::nullopt;
    return values;
}

bool GfxMatrix::elements(std::vector<float>& elements) const {
    const std::optional<std::array<float, 6>> values = readElements();
    // The vector is sized to six zeros before the check, so a failed read leaves six zeros rather
    // than the caller's old contents.
    elements.assign(6, 0.0f);
    if (!values) return false;
    elements.assign(values->begin(), values->end());
    return true;
}

// Index 4 is dx in the m11, m12, m21, m22, dx, dy order (offsetY takes index 5). A failed read
// falls back to a zeroed array, giving 0.
float GfxMatrix::offsetX() const { return readElements().value_or(std::array<float, 6>{})[4]; }

float GfxMatrix::offsetY() const { return readElements().value_or(std::array<float, 6>{})[5]; }

bool GfxMatrix::reset() { return setElements(1, 0, 0, 1, 0, 0); }

bool GfxMatrix::multiply(const GfxMatrix& other, MatrixOrder order) {
    return gdipOk(GdipMultiplyMatrix(handle(), other.handle(), order));
}

bool GfxMatrix::translate(float dx, float dy, MatrixOrder order) {
    return gdipOk(GdipTranslateMatrix(handle(), dx, dy, order));
}

bool GfxMatrix::rotate(float angle, MatrixOrder order) { return gdipOk(GdipRotateMatrix(handle(), angle, order)); }

// Prepending applies the last call first, so the outer translations swap with the order.
template <typename Operation>
bool GfxMatrix::aboutPoint(const PointF& centre, MatrixOrder order, Operation operation) {
    // Example with prepend and centre (10, 20): translate(10, 20), the operation and
    // translate(-10, -20) are each prepended. A point is therefore first moved by (-10, -20),
    // which puts the centre at the origin, then operated on, then moved back by (10, 20). With
    // append the signs flip, because appended steps run in call order.
    const float sign = order == MatrixOrderPrepend ? 1.0f : -1.0f;
    translate(sign * centre.X, sign * centre.Y, order);
    const bool result = operation();
    translate(-sign * centre.X, -sign * centre.Y, order);
    return result;
}

bool GfxMatrix::rotateAt(float angle, const PointF& centre, MatrixOrder order) {
    return aboutPoint(centre, order, [&] { return rotate(angle, order); });
}

bool GfxMatrix::invert() { return gdipOk(GdipInvertMatrix(handle())); }

bool GfxMatrix::scale(float sx, float sy, MatrixOrder order) {
    return gdipOk(GdipScaleMatrix(handle(), sx, sy, order));
}

bool GfxMatrix::scaleAt(float sx, float sy, const PointF& centre, MatrixOrder order) {
    return aboutPoint(centre, order, [&] { return scale(sx, sy, order); });
}

bool GfxMatrix::shear(float shx, float shy, MatrixOrder order) {
    return gdipOk(GdipShearMatrix(handle(), shx, shy, order));
}

bool GfxMatrix::shearAt(float shx, float shy, const PointF& centre, MatrixOrder order) {
    return aboutPoint(centre, order, [&] { return shear(shx, shy, order); });
}

bool GfxMatrix::transformPoints(std::span<PointF> points) const {
    return gdipOk(GdipTransformMatrixPoints(handle(), points.data(), static_cast<INT>(points.size())));
}

bool GfxMatrix::transformVectors(std::span<PointF> points) const {
    return gdipOk(GdipVectorTransformMatrixPoints(handle(), points.data(), static_cast<INT>(points.size())));
}

bool GfxMatrix::isInvertible() const {
    BOOL answer = FALSE;
    // answer starts FALSE, so a failed call can never read as true.
    return gdipOk(GdipIsMatrixInvertible(handle(), &answer)) && answer != FALSE;
}

bool GfxMatrix::isIdentity() const {
    BOOL answer = FALSE;
    return gdipOk(GdipIsMatrixIdentity(handle(), &answer)) && answer != FALSE;
}

bool GfxMatrix::isEqual(const GfxMatrix& other) const {
    BOOL answer = FALSE;
    return gdipOk(GdipIsMatrixEqual(handle(), other.handle(), &answer)) && answer != FALSE;
}

}  // namespace zorv
