// The panel made in the test process on the stand-in engine: its first place, what its
// creation handler sets up in order, and the window operations it offers.
#include "app/windows/main_window.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "app/config/startup_shortcut.h"
#include "app/desktop/desktop_parts.h"
#include "app/startup/start_up.h"
#include "app/windows/main_window_filter.h"
#include "app/windows/windows_state.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/app/support/recording_tray.h"
#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;
using testing_support::TrayNotice;

// ---- The first place, as a table ----

struct PlaceCase {
    const char* name;
    std::map<std::string, std::string> stored;
    int dpi;
    WindowBounds expected;  // top, left, height, width
    std::optional<int> zoomLevel;
    RECT workArea = {0, 0, 1024, 768};
};

class FirstPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(FirstPlace, FollowsCfgIniAndTheScreen) {
    const PlaceCase& c = GetParam();
    PanelPlaceInputs inputs;
    inputs.stored = [&](std::string_view key) -> std::optional<std::string> {
        const auto found = c.stored.find(std::string(key));
        if (found == c.stored.end()) return std::nullopt;
        return found->second;
    };
    inputs.screenWidth = 1024;
    inputs.screenHeight = 768;
    inputs.dpi = c.dpi;
    inputs.workArea = c.workArea;
    const PanelPlace place = initialPanelPlace(inputs);
    EXPECT_EQ(place.bounds.top, c.expected.top);
    EXPECT_EQ(place.bounds.left, c.expected.left);
    EXPECT_EQ(place.bounds.height, c.expected.height);
    EXPECT_EQ(place.bounds.width, c.expected.width);
    EXPECT_EQ(place.zoomLevel, c.zoomLevel);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPlace, ::testing::Values(
    PlaceCase{"FirstStartAt96", {}, 96, {114, 217, 540, 590}, std::nullopt},
    // 885 x 810 centred: left 512 - 442.5 truncated, top 384 - 405 raised to 0, in a work
    // area that holds 810 pixels; one of 768 holds it to 768.
    PlaceCase{"FirstStartAt144", {}, 144, {0, 69, 810, 885}, 150, {0, 0, 1024, 810}},
    PlaceCase{"FirstStartAt144OnA768PixelScreen", {}, 144, {0, 69, 768, 885}, 150},
    PlaceCase{"FirstStartAt120", {}, 120, {46, 143, 675, 738}, 125},
    PlaceCase{"Stored", {{"top", "80"}, {"left", "100"}, {"height", "500"}, {"width", "600"}}, 144,
              {80, 100, 500, 600}, std::nullopt},
    PlaceCase{"NegativeTopKept", {{"top", "-50"}, {"height", "500"}}, 96, {-50, 217, 500, 590}, std::nullopt},
    PlaceCase{"HalfPixelDropped", {{"width", "591"}, {"height", "541"}}, 96, {113, 216, 541, 591}, std::nullopt},
    PlaceCase{"ZeroExtentsUseTheDefault", {{"height", "0"}, {"width", "0"}}, 96, {114, 217, 540, 590}, std::nullopt},
    PlaceCase{"TinyExtentsUseTheDefault", {{"height", "3"}, {"width", "49"}}, 96, {114, 217, 540, 590}, std::nullopt},
    PlaceCase{"SmallButUsableKept", {{"height", "50"}, {"width", "50"}}, 96, {359, 487, 50, 50}, std::nullopt},
    PlaceCase{"MalformedReadsAsZero", {{"height", "tall"}}, 96, {114, 217, 540, 590}, std::nullopt},
    // A panel larger than the work area gets the work area's size before it is placed.
    PlaceCase{"WiderThanTheScreenIsFitted", {{"width", "1500"}}, 96, {114, 0, 540, 1024}, std::nullopt},
    PlaceCase{"LargestExtentsAreFitted", {{"width", "2147483647"}, {"height", "2147483647"}}, 96, {0, 0, 768, 1024},
              std::nullopt},
    PlaceCase{"HigherThanTheWorkAreaAboveTheTaskbar", {{"height", "800"}}, 96, {15, 217, 738, 590}, std::nullopt,
              {0, 0, 1024, 738}},
    PlaceCase{"ScaledAt144BeyondTheScreenIsFitted", {{"width", "1000"}}, 144, {0, 0, 768, 1024}, 150},
    PlaceCase{"StoredPlaceKeptWithAFittedSize", {{"left", "-476"}, {"width", "1500"}}, 96, {114, -476, 540, 1024},
              std::nullopt}),
    testing_support::CaseName());

struct FitCase {
    const char* name;
    RECT window;
    std::optional<POINT> expected;
};
class InsideWorkArea : public ::testing::TestWithParam<FitCase> {};

TEST_P(InsideWorkArea, MovesOnlyWhatSticksOut) {
    const RECT work{0, 0, 1024, 738};
    const std::optional<POINT> place = placeInsideWorkArea(GetParam().window, work);
    ASSERT_EQ(place.has_value(), GetParam().expected.has_value());
    if (place) {
        EXPECT_EQ(place->x, GetParam().expected->x);
        EXPECT_EQ(place->y, GetParam().expected->y);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InsideWorkArea, ::testing::Values(
    FitCase{"Inside", {10, 10, 600, 550}, std::nullopt},
    FitCase{"AboveAndLeft", {-30, -50, 560, 490}, POINT{0, 0}},
    FitCase{"RightAndBelow", {700, 500, 1290, 1040}, POINT{434, 198}},
    // Wider than the work area: the left edge ends at work.right - (right - work.left),
    // measured from the left edge that the step before set.
    FitCase{"WiderThanTheWorkArea", {-10, 0, 1090, 500}, POINT{-66, 0}},
    FitCase{"WiderThanTheWorkAreaFromInside", {20, 0, 1120, 500}, POINT{-76, 0}},
    FitCase{"TallerThanTheWorkArea", {0, 0, 500, 800}, POINT{0, -62}},
    FitCase{"TallerThanTheWorkAreaFromAbove", {0, -10, 500, 790}, POINT{0, -52}}),
    testing_support::CaseName());

// ---- The panel made ----

// The work area of the panel's monitor.
RECT workAreaOf(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}


class Panel : public PanelFixture {};
// Its cases that lie under the shared cursor.
using PanelSharedDesktop = Panel;

// ---- The first page: the tray icon after it, and no paint of an empty view before it ----

class PanelFirstPage : public PanelFixture {
protected:
    ~PanelFirstPage() override { testing_support::trayWitness() = nullptr; }
    // The panel, with desktop parts whose tray calls are recorded; each record that
    // reaches the "shell" notes whether the page had been served by then.
    PanelMade makeRecordedPanel() {
        recordTrayCalls();
        testing_support::trayWitness() = [this] { return pageServed(); };
        return makePanel();
    }
    // "cfg.ini" and a pack that holds the main page beside the language files.
    void writeCfgAndPage(const std::string& lines) const {
        writeCfg(lines);
        PackWriter writer;
        writer.addFile(L"lang\\zh-CN.min.json", testing_support::bytesOf(testing_support::baseLanguageFile()), false);
        writer.addFile(L"index.html", testing_support::bytesOf("<title>Zorv</title><p>the first page</p>"), false);
        scratch.writeFile(L"program\\app.arae", writer.build());
    }
    bool pageServed() const {
        int length = 0;
        return view() != nullptr && control.stubViewDocument(view(), &length) != nullptr;
    }
};

TEST_F(PanelFirstPage, TheTrayIconIsAddedOnceAfterThePageWasServedWithItsRecord) {
    writeCfgAndPage("winName=Zorv first page\r\n");
    ASSERT_EQ(makeRecordedPanel(), PanelMade::Ready);
    EXPECT_TRUE(testing_support::trayNotices().empty()) << "the icon reached the shell before the page was asked for";
    ASSERT_TRUE(testing_support::pumpUntil([] { return !testing_support::trayNotices().empty(); }));
    pumpMessages();
    const std::vector<testing_support::TrayNotice> notices = testing_support::trayNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_TRUE(notices[0].witnessed) << "added before the page was served";
    const NOTIFYICONDATAW& record = notices[0].record;
    EXPECT_EQ(record.cbSize, kTrayRecordSize);
    EXPECT_EQ(record.hWnd, panel());
    EXPECT_EQ(record.uID, 0u);
    EXPECT_EQ(record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(record.uCallbackMessage, kPanelTrayMessage);
    EXPECT_STREQ(record.szTip, L"Zorv first page");
    EXPECT_NE(record.hIcon, nullptr);

    // The shell made its taskbar again: the icon goes back in with the same record.
    ::SendMessageW(panel(), ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    ASSERT_EQ(testing_support::trayNotices().size(), 2u);
    const TrayNotice& again = testing_support::trayNotices()[1];
    EXPECT_EQ(again.message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(again.record.hWnd, panel());
    EXPECT_EQ(again.record.uCallbackMessage, kPanelTrayMessage);
    EXPECT_STREQ(again.record.szTip, L"Zorv first page");
}

TEST_F(PanelFirstPage, TheStartupShortcutIsMadeOnceAfterThePageWasServed) {
    writeCfgAndPage("winName=Zorv first page\r\n");
    ASSERT_EQ(makeRecordedPanel(), PanelMade::Ready);
    EXPECT_TRUE(system.links().empty()) << "the shortcut was made before the page was asked for";
    ASSERT_TRUE(testing_support::pumpUntil([this] { return !system.links().empty(); }));
    EXPECT_TRUE(pageServed());
    pumpMessages();
    ASSERT_EQ(system.links().size(), 1u);
    EXPECT_EQ(system.links()[0].linkPath,
              system.startupFolderPath() + L"\\" + startupShortcutName("Zorv first page", globals.appState->instanceKey));
    EXPECT_EQ(system.links()[0].arguments, L"-AutoStart");
}

TEST_F(PanelFirstPage, WithTheIconHiddenNothingIsAddedAfterThePage) {
    writeCfgAndPage("hideNotifyIcon=1\r\n");
    ASSERT_EQ(makeRecordedPanel(), PanelMade::Ready);
    ASSERT_TRUE(testing_support::pumpUntil([this] { return pageServed(); }));
    pumpMessages();
    for (const testing_support::TrayNotice& notice : testing_support::trayNotices()) {
        EXPECT_EQ(notice.message, static_cast<DWORD>(NIM_DELETE));
    }
}

TEST_F(PanelFirstPage, ASizeChangeBeforeThePageStillReachesTheView) {
    writeCfgAndPage("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ASSERT_FALSE(pageServed());
    ::SetWindowPos(panel(), nullptr, 0, 0, 600, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(globals.mainWebView->width(), 600);
    EXPECT_EQ(globals.mainWebView->height(), 500);
}

struct FirstPaintCase {
    const char* name;
    const char* cfg;
};

class PanelFirstPaint : public PanelFirstPage, public ::testing::WithParamInterface<FirstPaintCase> {};

TEST_P(PanelFirstPaint, IsThePagesOnlyPaintFromTheStart) {
    writeCfgAndPage(GetParam().cfg);
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ASSERT_TRUE(testing_support::pumpUntil([this] { return pageServed(); }));
    pumpMessages();
    int blank = -1;
    EXPECT_EQ(control.stubPaintsAnnounced(view(), &blank), 1);
    EXPECT_EQ(blank, 0) << "paints of the empty view before its page";
}

INSTANTIATE_TEST_SUITE_P(Starts, PanelFirstPaint,
                         ::testing::Values(FirstPaintCase{"Shown", ""},
                                           FirstPaintCase{"HiddenAtStart", "hidePanelStart=1\r\n"},
                                           FirstPaintCase{"AtTheCursor", "winFollowMouse=1\r\n"},
                                           FirstPaintCase{"AtTwiceTheZoom", "zoomLevel=200\r\n"}),
                         testing_support::CaseName());

TEST_F(Panel, HasItsClassTitleStylesAndThePlaceOfCfgIni) {
    // Leading zeros: a save of the place would write "80" and "100".
    writeCfg("top=080\r\nleft=0100\r\nheight=500\r\nwidth=600\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    wchar_t text[64] = {};
    ::GetClassNameW(panel(), text, 64);
    EXPECT_STREQ(text, L"ZorvLauncher");
    ::GetWindowTextW(panel(), text, 64);
    EXPECT_STREQ(text, L"Zorv");
    EXPECT_EQ(getWindowBounds(panel()), (WindowPlace{100, 80, 600, 500}));
    EXPECT_NE(::GetWindowLongPtrW(panel(), GWL_STYLE) & WS_POPUP, 0);
    EXPECT_NE(::GetWindowLongPtrW(panel(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    EXPECT_TRUE(::IsWindowVisible(panel()));
    EXPECT_EQ(globals.appState->panelVisible, 1);
    EXPECT_EQ(globals.appState->mainWebViewReady, 1);
    EXPECT_EQ(globals.windows->panel.ready, 1);
    // Nothing was saved by the moves of the creation.
    EXPECT_EQ(setting("top"), "080");
    EXPECT_EQ(setting("left"), "0100");
}

// How often the panel's creation asked the system for one key of a file.
int keyReads = 0;
DWORD WINAPI countedKeyRead(LPCSTR section, LPCSTR key, LPCSTR fallback, LPSTR buffer, DWORD size, LPCSTR file) {
    ++keyReads;
    return testing_support::systemRoutine<decltype(&countedKeyRead)>(L"kernel32.dll", "GetPrivateProfileStringA")(
        section, key, fallback, buffer, size, file);
}

// Each key read opens and reads the file again: the stored place comes from the one read
// of "[cfg]" that the settings apply makes too.
TEST_F(Panel, ItsStoredPlaceIsReadWithTheSectionNotKeyByKey) {
    writeCfg("top=80\r\nleft=100\r\nheight=500\r\nwidth=600\r\n");
    const testing_support::ImportPatch<decltype(&countedKeyRead)> keys("GetPrivateProfileStringA", &countedKeyRead);
    ASSERT_TRUE(keys.active());
    keyReads = 0;
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(keyReads, 0);
    EXPECT_EQ(getWindowBounds(panel()), (WindowPlace{100, 80, 600, 500}));
}

TEST_F(Panel, TheFirstShowKeepsTheStoredPlaceWhenNothingIsInCfgIni) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const WindowPlace place = getWindowBounds(panel());
    EXPECT_EQ(place.width, 590);
    EXPECT_EQ(place.height, 540);
    EXPECT_EQ(globals.windowBounds->width, 590);
    EXPECT_EQ(globals.windowBounds->height, 540);
    EXPECT_EQ(setting("zoomLevel"), "^_^");
}

TEST_F(Panel, AFirstStartAt144DpiWritesTheZoomAndScalesThePanel) {
    writeCfg("");
    ASSERT_EQ(makePanel(144), PanelMade::Ready);
    EXPECT_EQ(setting("zoomLevel"), "150");
    const WindowPlace place = getWindowBounds(panel());
    EXPECT_EQ(place.width, 885);
    // 810 high, or as high as the work area when that is less.
    EXPECT_EQ(place.height, std::min<int>(810, workAreaOf(panel()).bottom - workAreaOf(panel()).top));
    EXPECT_FLOAT_EQ(globals.mainWebView->zoomFactor(), 1.5f);
}

TEST_F(Panel, StaysHiddenWithHidePanelStart) {
    writeCfg("hidePanelStart=1\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_FALSE(::IsWindowVisible(panel()));
    EXPECT_EQ(globals.appState->panelVisible, 0);
}

TEST_F(Panel, SetsUpItsViewInOrderAndLoadsTheMainPage) {
    writeCfg("debug=1\r\n");
    control.stubClearCallLog();
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const std::vector<std::string> wanted = {
        "wkeCreateWebView", "wkeSetNavigationToNewWindowEnable", "wkeSetMemoryCacheEnable", "wkeSetCspCheckEnable",
        "wkeSetZoomFactor", "wkeSetCookieJarFullPath", "wkeSetLocalStorageFullPath", "wkeSetDeviceParameter",
        "wkeJsBindFunction", "wkeOnAlertBox", "wkeOnConfirmBox", "wkeOnPromptBox", "wkeOnLoadUrlBegin", "wkeLoadURLW"};
    std::vector<std::string> bound;
    for (const testing_support::EngineCall& call : standIn.calls()) {
        if (call.name == "wkeJsBindFunction") bound.push_back(call.arguments.at(0));
    }
    EXPECT_EQ(firstCallsAmong(wanted), wanted);
    EXPECT_EQ(bound, (std::vector<std::string>{"sendMessage", "Debug"}));
    EXPECT_EQ(control.stubViewUrl(view()), std::string("file:///velq:/index.html"));
    EXPECT_TRUE(globals.mainWebView->borderHitTest());
}

// The start-up leaves the engine to the panel: its creation handler starts it, with the
// settings block, before it makes its view.
TEST_F(Panel, ItsCreationStartsTheEngineWithItsSettingsBlockBeforeItsView) {
    writeCfg("");
    control.stubReset();
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const std::vector<std::string> names = callNames();
    const auto started = std::find(names.begin(), names.end(), "wkeInitializeEx");
    ASSERT_NE(started, names.end()) << "the panel did not start the engine";
    EXPECT_EQ(std::count(names.begin(), names.end(), "wkeInitializeEx"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "wkeInitialize"), 0);
    EXPECT_LT(started, std::find(names.begin(), names.end(), "wkeCreateWebView"));
    std::vector<unsigned char> block(300, 0xCC);
    block.resize(static_cast<std::size_t>(std::max(0, control.stubSettingsBlock(block.data(), 300))));
    std::vector<unsigned char> expected(212, 0);
    expected[208] = 4;
    EXPECT_EQ(block, expected);
    EXPECT_NE(tabKeyHookHandle(), nullptr);
    EXPECT_TRUE(standIn.violations().empty());
}

// The box tells of the failure; the program then ends with 0, as every path that ends it does.
TEST_F(Panel, WithoutAWebViewItIsReportedAndTheProgramEndsWithZero) {
    writeCfg("");
    control.stubFailNextCreateView();
    EXPECT_EQ(makePanel(), PanelMade::NoWebView);
    control.stubFailNextCreateView();
    EXPECT_EQ(createMainWindow(globals), 0);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"no panel");
    EXPECT_EQ(boxes[0].caption, L"Zorv");
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONERROR | MB_TOPMOST));
}

// Refuses the creation of the panel's window on this thread.
LRESULT CALLBACK refusePanelWindow(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t name[64] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), name, 64);
        if (std::wstring_view(name) == L"ZorvLauncher") return 1;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// At start the language texts are loaded by the first settings apply, inside the panel's
// creation handler: a first panel whose window cannot be made at all never ran it, and
// its box still speaks the language of the texts.
struct NoWindowCase {
    const char* name;
    bool earlierPanel;  // a panel was made and destroyed before
};

class PanelWithoutItsWindow : public PanelFixture, public ::testing::WithParamInterface<NoWindowCase> {};

TEST_P(PanelWithoutItsWindow, IsReportedAndTheProgramEndsWithZero) {
    writeCfg("");
    if (GetParam().earlierPanel) {
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        destroyMainWindow();
    } else {
        prepareGlobals();
    }
    const HHOOK hook = ::SetWindowsHookExW(WH_CBT, &refusePanelWindow, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const int code = createMainWindow(globals);
    ::UnhookWindowsHookEx(hook);
    EXPECT_EQ(code, 0);
    const auto boxes = system.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"no panel");
    EXPECT_EQ(boxes[0].caption, L"Zorv");
    EXPECT_EQ(boxes[0].flags, static_cast<UINT>(MB_ICONERROR | MB_TOPMOST));
}

INSTANTIATE_TEST_SUITE_P(Cases, PanelWithoutItsWindow, ::testing::Values(
    NoWindowCase{"AfterAnEarlierPanel", true},
    NoWindowCase{"AtTheFirstCreation", false}),
    testing_support::CaseName());

// ---- Hand-overs posted while the panel is made or does their work ----

// A post from another thread, as the hook thread or a tick makes it, once, at the first
// message sent to the panel that the moment wants; what the hook below works on.
struct PostOnce {
    LauncherGlobals* globals = nullptr;
    PanelHandOver* handOver = nullptr;
    bool beforeHandlers = false;  // only while the panel's handlers are not yet in front
    bool dispatch = false;        // then dispatched, as a message box's loop would
    bool posted = false;
};
PostOnce postOnce;

LRESULT CALLBACK postOnceAtASentMessage(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    PostOnce& once = postOnce;
    const HWND panel = once.globals != nullptr ? once.globals->appState->mainWindowHandle.get() : nullptr;
    const bool moment = !once.beforeHandlers || once.globals->windows->panel.handlers.window() == nullptr;
    if (code == HC_ACTION && !once.posted && panel != nullptr && sent->hwnd == panel && moment) {
        once.posted = true;
        std::thread([panel, &once] { once.handOver->post(panel); }).join();
        const UINT message = once.handOver->message();
        MSG waiting{};
        while (once.dispatch && ::PeekMessageW(&waiting, panel, message, message, PM_REMOVE)) {
            ::DispatchMessageW(&waiting);
        }
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// Runs the work with the hook in place; true when it posted.
template <typename Work>
bool withPostOnce(LauncherGlobals& globals, PanelHandOver& handOver, bool beforeHandlers, Work work) {
    postOnce = {&globals, &handOver, beforeHandlers, beforeHandlers, false};
    const HHOOK hook = ::SetWindowsHookExW(WH_CALLWNDPROC, &postOnceAtASentMessage, nullptr, ::GetCurrentThreadId());
    EXPECT_NE(hook, nullptr);
    work();
    if (hook != nullptr) ::UnhookWindowsHookEx(hook);
    postOnce.globals = nullptr;
    return postOnce.posted;
}

// The hand-over's messages waiting in the panel's queue, taken out.
int takeWaiting(HWND panel, const PanelHandOver& handOver) {
    int count = 0;
    MSG message{};
    while (::PeekMessageW(&message, panel, handOver.message(), handOver.message(), PM_REMOVE)) ++count;
    return count;
}

struct EarlyHandOverCase {
    const char* name;
    PanelHandOver& (*of)(DesktopContext& context);
};

class EarlyHandOver : public PanelFixture, public ::testing::WithParamInterface<EarlyHandOverCase> {};

// A hand-over that reached the panel before its handlers must not leave its flag set: every
// later post would fold into the message that is gone, and the trigger would stay dead.
TEST_P(EarlyHandOver, DispatchedWhileThePanelIsMadeLeavesTheNextPostToReachIt) {
    writeCfg("");
    prepareGlobals();
    DesktopContext* context = desktopContext(globals);
    ASSERT_NE(context, nullptr);
    PanelHandOver& handOver = GetParam().of(*context);
    PanelMade made = PanelMade::NoWindow;
    ASSERT_TRUE(withPostOnce(globals, handOver, true, [&] { made = makeMainWindow(globals); }));
    ASSERT_EQ(made, PanelMade::Ready);
    std::thread([&] { handOver.post(panel()); }).join();
    EXPECT_EQ(takeWaiting(panel(), handOver), 1);
}

INSTANTIATE_TEST_SUITE_P(HandOvers, EarlyHandOver, ::testing::Values(
    EarlyHandOverCase{"HookToggle", [](DesktopContext& c) -> PanelHandOver& { return c.triggers->toggle; }},
    EarlyHandOverCase{"HotCorner", [](DesktopContext& c) -> PanelHandOver& { return c.controller->cornerShow; }},
    EarlyHandOverCase{"EdgeReveal", [](DesktopContext& c) -> PanelHandOver& { return c.controller->edgeReveal; }}),
    testing_support::CaseName());

// The panel's handlers take a hand-over's message before its work and only there: a post
// during the work is one more message, and the posts after it fold into that one.
TEST_F(Panel, APostDuringAHandOversWorkIsOneMoreMessageThatLaterPostsFoldInto) {
    writeCfg("hidePanelStart=1\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    PanelHandOver& toggle = desktopContext(globals)->triggers->toggle;
    std::thread([&] { toggle.post(panel()); }).join();
    MSG message{};
    ASSERT_TRUE(::PeekMessageW(&message, panel(), toggle.message(), toggle.message(), PM_REMOVE));
    // The toggle shows the panel, which sends it messages: the first brings the post.
    ASSERT_TRUE(withPostOnce(globals, toggle, false, [&] { ::DispatchMessageW(&message); }));
    EXPECT_TRUE(::IsWindowVisible(panel()));
    std::thread([&] { toggle.post(panel()); }).join();
    EXPECT_EQ(takeWaiting(panel(), toggle), 1);
}

struct ZoomCase {
    const char* name;
    int zoomLevel;
    float factor;
};
class WebZoom : public PanelFixture, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(WebZoom, IsHeldTo70To600Percent) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    globals.settings->zoomLevel = GetParam().zoomLevel;
    applyWebZoom(globals);
    EXPECT_FLOAT_EQ(globals.mainWebView->zoomFactor(), GetParam().factor);
}

INSTANTIATE_TEST_SUITE_P(Levels, WebZoom, ::testing::Values(
    ZoomCase{"Above", 1000, 6.0f}, ZoomCase{"Below", 10, 0.7f}, ZoomCase{"Inside", 125, 1.25f}),
    testing_support::CaseName());

TEST_F(Panel, SavedBoundsFollowMovesOnlyWhenThePositionIsNotLocked) {
    writeCfg("top=10\r\nleft=10\r\nheight=500\r\nwidth=600\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    moveWindowTo(panel(), 40, 30);
    EXPECT_EQ(setting("left"), "40");
    EXPECT_EQ(setting("top"), "30");
    globals.settings->lockPanelPosition = 1;
    moveWindowTo(panel(), 70, 60);
    EXPECT_EQ(setting("left"), "40");
}

TEST_F(Panel, IsInAMonitorCornerOnlyWhenTwoEdgesMeetTheMonitors) {
    writeCfg("height=500\r\nwidth=600\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    ::SetWindowPos(panel(), nullptr, screenWidth - 600, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_TRUE(isWindowInMonitorCorner(globals));
    ::SetWindowPos(panel(), nullptr, screenWidth - 601, 0, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    EXPECT_FALSE(isWindowInMonitorCorner(globals));
}

TEST_F(Panel, ShowAndHideTellThePage) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const std::size_t mark = scripts().size();
    ::ShowWindow(panel(), SW_HIDE);
    EXPECT_EQ(globals.appState->panelVisible, 0);
    ::ShowWindow(panel(), SW_SHOW);
    EXPECT_EQ(globals.appState->panelVisible, 1);
    EXPECT_EQ(scriptsSince(mark), (std::vector<std::string>{"javascript:Fn.winEvent.hide();",
                                                            "javascript:Fn.winEvent.show();"}));
}

// The tops of the places the spied window is moved to, in order.
HWND spiedWindow = nullptr;
std::vector<int> spiedTops;
LRESULT CALLBACK recordMoves(int code, WPARAM wParam, LPARAM lParam) {
    const auto* sent = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == spiedWindow && sent->message == WM_WINDOWPOSCHANGED) {
        const auto* place = reinterpret_cast<const WINDOWPOS*>(sent->lParam);
        if ((place->flags & SWP_NOMOVE) == 0) spiedTops.push_back(place->y);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Panel, EachShowReturnsToTheHomePlaceAfterFittingIt) {
    writeCfg("top=-50\r\nleft=100\r\nheight=500\r\nwidth=600\r\nlockPanelPosition=1\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ::ShowWindow(panel(), SW_HIDE);
    ::ShowWindow(panel(), SW_SHOW);
    EXPECT_EQ(getWindowBounds(panel()).top, -50);
    EXPECT_EQ(setting("top"), "-50");
    // The next show first fits the panel into the work area, then returns it home.
    spiedWindow = panel();
    spiedTops.clear();
    const HHOOK spy = ::SetWindowsHookExW(WH_CALLWNDPROCRET, &recordMoves, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(spy, nullptr);
    ::ShowWindow(panel(), SW_HIDE);
    ::ShowWindow(panel(), SW_SHOW);
    ::UnhookWindowsHookEx(spy);
    EXPECT_EQ(spiedTops, (std::vector<int>{0, -50}));
    EXPECT_EQ(setting("top"), "-50");
    // Unlocked, the fit's move is saved and becomes the home place.
    globals.settings->lockPanelPosition = 0;
    ::ShowWindow(panel(), SW_HIDE);
    ::ShowWindow(panel(), SW_SHOW);
    EXPECT_EQ(getWindowBounds(panel()).top, 0);
    EXPECT_EQ(setting("top"), "0");
}

bool liesIn(const RECT& area, const WindowPlace& place) {
    return place.left >= area.left && place.top >= area.top && place.left + place.width <= area.right &&
           place.top + place.height <= area.bottom;
}

// The panel made from the settings lies in the work area, and again after the next show.
void expectOnTheScreenMadeAndShownAgain(HWND panel) {
    const RECT work = workAreaOf(panel);
    EXPECT_TRUE(liesIn(work, getWindowBounds(panel))) << "made";
    ::ShowWindow(panel, SW_HIDE);
    ::ShowWindow(panel, SW_SHOW);
    EXPECT_TRUE(liesIn(work, getWindowBounds(panel))) << "shown again";
}

TEST_F(PanelSharedDesktop, LargerThanTheScreenItIsFittedAndNoPlaceOffTheScreenIsSaved) {
    writeCfg("width=1500\r\nheight=2147483647\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    expectOnTheScreenMadeAndShownAgain(panel());
    for (const char* key : {"left", "top"}) {
        const std::string saved = setting(key);
        if (saved != "^_^") {
            EXPECT_GE(std::atoi(saved.c_str()), 0) << key << " saved off the screen";
        }
    }
}

TEST_F(Panel, APlaceOffTheScreenInCfgIniIsBroughtBackOnEveryShow) {
    writeCfg("left=-476\r\ntop=40\r\nwidth=600\r\nheight=500\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    // Shown again, the panel goes to its home place, itself brought inside.
    expectOnTheScreenMadeAndShownAgain(panel());
}

// ---- Following the mouse and the tray hover: they move the real cursor, one at a time ----

// A place given from the work area's left and top (from its right and bottom when negative).
struct Offset {
    int x, y;
};
POINT inWorkArea(const RECT& work, Offset offset) {
    return {offset.x < 0 ? work.right + offset.x : work.left + offset.x,
            offset.y < 0 ? work.bottom + offset.y : work.top + offset.y};
}

struct FollowCase {
    const char* name;
    Offset cursor;
    Offset panel;  // from the work area's left and top to the panel's
    bool fromRightAndBottom = false;  // instead: from the panel's right and bottom to the work area's
};
class PanelAtTheCursorSharedDesktop : public PanelFixture, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(PanelAtTheCursorSharedDesktop, IsCentredOnItAndKeptInTheWorkArea) {
    writeCfg("winFollowMouse=1\r\nhidePanelStart=1\r\nwidth=590\r\nheight=540\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    const RECT work = workAreaOf(panel());
    const POINT cursor = inWorkArea(work, GetParam().cursor);
    ASSERT_TRUE(::SetCursorPos(cursor.x, cursor.y));
    ::ShowWindow(panel(), SW_SHOW);
    const WindowPlace place = getWindowBounds(panel());
    const Offset wanted = GetParam().panel;
    if (GetParam().fromRightAndBottom) {
        EXPECT_EQ(work.right - (place.left + place.width), wanted.x);
        EXPECT_EQ(work.bottom - (place.top + place.height), wanted.y);
    } else {
        EXPECT_EQ(place.left - work.left, wanted.x);
        EXPECT_EQ(place.top - work.top, wanted.y);
    }
}

INSTANTIATE_TEST_SUITE_P(Cursors, PanelAtTheCursorSharedDesktop, ::testing::Values(
    FollowCase{"Inside", {400, 300}, {105, 30}},
    FollowCase{"NearTheTopLeft", {10, 10}, {0, 0}},
    FollowCase{"NearTheBottomRight", {-5, -5}, {0, 0}, true}),
    testing_support::CaseName());

// A helper window whose WM_APP moves the cursor, so that the move comes while the panel waits.
constexpr POINT kHoverPlace{300, 300};
LRESULT CALLBACK moveCursorOnApp(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) ::SetCursorPos(kHoverPlace.x + 10, kHoverPlace.y);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

class PanelTrayHoverSharedDesktop : public PanelFixture {
protected:
    void SetUp() override {
        writeCfg("hidePanelStart=1\r\nmouseNotifyIconShow=1\r\nmouseNotifyIconShowDelay=250\r\n");
        ASSERT_EQ(makePanel(), PanelMade::Ready);
        ASSERT_TRUE(::SetCursorPos(kHoverPlace.x, kHoverPlace.y));
    }
    void hover() { ::SendMessageW(panel(), kPanelTrayMessage, 0, WM_MOUSEMOVE); }
};

TEST_F(PanelTrayHoverSharedDesktop, ACursorThatRestsForTheDelayShowsThePanel) {
    hover();
    EXPECT_TRUE(::IsWindowVisible(panel()));
}

TEST_F(PanelTrayHoverSharedDesktop, OneWaitAtATimeAndAMoveDuringItCancelsIt) {
    const HWND helper = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(helper, nullptr);
    ::SetWindowLongPtrW(helper, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&moveCursorOnApp));
    // Dispatched by the wait: the cursor moves, and the tray reports the move.
    ::PostMessageW(helper, WM_APP, 0, 0);
    ::PostMessageW(panel(), kPanelTrayMessage, 0, WM_MOUSEMOVE);
    hover();
    EXPECT_FALSE(::IsWindowVisible(panel())) << "the report during the wait started no wait of its own";
    ::DestroyWindow(helper);
}

}  // namespace
}  // namespace zorv
