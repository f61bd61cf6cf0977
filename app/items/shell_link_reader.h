// The program's own reader of shell links (".lnk" files) as the published Shell Link
// Binary File Format lays them out: the local target path and the link's strings, for
// dropped shortcuts. Strings are UTF-16 when the link says IsUnicode, else in the
// system's code page; sizes and offsets are read at their full width; the target is
// the LinkInfo's local base path followed by its common path suffix. It never reads
// past the file's bytes: a field outside them reads as 0, a range that starts outside
// them, or that a negative count or offset names, is empty, and one that runs past
// their end is shortened. A LinkInfo whose offsets point outside it gives no target.
// Texts come out in code page 936.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

struct ShellLinkInfo {
    std::string targetPath;        // the local base path and common path suffix of the target
    std::string workingDirectory;
    std::string relativePath;
    std::string description;       // the link's name string
    std::string arguments;
    std::string showCommandText;   // "常规", "最大化", "最小化", or empty
    std::string iconLocation;      // the icon file
    std::int32_t iconIndex = 0;
    std::string hotKeyLabel;       // "Ctrl+Alt+A", "Shift+Alt+F5", "F5"... or empty
};

// The most a shell link can hold: its header, an ID list and five strings of at most
// 65535 characters each, a LinkInfo and extra data come to well under this. A larger
// file is no shell link, and is never read.
inline constexpr std::uint64_t kShellLinkMostBytes = 4u << 20;

// The link file at the path (".lnk" appended when the path does not end with "lnk");
// every field empty when it is missing, larger than kShellLinkMostBytes or not a
// shell link.
ShellLinkInfo readShellLink(const std::string& path);
// The bytes of a link file; none when it cannot be read or is larger than
// kShellLinkMostBytes.
std::optional<Bytes> readShellLinkFile(const std::string& path);
// The same from the file's bytes.
ShellLinkInfo parseShellLink(ByteView bytes);
// The label of a link's hot key: the key byte and the modifier byte (1 Shift, 2 Ctrl,
// 4 Alt); empty for keys and modifier sets that have none.
std::string shellLinkHotKeyLabel(std::uint8_t key, std::uint8_t modifiers);

}  // namespace zorv
