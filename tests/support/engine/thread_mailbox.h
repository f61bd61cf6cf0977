// Work that the stand-in engine does later on a given thread, the way a real engine
// finishes a load after the call that started it has returned: each thread that makes
// views gets a hidden message-only window, and work for it is queued and announced
// with a posted message, so the thread's own message loop (or any modal loop) runs
// it. A test without a loop runs the queue itself with runPending. The windows live as
// long as their threads: the engine, like the real one, is never unloaded.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <mutex>

namespace zorv::engine_standin {

class ThreadMailbox {
public:
    using Work = std::function<void()>;

    // Makes the calling thread's window when it has none; false when the system refuses.
    bool openForThisThread();
    // Queues the work for the thread; false when that thread has no window (the work
    // is dropped).
    bool post(DWORD thread, Work work);
    // Queues a timer on the thread: the work runs once after `delay` ms.
    bool postAfter(DWORD thread, UINT delay, Work work);
    // Runs the calling thread's queued work now, including work queued meanwhile;
    // answers how many items ran.
    int runPending();
    // Drops all queued work (of every thread).
    void clear();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    bool takeOne(DWORD thread, Work& work);

    std::mutex lock_;
    std::map<DWORD, HWND> windows_;
    std::deque<std::pair<DWORD, Work>> queue_;
    std::map<UINT_PTR, std::pair<DWORD, Work>> timers_;
    UINT_PTR nextTimer_ = 1;
};

ThreadMailbox& mailbox();

}  // namespace zorv::engine_standin
