#include "uikit/graphics/gfx_rotation.h"

#include <algorithm>
#include <cmath>

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// Whether the number's whole part fits an INT: not NaN, not infinite, within range
// (a cast of any other is undefined).
bool holdsAnInt(REAL value) { return value >= -2147483648.0f && value < 2147483648.0f; }

SizeF sourceSize(GpImage* source) {
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(source, &width);
    GdipGetImageHeight(source, &height);
    return SizeF(static_cast<REAL>(width), static_cast<REAL>(height));
}

// Centres the source in the target, then turns it about the target's centre.
Status turnedTransform(GpMatrix* matrix, SizeF source, SizeF target, float angle) {
    const REAL centreX = target.Width / 2;
    const REAL centreY = target.Height / 2;
    Status status = GdipTranslateMatrix(matrix, centreX, centreY, MatrixOrderPrepend);
    if (status == Ok) status = GdipRotateMatrix(matrix, angle, MatrixOrderPrepend);
    if (status == Ok) status = GdipTranslateMatrix(matrix, -centreX, -centreY, MatrixOrderPrepend);
    if (status == Ok) {
        status = GdipTranslateMatrix(matrix, (target.Width - source.Width) / 2, (target.Height - source.Height) / 2,
                                     MatrixOrderPrepend);
    }
    return status;
}

}  // namespace

RotationResult rotateImage(GpImage* source, const RotationRequest& request) {
    RotationResult result;
    // An angle that is no number turns the picture nowhere.
    if (!std::isfinite(request.angle)) {
        result.status = InvalidParameter;
        return result;
    }
    // The same turn within one circle: exact whatever the angle's size (fmod is), so its
    // whole degrees fit an int and GDI+ turns by what the angle means.
    const float angle = std::fmod(request.angle, 360.0f);
    const SizeF from = sourceSize(source);
    const SizeF to = request.size.value_or(rotatedBoxSize(from.Width, from.Height, static_cast<int>(angle)));
    // A size of no whole pixels gives the bitmap no size either.
    if (!holdsAnInt(to.Width) || !holdsAnInt(to.Height)) {
        result.status = InvalidParameter;
        return result;
    }
    UniqueGpBitmap made;
    result.status = GdipCreateBitmapFromScan0(static_cast<INT>(to.Width), static_cast<INT>(to.Height), 0,
                                              PixelFormat32bppARGB, nullptr, made.put());
    if (result.status != Ok) return result;
    REAL dpiX = 0;
    REAL dpiY = 0;
    GdipGetImageHorizontalResolution(source, &dpiX);
    GdipGetImageVerticalResolution(source, &dpiY);
    GdipBitmapSetResolution(made.get(), dpiX, dpiY);

    UniqueGpGraphics graphics;
    result.status = GdipGetImageGraphicsContext(made.get(), graphics.put());
    if (result.status != Ok) return result;
    if (request.fill) {
        GpSolidFill* brush = nullptr;
        result.status = GdipCreateSolidFill(*request.fill, &brush);
        if (result.status != Ok) return result;
        const UniqueGpBrush owned(brush);
        GdipFillRectangle(graphics.get(), owned.get(), 0, 0, to.Width, to.Height);
    }
    if (request.interpolation) GdipSetInterpolationMode(graphics.get(), *request.interpolation);
    UniqueGpMatrix matrix;
    result.status = GdipCreateMatrix(matrix.put());
    if (result.status != Ok) return result;
    turnedTransform(matrix.get(), from, to, angle);
    GdipSetWorldTransform(graphics.get(), matrix.get());
    result.status = GdipDrawImage(graphics.get(), source, 0, 0);
    GdipResetWorldTransform(graphics.get());
    graphics.reset();
    result.bitmap = std::move(made);
    return result;
}

SizeF rotatedBoxSize(float width, float height, int angle) {
    const float radians = static_cast<float>(static_cast<double>(angle) * 3.1415926535 / 180.0);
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

}  // namespace zorv
