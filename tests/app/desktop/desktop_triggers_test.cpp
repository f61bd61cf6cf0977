#include "app/desktop/desktop_triggers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/config/launcher_threads.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/tray_icons.h"
#include "tests/app/desktop/desktop_fixture.h"
#include "uikit/graphics/gfx_icon.h"

namespace zorv {
namespace {

using testing_support::trayNotices;

class TrayIconTest : public testing_support::DesktopTest {};

TEST_F(TrayIconTest, FirstChangeAddsTheIconAndLaterOnesChangeIt) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    updateTrayIcon(context_, NIM_MODIFY);
    updateTrayIcon(context_, NIM_MODIFY);
    ASSERT_EQ(trayNotices().size(), 2u);
    EXPECT_EQ(trayNotices()[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(trayNotices()[1].message, static_cast<DWORD>(NIM_MODIFY));
    const NOTIFYICONDATAW& record = trayNotices()[1].record;
    EXPECT_EQ(record.cbSize, kTrayRecordSize);
    EXPECT_EQ(record.hWnd, panel);
    EXPECT_EQ(record.uID, 0u);
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(record.uCallbackMessage, kPanelTrayMessage);
    EXPECT_STREQ(record.szTip, L"Zorv");
    EXPECT_NE(record.hIcon, nullptr);
    EXPECT_EQ(record.hIcon, triggers_.trayIcon.get());
}

TEST_F(TrayIconTest, IconOfThePreviousCallIsDestroyedAndEmptiedOnRemoval) {
    makePanel({600, 400, 700, 500}, false);
    updateTrayIcon(context_, NIM_MODIFY);
    const HICON first = triggers_.trayIcon.get();
    ASSERT_NE(first, nullptr);
    updateTrayIcon(context_, NIM_DELETE);
    EXPECT_EQ(triggers_.trayIcon.get(), nullptr);
    EXPECT_EQ(trayNotices().back().message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(trayNotices().back().record.hIcon, nullptr) << "the removal names no destroyed icon";
    ICONINFO info{};
    EXPECT_FALSE(::GetIconInfo(first, &info)) << "the old icon is destroyed";
    // Once removed, a change adds the icon again (as after the taskbar was made again).
    updateTrayIcon(context_, NIM_MODIFY);
    EXPECT_EQ(trayNotices().back().message, static_cast<DWORD>(NIM_ADD));
}

TEST_F(TrayIconTest, HiddenIconRemovesWhateverIsAsked) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.hideNotifyIcon = 1;
    updateTrayIcon(context_, NIM_ADD);
    updateTrayIcon(context_, NIM_MODIFY);
    ASSERT_EQ(trayNotices().size(), 2u);
    EXPECT_EQ(trayNotices()[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(trayNotices()[1].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(triggers_.trayIcon.get(), nullptr);
}

TEST_F(TrayIconTest, LongNameIsCutToTheTipField) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.winName = std::string(300, 'n');
    updateTrayIcon(context_, NIM_MODIFY);
    const NOTIFYICONDATAW& record = trayNotices().back().record;
    EXPECT_EQ(std::wstring(record.szTip), std::wstring(127, L'n'));
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
}

TEST_F(TrayIconTest, ChineseNameReachesTheTipAsUtf16) {
    makePanel({600, 400, 700, 500}, false);
    world_.settings.winName = "\xC6\xF4\xB6\xAF";  // 启动 in code page 936
    updateTrayIcon(context_, NIM_MODIFY);
    EXPECT_STREQ(trayNotices().back().record.szTip, L"\x542F\x52A8");
}

TEST(TrayIconFileTest, EachChoiceIsOne48PixelIconOfTheFixedSize) {
    for (int choice : {1, 2, 3, 0}) {
        const Bytes file = trayIconFile(choice);
        ASSERT_EQ(file.size(), kTrayIconFileSize);
        GfxIcon icon;
        ASSERT_TRUE(icon.fromIcoBytes(ByteView(file))) << choice;
        EXPECT_EQ(icon.width(), 48);
    }
    EXPECT_NE(trayIconFile(1), trayIconFile(2));
    EXPECT_NE(trayIconFile(2), trayIconFile(3));
    EXPECT_EQ(trayIconFile(7), trayIconFile(3));
}

class MemoryTrimTest : public testing_support::DesktopTest {};

struct TrimCase {
    int visible;
    int setting;
    bool timer;
};

TEST_F(MemoryTrimTest, TimerRunsOnlyWhileHiddenWithTheSettingOn) {
    for (const TrimCase c : {TrimCase{0, 1, true}, TrimCase{1, 1, false}, TrimCase{0, 0, false}}) {
        const HWND panel = makePanel({600, 400, 700, 500}, c.visible == 1);
        world_.settings.enableActiveMemoryManagement = c.setting;
        updateMemoryTrimTimer(context_);
        // KillTimer answers whether the timer was there.
        EXPECT_EQ(::KillTimer(panel, kMemoryTrimTimerId) != FALSE, c.timer) << c.visible << c.setting;
    }
}

TEST_F(MemoryTrimTest, ShowingStopsTheTimer) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    world_.settings.enableActiveMemoryManagement = 1;
    updateMemoryTrimTimer(context_);
    world_.state.panelVisible = 1;
    updateMemoryTrimTimer(context_);
    EXPECT_FALSE(::KillTimer(panel, kMemoryTrimTimerId));
}

std::atomic<int> trims{0};
bool countTrim(DWORD processId) {
    if (processId == 0) ++trims;
    return true;
}

TEST_F(MemoryTrimTest, NoPanelNoTimerAndNoTrim) {
    context_.trimProcess = &countTrim;
    world_.settings.enableActiveMemoryManagement = 1;
    trims = 0;
    world_.state.mainWindowHandle = nullptr;
    updateMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 0);
    // A panel that is gone is none either.
    const HWND gone = makePanel({600, 400, 700, 500}, false);
    panel_.reset();
    ASSERT_FALSE(::IsWindow(gone));
    updateMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 0);
    // A hidden panel gets its timer, and a trim at once.
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    updateMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 1);
    EXPECT_TRUE(::KillTimer(panel, kMemoryTrimTimerId));
}

TEST_F(MemoryTrimTest, TheTimerTrimsOnThePanelsThreadByItsId) {
    context_.trimProcess = &countTrim;
    trims = 0;
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    world_.settings.enableActiveMemoryManagement = 1;
    updateMemoryTrimTimer(context_);
    ASSERT_EQ(trims.load(), 1);
    // What the timer delivers: WM_TIMER with its id, handed by the panel's procedure.
    ::SendMessageW(panel, WM_TIMER, kMemoryTrimTimerId, 0);
    EXPECT_EQ(trims.load(), 2);
    onMemoryTrimTimer(context_);
    EXPECT_EQ(trims.load(), 3);
    EXPECT_FALSE(handleDesktopMessage(context_, WM_TIMER, kMemoryTrimTimerId, 0))
        << "timers are the panel's timer table's, not the hand-over's";
}

TEST(TrimWorkingSetTest, OwnProcessAndMissingProcess) {
    EXPECT_TRUE(trimWorkingSet(0));
    EXPECT_TRUE(trimWorkingSet(::GetCurrentProcessId()));
    EXPECT_FALSE(trimWorkingSet(0xFFFFFFF0u));
}

class TogglePanelTest : public testing_support::DesktopTest {};

// Each test's windows at a place of its own, where no other test's window can cover its panel.
RECT apart(RECT rect, int slot) { return testing_support::apartFromOtherTests(rect, slot); }

TEST_F(TogglePanelTest, PlainToggleShowsTheHiddenAndHidesTheShownPanel) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 1), false);
    togglePanel(context_, false);
    EXPECT_TRUE(::IsWindowVisible(panel));
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_FALSE(calls[0].flag.has_value());
    EXPECT_FALSE(calls[1].flag.has_value());
}

TEST_F(TogglePanelTest, ForcedShowNeverHides) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 2), true);
    togglePanel(context_, true);
    EXPECT_TRUE(::IsWindowVisible(panel));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].flag, std::optional<int>(1));
}

TEST_F(TogglePanelTest, CoveredPanelIsRaisedNotHidden) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 3), true);
    testing_support::TestWindow cover(apart({650, 450, 800, 600}, 3), &testing_support::plainWindowProc,
                                      L"ZorvDesktopTestCover");
    cover.show();
    ::SetWindowPos(cover.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SetWindowPos(panel, cover.handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(isPanelCovered(panel));
    togglePanel(context_, false);
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_TRUE(commands().empty());
    const auto calls = world_.panel.calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[0].topmost);
    EXPECT_EQ(calls[0].flag, std::optional<int>(1));
    EXPECT_EQ(calls[1].flag, std::optional<int>(0)) << "left not topmost";
    // With "winTop" the covered panel toggles as usual.
    world_.panel.clear();
    world_.settings.winTop = 1;
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
}

TEST_F(TogglePanelTest, WindowsThatDoNotCoverThePanel) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 4), true);
    struct Other {
        RECT rect;
        bool shown;
        DWORD exStyle;
        bool covers;
    };
    for (const Other other : {Other{apart({701, 400, 800, 500}, 4), true, 0, false},
                              Other{apart({700, 400, 800, 500}, 4), true, 0, true},
                              Other{apart({650, 450, 800, 600}, 4), false, 0, false},
                              Other{apart({650, 450, 800, 600}, 4), true, WS_EX_TOPMOST, false}}) {
        testing_support::TestWindow window(other.rect, &testing_support::plainWindowProc, L"ZorvDesktopTestOther");
        if (other.shown) window.show();
        if (other.exStyle != 0) {
            // Topmost: above the panel whatever the order of the ordinary windows.
            ::SetWindowPos(window.handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        } else {
            ::SetWindowPos(panel, window.handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
        EXPECT_EQ(isPanelCovered(panel), other.covers) << other.rect.left << " shown " << other.shown;
    }
}

TEST_F(TogglePanelTest, EdgeHidingWithoutTheSlideStillHidesAndShows) {
    const HWND panel = makePanel({0, 100, 300, 500}, true);
    world_.settings.edgeHide = 1;
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
    togglePanel(context_, true);
    EXPECT_TRUE(::IsWindowVisible(panel));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].flag, std::optional<int>(0));
    EXPECT_EQ(calls[1].flag, std::optional<int>(1));
}

TEST_F(TogglePanelTest, FollowingTheMouseTurnsEdgeHidingOff) {
    const HWND panel = makePanel(apart({0, 100, 300, 500}, 5), true);
    world_.settings.edgeHide = 1;
    world_.settings.winFollowMouse = 1;
    togglePanel(context_, false);
    EXPECT_FALSE(::IsWindowVisible(panel));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_FALSE(commands()[0].flag.has_value()) << "the plain toggle, not the edge's hide";
}

class FullScreenGuardTest : public testing_support::DesktopTest {};

TEST_F(FullScreenGuardTest, UndisturbedModeCountsAsFullScreen) {
    triggers_.undisturbedMode = 1;
    EXPECT_TRUE(isFullScreenAppInFront(context_));
}

// The hook thread hands its toggle over by a message posted to the panel, never by a
// window operation on the panel from its own thread; repeats fold into one.
class HookHandOverTest : public testing_support::DesktopTest {};

TEST_F(HookHandOverTest, TheHooksToggleReachesThePanelAsOnePostedMessage) {
    const HWND panel = makePanel(apart({600, 400, 700, 500}, 6), false);
    world_.settings.mouseHotKeyEnable = 1;
    world_.settings.mouseMiddleTogglePanel = 1;
    MSLLHOOKSTRUCT record{};
    record.pt = POINT{-30000, -30000};  // over no window: the trigger acts anywhere
    bool swallowed[2] = {false, false};
    // Two middle presses on a thread of their own, as the hook thread sees them.
    std::thread hook([&] {
        for (bool& swallow : swallowed) swallow = hookMouseEvent(context_, WM_MBUTTONDOWN, record);
    });
    hook.join();
    EXPECT_TRUE(swallowed[0] && swallowed[1]);
    EXPECT_TRUE(commands().empty()) << "nothing ran on the hook's thread";
    EXPECT_FALSE(testing_support::anyTimerOn(panel)) << "no timer was set on the panel from another thread";
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, panel, kPanelToggleMessage, kPanelToggleMessage, PM_REMOVE));
    EXPECT_FALSE(::PeekMessageW(&message, panel, kPanelToggleMessage, kPanelToggleMessage, PM_NOREMOVE))
        << "the second press folded into the first";
    // The panel's procedure toggles on its own thread.
    ::DispatchMessageW(&message);
    EXPECT_TRUE(::IsWindowVisible(panel));
    const auto calls = commands();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_FALSE(calls[0].flag.has_value()) << "a plain toggle";
    EXPECT_EQ(calls[0].thread, ::GetCurrentThreadId());
    // Once handled, the next trigger posts again.
    std::thread([&] { hookMouseEvent(context_, WM_MBUTTONDOWN, record); }).join();
    EXPECT_TRUE(::PeekMessageW(&message, panel, kPanelToggleMessage, kPanelToggleMessage, PM_REMOVE));
}

TEST(WindowClassNameTest, ClassOfAWindowAndOfNone) {
    testing_support::TestWindow window(RECT{0, 0, 10, 10}, &testing_support::plainWindowProc,
                                       L"ZorvDesktopTestNamed");
    EXPECT_EQ(windowClassName(window.handle()), "ZorvDesktopTestNamed");
    EXPECT_EQ(windowClassName(nullptr), "");
}

}  // namespace
}  // namespace zorv
