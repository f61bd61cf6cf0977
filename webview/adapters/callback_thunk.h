// The x86 adapter between the engine's caller-cleans callbacks and the program's
// callee-cleans routines: a few bytes of code made at run time for one routine and one
// argument count. The adapter pushes the caller's n arguments again, in the same order,
// calls the routine (which removes its copies) and returns, leaving the caller's own
// copies for the caller to remove; EAX and EDX (a 64-bit script value) pass through.
//
// Layout for routine address R and n arguments (6n + 12 bytes):
//   0        55 8B EC              push ebp; mov ebp, esp
//   3        B8 R(4 bytes LE)      mov eax, R
//   8+6(i-1) FF B5 D(i)(4 bytes)   push dword [ebp + D(i)], D(i) = 4(n - i + 1) + 4, i = 1..n
//   8+6n     FF D0 5D C3           call eax; pop ebp; ret
//
// The code is made on both targets so that its bytes can be checked anywhere; only the
// i686 build runs it. Its memory is writable only while it is written, then
// execute-read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv {

// The largest argument count an adapter forwards (the engine's callbacks take at most 7).
inline constexpr int kMaxThunkArguments = 64;

// The adapter's code for routine address R and n arguments; empty for n outside 0..kMaxThunkArguments.
std::vector<std::uint8_t> callbackThunkCode(std::uint32_t routine, int argumentCount);

// The size in bytes of an adapter for n arguments.
constexpr std::size_t callbackThunkSize(int argumentCount) { return 6u * static_cast<unsigned>(argumentCount) + 12u; }

// A new adapter in memory of its own, execute-read; null when n is out of range or the
// system gives no memory. Freed with freeThunk.
void* makeCallbackThunk(std::uint32_t routine, int argumentCount);

// Gives an adapter's memory back; null is ignored.
void freeThunk(void* thunk);

}  // namespace zorv
