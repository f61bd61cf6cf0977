// Whole files in one step: what the pack reader serves in folder mode, what the pack
// writer reads and writes, and what benchmarks compare against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

// The file's whole content; nothing when it cannot be opened or read, or when it is
// larger than `mostBytes` (then nothing of it is read).
std::optional<Bytes> readWholeFile(const std::wstring& path, std::uint64_t mostBytes = UINT64_MAX);
// Replaces the file by the bytes; false when it cannot be written in full.
bool writeWholeFile(const std::wstring& path, ByteView bytes);

}  // namespace zorv
