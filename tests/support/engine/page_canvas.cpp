/*
 * Draws a view's pixels into a 32-bit top-down DIB section selected into a memory DC. resize
 * replaces the bitmap, swapping the old one out of the DC first, and leaves an empty canvas on a
 * zero size or on failure. paintPattern writes pixels directly. paintPage clears to white, lays
 * out the title, the address and the text one below another with drawBlock, then sets every alpha
 * byte.
 */
#include "tests/support/engine/page_canvas.h"

#include <algorithm>

namespace zorv::engine_standin {
namespace {

constexpr int kMargin = 8;

// One font per use for the life of the process: the title's and the text's.
HFONT pageFont(bool title) {
    // A negative height asks GDI for that character height in logical units; both fonts are made
    // on first use and shared by every canvas.
    static const HFONT titleFont = ::CreateFontW(-20, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                 DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    static const HFONT textFont = ::CreateFontW(-13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                DEFAULT_PITCH | FF_SWISS, L"Tahoma");
    return title ? titleFont : textFont;
}

// Draws the text in the rectangle with word breaks and moves the rectangle's top below it.
void drawBlock(HDC dc, const std::wstring& text, bool title, COLORREF colour, RECT& area) {
    // Nothing is drawn once earlier blocks have used up the height.
    if (text.empty() || area.top >= area.bottom) return;
    const HGDIOBJ previous = ::SelectObject(dc, pageFont(title));
    ::SetTextColor(dc, colour);
    RECT measured = area;
    const UINT format = DT_LEFT | DT_TOP | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, format | DT_CALCRECT);
    RECT drawn = area;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &drawn, format);
    // Example: area.top at 8 and text ending at 32 move the top to 40; it never passes
    // area.bottom.
    area.top = std::min(area.bottom, measured.bottom + kMargin);
    ::SelectObject(dc, previous);
}

}  // namespace

PageCanvas::PageCanvas() : dc_(::CreateCompatibleDC(nullptr)) {}

void PageCanvas::resize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    // The old DIB is swapped out of the DC before it is freed, since GDI won't delete a bitmap
    // still selected into a DC.
    if (originalBitmap_ != nullptr) ::SelectObject(dc_.get(), originalBitmap_);
    originalBitmap_ = nullptr;
    bitmap_.reset();
    pixels_ = nullptr;
    width_ = height_ = 0;
    // The size and pixels are already cleared, so a zero size or a missing DC leaves an empty
    // canvas.
    if (width == 0 || height == 0 || !dc_) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(::CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // On failure the canvas stays 0 by 0 with no bitmap selected.
    if (!bitmap_ || bits == nullptr) {
        bitmap_.reset();
        return;
    }
    originalBitmap_ = ::SelectObject(dc_.get(), bitmap_.get());
    pixels_ = static_cast<std::uint32_t*>(bits);
    width_ = width;
    height_ = height;
}

void PageCanvas::paintPattern() {
    for (int y = 0; y < height_; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
        for (int x = 0; x < width_; ++x) {
            // Example: x = 300 and y = 2 give 0xFF80022C, since 300 modulo 256 is 0x2C.
            row[x] = 0xFF800000u | (static_cast<std::uint32_t>(y & 0xFF) << 8) | static_cast<std::uint32_t>(x & 0xFF);
        }
    }
}

void PageCanvas::paintPage(const PageImage& page) {
    if (pixels_ == nullptr) return;
    ::GdiFlush();
    std::fill_n(pixels_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0xFFFFFFFFu);
    HDC dc = dc_.get();
    ::SetBkMode(dc, TRANSPARENT);
    RECT area{kMargin, kMargin, width_ - kMargin, height_ - kMargin};
    drawBlock(dc, page.title.empty() ? std::wstring(L"(no title)") : page.title, true, RGB(0x20, 0x20, 0x60), area);
    drawBlock(dc, page.address, false, RGB(0x30, 0x70, 0x30), area);
    drawBlock(dc, page.text, false, RGB(0, 0, 0), area);
    ::GdiFlush();
    // GDI leaves the alpha byte of what it drew at 0; the view is opaque everywhere, or a
    // layered host would show its text as holes.
    for (std::size_t i = 0, count = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); i < count; ++i) {
        pixels_[i] |= 0xFF000000u;
    }
}

}  // namespace zorv::engine_standin
