/*
 * Builds a canvas by making a memory DC, selecting a 32-bit DIB section or a GDI copy of an image
 * into it and putting a GDI+ graphics on that DC. holdSurface does the selecting and stores the
 * handles in the wrapper's words. dispose and the class finaliser share releaseHandles, which
 * frees the handles through a test's call table or the system calls. Every creator disposes first,
 * so a canvas holds one surface at a time, and the copy operations only read from the memory DC.
 */
#include "uikit/graphics/gfx_canvas.h"

namespace zorv {

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// The canvas's words beside word 0, the graphics (GfxGraphics::MainHandle).
using DcWord = GfxWord<HDC, 1>;
using BitmapWord = GfxWord<HBITMAP, 2>;
using WidthWord = GfxWord<int, 3>;
using HeightWord = GfxWord<int, 4>;
using PreviousWord = GfxWord<HGDIOBJ, 5>;
using ReleaseCallsWord = GfxWord<const CanvasReleaseCalls*, GfxCanvas::kReleaseCallsWord>;

// AC_SRC_ALPHA tells GDI the source pixels are premultiplied; alpha then scales every pixel, and
// 255 leaves them as they are.
BLENDFUNCTION premultipliedBlend(BYTE alpha) { return BLENDFUNCTION{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA}; }

// The default release table, used whenever word 6 holds no test table.
constexpr CanvasReleaseCalls kSystemCalls{&GdipDeleteGraphics, &::SelectObject, &::DeleteObject, &::DeleteDC};

}  // namespace

GfxCanvas::GfxCanvas(const CanvasReleaseCalls* calls) {
    installFinalizer(&GfxCanvas::finalize);
    ReleaseCallsWord::store(*this, calls);
}

std::intptr_t GfxCanvas::finalize(void* native, const SlotValues& values) {
    return finalizeHandles<&GfxCanvas::releaseHandles>(native, values);
}

// The graphics draws on the DC, so it goes first; the section is selected out before
// it is deleted, and the DC last.
void GfxCanvas::releaseHandles(GfxHandleBlock& block) {
    GpGraphics* const graphics = MainHandle::Word::in(block);
    // No graphics means no surface was stored, since holdSurface stores the graphics together with
    // every other word.
    if (graphics == nullptr) return;
    const CanvasReleaseCalls* const given = ReleaseCallsWord::in(block);
    const CanvasReleaseCalls& calls = given != nullptr ? *given : kSystemCalls;
    calls.deleteGraphics(graphics);
    if (const HDC dc = DcWord::in(block)) {
        if (const HGDIOBJ previous = PreviousWord::in(block)) calls.selectObject(dc, previous);
        if (const HBITMAP bitmap = BitmapWord::in(block)) calls.deleteObject(bitmap);
        calls.deleteDC(dc);
    }
    // Zeroing marks the canvas empty. The release calls word is put back so that a later surface
    // on the same block is still freed through the test's table.
    block.fill(0);
    ReleaseCallsWord::put(block, given);
}

void GfxCanvas::dispose() {
    if (GfxHandleBlock* block = handleBlock()) releaseHandles(*block);
}

bool GfxCanvas::create(int width, int height, HDC dc) {
    dispose();
    // Without a handle block there is nowhere to store the words.
    if (handleBlock() == nullptr) return false;
    UniqueMemoryDc memoryDc(::CreateCompatibleDC(dc));
    if (!memoryDc) return false;
    void* bits = nullptr;
    // The unique holders free the DC and the section if a step fails before holdSurface takes them
    // over.
    UniqueBitmap section = createDibSection32(memoryDc.get(), width, height, &bits);
    if (!section) return false;
    return holdSurface(std::move(memoryDc), std::move(section), width, height);
}

bool GfxCanvas::holdSurface(UniqueMemoryDc dc, UniqueBitmap bitmap, int width, int height) {
    const HGDIOBJ previous = ::SelectObject(dc.get(), bitmap.get());
    GpGraphics* graphics = nullptr;
    // Selecting the old object back on failure leaves the bitmap unselected, so the holders can
    // delete it and the DC when they go out of scope.
    if (previous == nullptr || !gdipOk(GdipCreateFromHDC(dc.get(), &graphics))) {
        if (previous != nullptr) ::SelectObject(dc.get(), previous);
        return false;
    }
    // The words are written only after both the selection and the graphics succeeded, so a failure
    // leaves every word 0.
    DcWord::store(*this, dc.release());
    BitmapWord::store(*this, bitmap.release());
    PreviousWord::store(*this, previous);
    MainHandle::hold(*this, graphics);
    WidthWord::store(*this, width);
    HeightWord::store(*this, height);
    return true;
}

bool GfxCanvas::fromHdc(HDC dc, int width, int height) {
    // A side of 0 takes the screen's, so fromHdc(dc) on a 1920 x 1080 screen makes a 1920 x 1080
    // canvas copied from the DC's origin.
    if (width == 0) width = ::GetSystemMetrics(SM_CXSCREEN);
    if (height == 0) height = ::GetSystemMetrics(SM_CYSCREEN);
    if (!create(width, height, dc)) return false;
    ::BitBlt(this->dc(), 0, 0, width, height, dc, 0, 0, SRCCOPY);
    return true;
}

bool GfxCanvas::fromHwnd(HWND window) {
    RECT client{};
    ::GetClientRect(window, &client);
    return create(client.right - client.left, client.bottom - client.top, nullptr);
}

bool GfxCanvas::fromImage(const GfxImage& image, ARGB background) {
    dispose();
    if (handleBlock() == nullptr) return false;
    UniqueBitmap copy;
    // GDI+ composites the image on the background into a new GDI bitmap that the holder owns.
    if (!gdipOk(GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(image.handle()), copy.put(), background)))
        return false;
    UniqueMemoryDc memoryDc(::CreateCompatibleDC(nullptr));
    if (!memoryDc) return false;
    return holdSurface(std::move(memoryDc), std::move(copy), image.width(), image.height());
}

HDC GfxCanvas::dc() const { return DcWord::of(*this); }

HBITMAP GfxCanvas::bitmap() const { return BitmapWord::of(*this); }

int GfxCanvas::width() const { return WidthWord::of(*this); }

int GfxCanvas::height() const { return HeightWord::of(*this); }

bool GfxCanvas::blitTo(HDC target, int x, int y, std::optional<int> width, std::optional<int> height, int sourceX,
                       int sourceY, DWORD rasterOperation) const {
    return ::BitBlt(target, x, y, width.value_or(this->width()), height.value_or(this->height()), dc(), sourceX,
                    sourceY, rasterOperation) != FALSE;
}

bool GfxCanvas::stretchTo(HDC target, int x, int y, std::optional<int> width, std::optional<int> height,
                          int sourceX, int sourceY, std::optional<int> sourceWidth, std::optional<int> sourceHeight,
                          DWORD rasterOperation) const {
    const int toWidth = width.value_or(this->width());
    const int toHeight = height.value_or(this->height());
    // The mode is only changed when it differs, and it stays HALFTONE on the target afterwards.
    if (::GetStretchBltMode(target) != HALFTONE) ::SetStretchBltMode(target, HALFTONE);
    // The source size defaults to the destination size, so without source sizes the copy is 1:1
    // from (sourceX, sourceY).
    return ::StretchBlt(target, x, y, toWidth, toHeight, dc(), sourceX, sourceY, sourceWidth.value_or(toWidth),
                        sourceHeight.value_or(toHeight), rasterOperation) != FALSE;
}

template <typename Copy>
bool GfxCanvas::onGraphicsDc(GfxGraphics& target, Copy copy) {
    const HDC dc = target.getDC();
    if (dc == nullptr) return false;
    // The DC goes back to the target whatever the copy gave, since GDI+ refuses to draw on that
    // graphics while its DC is lent out.
    const bool copied = copy(dc);
    target.releaseDC(dc);
    return copied;
}

bool GfxCanvas::blitToGraphics(GfxGraphics& target, int x, int y, std::optional<int> width,
                               std::optional<int> height, int sourceX, int sourceY, DWORD rasterOperation) const {
    return onGraphicsDc(target,
                        [&](HDC dc) { return blitTo(dc, x, y, width, height, sourceX, sourceY, rasterOperation); });
}

// Unlike stretchTo, the source size defaults to the whole canvas, so alphaBlendTo(dc, 0, 0, 100,
// 50) scales the full canvas into 100 x 50.
bool GfxCanvas::alphaBlendTo(HDC target, int x, int y, std::optional<int> width, std::optional<int> height,
                             int sourceX, int sourceY, std::optional<int> sourceWidth,
                             std::optional<int> sourceHeight, BYTE alpha) const {
    // gdi32's own blend, which msimg32's AlphaBlend hands on to: no msimg32 at start.
    return ::GdiAlphaBlend(target, x, y, width.value_or(this->width()), height.value_or(this->height()), dc(),
                           sourceX, sourceY, sourceWidth.value_or(this->width()),
                           sourceHeight.value_or(this->height()), premultipliedBlend(alpha)) != FALSE;
}

bool GfxCanvas::alphaBlendToGraphics(GfxGraphics& target, int x, int y, std::optional<int> width,
                                     std::optional<int> height, int sourceX, int sourceY,
                                     std::optional<int> sourceWidth, std::optional<int> sourceHeight,
                                     BYTE alpha) const {
    return onGraphicsDc(target, [&](HDC dc) {
        return alphaBlendTo(dc, x, y, width, height, sourceX, sourceY, sourceWidth, sourceHeight, alpha);
    });
}

bool GfxCanvas::updateLayeredWindow(HWND window, HDC target, const SIZE* size, const POINT& source,
                                    BYTE alpha) const {
    // The extent defaults to the canvas size; the source point is copied because the API takes a
    // writable point.
    SIZE extent = size != nullptr ? *size : SIZE{width(), height()};
    POINT from = source;
    BLENDFUNCTION blend = premultipliedBlend(alpha);
    // A null destination point keeps the window where it is, and the colour key of 0 has no effect
    // with ULW_ALPHA.
    return ::UpdateLayeredWindow(window, target, nullptr, &extent, dc(), &from, 0, &blend, ULW_ALPHA) != FALSE;
}

}  // namespace zorv
