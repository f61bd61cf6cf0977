// Start-up without an engine, and the Tab-key hook. This program has no mb.dll beside
// it; the start-up with the stand-in engine is tested with the host.
#include "webview/engine/engine_startup.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

// A window that counts the key messages it receives and their TranslateMessage results,
// and notes the running loop's Tab rule at each key-down.
struct KeyLog {
    std::vector<UINT> messages;
    std::vector<TabKeyLoopRule> rulesAtKeyDown;
};

KeyLog& keyLog() {
    static KeyLog log;
    return log;
}

LRESULT CALLBACK keyWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_CHAR) keyLog().messages.push_back(message);
    if (message == WM_KEYDOWN) keyLog().rulesAtKeyDown.push_back(runningLoopTabRule());
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class TabKeyHookTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &keyWindowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZorvTabHookTest";
        ::RegisterClassW(&windowClass);
        // Started as the program starts it, with no engine to be found: the hook still
        // goes on the calling thread.
        const EngineLibrary missing(programFolder() + L"none\\mb.dll");
        startWebEngine({.useSettings = true}, missing);
    }
    void SetUp() override {
        window_ = ::CreateWindowExW(0, L"ZorvTabHookTest", L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        drain();
        keyLog() = {};
    }
    void TearDown() override { ::DestroyWindow(window_); }

    static void drain() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }
    void post(UINT message, WPARAM key) { ASSERT_TRUE(::PostMessageW(window_, message, key, 1)); }
    int received(UINT message) const {
        int count = 0;
        for (UINT seen : keyLog().messages) count += seen == message ? 1 : 0;
        return count;
    }

    HWND window_ = nullptr;
};

TEST_F(TabKeyHookTest, IsInstalledOnceOnTheStartingThread) {
    EXPECT_NE(tabKeyHookHandle(), nullptr);
    const HHOOK first = tabKeyHookHandle();
    EXPECT_TRUE(installTabKeyHook());
    EXPECT_EQ(tabKeyHookHandle(), first);
}

TEST_F(TabKeyHookTest, ATabKeyDownTakenFromTheQueueIsDispatchedAndHandedOnUnchanged) {
    post(WM_KEYDOWN, VK_TAB);
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, window_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(received(WM_KEYDOWN), 1);  // by the hook, before the loop has it
    EXPECT_EQ(message.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(message.wParam, static_cast<WPARAM>(VK_TAB));
    EXPECT_EQ(message.hwnd, window_);
    // A loop that dispatches it too makes the window see it twice.
    ::DispatchMessageW(&message);
    EXPECT_EQ(received(WM_KEYDOWN), 2);
    // The hook translated it: the tab character is waiting.
    drain();
    EXPECT_GE(received(WM_CHAR), 1);
}

// A web view's host (it carries the host property) has its Tab from the hook; the loop
// that took the message gets an empty one, so neither its dispatch nor its translation
// gives the page the key a second time.
TEST_F(TabKeyHookTest, AHostsTabKeyDownReachesItOnceAndTheLoopGetsAnEmptyMessage) {
    ASSERT_TRUE(::SetPropA(window_, kHostObjectProperty, reinterpret_cast<HANDLE>(window_)));
    post(WM_KEYDOWN, VK_TAB);
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, window_, 0, 0, PM_REMOVE));
    EXPECT_EQ(received(WM_KEYDOWN), 1);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_NULL));
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
    drain();
    EXPECT_EQ(received(WM_KEYDOWN), 1);
    EXPECT_EQ(received(WM_CHAR), 1);
    ::RemovePropA(window_, kHostObjectProperty);
}

// The loop that takes a host's Tab says, while it looks at the queue, what it will do
// with the key (TabKeyLoopScope); the hook empties the message for a loop that would hand
// it on, and leaves it to one that moves the focus on it. The page's own handling of the
// key runs under the plain rule, whatever loop took it: a loop it runs is its own.
struct RunningLoopCase {
    const char* name;
    std::optional<bool> loopDispatches;  // none: no loop named a rule
    bool emptied;
};

bool handsTabOn(HWND) { return true; }
bool movesTheFocus(HWND) { return false; }

class TabKeyHookRunningLoopTest : public TabKeyHookTest, public testing::WithParamInterface<RunningLoopCase> {};

TEST_P(TabKeyHookRunningLoopTest, EmptiesAHostsTabAsTheLoopLookingAtTheQueueSays) {
    const RunningLoopCase& c = GetParam();
    ASSERT_TRUE(::SetPropA(window_, kHostObjectProperty, reinterpret_cast<HANDLE>(window_)));
    post(WM_KEYDOWN, VK_TAB);
    const TabKeyLoopRule rule = !c.loopDispatches ? nullptr : *c.loopDispatches ? &handsTabOn : &movesTheFocus;
    MSG message{};
    {
        const TabKeyLoopScope looking(rule);
        ASSERT_TRUE(::PeekMessageW(&message, window_, 0, 0, PM_REMOVE));
    }
    EXPECT_EQ(received(WM_KEYDOWN), 1);
    EXPECT_EQ(message.message, c.emptied ? static_cast<UINT>(WM_NULL) : static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(keyLog().rulesAtKeyDown, std::vector<TabKeyLoopRule>{nullptr}) << "the page's handling of the key";
    ::RemovePropA(window_, kHostObjectProperty);
}

INSTANTIATE_TEST_SUITE_P(Loops, TabKeyHookRunningLoopTest,
                         testing::Values(RunningLoopCase{"APlainLoop", std::nullopt, true},
                                         RunningLoopCase{"ALoopThatHandsTheKeyOn", true, true},
                                         RunningLoopCase{"ALoopThatMovesTheFocus", false, false}),
                         testing_support::CaseName());

TEST_F(TabKeyHookTest, APeekWithoutRemovingDispatchesNothing) {
    post(WM_KEYDOWN, VK_TAB);
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, window_, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(received(WM_KEYDOWN), 0);
    drain();  // removed now: the hook dispatches it, the drain once more
    EXPECT_EQ(received(WM_KEYDOWN), 2);
}

TEST_F(TabKeyHookTest, OtherKeysAndTheTabKeyUpPassUntouched) {
    post(WM_KEYUP, VK_TAB);
    post(WM_KEYDOWN, 'A');
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, window_, WM_KEYUP, WM_KEYUP, PM_REMOVE));
    ASSERT_TRUE(::PeekMessageW(&message, window_, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_TRUE(keyLog().messages.empty());
}

// What the loop that took a host's Tab does with it decides whether the hook empties
// it: a loop that moves the focus on Tab must have its key-down, or the focus stays on
// the host.
struct LoopCase {
    const char* name;
    bool host;
    std::optional<bool> loopDispatches;  // none: no rule, a plain loop
    bool emptied;
};

std::vector<HWND> ruleAsked;
bool loopDispatchesAnswer = false;
bool testLoopRule(HWND window) {
    ruleAsked.push_back(window);
    return loopDispatchesAnswer;
}

class TabKeyLoopRuleTest : public testing::TestWithParam<LoopCase> {};

TEST_P(TabKeyLoopRuleTest, DecidesWhetherTheLoopGetsAnEmptyMessage) {
    const LoopCase& c = GetParam();
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
    if (c.host) {
        ASSERT_TRUE(::SetPropA(window, kHostObjectProperty, reinterpret_cast<HANDLE>(window)));
    }
    ruleAsked.clear();
    loopDispatchesAnswer = c.loopDispatches.value_or(false);
    EXPECT_EQ(emptiesDispatchedTab(window, c.loopDispatches ? &testLoopRule : nullptr), c.emptied);
    if (c.host && c.loopDispatches) {
        EXPECT_EQ(ruleAsked, std::vector<HWND>{window});
    }
    ::RemovePropA(window, kHostObjectProperty);
    ::DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Loops, TabKeyLoopRuleTest,
                         testing::Values(LoopCase{"HostOfAPlainLoop", true, std::nullopt, true},
                                         LoopCase{"HostLeftTabByItsLoop", true, true, true},
                                         LoopCase{"HostWhoseLoopMovesTheFocus", true, false, false},
                                         LoopCase{"NoHost", false, true, false},
                                         LoopCase{"NoHostOfAPlainLoop", false, std::nullopt, false}),
                         testing_support::CaseName());

TEST(StartWebEngineWithoutEngine, ANamedFolderWithoutTheDllIsSkippedSilently) {
    const EngineLibrary missing(programFolder() + L"none\\mb.dll");
    startWebEngine({.loadDll = true, .dllFolder = "C:\\no\\such\\folder"}, missing);
    EXPECT_FALSE(missing.loaded());
    EXPECT_EQ(missing.path(), programFolder() + L"none\\mb.dll");
}

}  // namespace
}  // namespace zorv
