// A table of keyboard accelerators as a kit object: a handle onto one shared native
// object whose data block holds the table (HACCEL) as its first word, which is where
// the message loops read it. Copies share the table; the last one destroys it.
#pragma once

#include <windows.h>

#include <span>

#include "uikit/graphics/gfx_object.h"

namespace zorv {

class AcceleratorTable : public GfxObject {
public:
    // An empty object; its last release destroys the table it holds.
    AcceleratorTable();
    // The class finaliser: destroys the table of word 0, then frees the block.
    static std::intptr_t finalize(void* native, const SlotValues& values);

    // A new table of the entries in place of the one held; false, holding none, when
    // there are no entries or the system refuses them.
    bool create(std::span<const ACCEL> entries);
    // Destroys the table held; word 0 becomes 0.
    void dispose();
    // The table; null when none.
    HACCEL handle() const;
    // The table in the data block of an accelerator object's native object (what a
    // window's "pAccelTable" holds); null for null or an object without one.
    static HACCEL tableOf(UiNativeObject* native);
};

}  // namespace zorv
