/*
 * Shows the text in a box owned by the panel's window, with text and caption turned into UTF-16
 * and MB_TOPMOST added.
 */
#include "app/config/message_box.h"

namespace zorv {

int showMessage(const SystemCalls& calls, const AppState& state, std::string_view text, std::string_view caption,
                UINT flags) {
    return calls.messageBox(state.mainWindowHandle, textToWide(text), textToWide(caption.empty() ? " " : caption),
                            flags | MB_TOPMOST);
}

}  // namespace zorv
