/*
 * Reads and writes files in order through a buffer of kFileStreamBuffer bytes. The reader refills
 * it from the file, serves exact-count reads and reads up to a stop byte, and counts consumed
 * bytes in position_. The writer queues bytes and writes the buffer out each time it fills. It
 * keeps one failure flag, after which nothing more is written. Only finish writes the last,
 * partial buffer.
 */
#include "foundation/system/file_stream.h"

#include <algorithm>
#include <cstring>

namespace zorv {

FileReadStream::FileReadStream(const std::wstring& path)
    : file_(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr)) {
    LARGE_INTEGER size{};
    // A file whose size cannot be read is closed, so isOpen() is false and size() stays 0.
    if (file_ && ::GetFileSizeEx(file_.get(), &size)) {
        size_ = static_cast<std::uint64_t>(size.QuadPart);
    } else {
        file_.reset();
    }
}

bool FileReadStream::refill() {
    if (!file_) return false;
    if (buffer_.empty()) buffer_.resize(kFileStreamBuffer);
    DWORD read = 0;
    // Zero bytes read is the end of the file.
    if (!::ReadFile(file_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), &read, nullptr) || read == 0) {
        return false;
    }
    begin_ = 0;
    end_ = read;
    return true;
}

bool FileReadStream::read(void* target, std::size_t count) {
    auto* out = static_cast<std::uint8_t*>(target);
    while (count > 0) {
        // Bytes copied before a failed refill stay consumed and are counted in position_.
        if (begin_ == end_ && !refill()) return false;
        const std::size_t step = std::min(count, end_ - begin_);
        std::memcpy(out, buffer_.data() + begin_, step);
        begin_ += step;
        position_ += step;
        out += step;
        count -= step;
    }
    return true;
}

bool FileReadStream::readUntil(std::uint8_t stop, Bytes& out) {
    out.clear();
    while (true) {
        if (begin_ == end_ && !refill()) return false;
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(begin_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto found = std::find(first, last, stop);
        out.insert(out.end(), first, found);
        // The stop byte is consumed but not copied: for "ab\0c" with stop 0, out gets "ab" and
        // taken is 3.
        const auto taken = static_cast<std::size_t>(found - first) + (found != last ? 1 : 0);
        begin_ += taken;
        position_ += taken;
        if (found != last) return true;
    }
}

FileWriteStream::FileWriteStream(const std::wstring& path)
    : file_(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
    buffer_.reserve(kFileStreamBuffer);
}

bool FileWriteStream::flush() {
    std::size_t done = 0;
    while (!failed_ && done < buffer_.size()) {
        DWORD written = 0;
        const auto step = static_cast<DWORD>(buffer_.size() - done);
        // A write of zero bytes counts as failure; otherwise the loop would retry the same bytes
        // forever.
        failed_ = !::WriteFile(file_.get(), buffer_.data() + done, step, &written, nullptr) || written == 0;
        done += written;
    }
    buffer_.clear();
    return !failed_;
}

bool FileWriteStream::write(const void* data, std::size_t count) {
    if (!file_) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (!failed_ && count > 0) {
        // With 100 KiB queued and 300 KiB given, 156 KiB fills the buffer and is flushed, then the
        // other 144 KiB is queued.
        const std::size_t step = std::min(count, kFileStreamBuffer - buffer_.size());
        buffer_.insert(buffer_.end(), bytes, bytes + step);
        bytes += step;
        count -= step;
        if (buffer_.size() == kFileStreamBuffer) flush();
    }
    return !failed_;
}

bool FileWriteStream::finish() {
    const bool written = file_ && flush();
    file_.reset();
    return written;
}

}  // namespace zorv
