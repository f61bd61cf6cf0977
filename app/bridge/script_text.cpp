#include "app/bridge/script_text.h"

#include <windows.h>

#include <cstdio>

#include "foundation/text/conversions.h"
#include "foundation/text/double_byte_text.h"

namespace zorv {
namespace {

void appendUnicodeEscape(std::string& out, const char* bytes, int count) {
    wchar_t unit = 0;
    if (::MultiByteToWideChar(936, 0, bytes, count, &unit, 1) != 1) return;
    char digits[8];
    std::snprintf(digits, sizeof digits, "\\u%04X", static_cast<unsigned>(unit));
    out += digits;
}

// The high bit of the reader's short means the key is down; the cast to unsigned short keeps the
// sign out of the test.
bool isDown(KeyStateReader readKeyState, int virtualKey) {
    return (static_cast<unsigned short>(readKeyState(virtualKey)) & 0x8000u) != 0;
}

}  // namespace

std::string escapeJsString(const std::string& text, bool unicodeEscape, bool slash) {
    std::string out;
    out.reserve(text.size() + text.size() / 4 + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // A lead byte followed by a non-trail byte is dropped alone: i is not advanced, so that
        // next byte is handled by itself in the following round.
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
            case '\'': out += "\\'"; break;
            case '\\': out += "\\\\"; break;
            // With slash set, "a/b" becomes "a\/b"; otherwise the slash is copied.
            case '/': out += slash ? "\\/" : "/"; break;
            default:
                // A single high byte is escaped through code page 936 only when unicodeEscape is
                // set; otherwise it is copied as it is.
                if (byte >= 0x80 && unicodeEscape) {
                    appendUnicodeEscape(out, text.data() + i, 1);
                } else {
                    out.push_back(static_cast<char>(byte));
                }
        }
    }
    return out;
}

std::string keyName(int vk) {
    switch (vk) {
        case 8: return "Backspace";
        case 9: return "Tab";
        case 13: return "Enter";
        case 32: return "Space";
        case 37: return "Left";
        case 38: return "Up";
        case 39: return "Right";
        case 40: return "Down";
        case 106: return "Num*";
        case 107: return "Num+";
        case 109: return "Num-";
        case 110: return "Num.";
        case 111: return "Num/";
        case 186: return ";";
        case 187: return "=";
        case 188: return ",";
        case 189: return "-";
        case 190: return ".";
        case 191: return "/";
        case 192: return "~";
        case 219: return "[";
        case 220: return "\\";
        case 221: return "]";
        case 222: return "'";
        default: break;
    }
    if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk));
    // Digits get a "D" before them: '7' becomes "D7".
    if (vk >= '0' && vk <= '9') return "D" + std::string(1, static_cast<char>(vk));
    // VK_F1 is 112, so key 116 gives "F5"; VK_NUMPAD0 is 96, so key 99 gives "Num3".
    if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - 111);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return "Num" + std::to_string(vk - 96);
    return {};
}

std::string hotKeyText(int virtualKey, KeyStateReader readKeyState) {
    const std::string name = keyName(virtualKey);
    // A key with no name gives an empty text, and no key state is read.
    if (name.empty()) return {};
    std::string prefix;
    // Modifiers always come in the order Win, Ctrl, Shift, Alt: F5 with Alt and Ctrl held reads
    // "Ctrl+Alt+F5".
    if (isDown(readKeyState, VK_LWIN) || isDown(readKeyState, VK_RWIN)) prefix += "Win+";
    if (isDown(readKeyState, VK_CONTROL)) prefix += "Ctrl+";
    if (isDown(readKeyState, VK_SHIFT)) prefix += "Shift+";
    if (isDown(readKeyState, VK_MENU)) prefix += "Alt+";
    return prefix + name;
}

std::string hotKeyText(int virtualKey) {
    return hotKeyText(virtualKey, [](int key) -> short { return ::GetAsyncKeyState(key); });
}

}  // namespace zorv
