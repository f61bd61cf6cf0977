/*
 * Tests LaunchThreads, which runs each job on a thread of its own and passes it a GlobalsUse. The
 * tests check four things: stop ends a message box a thread shows and waits for that thread; a
 * thread held inside use.outside is not waited for and gets false back; ended threads leave the
 * set at the next start; start fails after a stop or when no thread can be made. They order steps
 * with manual-reset events, and poll only for the box.
 */
#include "app/items/launch_threads.h"

#include <gtest/gtest.h>

#include <atomic>

#include "foundation/system/unique_handle.h"

namespace zorv {
namespace {

// Manual-reset and unsignalled at first, so once set it stays set for every waiter.
UniqueKernelHandle manualEvent() { return UniqueKernelHandle(::CreateEventW(nullptr, TRUE, FALSE, nullptr)); }

// A handle of the calling thread that the test may wait on.
UniqueKernelHandle thisThread() {
    // SYNCHRONIZE is all the tests need, since they only wait on this handle so the thread ends
    // before the locals it captured by reference go away.
    return UniqueKernelHandle(::OpenThread(SYNCHRONIZE, FALSE, ::GetCurrentThreadId()));
}

// Stops the enumeration (FALSE) at the first visible window of the dialog class a message box
// uses, storing it through result.
BOOL CALLBACK keepBox(HWND window, LPARAM result) noexcept {
    // A longer class name is cut to 15 characters and so never matches.
    wchar_t name[16] = {};
    ::GetClassNameW(window, name, 16);
    if (std::wstring_view(name) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The message box that the thread shows, once it is there.
HWND boxOfThread(DWORD threadId) {
    HWND found = nullptr;
    ::EnumThreadWindows(threadId, &keepBox, reinterpret_cast<LPARAM>(&found));
    return found;
}

// The box appears only after `opened` is set, so the test polls every 10 ms until the window
// exists before it stops the threads.
TEST(LaunchThreads, TheExitEndsAMessageBoxThatAThreadShowsAndWaitsForTheThread) {
    LaunchThreads threads;
    std::atomic<DWORD> threadId{0};
    UniqueKernelHandle thread;
    const UniqueKernelHandle opened = manualEvent();
    std::atomic<bool> wentOn{false};
    ASSERT_TRUE(threads.start([&](GlobalsUse&) {
        thread = thisThread();
        threadId = ::GetCurrentThreadId();
        ::SetEvent(opened.get());
        ::MessageBoxW(nullptr, L"launch failed", L"Zorv", MB_OK);
        wentOn = true;
    }));
    ASSERT_EQ(::WaitForSingleObject(opened.get(), INFINITE), WAIT_OBJECT_0);
    while (boxOfThread(threadId) == nullptr) ::Sleep(10);

    threads.stop();
    EXPECT_TRUE(wentOn) << "the box ended and its thread went on before the stop returned";
    EXPECT_EQ(boxOfThread(threadId), nullptr);
    ASSERT_TRUE(thread);
    ::WaitForSingleObject(thread.get(), INFINITE);
}

// stop must return while the thread is held in outside; once letGo is set, outside returns false
// and useAfterTheCall goes from -1 to 0.
TEST(LaunchThreads, AThreadInALongCallOutsideItsUseIsNotWaitedForAndLearnsOfTheExit) {
    LaunchThreads threads;
    const UniqueKernelHandle inCall = manualEvent();
    const UniqueKernelHandle letGo = manualEvent();
    UniqueKernelHandle thread;
    std::atomic<int> useAfterTheCall{-1};
    ASSERT_TRUE(threads.start([&](GlobalsUse& use) {
        thread = thisThread();
        const bool back = use.outside([&] {
            ::SetEvent(inCall.get());
            ::WaitForSingleObject(letGo.get(), INFINITE);
        });
        useAfterTheCall = back ? 1 : 0;
    }));
    ASSERT_EQ(::WaitForSingleObject(inCall.get(), INFINITE), WAIT_OBJECT_0);
    threads.stop();  // returns while the call is held
    // Still -1: the thread had not left the call when stop returned.
    EXPECT_EQ(useAfterTheCall, -1);
    EXPECT_EQ(threads.size(), 0u);
    ::SetEvent(letGo.get());
    ::WaitForSingleObject(thread.get(), INFINITE);
    EXPECT_EQ(useAfterTheCall, 0) << "the globals are gone: the thread must not use them";
}

TEST(LaunchThreads, TheUseComesBackAfterALongCallWhenNoExitCame) {
    LaunchThreads threads;
    const UniqueKernelHandle done = manualEvent();
    std::atomic<bool> back{false};
    ASSERT_TRUE(threads.start([&](GlobalsUse& use) {
        back = use.outside([] {});
        ::SetEvent(done.get());
    }));
    ASSERT_EQ(::WaitForSingleObject(done.get(), INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(back);
}

// size keeps ended threads until the next start drops them, for example 2 ended, then a third
// start leaves 1.
TEST(LaunchThreads, EndedThreadsLeaveTheSetAtTheNextStart) {
    LaunchThreads threads;
    std::vector<UniqueKernelHandle> ended(2);
    // Both run until both have started, so that neither is an ended one at the other's start.
    const UniqueKernelHandle release = manualEvent();
    for (UniqueKernelHandle& handle : ended) {
        const UniqueKernelHandle started = manualEvent();
        ASSERT_TRUE(threads.start([&](GlobalsUse&) {
            handle = thisThread();
            ::SetEvent(started.get());
            ::WaitForSingleObject(release.get(), INFINITE);
        }));
        ASSERT_EQ(::WaitForSingleObject(started.get(), INFINITE), WAIT_OBJECT_0);
    }
    ::SetEvent(release.get());
    for (const UniqueKernelHandle& handle : ended) ::WaitForSingleObject(handle.get(), INFINITE);
    EXPECT_EQ(threads.size(), 2u);
    const UniqueKernelHandle letGo = manualEvent();
    ASSERT_TRUE(threads.start([&](GlobalsUse&) { ::WaitForSingleObject(letGo.get(), INFINITE); }));
    EXPECT_EQ(threads.size(), 1u) << "only the running one is left";
    ::SetEvent(letGo.get());
    threads.stop();
}

TEST(LaunchThreads, AfterTheStopNoWorkStarts) {
    LaunchThreads threads;
    threads.stop();
    bool ran = false;
    EXPECT_FALSE(threads.start([&](GlobalsUse&) { ran = true; }));
    EXPECT_EQ(threads.size(), 0u);
    EXPECT_FALSE(ran);
}

// The second argument stands in for making the thread; returning nullptr makes start fail without
// adding a member or running the work.
TEST(LaunchThreads, AThreadThatCannotBeMadeIsNoMemberAndItsWorkNeverRuns) {
    LaunchThreads threads;
    bool ran = false;
    EXPECT_FALSE(threads.start([&](GlobalsUse&) { ran = true; },
                               [](LPTHREAD_START_ROUTINE, void*) -> HANDLE { return nullptr; }));
    EXPECT_EQ(threads.size(), 0u);
    EXPECT_FALSE(ran);
}

TEST(CallOutside, WithoutAUseTheCallRunsAsItIs) {
    bool ran = false;
    // With a null use there is no exit to learn of, so the call runs and true comes back.
    EXPECT_TRUE(callOutside(nullptr, [&] { ran = true; }));
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace zorv
