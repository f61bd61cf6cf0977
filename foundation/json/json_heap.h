// The JSON library's one private heap. Every record of every tree lives on it, and
// every record carries its address, so any operation can allocate or free for the
// tree it works on. Blocks start zero-filled. The heap is shared by all threads; a
// tree itself is used by one thread at a time.
#pragma once

#include <cstddef>
#include <string_view>

namespace zorv {

class JsonHeap {
public:
    // A zero-filled block of at least `size` bytes; null when memory runs out. A buffer
    // that is written before it is read may skip the filling.
    void* allocate(std::size_t size, bool zeroFilled = true);
    // Gives a block of allocate back, from any thread; null is ignored.
    void release(void* block);
    // The blocks handed out and not yet given back, so that a test sees what freeing
    // leaves behind (a block freed twice counts twice). Exact while no other thread is
    // allocating or releasing.
    std::size_t liveBlocks() const;

private:
    friend JsonHeap* jsonHeap();
    friend JsonHeap* createJsonHeap();
    struct State;
    State* state_ = nullptr;
};

// The library's heap; null before createJsonHeap has run.
JsonHeap* jsonHeap();
// Creates the heap once (the library does this before main runs) and gives it; null
// when the system refuses. Further calls give the same heap.
JsonHeap* createJsonHeap();

// A NUL-terminated copy of the units on the heap; null when memory runs out.
wchar_t* copyJsonText(JsonHeap* heap, std::wstring_view units);
// The text's length in units up to its NUL; 0 for null.
std::size_t jsonTextLength(const wchar_t* text);

}  // namespace zorv
