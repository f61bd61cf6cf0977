// The program's own reader of shell links (".lnk" files, the published Shell Link
// Binary File Format): the local target path and the link's strings, for dropped
// shortcuts. It never reads past the file's bytes: a field outside them reads as 0, a
// range that starts outside them, or that a negative count or offset names, is empty,
// and one that runs past their end is shortened. Texts come out in code page 936.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/text/conversions.h"

namespace zorv {

struct ShellLinkInfo {
    std::string targetPath;        // the local base path of the target
    std::string workingDirectory;
    std::string relativePath;
    std::string description;       // the link's name string
    std::string arguments;
    std::string showCommandText;   // "常规", "最大化", "最小化", or empty
    std::string iconLocation;      // the icon file
    std::int32_t iconIndex = 0;
    std::string hotKeyLabel;       // "Ctrl+Alt+A", "Shift+Alt+F5", "F5"... or empty
};

// The link file at the path (".lnk" appended when the path does not end with "lnk");
// every field empty when it is missing or not a shell link.
ShellLinkInfo readShellLink(const std::string& path);
// The same from the file's bytes.
ShellLinkInfo parseShellLink(ByteView bytes);
// The label of a link's hot key: the key byte and the modifier byte (1 Shift, 2 Ctrl,
// 4 Alt); empty for keys and modifier sets that have none.
std::string shellLinkHotKeyLabel(std::uint8_t key, std::uint8_t modifiers);

}  // namespace zorv
