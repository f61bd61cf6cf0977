// A thread started and, when asked, waited for, optionally while the calling thread's
// messages go on being dispatched; and the dispatch of what is queued now.
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/system/message_wait.h"

namespace zorv {

// Dispatches every window message waiting for the calling thread, through `wait` (a
// quit stays queued for the loop outside).
void processPendingEvents(MessageWait wait = &waitDispatchingMessages);

// How runThreadAndWait starts and waits.
struct ThreadWait {
    void* parameter = nullptr;
    bool suspended = false;
    bool wait = false;
    DWORD timeoutMs = INFINITE;
    bool processMessages = false;
    std::uint32_t stackSize = 0;
    HANDLE* handle = nullptr;  // given: receives the handle of a thread still running (the caller closes it)
    DWORD* exitCode = nullptr;
    DWORD* threadId = nullptr;
    // How the messages are dispatched between the waits (processMessages).
    MessageWait messageWait = &waitDispatchingMessages;
};
// Creates the thread and, when asked, waits for it; false when it could not be made or
// the wait failed.
bool runThreadAndWait(LPTHREAD_START_ROUTINE routine, const ThreadWait& how);

}  // namespace zorv
