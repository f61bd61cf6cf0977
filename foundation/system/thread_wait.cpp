#include "foundation/system/thread_wait.h"

namespace zorv {

void processPendingEvents(MessageWait wait) { wait(nullptr, 0); }

WaitEnd waitForThread(HANDLE thread, DWORD timeoutMs, MessageWait messageWait) {
    const ULONGLONG start = ::GetTickCount64();
    const WaitEnd end = messageWait(thread, timeoutMs);
    if (end != WaitEnd::Quit || thread == nullptr) return end;
    // The program is ending, and its loop has the quit again: no more of the queue here,
    // but the thread may use what the caller holds, so it is still waited for. What it
    // sends to this thread's windows meanwhile is answered, or the two would wait for
    // each other. A handle that wait takes (an auto-reset event, a mutex) is the
    // caller's then, and it must hear so.
    const WaitEnd after = waitServingSentMessages(thread, remainingMs(start, timeoutMs));
    return after == WaitEnd::Signalled ? WaitEnd::Signalled : WaitEnd::Quit;
}

bool runThreadAndWait(LPTHREAD_START_ROUTINE routine, const ThreadWait& how) {
    SIZE_T stack = 0;
    DWORD flags = 0;
    if (how.stackSize != 0) {
        stack = how.stackSize < 8192 ? 8192 : how.stackSize / 4096 * 4096;
        flags |= STACK_SIZE_PARAM_IS_A_RESERVATION;
    }
    if (how.suspended) flags |= CREATE_SUSPENDED;
    DWORD id = 0;
    const HANDLE thread = ::CreateThread(nullptr, stack, routine, how.parameter, flags, &id);
    if (how.threadId != nullptr) *how.threadId = id;
    if (thread == nullptr) {
        if (how.handle != nullptr) *how.handle = nullptr;
        return false;
    }
    DWORD waited = WAIT_TIMEOUT;
    if (how.wait && !how.suspended) {
        const WaitEnd end = how.processMessages ? waitForThread(thread, how.timeoutMs, how.messageWait)
                                                : waitWithoutMessages(thread, how.timeoutMs);
        // After a quit the thread may have ended in the wait that followed, or not.
        waited = end == WaitEnd::Failed ? WAIT_FAILED : ::WaitForSingleObject(thread, 0);
    }
    if (waited == WAIT_OBJECT_0) {
        if (how.exitCode != nullptr) ::GetExitCodeThread(thread, how.exitCode);
        ::CloseHandle(thread);
        if (how.handle != nullptr) *how.handle = nullptr;
        return true;
    }
    if (waited != WAIT_TIMEOUT) {
        ::CloseHandle(thread);
        if (how.handle != nullptr) *how.handle = nullptr;
        return false;
    }
    if (how.handle != nullptr) {
        *how.handle = thread;
    } else {
        ::CloseHandle(thread);
    }
    return true;
}

}  // namespace zorv
