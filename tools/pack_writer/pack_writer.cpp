/*
 * Builds a resource pack from an in-memory tree of names. addFile, addFolder and addTree check
 * each name through place, which grows the tree of Node maps and refuses duplicates. build then
 * walks the tree depth-first in name order, appending each file's bytes (enciphered with key_
 * unless plain) and collecting a JSON index of offsets and sizes. It closes the pack with the
 * index, the marker, the index offset and the trailer. A failure stores its text in error_ and
 * returns false.
 */
#include "tools/pack_writer/pack_writer.h"

#include <windows.h>

#include <algorithm>

#include "foundation/pack/pack_cipher.h"
#include "foundation/pack/pack_format.h"
#include "foundation/system/unique_handle.h"
#include "foundation/system/whole_file.h"

namespace zorv {
namespace {

// "a\b/c" gives {"a","b","c"}; a leading, trailing or doubled separator gives an empty part, which
// partProblem rejects.
std::vector<std::wstring> splitName(std::wstring_view name) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = name.find_first_of(L"\\/", start);
        parts.emplace_back(name.substr(start, end == std::wstring_view::npos ? end : end - start));
        if (end == std::wstring_view::npos) return parts;
        start = end + 1;
    }
}

// Why the part cannot name an entry, or "" when it can.
std::wstring partProblem(const std::wstring& part) {
    if (part.empty() || part == L"." || part == L"..") return L"an empty, \".\" or \"..\" part";
    if (part.find(L'*') != std::wstring::npos) return L"a \"*\", which the reader takes for a dot";
    // A part that does not come back unchanged from conversion to text and back cannot be written
    // in the reader's code page.
    if (textToWide(wideToText(part)) != part) return L"a part that code page 936 cannot write";
    return {};
}

// The text as a JSON string of UTF-8 bytes.
void appendJsonString(std::string& json, std::wstring_view text) {
    json += '"';
    for (char c : wideToUtf8(text)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            json += "\\u00";
            json += kHex[(c >> 4) & 0xF];
            json += kHex[c & 0xF];
        } else {
            json += c;
        }
    }
    json += '"';
}

bool hasExtension(const std::wstring& name, const std::vector<std::wstring>& extensions) {
    // The extension starts at the last dot, so "x.min.json" gives ".json". It is matched ignoring
    // case, so ".PNG" equals ".png"; a name without a dot is never plain.
    const std::size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos) return false;
    const std::wstring extension = name.substr(dot);
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::wstring& candidate) {
        return ::CompareStringOrdinal(extension.c_str(), -1, candidate.c_str(), -1, TRUE) == CSTR_EQUAL;
    });
}

}  // namespace

bool PackWriter::fail(std::wstring message) {
    error_ = std::move(message);
    return false;
}

PackWriter::Node* PackWriter::place(std::wstring_view name, bool asFile) {
    const std::vector<std::wstring> parts = splitName(name);
    // Every part is checked before the tree is touched, so a rejected name adds no folders.
    for (const std::wstring& part : parts) {
        const std::wstring problem = partProblem(part);
        if (!problem.empty()) {
            fail(L"\"" + std::wstring(name) + L"\" has " + problem);
            return nullptr;
        }
    }
    Node* node = &root_;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const auto found = node->children.find(parts[i]);
        // An existing file blocks any name that passes through it or ends at it. An existing
        // folder blocks only a file of the same name, so adding folder "a" twice succeeds and
        // returns the same node.
        if (found != node->children.end() && (found->second.isFile || (last && asFile))) {
            fail(L"\"" + std::wstring(name) + L"\" is already in the pack");
            return nullptr;
        }
        // operator[] creates the missing folders on the way.
        node = &node->children[parts[i]];
    }
    node->isFile = asFile;
    return node;
}

bool PackWriter::addFile(std::wstring_view name, ByteView bytes, bool plain) {
    Node* node = place(name, true);
    if (node == nullptr) return false;
    node->plain = plain;
    node->bytes.assign(bytes.begin(), bytes.end());
    return true;
}

bool PackWriter::addFolder(std::wstring_view name) { return place(name, false) != nullptr; }

bool PackWriter::addTree(const std::wstring& folder, const std::vector<std::wstring>& plainExtensions) {
    // Walks one folder level; `prefix` is the level's name in the pack ("" or "a\b\").
    auto walk = [&](auto& self, const std::wstring& path, const std::wstring& prefix) -> bool {
        WIN32_FIND_DATAW found{};
        UniqueFindHandle search(::FindFirstFileW((path + L"\\*").c_str(), &found));
        if (!search) return fail(L"cannot list \"" + path + L"\"");
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring child = path + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A linked folder could lead back up the tree; packs hold real folders only.
                if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
                // The folder is added before the walk descends into it, so an empty folder still
                // reaches the index.
                if (!addFolder(prefix + name) || !self(self, child, prefix + name + L"\\")) return false;
            } else {
                const std::optional<Bytes> bytes = readWholeFile(child);
                if (!bytes) return fail(L"cannot read \"" + child + L"\"");
                if (!addFile(prefix + name, *bytes, hasExtension(name, plainExtensions))) return false;
            }
        } while (::FindNextFileW(search.get(), &found));
        return true;
    };
    return walk(walk, folder, L"");
}

void PackWriter::appendNode(const Node& node, Bytes& pack, std::string& index) const {
    index += '{';
    bool first = true;
    // std::map orders the children by name, so file bytes are laid out in that order, depth-first.
    for (const auto& [name, child] : node.children) {
        if (!first) index += ',';
        first = false;
        appendJsonString(index, name);
        index += ':';
        if (!child.isFile) {
            appendNode(child, pack, index);
            continue;
        }
        // Offsets count from the pack's first byte: a 10-byte file placed first gets offset 0, and
        // the next file gets 10.
        const std::size_t offset = pack.size();
        pack.insert(pack.end(), child.bytes.begin(), child.bytes.end());
        if (!child.plain) {
            // The span runs from offset to the end, which covers only the file just appended.
            packCipherInPlace(std::span(pack).subspan(offset), packKeyBytes(key_));
        }
        index += "{\"offset\":" + std::to_string(offset) + ",\"size\":" + std::to_string(child.bytes.size()) +
                 ",\"int\":" + (child.plain ? "1" : "0") + "}";
    }
    index += '}';
}

Bytes PackWriter::build() const {
    Bytes pack;
    std::string index = "{\"files\":";
    appendNode(root_, pack, index);
    index += '}';
    // A full tail of index text keeps entry bytes out of the last 100 bytes, where the
    // reader takes the first marker it finds; UTF-8 never holds the marker's 0xFE.
    if (index.size() < kPackTailSize) index.append(kPackTailSize - index.size(), ' ');
    // The index offset is the length of all file bytes, taken before the index is appended; 1234
    // bytes of files write "1234" after the marker.
    const std::string digits = std::to_string(pack.size());
    pack.insert(pack.end(), index.begin(), index.end());
    pack.insert(pack.end(), kPackMarker.begin(), kPackMarker.end());
    pack.insert(pack.end(), digits.begin(), digits.end());
    pack.insert(pack.end(), kPackTrailer.begin(), kPackTrailer.end());
    return pack;
}

bool PackWriter::writeTo(const std::wstring& packPath) {
    if (!writeWholeFile(packPath, build())) return fail(L"cannot write \"" + packPath + L"\"");
    return true;
}

}  // namespace zorv
