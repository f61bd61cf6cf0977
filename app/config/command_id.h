// The command numbers shared by the menus, the page's messages, WM_COMMAND of the
// panel and the launcher's own calls.
#pragma once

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

}  // namespace zorv
