#include "app/items/shell_link_reader.h"

#include <windows.h>

#include "app/config/fixed_texts.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

// LinkFlags.
constexpr std::uint32_t kHasLinkTargetIdList = 1u << 0;
constexpr std::uint32_t kHasLinkInfo = 1u << 1;
constexpr std::uint32_t kHasName = 1u << 2;
constexpr std::uint32_t kHasRelativePath = 1u << 3;
constexpr std::uint32_t kHasWorkingDir = 1u << 4;
constexpr std::uint32_t kHasArguments = 1u << 5;
constexpr std::uint32_t kHasIconLocation = 1u << 6;
constexpr std::uint32_t kIsUnicode = 1u << 7;
// LinkInfoFlags: the link has a VolumeID and a LocalBasePath.
constexpr std::uint32_t kVolumeIdAndLocalBasePath = 1u << 0;
// The LinkInfo header without the optional Unicode offsets.
constexpr std::int64_t kLinkInfoHeaderSize = 0x1C;

// The file's bytes, read only inside their bounds. Offsets are 64-bit, so that a sum of
// fields from the file can neither wrap nor turn negative unnoticed.
class LinkBytes {
public:
    explicit LinkBytes(ByteView bytes) : bytes_(bytes) {}

    std::uint32_t u8(std::int64_t at) const { return inside(at, 1) ? bytes_[static_cast<std::size_t>(at)] : 0; }
    std::uint32_t u16(std::int64_t at) const { return u8(at) | (u8(at + 1) << 8); }
    std::uint32_t u32(std::int64_t at) const { return u16(at) | (u16(at + 2) << 16); }

    // Up to `count` bytes from `at`: empty when the start is outside or the count negative.
    ByteView range(std::int64_t at, std::int64_t count) const {
        if (at < 0 || count <= 0 || at >= size()) return {};
        const std::int64_t available = size() - at;
        return bytes_.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(count < available ? count : available));
    }

private:
    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    bool inside(std::int64_t at, std::int64_t count) const { return at >= 0 && at + count <= size(); }

    ByteView bytes_;
};

// Bytes in the system's code page, as the link's 8-bit strings are, as 936 text.
std::string systemCodePageText(ByteView bytes) {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return wideToText(textToWide(raw, CP_ACP));
}

// A NUL-terminated string in the system's code page at `at`, which ends at `end` at the
// latest.
std::string terminatedString(const LinkBytes& link, std::int64_t at, std::int64_t end) {
    const ByteView bytes = link.range(at, end - at);
    std::size_t length = 0;
    while (length < bytes.size() && bytes[length] != 0) ++length;
    return systemCodePageText(bytes.first(length));
}

// The target that the LinkInfo at `at` names: its LocalBasePath followed by its
// CommonPathSuffix. Empty for a link without a local path (a network share) and for a
// LinkInfo whose header or offsets lie outside it.
std::string localTarget(const LinkBytes& link, std::int64_t at) {
    const std::int64_t size = link.u32(at);
    const std::int64_t headerSize = link.u32(at + 4);
    if ((link.u32(at + 8) & kVolumeIdAndLocalBasePath) == 0) return {};
    if (headerSize < kLinkInfoHeaderSize || headerSize > size) return {};
    const std::int64_t basePath = link.u32(at + 16);
    const std::int64_t suffix = link.u32(at + 24);
    const auto insideData = [&](std::int64_t offset) { return offset >= headerSize && offset < size; };
    if (!insideData(basePath) || !insideData(suffix)) return {};
    return terminatedString(link, at + basePath, at + size) + terminatedString(link, at + suffix, at + size);
}

// One counted string of the string data at `at` (UTF-16, or the system's code page);
// `at` moves past it.
std::string readCountedString(const LinkBytes& link, std::int64_t& at, bool unicode) {
    const std::int64_t count = link.u16(at);
    const std::int64_t bytes = unicode ? 2 * count : count;
    const ByteView characters = link.range(at + 2, bytes);
    at += 2 + bytes;
    return unicode ? wideBytesToText(characters) : systemCodePageText(characters);
}

std::string showCommandText(std::uint32_t command) {
    switch (command) {
    case 1:
        return std::string(kShowNormal);
    case 3:
        return std::string(kShowMaximised);
    case 7:
        return std::string(kShowMinimised);
    default:
        return {};
    }
}

}  // namespace

std::string shellLinkHotKeyLabel(std::uint8_t key, std::uint8_t modifiers) {
    std::string prefix;
    switch (modifiers) {
    case 3:
        prefix = "Ctrl+Shift+";
        break;
    case 5:
        prefix = "Shift+Alt+";
        break;
    case 6:
        prefix = "Ctrl+Alt+";
        break;
    default:
        break;
    }
    if (key >= 0x70 && key <= 0x7F) return prefix + "F" + std::to_string(key - 111);
    const bool digit = key >= 0x30 && key <= 0x39;
    const bool letter = key >= 0x41 && key <= 0x5A;
    if ((digit || letter) && !prefix.empty()) return prefix + static_cast<char>(key);
    return {};
}

ShellLinkInfo parseShellLink(ByteView bytes) {
    ShellLinkInfo info;
    const LinkBytes link(bytes);
    if (link.u8(0) != 0x4C || link.u8(1) != 0) return info;
    const std::uint32_t flags = link.u32(20);
    info.iconIndex = static_cast<std::int32_t>(link.u32(56));
    info.showCommandText = showCommandText(link.u8(60));
    info.hotKeyLabel = shellLinkHotKeyLabel(static_cast<std::uint8_t>(link.u8(64)), static_cast<std::uint8_t>(link.u8(65)));

    // The header, then the ID list, the LinkInfo and the strings, each only when present.
    std::int64_t at = 76;
    if (flags & kHasLinkTargetIdList) at += 2 + static_cast<std::int64_t>(link.u16(at));
    if (flags & kHasLinkInfo) {
        info.targetPath = localTarget(link, at);
        at += link.u32(at);
    }
    const bool unicode = (flags & kIsUnicode) != 0;
    if (flags & kHasName) info.description = readCountedString(link, at, unicode);
    if (flags & kHasRelativePath) info.relativePath = readCountedString(link, at, unicode);
    if (flags & kHasWorkingDir) info.workingDirectory = readCountedString(link, at, unicode);
    if (flags & kHasArguments) info.arguments = readCountedString(link, at, unicode);
    if (flags & kHasIconLocation) info.iconLocation = readCountedString(link, at, unicode);
    return info;
}

std::optional<Bytes> readShellLinkFile(const std::string& path) {
    return readWholeFile(textToWide(path), kShellLinkMostBytes);
}

ShellLinkInfo readShellLink(const std::string& path) {
    if (path.empty()) return {};
    std::string file = path;
    std::string ending = file.size() >= 3 ? file.substr(file.size() - 3) : file;
    for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ending != "lnk") file += ".lnk";
    const std::optional<Bytes> bytes = readShellLinkFile(file);
    return bytes ? parseShellLink(*bytes) : ShellLinkInfo{};
}

}  // namespace zorv
