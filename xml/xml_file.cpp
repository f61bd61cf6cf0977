#include "xml/xml_file.h"

#include <algorithm>
#include <utility>

namespace zorv::xml {
namespace {

constexpr DWORD kBlockSize = 4096;
// Larger files are refused rather than half read: no XML text the program reads comes
// near this, and the buffer's size must fit the conversions' int lengths.
constexpr LONGLONG kLargestFile = 0x3FFFFFFF;

}  // namespace

XmlFile XmlFile::openForReading(const std::wstring& path) {
    return XmlFile(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

XmlFile XmlFile::createForWriting(const std::wstring& path) {
    return XmlFile(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

XmlFile::XmlFile(XmlFile&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}

XmlFile& XmlFile::operator=(XmlFile&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
}

XmlFile::~XmlFile() {
    if (isOpen()) ::CloseHandle(handle_);
}

bool XmlFile::readAll(std::string& bytes) const {
    bytes.clear();
    LARGE_INTEGER size{};
    if (!isOpen() || !::GetFileSizeEx(handle_, &size) || size.QuadPart > kLargestFile) return false;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    std::size_t done = 0;
    while (done < bytes.size()) {
        // The last block asks only for what is left, so no read reaches past the buffer.
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(kBlockSize, bytes.size() - done));
        DWORD got = 0;
        if (!::ReadFile(handle_, bytes.data() + done, wanted, &got, nullptr) || got == 0) break;
        done += got;
    }
    bytes.resize(done);
    return true;
}

bool XmlFile::write(const void* data, std::size_t size) const {
    if (!isOpen()) return false;
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(size, 0x10000000));
        DWORD written = 0;
        if (!::WriteFile(handle_, bytes, wanted, &written, nullptr) || written == 0) return false;
        bytes += written;
        size -= written;
    }
    return true;
}

}  // namespace zorv::xml
