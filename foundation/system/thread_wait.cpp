#include "foundation/system/thread_wait.h"

namespace zorv {

void processPendingEvents(MessageWait wait) { wait(nullptr, 0); }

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
        // Between short waits the queued messages are dispatched; a quit stays queued, so
        // the thread, which may use what the caller gave it, is still waited for.
        if (!how.processMessages) {
            waited = ::WaitForSingleObject(thread, how.timeoutMs);
        } else if (how.timeoutMs == INFINITE) {
            while ((waited = ::WaitForSingleObject(thread, 15)) == WAIT_TIMEOUT) processPendingEvents(how.messageWait);
        } else {
            waited = ::WaitForSingleObject(thread, how.timeoutMs % 15);
            for (DWORD step = 0; waited == WAIT_TIMEOUT && step < how.timeoutMs / 15; ++step) {
                processPendingEvents(how.messageWait);
                waited = ::WaitForSingleObject(thread, 15);
            }
        }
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
