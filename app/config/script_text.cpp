#include "app/config/script_text.h"

#include <windows.h>

#include <cstdio>
#include <string_view>

#include "foundation/text/ascii_case.h"
#include "foundation/text/conversions.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

void appendUnicodeEscape(std::string& out, const char* bytes, int count) {
    wchar_t unit = 0;
    // A character that does not convert to exactly one UTF-16 unit appends nothing, so it drops
    // out of the result.
    if (::MultiByteToWideChar(936, 0, bytes, count, &unit, 1) != 1) return;
    char digits[8];
    std::snprintf(digits, sizeof digits, "\\u%04X", static_cast<unsigned>(unit));
    out += digits;
}

bool isDown(KeyStateReader readKeyState, int virtualKey) {
    // The high bit of the key state is set while the key is down.
    return (static_cast<unsigned short>(readKeyState(virtualKey)) & 0x8000u) != 0;
}

// The keys with a name of their own, both ways: a hot-key text shows the name as it
// stands, and a name is read back in any letter case. Letters, digits ("D0"), F1 to
// F12 and the number pad's digits ("Num0") follow from their codes.
struct KeyName {
    std::string_view name;
    int code;
};

constexpr KeyName kKeyNames[] = {
    {"Backspace", 8}, {"Tab", 9},     {"Enter", 13},  {"Space", 32}, {"Left", 37}, {"Up", 38},
    {"Right", 39},    {"Down", 40},   {"Num*", 106},  {"Num+", 107}, {"Num-", 109}, {"Num.", 110},
    {"Num/", 111},    {";", 186},     {"=", 187},     {",", 188},    {"-", 189},    {".", 190},
    {"/", 191},       {"~", 192},     {"[", 219},     {"\\", 220},  {"]", 221},    {"'", 222},
};

// The number after the prefix when the rest is only decimal digits in [low, high]; -1 otherwise.
int numberAfter(std::string_view name, std::string_view prefix, int low, int high) {
    // A prefix alone is no number: "f" gives -1, "f12" gives 12, and "f13" gives -1 against a high
    // of 12.
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return -1;
    const std::string_view digits = name.substr(prefix.size());
    if (digits.size() > 2) return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    if (digits.size() == 2 && digits[0] == '0') return -1;  // "f01" is not a key
    return value >= low && value <= high ? value : -1;
}

}  // namespace

std::string escapeJsString(const std::string& text, bool unicodeEscape, bool slash) {
    std::string out;
    // Leaves room for some escapes beyond the text itself; the string grows if more are needed.
    out.reserve(text.size() + text.size() / 4 + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (isLeadByte(byte)) {
            // The second byte belongs to the character, whatever it looks like alone.
            if (i + 1 < text.size() && isTrailByte(static_cast<unsigned char>(text[i + 1]))) {
                if (unicodeEscape) {
                    appendUnicodeEscape(out, text.data() + i, 2);
                } else {
                    out.append(text, i, 2);
                }
                ++i;
            }
            // A lead byte without a second byte is no character: it would join the
            // script's closing quote, so it is left out.
            continue;
        }
        switch (byte) {
            case 0x08: out += "\\b"; break;
            case 0x09: out += "\\t"; break;
            case 0x0A: out += "\\n"; break;
            case 0x0C: out += "\\f"; break;
            case 0x0D: out += "\\r"; break;
            case '"': out += "\\\""; break;
            // Both quote kinds are escaped, so the result fits inside either kind of script
            // string.
            case '\'': out += "\\'"; break;
            case '\\': out += "\\\\"; break;
            // With slash on, "a/b" becomes "a\/b".
            case '/': out += slash ? "\\/" : "/"; break;
            default:
                // A single high byte that is no lead byte is converted on its own when
                // unicodeEscape is set, and copied as it is otherwise.
                if (byte >= 0x80 && unicodeEscape) {
                    appendUnicodeEscape(out, text.data() + i, 1);
                } else {
                    out.push_back(static_cast<char>(byte));
                }
        }
    }
    return out;
}

bool isNoValue(std::string_view text) { return text.empty() || text == "null" || text == "undefined"; }

std::string keyName(int vk) {
    // The table is searched first, so a code listed there gets its table name before the ranges
    // below are tried.
    for (const KeyName& entry : kKeyNames) {
        if (entry.code == vk) return std::string(entry.name);
    }
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk));
    if (vk >= '0' && vk <= '9') return "D" + std::string(1, static_cast<char>(vk));
    // F keys count from VK_F1: VK_F5 (116) minus 111 gives "F5".
    if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - 111);
    // VK_NUMPAD3 (99) minus 96 gives "Num3".
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return "Num" + std::to_string(vk - 96);
    return {};
}

int keyNameToVirtualKey(const std::string& name) {
    // Names are compared lowered, so "NUM+" and "num+" both give 107.
    const std::string key = lowerAscii(name);
    for (const KeyName& entry : kKeyNames) {
        if (equalIgnoringCase(entry.name, key)) return entry.code;
    }
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return 'A' + (key[0] - 'a');
    // "f5" gives VK_F1 + 4; "f0", "f13" and "f01" fall through, because numberAfter gives -1 for
    // them.
    if (const int f = numberAfter(key, "f", 1, 12); f > 0) return VK_F1 + f - 1;
    // "d7" gives '7', the digit key's code.
    if (key.size() == 2 && key[0] == 'd' && key[1] >= '0' && key[1] <= '9') return '0' + (key[1] - '0');
    // "num3" gives VK_NUMPAD0 + 3; any name not matched by now gives 0, no key.
    if (key.size() == 4 && key.substr(0, 3) == "num" && key[3] >= '0' && key[3] <= '9') {
        return VK_NUMPAD0 + (key[3] - '0');
    }
    return 0;
}

HotKeyParts splitHotKeyText(const std::string& text) {
    struct Modifier {
        std::string_view word;
        UINT bit;
    };
    static constexpr Modifier kModifiers[] = {
        {"win+", MOD_WIN}, {"ctrl+", MOD_CONTROL}, {"shift+", MOD_SHIFT}, {"alt+", MOD_ALT}};
    // The key name starts as the whole text lowered. Each modifier word found in it is removed and
    // its bit set, so "Ctrl+Shift+F5" leaves "f5" with MOD_CONTROL | MOD_SHIFT, in whatever order
    // the words stand.
    HotKeyParts parts{0, lowerAscii(text)};
    for (const Modifier& modifier : kModifiers) {
        if (findOnCharacters(parts.keyName, modifier.word) == std::string::npos) continue;
        parts.keyName = replaceOnCharacters(parts.keyName, modifier.word, "");
        parts.modifiers |= modifier.bit;
    }
    return parts;
}

HotKeyCombination parseHotKeyText(const std::string& text) {
    const HotKeyParts parts = splitHotKeyText(text);
    // An unknown key name gives key 0 alongside any modifiers that were found.
    return {parts.modifiers, static_cast<UINT>(keyNameToVirtualKey(parts.keyName))};
}

std::string hotKeyText(int virtualKey, KeyStateReader readKeyState) {
    const std::string name = keyName(virtualKey);
    // A key without a name gives "", so a held modifier alone never makes a text.
    if (name.empty()) return {};
    std::string prefix;
    // Modifiers are written in the fixed order Win, Ctrl, Shift, Alt: Ctrl and Shift held with 'A'
    // give "Ctrl+Shift+A", which splitHotKeyText reads back.
    if (isDown(readKeyState, VK_LWIN) || isDown(readKeyState, VK_RWIN)) prefix += "Win+";
    if (isDown(readKeyState, VK_CONTROL)) prefix += "Ctrl+";
    if (isDown(readKeyState, VK_SHIFT)) prefix += "Shift+";
    if (isDown(readKeyState, VK_MENU)) prefix += "Alt+";
    return prefix + name;
}

std::string hotKeyText(int virtualKey) {
    // Reads the key states live, through GetAsyncKeyState.
    return hotKeyText(virtualKey, [](int key) -> short { return ::GetAsyncKeyState(key); });
}

}  // namespace zorv
