// How kit windows paint their own background: forms and picture boxes hand
// WM_ERASEBKGND to UiForm::eraseBackground, which draws the colour and the image of the
// window's properties on an off-screen canvas of the client area's size and copies it
// to the window's device context in one BitBlt.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include "uikit/core/native_object.h"

namespace zorv {

// How the background image is placed ("ShowImageType"); any other number draws no image.
enum class ImageDisplayMode : int {
    kTile = 0,     // repeated from the top-left corner
    kNatural = 1,  // at its own size at the top-left corner, cut at the right and bottom
    kStretch = 2,  // stretched to the client area
    kFit = 3,      // the largest rectangle of its aspect ratio, centred
};

// Paints the client rectangle on the window's device context: the colour (0: the
// system's button face, opaque), then, when an image object (the native object of a
// GfxImage) is given, its image placed by the mode. Nothing lives on after the call;
// a canvas that cannot be made leaves the device context as it was.
void paintBackground(HDC dc, int mode, const RECT& client, UiNativeObject* image, Gdiplus::ARGB colour);

}  // namespace zorv
