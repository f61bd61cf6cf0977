// The panel's command numbers (CommandId) carried out; from menus, the page and the
// launcher's own calls.
#pragma once

#include <optional>

#include "app/config/command_id.h"

namespace zorv {

class LauncherGlobals;

// showFlag is used by ShowHide only: 1 show, 0 hide, none the opposite of now.
void runMainCommand(LauncherGlobals& globals, CommandId command, std::optional<int> showFlag = std::nullopt);

}  // namespace zorv
