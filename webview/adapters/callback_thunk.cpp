/*
 * Assembles the adapter's bytes into a vector (callbackThunkCode) and installs them in pages of
 * their own (makeCallbackThunk), which are written while read-write and only then made
 * execute-read; freeThunk gives such a block back.
 */
#include "webview/adapters/callback_thunk.h"

#include <windows.h>

#include <cstring>

namespace zorv {
namespace {

void appendWord(std::vector<std::uint8_t>& code, std::uint32_t word) {
    // Little-endian: the low byte goes first.
    for (int shift = 0; shift < 32; shift += 8) code.push_back(static_cast<std::uint8_t>(word >> shift));
}

}  // namespace

std::vector<std::uint8_t> callbackThunkCode(std::uint32_t routine, int argumentCount) {
    if (argumentCount < 0 || argumentCount > kMaxThunkArguments) return {};
    std::vector<std::uint8_t> code{0x55, 0x8B, 0xEC, 0xB8};
    code.reserve(callbackThunkSize(argumentCount));
    appendWord(code, routine);
    // From the last argument (farthest from the frame) down to the first.
    for (int i = 1; i <= argumentCount; ++i) {
        code.push_back(0xFF);
        code.push_back(0xB5);
        // For n = 2: i = 1 gives 12 (the second argument) and i = 2 gives 8 (the first), since
        // ebp+0 holds the saved EBP and ebp+4 the return address.
        appendWord(code, static_cast<std::uint32_t>(4 * (argumentCount - i + 1) + 4));
    }
    code.insert(code.end(), {0xFF, 0xD0, 0x5D, 0xC3});
    return code;
}

void* makeCallbackThunk(std::uint32_t routine, int argumentCount) {
    const std::vector<std::uint8_t> code = callbackThunkCode(routine, argumentCount);
    if (code.empty()) return nullptr;
    void* block = ::VirtualAlloc(nullptr, code.size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (block == nullptr) return nullptr;
    std::memcpy(block, code.data(), code.size());
    DWORD previous = 0;
    if (!::VirtualProtect(block, code.size(), PAGE_EXECUTE_READ, &previous)) {
        ::VirtualFree(block, 0, MEM_RELEASE);
        return nullptr;
    }
    ::FlushInstructionCache(::GetCurrentProcess(), block, code.size());
    return block;
}

void freeThunk(void* thunk) {
    if (thunk != nullptr) ::VirtualFree(thunk, 0, MEM_RELEASE);
}

}  // namespace zorv
