/*
 * Tests edge hiding and the hot corner against real windows of the DesktopTest fixture.
 * slideHideToEdge and slideShowFromEdge move a kept picture of the panel in steps through a
 * layered edge window and dispatch messages between the steps. The reveal and corner ticks run on
 * other threads and only hand their show over to the panel's thread, where it becomes the toggle
 * command. The controller's sliding and tick-running flags allow one slide and one tick of a timer
 * at a time, and stopTickTimers waits for a running tick to return. pumpingDelay and the popup
 * menus' entry lists are checked last.
 */
#include "app/desktop/panel_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/config/fixed_texts.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_triggers.h"
#include "app/windows/popup_menus.h"
#include "tests/app/desktop/desktop_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/timer_ledger.h"

namespace zorv {
namespace {

// Written by slideAgain: -1 until it runs, then 1 if the controller was mid-slide at that moment
// and 0 if not.
std::atomic<int> nestedDuringSlide{-1};
// Counts firings of the one-shot timer used in PumpingDelayTest.
std::atomic<int> delayTimerFired{0};

// Runs once as a timer callback during a slide. It kills its own timer first, records the sliding
// flag, then asks for a show and a hide, and both must return at once while the slide is under
// way.
void CALLBACK slideAgain(HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    DesktopContext& context = *testing_support::panelContextOf(window);
    nestedDuringSlide = context.controller->sliding.load() ? 1 : 0;
    slideShowFromEdge(context);
    slideHideToEdge(context);
}

void CALLBACK countDelayTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(window, id);
    ++delayTimerFired;
}

// A panel docked to the left side of the virtual screen, 200 x 300.
constexpr RECT kLeftDocked{0, 100, 200, 400};

// Edge hiding with its slide animation on, the edge window made, and a 200 x 300 page picture, the
// size of kLeftDocked, ready for the tests that slide.
class EdgeHidingTest : public testing_support::DesktopTest {
protected:
    void SetUp() override {
        DesktopTest::SetUp();
        world_.settings.edgeHide = 1;
        world_.settings.edgeHideAnimate = 1;
        createEdgeHideWindow(context_);
        world_.panel.page = testing_support::bitmapFile(200, 300);
    }
    HWND edgeWindow() const { return edgeHideWindowHandle(context_); }
    const std::vector<POINT>& slidePath() const { return controller_.slidePath; }
    bool sliding() const { return controller_.sliding.load(); }
};

// The edge window is made once per context: a second createEdgeHideWindow keeps the first handle.
// It starts hidden, and under LWA_COLORKEY its pixels of exactly RGB(255, 0, 255) are drawn
// transparent.
TEST_F(EdgeHidingTest, EdgeWindowIsALayeredToolWindowOfItsOwnClass) {
    const HWND edge = edgeWindow();
    ASSERT_NE(edge, nullptr);
    wchar_t name[64] = {};
    ::GetClassNameW(edge, name, 64);
    EXPECT_STREQ(name, L"ZorvEdgeHide");
    const LONG_PTR exStyle = ::GetWindowLongPtrW(edge, GWL_EXSTYLE);
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0);
    EXPECT_NE(exStyle & WS_EX_TOOLWINDOW, 0);
    EXPECT_FALSE(::IsWindowVisible(edge));
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(edge, &key, nullptr, &flags));
    EXPECT_EQ(key, RGB(255, 0, 255));
    EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));
    createEdgeHideWindow(context_);
    EXPECT_EQ(edgeWindow(), edge) << "made once";
}

// The hide sends one command with flag 0 and ends with the panel and the edge window hidden and
// the sliding flag cleared. The edge window sits 5 pixels inside the panel, at (5, 105), and is
// 200 - 2 x 5 = 190 wide. The path takes 200 / 25 = 8 steps: -25, -50, ... -200.
TEST_F(EdgeHidingTest, SlideOutHidesThePanelAndMovesThePictureOutOfTheLeftSide) {
    const HWND panel = makePanel(kLeftDocked, true);
    slideHideToEdge(context_);
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_FALSE(::IsWindowVisible(edgeWindow()));
    EXPECT_FALSE(sliding());
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].flag, std::optional<int>(0));
    // 200 wide: steps of 25 until the 190-pixel clip box has left.
    const std::vector<POINT>& path = slidePath();
    ASSERT_EQ(path.size(), 8u);
    EXPECT_EQ(path.front().x, -25);
    EXPECT_EQ(path.back().x, -200);
    RECT edge{};
    ::GetWindowRect(edgeWindow(), &edge);
    EXPECT_EQ(edge.left, 5);
    EXPECT_EQ(edge.top, 105);
    EXPECT_EQ(edge.right - edge.left, 190);
}

// After world_.panel.clear() the page has no picture, so the slide in can only use the one kept by
// the slide out. It runs the same 8 steps the other way, from -175 to 0, and the one command
// counted after clear() is the show's, with flag 1.
TEST_F(EdgeHidingTest, SlideInUsesTheKeptPictureAndEndsShown) {
    const HWND panel = makePanel(kLeftDocked, true);
    slideHideToEdge(context_);
    world_.panel.clear();
    slideShowFromEdge(context_);
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_FALSE(::IsWindowVisible(edgeWindow()));
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(commands()[0].flag, std::optional<int>(1));
    const std::vector<POINT>& path = slidePath();
    ASSERT_EQ(path.size(), 8u);
    EXPECT_EQ(path.front().x, -175);
    EXPECT_EQ(path.back().x, 0);
}

// No slide out has kept a picture here, so the show makes the panel visible at once and records no
// path.
TEST_F(EdgeHidingTest, WithoutAPictureTheShowDoesNotSlide) {
    const HWND panel = makePanel(kLeftDocked, false);
    slideShowFromEdge(context_);
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_TRUE(slidePath().empty());
}

// At x = 5 the panel is not against the left edge, so it is not docked and the hide skips the
// slide while still sending its one command.
TEST_F(EdgeHidingTest, PanelNotDockedIsHiddenWithoutASlide) {
    const HWND panel = makePanel({5, 105, 205, 405}, true);
    EXPECT_FALSE(isPanelDocked(panel));
    slideHideToEdge(context_);
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_TRUE(slidePath().empty());
    EXPECT_EQ(commands().size(), 1u);
}

// onCommand clears itself, so only the hide's command sets the 1 ms slideAgain timer. That timer
// fires while the slide dispatches messages between its steps.
TEST_F(EdgeHidingTest, ASlideCannotStartInsideAnother) {
    const HWND panel = makePanel(kLeftDocked, true);
    nestedDuringSlide = -1;
    // Messages that the slide dispatches between its steps try to slide again.
    world_.panel.onCommand = [&] {
        world_.panel.onCommand = nullptr;
        ::PostMessageW(panel, WM_NULL, 0, 0);
        ::SetTimer(panel, 77, 1, &slideAgain);
    };
    slideHideToEdge(context_);
    // Dispatches anything still queued, so a late timer would run here and leave nestedDuringSlide
    // at 0, which the assert would catch.
    testing_support::pumpMessages();
    ASSERT_EQ(nestedDuringSlide.load(), 1) << "the nested calls ran while the slide waited";
    EXPECT_FALSE(::IsWindowVisible(panel)) << "the nested show returned at once";
    EXPECT_EQ(commands().size(), 1u);
    EXPECT_FALSE(sliding());
}

// An exit asked for during a slide (a quit queued when it starts) ends the slide after
// its first step; the panel still ends shown or hidden as asked, and the quit stays for
// the program's loop.
struct SlideQuitCase {
    const char* name;
    bool slideIn;
};

class SlideQuitTest : public EdgeHidingTest, public ::testing::WithParamInterface<SlideQuitCase> {};

TEST_P(SlideQuitTest, AQuitEndsTheSlideAndStaysForTheLoop) {
    const HWND panel = makePanel(kLeftDocked, true);
    // For the slide in, the hide runs first and clear() empties the page, so the quit posted next
    // meets only the show.
    if (GetParam().slideIn) {
        slideHideToEdge(context_);
        world_.panel.clear();
    }
    ::PostQuitMessage(5);
    if (GetParam().slideIn) {
        slideShowFromEdge(context_);
    } else {
        slideHideToEdge(context_);
    }
    EXPECT_EQ(slidePath().size(), 1u) << "no step after the wait that took the quit";
    EXPECT_EQ(::IsWindowVisible(panel) != FALSE, GetParam().slideIn);
    EXPECT_FALSE(::IsWindowVisible(edgeWindow()));
    EXPECT_FALSE(sliding());
    MSG quit{};
    // The quit, still carrying code 5, is in the queue after the slide has returned.
    ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 5u);
}

INSTANTIATE_TEST_SUITE_P(Slides, SlideQuitTest,
                         ::testing::Values(SlideQuitCase{"Out", false}, SlideQuitCase{"In", true}),
                         testing_support::CaseName());

// The first apply makes the reveal timer and hides the already docked panel; a second apply still
// leaves a timer in place.
TEST_F(EdgeHidingTest, ApplyMakesTheRevealTimerAndHidesTheDockedPanel) {
    const HWND panel = makePanel(kLeftDocked, true);
    applyEdgeHiding(context_);
    EXPECT_TRUE(static_cast<bool>(controller_.edgeRevealTimer));
    EXPECT_FALSE(::IsWindowVisible(panel));
    applyEdgeHiding(context_);
    EXPECT_TRUE(static_cast<bool>(controller_.edgeRevealTimer));
}

// With no animation and no delay, the timer from updateEdgeHideTimer finds the cursor at (2, 250),
// inside the docked panel's band. The show arrives as command 1001 with flag 1 on this test's
// thread, not on the timer's.
TEST_F(EdgeHidingTest, RevealTickOnATimerThreadEndsInTheShowOnThisThread) {
    world_.settings.edgeHideAnimate = 0;
    world_.settings.edgeShowDelay = 0;
    const HWND panel = makePanel(kLeftDocked, false);
    testing_support::moveTestCursor(2, 250);
    updateEdgeHideTimer(context_);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(panel) != FALSE; }));
    const auto calls = commands();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].command, 1001);
    EXPECT_EQ(calls[0].flag, std::optional<int>(1));
    EXPECT_EQ(calls[0].thread, ::GetCurrentThreadId());
}

// Runs one tick on a thread of its own, as the timer queue would, until it has returned;
// whatever it decided is then handed over (a message posted to the panel) or never will be.
template <typename Tick>
void runTick(Tick tick) {
    // Joining before any check means the tick has returned, so any hand-over it made is already
    // posted.
    std::thread thread(tick);
    thread.join();
}

// (6, 250) lies within the panel's 100..400 height but outside the band, and (2, 50) is at the
// edge but above the panel, so neither hands a reveal over. The hand-over is only taken, not run,
// so no command is sent.
TEST_F(EdgeHidingTest, RevealTickOutsideTheBandDoesNothing) {
    world_.settings.edgeShowDelay = 0;
    const HWND panel = makePanel(kLeftDocked, false);
    for (const POINT cursor : {POINT{2, 50}, POINT{6, 250}}) {
        testing_support::moveTestCursor(cursor.x, cursor.y);
        runTick([&] { onEdgeHideTick(&context_, true); });
        EXPECT_FALSE(testing_support::takeHandOver(panel, controller_.edgeReveal)) << cursor.x << ", " << cursor.y << ": no reveal handed over";
    }
    // The same tick in the band hands one over.
    testing_support::moveTestCursor(2, 250);
    runTick([&] { onEdgeHideTick(&context_, true); });
    EXPECT_TRUE(testing_support::takeHandOver(panel, controller_.edgeReveal));
    EXPECT_TRUE(commands().empty());
}

// With fullScreenMode on and undisturbedMode set, a tick in the band hands nothing over.
TEST_F(EdgeHidingTest, FullScreenProgramInFrontHoldsTheRevealBack) {
    world_.settings.edgeShowDelay = 0;
    world_.settings.fullScreenMode = 1;
    triggers_.undisturbedMode = 1;  // counts as a full-screen program in front
    const HWND panel = makePanel(kLeftDocked, false);
    testing_support::moveTestCursor(2, 250);
    runTick([&] { onEdgeHideTick(&context_, true); });
    EXPECT_FALSE(testing_support::takeHandOver(panel, controller_.edgeReveal));
    EXPECT_TRUE(commands().empty());
}

// The panel at (0, 0) sits in the top-left corner and the cursor is there too, so with no delay
// the corner timer's show reaches this thread as a command with flag 1.
TEST_F(EdgeHidingTest, HotCornerShowsTheHiddenPanelOnThisThread) {
    world_.settings.edgeHide = 0;
    world_.settings.deskCornerShow = 1;
    world_.settings.cornerShowDelay = 0;
    const HWND panel = makePanel({0, 0, 200, 300}, false);
    testing_support::moveTestCursor(0, 0);
    updateHotCornerTimer(context_);
    ASSERT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(panel) != FALSE; }));
    EXPECT_EQ(commands()[0].flag, std::optional<int>(1));
    EXPECT_EQ(commands()[0].thread, ::GetCurrentThreadId());
}

// The top-right corner, at screen.right - 1 of the desktop window, is not the panel's corner.
TEST_F(EdgeHidingTest, HotCornerOfAnotherCornerDoesNothing) {
    world_.settings.edgeHide = 0;
    world_.settings.cornerShowDelay = 0;
    const HWND panel = makePanel({0, 0, 200, 300}, false);
    RECT screen{};
    ::GetWindowRect(::GetDesktopWindow(), &screen);
    testing_support::moveTestCursor(screen.right - 1, 0);
    runTick([&] { onHotCornerTick(&context_, true); });
    EXPECT_FALSE(testing_support::takeHandOver(panel, controller_.cornerShow));
    // Its own corner hands the show over.
    testing_support::moveTestCursor(0, 0);
    runTick([&] { onHotCornerTick(&context_, true); });
    EXPECT_TRUE(testing_support::takeHandOver(panel, controller_.cornerShow));
    EXPECT_TRUE(commands().empty());
}

// The two ticks that wait a delay before they show the panel: the edge reveal (the
// cursor in the band of the left edge the panel is docked to) and the hot corner (the
// cursor in the corner the panel sits in).
struct DelayedShowCase {
    const char* name;
    bool corner;
};

// Runs either tick with the panel hidden where that tick would show it and with a 100 ms delay.
// edgeHide is off for the corner case, so only the corner timer acts there.
class DelayedShowTest : public EdgeHidingTest, public testing::WithParamInterface<DelayedShowCase> {
protected:
    // The panel hidden where the tick shows it, the cursor there, a delay of 100 ms.
    HWND prepare() {
        SettingsRecord& settings = world_.settings;
        settings.edgeHideAnimate = 0;
        settings.edgeHide = corner() ? 0 : 1;
        settings.edgeShowDelay = 100;
        settings.cornerShowDelay = 100;
        const HWND panel = makePanel(corner() ? RECT{0, 0, 200, 300} : kLeftDocked, false);
        testing_support::moveTestCursor(corner() ? 0 : 2, corner() ? 0 : 250);
        return panel;
    }
    bool corner() const { return GetParam().corner; }
    void tick() {
        runTick([&] { corner() ? onHotCornerTick(&context_, true) : onEdgeHideTick(&context_, true); });
    }
    // Each tick has its own hand-over in the controller, so a check on one never takes the
    // other's.
    PanelHandOver& handOver() { return corner() ? controller_.cornerShow : controller_.edgeReveal; }
    // deskCornerShow is turned on only for the corner case; the edge case starts the edge timer
    // instead.
    void startTimer() {
        world_.settings.deskCornerShow = corner() ? 1 : 0;
        corner() ? updateHotCornerTimer(context_) : updateEdgeHideTimer(context_);
    }
};

// The tick reads the cursor once before the delay and once after; two matching reads mean the
// cursor rested, so the show is handed over.
TEST_P(DelayedShowTest, ACursorThatRestsForTheDelayShowsThePanel) {
    const HWND panel = prepare();
    const int reads = testing_support::testCursorReads();
    tick();
    EXPECT_EQ(testing_support::testCursorReads() - reads, 2) << "read before and after the delay";
    EXPECT_TRUE(testing_support::takeHandOver(panel, handOver())) << "the show was handed over";
    // And by the tick's timer itself, to the end.
    startTimer();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return ::IsWindowVisible(panel) != FALSE; }));
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands()[0].flag, std::optional<int>(1));
}

// testCursorMovesAfterARead makes the second read differ from the first, so the tick gives up.
TEST_P(DelayedShowTest, ACursorThatMovesDuringTheDelayShowsNothing) {
    const HWND panel = prepare();
    testing_support::testCursorMovesAfterARead() = true;
    tick();
    EXPECT_FALSE(testing_support::takeHandOver(panel, handOver()));
    EXPECT_TRUE(commands().empty());
}

INSTANTIATE_TEST_SUITE_P(Ticks, DelayedShowTest,
                         testing::Values(DelayedShowCase{"EdgeReveal", false}, DelayedShowCase{"HotCorner", true}),
                         testing_support::CaseName());

// TimerLedger lists the timers alive for the context, which shows that the first apply's timer was
// deleted and not left ticking.
TEST_F(EdgeHidingTest, HotCornerTimerMadeTwiceRunsOnceAndStopsWhenTurnedOff) {
    world_.settings.edgeHide = 0;
    world_.settings.deskCornerShow = 1;
    // A hidden panel and the cursor in no corner: each tick reads the cursor once.
    makePanel({0, 0, 200, 300}, false);
    testing_support::moveTestCursor(500, 500);
    const testing_support::TimerLedger ledger;
    ASSERT_TRUE(ledger.active());
    updateHotCornerTimer(context_);
    updateHotCornerTimer(context_);
    EXPECT_TRUE(static_cast<bool>(controller_.hotCornerTimer));
    // No timer of the first apply was left behind: the second one is the only one there.
    EXPECT_EQ(ledger.liveTimersOf(&context_), std::vector<HANDLE>{controller_.hotCornerTimer.get()});
    const int before = testing_support::testCursorReads();
    // Lets the timer queue run for a few ticks before the cursor reads are compared.
    ASSERT_TRUE(testing_support::waitForReferenceTicks(world_.timers, 3));
    EXPECT_GT(testing_support::testCursorReads(), before) << "the corner ticks";
    // Turning deskCornerShow off and applying again deletes the timer and leaves no live timer and
    // no message box.
    world_.settings.deskCornerShow = 0;
    updateHotCornerTimer(context_);
    EXPECT_FALSE(static_cast<bool>(controller_.hotCornerTimer));
    EXPECT_TRUE(ledger.liveTimersOf(&context_).empty()) << "a corner timer is still there";
    EXPECT_TRUE(world_.system.boxes().empty());
}

// The hot corner with the cursor in its corner and a delay of a minute: the first tick
// reads the cursor once and then waits in its delay.
class TickInItsDelayTest : public EdgeHidingTest {
protected:
    // A delay of 60000 keeps the first tick inside its wait for the whole test, and waiting for
    // one cursor read shows that the wait has begun.
    void startTheCorner() {
        world_.settings.edgeHide = 0;
        world_.settings.deskCornerShow = 1;
        world_.settings.cornerShowDelay = 60000;
        panel_ = makePanel({0, 0, 200, 300}, false);
        testing_support::moveTestCursor(0, 0);
        reads_ = testing_support::testCursorReads();
        updateHotCornerTimer(context_);
        ASSERT_TRUE(testing_support::pumpUntil([&] { return readsSince() >= 1; }));
    }
    int readsSince() const { return testing_support::testCursorReads() - reads_; }

    HWND panel_ = nullptr;
    int reads_ = 0;
};

// hotCornerTickRunning stays true while the first tick waits, and the second tick returns without
// reading, so readsSince stays at 1.
TEST_F(TickInItsDelayTest, OneTickOfATimerRunsAtATime) {
    startTheCorner();
    // A later tick of the timer finds the first one still running and returns at once,
    // reading nothing and handing nothing over.
    runTick([&] { onHotCornerTick(&context_, true); });
    EXPECT_EQ(readsSince(), 1);
    EXPECT_FALSE(testing_support::takeHandOver(panel_, controller_.cornerShow));
    EXPECT_TRUE(controller_.hotCornerTickRunning.load());
}

// stopTickTimers deletes the timer and cuts the minute short. When it returns, the tick has
// finished without a second read or a hand-over.
TEST_F(TickInItsDelayTest, TheExitsStopEndsTheWaitAndHandsNothingOver) {
    startTheCorner();
    stopTickTimers(controller_);
    EXPECT_FALSE(static_cast<bool>(controller_.hotCornerTimer));
    EXPECT_FALSE(controller_.hotCornerTickRunning.load()) << "the stop waited until the tick had returned";
    EXPECT_EQ(readsSince(), 1) << "the tick left its delay without reading the cursor again";
    EXPECT_FALSE(testing_support::takeHandOver(panel_, controller_.cornerShow));
}

// Turning the corner off deletes the timer without waiting, so the tick is still running
// afterwards; only stopTickTimers waits for it.
TEST_F(TickInItsDelayTest, TurningTheCornerOffDoesNotWaitForTheTickButTheExitsStopDoes) {
    startTheCorner();
    world_.settings.deskCornerShow = 0;
    updateHotCornerTimer(context_);  // returns while the tick still waits its minute
    EXPECT_FALSE(static_cast<bool>(controller_.hotCornerTimer));
    EXPECT_TRUE(controller_.hotCornerTickRunning.load());
    stopTickTimers(controller_);
    EXPECT_FALSE(controller_.hotCornerTickRunning.load()) << "the tick of the deleted timer has returned too";
    EXPECT_FALSE(testing_support::takeHandOver(panel_, controller_.cornerShow));
}

class PumpingDelayTest : public testing_support::DesktopTest {};

// A 1 ms timer that kills itself on its first firing fires exactly once during a 60 ms
// pumpingDelay, so the delay dispatches messages while it waits.
TEST_F(PumpingDelayTest, DispatchesMessagesWhileItWaits) {
    const HWND panel = makePanel({600, 400, 700, 500}, false);
    delayTimerFired = 0;
    ::SetTimer(panel, 78, 1, &countDelayTimer);
    EXPECT_TRUE(pumpingDelay(60));
    EXPECT_EQ(delayTimerFired.load(), 1);
}

// A quit posted before the delay survives it with its code 3.
TEST_F(PumpingDelayTest, KeepsAQuitForTheLoopThatAskedForIt) {
    ::PostQuitMessage(3);
    pumpingDelay(2);
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 3u);
}

// Menu 1 with neither flag has 4 entries: menu.run with 1005, 1007 as a plain entry, 1002, and
// menu.exit with 1004.
TEST(PopupMenuTest, MainMenuEntries) {
    const auto entries = popupMenuEntries(1, false, false);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].key, "menu.run");
    EXPECT_EQ(entries[0].command, 1005u);
    EXPECT_EQ(entries[1].command, 1007u);
    EXPECT_EQ(entries[1].kind, MenuItemKind::Plain);
    EXPECT_EQ(entries[2].command, 1002u);
    EXPECT_EQ(entries[3].key, "menu.exit");
    EXPECT_EQ(entries[3].command, 1004u);
}

// With both flags set, 2001 and 2002 come first and two separators follow them; entry 5, command
// 1007, is now checked, for 8 entries in all.
TEST(PopupMenuTest, DebugEntriesComeFirstWithTwoSeparatorsAndUndisturbedIsChecked) {
    const auto entries = popupMenuEntries(1, true, true);
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].command, 2001u);
    EXPECT_EQ(entries[1].command, 2002u);
    EXPECT_EQ(entries[2].kind, MenuItemKind::Separator);
    EXPECT_EQ(entries[3].kind, MenuItemKind::Separator);
    EXPECT_EQ(entries[5].command, 1007u);
    EXPECT_EQ(entries[5].kind, MenuItemKind::Checked);
}

TEST(PopupMenuTest, EditMenuAndOtherKinds) {
    const auto entries = popupMenuEntries(2, true, true);
    ASSERT_EQ(entries.size(), 9u);
    const UINT expected[] = {1101, 0, 1102, 1103, 1104, 1105, 0, 1106, 1107};
    // Command 0 stands at indexes 1 and 6, and the kind is checked only at index 1, which must be
    // a separator.
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i].command, expected[i]) << i;
    EXPECT_EQ(entries[1].kind, MenuItemKind::Separator);
    // Menus 3 and 0 give empty lists.
    EXPECT_TRUE(popupMenuEntries(3, false, false).empty());
    EXPECT_TRUE(popupMenuEntries(0, false, false).empty());
}

}  // namespace
}  // namespace zorv
