// RunningWork: everything that runs beside the user-interface thread and must be
// stopped before the global objects are destroyed (see launcher_threads.h). Whoever
// starts such work adds the routine that stops it; the exit runs them all, last added
// first, on the user-interface thread.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>
#include <vector>

#include "foundation/system/timer_queue.h"
#include "foundation/system/unique_handle.h"

namespace zorv {

class RunningWork {
public:
    using StopRoutine = std::function<void()>;

    // Adds a routine that stops one piece of work; it must wait until the work has
    // stopped. Added after stopAll, it runs at once.
    void add(StopRoutine stop);
    // Runs every routine once, last added first; a later call runs what was added since.
    void stopAll();

    // A stop routine for a timer-queue timer: deletes it and waits for a callback that
    // is running. Called from inside that timer's own callback it would never return,
    // so the exit (on the user-interface thread) is the place for it.
    static StopRoutine timerStopper(const TimerQueue& queue, UniqueTimer& timer);
    // A stop routine for a thread that runs a message loop (the mouse-hook thread): posts
    // it WM_QUIT, on which it removes its hook and returns, and waits for it to end.
    static StopRoutine messageThreadStopper(DWORD threadId, UniqueKernelHandle& thread);

private:
    std::mutex lock_;
    std::vector<StopRoutine> routines_;
    bool stopped_ = false;
};

}  // namespace zorv
