// The command numbers shared by the menus, the page's messages, WM_COMMAND of the
// panel and the launcher's own calls.
#pragma once

#include <climits>
#include <cstdint>

namespace zorv {

enum class CommandId : int {
    ShowHide = 1001,  // with a flag: show (1) or hide; without: the opposite of now
    Settings = 1002,
    About = 1003,  // opens the settings window, as Settings does
    Exit = 1004,
    Run = 1005,  // show the panel, then the page's modal action
    Toggle = 1006,
    UndisturbedMode = 1007,
    Undo = 1101,
    Cut = 1102,
    Copy = 1103,
    Paste = 1104,
    Delete = 1105,
    SelectAll = 1106,
    DeleteAll = 1107,  // select all, then delete
    Reload = 2001,
    DevTools = 2002,
};

// The command a WM_COMMAND carries: its whole wParam, as our menus send it (0 in the
// high word). A wParam with a notification code in its high word (a control's, an
// accelerator's) is no command of ours, nor is one beyond an int: it answers 0, which
// no command has.
inline CommandId commandOfWord(std::uintptr_t wParam) {
    return static_cast<CommandId>(wParam <= static_cast<std::uintptr_t>(INT_MAX) ? static_cast<int>(wParam) : 0);
}

}  // namespace zorv
