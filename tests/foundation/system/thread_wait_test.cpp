// A thread started and waited for while this thread's messages are dispatched.
#include "foundation/system/thread_wait.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zorv
