// One Tab pressed in a page's window reaches the engine once. Both windows leave Tab to
// the page (kit style bit 1), so the kit's message loop dispatches it, and the engine's
// Tab-key hook on the same thread dispatches a Tab key-down as it leaves the queue: the
// page must still see one key-down, one key-press and one key-up. A real key press
// (SendInput) goes through the program's own loop, UiApplication::run. A page in a kit
// window that leaves Tab to the loop has the key once too, and the loop moves the focus.
#include <gtest/gtest.h>

#include "app/config/command_id.h"
#include "app/windows/main_commands.h"
#include "tests/app/support/panel_fixture.h"
#include "tests/support/case_name.h"
#include "uikit/windows/dialog_keys.h"
#include "uikit/windows/ui_application.h"
#include "uikit/windows/ui_window.h"
#include "uikit/windows/window_class.h"
#include "webview/host/web_view_host.h"

namespace zorv {
namespace {

using testing_support::PanelFixture;

// What the loop's timer needs: no timer routine takes a parameter.
struct TabPress {
    const testing_support::StandInEngine* standIn = nullptr;
    std::string view;
    HWND window = nullptr;
    int ticks = 0;
    bool pressed = false;
};
TabPress tabPress;

bool engineHadTheKeyUp() {
    for (const auto& call : tabPress.standIn->callsOf("wkeFireKeyUpEvent")) {
        if (call.arguments.at(0) == tabPress.view && call.arguments.at(1) == "9") return true;
    }
    return false;
}

// Presses Tab once the window has the keyboard; ends the loop once the engine has had the
// key-up (or, should it never come, after about five seconds). Other tests' windows come
// and go on the same desktop and may take the foreground: a press that went, wholly or
// from its key-up on, to one of them (the engine has no key-up, and the window is no
// longer in front) is made again, from a cleared log, so only the last press is counted.
void CALLBACK tabPressTick(HWND, UINT, UINT_PTR, DWORD) noexcept {
    if (tabPress.pressed && !engineHadTheKeyUp() && ::GetForegroundWindow() != tabPress.window) {
        tabPress.pressed = false;
        tabPress.standIn->control().stubClearCallLog();
    }
    if (!tabPress.pressed) {
        if (::GetForegroundWindow() != tabPress.window) {
            ::SetForegroundWindow(tabPress.window);
            ::SetFocus(tabPress.window);
            return;
        }
        tabPress.pressed = true;
        INPUT keys[2] = {};
        keys[0].type = keys[1].type = INPUT_KEYBOARD;
        keys[0].ki.wVk = keys[1].ki.wVk = VK_TAB;
        keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, keys, sizeof(INPUT));
        return;
    }
    if (engineHadTheKeyUp() || ++tabPress.ticks > 500) ::PostQuitMessage(0);
}

class PanelTabKeySharedDesktop : public PanelFixture {
protected:
    // Gives the window the keyboard, presses Tab once and runs the program's loop until
    // the view has had the key-up; then the Tab events the view was given, by function.
    std::vector<std::string> tabEventsOf(HWND window, engine::View view) {
        ::SetForegroundWindow(window);
        ::SetFocus(window);
        EXPECT_EQ(::GetFocus(), window);
        pumpMessages();
        control.stubClearCallLog();
        tabPress = {&standIn, testing_support::StandInEngine::handleText(view), window};
        const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, &tabPressTick);
        globals.application->run(*mainWindowObject(), false);
        ::KillTimer(nullptr, timer);
        EXPECT_TRUE(engineHadTheKeyUp());
        std::vector<std::string> events;
        for (const auto& call : standIn.calls()) {
            if (call.name.starts_with("wkeFireKey") && call.arguments.at(0) == tabPress.view &&
                call.arguments.at(1) == "9") {
                events.push_back(call.name);
            }
        }
        return events;
    }
    const std::vector<std::string> once{"wkeFireKeyDownEvent", "wkeFireKeyPressEvent", "wkeFireKeyUpEvent"};
};

TEST_F(PanelTabKeySharedDesktop, OnePressReachesThePanelsPageOnce) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    EXPECT_EQ(tabEventsOf(panel(), view()), once);
}

TEST_F(PanelTabKeySharedDesktop, OnePressReachesTheSettingsPageOnce) {
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    runMainCommand(globals, CommandId::Settings);
    const HWND settings = globals.appState->settingsWindowHandle;
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(tabEventsOf(settings, globals.settingsWebView->viewHandle()), once);
}

struct HostTabCase {
    const char* name;
    int kitStyle;     // of the page's window
    int focusedChild; // after the Tab
};

// A kit window of two tab stops with a page on the first, the engine started as the
// launcher starts it; a Tab key-down for the page's window goes through the kit's loop.
// The focus is the desktop's, so these cases hold the shared desktop.
class HostTabKeySharedDesktop : public PanelFixture, public testing::WithParamInterface<HostTabCase> {};

TEST_P(HostTabKeySharedDesktop, ThePageHasTheKeyOnceAndTheFocusMovesAsTheStyleSays) {
    const HostTabCase& c = GetParam();
    writeCfg("");
    ASSERT_EQ(makePanel(), PanelMade::Ready);
    UiWindow top;
    UiControl children[2];
    ASSERT_TRUE(top.create({.title = L"tab stops", .position = IntPair{10, 20}, .size = IntPair{300, 200},
                            .style = WS_POPUP}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(children[i].create(top.handle(), L"", {i * 50, 0}, {40, 30}, 10 + i,
                                       WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, kKitWindowClass));
    }
    children[0].setKitStyle(c.kitStyle);
    ::ShowWindow(top.handle(), SW_SHOWNOACTIVATE);
    WebViewHost page;
    ASSERT_TRUE(page.createView(children[0].handle(), false));
    // The focus is lost whenever another test's window takes the foreground meanwhile;
    // such a run is made again, so only a run whose window stayed in front is judged.
    bool focusMoved[2] = {};
    int keyDowns = 0;
    for (int run = 0; run < 20; ++run) {
        ::SetForegroundWindow(top.handle());
        children[0].setFocus();
        pumpMessages();
        if (!children[0].hasFocus()) continue;
        control.stubClearCallLog();

        ASSERT_TRUE(::PostMessageW(children[0].handle(), WM_KEYDOWN, VK_TAB, 1));
        EXPECT_EQ(UiApplication::runNestedLoop(nullptr, 0), WaitEnd::Deadline);
        for (int i = 0; i < 2; ++i) focusMoved[i] = children[i].hasFocus();
        keyDowns = 0;
        for (const auto& call : standIn.callsOf("wkeFireKeyDownEvent")) {
            if (call.arguments.at(0) == testing_support::StandInEngine::handleText(page.viewHandle()) &&
                call.arguments.at(1) == "9") {
                ++keyDowns;
            }
        }
        if (::GetForegroundWindow() == top.handle()) break;
    }
    EXPECT_TRUE(focusMoved[c.focusedChild]);
    EXPECT_EQ(keyDowns, 1);
    page.destroyView();
    ::DestroyWindow(top.handle());
}

INSTANTIATE_TEST_SUITE_P(
    Styles, HostTabKeySharedDesktop,
    testing::Values(HostTabCase{"TabLeftToTheLoopMovesTheFocus", 0, 1},
                    HostTabCase{"TabLeftToThePageKeepsIt", kLeaveTabToWindow, 0}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
