// A thread started and waited for while this thread's messages are dispatched.
#include "foundation/system/thread_wait.h"

#include <gtest/gtest.h>

#include <optional>

#include "foundation/system/unique_handle.h"
#include "tests/support/case_name.h"
#include "tests/support/message_wait_cases.h"
#include "tests/support/message_window.h"

namespace zorv {
namespace {

HANDLE release = nullptr;

DWORD WINAPI waitForRelease(void*) {
    ::WaitForSingleObject(release, 10000);
    return 7;
}

TEST(RunThreadAndWaitTest, ATimedOutWaitHandsTheRunningThreadOut) {
    release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = nullptr;
    ThreadWait how;
    how.wait = true;
    how.processMessages = true;
    how.timeoutMs = 100;
    how.handle = &thread;
    ASSERT_TRUE(runThreadAndWait(waitForRelease, how));
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(::WaitForSingleObject(thread, 0), WAIT_TIMEOUT);  // still running
    ::SetEvent(release);
    EXPECT_EQ(::WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    ::CloseHandle(thread);

    DWORD exitCode = 0;
    ThreadWait whole;
    whole.wait = true;
    whole.processMessages = true;
    whole.exitCode = &exitCode;
    whole.handle = &thread;
    ASSERT_TRUE(runThreadAndWait(waitForRelease, whole));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_EQ(thread, nullptr);
    ::CloseHandle(release);
}

TEST(ProcessPendingEventsTest, KeepsAQuitForTheLoopOutside) {
    ::PostQuitMessage(3);
    processPendingEvents();
    MSG message;
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

// The thread can end only once a message of this thread has been dispatched, which
// only the wait it was given does here.
int waitsAsked = 0;

WaitEnd countedWait(HANDLE handle, DWORD timeoutMs) {
    ++waitsAsked;
    return waitDispatchingMessages(handle, timeoutMs);
}

TEST(RunThreadAndWaitTest, DispatchesThroughTheWaitItIsGiven) {
    release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    const testing_support::MessageWindow releaser([] { ::SetEvent(release); });
    ASSERT_TRUE(releaser.post());
    waitsAsked = 0;
    DWORD exitCode = 0;
    ThreadWait how;
    how.wait = true;
    how.processMessages = true;
    how.exitCode = &exitCode;
    how.messageWait = &countedWait;
    EXPECT_TRUE(runThreadAndWait(waitForRelease, how));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_GT(waitsAsked, 0);
    ::CloseHandle(release);
}

// The wait runThreadAndWait does for its thread answers the table of every wait with
// messages, on the table's handle.
WaitEnd waitForTheCase(HANDLE handle, DWORD timeoutMs) { return waitForThread(handle, timeoutMs); }

class ThreadWaitCases : public ::testing::TestWithParam<testing_support::WaitCase> {};

TEST_P(ThreadWaitCases, EndsAsItsHandleItsTimeOrAQuitSays) { testing_support::expectWaitCase(&waitForTheCase, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Ends, ThreadWaitCases, testing_support::kMessageWaitCases, testing_support::CaseName());

// The thread is let go only once the wait has taken the quit: it is still waited for
// then, without messages, to its end.
int quitsSeen = 0;

WaitEnd releaseOnQuit(HANDLE handle, DWORD timeoutMs) {
    const WaitEnd end = waitDispatchingMessages(handle, timeoutMs);
    if (end == WaitEnd::Quit) {
        ++quitsSeen;
        ::SetEvent(release);
    }
    return end;
}

TEST(RunThreadAndWaitTest, AQuitEndsTheDispatchButTheThreadIsStillWaitedForAndTheQuitStays) {
    release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    quitsSeen = 0;
    ::PostQuitMessage(4);
    HANDLE thread = nullptr;
    DWORD exitCode = 0;
    EXPECT_TRUE(runThreadAndWait(waitForRelease, {.wait = true,
                                                  .processMessages = true,
                                                  .handle = &thread,
                                                  .exitCode = &exitCode,
                                                  .messageWait = &releaseOnQuit}));
    EXPECT_EQ(quitsSeen, 1) << "the wait is not gone into again after the quit";
    EXPECT_EQ(thread, nullptr) << "the thread had ended";
    EXPECT_EQ(exitCode, 7u);
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 4u);
    ::CloseHandle(release);
}

// An auto-reset event that comes only once the dispatch has ended at the quit: the wait
// that follows the quit takes its signal, so the caller is told it has it, and the quit
// stays for the loop outside.
HANDLE afterTheQuit = nullptr;

WaitEnd setTheEventOnQuit(HANDLE handle, DWORD timeoutMs) {
    const WaitEnd end = waitDispatchingMessages(handle, timeoutMs);
    if (end == WaitEnd::Quit) ::SetEvent(afterTheQuit);
    return end;
}

TEST(WaitForThreadTest, AHandleTakenInTheWaitAfterAQuitIsSignalled) {
    const UniqueKernelHandle event(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    afterTheQuit = event.get();
    ::PostQuitMessage(8);
    EXPECT_EQ(waitForThread(event.get(), 5000, &setTheEventOnQuit), WaitEnd::Signalled);
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 8u);
}

// A thread that, once let go at the quit, sends to a window of the waiting thread before
// it ends, as a worker reports to its window: the wait after the quit still answers it,
// or the two would wait for each other. The limit only keeps a failing run from hanging.
HWND sendTarget = nullptr;

DWORD WINAPI sendAfterRelease(void*) {
    ::WaitForSingleObject(release, 10000);
    return static_cast<DWORD>(::SendMessageW(sendTarget, WM_APP + 1, 0, 0));
}

TEST(RunThreadAndWaitTest, AfterAQuitWhatTheThreadSendsToThisThreadIsStillAnswered) {
    release = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    int sentSeen = 0;
    const testing_support::MessageWindow target(
        testing_support::MessageWindow::Handler([&](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message != WM_APP + 1) return std::nullopt;
            ++sentSeen;
            return 9;
        }));
    sendTarget = target.handle();
    quitsSeen = 0;
    ::PostQuitMessage(5);
    HANDLE thread = nullptr;
    DWORD exitCode = 0;
    EXPECT_TRUE(runThreadAndWait(sendAfterRelease, {.wait = true,
                                                    .timeoutMs = 5000,
                                                    .processMessages = true,
                                                    .handle = &thread,
                                                    .exitCode = &exitCode,
                                                    .messageWait = &releaseOnQuit}));
    EXPECT_EQ(quitsSeen, 1);
    EXPECT_EQ(thread, nullptr) << "the thread, inside its send, was not answered";
    EXPECT_EQ(sentSeen, 1);
    EXPECT_EQ(exitCode, 9u);
    if (thread != nullptr) {
        // Lets a thread left inside its send end before its window goes.
        waitServingSentMessages(thread, INFINITE);
        ::CloseHandle(thread);
    }
    MSG quit{};
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
    ::CloseHandle(release);
}

}  // namespace
}  // namespace zorv
