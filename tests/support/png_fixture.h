// PNG files written by the test itself, independently of GDI+'s encoder: an RGBA image
// of 8 bits per channel, its rows in stored (uncompressed) deflate blocks, with the
// CRC-32 and Adler-32 sums the format asks for. What GDI+ decodes from them can be
// compared with the pixels they were made of.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv::testing_support {

// The eight bytes every PNG file starts with, and the last twelve (the empty IEND chunk).
inline constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
inline constexpr std::array<std::uint8_t, 12> kPngEnd = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

namespace png_detail {

inline std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFu) {
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

inline void putBig32(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void putChunk(Bytes& out, std::string_view type, const Bytes& data) {
    putBig32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data.begin(), data.end());
    putBig32(out, crc32(out.data() + typeAt, out.size() - typeAt) ^ 0xFFFFFFFFu);
}

// A zlib stream of stored blocks (at most 65,535 bytes each) and the Adler-32 sum.
inline Bytes storedZlib(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(out, (b << 16) | a);
    return out;
}

}  // namespace png_detail

// A PNG of `width` x `height` straight-alpha ARGB pixels given row by row, top row first.
inline Bytes pngFile(int width, int height, const std::vector<std::uint32_t>& argb) {
    using namespace png_detail;
    Bytes out(kPngSignature.begin(), kPngSignature.end());
    Bytes header;
    putBig32(header, static_cast<std::uint32_t>(width));
    putBig32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(out, "IHDR", header);
    Bytes raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter type None
        for (int x = 0; x < width; ++x) {
            const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * width + x];
            raw.insert(raw.end(), {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                                   static_cast<std::uint8_t>(pixel), static_cast<std::uint8_t>(pixel >> 24)});
        }
    }
    putChunk(out, "IDAT", storedZlib(raw));
    putChunk(out, "IEND", {});
    return out;
}

// A PNG whose pixel at x, y is colour(x, y).
template <typename Colour>
Bytes pngOf(int width, int height, Colour colour) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(colour(x, y));
    }
    return pngFile(width, height, pixels);
}

// True when the bytes start as a PNG file does and end with its IEND chunk.
inline bool isWholePng(const Bytes& bytes) {
    return bytes.size() >= kPngSignature.size() + kPngEnd.size() &&
           std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()) &&
           std::equal(kPngEnd.begin(), kPngEnd.end(), bytes.end() - static_cast<std::ptrdiff_t>(kPngEnd.size()));
}

}  // namespace zorv::testing_support
