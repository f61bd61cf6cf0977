// Files read and written in order through a small buffer of their own, for formats
// too large to hold twice in memory (the memory-cache image).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/system/unique_handle.h"
#include "foundation/text/conversions.h"

namespace zorv {

inline constexpr std::size_t kFileStreamBuffer = 256u << 10;

class FileReadStream {
public:
    // Opens the file for reading; isOpen() tells whether that worked.
    explicit FileReadStream(const std::wstring& path);

    bool isOpen() const { return file_.valid(); }
    // The file's size when it was opened; 0 when not open.
    std::uint64_t size() const { return size_; }
    // Bytes consumed so far.
    std::uint64_t position() const { return position_; }
    // Reads exactly `count` bytes; false when the file ends first or a read fails.
    bool read(void* target, std::size_t count);
    // Replaces `out` by the bytes up to the next `stop` byte, which is consumed; false
    // when the file ends first or a read fails.
    bool readUntil(std::uint8_t stop, Bytes& out);

private:
    bool refill();

    UniqueFileHandle file_;
    std::uint64_t size_ = 0;
    std::uint64_t position_ = 0;
    Bytes buffer_;
    std::size_t begin_ = 0;  // the unread bytes of the buffer
    std::size_t end_ = 0;
};

class FileWriteStream {
public:
    // Creates the file, replacing one that is there; isOpen() tells whether that worked.
    explicit FileWriteStream(const std::wstring& path);

    bool isOpen() const { return file_.valid(); }
    // Queues the bytes; false once a write has failed.
    bool write(const void* data, std::size_t count);
    // Writes what is queued and closes the file; true when every byte was written.
    bool finish();

private:
    bool flush();

    UniqueFileHandle file_;
    Bytes buffer_;
    bool failed_ = false;
};

}  // namespace zorv
