/*
 * Tests the settings applier: that loadAndApplySettings reads "cfg.ini" and runs the other parts'
 * steps in an order set by the settings and by whether the main web view is ready, and that its
 * own steps fall in fixed places among them. These own steps are loading the language texts,
 * setting or killing the timed shutdown timer, making or deleting the start-up shortcut, and
 * making an open settings window topmost. RecordingSteps takes the other parts' place and records
 * each step's name. ApplyTimeline patches SetTimer and KillTimer and looks at what the applier has
 * left each time a step is recorded. The remaining tests cover nested, deferred and scheduled
 * applies, and read shortcut requests and message boxes back from the fixture's system through
 * links() and boxes().
 */
#include "app/config/settings_apply.h"

#include <gtest/gtest.h>

#include <shlwapi.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/config/launcher_threads.h"
#include "app/config/startup_shortcut.h"
#include "tests/app/config/settings_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"

namespace zorv {
namespace {

// Records the steps of other parts in the order they run.
class RecordingSteps final : public SettingsApplySteps {
public:
    // Records which way the panel is set, so the order cases can tell winTop=0 from the default.
    void setPanelTopmost(bool on) override { record(on ? "topmost on" : "topmost off"); }
    void registerPanelHotKey() override { record("hot key"); }
    void updateTrayIcon() override { record("tray"); }
    void applyWebZoom() override { record("zoom"); }
    void applyResizeLock() override { record("resize lock"); }
    void updateMemoryTrimTimer() override { record("trim"); }
    void startMouseHookThread() override { record("mouse hook"); }
    void updateHotCornerTimer() override { record("hot corner"); }
    void applyEdgeHiding() override { record("edge hiding"); }
    void fitPanelToWorkArea() override { record("fit"); }
    void updateBackupTimer() override { record("backup"); }
    void reloadPageSettings() override { record("page"); }

    // Every step in call order; each apply calls registerPanelHotKey once in every case listed
    // below, so applies() counts applies by the "hot key" entries.
    std::vector<std::string> calls;
    // Optional hook run after each record. ApplyTimeline uses it to look at side effects, and the
    // reentrancy test uses it to call the applier from inside a step.
    std::function<void(const std::string&)> onStep;

private:
    // The step is appended before the hook runs, so a hook that calls applies() already counts the
    // current step.
    void record(const std::string& step) {
        calls.push_back(step);
        if (onStep) onStep(step);
    }
};

// A hidden window of this thread, for the panel or the settings window.
class TestWindow {
public:
    // A 10 by 10 STATIC popup without WS_VISIBLE, created on the test's thread, so timers set on
    // it post WM_TIMER to the queue that pumpPanelOnce drains.
    TestWindow()
        : window_(::CreateWindowExW(0, L"STATIC", L"Zorv", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr)) {}
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow() { destroy(); }
    HWND get() const { return window_; }
    // Nulling the handle lets the destructor run harmlessly after an explicit destroy, which
    // ASaveIsAppliedEvenWhenTheSettingsWindowClosesAtOnce relies on.
    void destroy() {
        if (window_ != nullptr) ::DestroyWindow(window_);
        window_ = nullptr;
    }

private:
    HWND window_;
};

// One applier built over the fixture's system, state and file, plus a settings record, texts, pack
// and the recording steps. It holds all of them by the references it is given.
class SettingsApplyTest : public testing_support::SettingsFixture {
protected:
    // Dispatches this thread's messages until the test holds or the time is up, the
    // panel's timers handed to the applier by their id, as the panel's timer table hands them.
    void pumpPanelUntil(const std::function<bool()>& done, DWORD milliseconds = 2000) {
        // The elapsed time is computed by DWORD subtraction, which stays right even when the tick
        // count wraps between start and now.
        const DWORD start = ::GetTickCount();
        while (!done() && ::GetTickCount() - start < milliseconds) {
            pumpPanelOnce();
            ::Sleep(1);
        }
    }
    // Dispatches the messages waiting now, in the same way.
    void pumpPanelOnce() {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // A timer message the applier claims is dropped. Any other message, including
            // unclaimed timers, goes to the window's own procedure.
            if (message.message == WM_TIMER && applier.handleTimer(message.wParam)) continue;
            ::DispatchMessageW(&message);
        }
    }
    // Counts applies that reached the hot key step, one per apply.
    int applies() const {
        int count = 0;
        for (const std::string& step : steps.calls) count += step == "hot key";
        return count;
    }
    std::wstring shortcutPath(std::string_view winName) const {
        // The shortcut name joins winName with the fixture's instance key; for "Zorv" the full
        // path is the startup folder plus "\Zorv_A2FBDBF.lnk", as the first-apply test expects.
        return system.startupFolderPath() + L"\\" + startupShortcutName(winName, state.instanceKey);
    }

    SettingsRecord settings;
    LanguageTexts texts;
    PackReader pack;
    RecordingSteps steps;
    // Declared after every member it refers to, so each of them is constructed before the applier
    // is.
    SettingsApplier applier{system, state, settings, file, texts, pack, steps};
};

// cfg is appended after the "[cfg]" line, webViewReady sets state.mainWebViewReady, and steps is
// the exact call list expected.
struct StepCase {
    const char* name;
    const char* cfg;
    bool webViewReady;
    std::vector<std::string> steps;
};

class SettingsApplyOrder : public SettingsApplyTest, public ::testing::WithParamInterface<StepCase> {};

// Compares the whole list, so both the presence of each step and its place are checked.
TEST_P(SettingsApplyOrder, RunInTheirOrderAsTheSettingsSay) {
    writeCfg(GetParam().cfg);
    state.mainWebViewReady = GetParam().webViewReady ? 1 : 0;
    applier.loadAndApplySettings();
    EXPECT_EQ(steps.calls, GetParam().steps);
}

// Across these cases, zoom, resize lock, trim and page run only once the web view exists. The
// mouse hook starts for mouseHotKeyEnable or dblclickShowTask. With edgeHide=1, edge hiding takes
// the place of fit. Adding deskCornerShow=1 brings fit back and drops edge hiding.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsApplyOrder, ::testing::Values(
    StepCase{"BeforeTheWebViewExists", "", false,
             {"topmost on", "hot key", "tray", "hot corner", "fit", "backup"}},
    StepCase{"OnceTheWebViewExists", "", true,
             {"topmost on", "hot key", "tray", "zoom", "resize lock", "trim", "hot corner", "fit", "backup", "page"}},
    StepCase{"NotTopmost", "winTop=0\r\n", false,
             {"topmost off", "hot key", "tray", "hot corner", "fit", "backup"}},
    StepCase{"MouseTrigger", "mouseHotKeyEnable=1\r\n", false,
             {"topmost on", "hot key", "tray", "mouse hook", "hot corner", "fit", "backup"}},
    StepCase{"TaskbarDoubleClick", "dblclickShowTask=1\r\n", false,
             {"topmost on", "hot key", "tray", "mouse hook", "hot corner", "fit", "backup"}},
    StepCase{"EdgeHiding", "edgeHide=1\r\n", false,
             {"topmost on", "hot key", "tray", "hot corner", "edge hiding", "backup"}},
    StepCase{"HotCornerSwitchesEdgeHidingOff", "edgeHide=1\r\ndeskCornerShow=1\r\n", false,
             {"topmost on", "hot key", "tray", "hot corner", "fit", "backup"}}),
    testing_support::CaseName());

// The whole apply in its order: the steps the applier takes itself (the language texts,
// the timed shutdown's timer, the start-up shortcut, the open settings window made
// topmost) among those of the other parts. Each step is seen when it happens: the timer
// by the program's own SetTimer and KillTimer calls, the others by what they leave (the
// texts loaded, the shortcut asked for, the window topmost), looked at whenever another
// step is seen.
class ApplyTimeline : public SettingsApplyTest {
protected:
    using SetTimerCall = UINT_PTR(WINAPI*)(HWND, UINT_PTR, UINT, TIMERPROC);
    using KillTimerCall = BOOL(WINAPI*)(HWND, UINT_PTR);

    // The language file gives tips.errFNF the text "read", and the pack is opened so the apply's
    // language load can find it. Both windows go into state so the shutdown timer lands on the
    // panel and the settings window can be made topmost.
    void SetUp() override {
        ASSERT_TRUE(scratch.writeFile(L"program\\app\\lang\\zh-CN.min.json", R"({"exe":{"tips":{"errFNF":"read"}}})"));
        ASSERT_TRUE(pack.open(system.appDir() + "app.arae", {}, true));
        state.mainWindowHandle = panel.get();
        state.settingsWindowHandle = settingsWindow.get();
        current() = this;
        steps.onStep = [this](const std::string& step) { see(step); };
    }
    // Clears the shared pointer so the static hooks ignore any calls made after this test object
    // is gone.
    ~ApplyTimeline() override { current() = nullptr; }

    // Notes what the steps left since the last look, then the step itself.
    void see(const std::string& step) {
        // Each side effect is noted once, just before the step that revealed it. Effects found at
        // the same look are always listed as language, then shortcut, then settings window
        // topmost.
        if (!languageSeen && texts.localizedText("tips.errFNF") == "read") note(languageSeen, "language");
        if (!shortcutSeen && !system.links().empty()) note(shortcutSeen, "shortcut");
        // Reads the live extended style, so the check sees whatever the apply has set by now.
        const bool topmost = (::GetWindowLongW(settingsWindow.get(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        if (!settingsTopmostSeen && topmost) note(settingsTopmostSeen, "settings window topmost");
        // An empty step is the final look after the apply, which adds no step of its own.
        if (!step.empty()) timeline.push_back(step);
    }
    void note(bool& seen, const char* step) {
        seen = true;
        timeline.push_back(step);
    }

    // The hooks are plain function pointers and cannot capture the test, so they reach it through
    // this one shared static.
    static ApplyTimeline*& current() {
        static ApplyTimeline* test = nullptr;
        return test;
    }
    // Only the shutdown timer on the panel is noted. The call then goes on to user32's own
    // SetTimer, so the timer really exists.
    static UINT_PTR WINAPI setTimer(HWND window, UINT_PTR id, UINT period, TIMERPROC routine) {
        if (current() != nullptr && window == current()->panel.get() && id == kShutdownTimerId) {
            current()->see("shutdown timer on");
        }
        return testing_support::systemRoutine<SetTimerCall>(L"user32.dll", "SetTimer")(window, id, period, routine);
    }
    // The same filter as setTimer, passing on to user32's KillTimer so the timer is really
    // removed.
    static BOOL WINAPI killTimer(HWND window, UINT_PTR id) {
        if (current() != nullptr && window == current()->panel.get() && id == kShutdownTimerId) {
            current()->see("shutdown timer off");
        }
        return testing_support::systemRoutine<KillTimerCall>(L"user32.dll", "KillTimer")(window, id);
    }

    TestWindow panel;
    TestWindow settingsWindow;
    std::vector<std::string> timeline;
    bool languageSeen = false;
    bool shortcutSeen = false;
    bool settingsTopmostSeen = false;
};

struct TimelineCase {
    const char* name;
    const char* cfg;
    bool webViewReady;
    std::vector<std::string> steps;
};
class ApplyTimelines : public ApplyTimeline, public ::testing::WithParamInterface<TimelineCase> {};

// The patches last only for this test's scope and must be active, or no timer step could ever be
// seen.
TEST_P(ApplyTimelines, TakeEveryStepInItsPlace) {
    const testing_support::ImportPatch<SetTimerCall> set("SetTimer", &ApplyTimeline::setTimer);
    const testing_support::ImportPatch<KillTimerCall> kill("KillTimer", &ApplyTimeline::killTimer);
    ASSERT_TRUE(set.active());
    ASSERT_TRUE(kill.active());
    writeCfg(GetParam().cfg);
    state.mainWebViewReady = GetParam().webViewReady ? 1 : 0;
    applier.loadAndApplySettings();
    // Catches side effects that appear after the last recorded step.
    see("");
    EXPECT_EQ(timeline, GetParam().steps);
}

// timeShutdownEnable=1 makes the apply set the timer, and otherwise it kills it, even with no
// timer set before. The settings window is made topmost between the panel topmost step and the hot
// key, also when winTop=0.
INSTANTIATE_TEST_SUITE_P(Cases, ApplyTimelines, ::testing::Values(
    TimelineCase{"TimedShutdownOn", "timeShutdownEnable=1\r\nwinTop=0\r\n", false,
                 {"language", "shutdown timer on", "shortcut", "topmost off", "settings window topmost", "hot key",
                  "tray", "hot corner", "fit", "backup"}},
    TimelineCase{"OnceTheWebViewExists", "", true,
                 {"language", "shutdown timer off", "shortcut", "topmost on", "settings window topmost", "hot key",
                  "tray", "zoom", "resize lock", "trim", "hot corner", "fit", "backup", "page"}}),
    testing_support::CaseName());

// Each apply clears edgeHide in the record while deskCornerShow stays on, yet "cfg.ini" still
// holds edgeHide=1.
TEST_F(SettingsApplyTest, TheHotCornerTurnsEdgeHidingOffInTheRecordOnlyOnEveryApply) {
    writeCfg("edgeHide=1\r\ndeskCornerShow=1\r\n");
    for (int i = 0; i < 2; ++i) {
        applier.loadAndApplySettings();
        EXPECT_EQ(settings.edgeHide, 0);
        EXPECT_EQ(settings.deskCornerShow, 1);
    }
    EXPECT_EQ(file.readSetting("edgeHide", ""), "1");
}

// Applies requested during an apply are merged into one that runs after it. Two requests during
// the first apply give a second apply, and two during the second give a third. At the third,
// applies() is 3, so no more are asked for: 3 in all.
TEST_F(SettingsApplyTest, AnApplyAskedForDuringAnApplyRunsOnceAfterIt) {
    int depth = 0;
    int deepest = 0;
    steps.onStep = [&](const std::string& step) {
        if (step != "hot key") return;
        // depth counts how many hot key steps are running at once; a deepest of 1 shows no
        // requested apply ran inside another.
        deepest = std::max(deepest, ++depth);
        // Two requests while the first apply runs (a timer inside a message box) and one
        // during the second.
        if (applies() <= 2) {
            applier.loadAndApplySettings();
            applier.loadAndApplySettings();
        }
        --depth;
    };
    applier.loadAndApplySettings();
    EXPECT_EQ(applies(), 3);
    EXPECT_EQ(deepest, 1);
    // Checks that the merging leaves no flag set that would block a later request.
    applier.loadAndApplySettings();  // and the applier takes new requests afterwards
    EXPECT_EQ(applies(), 4);
}

// Only the first apply asks for a link: it targets the program file with "-AutoStart", uses the
// product name as description, and shows normally. The second apply asks for none and shows no
// message box.
TEST_F(SettingsApplyTest, TheFirstApplyMakesTheStartupShortcutAndLaterOnesKeepIt) {
    applier.loadAndApplySettings();
    ASSERT_EQ(system.links().size(), 1u);
    const ShellLinkRequest link = system.links()[0];
    EXPECT_EQ(link.linkPath, system.startupFolderPath() + L"\\Zorv_A2FBDBF.lnk");
    EXPECT_EQ(link.target, system.programFile());
    EXPECT_EQ(link.arguments, L"-AutoStart");
    EXPECT_EQ(link.description, L"Zorv");
    EXPECT_EQ(link.showCommand, SW_SHOW);
    applier.loadAndApplySettings();
    EXPECT_EQ(system.links().size(), 1u);
    EXPECT_TRUE(system.boxes().empty());
}

// With realLinks set, the link is written to disk; only its size and first two bytes are checked.
TEST_F(SettingsApplyTest, TheStartupShortcutIsARealShellLink) {
    system.realLinks = true;
    applier.loadAndApplySettings();
    const Bytes link = readWholeFile(shortcutPath("Zorv")).value_or(Bytes{});
    ASSERT_GE(link.size(), 4u);
    EXPECT_EQ(link[0], 0x4C);
    EXPECT_EQ(link[1], 0x00);
}

// autoStart=0 deletes the link, and a third apply with the link already gone shows no message box.
TEST_F(SettingsApplyTest, StartWithWindowsOffDeletesTheShortcut) {
    applier.loadAndApplySettings();
    ASSERT_TRUE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
    writeCfg("autoStart=0\r\n");
    applier.loadAndApplySettings();
    EXPECT_FALSE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
    applier.loadAndApplySettings();  // a missing shortcut is no error
    EXPECT_TRUE(system.boxes().empty());
}

// Each link starts the launcher at logon, and a second start shows the panel even with
// "hidePanelStart": a new "winName" moves the link, and turning start with Windows off
// then leaves no link of any name.
TEST_F(SettingsApplyTest, RenamingWinNameMovesTheShortcutAndTurningTheStartOffLeavesNone) {
    // The default winName "Zorv" makes the first link.
    applier.loadAndApplySettings();
    ASSERT_TRUE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
    writeCfg("winName=Launcher\r\n");
    applier.loadAndApplySettings();
    EXPECT_FALSE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
    EXPECT_TRUE(::PathFileExistsW(shortcutPath("Launcher").c_str()));
    ASSERT_EQ(system.links().size(), 2u);
    EXPECT_EQ(system.links()[1].linkPath, shortcutPath("Launcher"));

    writeCfg("winName=Launcher\r\nautoStart=0\r\n");
    applier.loadAndApplySettings();
    // Neither the old nor the new name leaves a file once start with Windows is off.
    EXPECT_EQ(testing_support::folderContents(system.startupFolderPath()), std::vector<std::wstring>{});
    EXPECT_TRUE(system.boxes().empty());
}

// failLinks makes every link request fail, so both applies try again and each shows a box owned by
// the panel, topmost, with a one-space caption.
TEST_F(SettingsApplyTest, AFailedShortcutIsReportedOnEachApply) {
    system.failLinks = true;
    TestWindow panel;
    state.mainWindowHandle = panel.get();
    applier.loadAndApplySettings();
    applier.loadAndApplySettings();
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"开机启动，设置失败");
    EXPECT_EQ(boxes[0].caption, L" ");
    EXPECT_EQ(boxes[0].owner, panel.get());
    EXPECT_EQ(boxes[0].flags, UINT{MB_TOPMOST});
}

TEST_F(SettingsApplyTest, ADeferredShortcutWaitsAndIsThenMadeOnceWithTheSettingsReadLast) {
    // While deferred, applies skip only the shortcut step. applyDeferredStartupShortcut then acts
    // once on the last settings read ("Second"), so no "First" link is ever made.
    applier.deferStartupShortcut();
    writeCfg("winName=First\r\n");
    applier.loadAndApplySettings();
    writeCfg("winName=Second\r\n");
    applier.loadAndApplySettings();
    EXPECT_TRUE(system.links().empty()) << "made while it was held back";
    EXPECT_EQ(applies(), 2) << "the other steps wait for nothing";

    applier.applyDeferredStartupShortcut();
    ASSERT_EQ(system.links().size(), 1u);
    EXPECT_EQ(system.links()[0].linkPath, shortcutPath("Second"));
    // The deferral is over, so a second run does nothing and the next apply handles the shortcut
    // again.
    applier.applyDeferredStartupShortcut();  // nothing waits any more
    applier.loadAndApplySettings();          // and applies take the step again: the link is there
    EXPECT_EQ(system.links().size(), 1u);
    EXPECT_FALSE(::PathFileExistsW(shortcutPath("First").c_str()));
}

// The deferred run follows autoStart=0, read while it was held, and deletes the link the first
// apply made.
TEST_F(SettingsApplyTest, ADeferredShortcutTurnedOffMeanwhileIsDeletedWhenItRuns) {
    applier.loadAndApplySettings();
    ASSERT_TRUE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
    applier.deferStartupShortcut();
    writeCfg("autoStart=0\r\n");
    applier.loadAndApplySettings();
    EXPECT_TRUE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
    applier.applyDeferredStartupShortcut();
    EXPECT_FALSE(::PathFileExistsW(shortcutPath("Zorv").c_str()));
}

// A failure of the held step shows its box only when applyDeferredStartupShortcut runs.
TEST_F(SettingsApplyTest, ADeferredShortcutThatFailsIsReportedWhenItRunsNotBefore) {
    system.failLinks = true;
    applier.deferStartupShortcut();
    applier.loadAndApplySettings();
    EXPECT_TRUE(system.boxes().empty());
    applier.applyDeferredStartupShortcut();
    ASSERT_EQ(system.boxes().size(), 1u);
    EXPECT_EQ(system.boxes()[0].text, L"开机启动，设置失败");
}

// Without an apply in between, nothing has been read to act on, so no link is made until the next
// apply.
TEST_F(SettingsApplyTest, ADeferralWithoutAnApplyMeanwhileLeavesTheShortcutAlone) {
    applier.deferStartupShortcut();
    applier.applyDeferredStartupShortcut();
    EXPECT_TRUE(system.links().empty());
    applier.loadAndApplySettings();
    EXPECT_EQ(system.links().size(), 1u);
}

// KillTimer succeeding proves the timer was there and also removes it. The second apply sets it
// again and the third, with enable 0, kills it, so the last KillTimer finds none.
TEST_F(SettingsApplyTest, TheTimedShutdownTickRunsOnThePanelOnlyWhileItIsOn) {
    TestWindow panel;
    state.mainWindowHandle = panel.get();
    writeCfg("timeShutdownEnable=1\r\n");
    applier.loadAndApplySettings();
    EXPECT_TRUE(::KillTimer(panel.get(), kShutdownTimerId));  // the timer was there
    applier.loadAndApplySettings();
    writeCfg("timeShutdownEnable=0\r\n");
    applier.loadAndApplySettings();
    EXPECT_FALSE(::KillTimer(panel.get(), kShutdownTimerId));  // the apply killed it
}

// winTop=0 concerns only the panel; the settings window is still made topmost.
TEST_F(SettingsApplyTest, AnOpenSettingsWindowIsMadeTopmost) {
    TestWindow settingsWindow;
    state.settingsWindowHandle = settingsWindow.get();
    writeCfg("winTop=0\r\n");
    applier.loadAndApplySettings();
    EXPECT_NE(::GetWindowLongW(settingsWindow.get(), GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

// Three schedules in a row merge into one timer on the panel. The extra pump catches any tick
// still queued after the first apply.
TEST_F(SettingsApplyTest, SavesOneAfterTheOtherLeadToOneApplyOnThePanel) {
    TestWindow panel;
    state.mainWindowHandle = panel.get();
    applier.scheduleSettingsReapply();
    applier.scheduleSettingsReapply();
    applier.scheduleSettingsReapply();
    EXPECT_EQ(applies(), 0);
    pumpPanelUntil([&] { return applies() > 0; });
    pumpPanelOnce();
    EXPECT_EQ(applies(), 1);
    // Nothing is left that could apply again: no timer on the panel, and a tick of it that
    // was on its way finds nothing pending.
    EXPECT_FALSE(::KillTimer(panel.get(), kSettingsReapplyTimerId));
    // The applier still claims a late tick of its id but applies nothing, since nothing is
    // pending.
    EXPECT_TRUE(applier.handleTimer(kSettingsReapplyTimerId));
    EXPECT_EQ(applies(), 1);
}

// The reapply timer lives on the panel, so destroying the settings window right after saving does
// not lose it.
TEST_F(SettingsApplyTest, ASaveIsAppliedEvenWhenTheSettingsWindowClosesAtOnce) {
    TestWindow panel;
    TestWindow settingsWindow;
    state.mainWindowHandle = panel.get();
    state.settingsWindowHandle = settingsWindow.get();
    applier.scheduleSettingsReapply();
    settingsWindow.destroy();
    state.settingsWindowHandle = nullptr;
    pumpPanelUntil([&] { return applies() > 0; });
    EXPECT_EQ(applies(), 1);
}

// With no panel, scheduling sets no timer and leaves nothing pending for a panel made later.
TEST_F(SettingsApplyTest, NoReapplyWithoutAPanel) {
    applier.scheduleSettingsReapply();
    pumpPanelOnce();
    EXPECT_EQ(applies(), 0);
    // Nothing was left pending: a panel made afterwards has no timer of it, and its tick
    // applies nothing.
    TestWindow panel;
    state.mainWindowHandle = panel.get();
    EXPECT_FALSE(::KillTimer(panel.get(), kSettingsReapplyTimerId));
    EXPECT_TRUE(applier.handleTimer(kSettingsReapplyTimerId));
    EXPECT_EQ(applies(), 0);
}

// The second text is seen without reopening the pack, so each apply reads the language texts
// again.
TEST_F(SettingsApplyTest, EveryApplyReadsTheLanguageTextsAgain) {
    ASSERT_TRUE(scratch.writeFile(L"program\\app\\lang\\zh-CN.min.json", R"({"exe":{"tips":{"errFNF":"one"}}})"));
    ASSERT_TRUE(pack.open(system.appDir() + "app.arae", {}, true));
    applier.loadAndApplySettings();
    EXPECT_EQ(texts.localizedText("tips.errFNF"), "one");
    ASSERT_TRUE(scratch.writeFile(L"program\\app\\lang\\zh-CN.min.json", R"({"exe":{"tips":{"errFNF":"two"}}})"));
    applier.loadAndApplySettings();
    EXPECT_EQ(texts.localizedText("tips.errFNF"), "two");
}

}  // namespace
}  // namespace zorv
