#include "foundation/system/message_wait.h"

namespace zorv {
namespace {

// The time left of the wait; INFINITE for none, 0 once it is over.
DWORD remainingMs(ULONGLONG start, DWORD timeoutMs) {
    if (timeoutMs == INFINITE) return INFINITE;
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    return elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
}

// The handle's state now, for a wait whose time is over.
WaitEnd handleNow(HANDLE handle) {
    if (handle == nullptr) return WaitEnd::Deadline;
    switch (::WaitForSingleObject(handle, 0)) {
    case WAIT_OBJECT_0: return WaitEnd::Signalled;
    case WAIT_TIMEOUT: return WaitEnd::Deadline;
    default: return WaitEnd::Failed;
    }
}

}  // namespace

bool dispatchPlainMessage(MSG& message) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

WaitEnd waitDispatchingWith(MessageDispatch dispatch, HANDLE handle, DWORD timeoutMs) {
    const DWORD count = handle != nullptr ? 1 : 0;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const DWORD remaining = remainingMs(start, timeoutMs);
        // MWMO_INPUTAVAILABLE: messages that were queued before the wait wake it too.
        const DWORD woke = ::MsgWaitForMultipleObjectsEx(count, &handle, remaining, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (count == 1 && woke == WAIT_OBJECT_0) return WaitEnd::Signalled;
        if (woke == WAIT_TIMEOUT) return WaitEnd::Deadline;
        if (woke != WAIT_OBJECT_0 + count) return WaitEnd::Failed;
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                // The quit belongs to the loop further out, which ends on it.
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return WaitEnd::Quit;
            }
            dispatch(message);
        }
        // Past the deadline, what was queued has been dispatched: one last look at the handle.
        if (remaining == 0) return handleNow(handle);
    }
}

WaitEnd waitDispatchingMessages(HANDLE handle, DWORD timeoutMs) {
    return waitDispatchingWith(&dispatchPlainMessage, handle, timeoutMs);
}

}  // namespace zorv
