#include "foundation/json/json_code_page.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/text/conversions.h"

namespace zorv {

namespace {

constexpr unsigned kFirstLead = 0x81, kLastLead = 0xFE;
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFE, kNoTrail = 0x7F;
constexpr int kTrails = kLastTrail - kFirstTrail;  // 0x7F is no trail byte

// The unit of every double-byte character, made once by the system's own conversion
// of each lead byte's row of pairs in one call, so a character is a lookup instead of
// part of a system call; under Wine every call costs far more than its work.
class GbkUnits {
public:
    GbkUnits() {
        std::string row;
        for (unsigned lead = kFirstLead; lead <= kLastLead && complete_; ++lead) {
            row.clear();
            for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                if (trail == kNoTrail) continue;
                row += static_cast<char>(lead);
                row += static_cast<char>(trail);
            }
            wchar_t units[kTrails];
            const int made = ::MultiByteToWideChar(kGbkCodePage, 0, row.data(), static_cast<int>(row.size()), units, kTrails);
            // One unit per pair means each pair is one character; otherwise the system
            // reads this code page in a way the table cannot follow, and does it all.
            complete_ = ::IsDBCSLeadByteEx(kGbkCodePage, static_cast<BYTE>(lead)) && made == kTrails;
            for (unsigned trail = kFirstTrail, k = 0; complete_ && trail <= kLastTrail; ++trail)
                if (trail != kNoTrail) units_[lead << 8 | trail] = units[k++];
        }
    }
    bool complete() const { return complete_; }
    static bool isLead(unsigned char byte) { return byte >= kFirstLead && byte <= kLastLead; }
    // The unit of the lead byte and the byte after it, 0 when they are no such character.
    wchar_t unit(const unsigned char* pair) const { return units_[pair[0] << 8 | pair[1]]; }

private:
    bool complete_ = true;
    wchar_t units_[0x10000] = {};  // by lead byte * 256 + trail byte
};

const GbkUnits& gbkUnits() {
    static const GbkUnits table;
    return table;
}

std::size_t systemUnits(const unsigned char* from, std::size_t count, wchar_t* to) {
    const int made = ::MultiByteToWideChar(kGbkCodePage, 0, reinterpret_cast<const char*>(from), static_cast<int>(count),
                                           to, static_cast<int>(count));
    return made > 0 ? static_cast<std::size_t>(made) : 0;
}

bool isSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

// The code page 936 bytes of every unit outside the surrogates: one byte below 0x100,
// else lead byte * 256 + trail byte. Made once by the system's own conversion of all
// those units in one call, so a unit is a lookup instead of a system call each time a
// short text (a name) holds one; under Wine every call costs far more than its work.
class GbkBytes {
public:
    GbkBytes() {
        std::vector<wchar_t> units;
        for (std::uint32_t u = 0x80; u <= 0xFFFF; ++u)
            if (!isSurrogate(static_cast<wchar_t>(u))) units.push_back(static_cast<wchar_t>(u));
        std::string bytes(2 * units.size(), '\0');
        const int made = ::WideCharToMultiByte(kGbkCodePage, 0, units.data(), static_cast<int>(units.size()),
                                               bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr);
        for (std::size_t k = 0, at = 0; k < units.size() && at < static_cast<std::size_t>(made); ++k) {
            const auto lead = static_cast<unsigned char>(bytes[at++]);
            std::uint16_t code = lead;
            if (::IsDBCSLeadByteEx(kGbkCodePage, lead) && at < static_cast<std::size_t>(made))
                code = static_cast<std::uint16_t>(lead << 8 | static_cast<unsigned char>(bytes[at++]));
            codes_[units[k]] = code;
        }
    }
    char* put(char* to, wchar_t unit) const {
        // 0 is left only where the system converted nothing, which it then gives here too.
        const std::uint16_t code = codes_[unit];
        if (code > 0xFF) *to++ = static_cast<char>(code >> 8);
        if (code != 0) *to++ = static_cast<char>(code);
        return to;
    }

private:
    std::uint16_t codes_[0x10000] = {};
};

const GbkBytes& gbkBytes() {
    static const GbkBytes table;
    return table;
}

}  // namespace

// The same as code page 936 bytes. ASCII units are their own bytes and the others come
// from the table; only runs of surrogates go to the system, each run whole, so a pair
// stays together and the bytes are those that converting the whole text at once gives.
char* jsonTextFromUnits(const wchar_t* from, std::size_t count, char* to) {
    const wchar_t* const end = from + count;
    const GbkBytes* table = nullptr;
    while (from < end) {
        if (*from < 0x80) {
            *to++ = static_cast<char>(*from++);
        } else if (!isSurrogate(*from)) {
            if (table == nullptr) table = &gbkBytes();
            to = table->put(to, *from++);
        } else {
            const wchar_t* run = from;
            while (from < end && isSurrogate(*from)) ++from;
            const int units = static_cast<int>(from - run);
            to += ::WideCharToMultiByte(kGbkCodePage, 0, run, units, to, 2 * units, nullptr, nullptr);
        }
    }
    return to;
}

std::size_t jsonUnitsFromText(const char* text, std::size_t count, wchar_t* units) {
    const auto* from = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = from + count;
    wchar_t* to = units;
    const GbkUnits& table = gbkUnits();
    if (!table.complete()) return systemUnits(from, std::find(from, end, 0) - from, to);
    while (from < end) {
        if (*from < 0x80) {
            if (*from == 0) break;
            *to++ = static_cast<wchar_t>(*from++);
            continue;
        }
        const bool pair = end - from >= 2 && from[1] != 0;
        const wchar_t unit = pair ? table.unit(from) : L'\0';
        if (unit != L'\0') {
            *to++ = unit;
            from += 2;
            continue;
        }
        // The rest goes to the system: a byte that is no lead byte alone, a lead byte
        // with the byte after it. That byte is no lead byte, so whether the system reads
        // it with the lead or alone, the next character starts after it, as it does
        // when the whole text is converted at once.
        const std::size_t bytes = pair && GbkUnits::isLead(*from) ? 2 : 1;
        to += systemUnits(from, bytes, to);
        from += bytes;
    }
    return static_cast<std::size_t>(to - units);
}

}  // namespace zorv
