// One real run of the low-level mouse hook: the middle button pressed over a window of
// the test with SendInput reaches the hook thread, which hands the toggle to this
// thread, and the press never reaches the window.
#include <gtest/gtest.h>

#include <atomic>

#include "app/desktop/desktop_triggers.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace zorv {
namespace {

std::atomic<int> middlePresses{0};
std::atomic<int> middleReleases{0};

LRESULT CALLBACK targetProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_MBUTTONDOWN) ++middlePresses;
    if (message == WM_MBUTTONUP) ++middleReleases;
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void sendMiddleClick() {
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_MIDDLEDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_MIDDLEUP;
    ::SendInput(2, inputs, sizeof(INPUT));
}

class MouseHookTest : public testing_support::DesktopTest {};

TEST_F(MouseHookTest, MiddleClickOverAnotherWindowTogglesThePanelOnItsThread) {
    world_.settings.mouseHotKeyEnable = 1;
    world_.settings.mouseMiddleTogglePanel = 1;
    world_.settings.mouseHotKey = 519;
    const HWND panel = makePanel({700, 500, 800, 600}, false);
    testing_support::TestWindow target(RECT{100, 100, 300, 300}, &targetProc, L"ZorvDesktopTestTarget");
    target.show();
    // Topmost, so that no window another test shows lies under the cursor instead.
    for (const HWND window : {target.handle(), panel}) {
        ::SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    startMouseHookThread(context_);
    ASSERT_TRUE(testing_support::pumpUntil([] { return mouseHookThreadId() != 0 && mouseHookInstalled(); }));
    ASSERT_TRUE(::SetCursorPos(200, 200));
    testing_support::pumpMessages();
    sendMiddleClick();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(panel) != FALSE; }));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_FALSE(calls[0].flag.has_value()) << "a plain toggle";
    EXPECT_EQ(calls[0].thread, ::GetCurrentThreadId());
    testing_support::pumpUntil([] { return middleReleases.load() > 0; });
    EXPECT_EQ(middlePresses.load(), 0) << "the trigger's press is swallowed";
    EXPECT_EQ(middleReleases.load(), 1) << "its release passes on";
    // Over the panel itself nothing toggles and nothing is swallowed.
    world_.panel.clear();
    ASSERT_TRUE(::SetCursorPos(750, 550));
    sendMiddleClick();
    for (int i = 0; i < 30; ++i) {
        testing_support::pumpMessages();
        ::Sleep(10);
    }
    EXPECT_TRUE(commands().empty());
    // The hook thread ends on WM_QUIT, as the exit's RunningWork ends it.
    world_.settings.mouseHotKeyEnable = 0;
}

}  // namespace
}  // namespace zorv
