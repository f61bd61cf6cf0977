// The one conversion of icons and 32-bit GDI pixels into GDI+ bitmaps that keep their
// alpha channel. The bitmap wrapper and the image codec both make their icon and
// alpha-bitmap images here: GDI+'s own icon conversion loses straight alpha, so the
// icon is drawn into a zeroed 32-bit DIB section and its bytes are taken as they are.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>

#include "foundation/text/memory.h"
#include "uikit/graphics/gfx_types.h"

namespace zorv {

// The icon drawn at `size` (its picture's own size when not given: a monochrome icon's
// mask holds two pictures, so that is half the mask's height) as a new premultiplied
// ARGB bitmap whose top row is the icon's top row. The alpha channel is the icon's; an
// icon drawn without one (all alpha bytes 0) takes its AND mask as alpha instead. Empty
// for a null icon, one the system cannot read, a size that is no bitmap, or when a
// step fails; every object made on the way is freed.
UniqueGpBitmap premultipliedBitmapOfIcon(HICON icon, std::optional<IntPair> size = {});

// A new premultiplied-ARGB bitmap of `width` x `height` holding 32-bit DIB rows
// (bottom-up, 4 x width bytes each, as GDI lays them out) top row first; empty when it
// cannot be made.
UniqueGpBitmap premultipliedBitmapOfDibRows(const std::uint8_t* rows, int width, int height);

// The bytes of a 32-bit DIB of the size (4 x width x height); none when a side is not
// positive or the size does not fit the 32-bit sizes that GDI and GDI+ take.
std::optional<std::size_t> dibByteSize(int width, int height);

}  // namespace zorv
