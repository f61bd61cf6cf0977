#include "app/items/launch_threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <utility>

#include "foundation/system/c_boundary.h"

namespace zorv {

// What the set and its threads share; each thread holds it, so it outlives the set
// (and the globals) for a thread that is still in the shell when the exit comes.
struct GlobalsUse::Shared {
    std::mutex lock;
    std::condition_variable changed;
    bool stopped = false;
    // The threads inside their use now, by id (the ones the exit posts WM_QUIT to).
    std::vector<DWORD> inUse;
};

namespace {

// A thread that has no message queue yet misses a posted WM_QUIT; the stop posts again
// this often while it waits.
constexpr auto kRepostInterval = std::chrono::milliseconds(50);

struct ThreadStart {
    std::shared_ptr<GlobalsUse::Shared> shared;
    LaunchThreads::Work work;
};

DWORD WINAPI launchThreadMain(void* parameter) noexcept {
    std::unique_ptr<ThreadStart> start(static_cast<ThreadStart*>(parameter));
    return guardedCall(
        [&] {
            GlobalsUse use(start->shared);
            if (use.begin()) start->work(use);
            return DWORD{0};
        },
        [] { return DWORD{1}; });
}

HANDLE createThread(LPTHREAD_START_ROUTINE routine, void* parameter) {
    return ::CreateThread(nullptr, 0, routine, parameter, 0, nullptr);
}

bool hasEnded(const UniqueKernelHandle& thread) { return ::WaitForSingleObject(thread.get(), 0) == WAIT_OBJECT_0; }

}  // namespace

GlobalsUse::GlobalsUse(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}

GlobalsUse::~GlobalsUse() { end(); }

bool GlobalsUse::begin() {
    std::lock_guard guard(shared_->lock);
    if (shared_->stopped) return false;
    shared_->inUse.push_back(::GetCurrentThreadId());
    inUse_ = true;
    return true;
}

void GlobalsUse::end() {
    if (!inUse_) return;
    inUse_ = false;
    std::lock_guard guard(shared_->lock);
    const auto self = std::find(shared_->inUse.begin(), shared_->inUse.end(), ::GetCurrentThreadId());
    if (self != shared_->inUse.end()) shared_->inUse.erase(self);
    shared_->changed.notify_all();
}

bool GlobalsUse::outside(const std::function<void()>& call) {
    end();
    call();
    return begin();
}

bool callOutside(GlobalsUse* use, const std::function<void()>& call) {
    if (use != nullptr) return use->outside(call);
    call();
    return true;
}

LaunchThreads::LaunchThreads() : shared_(std::make_shared<GlobalsUse::Shared>()) {}

LaunchThreads::~LaunchThreads() { stop(); }

bool LaunchThreads::start(Work work, LaunchThreadStarter starter) {
    std::lock_guard guard(lock_);
    std::erase_if(threads_, hasEnded);
    {
        std::lock_guard sharedGuard(shared_->lock);
        if (shared_->stopped) return false;
    }
    auto start = std::make_unique<ThreadStart>(ThreadStart{shared_, std::move(work)});
    const HANDLE thread = (starter != nullptr ? starter : &createThread)(&launchThreadMain, start.get());
    if (thread == nullptr) return false;
    start.release();  // the thread owns it now
    threads_.emplace_back(thread);
    return true;
}

void LaunchThreads::stop() {
    {
        std::unique_lock guard(shared_->lock);
        shared_->stopped = true;
        while (!shared_->inUse.empty()) {
            for (const DWORD thread : shared_->inUse) ::PostThreadMessageW(thread, WM_QUIT, 0, 0);
            shared_->changed.wait_for(guard, kRepostInterval);
        }
    }
    std::lock_guard guard(lock_);
    threads_.clear();
}

std::size_t LaunchThreads::size() const {
    std::lock_guard guard(lock_);
    return threads_.size();
}

}  // namespace zorv
