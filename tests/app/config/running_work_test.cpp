/*
 * Checks RunningWork, which keeps stop actions for running work and, on stopAll, runs them last
 * added first and only once. Its stoppers for a timer and for a hook thread are tried on the real
 * system. The timer is checked through a TimerLedger that records timer deletions, and the hook
 * thread through its message loop ending.
 */
#include "app/config/running_work.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/timer_ledger.h"

namespace zorv {
namespace {

TEST(RunningWork, StopsTheLastAddedFirstAndOnlyOnce) {
    RunningWork work;
    std::vector<int> order;
    // Each stop action pushes its number, so order shows the sequence stopAll ran them in; the
    // second stopAll adds nothing.
    for (int i = 1; i <= 3; ++i) work.add([&order, i] { order.push_back(i); });
    work.stopAll();
    work.stopAll();
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1}));
    work.add([&order] { order.push_back(4); });  // work started after the exit began stops at once
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4}));
}

struct SlowTick {
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
};

// Sleeps 60 ms so that the stop below comes while a callback is still running.
void slowTick(SlowTick* tick, bool) {
    ++tick->started;
    ::Sleep(60);
    ++tick->finished;
}

TEST(RunningWork, ATimerIsStoppedOnlyOnceItsRunningCallbackHasReturned) {
    TimerQueue queue;
    SlowTick tick;
    const testing_support::TimerLedger ledger;
    ASSERT_TRUE(ledger.active());
    UniqueTimer timer = queue.createTimer<&slowTick>(&tick, 0, 5);
    ASSERT_TRUE(timer);
    const HANDLE made = timer.get();
    while (tick.started == 0) ::Sleep(1);
    RunningWork work;
    work.add(RunningWork::timerStopper(queue, timer));
    work.stopAll();
    EXPECT_FALSE(timer);
    EXPECT_EQ(tick.started.load(), tick.finished.load());  // nothing still runs
    // And nothing starts again: the timer is gone, deleted with a wait for its callback.
    EXPECT_TRUE(ledger.liveTimersOf(&tick).empty());
    const std::vector<testing_support::TimerLedger::Deletion> deletions = ledger.deletions();
    ASSERT_EQ(deletions.size(), 1u);
    EXPECT_EQ(deletions[0].timer, made);
    // INVALID_HANDLE_VALUE as the completion event makes the deletion wait for running callbacks,
    // which is why finished equals started once stopAll returns.
    EXPECT_EQ(deletions[0].completion, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(deletions[0].done);
}

LRESULT CALLBACK passMouse(int code, WPARAM wParam, LPARAM lParam) {
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(RunningWork, AHookThreadRemovesItsHookAndEnds) {
    std::atomic<bool> hooked{false};
    std::atomic<bool> unhooked{false};
    std::atomic<DWORD> threadId{0};
    std::thread hookThread([&] {
        threadId = ::GetCurrentThreadId();
        UniqueHook hook(::SetWindowsHookExW(WH_MOUSE_LL, &passMouse, ::GetModuleHandleW(nullptr), 0));
        hooked = static_cast<bool>(hook);
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
        // Runs once GetMessageW returns 0 or less. The hook is taken from its owner and removed
        // here, so unhooked records whether the removal succeeded.
        unhooked = ::UnhookWindowsHookEx(hook.release()) != FALSE;
    });
    while (threadId == 0) ::Sleep(1);
    // SYNCHRONIZE lets the stopper wait on the thread. The handle is cleared once the thread has
    // ended, as the check below shows.
    UniqueKernelHandle thread(::OpenThread(SYNCHRONIZE, FALSE, threadId));
    ASSERT_TRUE(thread);
    RunningWork work;
    // The stop may come before the thread has its message queue: it posts until it ends.
    work.add(RunningWork::messageThreadStopper(threadId, thread));
    work.stopAll();
    EXPECT_FALSE(thread);
    hookThread.join();
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(unhooked);
}

}  // namespace
}  // namespace zorv
