// Whole files in one step: what the pack reader serves in folder mode, what the pack
// writer reads and writes, the launcher's whole-file reads, and what benchmarks compare
// against.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

// What tells one content of a file from the next without reading it: its size and its
// last-write time (FILETIME units).
struct FileStamp {
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;

    bool operator==(const FileStamp&) const = default;
};

// The file's whole content; nothing when it cannot be opened or read, when it is larger
// than `mostBytes` or when the process has no room for it (then nothing of it is read).
std::optional<Bytes> readWholeFile(const std::wstring& path, std::uint64_t mostBytes = UINT64_MAX);
// The same into `into`, whose storage is reused when it is large enough, and the stamp of
// the file that was read (taken from the open file before its bytes). False, `into`
// empty, when readWholeFile gives nothing.
bool readWholeFileInto(const std::wstring& path, Bytes& into, FileStamp& stamp,
                       std::uint64_t mostBytes = UINT64_MAX);
// The stamp of the file as its folder lists it (the file is not opened); nothing when
// there is no such file (or a folder of that name).
std::optional<FileStamp> fileStamp(const std::wstring& path);
// Replaces the file by the bytes; false when it cannot be written in full.
bool writeWholeFile(const std::wstring& path, ByteView bytes);

}  // namespace zorv
