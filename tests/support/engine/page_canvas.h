// A view's pixels: a top-down 32-bit DIB section selected into a memory device
// context, which the stand-in hands out as the view's DC and passes to the paint
// callback. It shows either a fixed pattern that tests can check pixel by pixel
// (blue = x, green = y, red = 0x80, alpha = 0xFF, each modulo 256) or the page: its
// title, the address it came from and its text, drawn with GDI on white, every pixel
// opaque. The DC and bitmap may be used from any thread; the owner serialises changes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "foundation/system/unique_handle.h"

namespace zorv::engine_standin {

// What the page drawing shows.
struct PageImage {
    std::wstring title;
    std::wstring address;
    std::wstring text;
};

class PageCanvas {
public:
    PageCanvas();

    // Makes the pixels width x height (negative sizes count as 0); the content is
    // drawn again by the next paint. An empty canvas keeps the DC with no pixels.
    void resize(int width, int height);
    void paintPattern();
    void paintPage(const PageImage& page);

    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return dc_.get(); }
    // The pixels, rows top to bottom without padding; null when the canvas is empty.
    const std::uint32_t* pixels() const { return pixels_; }

private:
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ originalBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace zorv::engine_standin
