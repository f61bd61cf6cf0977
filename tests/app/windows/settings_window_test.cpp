// The settings window opened from the panel made in the test process.
#include "app/windows/settings_window.h"

#include <gtest/gtest.h>

#include "app/config/command_id.h"
#include "app/windows/main_commands.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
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

TEST_F(SettingsWindowTest, DpiChangeTakesTheSuggestedRectangleAndZooms) {
    open(96);
    RECT suggested{50, 60, 50 + 800, 60 + 588};
    ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    RECT rect{};
    ::GetWindowRect(window, &rect);
    EXPECT_EQ(rect.left, 50);
    EXPECT_EQ(rect.top, 60);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_FLOAT_EQ(globals.settingsWebView->zoomFactor(), 1.25f);
}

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

TEST_F(SettingsWindowTest, CloseCommandHidesAtOnceClearsTheCaptureAndDestroysLater) {
    open(96);
    globals.keyCaptures->settings.on = 1;
    ::SendMessageW(window, WM_COMMAND, 1004, 0);
    EXPECT_FALSE(::IsWindowVisible(window));
    EXPECT_EQ(globals.keyCaptures->settings.on, 0);
    pumpMessages();
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(globals.appState->settingsWindowHandle, nullptr);
}

TEST_F(SettingsWindowTest, ACaptureLeftOnIsClearedWhenTheWindowIsMadeAgain) {
    open(96);
    globals.keyCaptures->settings.on = 1;
    ::DestroyWindow(window);
    globals.keyCaptures->settings.on = 1;
    runMainCommand(globals, CommandId::Settings);
    EXPECT_EQ(globals.keyCaptures->settings.on, 0);
    const std::size_t before = standIn.scripts(settingsView()).size();
    ::SendMessageW(globals.appState->settingsWindowHandle, WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(standIn.scripts(settingsView()).size(), before);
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
