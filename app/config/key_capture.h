// The pages' hot-key capture: while a page waits for the user to press a hot key, its
// window's key handling turns each key press into the key's text for the page instead
// of handing it on. The page bridges switch it, the windows' key handlers read it; the
// globals own both pages' captures. User-interface thread only.
#pragma once

#include <string>

#include "app/config/shared_word.h"

namespace zorv {

// One page's capture: on (1) while the page captures, and, for the main page, the id
// of the element that receives the key's text.
struct KeyCapture {
    SharedWord on = 0;
    std::string element;
};

struct KeyCaptures {
    KeyCapture main;      // the panel's page ("hotKey"/"capture" of its bridge)
    KeyCapture settings;  // the settings page ("cmd"/"keyCapture")
};

}  // namespace zorv
