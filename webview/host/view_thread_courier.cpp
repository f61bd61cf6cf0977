/*
 * Runs work on the thread of a bound window for callers on any thread. carry() wraps the caller's
 * function in a shared Job, queues it under mutex_, posts the registered message and waits on the
 * Job's condition variable. runPending() runs when that message arrives: it pops jobs in order and
 * runs only those still Waiting. Under each Job's own mutex the state goes Waiting→Running→Done on
 * the window thread, or Waiting→Dropped when the caller times out or unbind() empties the queue.
 * Whichever side changes the state first wins. carry() refuses until bind() has been called.
 */
#include "webview/host/view_thread_courier.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>

namespace zorv {

struct ViewThreadCourier::Job {
    enum class State { Waiting, Running, Done, Dropped };
    explicit Job(const std::function<void()>& w) : work(w) {}
    // This holds a reference, not a copy, so it is valid only while carry() is blocked. That is
    // why carry() never returns while the job is Running.
    const std::function<void()>& work;  // the caller's, alive while it waits
    std::mutex mutex;
    std::condition_variable changed;
    State state = State::Waiting;

    void settle(State to) {
        {
            std::lock_guard lock(mutex);
            state = to;
        }
        changed.notify_all();
    }
};

UINT ViewThreadCourier::message() {
    // The function-local static registers the name once, on the first call; every later call
    // returns the same number.
    static const UINT registered = ::RegisterWindowMessageW(L"Zorv.WebView.RunOnViewThread");
    return registered;
}

void ViewThreadCourier::bind(HWND window) {
    std::lock_guard lock(mutex_);
    window_ = window;
    // thread_ is not cleared by unbind(), so here() keeps answering for the thread of the last
    // bound window.
    thread_ = ::GetWindowThreadProcessId(window, nullptr);
}

void ViewThreadCourier::unbind() {
    std::deque<std::shared_ptr<Job>> dropped;
    {
        std::lock_guard lock(mutex_);
        window_ = nullptr;
        // The queue is taken out under mutex_, and each job is dropped only after the lock is
        // released. No Job mutex is ever taken while mutex_ is held here.
        dropped.swap(pending_);
    }
    for (const auto& job : dropped) drop(job);
}

bool ViewThreadCourier::here() const {
    std::lock_guard lock(mutex_);
    return thread_ == ::GetCurrentThreadId();
}

void ViewThreadCourier::drop(const std::shared_ptr<Job>& job) {
    std::lock_guard lock(job->mutex);
    // A Running or Done job keeps its state. Its waiter still wakes, but it goes back to waiting
    // because the predicate is false for Running.
    if (job->state == Job::State::Waiting) job->state = Job::State::Dropped;
    job->changed.notify_all();
}

bool ViewThreadCourier::carry(const std::function<void()>& work) {
    auto job = std::make_shared<Job>(work);
    HWND window = nullptr;
    {
        std::lock_guard lock(mutex_);
        // The check comes before queuing, so a call after unbind() fails at once without posting
        // anything.
        if (window_ == nullptr) return false;
        window = window_;
        pending_.push_back(job);
    }
    if (!::PostMessageW(window, message(), 0, 0)) {
        std::lock_guard lock(mutex_);
        pending_.erase(std::remove(pending_.begin(), pending_.end(), job), pending_.end());
        return false;
    }
    std::unique_lock lock(job->mutex);
    const auto finished = [&] { return job->state == Job::State::Done || job->state == Job::State::Dropped; };
    // The predicate form returns false only when the time ran out with the job neither Done nor
    // Dropped.
    if (!job->changed.wait_for(lock, std::chrono::milliseconds(waitMilliseconds_), finished)) {
        // The state is read under job->mutex, so runPending() cannot switch it to Running between
        // this test and the Dropped write.
        if (job->state == Job::State::Waiting) {
            job->state = Job::State::Dropped;  // the window's thread will skip it
            return false;
        }
        job->changed.wait(lock, finished);  // running: it may use the caller's variables
    }
    // Dropped here means unbind() dropped the job, so the caller gets false.
    return job->state == Job::State::Done;
}

void ViewThreadCourier::runPending() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty()) return;
            job = pending_.front();
            pending_.pop_front();
        }
        {
            std::lock_guard lock(job->mutex);
            // Jobs the caller abandoned or unbind() dropped are popped and skipped.
            if (job->state != Job::State::Waiting) continue;
            job->state = Job::State::Running;
        }
        try {
            job->work();
        } catch (...) {
            // The work's own result stays neutral; the caller is released all the same.
        }
        // Done is set even when the work threw, so the waiting carry() returns true.
        job->settle(Job::State::Done);
    }
}

}  // namespace zorv
