// The pictures the resource server answers when there is no icon to give: a
// transparent pixel for icon sources that do not exist, and the default link icon for
// web links without a usable one.
#pragma once

#include "foundation/text/conversions.h"

namespace zorv {

// The 95-byte PNG of one fully transparent pixel.
ByteView transparentPixelPng();
// The 4,655-byte 128 x 128 palette PNG of a web link.
ByteView defaultLinkIconPng();

}  // namespace zorv
