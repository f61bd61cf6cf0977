#include "app/desktop/tray_icons.h"

#include <cstdint>

namespace zorv {
namespace {

constexpr int kSide = 48;
constexpr std::size_t kDirectorySize = 6 + 16;
constexpr std::size_t kInfoSize = 40;
constexpr std::size_t kPixelBytes = kSide * kSide * 4;
constexpr std::size_t kMaskRowBytes = 8;  // 48 bits padded to 32-bit words
constexpr std::size_t kImageSize = kInfoSize + kPixelBytes + kSide * kMaskRowBytes;
static_assert(kDirectorySize + kImageSize == kTrayIconFileSize);

void put16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// The disc colour of each icon (blue, green, orange), as 0xRRGGBB.
std::uint32_t discColour(int notifyIcon) {
    if (notifyIcon == 1) return 0x2F6FD8;
    if (notifyIcon == 2) return 0x2EA44F;
    return 0xE8841A;
}

}  // namespace

Bytes trayIconFile(int notifyIcon) {
    Bytes file(kTrayIconFileSize, 0);
    // ICONDIR and its one ICONDIRENTRY.
    put16(file, 2, 1);
    put16(file, 4, 1);
    file[6] = kSide;
    file[7] = kSide;
    put16(file, 10, 1);
    put16(file, 12, 32);
    put32(file, 14, static_cast<std::uint32_t>(kImageSize));
    put32(file, 18, static_cast<std::uint32_t>(kDirectorySize));
    // BITMAPINFOHEADER: twice the height, for the colour rows and the mask rows.
    const std::size_t info = kDirectorySize;
    put32(file, info, kInfoSize);
    put32(file, info + 4, kSide);
    put32(file, info + 8, 2 * kSide);
    put16(file, info + 12, 1);
    put16(file, info + 14, 32);
    put32(file, info + 20, static_cast<std::uint32_t>(kPixelBytes + kSide * kMaskRowBytes));
    // A disc with a white bar through it, on a transparent ground; the mask stays 0
    // (the alpha channel decides).
    const std::uint32_t colour = discColour(notifyIcon);
    std::size_t pixel = info + kInfoSize;
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column, pixel += 4) {
            const int dx = 2 * column + 1 - kSide;
            const int dy = 2 * row + 1 - kSide;
            if (dx * dx + dy * dy > (kSide - 2) * (kSide - 2)) continue;
            const bool bar = row >= 20 && row < 28 && column >= 10 && column < 38;
            const std::uint32_t rgb = bar ? 0xFFFFFF : colour;
            put32(file, pixel, 0xFF000000u | rgb);  // BGRA in memory order
        }
    }
    return file;
}

}  // namespace zorv
