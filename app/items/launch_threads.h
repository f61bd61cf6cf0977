// LaunchThreads: the threads that the items start beside the user-interface thread (one
// per launch job when "ThreadRun" is on, and the one that opens an item's folder), kept
// in one set so that the exit can stop them before the globals go.
//
// A thread of the set holds a GlobalsUse while it runs: only then may it touch the
// launcher's globals. A call that may wait for long (the shell's, behind a consent
// prompt or a slow network path) runs outside it (GlobalsUse::outside) on the thread's
// own copies of what it needs. The exit (stop) lets no use begin, waits for each thread
// while it is inside its use (a short step, or a message box, which it ends by posting
// the thread WM_QUIT) and then closes the handles: a thread still in the shell then
// finds the globals gone when it comes back and ends without touching them.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/system/unique_handle.h"

namespace zorv {

// Starts a thread: CreateThread's answer for the routine and its parameter (a test's
// may refuse, or hold the routine and run it itself).
using LaunchThreadStarter = HANDLE (*)(LPTHREAD_START_ROUTINE routine, void* parameter);

// One thread's use of the launcher's globals; made and ended by the set's thread routine.
class GlobalsUse {
public:
    struct Shared;
    explicit GlobalsUse(std::shared_ptr<Shared> shared);
    ~GlobalsUse();
    GlobalsUse(const GlobalsUse&) = delete;
    GlobalsUse& operator=(const GlobalsUse&) = delete;

    // Begins the use; false once the exit has stopped the set.
    bool begin();
    // Runs the call with the use given up, so that the exit does not wait for it; true
    // when the use came back, false when the exit came meanwhile: the caller then
    // touches nothing of the globals and returns.
    bool outside(const std::function<void()>& call);

private:
    void end();

    std::shared_ptr<Shared> shared_;
    bool inUse_ = false;
};

// outside() of the use; with none (the user-interface thread, whose calls the exit
// never overlaps) the call runs as it is.
bool callOutside(GlobalsUse* use, const std::function<void()>& call);

class LaunchThreads {
public:
    using Work = std::function<void(GlobalsUse& use)>;

    LaunchThreads();
    // Stops the set when the exit has not.
    ~LaunchThreads();
    LaunchThreads(const LaunchThreads&) = delete;
    LaunchThreads& operator=(const LaunchThreads&) = delete;

    // Runs the work on a new thread of the set (CreateThread unless a starter is given);
    // false when no thread was made (or the set is stopped). Threads that have ended
    // leave the set here.
    bool start(Work work, LaunchThreadStarter starter = nullptr);
    // The exit's stop: no use begins from now on; waits while a thread is inside its use,
    // posting it WM_QUIT so that a message box it shows ends; closes every handle.
    void stop();
    // The threads in the set: those running, and those ended since the last start.
    std::size_t size() const;

private:
    std::shared_ptr<GlobalsUse::Shared> shared_;
    mutable std::mutex lock_;
    std::vector<UniqueKernelHandle> threads_;
};

}  // namespace zorv
