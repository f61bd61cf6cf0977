// The bytes of .ico and .cur files built in the test, so that every field is known:
// images of 32 bits with alpha, 8 bits with a mask and 1 bit (monochrome), and files
// that hold several of them.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv::testing_support::ico {

enum class Pixels { alpha32, indexed8, mono1 };

struct IcoImageShape {
    int size;
    Pixels pixels;
    std::uint16_t hotspotX = 0;  // the planes and bit-count fields of a cursor file
    std::uint16_t hotspotY = 0;
};

// The colour of pixel x, y (top-down) of a 32-bit test image: opaque green in the top
// quarter; below it opaque blue on the left half, half-transparent red on the right.
constexpr std::uint32_t kOpaqueGreen = 0xFF00FF00;
constexpr std::uint32_t kOpaqueBlue = 0xFF0000FF;
constexpr std::uint32_t kHalfRed = 0x80FF0000;
constexpr std::uint32_t kHalfRedPremultiplied = 0x80800000;
inline std::uint32_t alphaPixel(int x, int y, int size) {
    if (y < size / 4) return kOpaqueGreen;
    return x < size / 2 ? kOpaqueBlue : kHalfRed;
}

// The 8-bit images are palette entry 1 (green) on the left half; the right half is
// entry 0 (black) and masked out. The 1-bit images are white on the left half, with
// the black-and-white palette that makes them monochrome icons.
constexpr std::uint32_t kPaletteGreen = 0x0000FF00;
constexpr std::uint32_t kPaletteWhite = 0x00FFFFFF;

inline void put16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

inline void put32(Bytes& out, std::uint32_t value) {
    put16(out, static_cast<std::uint16_t>(value));
    put16(out, static_cast<std::uint16_t>(value >> 16));
}

inline int rowBytes(int width, int bits) { return ((width * bits + 31) / 32) * 4; }

// One image as stored in an icon file: the header (height doubled for the mask), the
// palette, the colour rows bottom-up, then the AND mask (1 marks a transparent pixel).
inline Bytes iconImage(const IcoImageShape& shape) {
    const int bits = shape.pixels == Pixels::alpha32 ? 32 : shape.pixels == Pixels::indexed8 ? 8 : 1;
    const int colours = bits == 32 ? 0 : 1 << bits;
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(shape.size));
    put32(out, static_cast<std::uint32_t>(shape.size * 2));
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(bits));
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int i = 0; i < colours; ++i) put32(out, i == 1 ? (bits == 8 ? kPaletteGreen : kPaletteWhite) : 0);
    for (int y = shape.size - 1; y >= 0; --y) {
        Bytes row(static_cast<std::size_t>(rowBytes(shape.size, bits)), 0);
        for (int x = 0; x < shape.size; ++x) {
            if (bits == 32) {
                const std::uint32_t pixel = alphaPixel(x, y, shape.size);
                std::memcpy(&row[static_cast<std::size_t>(x) * 4], &pixel, 4);
            } else if (bits == 8) {
                row[static_cast<std::size_t>(x)] = x < shape.size / 2 ? 1 : 0;
            } else if (x < shape.size / 2) {
                row[static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    for (int y = 0; y < shape.size; ++y) {
        Bytes row(static_cast<std::size_t>(rowBytes(shape.size, 1)), 0);
        if (bits == 8) {
            for (int x = shape.size / 2; x < shape.size; ++x) row[static_cast<std::size_t>(x / 8)] |= 0x80 >> (x % 8);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A whole file: type 1 (icon) or 2 (cursor), the directory, the images in order.
inline Bytes icoFile(const std::vector<IcoImageShape>& specs, std::uint16_t type = 1) {
    std::vector<Bytes> images;
    for (const IcoImageShape& shape : specs) images.push_back(iconImage(shape));
    Bytes out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<std::uint16_t>(specs.size()));
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        out.push_back(static_cast<std::uint8_t>(specs[i].size));
        out.push_back(static_cast<std::uint8_t>(specs[i].size));
        out.push_back(0);
        out.push_back(0);
        put16(out, type == 2 ? specs[i].hotspotX : 1);
        put16(out, type == 2 ? specs[i].hotspotY : 32);
        put32(out, static_cast<std::uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const Bytes& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

inline const std::vector<IcoImageShape> kFourImages = {
    {16, Pixels::alpha32}, {32, Pixels::indexed8}, {48, Pixels::alpha32}, {32, Pixels::mono1}};

}  // namespace zorv::testing_support::ico
