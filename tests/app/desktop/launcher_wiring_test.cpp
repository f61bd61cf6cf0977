// The declared calls over the launcher's globals reach the same work as the tests'
// contexts: each apply step of the desktop and the jobs acts on the panel of the
// globals, and the exit stops all the work they started before the globals go. The
// steps take the foreground and hook the desktop's mouse: one test at a time.
#include <gtest/gtest.h>

#include "app/config/launcher_threads.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/jobs/scheduled_jobs.h"
#include "app/startup/launcher_globals.h"
#include "app/startup/start_up.h"
#include "app/windows/launcher_steps.h"
#include "tests/app/desktop/desktop_fixture.h"

namespace zorv {
namespace {

bool isTopmost(HWND window) { return (::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// What the exit's last stop routine saw: it runs after every other one.
struct SeenAtTheLastStop {
    bool ran = false;
    bool hookThreadEnded = false;
    bool tickTimersGone = false;
    bool edgeWindowGone = false;
    bool globalsThere = false;
};

class LauncherWiringSharedDesktop : public testing_support::DesktopTest {};

TEST_F(LauncherWiringSharedDesktop, ApplyStepsActOnTheGlobalsPanelAndTheExitStopsTheirWorkBeforeTheGlobalsGo) {
    testing_support::ScratchFolder scratch(L"zorv-wiring");
    testing_support::LauncherSystem system(scratch);
    LauncherApplySteps steps;
    LauncherGlobals globals(system, steps);
    steps.attach(globals);
    startScheduledJobs(globals);
    // The desktop's start-up step: its parts, owned by the globals.
    startLauncherDesktop(globals);
    ASSERT_TRUE(globals.desktop.exists());
    DesktopParts& desktop = *globals.desktop;
    // Added first, so run last.
    SeenAtTheLastStop seen;
    HANDLE hookThread = nullptr;
    globals.runningWork->add([&] {
        seen.ran = true;
        seen.hookThreadEnded = hookThread != nullptr && ::WaitForSingleObject(hookThread, 0) == WAIT_OBJECT_0;
        seen.tickTimersGone = !desktop.controller().hotCornerTimer && !desktop.controller().edgeRevealTimer;
        seen.edgeWindowGone = edgeHideWindowHandle(desktop.context()) == nullptr;
        seen.globalsThere = globals.appState.exists() && globals.settings.exists() && globals.timerQueue.exists() &&
                            globals.application.exists() && globals.languageTexts.exists() &&
                            globals.desktop.exists();
    });

    // A hidden panel, partly off the screen's left.
    testing_support::TestWindow panel(RECT{-50, 400, 150, 500});
    AppState& state = *globals.appState;
    SettingsRecord& settings = *globals.settings;
    state.productName = "Zorv";
    state.mainWindowHandle = panel.handle();
    settings.winName = "Zorv";
    settings.HotKeyEnable = 1;
    settings.HotKey = "Ctrl+Shift+Alt+F7";
    settings.enableActiveMemoryManagement = 1;
    settings.deskCornerShow = 1;
    settings.edgeHide = 1;
    settings.autoBack = 1;
    settings.timeShutdown = "23:30";
    system.now = SYSTEMTIME{2024, 5, 3, 1, 23, 30, 0, 0};
    system.timedBoxAnswer = IDNO;

    steps.setPanelTopmost(true);
    EXPECT_TRUE(isTopmost(panel.handle()));
    steps.setPanelTopmost(false);
    EXPECT_FALSE(isTopmost(panel.handle()));
    settings.lockPanelSize = 1;
    steps.applyResizeLock();
    EXPECT_FALSE(globals.mainWebView->borderHitTest());
    settings.lockPanelSize = 0;
    steps.applyResizeLock();
    EXPECT_TRUE(globals.mainWebView->borderHitTest());
    steps.registerPanelHotKey();
    EXPECT_FALSE(::RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_SHIFT | MOD_ALT, VK_F7)) << "the panel holds it";
    steps.updateTrayIcon();
    EXPECT_NE(desktop.triggers().trayIcon.get(), nullptr);
    steps.updateMemoryTrimTimer();
    EXPECT_TRUE(::KillTimer(panel.handle(), kMemoryTrimTimerId));
    steps.startMouseHookThread();
    ASSERT_TRUE(testing_support::pumpUntil([&] { return desktop.triggers().hookThreadId != 0; }));
    hookThread = ::OpenThread(SYNCHRONIZE, FALSE, desktop.triggers().hookThreadId);
    steps.updateHotCornerTimer();
    EXPECT_TRUE(static_cast<bool>(desktop.controller().hotCornerTimer));
    steps.applyEdgeHiding();
    EXPECT_EQ(edgeHideWindowHandle(desktop.context()), globals.edgeHideWindow->handle()) << "the globals' edge window";
    EXPECT_NE(globals.edgeHideWindow->handle(), nullptr);
    EXPECT_TRUE(static_cast<bool>(desktop.controller().edgeRevealTimer));
    steps.fitPanelToWorkArea();
    RECT place{};
    ::GetWindowRect(panel.handle(), &place);
    EXPECT_EQ(place.left, 0);
    steps.updateBackupTimer();
    EXPECT_TRUE(::KillTimer(panel.handle(), kBackupTimerId));
    EXPECT_TRUE(handleJobTimer(globals, kShutdownTimerId));
    EXPECT_EQ(system.timedBoxes().size(), 1u);

    settings.HotKeyEnable = 0;
    steps.registerPanelHotKey();
    EXPECT_TRUE(::RegisterHotKey(nullptr, 9, MOD_CONTROL | MOD_SHIFT | MOD_ALT, VK_F7));
    ::UnregisterHotKey(nullptr, 9);

    // The exit removes the tray icon and ends the message loop; the start-up's exit then
    // stops the running work and destroys the globals.
    exitApplication(globals);
    MSG message{};
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(desktop.triggers().trayIcon.get(), nullptr);
    programExit(globals);
    EXPECT_TRUE(seen.ran);
    EXPECT_TRUE(seen.hookThreadEnded);
    EXPECT_TRUE(seen.tickTimersGone);
    EXPECT_TRUE(seen.edgeWindowGone);
    EXPECT_TRUE(seen.globalsThere) << "the work stopped before the globals went";
    EXPECT_FALSE(globals.appState.exists() || globals.settings.exists() || globals.timerQueue.exists() ||
                 globals.runningWork.exists() || globals.desktop.exists() || globals.edgeHideWindow.exists());
    if (hookThread != nullptr) ::CloseHandle(hookThread);
}

}  // namespace
}  // namespace zorv
