// The Store apps of the user, for the page.
#pragma once

#include <string>

namespace zorv {

class LauncherGlobals;

// The Store-app list as JSON text; empty when it cannot be gathered.
std::string getStoreApps(LauncherGlobals& globals);

}  // namespace zorv
