// Turning an image by any angle into a new bitmap, shared by the bitmap wrapper and the
// image codec: the size of the turned picture's box and the drawing itself.
#pragma once

#include <optional>

#include "uikit/graphics/gfx_types.h"

namespace zorv {

// How a picture is turned: the angle in degrees (clockwise on screen), the colour the
// new bitmap is filled with first (none: left transparent), the interpolation mode
// (none: GDI+'s default) and the new bitmap's size (none: the box of rotatedBoxSize
// for the angle cut to whole degrees).
struct RotationRequest {
    float angle = 0;
    std::optional<Gdiplus::ARGB> fill;
    std::optional<Gdiplus::InterpolationMode> interpolation;
    std::optional<Gdiplus::SizeF> size;
};

// The new bitmap (none when a step before the drawing failed) and the status of the
// step that failed, or else of the drawing.
struct RotationResult {
    UniqueGpBitmap bitmap;
    Gdiplus::Status status = Gdiplus::Ok;
};

// A new 32-bit ARGB bitmap with the source's resolution in which the source, centred,
// is turned about the new bitmap's centre. An angle that is not a finite number, or a
// size whose width or height is not one or has a whole part no INT holds, is refused
// (InvalidParameter, no bitmap); any other angle is taken within one circle.
RotationResult rotateImage(Gdiplus::GpImage* source, const RotationRequest& request);

// The box of a width x height picture turned by whole degrees, measured between the
// outer pixel centres: an unturned picture gives (width - 1) x (height - 1).
Gdiplus::SizeF rotatedBoxSize(float width, float height, int angle);

}  // namespace zorv
