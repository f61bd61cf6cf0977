// Timers on the process's default timer queue or on timer queues of our own. Their
// routines run on the system's timer threads, never on the thread that made them,
// concurrently with it and with each other: whatever a routine touches must allow
// that. The routine is named where the timer is made (createTimer<&routine>), and the
// system calls it through a trampoline of that routine which lets no exception out:
// a routine that throws has ended that one call, and the timer goes on. Failures are
// answered as empty handles or false.
#pragma once

#include <windows.h>

#include <type_traits>

#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

// How a delete treats a routine of the timer (or queue) that is running when it is
// called. Whichever is chosen, no routine of the timer starts after the delete.
class TimerDeletion {
public:
    // Returns at once; a running routine finishes on its own, so what it uses must
    // outlive it. Safe anywhere, also inside the timer's own routine; this is what a
    // dropped UniqueTimer or UniqueTimerQueue does.
    static TimerDeletion noWait() { return TimerDeletion(nullptr); }
    // Returns once running routines have returned. Never inside one of the timer's own
    // routines, nor on a thread that such a routine waits for: that never returns.
    static TimerDeletion wait() { return TimerDeletion(INVALID_HANDLE_VALUE); }
    // Returns at once and sets the event `done` once running routines have returned
    // (at once when none runs): a thread that must know waits for the event while it
    // keeps serving what the routines wait for.
    static TimerDeletion cancel(HANDLE done) { return TimerDeletion(done); }

    // The completion event that the system's delete takes for this choice.
    HANDLE completionEvent() const { return event_; }

private:
    explicit TimerDeletion(HANDLE event) : event_(event) {}
    HANDLE event_;
};

namespace timer_routine {

// A timer routine: the parameter given when the timer was made, and true when the
// timer fired (the system's flag; timer-queue timers always fire).
template <typename Parameter>
Parameter* parameterOf(void (*)(Parameter*, bool));
template <auto Routine>
using Parameter = std::remove_pointer_t<decltype(parameterOf(Routine))>;

// What the system calls for a timer of Routine.
template <auto Routine>
void CALLBACK trampoline(void* parameter, BOOLEAN fired) noexcept {
    guardedCall([&] { Routine(static_cast<Parameter<Routine>*>(parameter), fired != FALSE); });
}

template <typename T>
void* toSystem(T* parameter) {
    return const_cast<void*>(static_cast<const volatile void*>(parameter));
}

}  // namespace timer_routine

class TimerQueue {
public:
    // A routine that does nothing.
    static void callbackShape(void* parameter, bool fired) noexcept;

    // A timer on the default queue that calls Routine(parameter, fired) after `dueTime`
    // ms, then every `period` ms (0: once); empty when the system refuses. Routine is a
    // void function of (T* parameter, bool fired).
    template <auto Routine>
    UniqueTimer createTimer(timer_routine::Parameter<Routine>* parameter, DWORD dueTime, DWORD period) const {
        return UniqueTimer(newTimer(nullptr, &timer_routine::trampoline<Routine>, timer_routine::toSystem(parameter),
                                    dueTime, period));
    }
    // New due time and period for a timer of the default queue.
    bool changeTimer(const UniqueTimer& timer, DWORD dueTime, DWORD period) const;
    // Deletes the timer as `how` says and empties the handle. A timer whose routine is
    // still running when the delete does not wait is gone all the same (the system
    // frees it once the routine returns), so that answers true and empties the handle
    // too: a later delete then finds nothing instead of a freed handle. False, keeping
    // the handle, when the system refuses; false for an empty handle.
    bool deleteTimer(UniqueTimer& timer, TimerDeletion how = TimerDeletion::noWait()) const;

    // A timer queue of our own; empty when the system refuses.
    UniqueTimerQueue createQueue() const;
    // Deletes the queue with all its timers and empties the handle, on the same terms
    // as deleteTimer.
    bool deleteQueue(UniqueTimerQueue& queue, TimerDeletion how = TimerDeletion::noWait()) const;

    // The same on a queue of our own, which owns its timers: deleting the queue
    // deletes them. The timer's handle is null when the system refuses.
    template <auto Routine>
    HANDLE createTimerOn(HANDLE queue, timer_routine::Parameter<Routine>* parameter, DWORD dueTime,
                         DWORD period) const {
        return newTimer(queue, &timer_routine::trampoline<Routine>, timer_routine::toSystem(parameter), dueTime,
                        period);
    }
    bool changeTimerOn(HANDLE queue, HANDLE timer, DWORD dueTime, DWORD period) const;
    // Deletes the queue's timer and sets the variable to null, on the terms of deleteTimer.
    bool deleteTimerOn(HANDLE queue, HANDLE& timer, TimerDeletion how = TimerDeletion::noWait()) const;

private:
    // CreateTimerQueueTimer on the queue (null: the default one); null when it refuses.
    static HANDLE newTimer(HANDLE queue, WAITORTIMERCALLBACK trampoline, void* parameter, DWORD dueTime,
                           DWORD period);
};

}  // namespace zorv
