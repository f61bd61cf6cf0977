// Animated GIF files written by the test itself: each frame one colour of a four-colour
// table over the whole picture, with its own delay in hundredths of a second. The
// image data is LZW with a clear code before every pixel, so no code ever grows past
// three bits and the encoder stays a few lines.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv::testing_support {

// The colours of the table, by index, as opaque ARGB.
inline constexpr std::uint32_t kGifColours[4] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

struct GifFrame {
    int colour;        // index into kGifColours
    std::uint16_t delay;  // hundredths of a second
};

namespace gif_detail {

inline void putLittle16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// `count` pixels of one colour index as LZW codes of three bits, packed from the low
// bit up, in sub-blocks of at most 255 bytes.
inline void putPixels(Bytes& out, int count, int colour) {
    constexpr unsigned kClear = 4;
    constexpr unsigned kEnd = 5;
    Bytes packed;
    unsigned buffer = 0;
    int bits = 0;
    auto put = [&](unsigned code) {
        buffer |= code << bits;
        bits += 3;
        while (bits >= 8) {
            packed.push_back(static_cast<std::uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    };
    for (int i = 0; i < count; ++i) {
        put(kClear);
        put(static_cast<unsigned>(colour));
    }
    put(kEnd);
    if (bits > 0) packed.push_back(static_cast<std::uint8_t>(buffer));
    out.push_back(2);  // minimum code size
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, packed.size() - at);
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), packed.begin() + static_cast<std::ptrdiff_t>(at),
                   packed.begin() + static_cast<std::ptrdiff_t>(at + length));
    }
    out.push_back(0);
}

}  // namespace gif_detail

// A GIF89a of `width` x `height` that shows the frames in turn, looping for ever.
inline Bytes gifFile(int width, int height, const std::vector<GifFrame>& frames) {
    using namespace gif_detail;
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    putLittle16(out, static_cast<std::uint32_t>(width));
    putLittle16(out, static_cast<std::uint32_t>(height));
    out.insert(out.end(), {0xF1, 0, 0});  // a global table of 4 colours
    for (const std::uint32_t colour : kGifColours) {
        out.insert(out.end(), {static_cast<std::uint8_t>(colour >> 16), static_cast<std::uint8_t>(colour >> 8),
                               static_cast<std::uint8_t>(colour)});
    }
    const char loop[] = "NETSCAPE2.0";
    out.insert(out.end(), {0x21, 0xFF, 11});
    out.insert(out.end(), loop, loop + 11);
    out.insert(out.end(), {3, 1, 0, 0, 0});
    for (const GifFrame& frame : frames) {
        out.insert(out.end(), {0x21, 0xF9, 4, 0x04});  // graphic control: keep the frame in place
        putLittle16(out, frame.delay);
        out.insert(out.end(), {0, 0});
        out.push_back(0x2C);
        putLittle16(out, 0);
        putLittle16(out, 0);
        putLittle16(out, static_cast<std::uint32_t>(width));
        putLittle16(out, static_cast<std::uint32_t>(height));
        out.push_back(0);  // no local table, not interlaced
        putPixels(out, width * height, frame.colour);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace zorv::testing_support
