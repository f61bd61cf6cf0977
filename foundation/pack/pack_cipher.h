// The stream transform of the pack's entries: RC4's key schedule and a changed output
// stage whose two constants come from the build setting (pack_settings.h). It is its
// own inverse: applying it twice with the same key gives the data back.
#pragma once

#include <cstdint>
#include <span>

#include "foundation/pack/pack_settings.h"
#include "foundation/text/conversions.h"

namespace zorv {

// The output stage: j = (j + S[i]) & mask; p = j + offset; swap S[i], S[p];
// out = in ^ S[(S[i] + S[p]) & mask]. mask + offset must stay within 255, so that p
// stays inside the state; a larger offset is cut down to fit.
struct PackCipherShape {
    std::uint8_t mask = kPackCipherMask;
    std::uint8_t offset = kPackCipherOffset;
};

// The data enciphered (or deciphered) with the key; the same length as the data. An
// empty key skips the key schedule; only its first 256 bytes count.
Bytes packCipher(ByteView data, ByteView key, PackCipherShape shape = {});
// The same in place.
void packCipherInPlace(std::span<std::uint8_t> data, ByteView key, PackCipherShape shape = {});

// The key text's bytes, as the cipher takes them.
inline ByteView packKeyBytes(std::string_view key) {
    return ByteView(reinterpret_cast<const std::uint8_t*>(key.data()), key.size());
}

}  // namespace zorv
