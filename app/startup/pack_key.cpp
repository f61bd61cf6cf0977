#include "app/startup/pack_key.h"

#include <algorithm>

#include "app/startup/pack_key_settings.h"

namespace zorv {

PackKeyBytes buildPackKey(const PackKeyBytes& storedConstant, std::uint32_t seed) {
    // The stream: a 31-bit linear congruential generator, its bits 16 to 23 per byte
    // (app/startup/CMakeLists.txt computes the same numbers).
    std::uint32_t state = seed & 0x7FFFFFFFu;
    PackKeyBytes key{};
    for (std::size_t i = 0; i < key.size(); ++i) {
        state = (state * 1103515245u + 12345u) & 0x7FFFFFFFu;
        key[i] = static_cast<std::uint8_t>(storedConstant[i] ^ ((state >> 16) & 0xFFu));
    }
    return key;
}

std::string packKeyText(const PackKeyBytes& key) {
    const auto end = std::find(key.begin(), key.end(), std::uint8_t{0});
    return std::string(key.begin(), end);
}

std::string launcherPackKey() { return packKeyText(buildPackKey(kStoredPackKeyConstant, kPackKeySeed)); }

}  // namespace zorv
