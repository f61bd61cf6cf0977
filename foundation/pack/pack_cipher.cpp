/*
 * Runs the pack cipher over bytes in place: the key scrambles a 256-byte state, then each byte is
 * XORed with a state byte chosen as the state is stirred; packCipher does this on a copy.
 */
#include "foundation/pack/pack_cipher.h"

#include <array>
#include <numeric>
#include <utility>

namespace zorv {

void packCipherInPlace(std::span<std::uint8_t> data, ByteView key, PackCipherShape shape) {
    if (data.empty()) return;
    std::array<std::uint8_t, 256> s;
    std::iota(s.begin(), s.end(), std::uint8_t{0});
    if (!key.empty()) {
        std::uint8_t j = 0;
        for (std::size_t i = 0; i < s.size(); ++i) {
            j = static_cast<std::uint8_t>(j + s[i] + key[i % key.size()]);
            std::swap(s[i], s[j]);
        }
    }
    // mask + offset <= 255 keeps p inside the state whatever the shape.
    const unsigned mask = shape.mask;
    // Mask 127 with offset 200 gives 327, so offset becomes 128 and p peaks at 127 + 128 = 255.
    const unsigned offset = static_cast<unsigned>(shape.offset) + mask > 255 ? 255u - mask : shape.offset;
    unsigned i = 0;
    unsigned j = 0;
    for (std::uint8_t& byte : data) {
        i = (i + 1) & 0xFFu;
        j = (j + s[i]) & mask;
        const unsigned p = j + offset;
        std::swap(s[i], s[p]);
        byte ^= s[(s[i] + s[p]) & mask];
    }
}

Bytes packCipher(ByteView data, ByteView key, PackCipherShape shape) {
    Bytes result(data.begin(), data.end());
    packCipherInPlace(result, key, shape);
    return result;
}

}  // namespace zorv
