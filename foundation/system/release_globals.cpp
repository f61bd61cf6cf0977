#include "foundation/system/release_globals.h"

namespace zorv {

// The exit sequence calls this once after its global objects are destroyed; a routine
// that comes to keep a result buffer of its own frees it here.
void releaseGlobals() noexcept {}

}  // namespace zorv
