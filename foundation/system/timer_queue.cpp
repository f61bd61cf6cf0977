#include "foundation/system/timer_queue.h"

namespace zorv {
namespace {

HANDLE completionEvent(CallbackWait wait) { return wait == CallbackWait::Wait ? INVALID_HANDLE_VALUE : nullptr; }

// A delete that did not wait and found a callback running answers ERROR_IO_PENDING:
// the system has taken the timer (or queue) and frees it when the callback returns.
bool deleted(BOOL answer) { return answer != FALSE || ::GetLastError() == ERROR_IO_PENDING; }

HANDLE newTimer(HANDLE queue, TimerQueue::Callback callback, void* parameter, DWORD dueTime, DWORD period) {
    HANDLE timer = nullptr;
    if (!::CreateTimerQueueTimer(&timer, queue, callback, parameter, dueTime, period, WT_EXECUTEDEFAULT)) {
        return nullptr;
    }
    return timer;
}

bool deleteTimerOf(HANDLE queue, HANDLE timer, CallbackWait wait) {
    return timer != nullptr && deleted(::DeleteTimerQueueTimer(queue, timer, completionEvent(wait)));
}

}  // namespace

void CALLBACK TimerQueue::callbackShape(void*, BOOLEAN) {}

UniqueTimer TimerQueue::createTimer(Callback callback, void* parameter, DWORD dueTime, DWORD period) const {
    return UniqueTimer(newTimer(nullptr, callback, parameter, dueTime, period));
}

bool TimerQueue::changeTimer(const UniqueTimer& timer, DWORD dueTime, DWORD period) const {
    return changeTimerOn(nullptr, timer.get(), dueTime, period);
}

bool TimerQueue::deleteTimer(UniqueTimer& timer, CallbackWait wait) const {
    if (!deleteTimerOf(nullptr, timer.get(), wait)) return false;
    timer.release();
    return true;
}

UniqueTimerQueue TimerQueue::createQueue() const { return UniqueTimerQueue(::CreateTimerQueue()); }

bool TimerQueue::deleteQueue(UniqueTimerQueue& queue, CallbackWait wait) const {
    if (!queue || !deleted(::DeleteTimerQueueEx(queue.get(), completionEvent(wait)))) return false;
    queue.release();
    return true;
}

HANDLE TimerQueue::createTimerOn(HANDLE queue, Callback callback, void* parameter, DWORD dueTime, DWORD period) const {
    return newTimer(queue, callback, parameter, dueTime, period);
}

bool TimerQueue::changeTimerOn(HANDLE queue, HANDLE timer, DWORD dueTime, DWORD period) const {
    return timer != nullptr && ::ChangeTimerQueueTimer(queue, timer, dueTime, period) != FALSE;
}

bool TimerQueue::deleteTimerOn(HANDLE queue, HANDLE& timer, CallbackWait wait) const {
    if (!deleteTimerOf(queue, timer, wait)) return false;
    timer = nullptr;
    return true;
}

}  // namespace zorv
