// Real runs of the low-level mouse hook: the middle button pressed with SendInput over
// windows of the test reaches the hook thread, which hands a toggle to this thread and
// swallows the press, or passes both halves of the click on to the window. Each test
// stops the hook thread it started.
#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>

#include "app/config/launcher_threads.h"
#include "app/desktop/desktop_triggers.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace zorv {
namespace {

// What each window of the test received of the middle button.
struct ButtonCounts {
    std::atomic<int> presses{0};
    std::atomic<int> releases{0};
};
ButtonCounts targetButtons;
ButtonCounts panelButtons;
ButtonCounts settingsButtons;

LRESULT countButtons(ButtonCounts& counts, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MBUTTONDOWN) ++counts.presses;
    if (message == WM_MBUTTONUP) ++counts.releases;
    return testing_support::panelWindowProc(window, message, wParam, lParam);
}
LRESULT CALLBACK targetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return countButtons(targetButtons, window, message, wParam, lParam);
}
LRESULT CALLBACK panelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return countButtons(panelButtons, window, message, wParam, lParam);
}
LRESULT CALLBACK settingsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return countButtons(settingsButtons, window, message, wParam, lParam);
}

constexpr RECT kTarget{100, 100, 300, 300};
constexpr RECT kPanel{700, 500, 800, 600};
constexpr RECT kSettings{400, 100, 600, 300};

POINT centreOf(const RECT& rect) { return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// Topmost, so that no window another test shows lies under the cursor instead.
void putOnTop(HWND window) {
    ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

class MouseHookSharedDesktop : public testing_support::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        for (ButtonCounts* counts : {&targetButtons, &panelButtons, &settingsButtons}) {
            counts->presses = 0;
            counts->releases = 0;
        }
        world_.settings.mouseHotKeyEnable = 1;
        world_.settings.mouseMiddleTogglePanel = 1;
        world_.settings.mouseHotKey = 519;
        panel_.emplace(kPanel, &panelProc, L"ZorvDesktopTestHookPanel");
        testing_support::makePanelOf(panel_->handle(), context_);
        target_.emplace(kTarget, &targetProc, L"ZorvDesktopTestTarget");
        target_->show();
        putOnTop(target_->handle());
        putOnTop(panel_->handle());
        startMouseHookThread(context_);
        ASSERT_TRUE(testing_support::pumpUntil([this] { return triggers_.hookThreadId != 0 && triggers_.hookInstalled; }));
        hookThread_.reset(::OpenThread(SYNCHRONIZE, FALSE, triggers_.hookThreadId));
    }
    void TearDown() override {
        // The hook thread ends on WM_QUIT from the world's RunningWork, as the exit ends it.
        DesktopTest::TearDown();
        ASSERT_TRUE(hookThread_);
        EXPECT_EQ(::WaitForSingleObject(hookThread_.get(), 0), WAIT_OBJECT_0) << "the hook thread has ended";
        EXPECT_FALSE(triggers_.hookInstalled.load()) << "and its hook is gone";
    }
    HWND panel() const { return panel_->handle(); }

    // A middle click at the point, pumped until the window there has the release.
    void middleClickAt(POINT point, ButtonCounts& window) {
        ASSERT_TRUE(::SetCursorPos(point.x, point.y));
        testing_support::pumpMessages();
        INPUT inputs[2] = {};
        inputs[0].type = INPUT_MOUSE;
        inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
        inputs[1].type = INPUT_MOUSE;
        inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
        ASSERT_EQ(::SendInput(2, inputs, sizeof(INPUT)), 2u);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return window.releases.load() > 0; }));
    }
    // The hook has decided both halves of the click once the window has its release: a
    // toggle it handed over is then a message waiting for the panel, or already a command.
    void expectNothingToggled() {
        EXPECT_FALSE(testing_support::takeHandOver(panel(), triggers_.toggle)) << "a toggle was handed over";
        EXPECT_TRUE(commands().empty());
        EXPECT_FALSE(::IsWindowVisible(panel()));
    }

    std::optional<testing_support::TestWindow> target_;
    UniqueKernelHandle hookThread_;
};

TEST_F(MouseHookSharedDesktop, MiddleClickOverAnotherWindowTogglesThePanelOnItsThread) {
    middleClickAt(centreOf(kTarget), targetButtons);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(panel()) != FALSE; }));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_FALSE(calls[0].flag.has_value()) << "a plain toggle";
    EXPECT_EQ(calls[0].thread, ::GetCurrentThreadId());
    EXPECT_EQ(targetButtons.presses.load(), 0) << "the trigger's press is swallowed";
    EXPECT_EQ(targetButtons.releases.load(), 1) << "its release passes on";
}

TEST_F(MouseHookSharedDesktop, AClickOverThePanelReachesItAndTogglesNothing) {
    // Shown, so that the cursor finds it; shown without a command.
    panel_->show();
    putOnTop(panel());
    middleClickAt(centreOf(kPanel), panelButtons);
    EXPECT_EQ(panelButtons.presses.load(), 1) << "the press passed on";
    EXPECT_FALSE(testing_support::takeHandOver(panel(), triggers_.toggle));
    EXPECT_TRUE(commands().empty());
}

TEST_F(MouseHookSharedDesktop, AClickOverTheSettingsWindowReachesItAndTogglesNothing) {
    testing_support::TestWindow settings(kSettings, &settingsProc, L"ZorvDesktopTestSettings");
    settings.show();
    putOnTop(settings.handle());
    world_.state.settingsWindowHandle = settings.handle();
    middleClickAt(centreOf(kSettings), settingsButtons);
    EXPECT_EQ(settingsButtons.presses.load(), 1) << "the press passed on";
    expectNothingToggled();
}

TEST_F(MouseHookSharedDesktop, WithAFullScreenProgramInFrontNothingIsSwallowedOrToggled) {
    world_.settings.fullScreenMode = 1;
    triggers_.undisturbedMode = 1;  // counts as a full-screen program in front
    middleClickAt(centreOf(kTarget), targetButtons);
    EXPECT_EQ(targetButtons.presses.load(), 1) << "the press passed on";
    expectNothingToggled();
}

}  // namespace
}  // namespace zorv
