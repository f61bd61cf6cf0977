// The declared calls over the launcher's globals reach the same work as the tests'
// contexts: the hot key on the panel of the globals, the jobs' timer on it, and the
// shutdown tick on the globals' clock and boxes.
#include <gtest/gtest.h>

#include "app/config/launcher_threads.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/jobs/scheduled_jobs.h"
#include "app/startup/launcher_globals.h"
#include "app/windows/launcher_steps.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace zorv {
namespace {

TEST(LauncherWiringTest, ApplyStepsActOnTheGlobalsPanel) {
    testing_support::ScratchFolder scratch(L"zorv-wiring");
    testing_support::LauncherSystem system(scratch);
    LauncherApplySteps steps;
    LauncherGlobals globals(system, steps);
    steps.attach(globals);
    testing_support::TestWindow panel(RECT{600, 400, 700, 500});
    globals.appState->mainWindowHandle = panel.handle();
    globals.settings->HotKeyEnable = 1;
    globals.settings->HotKey = "Ctrl+Shift+Alt+F7";
    globals.settings->autoBack = 1;
    globals.settings->timeShutdown = "23:30";
    system.now = SYSTEMTIME{2024, 5, 3, 1, 23, 30, 0, 0};
    system.timedBoxAnswer = IDNO;

    steps.registerPanelHotKey();
    EXPECT_FALSE(::RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_SHIFT | MOD_ALT, VK_F7)) << "the panel holds it";
    steps.updateBackupTimer();
    EXPECT_TRUE(::KillTimer(panel.handle(), kBackupTimerId));
    steps.timedShutdownTick()(panel.handle(), WM_TIMER, kShutdownTimerId, 0);
    EXPECT_EQ(system.timedBoxes().size(), 1u);

    globals.settings->HotKeyEnable = 0;
    steps.registerPanelHotKey();
    EXPECT_TRUE(::RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_SHIFT | MOD_ALT, VK_F7));
    ::UnregisterHotKey(nullptr, 9);

    // The exit removes the tray icon and ends the message loop; the start-up's exit
    // then stops the running work and destroys the globals.
    exitApplication(globals);
    MSG message{};
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(trayIconHandle(), nullptr);
}

}  // namespace
}  // namespace zorv
