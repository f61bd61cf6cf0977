// The settings window opened from the panel made in the test process.
#include "app/windows/settings_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/config/command_id.h"
#include "app/windows/dpi_place.h"
#include "app/windows/main_commands.h"
#include "app/windows/windows_state.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

struct SettingsPlaceCase {
    const char* name;
    int dpi;
    int screenWidth, screenHeight;
    SettingsPlace expected;
};
class SettingsPlaces : public ::testing::TestWithParam<SettingsPlaceCase> {};

TEST_P(SettingsPlaces, AreTheDesignSizeScaledAndCentred) {
    const SettingsPlaceCase& c = GetParam();
    EXPECT_EQ(settingsPlaceFor(c.dpi, c.screenWidth, c.screenHeight), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsPlaces, ::testing::Values(
    SettingsPlaceCase{"At96", 96, 1024, 768, {192, 149, 640, 470}},
    SettingsPlaceCase{"At144", 144, 1920, 1080, {480, 187, 960, 705}},
    SettingsPlaceCase{"ScreenSmallerThanTheWindow", 144, 800, 600, {0, 0, 960, 705}}),
    testing_support::CaseName());

TEST(SettingsZoom, IsTheDpiAsAPercent) {
    EXPECT_EQ(zoomPercentOfDpi(96), 100);
    EXPECT_EQ(zoomPercentOfDpi(120), 125);
    EXPECT_EQ(zoomPercentOfDpi(144), 150);
}

class SettingsWindowTest : public PanelFixture {
protected:
    void open(int dpi) {
        writeCfg("");
        ASSERT_EQ(makePanel(dpi), PanelMade::Ready);
        runMainCommand(globals, CommandId::Settings);
        window = globals.appState->settingsWindowHandle;
        ASSERT_NE(window, nullptr);
    }
    engine::View settingsView() const { return globals.settingsWebView->viewHandle(); }
    HWND window = nullptr;
};

TEST_F(SettingsWindowTest, IsMadeWithItsNameStylesSizeAndPage) {
    open(96);
    wchar_t text[64] = {};
    ::GetClassNameW(window, text, 64);
    EXPECT_STREQ(text, L"ZorvSetting");
    ::GetWindowTextW(window, text, 64);
    EXPECT_STREQ(text, L"ZorvSetting");
    EXPECT_NE(::GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(::IsWindowVisible(window));
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 640);
    EXPECT_EQ(rect.bottom - rect.top, 470);
    EXPECT_EQ(control.stubViewUrl(settingsView()), std::string("velq:/set.html"));
    EXPECT_FLOAT_EQ(globals.settingsWebView->zoomFactor(), 1.0f);
}

TEST_F(SettingsWindowTest, SetsUpItsViewAsThePanelDoesAndLoadsTheSettingsPage) {
    writeCfg("debug=1\r\n");
    ASSERT_EQ(makePanel(144), PanelMade::Ready);
    control.stubClearCallLog();
    runMainCommand(globals, CommandId::Settings);
    const std::vector<std::string> wanted = {
        "wkeCreateWebView", "wkeSetNavigationToNewWindowEnable", "wkeSetMemoryCacheEnable", "wkeSetCspCheckEnable",
        "wkeSetZoomFactor", "wkeSetCookieJarFullPath", "wkeSetLocalStorageFullPath", "wkeJsBindFunction",
        "wkeOnAlertBox", "wkeOnLoadUrlBegin", "wkeLoadFileW"};
    EXPECT_EQ(firstCallsAmong(wanted), wanted);
    for (const char* none : {"wkeSetDeviceParameter", "wkeOnConfirmBox", "wkeOnPromptBox"}) {
        EXPECT_EQ(firstCallsAmong({none}), std::vector<std::string>{}) << none << ": the panel's alone";
    }
    EXPECT_FLOAT_EQ(globals.settingsWebView->zoomFactor(), 1.5f);
    EXPECT_EQ(control.stubViewUrl(settingsView()), std::string("velq:/set.html"));
}

TEST_F(SettingsWindowTest, At144DpiIsScaledAndZoomedAndStaysSoWhenOpenedAgain) {
    open(144);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 960);
    EXPECT_EQ(rect.bottom - rect.top, 705);
    EXPECT_FLOAT_EQ(globals.settingsWebView->zoomFactor(), 1.5f);
    ::SetWindowPos(window, nullptr, 3, 4, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    runMainCommand(globals, CommandId::About);
    EXPECT_EQ(globals.appState->settingsWindowHandle, window);
    RECT again{};
    ::GetWindowRect(window, &again);
    EXPECT_EQ(again.right - again.left, 960);
    EXPECT_EQ(again.left, std::max(0, static_cast<int>(::GetSystemMetrics(SM_CXSCREEN) / 2.0 - 480)));
}

// The z-order places asked of the system, by window. (Wine may keep a window that is
// owned, as the settings window is by its hidden owner, topmost when it is asked to leave
// the topmost band: the way to topmost is what a test can see.)
std::vector<std::pair<HWND, HWND>> placesAsked;
BOOL WINAPI recordedWindowPos(HWND window, HWND after, int x, int y, int width, int height, UINT flags) {
    if ((flags & SWP_NOZORDER) == 0) placesAsked.emplace_back(window, after);
    return testing_support::systemRoutine<decltype(&recordedWindowPos)>(L"user32.dll", "SetWindowPos")(
        window, after, x, y, width, height, flags);
}

// Asked for again while it is open, the window takes the size and zoom of the DPI of now
// and goes to the top of the topmost windows, whatever happened to them meanwhile.
TEST_F(SettingsWindowTest, OpenedAgainItIsZoomedForTheDpiAndMadeTopmost) {
    open(144);
    globals.settingsWebView->setZoomFactor(2.0f);
    globals.appState->dpi = 120;
    placesAsked.clear();
    {
        const testing_support::ImportPatch<decltype(&recordedWindowPos)> places("SetWindowPos", &recordedWindowPos);
        ASSERT_TRUE(places.active());
        runMainCommand(globals, CommandId::Settings);
    }
    EXPECT_EQ(globals.appState->settingsWindowHandle, window);
    EXPECT_FLOAT_EQ(globals.settingsWebView->zoomFactor(), 1.25f);
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 588);
    EXPECT_TRUE(std::find(placesAsked.begin(), placesAsked.end(), std::make_pair(window, HWND_TOPMOST)) !=
                placesAsked.end())
        << "asked to the top of the topmost windows";
    EXPECT_TRUE(::IsWindowVisible(window));
}

// The settings view's own settings; "<data>" stands for the web data folder.
struct ViewSettingCase {
    const char* name;
    const char* setter;
    std::string value;
};
class SettingsViewSettings : public SettingsWindowTest, public ::testing::WithParamInterface<ViewSettingCase> {};

TEST_P(SettingsViewSettings, AreSetWhenTheWindowIsMade) {
    open(96);
    std::string expected = GetParam().value;
    if (expected.starts_with("<data>")) {
        expected.replace(0, 6, wideToUtf8(textToWide(globals.appState->webDataDir)));
    }
    const char* value = control.stubViewSwitch(settingsView(), GetParam().setter);
    ASSERT_NE(value, nullptr) << "never set";
    EXPECT_EQ(std::string(value), expected);
}

INSTANTIATE_TEST_SUITE_P(Setters, SettingsViewSettings, ::testing::Values(
    ViewSettingCase{"NoNewWindows", "wkeSetNavigationToNewWindowEnable", "0"},
    ViewSettingCase{"MemoryCache", "wkeSetMemoryCacheEnable", "1"},
    ViewSettingCase{"NoContentSecurityCheck", "wkeSetCspCheckEnable", "0"},
    ViewSettingCase{"CookieFile", "wkeSetCookieJarFullPath", "<data>cookies.dat"},
    ViewSettingCase{"LocalStorage", "wkeSetLocalStorageFullPath", "<data>"}),
    testing_support::CaseName());

// A DPI change gives the window its design size at the new DPI at the top left of the
// rectangle the system suggests (worked out on the monitor the window is on, which may lie
// left of or above the primary one, at negative positions), and its page that DPI's zoom.
struct DpiChangeCase {
    const char* name;
    POINT place;                    // where the window stands before the change
    std::optional<RECT> suggested;  // none: the message carries no rectangle
    int dpi;
    RECT expected;  // left, top, width, height after it
    float zoom;
};
class SettingsDpiChange : public SettingsWindowTest, public ::testing::WithParamInterface<DpiChangeCase> {};

TEST_P(SettingsDpiChange, TakesTheDesignSizeAtTheSuggestedPlaceAndZooms) {
    const DpiChangeCase& c = GetParam();
    open(96);
    ASSERT_TRUE(::SetWindowPos(window, nullptr, c.place.x, c.place.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE));
    RECT suggested = c.suggested.value_or(RECT{});
    const LPARAM rect = c.suggested ? reinterpret_cast<LPARAM>(&suggested) : 0;
    EXPECT_EQ(::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(c.dpi, c.dpi), rect), 0);
    RECT now{};
    ::GetWindowRect(window, &now);
    EXPECT_EQ(now.left, c.expected.left);
    EXPECT_EQ(now.top, c.expected.top);
    EXPECT_EQ(now.right - now.left, c.expected.right);
    EXPECT_EQ(now.bottom - now.top, c.expected.bottom);
    EXPECT_FLOAT_EQ(globals.settingsWebView->zoomFactor(), c.zoom);
}

// The suggested rectangles are those the system gives for a window that keeps its size in
// physical pixels (800 x 588 after 640 x 470): the size is the design size scaled all the same.
INSTANTIATE_TEST_SUITE_P(Cases, SettingsDpiChange, ::testing::Values(
    DpiChangeCase{"To120OnThePrimary", {100, 80}, RECT{90, 70, 890, 658}, 120, {90, 70, 800, 588}, 1.25f},
    DpiChangeCase{"To144", {100, 80}, RECT{100, 80, 900, 668}, 144, {100, 80, 960, 705}, 1.5f},
    DpiChangeCase{"BackTo96", {100, 80}, RECT{100, 80, 900, 668}, 96, {100, 80, 640, 470}, 1.0f},
    DpiChangeCase{"LeftOfThePrimary", {-1000, 80}, RECT{-1100, 80, -300, 668}, 144, {-1100, 80, 960, 705}, 1.5f},
    DpiChangeCase{"AboveThePrimary", {100, -700}, RECT{100, -800, 900, -212}, 144, {100, -800, 960, 705}, 1.5f},
    DpiChangeCase{"LeftOfAndAboveThePrimary", {-1000, -700}, RECT{-1100, -800, -300, -212}, 120,
                  {-1100, -800, 800, 588}, 1.25f},
    // A message without a rectangle leaves the window where it stands, also off the primary.
    DpiChangeCase{"WithoutARectangleWhereItStands", {-1000, -40}, std::nullopt, 144, {-1000, -40, 960, 705}, 1.5f}),
    testing_support::CaseName());

TEST_F(SettingsWindowTest, CommandsReachTheSettingsView) {
    open(96);
    control.stubClearCallLog();
    for (WPARAM id : {1101, 1102, 1103, 1104, 1105, 1106, 1107, 2001}) ::SendMessageW(window, WM_COMMAND, id, 0);
    std::vector<std::string> names;
    for (const testing_support::EngineCall& call : standIn.calls()) {
        if (call.name.rfind("wkeEditor", 0) == 0 || call.name == "wkeReload") names.push_back(call.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wkeEditorUndo", "wkeEditorCut", "wkeEditorCopy", "wkeEditorPaste",
                                               "wkeEditorDelete", "wkeEditorSelectAll", "wkeEditorSelectAll",
                                               "wkeEditorDelete", "wkeReload"}));
}

TEST_F(SettingsWindowTest, CloseCommandHidesAtOnceAndDestroysLater) {
    open(96);
    ::SendMessageW(window, WM_COMMAND, 1004, 0);
    EXPECT_FALSE(::IsWindowVisible(window));
    pumpMessages();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(globals.appState->settingsWindowHandle, nullptr);
    EXPECT_EQ(globals.windows->settings.handlers.window(), nullptr) << "the handlers went with their window";
}

// The command is the whole wParam: a close with a code in the high word is none.
TEST_F(SettingsWindowTest, ACommandWithAHighWordIsNone) {
    open(96);
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(1004, 1), 0);
    pumpMessages();
    EXPECT_TRUE(::IsWindowVisible(window));
}

// The capture is the page's to switch: closing the window leaves it as the page set it,
// and the next window's key presses are captured until its page switches it off.
TEST_F(SettingsWindowTest, ACaptureLeftOnIsKeptAcrossClosingAndTheNextWindow) {
    open(96);
    globals.keyCaptures->settings.on = 1;
    ::SendMessageW(window, WM_COMMAND, 1004, 0);
    pumpMessages();
    ASSERT_FALSE(::IsWindow(window));
    EXPECT_EQ(globals.keyCaptures->settings.on, 1);
    runMainCommand(globals, CommandId::Settings);
    const HWND next = globals.appState->settingsWindowHandle;
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(globals.keyCaptures->settings.on, 1);
    const std::size_t before = standIn.scripts(settingsView()).size();
    EXPECT_EQ(::SendMessageW(next, WM_KEYDOWN, 'A', 0), 0);
    const std::vector<std::string> all = standIn.scripts(settingsView());
    ASSERT_EQ(all.size(), before + 1);
    EXPECT_EQ(all.back(), "javascript:$('input[name=\"HotKey\"]').val('A');");
}

TEST_F(SettingsWindowTest, KeyCaptureTurnsKeysIntoHotKeyTexts) {
    open(96);
    globals.keyCaptures->settings.on = 1;
    const std::size_t before = standIn.scripts(settingsView()).size();
    control.stubClearCallLog();
    EXPECT_EQ(::SendMessageW(window, WM_SYSKEYDOWN, VK_F5, 0), 0);
    EXPECT_EQ(::SendMessageW(window, WM_KEYDOWN, VK_ESCAPE, 0), 0);
    EXPECT_EQ(::SendMessageW(window, WM_CHAR, 'x', 0), 0);
    const std::vector<std::string> all = standIn.scripts(settingsView());
    ASSERT_EQ(all.size(), before + 2);
    EXPECT_EQ(all[before], "javascript:$('input[name=\"HotKey\"]').val('F5');");
    EXPECT_EQ(all[before + 1], "javascript:$('input[name=\"HotKey\"]').val('');");
    // The keys and the character stopped here: the page got none of them.
    EXPECT_TRUE(standIn.callsOf("wkeFireKeyDownEvent").empty());
    EXPECT_TRUE(standIn.callsOf("wkeFireKeyPressEvent").empty());
    globals.keyCaptures->settings.on = 0;
    ::SendMessageW(window, WM_CHAR, 'x', 0);
    EXPECT_EQ(standIn.callsOf("wkeFireKeyPressEvent").size(), 1u) << "the page has its characters again";
}

}  // namespace
}  // namespace zorv
