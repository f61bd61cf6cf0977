/*
 * Keeps the stop routines in routines_ under lock_ until stopAll swaps them out and marks the work
 * stopped. Routines always run outside the lock, so a routine may add another, which then runs at
 * once.
 */
#include "app/config/running_work.h"

#include <utility>

namespace zorv {

void RunningWork::add(StopRoutine stop) {
    {
        std::lock_guard guard(lock_);
        if (!stopped_) {
            routines_.push_back(std::move(stop));
            return;
        }
    }
    // An empty routine is skipped rather than called.
    if (stop) stop();
}

void RunningWork::stopAll() {
    std::vector<StopRoutine> routines;
    {
        std::lock_guard guard(lock_);
        stopped_ = true;
        routines.swap(routines_);
    }
    // Last added first: of routines added as A and then B, B runs before A.
    for (auto routine = routines.rbegin(); routine != routines.rend(); ++routine) {
        if (*routine) (*routine)();
    }
}

RunningWork::StopRoutine RunningWork::timerStopper(const TimerQueue& queue, UniqueTimer& timer) {
    // The routine keeps references to the queue and the timer, so both must outlive it.
    return [&queue, &timer] {
        if (timer) queue.deleteTimer(timer, TimerDeletion::wait());
    };
}

RunningWork::StopRoutine RunningWork::messageThreadStopper(DWORD threadId, UniqueKernelHandle& thread) {
    return [threadId, &thread] {
        if (!thread) return;
        // A thread that has not made its message queue yet misses the message; post
        // again until it ends.
        while (::WaitForSingleObject(thread.get(), 0) == WAIT_TIMEOUT) {
            ::PostThreadMessageW(threadId, WM_QUIT, 0, 0);
            ::WaitForSingleObject(thread.get(), 50);
        }
        // The closed handle makes a second run of this routine return at once.
        thread.reset();
    };
}

}  // namespace zorv
