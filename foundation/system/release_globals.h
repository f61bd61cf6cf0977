// What the foundation keeps between calls outside any object, given back at process end.
#pragma once

namespace zorv {

// Frees the static buffers in which foundation routines keep their last result between
// calls. None does: every result is handed back by value, and what lives for the whole
// process (the JSON library's heap, the code page tables, the loaded system modules,
// the pack reader's chunk position) holds nothing to give back before the process
// ends. So nothing is freed; it may be called at any time, as often as wanted, also
// after every global object is gone, and the foundation stays usable afterwards.
void releaseGlobals() noexcept;

}  // namespace zorv
