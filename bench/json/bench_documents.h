// The documents the JSON benchmark reads and writes, generated from a fixed seed.
#pragma once

#include <string>

namespace zorv::bench {

// Launcher data: categories of items with Chinese and ASCII names, paths, numbers and
// flags, about `targetBytes` of UTF-8 text.
std::wstring launcherData(std::size_t targetBytes);
// A language pack: sections of dotted keys holding Chinese texts with placeholders.
std::wstring languagePack(std::size_t targetBytes);

}  // namespace zorv::bench
