// Waits that keep the calling thread's windows answered: a wait on one handle (or on
// none) until a deadline, handing every message that arrives meanwhile on. A WM_QUIT
// taken off the queue ends the wait and is posted again with its exit code, so that
// the message loop further out ends as it was asked to; a wait that has taken its handle
// before the quit came answers that, so its caller knows it holds the handle.
#pragma once

#include <windows.h>

#include "foundation/system/tab_key_loop_rule.h"

namespace zorv {

// Why a wait ended.
enum class WaitEnd {
    Signalled,  // the handle was signalled (and taken, for an auto-reset event or a mutex)
    Deadline,   // the time ran out (or there was no handle and no time to wait)
    Quit,       // a WM_QUIT came before the handle; it is queued again for the loop outside
    Failed,     // the system could not wait on the handle
};

// Hands one message on; false when it was used up before a dispatch.
using MessageDispatch = bool (*)(MSG& message);
// How a routine that waits for something waits: on the handle (null: none) for at most
// the time (INFINITE: no limit), dispatching the thread's messages meanwhile.
using MessageWait = WaitEnd (*)(HANDLE handle, DWORD timeoutMs);

// The time left of a wait of `timeoutMs` that began at the tick `start`
// (GetTickCount64): INFINITE for a wait without a limit, 0 once it is over.
DWORD remainingMs(ULONGLONG start, DWORD timeoutMs);

// TranslateMessage and DispatchMessageW; true.
bool dispatchPlainMessage(MSG& message);

// The wait with each message handed to `dispatch`, whose rule for a Tab key-down is
// `dispatchTabRule` (null: it dispatches every message it is given); that rule is the
// thread's running one while the wait looks at the queue (TabKeyLoopScope). A time of 0
// dispatches what is queued now and ends (Deadline, or Quit); without a handle and
// without a limit it ends only at a quit. The handle and the time are looked at between messages too: once
// one of them has come, what is queued is still dispatched for some milliseconds (15),
// so a queue that never runs dry keeps the wait no longer than that. A quit met then
// ends the drain; the answer stays Signalled when the look had taken the handle.
WaitEnd waitDispatchingWith(MessageDispatch dispatch, TabKeyLoopRule dispatchTabRule, HANDLE handle, DWORD timeoutMs);

// The plain wait: each message translated and dispatched (dispatchPlainMessage), under
// the plain Tab rule. A thread with kit windows hands in the kit's nested loop instead,
// which adds the kit's keys and accelerators.
WaitEnd waitDispatchingMessages(HANDLE handle, DWORD timeoutMs);

// A wait on the handle (null: none) that answers only the messages other threads send to
// this thread's windows, each inside the look at the queue; posted messages, input and
// timers stay queued. For a window that waits inside its own handling (its destruction)
// for a thread that may be sending to it, and for a thread waited for after a quit.
WaitEnd waitServingSentMessages(HANDLE handle, DWORD timeoutMs);

// A MessageWait that hands no message on: the handle (without one, the time) alone. A
// quit posted meanwhile stays queued; sent messages wait until the thread looks again.
WaitEnd waitWithoutMessages(HANDLE handle, DWORD timeoutMs);

}  // namespace zorv
