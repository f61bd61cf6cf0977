#include "foundation/system/message_wait.h"

#include <optional>

namespace zorv {
namespace {

// How long what is queued is still dispatched once the wait's handle or time has come.
constexpr ULONGLONG kDrainMs = 15;

// Whether the clock has gone past the wait's time, looked at between two messages. A
// wait of 0 still hands on what is queued while the clock stands at its start.
bool pastTheTime(ULONGLONG start, DWORD timeoutMs) {
    return timeoutMs != INFINITE && ::GetTickCount64() - start > timeoutMs;
}

// The handle's state now: Deadline while it is not signalled (and always without one).
WaitEnd handleNow(HANDLE handle) { return handle == nullptr ? WaitEnd::Deadline : waitWithoutMessages(handle, 0); }

// One wait for the handle (null: none) or for input of the mask. MWMO_INPUTAVAILABLE:
// input that was there before, and that an earlier look at the queue has seen, wakes it
// too; without it such input waits for the next new one, which may never come. None
// when it woke for input.
std::optional<WaitEnd> waitForHandleOrInput(HANDLE handle, DWORD timeoutMs, DWORD wakeMask) {
    const DWORD count = handle != nullptr ? 1 : 0;
    const DWORD woke = ::MsgWaitForMultipleObjectsEx(count, &handle, timeoutMs, wakeMask, MWMO_INPUTAVAILABLE);
    if (count == 1 && woke == WAIT_OBJECT_0) return WaitEnd::Signalled;
    if (woke == WAIT_TIMEOUT) return WaitEnd::Deadline;
    if (woke != WAIT_OBJECT_0 + count) return WaitEnd::Failed;
    return std::nullopt;
}

// The next queued message, taken under the dispatch's Tab rule: a loop run from the
// dispatch (a message box, a wait of its own) follows its own.
bool takeMessage(TabKeyLoopRule dispatchTabRule, MSG& message) {
    const TabKeyLoopScope looking(dispatchTabRule);
    return ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE;
}

// Dispatches what is queued, until the queue runs dry: nothing then, unless the handle
// or the time came meanwhile; Quit at a quit. A queue that never runs dry (a window that
// posts itself a message from each one, a timer whose handler outlasts its period) must
// not hold the wait past its handle or its time, so both are looked at between messages.
// Once one of them has come, what is queued is still handed on for kDrainMs, so that at
// every turn of a row of short waits (a slide's steps) a paint queued ahead of a due
// timer does not keep the timer back; then the wait ends.
std::optional<WaitEnd> dispatchQueued(MessageDispatch dispatch, TabKeyLoopRule dispatchTabRule, HANDLE handle,
                                      ULONGLONG start, DWORD timeoutMs) {
    std::optional<WaitEnd> ending;
    ULONGLONG endingSince = 0;
    MSG message;
    while (takeMessage(dispatchTabRule, message)) {
        if (message.message == WM_QUIT) {
            // The quit belongs to the loop further out, which ends on it. A handle the
            // look has taken (an auto-reset event's signal, a mutex now this thread's) is
            // still the answer: the caller must learn that it holds it.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return ending == WaitEnd::Signalled ? WaitEnd::Signalled : WaitEnd::Quit;
        }
        dispatch(message);
        const ULONGLONG now = ::GetTickCount64();
        if (!ending) {
            // A look that finds the handle signalled takes its signal (an auto-reset
            // event, a mutex), so it is looked at only until then.
            const WaitEnd state = handleNow(handle);
            if (state == WaitEnd::Deadline && !pastTheTime(start, timeoutMs)) continue;
            ending = state;
            endingSince = now;
        }
        if (*ending == WaitEnd::Failed || now - endingSince > kDrainMs) break;
    }
    // The time came first: the handle may have come during the drain.
    if (ending == WaitEnd::Deadline) return handleNow(handle);
    return ending;
}

}  // namespace

DWORD remainingMs(ULONGLONG start, DWORD timeoutMs) {
    if (timeoutMs == INFINITE) return INFINITE;
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    return elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
}

bool dispatchPlainMessage(MSG& message) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    return true;
}

WaitEnd waitDispatchingWith(MessageDispatch dispatch, TabKeyLoopRule dispatchTabRule, HANDLE handle, DWORD timeoutMs) {
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const DWORD remaining = remainingMs(start, timeoutMs);
        if (const std::optional<WaitEnd> end = waitForHandleOrInput(handle, remaining, QS_ALLINPUT)) return *end;
        if (const std::optional<WaitEnd> end = dispatchQueued(dispatch, dispatchTabRule, handle, start, timeoutMs)) {
            return *end;
        }
        // Past the deadline, what was queued has been dispatched: one last look at the handle.
        if (remaining == 0) return handleNow(handle);
    }
}

WaitEnd waitDispatchingMessages(HANDLE handle, DWORD timeoutMs) {
    return waitDispatchingWith(&dispatchPlainMessage, nullptr, handle, timeoutMs);
}

WaitEnd waitServingSentMessages(HANDLE handle, DWORD timeoutMs) {
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        const DWORD remaining = remainingMs(start, timeoutMs);
        if (const std::optional<WaitEnd> end = waitForHandleOrInput(handle, remaining, QS_SENDMESSAGE)) return *end;
        // The look answers every message sent to this thread and takes nothing off the queue.
        MSG message;
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        if (remaining == 0) return handleNow(handle);
    }
}

WaitEnd waitWithoutMessages(HANDLE handle, DWORD timeoutMs) {
    if (handle == nullptr) {
        ::Sleep(timeoutMs);
        return WaitEnd::Deadline;
    }
    switch (::WaitForSingleObject(handle, timeoutMs)) {
    case WAIT_OBJECT_0: return WaitEnd::Signalled;
    case WAIT_TIMEOUT: return WaitEnd::Deadline;
    default: return WaitEnd::Failed;
    }
}

}  // namespace zorv
