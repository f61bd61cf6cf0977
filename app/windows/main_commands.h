// The panel's command numbers (CommandId) carried out; from menus, the page and the
// launcher's own calls.
#pragma once

#include <optional>

#include "app/config/shared_word.h"

namespace zorv {

class LauncherGlobals;

// showFlag is used by ShowHide only: 1 show, 0 hide, none the opposite of now.
void runMainCommand(LauncherGlobals& globals, int command, std::optional<int> showFlag = std::nullopt);

// The undisturbed mode switched by UndisturbedMode (only its lowest bit counts); the
// desktop triggers read it.
extern SharedWord undisturbedMode;

}  // namespace zorv
