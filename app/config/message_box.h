// The box through which native code tells the user something: owned by the panel,
// always topmost, its code page 936 texts shown as UTF-16. Callable from any thread
// (launch threads and the mouse-hook thread use it too); it blocks until answered.
#pragma once

#include <windows.h>

#include <string_view>

#include "app/config/app_state.h"
#include "app/config/system_calls.h"

namespace zorv {

// The pressed button's id. The caption is " " when none is given; MB_TOPMOST is added
// to the flags (0 for a plain box with an OK button, or MB_ICONERROR).
int showMessage(const SystemCalls& calls, const AppState& state, std::string_view text,
                std::string_view caption = {}, UINT flags = 0);

}  // namespace zorv
