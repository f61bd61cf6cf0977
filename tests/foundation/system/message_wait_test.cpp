// The plain wait with messages, on a window of the test's own.
#include "foundation/system/message_wait.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "foundation/system/unique_handle.h"
#include "tests/support/case_name.h"
#include "tests/support/message_window.h"

namespace zorv {
namespace {

enum class WaitSetUp { HandleSet, NothingComes, QuitPosted, PostedDuringTheWait, NoHandle };

struct WaitCase {
    const char* name;
    WaitSetUp setUp;
    WaitEnd end;
    std::optional<WPARAM> quitLeft;  // the code of the quit queued after the wait
};

class PlainWaitTest : public ::testing::TestWithParam<WaitCase> {
protected:
    void SetUp() override { ASSERT_TRUE(event_); }
    void TearDown() override {
        if (poster_.joinable()) poster_.join();
    }

    UniqueKernelHandle event_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // Only a dispatch of its message sets the handle.
    testing_support::MessageWindow window_{[this] { ::SetEvent(event_.get()); }};
    std::thread poster_;
};

TEST_P(PlainWaitTest, EndsAsItsHandleItsTimeOrAQuitSays) {
    const WaitCase& c = GetParam();
    HANDLE handle = event_.get();
    DWORD timeoutMs = 10000;  // what a case that should not reach it would wait
    switch (c.setUp) {
    case WaitSetUp::HandleSet: ::SetEvent(event_.get()); break;
    case WaitSetUp::NothingComes: timeoutMs = 30; break;
    case WaitSetUp::QuitPosted: ::PostQuitMessage(6); break;
    case WaitSetUp::PostedDuringTheWait:
        poster_ = std::thread([this] { window_.post(); });
        break;
    case WaitSetUp::NoHandle:
        window_.post();
        handle = nullptr;
        timeoutMs = 0;
        break;
    }
    EXPECT_EQ(waitDispatchingMessages(handle, timeoutMs), c.end);
    MSG quit{};
    const bool quitWaiting = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    EXPECT_EQ(quitWaiting, c.quitLeft.has_value()) << "a quit that came is posted again, and only that";
    if (quitWaiting && c.quitLeft) {
        EXPECT_EQ(quit.wParam, *c.quitLeft);
    }
    if (c.setUp == WaitSetUp::NoHandle) {
        EXPECT_EQ(::WaitForSingleObject(event_.get(), 0), WAIT_OBJECT_0) << "what was queued was dispatched";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PlainWaitTest,
    ::testing::Values(WaitCase{"TheHandleIsSignalled", WaitSetUp::HandleSet, WaitEnd::Signalled, std::nullopt},
                      WaitCase{"TheTimeRunsOut", WaitSetUp::NothingComes, WaitEnd::Deadline, std::nullopt},
                      WaitCase{"AQuitIsHandedBackWithItsCode", WaitSetUp::QuitPosted, WaitEnd::Quit, WPARAM{6}},
                      WaitCase{"AMessagePostedDuringTheWaitIsDispatched", WaitSetUp::PostedDuringTheWait,
                               WaitEnd::Signalled, std::nullopt},
                      WaitCase{"WithoutHandleOrTimeWhatIsQueuedIsDispatched", WaitSetUp::NoHandle,
                               WaitEnd::Deadline, std::nullopt}),
    testing_support::CaseName());

TEST(PlainWait, AHandleTheSystemCannotWaitOnFails) {
    EXPECT_EQ(waitDispatchingMessages(reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x5550)), 0),
              WaitEnd::Failed);
}

}  // namespace
}  // namespace zorv
