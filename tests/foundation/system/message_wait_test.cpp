// The plain wait with messages answers the table of every wait with messages.
#include "foundation/system/message_wait.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/message_wait_cases.h"
#include "tests/support/message_window.h"

namespace zorv {
namespace {

using testing_support::WaitCase;

class PlainWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(PlainWaitTest, EndsAsItsHandleItsTimeOrAQuitSays) {
    testing_support::expectWaitCase(&waitDispatchingMessages, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ends, PlainWaitTest, testing_support::kMessageWaitCases, testing_support::CaseName());

// The Tab rule of the thread's running loop, as a message hook sees it when the wait
// takes a message of `watched` off the queue, and as that message's dispatch sees it.
HWND watched = nullptr;
std::vector<TabKeyLoopRule> rulesAtTheTake, rulesAtTheDispatch;

LRESULT CALLBACK noteRuleAtTheTake(int code, WPARAM wParam, LPARAM lParam) noexcept {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && wParam == PM_REMOVE && message->hwnd == watched) rulesAtTheTake.push_back(runningLoopTabRule());
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool handsTabOn(HWND) { return true; }

WaitEnd waitWithItsOwnRule(HANDLE handle, DWORD timeoutMs) {
    return waitDispatchingWith(&dispatchPlainMessage, &handsTabOn, handle, timeoutMs);
}

struct RuleCase {
    const char* name;
    MessageWait wait;
    TabKeyLoopRule atTheTake;
};

class WaitTabRuleTest : public ::testing::TestWithParam<RuleCase> {};

// The hook of the thread (the engine's Tab-key hook) runs inside the wait's look at the
// queue, where the rule of the wait's dispatch holds; a loop run from a dispatch follows
// its own.
TEST_P(WaitTabRuleTest, TheDispatchsRuleHoldsWhileTheWaitLooksAtTheQueueOnly) {
    const testing_support::MessageWindow window([] { rulesAtTheDispatch.push_back(runningLoopTabRule()); });
    watched = window.handle();
    rulesAtTheTake.clear();
    rulesAtTheDispatch.clear();
    const HHOOK hook = ::SetWindowsHookExW(WH_GETMESSAGE, &noteRuleAtTheTake, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    ASSERT_TRUE(window.post());
    EXPECT_EQ(GetParam().wait(nullptr, 0), WaitEnd::Deadline);
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(rulesAtTheTake, std::vector<TabKeyLoopRule>{GetParam().atTheTake});
    EXPECT_EQ(rulesAtTheDispatch, std::vector<TabKeyLoopRule>{nullptr});
    EXPECT_EQ(runningLoopTabRule(), nullptr) << "after the wait";
}

INSTANTIATE_TEST_SUITE_P(Rules, WaitTabRuleTest,
                         ::testing::Values(RuleCase{"ThePlainWaitsIsThePlainRule", &waitDispatchingMessages, nullptr},
                                           RuleCase{"AWaitWithADispatchOfItsOwnRule", &waitWithItsOwnRule,
                                                    &handsTabOn}),
                         testing_support::CaseName());

}  // namespace
}  // namespace zorv
