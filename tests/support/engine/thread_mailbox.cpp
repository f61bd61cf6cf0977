/*
 * Queues work for particular threads and runs it on them through one hidden message-only window
 * per thread. A thread must call openForThisThread before post or postAfter can target it. post
 * adds the item to a queue shared by all threads, under lock_, then posts a wake-up message;
 * windowProc, on the owning thread, takes one item per message. runPending drains the same queue
 * directly, so a later message may find nothing left to run. postAfter stores the work under a
 * fresh timer id and posts a job that sets the timer from the window's own thread.
 */
#include "tests/support/engine/thread_mailbox.h"

#include "foundation/system/c_boundary.h"

namespace zorv::engine_standin {
namespace {

constexpr wchar_t kClassName[] = L"ZorvEngineStandInMailbox";
constexpr UINT kWorkMessage = WM_APP + 0x5E;

// Finds the module that holds this code from the address of this function, without raising its
// reference count, so nothing has to free it.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

}  // namespace

ThreadMailbox& mailbox() {
    static ThreadMailbox box;
    return box;
}

bool ThreadMailbox::openForThisThread() {
    const DWORD thread = ::GetCurrentThreadId();
    {
        const std::lock_guard guard(lock_);
        // A thread that already has a window keeps it; no second window is made.
        if (windows_.contains(thread)) return true;
    }
    // Registered once per process; if it fails, windowClass stays 0 and every later call returns
    // false with no retry.
    static const ATOM windowClass = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof(description);
        description.lpfnWndProc = &ThreadMailbox::windowProc;
        description.hInstance = thisModule();
        description.lpszClassName = kClassName;
        return ::RegisterClassExW(&description);
    }();
    if (windowClass == 0) return false;
    // The window is created on the calling thread, so its messages arrive through that thread's
    // loop.
    HWND window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, thisModule(), nullptr);
    if (window == nullptr) return false;
    const std::lock_guard guard(lock_);
    windows_[thread] = window;
    return true;
}

bool ThreadMailbox::post(DWORD thread, Work work) {
    HWND window = nullptr;
    {
        const std::lock_guard guard(lock_);
        const auto found = windows_.find(thread);
        if (found == windows_.end()) return false;
        window = found->second;
        queue_.emplace_back(thread, std::move(work));
    }
    ::PostMessageW(window, kWorkMessage, 0, 0);
    return true;
}

bool ThreadMailbox::postAfter(DWORD thread, UINT delay, Work work) {
    UINT_PTR id = 0;
    HWND window = nullptr;
    {
        const std::lock_guard guard(lock_);
        const auto found = windows_.find(thread);
        if (found == windows_.end()) return false;
        window = found->second;
        // Ids start at 1 and rise with every timer, across all threads.
        id = nextTimer_++;
        timers_[id] = {thread, std::move(work)};
    }
    // A timer belongs to the window's own thread: it is set from there.
    return post(thread, [window, id, delay] { ::SetTimer(window, id, delay, nullptr); });
}

bool ThreadMailbox::takeOne(DWORD thread, Work& work) {
    const std::lock_guard guard(lock_);
    // Takes the first matching item, so each thread's work runs in the order it was posted.
    for (auto item = queue_.begin(); item != queue_.end(); ++item) {
        if (item->first == thread) {
            work = std::move(item->second);
            queue_.erase(item);
            return true;
        }
    }
    return false;
}

int ThreadMailbox::runPending() {
    int ran = 0;
    Work work;
    while (takeOne(::GetCurrentThreadId(), work)) {
        work();
        ++ran;
    }
    return ran;
}

void ThreadMailbox::clear() {
    const std::lock_guard guard(lock_);
    queue_.clear();
    timers_.clear();
}

LRESULT CALLBACK ThreadMailbox::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall([&]() -> LRESULT {
        ThreadMailbox& box = mailbox();
        if (message == kWorkMessage) {
            // One message per item, but the item may already have run through runPending.
            Work work;
            if (box.takeOne(::GetCurrentThreadId(), work)) work();
            return 0;
        }
        if (message == WM_TIMER) {
            ::KillTimer(window, wParam);
            Work work;
            {
                // The work is moved out under the lock and run after the lock is released, so it
                // can post again without blocking on lock_.
                const std::lock_guard guard(box.lock_);
                const auto found = box.timers_.find(wParam);
                if (found == box.timers_.end()) return 0;
                work = std::move(found->second.second);
                box.timers_.erase(found);
            }
            work();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }, [&] { return ::DefWindowProcW(window, message, wParam, lParam); });
}

}  // namespace zorv::engine_standin
