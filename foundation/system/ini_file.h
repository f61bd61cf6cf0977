// Keys, sections and structs of INI files through the system's 8-bit profile
// functions: private files by their full path, and the system's WIN.INI. Texts are
// code page 936. The object has no state; every call goes to the system, from any
// thread. Reads of what is missing give the default or an empty result; writes answer
// what the system answers (a missing file is created by the first write).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv {

// A section read in one call, whose keys are then found as the system's key read finds
// them: letter case ignored, blanks around the key and the value dropped, one pair of
// matching quotes around the value dropped, the first of repeated keys, at most
// IniFile::kBufferSize - 1 bytes of a value; a line without "=" is no key.
class IniSectionValues {
public:
    IniSectionValues() = default;
    // From the section's NUL-separated lines as the system reports them.
    explicit IniSectionValues(ByteView reported);

    // The key's value; the default when the section has no such key.
    std::string value(std::string_view key, std::string_view defaultValue) const;

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

class IniFile {
public:
    // What one read takes in: a section, the section names or a value of a private
    // file (a longer value comes back cut), and a WIN.INI value.
    static constexpr std::uint32_t kBufferSize = 32767;
    static constexpr std::uint32_t kWinIniStringSize = 256;

    // Replaces the section by the NUL-separated key=value lines of `data`; empty data
    // removes the section. The closing NULs are added when the data lacks them.
    bool writeSection(const std::string& file, const std::string& section, ByteView data) const;
    // The section's lines, each with its NUL (without the closing second NUL).
    Bytes readSection(const std::string& file, const std::string& section) const;
    // Replaces the list by the file's section names and gives their number.
    int sectionNames(const std::string& file, std::vector<std::string>& names) const;
    int sectionNameCount(const std::string& file) const;
    // The whole section (however long) in one read, its keys to be found as readString finds them.
    IniSectionValues readSectionValues(const std::string& file, const std::string& section) const;
    // Removes the whole section.
    bool deleteSection(const std::string& file, const std::string& section) const;

    // The key's value, or the default when the file, section or key is missing.
    std::string readString(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& defaultValue = {}) const;
    bool writeString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) const;
    bool deleteKey(const std::string& file, const std::string& section, const std::string& key) const;
    // The key's value read as a decimal integer, or the default.
    std::int32_t readInt(const std::string& file, const std::string& section, const std::string& key,
                         std::int32_t defaultValue) const;

    // Replaces both lists by the section's lines split at their first "=" (a line
    // without one gives an empty key and the whole line as value); the line count.
    int sectionPairs(const std::string& file, const std::string& section, std::vector<std::string>& keys,
                     std::vector<std::string>& values) const;
    int sectionLineCount(const std::string& file, const std::string& section) const;

    // Binary data under a key, with the system's checksum. Note the order: key, then section.
    bool writeStruct(const std::string& file, const std::string& key, const std::string& section,
                     ByteView data) const;
    // `size` bytes, all zero when the key is missing or its data has another size.
    Bytes readStruct(const std::string& file, const std::string& key, const std::string& section,
                     std::uint32_t size) const;

    // The same for the system's WIN.INI.
    bool writeWinIniSection(const std::string& section, ByteView data) const;
    Bytes readWinIniSection(const std::string& section) const;
    // Appends the section's keys and values to the lists, which keep what they held.
    int winIniSectionPairs(const std::string& section, std::vector<std::string>& keys,
                           std::vector<std::string>& values) const;
    int winIniSectionLineCount(const std::string& section) const;
    // At most 255 bytes of the value.
    std::string readWinIniString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue = {}) const;
    bool writeWinIniString(const std::string& section, const std::string& key, const std::string& value) const;
    std::int32_t readWinIniInt(const std::string& section, const std::string& key, std::int32_t defaultValue) const;
};

}  // namespace zorv
