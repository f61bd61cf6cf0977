// Shell link files (".lnk") made byte by byte in the published layout, so that a test
// can give the reader exactly the fields, offsets and damage it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv::testing_support {

struct LinkFixture {
    bool idList = false;          // HasLinkTargetIDList, with a few bytes of list
    bool linkInfo = true;         // HasLinkInfo
    std::uint32_t linkInfoFlags = 1;
    std::string basePath;         // 8-bit local base path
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
        if (f.linkInfo) {
            const std::size_t start = b.bytes.size();
            const std::uint32_t header = 28;
            const std::uint32_t volume = header;
            const std::uint32_t base = volume + 16;
            const std::uint32_t suffix = base + static_cast<std::uint32_t>(f.basePath.size()) + 1;
            const std::uint32_t size = suffix + 1;
            b.u32(static_cast<std::uint32_t>(f.linkInfoSize >= 0 ? f.linkInfoSize : size));
            b.u32(header);
            b.u32(f.linkInfoFlags);
            b.u32(volume);
            b.u32(static_cast<std::uint32_t>(f.basePathOffset >= 0 ? f.basePathOffset : base));
            b.u32(0);
            b.u32(static_cast<std::uint32_t>(f.suffixOffset >= 0 ? f.suffixOffset : suffix));
            b.u32(16);  // a volume id of 16 bytes: size, drive type 3, serial, label offset
            b.u32(3);
            b.u32(0x1234);
            b.u32(16);
            for (char c : f.basePath) b.u8(static_cast<std::uint8_t>(c));
            b.u8(0);
            b.u8(0);  // the empty common path suffix
            while (b.bytes.size() < start + size) b.u8(0);
        }
        b.text(f.name, f.nameCount);
        b.text(f.relativePath);
        b.text(f.workingDir);
        b.text(f.arguments);
        b.text(f.iconLocation);
        return b.bytes;
    }

private:
    void u8(std::uint32_t v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v & 0xFF);
        u8(v >> 8);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    void text(const std::wstring& s, std::int32_t count = -1) {
        if (s.empty()) return;
        u16(static_cast<std::uint32_t>(count >= 0 ? count : static_cast<std::int32_t>(s.size())));
        for (wchar_t c : s) u16(c);
    }

    Bytes bytes;
};

}  // namespace zorv::testing_support
