// The panel's hot-key text ("Ctrl+Alt+Space") read as the modifiers and the virtual key
// that RegisterHotKey takes.
#pragma once

#include <windows.h>

#include <string>

namespace zorv {

struct HotKeyCombination {
    UINT modifiers = 0;  // MOD_WIN, MOD_CONTROL, MOD_SHIFT, MOD_ALT
    UINT virtualKey = 0;  // 0: nothing to register
};

// Every "win+", "ctrl+", "shift+" and "alt+" anywhere in the text (any letter case)
// adds its modifier and is removed; what is left is the key's name.
HotKeyCombination parseHotKeyText(const std::string& text);

}  // namespace zorv
