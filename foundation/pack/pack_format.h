// The layout of a resource pack ("app.arae"), which the reader and the pack writer
// share:
//   entries   the stored files, each plain or enciphered with packCipher
//   index     UTF-8 JSON {"files": {...}}: a folder is an object of its content, a file
//             an object {"offset": n, "size": n, "int": n}, odd "int" meaning plain
//   marker    kPackMarker
//   digits    the index's offset from the start of the file, ASCII decimal
//   trailer   kPackTrailer
// Marker, digits and trailer lie within the last kPackTailSize bytes, and the marker's
// bytes occur neither in the index nor earlier in those bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorv {

inline constexpr std::array<std::uint8_t, 10> kPackMarker = {0xFE, 0xFE, 0x87, 0x90, 0x68,
                                                             0x90, 0x0C, 0x68, 0xF4, 0xED};
inline constexpr std::array<std::uint8_t, 10> kPackTrailer = {0x90, 0xDA, 0x82, 0xFF, 0xFF,
                                                              0x57, 0xE6, 0xA2, 0xD7, 0x90};
inline constexpr std::size_t kPackTailSize = 100;
inline constexpr std::size_t kPackMaxOffsetDigits = 80;

}  // namespace zorv
