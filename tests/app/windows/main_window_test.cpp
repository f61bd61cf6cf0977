// The panel made in the test process on the stand-in engine: its first place, what its
// creation handler sets up in order, and the window operations it offers.
#include "app/windows/main_window.h"

#include <gtest/gtest.h>

#include <map>

#include "app/windows/main_window_filter.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

// ---- The first place, as a table ----

struct PlaceCase {
    const char* name;
    std::map<std::string, std::string> stored;
    int dpi;
    WindowBounds expected;  // top, left, height, width
    std::optional<int> zoomLevel;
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
    const PanelPlace place = initialPanelPlace(inputs);
    EXPECT_EQ(place.bounds.top, c.expected.top);
    EXPECT_EQ(place.bounds.left, c.expected.left);
    EXPECT_EQ(place.bounds.height, c.expected.height);
    EXPECT_EQ(place.bounds.width, c.expected.width);
    EXPECT_EQ(place.zoomLevel, c.zoomLevel);
}

INSTANTIATE_TEST_SUITE_P(Cases, FirstPlace, ::testing::Values(
    PlaceCase{"FirstStartAt96", {}, 96, {114, 217, 540, 590}, std::nullopt},
    // 885 x 810 centred: left 512 - 442.5 truncated, top 384 - 405 raised to 0.
    PlaceCase{"FirstStartAt144", {}, 144, {0, 69, 810, 885}, 150},
    PlaceCase{"FirstStartAt120", {}, 120, {46, 143, 675, 738}, 125},
    PlaceCase{"Stored", {{"top", "80"}, {"left", "100"}, {"height", "500"}, {"width", "600"}}, 144,
              {80, 100, 500, 600}, std::nullopt},
    PlaceCase{"NegativeTopKept", {{"top", "-50"}, {"height", "500"}}, 96, {-50, 217, 500, 590}, std::nullopt},
    PlaceCase{"HalfPixelDropped", {{"width", "591"}, {"height", "541"}}, 96, {113, 216, 541, 591}, std::nullopt},
    PlaceCase{"ZeroExtentsUseTheDefault", {{"height", "0"}, {"width", "0"}}, 96, {114, 217, 540, 590}, std::nullopt},
    PlaceCase{"TinyExtentsUseTheDefault", {{"height", "3"}, {"width", "49"}}, 96, {114, 217, 540, 590}, std::nullopt},
    PlaceCase{"SmallButUsableKept", {{"height", "50"}, {"width", "50"}}, 96, {359, 487, 50, 50}, std::nullopt},
    PlaceCase{"MalformedReadsAsZero", {{"height", "tall"}}, 96, {114, 217, 540, 590}, std::nullopt}),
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
    // Wider than the work area: the left edge ends at work.right - width.
    FitCase{"WiderThanTheWorkArea", {-10, 0, 1090, 500}, POINT{-76, 0}},
    FitCase{"TallerThanTheWorkArea", {0, 0, 500, 800}, POINT{0, -62}}),
    testing_support::CaseName());

// ---- The panel made ----

class Panel : public PanelFixture {};

TEST_F(Panel, HasItsClassTitleStylesAndThePlaceOfCfgIni) {
    writeCfg("top=80\r\nleft=100\r\nheight=500\r\nwidth=600\r\n");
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
    EXPECT_EQ(mainWindowReady, 1);
    // Nothing was saved by the moves of the creation.
    EXPECT_EQ(setting("top"), "80");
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
    EXPECT_EQ(place.height, 810);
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
    std::vector<std::string> seen;
    std::vector<std::string> bound;
    for (const testing_support::EngineCall& call : standIn.calls()) {
        if (std::find(wanted.begin(), wanted.end(), call.name) == wanted.end()) continue;
        if (call.name == "wkeJsBindFunction") {
            bound.push_back(call.arguments.at(0));
            if (bound.size() > 1) continue;
        }
        if (std::find(seen.begin(), seen.end(), call.name) == seen.end()) seen.push_back(call.name);
    }
    EXPECT_EQ(seen, wanted);
    EXPECT_EQ(bound, (std::vector<std::string>{"sendMessage", "Debug"}));
    EXPECT_EQ(control.stubViewUrl(view()), std::string("file:///velq:/index.html"));
    EXPECT_TRUE(globals.mainWebView->borderHitTest());
}

TEST_F(Panel, WithoutAWebViewItIsReportedAndTheProgramEndsWithItsCode) {
    writeCfg("");
    control.stubFailNextCreateView();
    EXPECT_EQ(makePanel(), PanelMade::NoWebView);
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

TEST_F(Panel, EachShowReturnsToTheHomePlaceAfterFittingIt) {
    writeCfg("top=-50\r\nleft=100\r\nheight=500\r\nwidth=600\r\nlockPanelPosition=1\r\n");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    ::ShowWindow(panel(), SW_HIDE);
    ::ShowWindow(panel(), SW_SHOW);
    EXPECT_EQ(getWindowBounds(panel()).top, -50);
    EXPECT_EQ(setting("top"), "-50");
}

}  // namespace
}  // namespace zorv
