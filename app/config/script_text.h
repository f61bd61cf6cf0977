// Texts that pass between the pages and the launcher: the ones a page sends for no value,
// texts put into scripts that run in the pages, and the names of keys: one table gives
// a hot-key text its key name and gives a key name back its virtual key, and a hot-key
// text is read back into its modifiers and key.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace zorv {

// True for the texts a page sends for "no value": empty, "null" and "undefined" (what a
// script's null, undefined or missing argument reads as).
bool isNoValue(std::string_view text);

// The code page 936 text escaped for a single- or double-quoted script string: no
// character of it can end the string early. A double-byte character is copied whole (its
// second byte may be "\" or a quote); a lead byte without its second byte is dropped.
// unicodeEscape writes each non-ASCII character as "\uXXXX"; slash escapes "/" too.
std::string escapeJsString(const std::string& text, bool unicodeEscape = false, bool slash = false);
// The display text of a virtual key ("A", "F1", "Space"...).
std::string hotKeyText(int virtualKey);

// How a key's state is read (GetAsyncKeyState's shape), so that a test can hand its own.
using KeyStateReader = short (*)(int virtualKey);
// The hot-key text of the key with the modifiers the reader says are down now ("Win+",
// "Ctrl+", "Shift+", "Alt+", in this order); a key is down only when its pressed bit
// (0x8000) is set, and either Windows key counts. Empty for a key without a name.
std::string hotKeyText(int virtualKey, KeyStateReader readKeyState);
// The key's own name without modifiers; empty when it has none (Esc, Caps Lock, the
// modifiers themselves...).
std::string keyName(int virtualKey);
// The virtual key of a key name in any letter case ("a", "f1", "space"...); 0 for an
// unknown name.
int keyNameToVirtualKey(const std::string& name);

// A hot-key text ("Ctrl+Alt+Space") as its modifiers and the rest, the key's name in lower
// case: each of "win+", "ctrl+", "shift+" and "alt+" found anywhere in it (any letter case,
// on characters: never inside a double-byte one) adds its modifier, and every occurrence
// of it is removed in one pass over the text.
struct HotKeyParts {
    UINT modifiers = 0;  // MOD_WIN, MOD_CONTROL, MOD_SHIFT, MOD_ALT
    std::string keyName;
};
HotKeyParts splitHotKeyText(const std::string& text);
// The same with the key's name read by keyNameToVirtualKey, as RegisterHotKey takes them.
struct HotKeyCombination {
    UINT modifiers = 0;
    UINT virtualKey = 0;  // 0: nothing to register
};
HotKeyCombination parseHotKeyText(const std::string& text);

}  // namespace zorv
