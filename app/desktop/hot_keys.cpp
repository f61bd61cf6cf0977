#include "app/desktop/hot_keys.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "app/desktop/desktop_triggers.h"

namespace zorv {
namespace {

struct KeyName {
    std::string_view name;
    int code;
};

constexpr KeyName kKeyNames[] = {
    {"backspace", 8}, {"tab", 9},    {"enter", 13},  {"space", 32},  {"~", 192},   {"-", 189},
    {"=", 187},       {"[", 219},    {"]", 221},     {";", 186},     {"'", 222},   {"\\", 220},
    {",", 188},       {".", 190},    {"/", 191},     {"left", 37},   {"up", 38},   {"right", 39},
    {"down", 40},     {"num/", 111}, {"num*", 106},  {"num-", 109},  {"num+", 107}, {"num.", 110},
};

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return text;
}

// The number after the prefix when the rest is only decimal digits in [low, high]; -1 otherwise.
int numberAfter(std::string_view name, std::string_view prefix, int low, int high) {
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

int keyNameToVirtualKey(const std::string& name) {
    const std::string key = lowerCase(name);
    for (const KeyName& entry : kKeyNames) {
        if (entry.name == key) return entry.code;
    }
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return 'A' + (key[0] - 'a');
    if (const int f = numberAfter(key, "f", 1, 12); f > 0) return VK_F1 + f - 1;
    if (key.size() == 2 && key[0] == 'd' && key[1] >= '0' && key[1] <= '9') return '0' + (key[1] - '0');
    if (key.size() == 4 && key.substr(0, 3) == "num" && key[3] >= '0' && key[3] <= '9') {
        return VK_NUMPAD0 + (key[3] - '0');
    }
    return 0;
}

HotKeyCombination parseHotKeyText(const std::string& text) {
    struct Modifier {
        std::string_view word;
        UINT bit;
    };
    static constexpr Modifier kModifiers[] = {
        {"win+", MOD_WIN}, {"ctrl+", MOD_CONTROL}, {"shift+", MOD_SHIFT}, {"alt+", MOD_ALT}};
    std::string rest = lowerCase(text);
    HotKeyCombination combination;
    for (const Modifier& modifier : kModifiers) {
        bool found = false;
        for (std::size_t at = rest.find(modifier.word); at != std::string::npos; at = rest.find(modifier.word)) {
            rest.erase(at, modifier.word.size());
            found = true;
        }
        if (found) combination.modifiers |= modifier.bit;
    }
    combination.virtualKey = rest.empty() ? 0 : static_cast<UINT>(keyNameToVirtualKey(rest));
    return combination;
}

}  // namespace zorv
