// Carries work to the thread that owns a web view's host window. The engine may be
// called only from the view's own thread, yet some callers (the panel's timer-queue
// checks) run elsewhere: their calls are posted to the host window and run there,
// while the caller waits for them. With no window bound (no view yet, or the view is
// gone) there is nothing to carry to: a call is made only on the thread of the window
// bound last (before the first, the thread that made the courier) and refused on any
// other. Which thread runs what:
// - carry() runs on any thread; it posts and waits (up to the limit) for the work.
// - runPending() runs on the host's thread, from the host's window procedure.
// Work that has not started when the caller stops waiting (time out, window gone,
// view unbound) never runs; work that has started is always waited for, so it may
// refer to the caller's variables.
#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace zorv {

class ViewThreadCourier {
public:
    explicit ViewThreadCourier(DWORD waitMilliseconds)
        : waitMilliseconds_(waitMilliseconds), thread_(::GetCurrentThreadId()) {}
    ViewThreadCourier(const ViewThreadCourier&) = delete;
    ViewThreadCourier& operator=(const ViewThreadCourier&) = delete;
    ~ViewThreadCourier() { unbind(); }

    // From now on work is carried to `window`'s thread.
    void bind(HWND window);
    // Nothing is carried any more; work still waiting is dropped (its callers get false).
    // The window's thread stays the one where calls may be made.
    void unbind();
    // True when a call may be made right here: this is the thread of the window bound
    // (or bound last; before any, the thread that made the courier).
    bool here() const;
    // Runs `work` on the window's thread and waits for it to finish; false when it did
    // not run (nothing bound, the window refused the message, or the wait ran out first).
    bool carry(const std::function<void()>& work);
    // Runs the work that was posted to the window so far (the window procedure calls it).
    void runPending();

    // The message that tells the window to run its pending work.
    static UINT message();

private:
    struct Job;
    void drop(const std::shared_ptr<Job>& job);

    const DWORD waitMilliseconds_;
    mutable std::mutex mutex_;
    HWND window_ = nullptr;
    DWORD thread_;
    std::deque<std::shared_ptr<Job>> pending_;
};

}  // namespace zorv
