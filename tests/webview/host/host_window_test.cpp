// The host window: its life cycle, the forwarding of each message with its exact
// arguments, the border hit test, maximize bounds and both paint paths, through the
// stand-in engine under the virtual display.
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/webview/host/host_fixture.h"
#include "uikit/windows/window_subclass.h"

namespace zorv::testing_support {
namespace {

using Strings = std::vector<std::string>;

// A handler that does nothing; installing it makes the host create a second callback adapter,
// which the WM_DESTROY test counts.
void ZORV_ROUTINE_CALL ignoreAlert(engine::View, void*, engine::EngineString) {}

// ---- Life cycle ----

TEST_F(HostTest, CreateViewSubclassesTheHostAndTellsTheEngineEverything) {
    ASSERT_TRUE(host_.createView(window_, false));
    ASSERT_NE(host_.viewHandle(), nullptr);
    // After createView the window's procedure is the host's static procedure.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window_, GWLP_WNDPROC)), &WebViewHost::hostWindowProc);
    // The "wkeEThis" property holds the host object; the static procedure uses it to find the host
    // for a window.
    EXPECT_EQ(::GetPropA(window_, "wkeEThis"), static_cast<HANDLE>(&host_));
    EXPECT_EQ(onlyCall("wkeSetHandle"), (Strings{viewText(), windowText(window_)}));
    const Strings paint = onlyCall("wkeOnPaintUpdated");
    ASSERT_EQ(paint.size(), 3u);
    EXPECT_EQ(paint[2], windowText(window_));  // the host is the paint callback's user value
    EXPECT_EQ(onlyCall("wkeSetTransparent"), (Strings{viewText(), "0"}));
    // The view takes the host window's client size, 300 by 200 as the fixture makes it.
    EXPECT_EQ(onlyCall("wkeResize"), (Strings{viewText(), "300", "200"}));
    // A view that is not transparent leaves the host window without the layered style.
    EXPECT_EQ(::GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(host_.hostWindow(), window_);
    EXPECT_NE(host_.callbackAdapter(engine::CallbackKind::PaintUpdated), nullptr);
    EXPECT_TRUE(violations().empty());
}

TEST_F(HostTest, ATransparentViewMakesTheHostLayered) {
    // A top-level popup carries the transparent view.
    HWND popup = makeWindow(nullptr, WS_POPUP, 0, 0, 120, 90);
    ASSERT_TRUE(host_.createView(popup, true));
    // transparent true reaches the engine as 1 and adds WS_EX_LAYERED to the window.
    EXPECT_EQ(onlyCall("wkeSetTransparent"), (Strings{viewText(), "1"}));
    EXPECT_NE(::GetWindowLongW(popup, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    ::DestroyWindow(popup);
}

TEST_F(HostTest, ASecondViewIsRefusedAndTheFirstStays) {
    ASSERT_TRUE(host_.createView(window_, false));
    const engine::View first = host_.viewHandle();
    HWND other = makeWindow(parent_, WS_CHILD, 0, 0, 10, 10);
    // The host already has a view, so a second createView is refused, even for another window.
    EXPECT_FALSE(host_.createView(other, false));
    EXPECT_EQ(host_.viewHandle(), first);
    EXPECT_EQ(callsOf("wkeCreateWebView").size(), 1u);
    // The other window is given no host property.
    EXPECT_EQ(::GetPropA(other, "wkeEThis"), nullptr);
}

// A second host object asking for a window that has a view, with nothing in front of
// the first view's host procedure, or with something in front of it as the launcher's
// handler tables stand.
enum class InFront { Nothing, AWindowSubclass, AnotherProcedure };
struct SecondHostCase {
    const char* name;
    InFront front;
};

// What stands in front notes a message that comes round to it while the same message is
// still inside the chain, and stops it there: unstopped, it would go round for ever.
std::vector<UINT> messagesInFront;
// Set when a message comes back round while it is still in the chain; the tests check that it
// stays false.
bool messageWentRound = false;
// The procedure that frontProcedure replaced and calls onward.
WNDPROC behindFront = nullptr;

// The stack holds each message that is now inside the chain. A message already on it has come
// round again, so it is answered 0 and noted instead of being passed on. The pop after passOn
// returns lets a later message of the same kind go through.
template <typename PassOn>
LRESULT passOnOnce(UINT message, PassOn passOn) {
    if (std::find(messagesInFront.begin(), messagesInFront.end(), message) != messagesInFront.end()) {
        messageWentRound = true;
        return 0;
    }
    messagesInFront.push_back(message);
    const LRESULT result = passOn();
    messagesInFront.pop_back();
    return result;
}

// Used for the AnotherProcedure case: a raw procedure placed in front of the host's with
// SetWindowLongPtrW.
LRESULT CALLBACK frontProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return passOnOnce(message, [&] { return ::CallWindowProcW(behindFront, window, message, wParam, lParam); });
}

class ASecondHostOnTheWindow : public HostTest, public testing::WithParamInterface<SecondHostCase> {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The globals are shared by every case, so each case resets them.
        messagesInFront.clear();
        messageWentRound = false;
    }
    void putInFront() {
        switch (GetParam().front) {
        case InFront::Nothing:
            break;
        case InFront::AWindowSubclass:
            // The subclass marks each message handled and returns what passing it on gives, so its
            // answer is the chain's answer.
            ASSERT_TRUE(front_.install(window_, [this](HWND target, const EventValues& values) -> std::intptr_t {
                const MessageEvent event(values);
                event.setHandled();
                return passOnOnce(event.message(), [&] {
                    return front_.passOn(target, event.message(), event.wParam(), event.lParam());
                });
            }));
            break;
        case InFront::AnotherProcedure:
            // SetWindowLongPtrW returns the procedure it replaces; it is kept so frontProcedure
            // can call it.
            behindFront = reinterpret_cast<WNDPROC>(
                ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&frontProcedure)));
            break;
        }
    }
    // The procedure now at the head of the window's chain.
    WNDPROC chain() const { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window_, GWLP_WNDPROC)); }
    // A key reaches the first view once, and what the view leaves the window's own procedure.
    void expectTheFirstViewGetsKeys(engine::View first) {
        control.stubClearCallLog();
        seenMessages().clear();
        // 'A' is 65. The engine's "not handled" lets the key reach the window's own procedure,
        // which answers kPassedOn.
        EXPECT_EQ(::SendMessageW(window_, WM_KEYDOWN, 'A', 1), kPassedOn);
        EXPECT_FALSE(messageWentRound) << "a message went round the chain";
        EXPECT_EQ(onlyCall("wkeFireKeyDownEvent"), (Strings{StandInEngine::handleText(first), "65", "0", "0"}));
        EXPECT_TRUE(passedOn(WM_KEYDOWN));
        // Cleared so the next run of this check starts fresh.
        messageWentRound = false;
    }

    WindowSubclass front_;
    // Kept past the test's end when the test stops early, so that a window still naming
    // it calls into no freed object while it goes.
    std::unique_ptr<WebViewHost> second_ = std::make_unique<WebViewHost>();
};

TEST_P(ASecondHostOnTheWindow, IsRefusedAndChangesNothingThereEvenWhenItGoes) {
    ASSERT_TRUE(host_.createView(window_, false));
    const engine::View first = host_.viewHandle();
    putInFront();
    // Taken after the front is put in; from here on the chain must not change.
    const WNDPROC before = chain();
    // Points the fixture's probe at window_, so passedOn sees this window's messages.
    probedWindow() = window_;
    control.stubClearCallLog();
    EXPECT_FALSE(second_->createView(window_, false));
    EXPECT_EQ(second_->viewHandle(), nullptr);
    EXPECT_TRUE(callsOf("wkeCreateWebView").empty()) << "no view is made for it";
    // subclassHost is called directly with the second object, as if that object bound without a
    // view; the window must stay as it was.
    WebViewHost::subclassHost(window_, second_.get());
    expectTheFirstViewGetsKeys(first);
    // A window that still named the second object would call into it once it is gone.
    ASSERT_EQ(::GetPropA(window_, "wkeEThis"), static_cast<HANDLE>(&host_));
    ASSERT_EQ(chain(), before);
    // Destroying the second object must not undo the first host's subclass or property.
    second_.reset();
    EXPECT_EQ(::GetPropA(window_, "wkeEThis"), static_cast<HANDLE>(&host_)) << "after the second object went";
    EXPECT_EQ(chain(), before);
    expectTheFirstViewGetsKeys(first);
    EXPECT_EQ(host_.viewHandle(), first);
    EXPECT_TRUE(violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Fronts, ASecondHostOnTheWindow,
                         testing::Values(SecondHostCase{"NothingInFront", InFront::Nothing},
                                         SecondHostCase{"AWindowSubclassInFront", InFront::AWindowSubclass},
                                         SecondHostCase{"AnotherProcedureInFront", InFront::AnotherProcedure}),
                         CaseName());

TEST_F(HostTest, NoWindowOrNoViewFromTheEngineMakesNothing) {
    // A null window is refused before the engine is asked for a view.
    EXPECT_FALSE(host_.createView(nullptr, false));
    EXPECT_TRUE(callsOf("wkeCreateWebView").empty());
    // The stub's next wkeCreateWebView returns no view.
    control.stubFailNextCreateView();
    EXPECT_FALSE(host_.createView(window_, false));
    EXPECT_EQ(host_.viewHandle(), nullptr);
    EXPECT_EQ(::GetPropA(window_, "wkeEThis"), nullptr);
    // The window keeps the fixture's recording procedure, so a failed create leaves it
    // unsubclassed.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window_, GWLP_WNDPROC)), &recordingWindowProc);
    EXPECT_TRUE(host_.createView(window_, false));  // the object is still empty and may bind
}

TEST_F(HostTest, SubclassingTwiceChangesNeitherThePropertyNorTheEarlierProcedure) {
    ASSERT_TRUE(host_.createView(window_, false));
    WebViewHost other;
    WebViewHost::subclassHost(window_, &other);
    // The property still names host_, so the second call changed nothing.
    EXPECT_EQ(::GetPropA(window_, "wkeEThis"), static_cast<HANDLE>(&host_));
    // The earlier procedure is still the window's own: destroying the view restores it.
    host_.destroyView();
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window_, GWLP_WNDPROC)), &recordingWindowProc);
    EXPECT_EQ(::GetPropA(window_, "wkeEThis"), nullptr);
}

TEST_F(HostTest, WmDestroyRunsTheEarlierProcedureFirstThenFreesEverything) {
    // The count is taken first, so only this host's adapters are counted.
    const int adaptersBefore = CallbackAdapter::liveCount();
    createAndProbe();
    const engine::View view = host_.viewHandle();
    host_.setAlertHandler(&ignoreAlert);
    // Two adapters: one for the paint callback and one for the alert handler.
    EXPECT_EQ(CallbackAdapter::liveCount(), adaptersBefore + 2);
    ::DestroyWindow(window_);
    // The earlier procedure sees WM_DESTROY before the host frees anything.
    EXPECT_TRUE(passedOn(WM_DESTROY));
    EXPECT_EQ(host_.viewHandle(), nullptr);
    EXPECT_EQ(CallbackAdapter::liveCount(), adaptersBefore);
    const auto calls = standIn.calls();
    ASSERT_GE(calls.size(), 2u);
    // The last two engine calls detach the window with a null handle and then destroy the view, in
    // that order.
    EXPECT_EQ(calls[calls.size() - 2].name, "wkeSetHandle");
    EXPECT_EQ(calls[calls.size() - 2].arguments, (Strings{StandInEngine::handleText(view), "0x0"}));
    EXPECT_EQ(calls.back().name, "wkeDestroyWebView");
    EXPECT_TRUE(violations().empty());
}

// A copy would destroy the same view and free the same adapters a second time.
static_assert(!std::is_copy_constructible_v<WebViewHost> && !std::is_copy_assignable_v<WebViewHost>);

TEST_F(HostTest, AWindowWithoutTheHostPropertyGetsTheDefaultAnswer) {
    // No view was made, so window_ has no host property; the hit test far outside any window
    // answers HTNOWHERE.
    EXPECT_EQ(WebViewHost::hostWindowProc(window_, WM_NCHITTEST, 0, MAKELPARAM(-10000, -10000)), HTNOWHERE);
}

// ---- Messages: what the engine gets, and what is passed on ----

struct MouseCase {
    const char* name;
    UINT message;
    WPARAM wParam;
    int x;
    int y;
    const char* flags;  // what the engine gets
    // Whether the message takes both the mouse capture and the focus.
    bool takesCapture;
};

// These cases give the engine only the five flags MK_LBUTTON 1, MK_RBUTTON 2, MK_SHIFT 4,
// MK_CONTROL 8 and MK_MBUTTON 16. LeftDownWithCtrl gives 1 | 8 = 9; the middle case drops
// MK_XBUTTON1 and MK_XBUTTON2 and leaves 16.
const MouseCase kMouseCases[] = {
    {"MoveLeftOfAndAboveTheHost", WM_MOUSEMOVE, MK_SHIFT, -5, -7, "4", false},
    {"LeftDownWithCtrl", WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, 10, 20, "9", true},
    {"RightDown", WM_RBUTTONDOWN, MK_RBUTTON, 299, 199, "2", true},
    {"MiddleDownDropsTheExtraButtonBits", WM_MBUTTONDOWN, MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2, 1, 1, "16", true},
    {"LeftDoubleClick", WM_LBUTTONDBLCLK, MK_LBUTTON, 3, 4, "1", false},
    {"RightDoubleClick", WM_RBUTTONDBLCLK, MK_RBUTTON, 3, 4, "2", false},
    {"MiddleDoubleClick", WM_MBUTTONDBLCLK, MK_MBUTTON, 3, 4, "16", false},
};

class HostMouseTest : public HostTest, public testing::WithParamInterface<MouseCase> {};

TEST_P(HostMouseTest, ReachesTheEngineWithTheClientPositionAndTheFiveButtonFlags) {
    const MouseCase& c = GetParam();
    // After this the capture is released and the focus moved to the parent, so each case starts
    // with neither.
    createAndProbe();
    ::ReleaseCapture();
    ::SetFocus(parent_);
    // MAKELPARAM packs each coordinate into 16 bits, so -5 and -7 arrive only if the host
    // sign-extends them.
    const LRESULT answer = ::SendMessageW(window_, c.message, c.wParam, MAKELPARAM(c.x, c.y));
    EXPECT_EQ(onlyCall("wkeFireMouseEvent"),
              (Strings{viewText(), std::to_string(c.message), std::to_string(c.x), std::to_string(c.y), c.flags}));
    // Button downs take the capture and the focus; moves and double clicks take neither.
    EXPECT_EQ(::GetCapture() == window_, c.takesCapture);
    EXPECT_EQ(::GetFocus() == window_, c.takesCapture);
    EXPECT_EQ(answer, kPassedOn);  // the engine answered "not handled"
    ::ReleaseCapture();
}

INSTANTIATE_TEST_SUITE_P(Messages, HostMouseTest, testing::ValuesIn(kMouseCases), CaseName());

TEST_F(HostTest, AButtonUpReleasesTheCaptureAndAHandledEventIsNotPassedOn) {
    createAndProbe();
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_EQ(::GetCapture(), window_);
    // The stub's next mouse answer is 1, which means handled.
    control.stubSetEventResult("wkeFireMouseEvent", 1);
    seenMessages().clear();
    // A handled event answers 0, and the earlier procedure never sees it.
    EXPECT_EQ(::SendMessageW(window_, WM_LBUTTONUP, 0, MAKELPARAM(5, 5)), 0);
    // The button up releases the capture that the down took.
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_FALSE(passedOn(WM_LBUTTONUP));
}

TEST_F(HostTest, AButtonDownTakesTheFocusOnlyWhenTheHostLacksIt) {
    createAndProbe();
    ::SetFocus(window_);
    control.stubClearCallLog();
    ::SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The host already has the focus, so no WM_SETFOCUS is sent and the engine is not told again.
    EXPECT_TRUE(callsOf("wkeSetFocus").empty());  // no second WM_SETFOCUS
    ::ReleaseCapture();
}

struct KeyCase {
    const char* name;
    UINT message;
    const char* function;
    LPARAM lParam;
    const char* flags;
};

// The flags are lParam bits 24 and 30 shifted down by 16: the extended bit 0x01000000 gives 256
// and the previous-state bit 0x40000000 gives 16384. 0xC1000001 has both, 16640, and its
// transition bit 31 is dropped.
const KeyCase kKeyCases[] = {
    {"KeyDownPlain", WM_KEYDOWN, "wkeFireKeyDownEvent", 0x00000001, "0"},
    {"KeyDownRepeated", WM_KEYDOWN, "wkeFireKeyDownEvent", 0x40000001, "16384"},
    {"KeyDownExtended", WM_KEYDOWN, "wkeFireKeyDownEvent", 0x01000001, "256"},
    {"KeyUpBothBitsAndTransition", WM_KEYUP, "wkeFireKeyUpEvent", static_cast<LPARAM>(0xC1000001u), "16640"},
    {"CharRepeated", WM_CHAR, "wkeFireKeyPressEvent", 0x40000001, "16384"},
};

class HostKeyTest : public HostTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(HostKeyTest, ReachesTheEngineWithTheTwoKeyFlagsAndIsPassedOnUnlessHandled) {
    const KeyCase& c = GetParam();
    createAndProbe();
    const WPARAM key = c.message == WM_CHAR ? 0x4E2D : 'A';  // a UTF-16 unit for WM_CHAR
    EXPECT_EQ(::SendMessageW(window_, c.message, key, c.lParam), kPassedOn);
    EXPECT_EQ(onlyCall(c.function), (Strings{viewText(), std::to_string(key), c.flags, "0"}));
    // Only the low byte of the answer counts: 0x100 is "not handled".
    control.stubSetEventResult(c.function, 0x100);
    // 0x100 has a low byte of 0, so the message is still passed on.
    EXPECT_EQ(::SendMessageW(window_, c.message, key, c.lParam), kPassedOn);
    control.stubSetEventResult(c.function, 0x101);
    seenMessages().clear();
    // 0x101 has a low byte of 1, so it counts as handled: the answer is 0 and the message is not
    // passed on.
    EXPECT_EQ(::SendMessageW(window_, c.message, key, c.lParam), 0);
    EXPECT_FALSE(passedOn(c.message));
}

INSTANTIATE_TEST_SUITE_P(Messages, HostKeyTest, testing::ValuesIn(kKeyCases), CaseName());

TEST_F(HostTest, AContextMenuFromTheMouseIsConvertedAndOneFromTheKeyboardIsNot) {
    createAndProbe();
    // The screen point of client (12, 34); the mouse form of WM_CONTEXTMENU carries screen
    // coordinates.
    const POINT screen = toScreen(window_, 12, 34);
    // wParam is the window the menu was asked over; its bits are no button flags.
    const auto menuWindow = static_cast<WPARAM>(0x1F);
    ::SendMessageW(window_, WM_CONTEXTMENU, menuWindow, MAKELPARAM(screen.x, screen.y));
    ::SendMessageW(window_, WM_CONTEXTMENU, menuWindow, static_cast<LPARAM>(-1));
    const auto calls = callsOf("wkeFireContextMenuEvent");
    ASSERT_EQ(calls.size(), 2u);
    // The mouse form arrives converted to client (12, 34).
    EXPECT_EQ(calls[0].arguments, (Strings{viewText(), "12", "34", "0"}));
    // An lParam of -1 marks the keyboard form. It reaches the engine as -1, -1 without conversion,
    // and both calls get flags 0.
    EXPECT_EQ(calls[1].arguments, (Strings{viewText(), "-1", "-1", "0"}));
}

TEST_F(HostTest, AWheelTurnIsConvertedToClientPointsWithASignedDelta) {
    createAndProbe();
    // A client point left of the window, given in screen coordinates as WM_MOUSEWHEEL carries
    // them.
    const POINT screen = toScreen(window_, -3, 150);
    // The high word holds -240 as an unsigned 16-bit value; the low word holds MK_CONTROL 8 and
    // MK_XBUTTON1 0x20.
    const WPARAM wParam = MAKEWPARAM(MK_CONTROL | MK_XBUTTON1, static_cast<WORD>(-240));
    EXPECT_EQ(::SendMessageW(window_, WM_MOUSEWHEEL, wParam, MAKELPARAM(screen.x, screen.y)), kPassedOn);
    // The delta reaches the engine signed, -240, and the flags keep only MK_CONTROL, 8.
    EXPECT_EQ(onlyCall("wkeFireMouseWheelEvent"), (Strings{viewText(), "-3", "150", "-240", "8"}));
}

TEST_F(HostTest, SetCursorAsksTheEngineWithEmptyArguments) {
    createAndProbe();
    EXPECT_EQ(::SendMessageW(window_, WM_SETCURSOR, reinterpret_cast<WPARAM>(window_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              kPassedOn);
    const Strings call = onlyCall("wkeFireWindowsMessage");
    ASSERT_EQ(call.size(), 6u);
    // The message number is 32, WM_SETCURSOR, and the engine gets 0 for both wParam and lParam,
    // whatever the window received.
    EXPECT_EQ(Strings(call.begin(), call.begin() + 5), (Strings{viewText(), windowText(window_), "32", "0", "0"}));
    EXPECT_NE(call[5], "0x0");  // the address of a result word
    control.stubSetEventResult("wkeFireWindowsMessage", 1);
    // Once the engine reports the message handled, the host answers 0 instead of passing it on.
    EXPECT_EQ(::SendMessageW(window_, WM_SETCURSOR, 0, 0), 0);
}

TEST_F(HostTest, SizeResizesTheViewAndIsPassedOn) {
    createAndProbe();
    EXPECT_EQ(::SendMessageW(window_, WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80)), kPassedOn);
    EXPECT_EQ(onlyCall("wkeResize"), (Strings{viewText(), "120", "80"}));
    EXPECT_EQ(callsOf("wkeRepaintIfNeeded").size(), 1u);
    const auto calls = standIn.calls();
    // The resize is logged first, before the repaint.
    EXPECT_EQ(calls.front().name, "wkeResize");  // resized before the repaint
}

TEST_F(HostTest, FocusAndBackgroundMessagesAreNeverPassedOn) {
    createAndProbe();
    // The focus messages answer 0 after the engine has been told.
    EXPECT_EQ(::SendMessageW(window_, WM_SETFOCUS, 0, 0), 0);
    EXPECT_EQ(::SendMessageW(window_, WM_KILLFOCUS, 0, 0), 0);
    HDC dc = ::GetDC(window_);
    // WM_ERASEBKGND answers 1, reporting the background as erased, and is not passed on.
    EXPECT_EQ(::SendMessageW(window_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ::ReleaseDC(window_, dc);
    EXPECT_FALSE(passedOn(WM_SETFOCUS));
    EXPECT_FALSE(passedOn(WM_KILLFOCUS));
    EXPECT_FALSE(passedOn(WM_ERASEBKGND));
    EXPECT_EQ(onlyCall("wkeSetFocus"), Strings{viewText()});
    EXPECT_EQ(onlyCall("wkeKillFocus"), Strings{viewText()});
}

TEST_F(HostTest, OtherMessagesArePassedOnUntouched) {
    createAndProbe();
    // A message the host does not know goes on with the wParam and lParam it was sent with, and
    // makes no engine call.
    EXPECT_EQ(::SendMessageW(window_, WM_USER + 7, 11, 22), kPassedOn);
    ASSERT_FALSE(seenMessages().empty());
    EXPECT_EQ(seenMessages().back().wParam, 11u);
    EXPECT_EQ(seenMessages().back().lParam, 22);
    EXPECT_TRUE(standIn.calls().empty());
}

TEST_F(HostTest, StartingACompositionPlacesTheInputMethodWindowsAtTheCaret) {
    createAndProbe();
    // The caret is at (40, 50), 2 pixels wide and 18 high.
    control.stubSetCaretRect(host_.viewHandle(), 40, 50, 2, 18);
    EXPECT_EQ(::SendMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0), kPassedOn);
    EXPECT_EQ(onlyCall("wkeGetCaretRect"), Strings{viewText()});
    HIMC context = ::ImmGetContext(window_);
    if (context == nullptr) GTEST_SKIP() << "no input context under this display";
    CANDIDATEFORM candidate{};
    COMPOSITIONFORM composition{};
    const bool haveCandidate = ::ImmGetCandidateWindow(context, 0, &candidate) != FALSE;
    const bool haveComposition = ::ImmGetCompositionWindow(context, &composition) != FALSE;
    ::ImmReleaseContext(window_, context);
    ASSERT_TRUE(haveCandidate);
    ASSERT_TRUE(haveComposition);
    EXPECT_EQ(candidate.dwStyle, static_cast<DWORD>(CFS_EXCLUDE));
    EXPECT_EQ(candidate.ptCurrentPos.x, 40);
    // The candidate window starts at the caret's bottom: 50 + 18 = 68.
    EXPECT_EQ(candidate.ptCurrentPos.y, 68);
    EXPECT_EQ(candidate.rcArea.left, 40);
    EXPECT_EQ(candidate.rcArea.top, 50);
    // The excluded area is the caret rectangle: right 40 + 2 = 42, bottom 68.
    EXPECT_EQ(candidate.rcArea.right, 42);
    EXPECT_EQ(candidate.rcArea.bottom, 68);
    // The composition window sits on the same bottom line, 68.
    EXPECT_EQ(composition.ptCurrentPos.y, 68);
}

// ---- Border hit test ----

struct HitCase {
    const char* name;
    int x;
    int y;
    LRESULT code;
};

// The window is 300 by 200. Left x 2 is border and x 5 is client, so the band is under 5 pixels
// wide. The corner grip answers bottom-right out to x 291 and y 191, within ten pixels of the
// corner.
const HitCase kHitCases[] = {
    {"BottomRightGrip", 297, 197, HTBOTTOMRIGHT},
    {"GripReachesTenPixelsLeft", 291, 197, HTBOTTOMRIGHT},
    {"GripReachesTenPixelsUp", 297, 191, HTBOTTOMRIGHT},
    {"Right", 297, 100, HTRIGHT},
    {"Top", 150, 2, HTTOP},
    {"TopLeft", 2, 2, HTTOPLEFT},
    {"Inside", 150, 100, HTCLIENT},
    {"Left", 2, 100, HTLEFT},
    {"Bottom", 150, 197, HTBOTTOM},
    {"BottomLeft", 2, 197, HTBOTTOMLEFT},
    {"TopRight", 297, 2, HTTOPRIGHT},
    {"JustInsideTheLeftBorder", 5, 100, HTCLIENT},
    {"JustInsideTheTopBorder", 150, 5, HTCLIENT},
};

class HostHitTest : public HostTest, public testing::WithParamInterface<HitCase> {};

TEST_P(HostHitTest, AnswersTheBorderOfAClientPoint) {
    const HitCase& c = GetParam();
    createAndProbe();
    // The border hit test is off until it is set.
    host_.setBorderHitTest(true);
    // WM_NCHITTEST carries screen coordinates, so each client point is converted first.
    const POINT screen = toScreen(window_, c.x, c.y);
    EXPECT_EQ(::SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), c.code);
    // The host gives the border answer alone.
    EXPECT_FALSE(passedOn(WM_NCHITTEST));
}

INSTANTIATE_TEST_SUITE_P(Borders, HostHitTest, testing::ValuesIn(kHitCases), CaseName());

TEST_F(HostTest, AMaximizedHostIsClientEverywhere) {
    createAndProbe();
    host_.setBorderHitTest(true);
    // The maximized state without asking a window manager that the test display lacks.
    ::SetWindowLongW(window_, GWL_STYLE, ::GetWindowLongW(window_, GWL_STYLE) | WS_MAXIMIZE);
    // IsZoomed reads the style bit that was just set.
    ASSERT_TRUE(::IsZoomed(window_));
    const POINT screen = toScreen(window_, 2, 2);
    // A point that would be the top-left border answers client while the window is maximized.
    EXPECT_EQ(::SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), HTCLIENT);
}

TEST_F(HostTest, WithoutTheBorderHitTestTheEarlierProcedureAnswers) {
    createAndProbe();
    const POINT screen = toScreen(window_, 2, 2);
    // With the hit test off, the earlier procedure answers.
    EXPECT_EQ(::SendMessageW(window_, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)), kPassedOn);
    EXPECT_TRUE(passedOn(WM_NCHITTEST));
}

// ---- Maximize bounds ----

TEST_F(HostTest, WithoutMaxBoundsTheMinMaxRecordGoesOnUnchanged) {
    createAndProbe();
    MINMAXINFO info{};
    info.ptMaxSize = POINT{1, 2};
    info.ptMaxPosition = POINT{3, 4};
    // With no bounds set, the record goes on and its values stay as given.
    EXPECT_EQ(::SendMessageW(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), kPassedOn);
    EXPECT_EQ(info.ptMaxSize.x, 1);
    EXPECT_EQ(info.ptMaxPosition.y, 4);
}

TEST_F(HostTest, MaxBoundsFillTheMinMaxRecordAndAnswerHandled) {
    createAndProbe();
    // The arguments are x, y, width and height: position (10, 20) and size 100 by 200.
    host_.setMaxBounds(10, 20, 100, 200);
    MINMAXINFO info{};
    info.ptMinTrackSize = POINT{7, 8};
    // Filled bounds answer 0, and the record is not passed on.
    EXPECT_EQ(::SendMessageW(window_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 0);
    EXPECT_EQ(info.ptMaxPosition.x, 10);
    EXPECT_EQ(info.ptMaxPosition.y, 20);
    EXPECT_EQ(info.ptMaxSize.x, 100);
    EXPECT_EQ(info.ptMaxSize.y, 200);
    EXPECT_EQ(info.ptMinTrackSize.x, 7);  // the rest kept
    EXPECT_FALSE(passedOn(WM_GETMINMAXINFO));
}

// ---- Painting ----

// The colour the stand-in's pattern has at a view pixel: blue x, green y, red 0x80.
COLORREF patternAt(int x, int y) { return RGB(0x80, y & 0xFF, x & 0xFF); }

TEST_F(HostTest, APlainHostPaintsTheViewPixelsIntoItsWindow) {
    ASSERT_TRUE(host_.createView(window_, false));
    control.stubSetPaintPattern(host_.viewHandle(), true);
    ::InvalidateRect(window_, nullptr, TRUE);
    ::UpdateWindow(window_);
    // The window was invalidated and updated just before, so the host has painted; the pixels are
    // read back from the window's DC.
    HDC dc = ::GetDC(window_);
    const COLORREF corner = ::GetPixel(dc, 0, 0);
    const COLORREF inside = ::GetPixel(dc, 37, 21);
    const COLORREF last = ::GetPixel(dc, 299, 199);
    ::ReleaseDC(window_, dc);
    EXPECT_EQ(corner, patternAt(0, 0));
    EXPECT_EQ(inside, patternAt(37, 21));
    // At (299, 199) the pattern wraps: blue is 299 & 0xFF = 43 and green is 199.
    EXPECT_EQ(last, patternAt(299, 199));
    // The plain path copies from the engine's view DC.
    EXPECT_FALSE(callsOf("wkeGetViewDC").empty());
}

TEST_F(HostTest, APlainHostInvalidatesThePaintedRectangle) {
    ASSERT_TRUE(host_.createView(window_, false));
    ::ValidateRect(window_, nullptr);
    // The stub fires a paint at (10, 20) sized 30 by 40; the update rectangle's right of 40 and
    // bottom of 60 show the host invalidated that area.
    ASSERT_EQ(control.stubFirePaint(host_.viewHandle(), 10, 20, 30, 40, false), 1);
    RECT update{};
    ASSERT_TRUE(::GetUpdateRect(window_, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.top, 20);
    EXPECT_EQ(update.right, 40);
    EXPECT_EQ(update.bottom, 60);
}

TEST_F(HostTest, ALayeredHostTakesTheViewPixelsWithTheirAlpha) {
    // A popup at screen (500, 400), 64 by 48.
    HWND popup = makeWindow(nullptr, WS_POPUP, 500, 400, 64, 48);
    ASSERT_TRUE(host_.createView(popup, true));
    control.stubSetPaintPattern(host_.viewHandle(), true);
    ::ShowWindow(popup, SW_SHOWNOACTIVATE);
    // From the engine's own thread and from another one (settings flags 4).
    ASSERT_EQ(control.stubFirePaint(host_.viewHandle(), 0, 0, 64, 48, false), 1);
    ASSERT_EQ(control.stubFirePaint(host_.viewHandle(), 0, 0, 64, 48, true), 1);
    // The window shows the pattern: UpdateLayeredWindow took the pixels.
    HDC screen = ::GetDC(nullptr);
    // Screen pixel (505, 407) is view pixel (5, 7) of the popup at (500, 400).
    const COLORREF seen = ::GetPixel(screen, 500 + 5, 400 + 7);
    ::ReleaseDC(nullptr, screen);
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    // A layered window updated with UpdateLayeredWindow has no attributes of its own.
    EXPECT_FALSE(::GetLayeredWindowAttributes(popup, &key, &alpha, &flags));
    EXPECT_EQ(seen, patternAt(5, 7));
    EXPECT_TRUE(violations().empty());
    ::DestroyWindow(popup);
}

}  // namespace
}  // namespace zorv::testing_support
