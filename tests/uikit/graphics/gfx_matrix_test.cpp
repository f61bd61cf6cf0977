/*
 * Tests for GfxMatrix, a wrapper around a GDI+ matrix. They cover building it from elements or
 * from a rectangle mapped onto a parallelogram, reading and writing its six elements, transforms
 * about a point in either order, composition and inversion, and ownership shared across copies.
 * Each result is checked by mapping a point through transformPoints, with a tolerance of 1e-4.
 */
#include "uikit/graphics/gfx_matrix.h"

#include <gtest/gtest.h>

#include "tests/uikit/graphics/graphics_test_support.h"

namespace zorv {
namespace {

using namespace Gdiplus;

PointF mapped(const GfxMatrix& matrix, PointF point) {
    // Transforms the single point in place through a one-element span.
    EXPECT_TRUE(matrix.transformPoints(std::span<PointF>(&point, 1)));
    return point;
}

void expectPoint(PointF actual, float x, float y) {
    EXPECT_NEAR(actual.X, x, 1e-4);
    EXPECT_NEAR(actual.Y, y, 1e-4);
}

GfxMatrix identity() {
    GfxMatrix matrix;
    // A default GfxMatrix holds no matrix; create makes the identity that most tests start from.
    EXPECT_TRUE(matrix.create());
    return matrix;
}

TEST(GfxMatrixMaking, CreateElementsAndRectangleOntoParallelogram) {
    GfxMatrix matrix = identity();
    EXPECT_TRUE(matrix.isIdentity());
    ASSERT_TRUE(matrix.fromElements(2, 0, 0, 3, 5, 7));
    // (1, 1) maps to (2·1 + 5, 3·1 + 7) = (7, 10).
    expectPoint(mapped(matrix, PointF(1, 1)), 7, 10);
    const PointF corners[3] = {{10, 10}, {30, 10}, {10, 50}};
    ASSERT_TRUE(matrix.fromRectAndPoints(RectF(0, 0, 10, 20), corners));
    // The rectangle's top-left, top-right and bottom-left go to the three corners. Its
    // bottom-right (10, 20) therefore lands at (30, 50).
    expectPoint(mapped(matrix, PointF(10, 20)), 30, 50);
    GfxMatrix copy = matrix.clone();
    // clone makes a separate GDI+ matrix with equal values, and cloning an empty wrapper gives a
    // null handle.
    EXPECT_NE(copy.handle(), matrix.handle());
    EXPECT_TRUE(copy.isEqual(matrix));
    EXPECT_EQ(GfxMatrix().clone().handle(), nullptr);
}

TEST(GfxMatrixElements, ReadAndWriteAllSixAndTheOffsets) {
    GfxMatrix matrix = identity();
    EXPECT_TRUE(matrix.translate(3, 4));
    EXPECT_FLOAT_EQ(matrix.offsetX(), 3);
    EXPECT_FLOAT_EQ(matrix.offsetY(), 4);
    // Eleven slots are passed in; a successful read resizes them to six.
    std::vector<float> elements(11, 9.0f);
    ASSERT_TRUE(matrix.elements(elements));
    EXPECT_EQ(elements, (std::vector<float>{1, 0, 0, 1, 3, 4})) << "any array becomes exactly six";
    EXPECT_TRUE(matrix.setElements(1, 2, 3, 4, 5, 6));
    matrix.elements(elements);
    EXPECT_EQ(elements, (std::vector<float>{1, 2, 3, 4, 5, 6}));
    GfxMatrix empty;
    EXPECT_FALSE(empty.elements(elements));
    // A failed read still leaves exactly six zeros.
    EXPECT_EQ(elements, std::vector<float>(6, 0.0f));
    EXPECT_FLOAT_EQ(empty.offsetX(), 0);
}

TEST(GfxMatrixElements, ResetAfterAnySequenceGivesTheIdentity) {
    GfxMatrix matrix = identity();
    matrix.rotate(33);
    matrix.scale(2, 5, MatrixOrderAppend);
    matrix.shear(0.5f, 0);
    EXPECT_FALSE(matrix.isIdentity());
    EXPECT_TRUE(matrix.reset());
    EXPECT_TRUE(matrix.isIdentity());
}

TEST(GfxMatrixAboutPoint, RotateAtTurnsAboutThePointInEitherOrder) {
    for (MatrixOrder order : {MatrixOrderPrepend, MatrixOrderAppend}) {
        GfxMatrix matrix = identity();
        EXPECT_TRUE(matrix.rotateAt(90, PointF(10, 10), order));
        // (20, 10) sits 10 to the right of the centre. Turning it by 90 degrees puts it 10 below,
        // at (10, 20), while the centre itself stays where it is.
        expectPoint(mapped(matrix, PointF(20, 10)), 10, 20);
        expectPoint(mapped(matrix, PointF(10, 10)), 10, 10);
    }
}

TEST(GfxMatrixAboutPoint, ScaleAtAndShearAtKeepTheirPoint) {
    GfxMatrix matrix = identity();
    EXPECT_TRUE(matrix.scaleAt(2, 2, PointF(5, 5)));
    // (6, 6) is (1, 1) away from (5, 5). Doubling that offset gives (7, 7).
    expectPoint(mapped(matrix, PointF(6, 6)), 7, 7);
    GfxMatrix sheared = identity();
    EXPECT_TRUE(sheared.shearAt(1, 0, PointF(0, 10), MatrixOrderAppend));
    expectPoint(mapped(sheared, PointF(0, 10)), 0, 10);
    // A point one unit below (0, 10) is shifted one unit in x, giving (1, 11).
    expectPoint(mapped(sheared, PointF(0, 11)), 1, 11);
    GfxMatrix empty;
    EXPECT_FALSE(empty.rotateAt(90, PointF(1, 1)));
}

TEST(GfxMatrixComposition, MultiplyInvertAndVectors) {
    GfxMatrix moved = identity();
    moved.translate(10, 0);
    GfxMatrix doubled = identity();
    doubled.scale(2, 2);
    EXPECT_TRUE(moved.multiply(doubled, MatrixOrderAppend));
    // Appending the scale applies it after the move: (1, 1) goes to (11, 1) and then to (22, 2).
    expectPoint(mapped(moved, PointF(1, 1)), 22, 2);
    EXPECT_TRUE(moved.isInvertible());
    EXPECT_TRUE(moved.invert());
    expectPoint(mapped(moved, PointF(22, 2)), 1, 1);
    PointF vector(1, 1);
    EXPECT_TRUE(doubled.transformVectors(std::span<PointF>(&vector, 1)));
    expectPoint(vector, 2, 2);
    GfxMatrix flat;
    // An all-zero matrix has determinant 0, so it cannot be inverted.
    flat.fromElements(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(flat.isInvertible());
    EXPECT_FALSE(flat.invert());
}

TEST(GfxMatrixOwnership, CopiesShareOneMatrixAndSetHandleReplacesIt) {
    GfxMatrix matrix = identity();
    GfxMatrix copy = matrix;
    copy.translate(1, 2);
    // The copy and the original share one matrix, so the copy's translate shows through the
    // original.
    EXPECT_FLOAT_EQ(matrix.offsetY(), 2);
    GpMatrix* other = nullptr;
    Gdiplus::DllExports::GdipCreateMatrix2(1, 0, 0, 1, 8, 9, &other);
    matrix.setHandle(other);
    // setHandle replaces the shared matrix, so every copy sees the new handle.
    EXPECT_EQ(copy.handle(), other);
    copy.dispose();
    EXPECT_EQ(matrix.handle(), nullptr);
    // With no matrix held, isIdentity reports false.
    EXPECT_FALSE(matrix.isIdentity());
}

}  // namespace
}  // namespace zorv
