/*
 * Wraps the system's private-profile and win.ini calls in byte and string forms. Readers fill a
 * zeroed buffer through readInto and keep only the bytes the system reported. Section lists are
 * split at NULs into lines and then into key and value pairs, and section writes pass their data
 * with two NULs added. IniSectionValues parses one section read so that many keys can be looked up
 * from it: it trims blanks around key and value, drops one pair of matching quotes, and matches
 * keys ignoring case. readSectionValues grows its buffer until the section fits.
 */
#include "foundation/system/ini_file.h"

#include <windows.h>

#include <algorithm>

#include "foundation/text/ascii_case.h"

namespace zorv {
namespace {

// The lines of a section or of the section names: the reported bytes split at NULs,
// without the empty part after the last NUL.
std::vector<std::string> splitLines(ByteView reported) {
    std::vector<std::string> lines;
    auto start = reported.begin();
    while (start != reported.end()) {
        const auto nul = std::find(start, reported.end(), std::uint8_t{0});
        lines.emplace_back(start, nul);
        // A last part without a NUL is kept as well: "a\0b\0" and "a\0b" both give a and b, and an
        // empty view gives no lines.
        start = nul == reported.end() ? nul : nul + 1;
    }
    return lines;
}

// Appends the key and the value of each line, split at its first "=".
int appendPairs(ByteView reported, std::vector<std::string>& keys, std::vector<std::string>& values) {
    const std::vector<std::string> lines = splitLines(reported);
    for (const std::string& line : lines) {
        // Only the first "=" splits, so "k=a=b" gives key k and value "a=b". A line without "="
        // gives an empty key and the whole line as its value, untrimmed.
        const std::size_t equals = line.find('=');
        keys.push_back(equals == std::string::npos ? std::string() : line.substr(0, equals));
        values.push_back(equals == std::string::npos ? line : line.substr(equals + 1));
    }
    // Answers the lines appended, not the vectors' sizes, which may already hold earlier pairs.
    return static_cast<int>(lines.size());
}

// A section's data as the system reads it: NUL-separated lines ending with two NULs.
// Data that lacks them gets them, so the system never reads past the caller's bytes;
// no data is a null address, which removes the section.
class SectionData {
public:
    explicit SectionData(ByteView data) : bytes_(data.begin(), data.end()) {
        // Empty data stays empty, so get() yields null and the write removes the section.
        if (!bytes_.empty()) bytes_.insert(bytes_.end(), 2, 0);
    }
    const char* get() const { return bytes_.empty() ? nullptr : reinterpret_cast<const char*>(bytes_.data()); }

private:
    Bytes bytes_;
};

// Runs read(buffer, size) with a zeroed buffer of `size` bytes and keeps the bytes it reports.
template <typename Read>
Bytes readInto(std::uint32_t size, Read read) {
    Bytes buffer(size + 1, 0);
    // The system is told size as its room, so it writes at most size bytes into a buffer of size +
    // 1.
    const DWORD reported = read(reinterpret_cast<char*>(buffer.data()), static_cast<DWORD>(size));
    // The reported count is capped at size; the NUL the system puts after the text is not kept.
    buffer.resize(std::min<DWORD>(reported, size));
    return buffer;
}

std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The largest section read in one call: far above any settings file.
constexpr std::uint32_t kLargestSection = 64u << 20;

bool isProfileBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && isProfileBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isProfileBlank(text.back())) text.remove_suffix(1);
    return text;
}

// One pair of the same quote (single or double) around the whole value is not part of it.
std::string_view withoutQuotes(std::string_view value) {
    // The quotes must match and enclose the whole value: "'a" stays as it is, and so does a lone
    // quote of size 1.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

bool IniFile::writeSection(const std::string& file, const std::string& section, ByteView data) const {
    // The temporary copy lives until the system call returns, so the address from get() stays
    // valid through it.
    return ::WritePrivateProfileSectionA(section.c_str(), SectionData(data).get(), file.c_str()) != 0;
}

Bytes IniFile::readSection(const std::string& file, const std::string& section) const {
    // Reads at most kBufferSize bytes; a longer section comes back cut short and is not read again
    // with more room.
    return readInto(kBufferSize, [&](char* buffer, DWORD size) {
        return ::GetPrivateProfileSectionA(section.c_str(), buffer, size, file.c_str());
    });
}

IniSectionValues::IniSectionValues(ByteView reported) {
    for (const std::string& line : splitLines(reported)) {
        // A line without "=" is no key to the key read: it gives the default.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string_view whole(line);
        const std::string_view key = trimmedBlanks(whole.substr(0, equals));
        // A key made only of blanks is skipped as well.
        if (key.empty()) continue;
        const std::string_view value = withoutQuotes(trimmedBlanks(whole.substr(equals + 1)));
        // The value is cut to kBufferSize - 1 bytes, the room a single string read with that
        // buffer leaves before its NUL.
        entries_.emplace_back(std::string(key), std::string(value.substr(0, IniFile::kBufferSize - 1)));
    }
}

std::string IniSectionValues::value(std::string_view key, std::string_view defaultValue) const {
    for (const auto& [name, value] : entries_) {
        // When a key appears twice in the section, the first entry wins.
        if (equalIgnoringCase(name, key)) return value;
    }
    return std::string(defaultValue);
}

IniSectionValues IniFile::readSectionValues(const std::string& file, const std::string& section) const {
    // The system answers size - 2 when the section did not fit: read again with room.
    for (std::uint32_t size = kBufferSize;; size *= 2) {
        Bytes reported = readInto(size, [&](char* buffer, DWORD room) {
            return ::GetPrivateProfileSectionA(section.c_str(), buffer, room, file.c_str());
        });
        // For example, with size 1024 a report of 1021 bytes is taken as complete, while 1022
        // triggers a new read with 2048.
        if (reported.size() + 2 < size || size >= kLargestSection) return IniSectionValues(reported);
    }
}

int IniFile::sectionNames(const std::string& file, std::vector<std::string>& names) const {
    // A name list longer than kBufferSize is not read again, so names past the buffer are missing.
    names = splitLines(readInto(kBufferSize, [&](char* buffer, DWORD size) {
        return ::GetPrivateProfileSectionNamesA(buffer, size, file.c_str());
    }));
    return static_cast<int>(names.size());
}

int IniFile::sectionNameCount(const std::string& file) const {
    std::vector<std::string> names;
    // Counts by reading the names, so the count is capped in the same way.
    return sectionNames(file, names);
}

bool IniFile::deleteSection(const std::string& file, const std::string& section) const {
    // A null key removes the whole section.
    return ::WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, file.c_str()) != 0;
}

std::string IniFile::readString(const std::string& file, const std::string& section, const std::string& key,
                                const std::string& defaultValue) const {
    // A missing key gives defaultValue, which the system copies into the same buffer, so a default
    // longer than the buffer is cut as well.
    return asText(readInto(kBufferSize, [&](char* buffer, DWORD size) {
        return ::GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, size,
                                          file.c_str());
    }));
}

bool IniFile::writeString(const std::string& file, const std::string& section, const std::string& key,
                          const std::string& value) const {
    return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

bool IniFile::deleteKey(const std::string& file, const std::string& section, const std::string& key) const {
    // A null value removes only the key.
    return ::WritePrivateProfileStringA(section.c_str(), key.c_str(), nullptr, file.c_str()) != 0;
}

std::int32_t IniFile::readInt(const std::string& file, const std::string& section, const std::string& key,
                              std::int32_t defaultValue) const {
    // The system answers a UINT; the cast takes its bits back as a signed number, so a default of
    // -1 comes back as -1.
    return static_cast<std::int32_t>(::GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, file.c_str()));
}

int IniFile::sectionPairs(const std::string& file, const std::string& section, std::vector<std::string>& keys,
                          std::vector<std::string>& values) const {
    keys.clear();
    values.clear();
    // Both lists are cleared first, so they hold just this section's pairs.
    return appendPairs(readSection(file, section), keys, values);
}

int IniFile::sectionLineCount(const std::string& file, const std::string& section) const {
    // Counts every NUL-separated line of the section, lines without "=" included.
    return static_cast<int>(splitLines(readSection(file, section)).size());
}

bool IniFile::writeStruct(const std::string& file, const std::string& key, const std::string& section,
                          ByteView data) const {
    // The system takes the bytes as writable although it only reads them.
    Bytes copy(data.begin(), data.end());
    return ::WritePrivateProfileStructA(section.c_str(), key.c_str(), copy.data(), static_cast<UINT>(copy.size()),
                                        file.c_str()) != 0;
}

Bytes IniFile::readStruct(const std::string& file, const std::string& key, const std::string& section,
                          std::uint32_t size) const {
    Bytes data(size, 0);
    // A failed read answers all zeros, never a partly filled buffer.
    if (!::GetPrivateProfileStructA(section.c_str(), key.c_str(), data.data(), size, file.c_str())) {
        std::fill(data.begin(), data.end(), std::uint8_t{0});
    }
    return data;
}

bool IniFile::writeWinIniSection(const std::string& section, ByteView data) const {
    // The win.ini form of writeSection, with the same two NULs added and null passed for empty
    // data.
    return ::WriteProfileSectionA(section.c_str(), SectionData(data).get()) != 0;
}

Bytes IniFile::readWinIniSection(const std::string& section) const {
    return readInto(kBufferSize, [&](char* buffer, DWORD size) {
        return ::GetProfileSectionA(section.c_str(), buffer, size);
    });
}

int IniFile::winIniSectionPairs(const std::string& section, std::vector<std::string>& keys,
                                std::vector<std::string>& values) const {
    // Unlike sectionPairs, the lists are not cleared, so the pairs follow whatever they already
    // hold.
    return appendPairs(readWinIniSection(section), keys, values);
}

int IniFile::winIniSectionLineCount(const std::string& section) const {
    return static_cast<int>(splitLines(readWinIniSection(section)).size());
}

std::string IniFile::readWinIniString(const std::string& section, const std::string& key,
                                      const std::string& defaultValue) const {
    // Its limit is kWinIniStringSize, not the kBufferSize that readString uses.
    return asText(readInto(kWinIniStringSize, [&](char* buffer, DWORD size) {
        return ::GetProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, size);
    }));
}

bool IniFile::writeWinIniString(const std::string& section, const std::string& key, const std::string& value) const {
    return ::WriteProfileStringA(section.c_str(), key.c_str(), value.c_str()) != 0;
}

std::int32_t IniFile::readWinIniInt(const std::string& section, const std::string& key,
                                    std::int32_t defaultValue) const {
    // The same cast as readInt turns the system's UINT back into a signed value.
    return static_cast<std::int32_t>(::GetProfileIntA(section.c_str(), key.c_str(), defaultValue));
}

}  // namespace zorv
