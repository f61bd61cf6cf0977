// The cases that every wait with messages (a MessageWait: the plain one of foundation and
// the kit's nested loop) answers alike, as one table: how the wait ends, which quit it
// leaves queued, and that what was posted was dispatched. A test program instantiates it
// for its wait: INSTANTIATE_TEST_SUITE_P(Ends, Suite, kMessageWaitCases, CaseName()) with
// a TEST_P that calls expectWaitCase.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <thread>

#include "foundation/system/message_wait.h"
#include "foundation/system/unique_handle.h"
#include "tests/support/message_window.h"

namespace zorv::testing_support {

enum class WaitSetUp {
    HandleSet,            // the handle is signalled before the wait
    NothingComes,         // a short limit and nothing else
    QuitPosted,           // PostQuitMessage(6) before the wait
    PostedDuringTheWait,  // another thread posts the message whose dispatch sets the handle
    QueuedWithNoTime,     // that message queued, a limit of 0
    QueuedWithNoHandle,   // the same without a handle
    BadHandle,            // a handle the system cannot wait on
};

struct WaitCase {
    const char* name;
    WaitSetUp setUp;
    WaitEnd end;
    std::optional<WPARAM> quitLeft;  // the code of the quit queued after the wait
};

inline const auto kMessageWaitCases = ::testing::Values(
    WaitCase{"TheHandleIsSignalled", WaitSetUp::HandleSet, WaitEnd::Signalled, std::nullopt},
    WaitCase{"TheTimeRunsOut", WaitSetUp::NothingComes, WaitEnd::Deadline, std::nullopt},
    WaitCase{"AQuitIsHandedBackWithItsCode", WaitSetUp::QuitPosted, WaitEnd::Quit, WPARAM{6}},
    WaitCase{"AMessagePostedDuringTheWaitIsDispatched", WaitSetUp::PostedDuringTheWait, WaitEnd::Signalled,
             std::nullopt},
    WaitCase{"WithNoTimeWhatIsQueuedIsDispatched", WaitSetUp::QueuedWithNoTime, WaitEnd::Signalled, std::nullopt},
    WaitCase{"WithoutHandleOrTimeWhatIsQueuedIsDispatched", WaitSetUp::QueuedWithNoHandle, WaitEnd::Deadline,
             std::nullopt},
    WaitCase{"AHandleTheSystemCannotWaitOnFails", WaitSetUp::BadHandle, WaitEnd::Failed, std::nullopt});

// Runs the case through the wait on this thread.
inline void expectWaitCase(MessageWait wait, const WaitCase& c) {
    const UniqueKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    // Only a dispatch of its message sets the handle.
    const MessageWindow window([&] { ::SetEvent(event.get()); });
    std::thread poster;
    HANDLE handle = event.get();
    DWORD timeoutMs = 10000;  // what a case that should not reach it would wait
    switch (c.setUp) {
    case WaitSetUp::HandleSet: ::SetEvent(event.get()); break;
    case WaitSetUp::NothingComes: timeoutMs = 30; break;
    case WaitSetUp::QuitPosted: ::PostQuitMessage(6); break;
    case WaitSetUp::PostedDuringTheWait: poster = std::thread([&] { window.post(); }); break;
    case WaitSetUp::QueuedWithNoTime:
        window.post();
        timeoutMs = 0;
        break;
    case WaitSetUp::QueuedWithNoHandle:
        window.post();
        handle = nullptr;
        timeoutMs = 0;
        break;
    case WaitSetUp::BadHandle:
        handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7FFFFFF0));  // never handed out
        timeoutMs = 0;
        break;
    }
    EXPECT_EQ(wait(handle, timeoutMs), c.end);
    if (poster.joinable()) poster.join();
    MSG quit{};
    const bool quitWaiting = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    EXPECT_EQ(quitWaiting, c.quitLeft.has_value()) << "a quit that came is posted again, and only that";
    if (quitWaiting && c.quitLeft) {
        EXPECT_EQ(quit.wParam, *c.quitLeft);
    }
    if (c.setUp == WaitSetUp::QueuedWithNoHandle) {
        EXPECT_EQ(::WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0) << "what was queued was dispatched";
    }
}

}  // namespace zorv::testing_support
