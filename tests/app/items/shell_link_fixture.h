// Shell link files (".lnk") made byte by byte in the published Shell Link Binary File
// Format, so that a test can give the reader exactly the fields, offsets and damage it
// needs:
//   header (76 bytes): HeaderSize 0x4C, the link class id, LinkFlags at 20, IconIndex at
//     56, ShowCommand at 60, HotKey at 64 (key, then modifiers);
//   LinkTargetIDList (HasLinkTargetIDList, bit 0): IDListSize (16 bits) and the list;
//   LinkInfo (HasLinkInfo, bit 1): LinkInfoSize, LinkInfoHeaderSize (0x1C), LinkInfoFlags
//     (1 VolumeIDAndLocalBasePath, 2 CommonNetworkRelativeLinkAndPathSuffix),
//     VolumeIDOffset, LocalBasePathOffset, CommonNetworkRelativeLinkOffset,
//     CommonPathSuffixOffset (all 32 bits, from the LinkInfo's start), then the VolumeID,
//     the LocalBasePath, the CommonNetworkRelativeLink and the CommonPathSuffix, the
//     paths NUL-terminated in the system's code page;
//   StringData: NAME_STRING (bit 2), RELATIVE_PATH (3), WORKING_DIR (4),
//     COMMAND_LINE_ARGUMENTS (5), ICON_LOCATION (6), each a 16-bit character count and
//     the characters, UTF-16 with IsUnicode (bit 7), else one byte each in the system's
//     code page.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv::testing_support {

struct LinkFixture {
    bool idList = false;          // HasLinkTargetIDList, with a few bytes of list
    bool linkInfo = true;         // HasLinkInfo
    bool unicode = true;          // IsUnicode: the strings in UTF-16
    std::uint32_t linkInfoFlags = 1;
    std::string basePath;         // the local base path, in the system's code page
    std::string pathSuffix;       // the common path suffix, in the system's code page
    std::string netName = "\\\\server\\share";  // the network link's share (flag 2)
    std::uint32_t linkInfoPadding = 0;           // more bytes at the LinkInfo's end
    std::wstring name, relativePath, workingDir, arguments, iconLocation;  // strings, set when not empty
    std::int32_t iconIndex = 0;
    std::uint8_t showCommand = 1;
    std::uint8_t hotKey = 0, hotKeyModifiers = 0;
    // Damage: values written in place of the computed ones when set.
    std::int64_t basePathOffset = -1, suffixOffset = -1, linkInfoSize = -1, idListSize = -1;
    std::int32_t nameCount = -1;  // the count written for the name string
};

class LinkBuilder {
public:
    static Bytes build(const LinkFixture& f) {
        LinkBuilder b;
        std::uint32_t flags = 0;
        if (f.idList) flags |= 1;
        if (f.linkInfo) flags |= 2;
        if (!f.name.empty()) flags |= 4;
        if (!f.relativePath.empty()) flags |= 8;
        if (!f.workingDir.empty()) flags |= 16;
        if (!f.arguments.empty()) flags |= 32;
        if (!f.iconLocation.empty()) flags |= 64;
        if (f.unicode) flags |= 128;
        b.u32(0x4C);
        for (int i = 0; i < 16; ++i) b.u8(i == 0 ? 0x01 : i == 1 ? 0x14 : i == 2 ? 0x02 : 0);  // the link class id
        b.u32(flags);
        while (b.bytes.size() < 56) b.u8(0);
        b.u32(static_cast<std::uint32_t>(f.iconIndex));
        b.u32(f.showCommand);
        b.u8(f.hotKey);
        b.u8(f.hotKeyModifiers);
        while (b.bytes.size() < 76) b.u8(0);
        if (f.idList) {
            b.u16(static_cast<std::uint16_t>(f.idListSize >= 0 ? f.idListSize : 4));
            b.u16(2);  // one empty item and the terminator
            b.u16(0);
        }
        if (f.linkInfo) b.linkInfo(f);
        b.text(f.name, f.unicode, f.nameCount);
        b.text(f.relativePath, f.unicode);
        b.text(f.workingDir, f.unicode);
        b.text(f.arguments, f.unicode);
        b.text(f.iconLocation, f.unicode);
        return b.bytes;
    }

private:
    static constexpr std::uint32_t kLinkInfoHeaderSize = 0x1C;
    static constexpr std::uint32_t kVolumeIdSize = 17;  // size, drive type, serial, label offset, empty label

    void linkInfo(const LinkFixture& f) {
        const bool local = (f.linkInfoFlags & 1) != 0;
        const bool network = (f.linkInfoFlags & 2) != 0;
        std::uint32_t at = kLinkInfoHeaderSize;
        const std::uint32_t volume = local ? at : 0;
        if (local) at += kVolumeIdSize;
        const std::uint32_t base = local ? at : 0;
        if (local) at += static_cast<std::uint32_t>(f.basePath.size()) + 1;
        const std::uint32_t share = network ? at : 0;
        const std::uint32_t shareSize = 20 + static_cast<std::uint32_t>(f.netName.size()) + 1;
        if (network) at += shareSize;
        const std::uint32_t suffix = at;
        at += static_cast<std::uint32_t>(f.pathSuffix.size()) + 1;
        const std::uint32_t size = at + f.linkInfoPadding;

        const std::size_t start = bytes.size();
        u32(static_cast<std::uint32_t>(f.linkInfoSize >= 0 ? f.linkInfoSize : size));
        u32(kLinkInfoHeaderSize);
        u32(f.linkInfoFlags);
        u32(volume);
        u32(static_cast<std::uint32_t>(f.basePathOffset >= 0 ? f.basePathOffset : base));
        u32(share);
        u32(static_cast<std::uint32_t>(f.suffixOffset >= 0 ? f.suffixOffset : suffix));
        if (local) {
            u32(kVolumeIdSize);
            u32(3);  // DRIVE_FIXED
            u32(0x1234);
            u32(16);  // the label, just after the four fields
            u8(0);
            ansi(f.basePath);
        }
        if (network) {
            u32(shareSize);
            u32(0);   // no device name, no provider type
            u32(20);  // NetNameOffset
            u32(0);
            u32(0);
            ansi(f.netName);
        }
        ansi(f.pathSuffix);
        while (bytes.size() < start + size) u8(0);
    }

    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void ansi(const std::string& s) {
        for (char c : s) u8(static_cast<std::uint8_t>(c));
        u8(0);
    }
    // A counted string: UTF-16 units, or the bytes of the system's code page.
    void text(const std::wstring& s, bool unicode, std::int32_t count = -1) {
        if (s.empty()) return;
        if (unicode) {
            u16(static_cast<std::uint32_t>(count >= 0 ? count : static_cast<std::int32_t>(s.size())));
            for (wchar_t c : s) u16(c);
            return;
        }
        std::string narrow(s.size() * 2, '\0');
        narrow.resize(static_cast<std::size_t>(::WideCharToMultiByte(CP_ACP, 0, s.data(), static_cast<int>(s.size()),
                                                                     narrow.data(), static_cast<int>(narrow.size()),
                                                                     nullptr, nullptr)));
        u16(static_cast<std::uint32_t>(count >= 0 ? count : static_cast<std::int32_t>(narrow.size())));
        for (char c : narrow) u8(static_cast<std::uint8_t>(c));
    }

    Bytes bytes;
};

}  // namespace zorv::testing_support
