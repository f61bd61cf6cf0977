// An off-screen drawing surface: a graphics on a memory device context that holds a
// 32-bit DIB section (or a GDI copy of an image). Every GfxGraphics operation draws
// on it; the copy operations put the finished pixels on a device context, another
// graphics or a layered window. Words: 0 graphics, 1 memory DC, 2 the bitmap
// selected into it, 3 width, 4 height, 5 the bitmap the DC held before; 6 the table
// of release calls when a test gave one, else 0.
#pragma once

#include <optional>

#include "uikit/graphics/gfx_graphics.h"

namespace zorv {

// The calls with which a canvas frees its surface. A test hands a canvas its own table
// to watch them; a canvas without one calls the system.
struct CanvasReleaseCalls {
    Gdiplus::GpStatus(WINGDIPAPI* deleteGraphics)(Gdiplus::GpGraphics* graphics);
    HGDIOBJ(WINAPI* selectObject)(HDC dc, HGDIOBJ object);
    BOOL(WINAPI* deleteObject)(HGDIOBJ object);
    BOOL(WINAPI* deleteDC)(HDC dc);
};

class GfxCanvas : public GfxGraphics {
public:
    static constexpr std::size_t kReleaseCallsWord = 6;

    // An empty canvas; its last release frees the surface. `calls`, when given, must
    // outlive the canvas and its copies.
    explicit GfxCanvas(const CanvasReleaseCalls* calls = nullptr);
    // The class finaliser: frees the surface as dispose does, then the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // Frees the graphics, the selection, the bitmap and the DC; every word but the
    // release calls becomes 0.
    void dispose() override;
    // A canvas of the size (the screen's for a side of 0) holding a copy of the DC's pixels.
    bool fromHdc(HDC dc, int width = 0, int height = 0) override;
    // A canvas of the window's client size (all zero, nothing copied).
    bool fromHwnd(HWND window) override;
    // A canvas holding a GDI copy of the image composited on `background`.
    bool fromImage(const GfxImage& image, Gdiplus::ARGB background = 0) override;

    // A width x height surface (pixels all zero) compatible with `dc` (the screen when
    // null); false, leaving the canvas empty, when a step fails.
    bool create(int width, int height, HDC dc = nullptr);
    // The memory DC, the selected bitmap, width and height; 0 when empty.
    HDC dc() const;
    HBITMAP bitmap() const;
    int width() const;
    int height() const;

    // BitBlt to the device context (the canvas size by default); true when it succeeds.
    bool blitTo(HDC target, int x = 0, int y = 0, std::optional<int> width = {}, std::optional<int> height = {},
                int sourceX = 0, int sourceY = 0, DWORD rasterOperation = SRCCOPY) const;
    // StretchBlt in HALFTONE mode (left set on the target); the source size defaults
    // to the destination size.
    bool stretchTo(HDC target, int x = 0, int y = 0, std::optional<int> width = {}, std::optional<int> height = {},
                   int sourceX = 0, int sourceY = 0, std::optional<int> sourceWidth = {},
                   std::optional<int> sourceHeight = {}, DWORD rasterOperation = SRCCOPY) const;
    // blitTo on the device context of another graphics.
    bool blitToGraphics(GfxGraphics& target, int x = 0, int y = 0, std::optional<int> width = {},
                        std::optional<int> height = {}, int sourceX = 0, int sourceY = 0,
                        DWORD rasterOperation = SRCCOPY) const;
    // AlphaBlend of the premultiplied pixels (the whole canvas by default).
    bool alphaBlendTo(HDC target, int x = 0, int y = 0, std::optional<int> width = {}, std::optional<int> height = {},
                      int sourceX = 0, int sourceY = 0, std::optional<int> sourceWidth = {},
                      std::optional<int> sourceHeight = {}, BYTE alpha = 255) const;
    bool alphaBlendToGraphics(GfxGraphics& target, int x = 0, int y = 0, std::optional<int> width = {},
                              std::optional<int> height = {}, int sourceX = 0, int sourceY = 0,
                              std::optional<int> sourceWidth = {}, std::optional<int> sourceHeight = {},
                              BYTE alpha = 255) const;
    // UpdateLayeredWindow with per-pixel alpha; the window keeps its position.
    bool updateLayeredWindow(HWND window, HDC target, const SIZE* size, const POINT& source, BYTE alpha = 255) const;

private:
    // Selects `bitmap` into `dc` and puts a graphics on it, storing all six words;
    // false, having freed the bitmap and the DC, when the graphics cannot be made.
    bool holdSurface(UniqueMemoryDc dc, UniqueBitmap bitmap, int width, int height);
    // The copy done on the DC that `target` lends, handed back afterwards.
    template <typename Copy>
    static bool onGraphicsDc(GfxGraphics& target, Copy copy);
    static void releaseHandles(GfxHandleBlock& block);
};

}  // namespace zorv
