/*
 * Tests the mouse-trigger rules as plain functions, with no hook and no windows. decideMouseEvent
 * takes one event (message, mouseData, tick, the class of the window under the cursor and of its
 * root owner), the trigger settings and the tick of the last left release. It answers whether to
 * toggle the panel and whether to swallow the event, and it reads and updates that last-release
 * tick through its reference, which is how two separate calls form a taskbar double click.
 * mouseTriggerMessage normalises a stored trigger value, and coversWholeScreen judges a
 * full-screen window from its client rectangle and class.
 */
#include "app/desktop/mouse_rules.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::CaseName;

// Windows under the cursor, as the shell's class names give them.
struct Target {
    const char* windowClass;
    const char* rootOwnerClass;
};
// The root owner's class decides what counts as the desktop. The same list-view class counts under
// Progman or WorkerW but not under CabinetWClass, and both taskbar targets share the Shell_TrayWnd
// owner.
constexpr Target kDesktopIcons{"SysListView32", "Progman"};
constexpr Target kDesktopIconsWorker{"SysListView32", "WorkerW"};
constexpr Target kTaskbarButtons{"MSTaskListWClass", "Shell_TrayWnd"};
constexpr Target kTaskbarBar{"ReBarWindow32", "Shell_TrayWnd"};
constexpr Target kEditor{"Notepad", "Notepad"};
constexpr Target kListInProgram{"SysListView32", "CabinetWClass"};

// Fields left out keep their defaults, so kMiddleOnDesktop leaves mouseHotKeyEnable unset and acts
// only through mouseMiddleDesktopShow.
constexpr MouseRuleSettings kMiddleAnywhere{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 519};
constexpr MouseRuleSettings kMiddleOnDesktop{.mouseMiddleDesktopShow = 1, .mouseHotKey = 519};
// The two X-button settings differ only in the trigger value. The cases below tell the buttons
// apart by the high word of mouseData: 0x10000 for the first and 0x20000 for the second.
constexpr MouseRuleSettings kFirstXButton{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 524};
constexpr MouseRuleSettings kSecondXButton{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 523};
constexpr MouseRuleSettings kMiddleRelease{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 520};
// A left-button trigger would swallow every left click over every program: the default
// middle button stands for it.
constexpr MouseRuleSettings kLeftPress{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 513};
constexpr MouseRuleSettings kLeftRelease{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 514};
constexpr MouseRuleSettings kLeftDouble{.mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 515};
constexpr MouseRuleSettings kLeftOnDesktop{.mouseMiddleDesktopShow = 1, .mouseHotKey = 514};
// mouseMiddleTogglePanel is on, yet with mouseHotKeyEnable 0 every event passes.
constexpr MouseRuleSettings kHookOff{.mouseHotKeyEnable = 0, .mouseMiddleTogglePanel = 1, .mouseHotKey = 519};
// With dblclickShowTask on, the middle press is ignored even though the middle trigger is enabled
// and set.
constexpr MouseRuleSettings kTaskbarDouble{
    .dblclickShowTask = 1, .mouseHotKeyEnable = 1, .mouseMiddleTogglePanel = 1, .mouseHotKey = 519};

// One event and the two answers it must get; toggle and swallow are separate, so a press can be
// swallowed without a toggle.
struct RuleCase {
    const char* name;
    MouseRuleSettings settings;
    UINT message;
    DWORD mouseData;
    Target target;
    bool toggle;
    bool swallow;
};

class MouseRuleTest : public testing::TestWithParam<RuleCase> {};

TEST_P(MouseRuleTest, DecidesToggleAndSwallow) {
    const RuleCase& c = GetParam();
    // last starts at 0 and the event is at tick 100000, so the gap is far wider than any taskbar
    // double click allows.
    std::uint64_t last = 0;
    const MouseDecision decision =
        decideMouseEvent({c.message, c.mouseData, 100000, c.target.windowClass, c.target.rootOwnerClass}, c.settings,
                         last);
    EXPECT_EQ(decision.toggle, c.toggle);
    EXPECT_EQ(decision.swallow, c.swallow);
}

// A trigger on a release also swallows the matching press (FirstXPressSwallowed,
// ReleaseTriggerSwallowsItsPress), so the window under the cursor gets neither half of that click.
// Over a program, the desktop-only trigger swallows the press without toggling.
INSTANTIATE_TEST_SUITE_P(
    Events, MouseRuleTest,
    testing::Values(
        RuleCase{"MiddlePressToggles", kMiddleAnywhere, WM_MBUTTONDOWN, 0, kEditor, true, true},
        RuleCase{"MiddleReleasePasses", kMiddleAnywhere, WM_MBUTTONUP, 0, kEditor, false, false},
        RuleCase{"RightClickPasses", kMiddleAnywhere, WM_RBUTTONDOWN, 0, kEditor, false, false},
        RuleCase{"RightReleasePasses", kMiddleAnywhere, WM_RBUTTONUP, 0, kEditor, false, false},
        RuleCase{"LeftPasses", kMiddleAnywhere, WM_LBUTTONDOWN, 0, kEditor, false, false},
        RuleCase{"DesktopOnlyOverIcons", kMiddleOnDesktop, WM_MBUTTONDOWN, 0, kDesktopIcons, true, true},
        RuleCase{"DesktopOnlyOverWorkerIcons", kMiddleOnDesktop, WM_MBUTTONDOWN, 0, kDesktopIconsWorker, true, true},
        RuleCase{"DesktopOnlyOverProgramSwallowed", kMiddleOnDesktop, WM_MBUTTONDOWN, 0, kEditor, false, true},
        RuleCase{"DesktopOnlyListOfProgram", kMiddleOnDesktop, WM_MBUTTONDOWN, 0, kListInProgram, false, true},
        RuleCase{"FirstXPressSwallowed", kFirstXButton, WM_XBUTTONDOWN, 0x10000, kEditor, false, true},
        RuleCase{"FirstXReleaseToggles", kFirstXButton, WM_XBUTTONUP, 0x10000, kEditor, true, true},
        RuleCase{"SecondXPassesForFirst", kFirstXButton, WM_XBUTTONUP, 0x20000, kEditor, false, false},
        RuleCase{"SecondXPressPassesForFirst", kFirstXButton, WM_XBUTTONDOWN, 0x20000, kEditor, false, false},
        RuleCase{"SecondXReleaseToggles", kSecondXButton, WM_XBUTTONUP, 0x20000, kEditor, true, true},
        RuleCase{"FirstXPassesForSecond", kSecondXButton, WM_XBUTTONUP, 0x10000, kEditor, false, false},
        RuleCase{"MiddleWithXTriggerPasses", kFirstXButton, WM_MBUTTONDOWN, 0, kEditor, false, false},
        RuleCase{"ReleaseTriggerSwallowsItsPress", kMiddleRelease, WM_MBUTTONDOWN, 0, kEditor, false, true},
        RuleCase{"ReleaseTriggerToggles", kMiddleRelease, WM_MBUTTONUP, 0, kEditor, true, true},
        RuleCase{"LeftPressTriggerLeavesLeftPresses", kLeftPress, WM_LBUTTONDOWN, 0, kEditor, false, false},
        RuleCase{"LeftPressTriggerLeavesLeftReleases", kLeftPress, WM_LBUTTONUP, 0, kEditor, false, false},
        RuleCase{"LeftPressTriggerIsTheMiddlePress", kLeftPress, WM_MBUTTONDOWN, 0, kEditor, true, true},
        RuleCase{"LeftReleaseTriggerLeavesLeftPresses", kLeftRelease, WM_LBUTTONDOWN, 0, kEditor, false, false},
        RuleCase{"LeftReleaseTriggerLeavesLeftReleases", kLeftRelease, WM_LBUTTONUP, 0, kEditor, false, false},
        RuleCase{"LeftReleaseTriggerIsTheMiddlePress", kLeftRelease, WM_MBUTTONDOWN, 0, kEditor, true, true},
        RuleCase{"LeftDoubleTriggerLeavesLeftReleases", kLeftDouble, WM_LBUTTONUP, 0, kEditor, false, false},
        RuleCase{"LeftDoubleTriggerLeavesDoubleClicks", kLeftDouble, WM_LBUTTONDBLCLK, 0, kEditor, false, false},
        RuleCase{"LeftDoubleTriggerIsTheMiddlePress", kLeftDouble, WM_MBUTTONDOWN, 0, kEditor, true, true},
        RuleCase{"LeftTriggerOverTheDesktopLeavesLeftClicks", kLeftOnDesktop, WM_LBUTTONUP, 0, kDesktopIcons, false,
                 false},
        RuleCase{"HookOffPassesAll", kHookOff, WM_MBUTTONDOWN, 0, kEditor, false, false},
        RuleCase{"TaskbarModeIgnoresMiddle", kTaskbarDouble, WM_MBUTTONDOWN, 0, kEditor, false, false}),
    CaseName());

// Left-button values stored as the trigger come back as the middle press, which is why the
// left-trigger settings above toggle on WM_MBUTTONDOWN and let every left click through. Every
// other value here comes back unchanged.
TEST(MouseTriggerTest, LeftButtonValuesAreRefusedForTheMiddleButton) {
    for (const int leftButton : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}) {
        EXPECT_EQ(mouseTriggerMessage(leftButton), WM_MBUTTONDOWN) << leftButton;
    }
    for (const int kept : {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_RBUTTONDOWN, kFirstXButtonTrigger, kSecondXButtonTrigger}) {
        EXPECT_EQ(mouseTriggerMessage(kept), kept);
    }
}

// Two left releases at the given ticks, the target of the second, and whether the second must
// toggle.
struct ClickCase {
    const char* name;
    std::uint64_t firstTick;
    std::uint64_t secondTick;
    Target secondTarget;
    bool toggle;
};

class TaskbarDoubleClickTest : public testing::TestWithParam<ClickCase> {};

// The first release is over an ordinary program and only records its tick. The second decides
// alone, from its gap to that tick and from its own target, and it is never swallowed.
TEST_P(TaskbarDoubleClickTest, TwoLeftReleasesCloseTogetherOverTheTaskbar) {
    const ClickCase& c = GetParam();
    std::uint64_t last = 0;
    const MouseDecision first =
        decideMouseEvent({WM_LBUTTONUP, 0, c.firstTick, kEditor.windowClass, kEditor.rootOwnerClass}, kTaskbarDouble,
                         last);
    EXPECT_FALSE(first.toggle);
    EXPECT_EQ(last, c.firstTick);
    const MouseDecision second = decideMouseEvent(
        {WM_LBUTTONUP, 0, c.secondTick, c.secondTarget.windowClass, c.secondTarget.rootOwnerClass}, kTaskbarDouble,
        last);
    EXPECT_EQ(second.toggle, c.toggle);
    EXPECT_FALSE(second.swallow);
    EXPECT_EQ(last, c.secondTick);
}

// Gaps of 150 and 200 ticks toggle and 250 does not, so the limit lies in 200..249. The same
// 150-tick gap over a program or over the desktop icons does not toggle; only the targets owned by
// Shell_TrayWnd do.
INSTANTIATE_TEST_SUITE_P(Clicks, TaskbarDoubleClickTest,
                         testing::Values(ClickCase{"Apart150OverButtons", 50000, 50150, kTaskbarButtons, true},
                                         ClickCase{"Apart200OverBar", 50000, 50200, kTaskbarBar, true},
                                         ClickCase{"Apart250", 50000, 50250, kTaskbarButtons, false},
                                         ClickCase{"Apart150OverProgram", 50000, 50150, kEditor, false},
                                         ClickCase{"Apart150OverDesktop", 50000, 50150, kDesktopIcons, false}),
                         CaseName());

// Only releases move the last-release tick; a press, even over the taskbar buttons, leaves 7 in
// place.
TEST(TaskbarDoubleClickTest, PressesDoNotMoveTheLastRelease) {
    std::uint64_t last = 7;
    decideMouseEvent({WM_LBUTTONDOWN, 0, 9000, kTaskbarButtons.windowClass, kTaskbarButtons.rootOwnerClass},
                     kTaskbarDouble, last);
    EXPECT_EQ(last, 7u);
}

struct ScreenCase {
    const char* name;
    RECT client;
    const char* windowClass;
    bool fullScreen;
};

class FullScreenTest : public testing::TestWithParam<ScreenCase> {};

// Against a 1024 x 768 screen, a client that reaches or exceeds the screen counts as full screen
// unless its class is WorkerW. One pixel short (767 tall) does not count, and neither does a
// window 728 tall.
TEST_P(FullScreenTest, ClientCoversTheDesktopAndIsNotTheWorkerWindow) {
    EXPECT_EQ(coversWholeScreen(GetParam().client, RECT{0, 0, 1024, 768}, GetParam().windowClass),
              GetParam().fullScreen);
}

INSTANTIATE_TEST_SUITE_P(Windows, FullScreenTest,
                         testing::Values(ScreenCase{"Borderless", {0, 0, 1024, 768}, "Game", true},
                                         ScreenCase{"Larger", {0, 0, 1100, 800}, "Game", true},
                                         ScreenCase{"DesktopWorker", {0, 0, 1024, 768}, "WorkerW", false},
                                         ScreenCase{"ShortByOne", {0, 0, 1024, 767}, "Game", false},
                                         ScreenCase{"Maximised", {0, 0, 1024, 728}, "Editor", false}),
                         CaseName());

}  // namespace
}  // namespace zorv
