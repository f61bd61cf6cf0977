// Messages sent to the panel made in the test process: what the message filter does
// with each, and the commands it carries out.
#include "app/windows/main_window_filter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <optional>

#include "app/config/command_id.h"
#include "app/config/hot_key_ids.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "app/items/dropped_files.h"
#include "app/windows/ime_result.h"
#include "app/windows/main_commands.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/drop_handle.h"
#include "tests/support/menu_chooser.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

// Each test gets a panel of its own made from the test's cfg lines, with the page's key capture
// off and the engine's call journal emptied, so calls and answers seen afterwards come from the
// test's own messages.
class PanelMessages : public PanelFixture {
protected:
    void SetUp() override {
        // Subclasses set cfg before calling this SetUp, since it is written before the panel is
        // made and read only then.
        writeCfg(cfg);
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        // With capture on, hot keys and typed keys go to the page's capture instead, as the
        // capture tests show.
        globals.keyCaptures->main.on = 0;
        control.stubClearCallLog();
    }
    // The test's thread owns the panel, so SendMessageW runs the window procedure straight away
    // and returns its answer, with no pump needed.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(panel(), message, wParam, lParam);
    }
    std::string cfg;
};
// Its cases that write the shared clipboard and watch its changes.
using PanelMessagesSharedDesktop = PanelMessages;

// ---- WM_COPYDATA ----

struct CopyDataCase {
    const char* name;
    bool ownId;
    std::string data;  // the bytes, with no NUL added
    // What SendMessageW must return: 1 when the panel takes the record, 0 when it leaves it.
    LRESULT result;
    bool shows = false;  // the hidden panel is shown
};
class CopyData : public PanelMessages, public ::testing::WithParamInterface<CopyDataCase> {};

// The bytes end exactly where a no-access page starts: a read past cbData faults.
TEST_P(CopyData, IsReadOnlyWithinItsSize) {
    const CopyDataCase& c = GetParam();
    SYSTEM_INFO info{};
    ::GetSystemInfo(&info);
    auto* pages = static_cast<char*>(
        ::VirtualAlloc(nullptr, 2 * info.dwPageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    ASSERT_TRUE(::VirtualProtect(pages + info.dwPageSize, info.dwPageSize, PAGE_NOACCESS, &old));
    // For "@" this leaves a single readable byte before the guard page, so even a one-byte prefix
    // check must stop at cbData.
    char* bytes = pages + info.dwPageSize - c.data.size();
    std::memcpy(bytes, c.data.data(), c.data.size());
    COPYDATASTRUCT record{};
    // Adding one gives an id that is never this panel's instance id, the case of another start's
    // record.
    record.dwData = c.ownId ? globals.appState->instanceId : globals.appState->instanceId + 1;
    record.cbData = static_cast<DWORD>(c.data.size());
    record.lpData = bytes;
    ::ShowWindow(panel(), SW_HIDE);
    // The panel was hidden first, so the visibility check below tells whether this record showed
    // it.
    EXPECT_EQ(send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), c.result);
    EXPECT_EQ(::IsWindowVisible(panel()) != FALSE, c.shows);
    ::VirtualFree(pages, 0, MEM_RELEASE);
}

// Only the exact "@Velq-IPC:WinShow" with the panel's own id shows it; own-id records that differ
// in letter case or stop short are still taken (1) but do nothing, and a record with another id is
// left to the window (0).
INSTANTIATE_TEST_SUITE_P(Records, CopyData, ::testing::Values(
    CopyDataCase{"ShowCommand", true, "@Velq-IPC:WinShow", 1, true},
    CopyDataCase{"OtherLetterCase", true, "@Velq-IPC:winshow", 1},
    CopyDataCase{"PrefixOnly", true, "@Velq-IPC:", 1},
    CopyDataCase{"OneByte", true, "@", 1},
    CopyDataCase{"OtherIdPassesOn", false, "@Velq-IPC:WinShow", 0}),
    testing_support::CaseName());

// A record of the panel's id with no bytes (cbData 0, lpData null) is taken; a null lParam has no
// record at all and is not.
TEST_F(PanelMessages, ACopyDataWithoutDataIsConsumed) {
    COPYDATASTRUCT record{};
    record.dwData = globals.appState->instanceId;
    EXPECT_EQ(send(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record)), 1);
    EXPECT_EQ(send(WM_COPYDATA, 0, 0), 0);
}

// ---- WM_HOTKEY ----

TEST_F(PanelMessages, AnItemHotKeyRunsTheItemsMenuAction) {
    // Hot key id 101 stands for the item with cid 3 and id 7; its run script carries those numbers
    // and noHide.
    ASSERT_TRUE(globals.itemHotKeys->load(R"({"101":{"cid":"3","id":"7"}})"));
    // Scripts are counted before the send so scriptsSince shows only what this hot key ran.
    const std::size_t mark = scripts().size();
    EXPECT_EQ(send(WM_HOTKEY, 101), 1);
    EXPECT_EQ(scriptsSince(mark),
              std::vector<std::string>{"javascript:Fn.menu.right.run({ cid: 3, id: 7, noHide: true });"});
}

TEST_F(PanelMessages, AnItemHotKeyDoesNothingWhileThePageCapturesOrWithoutItsEntry) {
    ASSERT_TRUE(globals.itemHotKeys->load(R"({"101":{"cid":"3","id":"7"}})"));
    struct Quiet {
        WPARAM id;
        bool capture;
        LRESULT answer;
    };
    // Nothing runs in the page, the panel stays as it is, and the entries stay as they were.
    for (const Quiet c : {Quiet{101, true, 0}, Quiet{150, false, 1}, Quiet{50, false, 0}, Quiet{99, false, 0}}) {
        // For each case: 101 is held back while the page captures; 150, 50 and 99 have no entry,
        // and the expected answers show 150 is still taken while 50 and 99 go on to the window.
        globals.keyCaptures->main.on = c.capture ? 1 : 0;
        const std::size_t mark = scripts().size();
        // Cleared per case so the check below names the first engine call this one key caused.
        control.stubClearCallLog();
        EXPECT_EQ(send(WM_HOTKEY, c.id), c.answer) << c.id;
        EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{}) << c.id;
        EXPECT_TRUE(standIn.calls().empty()) << c.id << ": the engine was asked for " << callNames().front();
        EXPECT_TRUE(::IsWindowVisible(panel())) << c.id;
    }
    globals.keyCaptures->main.on = 0;
    // A key without its entry must not add or drop an entry.
    EXPECT_EQ(globals.itemHotKeys->toJson(), R"({"101":{"cid":"3","id":"7"}})");
    const std::size_t mark = scripts().size();
    // Hot key 1 is the panel's own key, taken even with item keys loaded.
    EXPECT_EQ(send(WM_HOTKEY, 1), 1);
    // Hot key 1 toggles the panel (the page hears of its hiding); no item ran.
    EXPECT_FALSE(::IsWindowVisible(panel()));
    for (const std::string& script : scriptsSince(mark)) {
        EXPECT_EQ(script.find("Fn.menu.right.run"), std::string::npos) << script;
    }
}

// While a full-screen program is in front (undisturbed mode counts as one) and
// "fullScreenMode" is on, no hot key acts: the message goes on to the window.
struct GuardedHotKeyCase {
    const char* name;
    WPARAM id;
    // Copied into settings->fullScreenMode; 1 turns on the guard.
    int fullScreenMode;
    bool undisturbed;
    LRESULT answer;
    bool acts;  // the panel toggles (id 1) or the item runs (id 101)
};
class GuardedHotKeys : public PanelMessages, public ::testing::WithParamInterface<GuardedHotKeyCase> {};

TEST_P(GuardedHotKeys, ActOnlyWithoutAFullScreenProgramInFront) {
    const GuardedHotKeyCase& c = GetParam();
    ASSERT_TRUE(globals.itemHotKeys->load(R"({"101":{"cid":"3","id":"7"}})"));
    globals.settings->fullScreenMode = c.fullScreenMode;
    // Undisturbed mode counts as a full-screen program in front, so turning it on by its command
    // sets up the guarded state without a real full-screen window.
    if (c.undisturbed) runMainCommand(globals, CommandId::UndisturbedMode);
    ASSERT_EQ(undisturbedModeOn(globals), c.undisturbed);
    ASSERT_TRUE(::IsWindowVisible(panel()));
    const std::size_t mark = scripts().size();
    EXPECT_EQ(send(WM_HOTKEY, c.id), c.answer);
    // Key 1 only toggles the panel, so its visibility is the whole check; the item key is judged
    // by its script below.
    if (c.id == 1) {
        EXPECT_EQ(::IsWindowVisible(panel()) == FALSE, c.acts);
        return;
    }
    const std::vector<std::string> itemRun{"javascript:Fn.menu.right.run({ cid: 3, id: 7, noHide: true });"};
    EXPECT_EQ(scriptsSince(mark), c.acts ? itemRun : std::vector<std::string>{});
    EXPECT_TRUE(::IsWindowVisible(panel()));
}

// With the guard on both keys answer 0 and do nothing; with it off the same undisturbed state lets
// each act and answer 1.
INSTANTIATE_TEST_SUITE_P(Keys, GuardedHotKeys, ::testing::Values(
    GuardedHotKeyCase{"PanelKeyHeldBack", 1, 1, true, 0, false},
    GuardedHotKeyCase{"ItemKeyHeldBack", 101, 1, true, 0, false},
    GuardedHotKeyCase{"PanelKeyWithTheGuardOff", 1, 0, true, 1, true},
    GuardedHotKeyCase{"ItemKeyWithTheGuardOff", 101, 0, true, 1, true}),
    testing_support::CaseName());

// ---- The clipboard watch ----

TEST_F(PanelMessagesSharedDesktop, AClipboardChangeOfAnotherProgramReachesThePage) {
    // Keeps the clipboard notice in scripts(), which other tests strip because any test's
    // clipboard write reaches every panel.
    watchesClipboard = true;
    const std::size_t mark = scripts().size();
    // Written without the launcher's own marking, as another program's change would be.
    ASSERT_TRUE(setClipboardText(nullptr, "elsewhere"));
    // Sent by hand so the update is handled now, whatever the real notice's timing.
    send(WM_CLIPBOARDUPDATE);
    // The panel keeps the clipboard's new text in the state as well as telling the page.
    EXPECT_EQ(globals.appState->clipboardText, "elsewhere");
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{"Fn.winEvent.Clipboard();"});
}

TEST_F(PanelMessagesSharedDesktop, TheLaunchersOwnClipboardWriteIsNotReported) {
    watchesClipboard = true;
    const std::size_t mark = scripts().size();
    // Writes through the launcher itself, which marks the write as its own.
    ASSERT_TRUE(setClipboardTextQuietly(globals, "mine"));
    send(WM_CLIPBOARDUPDATE);
    // Pumps so any update notice the write queued is handled too, and still nothing is reported.
    pumpMessages();
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{});
    // The next change of anyone else's is reported again.
    ASSERT_TRUE(setClipboardText(nullptr, "theirs"));
    send(WM_CLIPBOARDUPDATE);
    // Only one notice since the mark: the launcher's own write stayed silent.
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{"Fn.winEvent.Clipboard();"});
}

// A viewer of the old chain stays the first viewer: the panel does not put itself in it.
class ClipboardChainSharedDesktop : public PanelFixture {
protected:
    // The viewer joins the old clipboard viewer chain before the panel exists, so it stays first
    // unless the panel then joins.
    void SetUp() override {
        viewer = ::CreateWindowExW(0, L"STATIC", L"viewer", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(viewer, nullptr);
        // The next viewer is kept so TearDown can take the viewer out of the chain again.
        next = ::SetClipboardViewer(viewer);
        writeCfg("");
        ASSERT_EQ(makePanel(), PanelMade::Ready);
    }
    void TearDown() override {
        ::ChangeClipboardChain(viewer, next);
        ::DestroyWindow(viewer);
    }
    HWND viewer = nullptr;
    HWND next = nullptr;
};

// GetClipboardViewer gives the chain's first window; the panel joining the chain would put the
// panel there.
TEST_F(ClipboardChainSharedDesktop, OtherViewersKeepTheirPlace) { EXPECT_EQ(::GetClipboardViewer(), viewer); }

// ---- Other messages ----

TEST_F(PanelMessages, DroppedFilesBecomeItemsOfThePageAndTheDropEnds) {
    ASSERT_TRUE(scratch.writeFile(L"dropped\\notes.txt", "notes"));
    const std::wstring file = scratch.pathOf(L"dropped\\notes.txt");
    // A drop handle listing the one file, as a shell drag would hand it.
    const HDROP drop = testing_support::makeDropHandle({file});
    ASSERT_NE(drop, nullptr);
    const std::size_t mark = scripts().size();
    EXPECT_EQ(send(WM_DROPFILES, reinterpret_cast<WPARAM>(drop)), 0);
    // The item is named from the file without its extension and carries the full path; the page
    // then saves its config.
    EXPECT_EQ(scriptsSince(mark), (std::vector<std::string>{addIconItemScript("notes", wideToText(file), "", "", "", ""),
                                                            kConfigSaveScript}));
    // The filter ends the drop by freeing the handle, which the support code can tell afterwards.
    EXPECT_TRUE(testing_support::dropHandleFreed(drop));
}

// The shell was started again: the panel takes its hot key again.
class PanelHotKeyAgain : public PanelMessages {
protected:
    void SetUp() override {
        // A combination no other test registers: a global hot key has one owner.
        cfg = "HotKey=Ctrl+Shift+Alt+F3\r\n";
        PanelMessages::SetUp();
    }
};

TEST_F(PanelHotKeyAgain, TaskbarCreatedRegistersThePanelsHotKeyAgain) {
    // Registered by the panel's settings apply; given up here, as a lost registration.
    ASSERT_TRUE(::UnregisterHotKey(panel(), kPanelHotKeyId));
    // RegisterWindowMessageW gives the same id for the same name, so this matches the message the
    // shell broadcasts.
    send(::RegisterWindowMessageW(L"TaskbarCreated"));
    EXPECT_TRUE(::UnregisterHotKey(panel(), kPanelHotKeyId)) << "the hot key was not registered again";
}

// The panel's tray icon, with the tray calls recorded.
class PanelTray : public PanelFixture {
protected:
    // recordTrayCalls must come before makePanel so the panel's tray calls reach trayNotices
    // rather than the shell.
    void SetUp() override {
        writeCfg("");
        recordTrayCalls();
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        // The icon is added once the first page was served.
        ASSERT_TRUE(testing_support::pumpUntil([] { return !testing_support::trayNotices().empty(); }));
    }
};

TEST_F(PanelTray, DestroyingThePanelTakesItsIconOutOfTheTray) {
    const HWND window = panel();
    // The icon's add is the last notice so far.
    ASSERT_EQ(testing_support::trayNotices().back().message, static_cast<DWORD>(NIM_ADD));
    // Cleared so only what destroying the panel sends is left.
    testing_support::trayNotices().clear();
    destroyMainWindow();
    ASSERT_FALSE(::IsWindow(window));
    const std::vector<testing_support::TrayNotice> notices = testing_support::trayNotices();
    // Exactly one NIM_DELETE, for the panel's window and icon id 0.
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, static_cast<DWORD>(NIM_DELETE));
    EXPECT_EQ(notices[0].record.hWnd, window);
    EXPECT_EQ(notices[0].record.uID, 0u);
}

TEST_F(PanelMessages, ADpiChangeKeepsTheNewDpiAndLeavesThePanelWhereItIs) {
    // A known place and size that the suggested rect below differs from in each value.
    ASSERT_TRUE(::SetWindowPos(panel(), nullptr, 40, 50, 600, 500, SWP_NOZORDER));
    RECT suggested{20, 30, 20 + 885, 30 + 810};
    // The suggested rect is 885 x 810 at 20, 30; the panel must ignore it and keep 40, 50, 600 x
    // 500.
    send(WM_DPICHANGED, MAKEWPARAM(120, 144), reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(globals.appState->dpi, 144) << "the vertical DPI, in the high word";
    RECT now{};
    ::GetWindowRect(panel(), &now);
    EXPECT_EQ(now.left, 40);
    EXPECT_EQ(now.top, 50);
    EXPECT_EQ(now.right - now.left, 600);
    EXPECT_EQ(now.bottom - now.top, 500);
}

// Messages the filter acts on and then leaves to the window: the kit's own level (its
// "OnWndMsg", which here takes them with an answer of its own) still gets them.
constexpr LRESULT kKitAnswer = 77;
// Shared across tests at namespace scope; each test clears it before use.
std::vector<UINT> kitMessages;
UINT kitTakes = 0;
// Takes only the message named by kitTakes: records it, marks the event handled and answers
// kKitAnswer, so seeing 77 from SendMessageW proves the kit level got the message after the
// filter.
std::intptr_t takeAtTheKit(HWND, const EventValues& values) {
    const MessageEvent event(values);
    if (event.message() != kitTakes) return 0;
    kitMessages.push_back(event.message());
    event.setHandled();
    return kKitAnswer;
}

struct PassOnCase {
    const char* name;
    // A function, since the TaskbarCreated id exists only once RegisterWindowMessageW has run.
    UINT (*message)();
    WPARAM wParam;
};
class PanelPassesOn : public PanelMessages, public ::testing::WithParamInterface<PassOnCase> {};

TEST_P(PanelPassesOn, ToTheWindowsOwnProcedure) {
    const UINT message = GetParam().message();
    ASSERT_NE(message, 0u);
    kitMessages.clear();
    kitTakes = message;
    globals.mainWindow->setOnWndMsg(&takeAtTheKit);
    // WM_DPICHANGED's lParam is read as a RECT, so it gets a real one; the others get 0.
    RECT suggested{20, 30, 20 + 885, 30 + 810};
    EXPECT_EQ(send(message, GetParam().wParam, message == WM_DPICHANGED ? reinterpret_cast<LPARAM>(&suggested) : 0),
              kKitAnswer);
    EXPECT_EQ(kitMessages, std::vector<UINT>{message});
    // Unhooked and reset so no later send here reaches takeAtTheKit.
    globals.mainWindow->setOnWndMsg(nullptr);
    kitTakes = 0;
}

// wParam 1103 is the Copy command: it runs in the view and still goes on.
INSTANTIATE_TEST_SUITE_P(Messages, PanelPassesOn, ::testing::Values(
    PassOnCase{"TaskbarCreated", [] { return ::RegisterWindowMessageW(L"TaskbarCreated"); }, 0},
    PassOnCase{"Command", [] { return static_cast<UINT>(WM_COMMAND); }, 1103},
    PassOnCase{"DpiChanged", [] { return static_cast<UINT>(WM_DPICHANGED); }, MAKEWPARAM(96, 96)}),
    testing_support::CaseName());

// The panel's own timers are run by their id in its handlers; any other timer goes on
// to the window (here the kit's timer event).
std::vector<std::intptr_t> kitTimers;
// values[0] is the timer id the kit's event carries.
std::intptr_t noteKitTimer(HWND, const EventValues& values) {
    kitTimers.push_back(values[0]);
    return 0;
}

TEST_F(PanelMessages, ThePanelsTimersAreTakenByIdAndOthersGoOn) {
    kitTimers.clear();
    globals.mainWindow->setOnTimer(&noteKitTimer);
    // The two panel timers are run by the panel's handlers and do not reach the kit.
    send(WM_TIMER, kMemoryTrimTimerId);
    send(WM_TIMER, kSettingsReapplyTimerId);
    send(WM_TIMER, 999);
    EXPECT_EQ(kitTimers, std::vector<std::intptr_t>{999});
}

TEST_F(PanelMessages, TheTrayCallbackPassesOn) {
    // Answer 0 and the panel still shown: a double-click neither toggles it nor is taken.
    EXPECT_EQ(send(kPanelTrayMessage, 0, WM_LBUTTONDBLCLK), 0);
    EXPECT_TRUE(::IsWindowVisible(panel()));
}

TEST_F(PanelMessages, ALeftClickOnTheTrayIconTogglesThePanel) {
    EXPECT_EQ(send(kPanelTrayMessage, 0, WM_LBUTTONUP), 0);
    EXPECT_FALSE(::IsWindowVisible(panel()));
    // Each left-button release flips visibility, starting from shown.
    EXPECT_EQ(send(kPanelTrayMessage, 0, WM_LBUTTONUP), 0);
    EXPECT_TRUE(::IsWindowVisible(panel()));
}

// The main menu opens at the cursor: its second item (undisturbed mode) is chosen.
TEST_F(PanelMessagesSharedDesktop, ARightClickOnTheTrayIconOpensTheMainMenu) {
    const bool before = undisturbedModeOn(globals);
    {
        // Scoped to the send: it chooses item index 1, the second, when the menu opens.
        const testing_support::MenuChooser chooser(panel(), 1);
        EXPECT_EQ(send(kPanelTrayMessage, 0, WM_RBUTTONUP), 0);
    }
    // Pumped so the chosen command is handled before the checks.
    pumpMessages();
    // Run, undisturbed mode, settings, exit.
    const std::vector<std::wstring>& items = testing_support::MenuChooser::itemsSeen();
    // Four items in the order of the comment above, so index 3 is Exit and index 1 the undisturbed
    // mode toggled here.
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3], L"Exit");
    EXPECT_EQ(undisturbedModeOn(globals), !before);
}

// ---- Edge hiding ----

// Holds the panel's edge slide as one that runs holds it.
class SlideHeld {
public:
    // Holds a reference to the controller's sliding flag; the destructor clears it even when an
    // assertion ends the test early, so no slide stays held into later sends.
    explicit SlideHeld(LauncherGlobals& globals) : sliding_(desktopContext(globals)->controller->sliding) {
        sliding_ = true;
    }
    SlideHeld(const SlideHeld&) = delete;
    SlideHeld& operator=(const SlideHeld&) = delete;
    ~SlideHeld() { sliding_ = false; }

private:
    // A reference into the globals' controller: a SlideHeld must end before the globals do.
    std::atomic<bool>& sliding_;
};

struct HitTestCase {
    const char* name;
    int edgeHide;
    bool sliding;
    bool ignored;  // HTNOWHERE: the mouse finds nothing of the panel
};
class PanelHitTest : public PanelMessages, public ::testing::WithParamInterface<HitTestCase> {};

TEST_P(PanelHitTest, FindsNothingWhileTheEdgeSlideRuns) {
    globals.settings->edgeHide = GetParam().edgeHide;
    RECT rect{};
    ::GetWindowRect(panel(), &rect);
    // WM_NCHITTEST takes screen coordinates, as GetWindowRect gives, so this is the panel's
    // middle.
    const LPARAM centre = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    // Empty unless the case slides; when emplaced it holds until the test ends.
    std::optional<SlideHeld> slide;
    if (GetParam().sliding) slide.emplace(globals);
    const LRESULT hit = send(WM_NCHITTEST, 0, centre);
    if (GetParam().ignored) {
        EXPECT_EQ(hit, HTNOWHERE);
    } else {
        EXPECT_EQ(hit, HTCLIENT);
    }
}

// Only a slide with edge hiding on makes the panel answer HTNOWHERE; either alone leaves the
// normal HTCLIENT.
INSTANTIATE_TEST_SUITE_P(Cases, PanelHitTest, ::testing::Values(
    HitTestCase{"WhileItSlides", 1, true, true},
    HitTestCase{"EdgeHidingWithoutASlide", 1, false, false},
    HitTestCase{"ASlideWithEdgeHidingOff", 0, true, false}),
    testing_support::CaseName());

TEST_F(PanelMessages, MouseLeaveHidesAPanelDockedToAnEdgeIntoIt) {
    globals.settings->edgeHide = 1;
    // Neither of the other two reasons to hide holds.
    globals.settings->hidePanelMouseOut = 0;
    globals.settings->deskCornerShow = 0;
    ::SetWindowPos(panel(), nullptr, 0, 100, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    ASSERT_TRUE(isPanelDocked(globals));
    send(WM_MOUSELEAVE);
    EXPECT_FALSE(::IsWindowVisible(panel()));
}

TEST_F(PanelMessages, KillFocusHidesOnlyWithItsSetting) {
    // Before the setting is turned on below, losing focus keeps the panel.
    send(WM_KILLFOCUS);
    EXPECT_TRUE(::IsWindowVisible(panel()));
    globals.settings->hidePanelKillFocus = 1;
    send(WM_KILLFOCUS);
    EXPECT_FALSE(::IsWindowVisible(panel()));
}

TEST_F(PanelMessages, MouseLeaveHidesAPanelInAMonitorCornerWithDeskCornerShow) {
    globals.settings->deskCornerShow = 1;
    ::SetWindowPos(panel(), nullptr, 5, 5, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    // At 5, 5 the panel is off the corner and stays; at 0, 0, the primary monitor's top-left
    // corner, it hides.
    send(WM_MOUSELEAVE);
    EXPECT_TRUE(::IsWindowVisible(panel()));
    ::SetWindowPos(panel(), nullptr, 0, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    send(WM_MOUSELEAVE);
    EXPECT_FALSE(::IsWindowVisible(panel()));
}

TEST_F(PanelMessages, MouseLeaveDoesNotHideAnUndockedPanelWhileEdgeHidingIsOn) {
    globals.settings->hidePanelMouseOut = 1;
    globals.settings->edgeHide = 1;
    // With edge hiding on, mouse leave keeps this panel even with hidePanelMouseOut set; turning
    // edge hiding off below lets the setting hide it.
    send(WM_MOUSELEAVE);
    EXPECT_TRUE(::IsWindowVisible(panel()));
    globals.settings->edgeHide = 0;
    send(WM_MOUSELEAVE);
    EXPECT_FALSE(::IsWindowVisible(panel()));
}

TEST_F(PanelMessages, SizeChangesAreSavedUnlessTheSizeIsLockedAndNeverOverwriteALockedPosition) {
    // Saved values are read first so unchanged ones can be told apart from rewritten ones.
    const std::string width = setting("width");
    const std::string top = setting("top");
    globals.settings->lockPanelSize = 1;
    ::SetWindowPos(panel(), nullptr, 0, 0, 400, 300, SWP_NOZORDER | SWP_NOMOVE);
    // With the size locked, a resize leaves the saved width as it was.
    EXPECT_EQ(setting("width"), width);
    globals.settings->lockPanelSize = 0;
    globals.settings->lockPanelPosition = 1;
    ::SetWindowPos(panel(), nullptr, 3, 4, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    ::SetWindowPos(panel(), nullptr, 0, 0, 420, 310, SWP_NOZORDER | SWP_NOMOVE);
    // The saved size is the web view's width and height, not the window's outer size; the move
    // under a locked position did not rewrite top.
    EXPECT_EQ(setting("width"), std::to_string(globals.mainWebView->width()));
    EXPECT_EQ(setting("height"), std::to_string(globals.mainWebView->height()));
    EXPECT_EQ(setting("top"), top);
}

// ---- Commands ----

struct CommandCase {
    const char* name;
    WPARAM wParam;
    std::vector<std::string> engineCalls;
};
class PanelCommands : public PanelMessages, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(PanelCommands, ReachTheMainView) {
    send(WM_COMMAND, GetParam().wParam);
    std::vector<std::string> names;
    // Only editor, reload and debug-config calls count; rfind at 0 is a starts-with test.
    for (const std::string& name : callNames()) {
        if (name.rfind("wkeEditor", 0) == 0 || name == "wkeReload" || name == "wkeSetDebugConfig") names.push_back(name);
    }
    EXPECT_EQ(names, GetParam().engineCalls);
}

// DeleteAll is a select-all then a delete, in that order; a set high bit or high word makes a
// wParam none of the panel's commands.
INSTANTIATE_TEST_SUITE_P(Ids, PanelCommands, ::testing::Values(
    CommandCase{"Undo", 1101, {"wkeEditorUndo"}},
    CommandCase{"Cut", 1102, {"wkeEditorCut"}},
    CommandCase{"Copy", 1103, {"wkeEditorCopy"}},
    CommandCase{"Paste", 1104, {"wkeEditorPaste"}},
    CommandCase{"Delete", 1105, {"wkeEditorDelete"}},
    CommandCase{"SelectAll", 1106, {"wkeEditorSelectAll"}},
    CommandCase{"DeleteAll", 1107, {"wkeEditorSelectAll", "wkeEditorDelete"}},
    CommandCase{"Reload", 2001, {"wkeReload"}},
    // The command is the whole wParam: one with a code in its high word, or beyond an
    // int, is none of the panel's.
    CommandCase{"ReloadWithAnAcceleratorsHighWord", MAKEWPARAM(2001, 1), {}},
    CommandCase{"ReloadWithANotificationCode", MAKEWPARAM(2001, 0x0300), {}},
    CommandCase{"ReloadBeyondAnInt", (WPARAM{1} << (sizeof(WPARAM) * 8 - 1)) | 2001, {}},
    CommandCase{"DevTools", 2002, {"wkeSetDebugConfig"}},
    CommandCase{"Unknown", 1999, {}}),
    testing_support::CaseName());

TEST_F(PanelMessages, DevToolsOpensTheInspectorOfTheProgramFolder) {
    send(WM_COMMAND, 2002);
    // One debug-config call, whose second and third arguments name the setting and the inspector
    // page under the program folder.
    const auto calls = standIn.callsOf("wkeSetDebugConfig");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].arguments.at(1), "showDevTools");
    EXPECT_EQ(calls[0].arguments.at(2), globals.appState->appDir + "front_end\\inspector.html");
}

TEST_F(PanelMessages, ShowHideFollowsItsFlagOrTogglesWithoutOne) {
    // Flag 1 shows, no flag toggles, flag 0 leaves it hidden, and the plain command 1001 brings
    // the hidden panel back.
    runMainCommand(globals, CommandId::ShowHide, 1);
    EXPECT_TRUE(::IsWindowVisible(panel()));
    runMainCommand(globals, CommandId::ShowHide);
    EXPECT_FALSE(::IsWindowVisible(panel()));
    runMainCommand(globals, CommandId::ShowHide, 0);
    EXPECT_FALSE(::IsWindowVisible(panel()));
    send(WM_COMMAND, 1001);
    EXPECT_TRUE(::IsWindowVisible(panel()));
}

TEST_F(PanelMessages, UndisturbedModeSwitchesOnAndOff) {
    const bool before = undisturbedModeOn(globals);
    // Command 1007 flips undisturbed mode each time, so two sends end where it began.
    send(WM_COMMAND, 1007);
    EXPECT_EQ(undisturbedModeOn(globals), !before);
    send(WM_COMMAND, 1007);
    EXPECT_EQ(undisturbedModeOn(globals), before);
}

TEST_F(PanelMessages, ToggleHidesTheShownAndShowsTheHiddenPanel) {
    const std::size_t mark = scripts().size();
    // 1006 is the toggle: hide, then show.
    send(WM_COMMAND, 1006);
    EXPECT_FALSE(::IsWindowVisible(panel()));
    send(WM_COMMAND, 1006);
    EXPECT_TRUE(::IsWindowVisible(panel()));
    // The page hears of each, and is asked for nothing else.
    EXPECT_EQ(scriptsSince(mark),
              (std::vector<std::string>{"javascript:Fn.winEvent.hide();", "javascript:Fn.winEvent.show();"}));
}

TEST_F(PanelMessages, RunAsksThePageForItsModalAction) {
    const std::size_t mark = scripts().size();
    // 1005 runs nothing itself; it asks the page to run its modal action.
    send(WM_COMMAND, 1005);
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{"javascript:modalExecute();"});
}

// ---- Characters that reach the page ----

// The page's key-press events take UTF-16 units: a code page 936 text posted to the
// panel reaches them as its characters, one event per character, in order.
TEST_F(PanelMessages, PostedTextReachesThePageAsItsCharacters) {
    // Four code page 936 bytes for two characters, then "a".
    postTextAsChars(panel(), "\xD6\xD0\xCE\xC4" "a");
    pumpMessages();
    std::vector<std::string> codes;
    for (const auto& call : standIn.callsOf("wkeFireKeyPressEvent")) codes.push_back(call.arguments.at(1));
    // 20013 is 0x4E2D and 25991 is 0x6587, the units the wide IME test expects; 97 is 'a'.
    EXPECT_EQ(codes, (std::vector<std::string>{"20013", "25991", "97"}));
}

TEST_F(PanelMessages, WhileThePageCapturesAKeyPressBecomesItsTextAndCharactersStop) {
    globals.keyCaptures->main.on = 1;
    // The element id the key's name is written into.
    globals.keyCaptures->main.element = "key";
    const std::size_t mark = scripts().size();
    // F5 is named into #key and the down event is taken (1); the character is taken too, and
    // neither reaches the engine.
    EXPECT_EQ(send(WM_KEYDOWN, VK_F5), 1);
    EXPECT_EQ(send(WM_CHAR, 'x'), 1);
    EXPECT_EQ(scriptsSince(mark), std::vector<std::string>{"javascript:$('#key').val('F5');"});
    EXPECT_TRUE(standIn.callsOf("wkeFireKeyDownEvent").empty());
    EXPECT_TRUE(standIn.callsOf("wkeFireKeyPressEvent").empty());
    globals.keyCaptures->main.on = 0;
    send(WM_CHAR, 'x');
    EXPECT_EQ(standIn.callsOf("wkeFireKeyPressEvent").size(), 1u) << "the page has its characters again";
}

// ---- Input-method results ----

struct FakeIme {
    // Counts contexts taken and released; each case resets them before the call.
    static inline int taken = 0;
    static inline int released = 0;
    static inline bool noContext = false;
    static inline std::wstring result;
    static HIMC get(HWND) {
        if (noContext) return nullptr;
        ++taken;
        return reinterpret_cast<HIMC>(0x1234);
    }
    // Follows the two-call pattern: a null buffer asks for the size in bytes, a buffer gets at
    // most bytes of the result.
    static LONG read(HIMC, void* buffer, DWORD bytes) {
        const auto size = static_cast<LONG>(result.size() * sizeof(wchar_t));
        if (buffer != nullptr) std::memcpy(buffer, result.data(), std::min<DWORD>(bytes, static_cast<DWORD>(size)));
        return size;
    }
    static BOOL release(HWND, HIMC) {
        ++released;
        return TRUE;
    }
};

struct ImeCase {
    const char* name;
    bool noContext;
    std::wstring result;
    int answer;
    std::vector<WPARAM> characters;
};
class ImeResult : public ::testing::TestWithParam<ImeCase> {};

TEST_P(ImeResult, PostsTheResultAsCharactersAndReleasesTheContext) {
    const ImeCase& c = GetParam();
    FakeIme::taken = FakeIme::released = 0;
    FakeIme::noContext = c.noContext;
    FakeIme::result = c.result;
    // An 8-bit window takes the posted bytes as they are.
    const HWND window = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const ImeCalls calls{&FakeIme::get, &FakeIme::read, &FakeIme::release};
    EXPECT_EQ(takeImeResultWith(window, calls), c.answer);
    // Every context taken is released, and with no context none is taken or released.
    EXPECT_EQ(FakeIme::released, FakeIme::taken);
    std::vector<WPARAM> posted;
    MSG message;
    while (::PeekMessageA(&message, window, WM_CHAR, WM_CHAR, PM_REMOVE)) posted.push_back(message.wParam);
    EXPECT_EQ(posted, c.characters);
    ::DestroyWindow(window);
}

// The panel's procedures are wide: there the result arrives as its characters themselves.
TEST(ImeResultWide, AWideWindowGetsTheCharactersThemselves) {
    FakeIme::taken = FakeIme::released = 0;
    FakeIme::noContext = false;
    FakeIme::result = L"\u4e2d\u6587";
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    const ImeCalls calls{&FakeIme::get, &FakeIme::read, &FakeIme::release};
    // A wide window needs no conversion: each UTF-16 unit is one WM_CHAR.
    EXPECT_EQ(takeImeResultWith(window, calls), 1);
    std::vector<WPARAM> posted;
    MSG message;
    while (::PeekMessageW(&message, window, WM_CHAR, WM_CHAR, PM_REMOVE)) posted.push_back(message.wParam);
    EXPECT_EQ(posted, (std::vector<WPARAM>{0x4E2D, 0x6587}));
    ::DestroyWindow(window);
}

// An empty result answers 0 and posts nothing; without a context nothing is posted either.
INSTANTIATE_TEST_SUITE_P(Results, ImeResult, ::testing::Values(
    // "中文" is D6 D0 CE C4 in code page 936: four characters, lead bytes first.
    ImeCase{"TwoChineseCharacters", false, L"\u4e2d\u6587", 1, {0xD6, 0xD0, 0xCE, 0xC4}},
    ImeCase{"NoResult", false, L"", 0, {}},
    ImeCase{"NoContext", true, L"x", 0, {}}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
