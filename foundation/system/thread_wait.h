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

// The wait of runThreadAndWait for its thread, on any handle: through `messageWait`, which
// dispatches this thread's messages, for at most the time (INFINITE: no limit). After a
// quit it goes on waiting for the rest of the time, since the thread may use what its
// caller holds, answering only what other threads send (waitServingSentMessages); the
// quit and the rest of the queue stay for the loop outside. Why it ended: Signalled
// whenever a wait took the handle (before the quit or after it: an auto-reset event's
// signal or a mutex is then the caller's), otherwise Quit when a quit came.
WaitEnd waitForThread(HANDLE thread, DWORD timeoutMs, MessageWait messageWait = &waitDispatchingMessages);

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
    // The wait that dispatches the messages while the thread runs (processMessages).
    MessageWait messageWait = &waitDispatchingMessages;
};
// Creates the thread and, when asked, waits for it (with messages: waitForThread); false
// when it could not be made or the wait failed.
bool runThreadAndWait(LPTHREAD_START_ROUTINE routine, const ThreadWait& how);

}  // namespace zorv
