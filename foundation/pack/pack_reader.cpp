#include "foundation/pack/pack_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <vector>

#include "foundation/pack/pack_cipher.h"
#include "foundation/pack/pack_format.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

// One ReadFile moves at most this much, so counts fit its 32-bit word.
constexpr std::size_t kReadStep = 64u << 20;

// The entry that readChunk hands out, shared by the process: one chunked read at a time.
struct ChunkState {
    std::int64_t end = 0;
    std::int64_t offset = 0;
    std::int64_t size = 0;
};
ChunkState chunkState;

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string withBackslashes(std::string_view name) {
    std::string result(name);
    std::replace(result.begin(), result.end(), '/', '\\');
    return result;
}

// True unless the name could leave the folder it is appended to: a ":" (a drive or a
// stream) or a part that the system takes for ".." (dots, and trailing dots and spaces,
// which it drops).
bool staysInFolder(std::string_view name) {
    if (name.find(':') != std::string_view::npos) return false;
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('\\', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        const bool onlyDotsAndSpaces = part.find_first_not_of(". ") == std::string_view::npos;
        if (onlyDotsAndSpaces && std::count(part.begin(), part.end(), '.') >= 2) return false;
        start = end + 1;
    }
    return true;
}

template <typename Range>
std::size_t findMarker(const Range& bytes) {
    const auto found = std::search(bytes.begin(), bytes.end(), kPackMarker.begin(), kPackMarker.end());
    return found == bytes.end() ? std::string::npos : static_cast<std::size_t>(found - bytes.begin());
}

// An object of the index is a file entry when its "offset" or "size" is a value (a
// folder may hold files of those names, which are objects).
bool isFileEntry(const JsonNode& node) {
    const JsonType offset = node.typeAt("offset");
    const JsonType size = node.typeAt("size");
    return (offset != JsonType::Missing && offset != JsonType::Object) ||
           (size != JsonType::Missing && size != JsonType::Object);
}

}  // namespace

std::string PackReader::folderForPack(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::string(path);
    return std::string(path.substr(0, dot)) + "\\";
}

std::string PackReader::indexPath(std::string_view name) {
    if (name.starts_with('\\')) name.remove_prefix(1);
    if (name.starts_with(".\\")) name.remove_prefix(2);
    std::string path(name);
    // Dots of names become escaped dots and separators become path dots; an asterisk
    // reads like a dot.
    replaceAll(path, ".", "*");
    replaceAll(path, "\\", ".");
    replaceAll(path, "*", "\\.");
    replaceAll(path, "[", "\\[");
    replaceAll(path, "]", "\\]");
    return path.empty() ? std::string() : "files." + path;
}

bool PackReader::open(std::string_view path, std::string_view key, bool debug) {
    if (isOpen() || path.empty()) return false;
    path_ = path;
    const ByteView keyBytes = packKeyBytes(key);
    key_.assign(keyBytes.begin(), keyBytes.end());
    if (debug) {
        folderMode_ = true;
        path_ = folderForPack(path);
        return true;
    }
    if (!openPack(path)) {
        close();
        return false;
    }
    return true;
}

bool PackReader::openPack(std::string_view path) {
    file_.reset(::CreateFileW(textToWide(path).c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr));
    LARGE_INTEGER size{};
    if (!file_ || !::GetFileSizeEx(file_.get(), &size) || size.QuadPart < static_cast<LONGLONG>(kPackTailSize)) {
        return false;
    }
    fileSize_ = size.QuadPart;

    // The last 100 bytes: ... marker, offset digits, trailer.
    std::array<std::uint8_t, kPackTailSize> tail{};
    const std::int64_t tailStart = fileSize_ - static_cast<std::int64_t>(kPackTailSize);
    std::size_t read = 0;
    if (!readAt(tailStart, tail.data(), tail.size(), read) || read != tail.size()) return false;
    if (!std::equal(kPackTrailer.begin(), kPackTrailer.end(), tail.end() - kPackTrailer.size())) return false;
    const std::size_t marker = findMarker(tail);
    const std::size_t digitsStart = marker + kPackMarker.size();
    const std::size_t digitsEnd = tail.size() - kPackTrailer.size();
    if (marker == std::string::npos || digitsStart >= digitsEnd) return false;

    // The index lies between its offset and the marker; an offset that is not a number
    // or lies past the marker names no index.
    const auto* digits = reinterpret_cast<const char*>(tail.data());
    std::int64_t indexOffset = -1;
    const auto parsed = std::from_chars(digits + digitsStart, digits + digitsEnd, indexOffset);
    const std::int64_t markerOffset = tailStart + static_cast<std::int64_t>(marker);
    if (parsed.ec != std::errc() || parsed.ptr != digits + digitsEnd || indexOffset < 0 || indexOffset > markerOffset) {
        return false;
    }
    Bytes region(static_cast<std::size_t>(markerOffset - indexOffset) + kPackMarker.size());
    if (!readAt(indexOffset, region.data(), region.size(), read) || read != region.size()) return false;
    const std::size_t indexEnd = findMarker(region);
    if (indexEnd == std::string::npos) return false;
    region.resize(indexEnd);

    // A refused index is not kept, so that a damaged pack leaves nothing behind.
    if (index_.load(utf8ToText(region)) && entriesInsideFile()) return true;
    index_.freeTree();
    return false;
}

// Every file entry of the index lies inside the file, wherever it sits: the members of
// an entry are looked at as well, since an index path can name an entry inside an
// entry ("a.bin/sub"), so that no read through any path is negative or reaches past
// the file's end.
bool PackReader::entriesInsideFile() const {
    std::vector<JsonNode> pending{index_};
    std::vector<JsonNode> children;
    while (!pending.empty()) {
        const JsonNode node = pending.back();
        pending.pop_back();
        if (node.typeAt() == JsonType::Object && isFileEntry(node)) {
            const std::int64_t offset = node.asInt64("offset");
            const std::int64_t size = node.asInt64("size");
            if (offset < 0 || size < 0 || offset > fileSize_ || size > fileSize_ - offset) return false;
        }
        children.clear();
        node.children({}, children);
        for (const JsonNode& child : children) {
            const JsonType type = child.typeAt();
            if (type == JsonType::Object || type == JsonType::Array) pending.push_back(child);
        }
    }
    return true;
}

void PackReader::close() {
    // The buffers go too: a closed reader holds no memory but its index.
    std::string().swap(path_);
    Bytes().swap(key_);
    folderMode_ = false;
    file_.reset();
    fileSize_ = 0;
}

bool PackReader::readAt(std::int64_t offset, std::uint8_t* buffer, std::size_t count, std::size_t& read) const {
    read = 0;
    if (!file_ || offset < 0) return false;
    while (read < count) {
        OVERLAPPED at{};
        const auto position = static_cast<std::uint64_t>(offset) + read;
        at.Offset = static_cast<DWORD>(position);
        at.OffsetHigh = static_cast<DWORD>(position >> 32);
        const auto wanted = static_cast<DWORD>(std::min(kReadStep, count - read));
        DWORD step = 0;
        if (!::ReadFile(file_.get(), buffer + read, wanted, &step, &at)) {
            return read != 0 || ::GetLastError() == ERROR_HANDLE_EOF;
        }
        if (step == 0) break;
        read += step;
    }
    return true;
}

std::int64_t PackReader::heldAt(std::int64_t offset, std::int64_t size) const {
    LARGE_INTEGER now{};
    if (!file_ || offset < 0 || size <= 0 || !::GetFileSizeEx(file_.get(), &now)) return 0;
    return std::clamp<std::int64_t>(now.QuadPart - offset, 0, size);
}

Bytes PackReader::readEntry(std::string_view indexPath) const {
    const std::string path(indexPath);
    const std::int64_t offset = index_.asInt64(path + ".offset");
    const std::int32_t flag = index_.asInt(path + ".int");
    // Sizes are read as their low 32 bits, and never past the end of the file.
    const auto size = static_cast<std::uint32_t>(index_.asInt64(path + ".size"));
    if (offset < 0) return {};
    Bytes bytes(static_cast<std::size_t>(heldAt(offset, size)));
    std::size_t read = 0;
    if (!readAt(offset, bytes.data(), bytes.size(), read)) return {};
    bytes.resize(read);
    if (flag % 2 == 0) packCipherInPlace(bytes, key_);
    return bytes;
}

Bytes PackReader::readFolderFile(std::string_view name) const {
    if (!staysInFolder(name)) return {};
    return readWholeFile(textToWide(path_ + std::string(name))).value_or(Bytes{});
}

Bytes PackReader::readNamed(std::string_view name) const {
    return folderMode_ ? readFolderFile(name) : readEntry(indexPath(name));
}

Bytes PackReader::readFile(std::string_view name) const { return readNamed(withBackslashes(name)); }

Bytes PackReader::readFiles(std::string_view names) const {
    const std::string list = withBackslashes(names);
    Bytes joined;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        if (comma > start) {
            const Bytes bytes = readNamed(std::string_view(list).substr(start, comma - start));
            joined.insert(joined.end(), bytes.begin(), bytes.end());
        }
        start = comma + 1;
    }
    return joined;
}

std::int32_t PackReader::readChunk() {
    chunkState = ChunkState{};
    return 1;
}

std::int32_t PackReader::readChunk(std::string_view name, Bytes* output, std::int32_t chunkNumber,
                                   std::int64_t chunkSize) {
    if (chunkSize < 1 || chunkSize > INT32_MAX) return -1;
    if (!name.empty()) {
        const std::string path = indexPath(withBackslashes(name));
        if (path.empty()) return -1;
        const std::int64_t offset = index_.asInt64(path + ".offset");
        const std::int64_t size = index_.asInt64(path + ".size");
        if (offset < 0 || size < 0) return -1;
        // However large the entry says it is, only what the file holds is handed out.
        const std::int64_t held = heldAt(offset, size);
        chunkState = ChunkState{offset + held, offset, held};
        return static_cast<std::int32_t>(std::min<std::int64_t>(held / chunkSize + (held % chunkSize != 0), INT32_MAX));
    }
    if (chunkNumber < 1) return -1;
    Bytes scratch;
    Bytes& out = output != nullptr ? *output : scratch;
    out.clear();
    const ChunkState state = chunkState;
    // Past the last chunk (also when the start would not fit 64 bits): nothing.
    if (chunkNumber - 1 > (state.end - state.offset) / chunkSize) return 0;
    const std::int64_t start = state.offset + (chunkNumber - 1) * chunkSize;
    // The buffer is no larger than what the file still holds there.
    const std::int64_t count = std::min(chunkSize, heldAt(start, state.end - start));
    if (count <= 0) return 0;
    out.resize(static_cast<std::size_t>(count));
    std::size_t read = 0;
    if (!readAt(start, out.data(), out.size(), read)) {
        out.clear();
        return -1;
    }
    out.resize(read);
    return static_cast<std::int32_t>(read);
}

std::string PackReader::indexJson(std::string_view path, bool pretty) const { return index_.toJson(path, pretty); }

}  // namespace zorv
