// Colours between GDI and GDI+: a COLORREF is 0x00BBGGRR, an ARGB 0xAARRGGBB.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

namespace zorv {

// The system's button-face colour, on which the kit composes transparent pictures.
inline COLORREF buttonFaceColor() { return ::GetSysColor(COLOR_BTNFACE); }

// The COLORREF as ARGB with the alpha: red and blue change places, green stays.
constexpr Gdiplus::ARGB colorRefToArgb(COLORREF colour, std::uint8_t alpha = 255) {
    return (static_cast<Gdiplus::ARGB>(alpha) << 24) | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) |
           ((colour >> 16) & 0xFFu);
}
static_assert(colorRefToArgb(RGB(0x12, 0x34, 0x56)) == 0xFF123456);
static_assert(colorRefToArgb(RGB(0x12, 0x34, 0x56), 0x80) == 0x80123456);

// The ARGB as a COLORREF; its alpha goes to *alpha when one is asked for.
constexpr COLORREF argbToColorRef(Gdiplus::ARGB argb, std::uint8_t* alpha = nullptr) {
    if (alpha != nullptr) *alpha = static_cast<std::uint8_t>(argb >> 24);
    return ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16);
}
static_assert(argbToColorRef(0x80123456) == RGB(0x12, 0x34, 0x56));

}  // namespace zorv
