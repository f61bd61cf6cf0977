// The resource pack's key, built at start from a stored constant and a seed byte by
// byte, so that the program file never holds the key text whole. The build makes the
// constant from the pack key setting and the seed (pack_key_settings.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorv {

using PackKeyBytes = std::array<std::uint8_t, 16>;

// Each byte of the constant combined with the next byte of a stream that the seed
// starts. The build makes the constant with the same stream, so the build's constant
// and seed give the build's key.
PackKeyBytes buildPackKey(const PackKeyBytes& storedConstant, std::uint32_t seed);
// The key as the pack reader takes it: the bytes up to the first zero (16 at most).
std::string packKeyText(const PackKeyBytes& key);
// The build's key: buildPackKey of the build's constant and seed, as text.
std::string launcherPackKey();

}  // namespace zorv
