// How far the stand-in may read or write at an address the program hands it, as far as
// the process can tell: a heap block that starts there (of any of the process's heaps,
// the C runtime's among them) has its exact size; other memory is judged by its pages.
#pragma once

#include <cstddef>
#include <optional>

namespace zorv::engine_standin {

// The size of the block that starts at `address` in one of the process's heaps; none
// when no heap has a block there.
std::optional<std::size_t> heapBlockSize(const void* address);

// How many bytes from `address` can be read, up to `wanted`: the heap block's size, else
// the committed readable pages from there on.
std::size_t readableBytes(const void* address, std::size_t wanted);

// How many bytes may be written from `address`: the size of a heap block that starts
// there, or the committed writable pages of an allocation of its own that starts there;
// none when the stand-in cannot size the memory (inside a block, on a stack, ...).
std::optional<std::size_t> writableBytes(const void* address);

}  // namespace zorv::engine_standin
