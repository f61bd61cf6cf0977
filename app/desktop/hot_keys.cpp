/*
 * Turns hot-key text into RegisterHotKey modifiers and a virtual key by cutting modifier words out
 * of a lower-cased copy.
 */
#include "app/desktop/hot_keys.h"

#include <string_view>

#include "app/config/script_text.h"
#include "foundation/text/ascii_case.h"

namespace zorv {

HotKeyCombination parseHotKeyText(const std::string& text) {
    struct Modifier {
        std::string_view word;
        UINT bit;
    };
    static constexpr Modifier kModifiers[] = {
        {"win+", MOD_WIN}, {"ctrl+", MOD_CONTROL}, {"shift+", MOD_SHIFT}, {"alt+", MOD_ALT}};
    std::string rest = lowerAscii(text);
    HotKeyCombination combination;
    for (const Modifier& modifier : kModifiers) {
        bool found = false;
        // Finds again after each erase, so repeats such as "ctrl+ctrl+x" all go while the bit is
        // set once.
        for (std::size_t at = rest.find(modifier.word); at != std::string::npos; at = rest.find(modifier.word)) {
            rest.erase(at, modifier.word.size());
            found = true;
        }
        if (found) combination.modifiers |= modifier.bit;
    }
    // "Ctrl+Alt+Space" leaves "space" here; "Ctrl+Alt+" leaves nothing, so virtualKey stays 0.
    combination.virtualKey = rest.empty() ? 0 : static_cast<UINT>(keyNameToVirtualKey(rest));
    return combination;
}

}  // namespace zorv
