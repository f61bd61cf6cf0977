// Timers on the process's default timer queue or on timer queues of our own. Their
// callbacks run on the system's timer threads, never on the thread that made them,
// concurrently with it and with each other. Failures are answered as empty handles
// or false.
#pragma once

#include <windows.h>

#include "foundation/system/unique_handle.h"

namespace zorv {

// Whether a delete waits for callbacks that are running. Never wait from inside one
// of the deleted timer's (or queue's) own callbacks: that never returns.
enum class CallbackWait { NoWait, Wait };

class TimerQueue {
public:
    // The form of every callback: the parameter given at creation, and TRUE when the
    // timer fired.
    using Callback = WAITORTIMERCALLBACK;

    // A callback that does nothing.
    static void CALLBACK callbackShape(void* parameter, BOOLEAN fired);

    // A timer on the default queue that fires after `dueTime` ms, then every `period`
    // ms (0: once); empty when the system refuses.
    UniqueTimer createTimer(Callback callback, void* parameter, DWORD dueTime, DWORD period) const;
    // New due time and period for a timer of the default queue.
    bool changeTimer(const UniqueTimer& timer, DWORD dueTime, DWORD period) const;
    // Deletes the timer and empties the handle. A timer whose callback is still running
    // when the delete does not wait is gone all the same (the system frees it once the
    // callback returns), so that answers true and empties the handle too: a later
    // delete then finds nothing instead of a freed handle. False, keeping the handle,
    // when the system refuses; false for an empty handle.
    bool deleteTimer(UniqueTimer& timer, CallbackWait wait = CallbackWait::NoWait) const;

    // A timer queue of our own; empty when the system refuses.
    UniqueTimerQueue createQueue() const;
    // Deletes the queue with all its timers and empties the handle, on the same terms
    // as deleteTimer.
    bool deleteQueue(UniqueTimerQueue& queue, CallbackWait wait = CallbackWait::NoWait) const;

    // The same on a queue of our own, which owns its timers: deleting the queue
    // deletes them. The timer's handle is null when the system refuses.
    HANDLE createTimerOn(HANDLE queue, Callback callback, void* parameter, DWORD dueTime, DWORD period) const;
    bool changeTimerOn(HANDLE queue, HANDLE timer, DWORD dueTime, DWORD period) const;
    // Deletes the queue's timer and sets the variable to null, on the terms of deleteTimer.
    bool deleteTimerOn(HANDLE queue, HANDLE& timer, CallbackWait wait = CallbackWait::NoWait) const;
};

}  // namespace zorv
