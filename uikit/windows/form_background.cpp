// The background painting of forms and picture boxes: the hook of their WM_ERASEBKGND.
#include "uikit/graphics/gfx_canvas.h"
#include "uikit/graphics/gfx_color.h"
#include "uikit/windows/background_paint.h"
#include "uikit/windows/ui_form.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

namespace prop = kit_property;

// Tiles of the image from the canvas's top-left corner over the whole area.
void tile(GfxCanvas& canvas, const GfxImage& image, int width, int height) {
    // GDI+ hands back a texture brush only on success; on failure nothing is drawn over the
    // cleared colour, and the caller still blits.
    GpTexture* texture = nullptr;
    if (!gdipOk(GdipCreateTexture(image.handle(), WrapModeTile, &texture))) return;
    const UniqueGpBrush brush(texture);
    canvas.fillRectangle(brush.get(), 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
}

// The three modes that scale the picture draw it smoothly.
void useSmoothScaling(GfxCanvas& canvas) {
    canvas.setSmoothingMode(SmoothingModeHighQuality);
    canvas.setInterpolationMode(InterpolationModeHighQualityBilinear);
    canvas.setPixelOffsetMode(PixelOffsetModeHalf);
}

void drawImage(GfxCanvas& canvas, const GfxImage& image, int mode, int width, int height) {
    // mode arrives as the raw stored property; a value outside the four known modes reaches the
    // default case and leaves only the background colour.
    switch (static_cast<ImageDisplayMode>(mode)) {
    case ImageDisplayMode::kTile: tile(canvas, image, width, height); break;
    case ImageDisplayMode::kNatural:
        // Pixel for pixel: no smoothing can blur the picture's edges.
        canvas.setInterpolationMode(InterpolationModeNearestNeighbor);
        canvas.setPixelOffsetMode(PixelOffsetModeHalf);
        // Drawn at the image's own width and height from the top-left corner, so a picture larger
        // than the client area is cut off at the right and bottom.
        canvas.drawImageRectRect(image, 0, 0, static_cast<REAL>(image.width()), static_cast<REAL>(image.height()));
        break;
    case ImageDisplayMode::kStretch:
        useSmoothScaling(canvas);
        canvas.drawImageStretched(image, 0, 0, static_cast<REAL>(width), static_cast<REAL>(height));
        break;
    case ImageDisplayMode::kFit:
        useSmoothScaling(canvas);
        canvas.drawImageFit(image, 0, 0, width, height);
        break;
    default: break;
    }
}

}  // namespace

void paintBackground(HDC dc, int mode, const RECT& client, UiNativeObject* image, ARGB colour) {
    // The canvas is sized to exactly the client rectangle's extent, so nothing outside the client
    // area is painted.
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    GfxCanvas canvas;
    canvas.create(width, height, dc);
    // A stored colour of 0 counts as no colour: the system button-face colour, converted to ARGB,
    // fills the area instead.
    canvas.clear(colour != 0 ? colour : colorRefToArgb(buttonFaceColor()));
    if (image != nullptr) {
        GfxImage picture;
        picture.attach(image);
        drawImage(canvas, picture, mode, width, height);
    }
    // Everything is composed on the canvas first and copied to the device context in one call,
    // placed at the client rectangle's origin.
    canvas.blitTo(dc, client.left, client.top, width, height);
}

bool UiForm::eraseBackground(UiNativeObject* native, HWND window, HDC dc) {
    // With neither an image nor a colour property this returns false and the default erase runs;
    // returning true makes the window procedure answer 1.
    if (!UiNativeObject::hasProperty(native, prop::kPBackImage) &&
        !UiNativeObject::hasProperty(native, prop::kBackColor))
        return false;
    RECT client{};
    ::GetClientRect(window, &client);
    paintBackground(dc, static_cast<int>(UiNativeObject::getProperty(native, prop::kShowImageType)), client,
                    reinterpret_cast<UiNativeObject*>(UiNativeObject::getProperty(native, prop::kPBackImage)),
                    static_cast<ARGB>(UiNativeObject::getProperty(native, prop::kBackColor)));
    return true;
}

}  // namespace zorv
