#include "app/items/shell_link_reader.h"

#include <cstring>

#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

// Show-command names in code page 936: "常规", "最大化", "最小化".
constexpr std::string_view kShowNormal = "\xB3\xA3\xB9\xE6";
constexpr std::string_view kShowMaximised = "\xD7\xEE\xB4\xF3\xBB\xAF";
constexpr std::string_view kShowMinimised = "\xD7\xEE\xD0\xA1\xBB\xAF";

constexpr std::uint32_t kHasLinkTargetIdList = 1u << 0;
constexpr std::uint32_t kHasLinkInfo = 1u << 1;
constexpr std::uint32_t kHasName = 1u << 2;
constexpr std::uint32_t kHasRelativePath = 1u << 3;
constexpr std::uint32_t kHasWorkingDir = 1u << 4;
constexpr std::uint32_t kHasArguments = 1u << 5;
constexpr std::uint32_t kHasIconLocation = 1u << 6;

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

// 8-bit text up to its first NUL.
std::string textUpToNul(ByteView bytes) {
    const auto* data = reinterpret_cast<const char*>(bytes.data());
    std::size_t length = 0;
    while (length < bytes.size() && data[length] != '\0') ++length;
    return std::string(data, length);
}

// One counted UTF-16 string of the string data at `at`; `at` moves past it.
std::string readCountedString(const LinkBytes& link, std::int64_t& at) {
    const std::int64_t count = link.u16(at);
    const ByteView units = link.range(at + 2, 2 * count);
    at += 2 + 2 * count;
    return wideBytesToText(units);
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

    const bool hasIdList = (flags & kHasLinkTargetIdList) != 0;
    const std::int64_t linkInfo = hasIdList ? 78 + static_cast<std::int64_t>(link.u16(76)) : 76;
    if (flags & kHasLinkInfo) {
        if (link.u8(linkInfo + 8) != 1) return info;  // network links and the like: nothing more
        const std::int64_t basePath = link.u32(linkInfo + 16);
        const std::int64_t suffix = link.u32(linkInfo + 24);
        info.targetPath = textUpToNul(link.range(linkInfo + basePath, suffix - basePath - 1));
        std::int64_t at = linkInfo + link.u16(linkInfo);
        if (flags & kHasName) info.description = readCountedString(link, at);
        if (flags & kHasRelativePath) info.relativePath = readCountedString(link, at);
        if (flags & kHasWorkingDir) info.workingDirectory = readCountedString(link, at);
        if (flags & kHasArguments) info.arguments = readCountedString(link, at);
        if (flags & kHasIconLocation) info.iconLocation = readCountedString(link, at);
        return info;
    }
    // Without a LinkInfo the first string is a folder or the name, the second the icon.
    if (hasIdList && flags < 4) return info;
    std::int64_t at = linkInfo;
    std::string first = readCountedString(link, at);
    (first.find(":\\") != std::string::npos ? info.workingDirectory : info.description) = std::move(first);
    info.iconLocation = readCountedString(link, at);
    return info;
}

ShellLinkInfo readShellLink(const std::string& path) {
    if (path.empty()) return {};
    std::string file = path;
    std::string ending = file.size() >= 3 ? file.substr(file.size() - 3) : file;
    for (char& c : ending) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    if (ending != "lnk") file += ".lnk";
    const std::optional<Bytes> bytes = readWholeFile(textToWide(file));
    return bytes ? parseShellLink(*bytes) : ShellLinkInfo{};
}

}  // namespace zorv
