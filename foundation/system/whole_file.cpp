#include "foundation/system/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <new>

#include "foundation/system/unique_handle.h"

namespace zorv {
namespace {

// One ReadFile or WriteFile moves at most this much, so sizes fit its 32-bit count.
constexpr std::size_t kStep = 64u << 20;

std::uint64_t wordsOf(DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; }

std::uint64_t timeOf(const FILETIME& time) { return wordsOf(time.dwHighDateTime, time.dwLowDateTime); }

}  // namespace

std::optional<Bytes> readWholeFile(const std::wstring& path, std::uint64_t mostBytes) {
    Bytes bytes;
    FileStamp stamp;
    if (!readWholeFileInto(path, bytes, stamp, mostBytes)) return std::nullopt;
    return bytes;
}

bool readWholeFileInto(const std::wstring& path, Bytes& into, FileStamp& stamp, std::uint64_t mostBytes) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    into.clear();
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) return false;
    // The size and the last-write time alone, each from the open file. Not
    // GetFileInformationByHandle: it gathers the volume's serial number and the file's
    // index and links too, and that (measured) made a small file's read several times
    // slower than a plain open, size and read.
    LARGE_INTEGER size{};
    FILETIME lastWrite{};
    if (!::GetFileSizeEx(file.get(), &size) || !::GetFileTime(file.get(), nullptr, nullptr, &lastWrite)) return false;
    const auto length = static_cast<std::uint64_t>(size.QuadPart);
    if (length > into.max_size() || length > mostBytes || length > static_cast<std::uint64_t>(INT64_MAX)) return false;
    stamp = {length, timeOf(lastWrite)};
    // A file the process has no room for is one it cannot read: a result, not an exception.
    try {
        into.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        into = Bytes();
        return false;
    }
    std::size_t done = 0;
    while (done < into.size()) {
        DWORD read = 0;
        const auto step = static_cast<DWORD>(std::min(kStep, into.size() - done));
        if (!::ReadFile(file.get(), into.data() + done, step, &read, nullptr)) {
            into.clear();
            return false;
        }
        if (read == 0) break;  // the file became shorter while it was read
        done += read;
    }
    into.resize(done);
    return true;
}

std::optional<FileStamp> fileStamp(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return FileStamp{wordsOf(data.nFileSizeHigh, data.nFileSizeLow), timeOf(data.ftLastWriteTime)};
}

bool writeWholeFile(const std::wstring& path, ByteView bytes) {
    UniqueFileHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        const auto step = static_cast<DWORD>(std::min(kStep, bytes.size() - done));
        if (!::WriteFile(file.get(), bytes.data() + done, step, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

}  // namespace zorv
