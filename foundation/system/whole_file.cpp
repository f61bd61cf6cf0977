#include "foundation/system/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "foundation/system/unique_handle.h"

namespace zorv {
namespace {

// One ReadFile or WriteFile moves at most this much, so sizes fit its 32-bit count.
constexpr std::size_t kStep = 64u << 20;

}  // namespace

std::optional<Bytes> readWholeFile(const std::wstring& path, std::uint64_t mostBytes) {
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    UniqueFileHandle file(::CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) return std::nullopt;
    const auto length = static_cast<std::uint64_t>(size.QuadPart);
    if (length > SIZE_MAX || length > mostBytes) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD read = 0;
        const auto step = static_cast<DWORD>(std::min(kStep, bytes.size() - done));
        if (!::ReadFile(file.get(), bytes.data() + done, step, &read, nullptr)) return std::nullopt;
        if (read == 0) break;  // the file became shorter while it was read
        done += read;
    }
    bytes.resize(done);
    return bytes;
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
