/*
 * Implements TimerQueue's non-template members on the Win32 timer-queue calls. Operations on the
 * default queue pass a null queue, so deleteTimer and deleteTimerOn share deleteTimerOf. A delete
 * counts as done when the system accepts it or answers ERROR_IO_PENDING, and only then is the
 * handle emptied; a refused delete keeps the handle.
 */
#include "foundation/system/timer_queue.h"

namespace zorv {
namespace {

// A delete that did not wait and found a routine running answers ERROR_IO_PENDING:
// the system has taken the timer (or queue) and frees it when the routine returns.
bool deleted(BOOL answer) { return answer != FALSE || ::GetLastError() == ERROR_IO_PENDING; }

// A null timer answers false without calling the system, which is how deleting an already emptied
// handle reports that there is nothing to delete.
bool deleteTimerOf(HANDLE queue, HANDLE timer, TimerDeletion how) {
    return timer != nullptr && deleted(::DeleteTimerQueueTimer(queue, timer, how.completionEvent()));
}

}  // namespace

void TimerQueue::callbackShape(void*, bool) noexcept {}

HANDLE TimerQueue::newTimer(HANDLE queue, WAITORTIMERCALLBACK trampoline, void* parameter, DWORD dueTime,
                            DWORD period) {
    HANDLE timer = nullptr;
    if (!::CreateTimerQueueTimer(&timer, queue, trampoline, parameter, dueTime, period, WT_EXECUTEDEFAULT)) {
        return nullptr;
    }
    return timer;
}

bool TimerQueue::changeTimer(const UniqueTimer& timer, DWORD dueTime, DWORD period) const {
    return changeTimerOn(nullptr, timer.get(), dueTime, period);
}

bool TimerQueue::deleteTimer(UniqueTimer& timer, TimerDeletion how) const {
    if (!deleteTimerOf(nullptr, timer.get(), how)) return false;
    // Release, not reset: the timer is already deleted, and reset would delete it a second time
    // through the wrapper's close routine.
    timer.release();
    return true;
}

UniqueTimerQueue TimerQueue::createQueue() const { return UniqueTimerQueue(::CreateTimerQueue()); }

bool TimerQueue::deleteQueue(UniqueTimerQueue& queue, TimerDeletion how) const {
    if (!queue || !deleted(::DeleteTimerQueueEx(queue.get(), how.completionEvent()))) return false;
    queue.release();
    return true;
}

bool TimerQueue::changeTimerOn(HANDLE queue, HANDLE timer, DWORD dueTime, DWORD period) const {
    return timer != nullptr && ::ChangeTimerQueueTimer(queue, timer, dueTime, period) != FALSE;
}

bool TimerQueue::deleteTimerOn(HANDLE queue, HANDLE& timer, TimerDeletion how) const {
    if (!deleteTimerOf(queue, timer, how)) return false;
    timer = nullptr;
    return true;
}

}  // namespace zorv
