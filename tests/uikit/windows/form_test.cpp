/*
 * Tests UiForm's message handling and settings on a hidden popup of the kit's window class. The
 * areas are creation and closing, WM_COMMAND routing, tray icon callbacks, free move, the wait
 * cursor, first activation, the values each form event receives, the flag getters and setters,
 * window state and centring, dialog items and icons. Handlers are mostly recordingHandler, which
 * appends the event name, window and values to handlerCalls and returns handlerAnswer. The fixture
 * clears that list after creation, so each test sees only its own calls. Parameterised suites
 * cover the command, tray and window-state cases table by table.
 */
#include "uikit/windows/ui_form.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

using testing_support::handlerAnswer;
using testing_support::handlerCalls;
using testing_support::recordingHandler;
namespace prop = kit_property;
namespace event = kit_event;

// A hidden popup form of the kit's class.
class FormTest : public testing_support::KitTest {
protected:
    // Creating the window may already raise events, so the record is cleared after it.
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(testing_support::createTopWindow(form_, WS_POPUP));
        hwnd_ = own(form_.handle());
        handlerCalls().clear();
    }
    // SendMessageW runs the form's procedure at once, so the result is the handler's or the
    // default answer.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(hwnd_, message, wParam, lParam);
    }
    // Event names in the order the handlers were called.
    std::vector<std::string> events() const {
        std::vector<std::string> names;
        for (const auto& call : handlerCalls()) names.push_back(call.event);
        return names;
    }
    long callsOf(const char* name) const {
        const std::vector<std::string> names = events();
        return std::count(names.begin(), names.end(), std::string(name));
    }

    UiForm form_;
    HWND hwnd_ = nullptr;
};

// A borderless popup's client area equals its window size, so the first OnSize carries 120 and 90.
TEST_F(FormTest, OnCreateRunsOnceThenTheFirstSizeFollowsAndCreationGoesOn) {
    UiForm form;
    form.setOnCreate(&recordingHandler<event::kOnCreate>);
    form.setOnSize(&recordingHandler<event::kOnSize>);
    handlerAnswer() = 1;  // a non-zero answer does not stop the creation
    ASSERT_TRUE(testing_support::createTopWindow(form, WS_POPUP, {0, 0}, {120, 90}));
    own(form.handle());
    // Two calls is the floor because further events may come during creation.
    ASSERT_GE(handlerCalls().size(), 2u);
    EXPECT_EQ(handlerCalls()[0].event, event::kOnCreate);
    EXPECT_EQ(handlerCalls()[0].window, form.handle());
    EXPECT_EQ(handlerCalls()[1].event, event::kOnSize);
    EXPECT_EQ(handlerCalls()[1].values[0], 120);
    EXPECT_EQ(handlerCalls()[1].values[1], 90);
    // Creation raises OnCreate only once.
    EXPECT_EQ(callsOf(event::kOnCreate), 1);
}

TEST_F(FormTest, OnCloseDecidesWhetherTheWindowStays) {
    form_.setOnClose(&recordingHandler<event::kOnClose>);
    handlerAnswer() = 1;
    // A non-zero answer from OnClose keeps the window and is passed back as the message result;
    // answer 0 lets it be destroyed.
    EXPECT_EQ(send(WM_CLOSE), 1);
    EXPECT_TRUE(::IsWindow(hwnd_));
    handlerAnswer() = 0;
    send(WM_CLOSE);
    EXPECT_FALSE(::IsWindow(hwnd_));
    EXPECT_EQ(handlerCalls().size(), 2u);
}

// The owner is disabled by hand, the state a modal child leaves it in, and closing the owned form
// must enable it again.
TEST_F(FormTest, ClosingGivesADisabledVisibleOwnerBack) {
    UiControl owner;
    ASSERT_TRUE(testing_support::createTopWindow(owner, WS_POPUP));
    own(owner.handle());
    testing_support::showWithoutActivating(owner.handle());
    UiForm owned;
    ASSERT_TRUE(owned.create(owner.handle(), L"owned", {0, 0}, {50, 50}, 0, WS_POPUP, 0, kKitWindowClass));
    own(owned.handle());
    ::EnableWindow(owner.handle(), FALSE);
    owned.close();
    EXPECT_FALSE(owned.isWindow());
    EXPECT_TRUE(::IsWindowEnabled(owner.handle()));
}

// One WM_COMMAND case: the message words, the result expected from the form, and whether
// OnMenuItemClick is called.
struct CommandCase {
    const char* name;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    bool reachesMenuHandler;
};

class FormCommandTest : public FormTest, public testing::WithParamInterface<CommandCase> {};

TEST_P(FormCommandTest, MenuAndAcceleratorCommandsReachOnMenuItemClickButOkAndCancel) {
    const CommandCase& c = GetParam();
    form_.setOnMenuItemClick(&recordingHandler<event::kOnMenuItemClick>);
    EXPECT_EQ(send(WM_COMMAND, c.wParam, c.lParam), c.result);
    ASSERT_EQ(handlerCalls().size(), c.reachesMenuHandler ? 1u : 0u);
    if (c.reachesMenuHandler) {
        // The handler receives the command id, the low word.
        EXPECT_EQ(handlerCalls()[0].values[0], LOWORD(c.wParam));
    }
}

// High word 0 is a menu, 1 an accelerator. IDOK and IDCANCEL from a menu are answered 1 without
// the handler, but IDOK from an accelerator reaches it. A control notification (non-zero lParam)
// and any other code stay out.
INSTANTIATE_TEST_SUITE_P(
    Commands, FormCommandTest,
    testing::Values(CommandCase{"Menu1001", 1001, 0, 0, true}, CommandCase{"Accelerator1001", MAKEWPARAM(1001, 1), 0, 0, true},
                    CommandCase{"MenuOkWithoutDefaultButton", IDOK, 0, 1, false},
                    CommandCase{"MenuCancel", IDCANCEL, 0, 1, false},
                    CommandCase{"AcceleratorOk", MAKEWPARAM(IDOK, 1), 0, 0, true},
                    CommandCase{"ControlNotification", MAKEWPARAM(1001, BN_CLICKED), 0x1234, 0, false},
                    CommandCase{"OtherCode", MAKEWPARAM(1001, 5), 0, 0, false}),
    testing_support::CaseName());

TEST_F(FormTest, TheCancelCommandClosesOnlyAFormWithEscClose) {
    form_.setOnClose(&recordingHandler<event::kOnClose>);
    // Without EscClose, IDCANCEL does not close the form.
    send(WM_COMMAND, IDCANCEL);
    EXPECT_TRUE(handlerCalls().empty());
    // escClose(true) answers the value before, false.
    EXPECT_FALSE(form_.escClose(true));
    EXPECT_TRUE(form_.escClose());
    send(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(events(), std::vector<std::string>{event::kOnClose});
}

// The form clicks the buttons it holds under kDefaultButton and kCancelButton; the clicks arrive
// at each button's OnWndMsg as BM_CLICK.
TEST_F(FormTest, OkAndCancelClickTheDefaultAndCancelButtons) {
    UiControl okButton, cancelButton;
    ASSERT_TRUE(testing_support::createChildWindow(okButton, hwnd_, 11));
    ASSERT_TRUE(testing_support::createChildWindow(cancelButton, hwnd_, 12));
    okButton.setOnWndMsg(&recordingHandler<event::kOnLButtonDown>);
    cancelButton.setOnWndMsg(&recordingHandler<event::kOnRButtonDown>);
    // The extra reference balances the one the form releases on destruction, which shows up as the
    // count falling by one at the end.
    addRefInterface(okButton.nativeObject());  // the form releases its default button
    form_.setProperty(prop::kDefaultButton, reinterpret_cast<std::intptr_t>(okButton.nativeObject()));
    form_.setProperty(prop::kCancelButton, reinterpret_cast<std::intptr_t>(cancelButton.nativeObject()));
    send(WM_COMMAND, IDOK);
    send(WM_COMMAND, IDCANCEL);
    std::vector<std::pair<std::string, std::intptr_t>> clicks;
    // Only BM_CLICK messages are kept, so other messages the buttons receive do not disturb the
    // comparison.
    for (const auto& call : handlerCalls()) {
        if (call.values[0] == BM_CLICK) clicks.emplace_back(call.event, call.values[0]);
    }
    const std::vector<std::pair<std::string, std::intptr_t>> expected{{event::kOnLButtonDown, BM_CLICK},
                                                                      {event::kOnRButtonDown, BM_CLICK}};
    EXPECT_EQ(clicks, expected);
    const LONG before = okButton.referenceCount();
    ::DestroyWindow(hwnd_);
    EXPECT_EQ(okButton.referenceCount(), before - 1);
}

// A layout object whose minimum client size is 200 x 100.
std::intptr_t minimumSizeLayout(void*, const SlotValues& values) {
    // values[1] asks which size is wanted; MAKELONG puts the width 200 in the low word and the
    // height 100 in the high word.
    return values[1] == kLayoutMinimumSize ? MAKELONG(200, 100) : 0;
}

TEST_F(FormTest, TheMinimumTrackSizeIsTheLayoutsMinimumPlusTheFrame) {
    MINMAXINFO info{};
    // With no layout the form leaves the structure alone and answers 0.
    EXPECT_EQ(UiForm::applyMinMaxInfo(form_.nativeObject(), hwnd_, &info), 0) << "no layout";
    UiForm framed;
    ASSERT_TRUE(testing_support::createTopWindow(framed, WS_OVERLAPPEDWINDOW, {0, 0}, {300, 200}));
    own(framed.handle());
    // A one-routine native object stands in as the layout.
    const SlotRoutine routines[] = {&minimumSizeLayout};
    UiNativeObject* layout = UiNativeObject::create(routines, 0);
    framed.setProperty(prop::kKxLayout, reinterpret_cast<std::intptr_t>(layout));  // released with the window
    RECT outer{}, client{};
    ::GetWindowRect(framed.handle(), &outer);
    ::GetClientRect(framed.handle(), &client);
    info.ptMaxSize = POINT{7, 8};
    EXPECT_EQ(UiForm::applyMinMaxInfo(framed.nativeObject(), framed.handle(), &info), 1);
    // The frame is the window width minus the client width. For example an outer width of 300 with
    // a client width of 284 gives 200 + 16 = 216.
    EXPECT_EQ(info.ptMinTrackSize.x, 200 + (outer.right - outer.left) - client.right);
    EXPECT_EQ(info.ptMinTrackSize.y, 100 + (outer.bottom - outer.top) - client.bottom);
    EXPECT_EQ(info.ptMaxSize.x, 7) << "the other fields stay";
}

TEST_F(FormTest, NcEverActiveKeepsTheCaptionActiveLooking) {
    // ncEverActive(true) answers the value before, false.
    EXPECT_FALSE(form_.ncEverActive(true));
    // WM_NCACTIVATE with FALSE is still answered 1, and the form answers it before the OnWndMsg
    // handler would run.
    EXPECT_EQ(send(WM_NCACTIVATE, FALSE), 1);
    form_.setOnWndMsg(&recordingHandler<event::kOnWndMsg>);
    send(WM_NCACTIVATE, FALSE);
    EXPECT_TRUE(handlerCalls().empty()) << "no default processing";
}

struct TrayCase {
    const char* name;
    LPARAM notification;
    int code;  // a TrayCode; 0: no handler call
    bool captures;
};

// What the handler was told, read through the tray event's view.
std::vector<TrayCode> trayCodes;
// Reads the code through TrayEvent so that the view's decoding is tested too; the vector is
// cleared at the start of each case.
std::intptr_t noteTrayCode(HWND, const EventValues& values) {
    trayCodes.push_back(TrayEvent(values).code());
    return 0;
}

class TrayCallbackTest : public FormTest, public testing::WithParamInterface<TrayCase> {};

TEST_P(TrayCallbackTest, TrayNotificationsReachOnNotifIconWithTheirCodes) {
    const TrayCase& c = GetParam();
    testing_support::showWithoutActivating(hwnd_);
    form_.setOnNotifyIcon(&noteTrayCode);
    trayCodes.clear();
    ::ReleaseCapture();
    send(kTrayCallbackMessage, kTrayIconId, c.notification);
    ASSERT_EQ(trayCodes.size(), c.code != 0 ? 1u : 0u);
    if (c.code != 0) {
        EXPECT_EQ(trayCodes[0], static_cast<TrayCode>(c.code));
    }
    // Only the button-down notifications capture the mouse.
    EXPECT_EQ(::GetCapture() == hwnd_, c.captures);
    ::ReleaseCapture();
}

// Up, double-click, move and balloon notifications map to codes 1 to 8. Button downs raise no
// event, only the capture, and a middle-button up raises nothing.
INSTANTIATE_TEST_SUITE_P(Notifications, TrayCallbackTest,
                         testing::Values(TrayCase{"LeftUp", WM_LBUTTONUP, 1, false}, TrayCase{"RightUp", WM_RBUTTONUP, 2, false},
                                         TrayCase{"LeftDouble", WM_LBUTTONDBLCLK, 3, false},
                                         TrayCase{"RightDouble", WM_RBUTTONDBLCLK, 4, false},
                                         TrayCase{"Move", WM_MOUSEMOVE, 5, false},
                                         TrayCase{"BalloonShown", NIN_BALLOONSHOW, 6, false},
                                         TrayCase{"BalloonTimedOut", NIN_BALLOONTIMEOUT, 7, false},
                                         TrayCase{"BalloonClicked", NIN_BALLOONUSERCLICK, 8, false},
                                         TrayCase{"LeftDown", WM_LBUTTONDOWN, 0, true},
                                         TrayCase{"RightDown", WM_RBUTTONDOWN, 0, true},
                                         TrayCase{"Other", WM_MBUTTONUP, 0, false}),
                         testing_support::CaseName());

TEST_F(FormTest, ATrayClickIsAButtonDownThatCapturesThenAnUpThatReportsAndReleases) {
    testing_support::showWithoutActivating(hwnd_);
    form_.setOnNotifyIcon(&recordingHandler<event::kOnNotifyIcon>);
    // The down takes the capture, and the matching up releases it and reports code 1 once.
    send(kTrayCallbackMessage, kTrayIconId, WM_LBUTTONDOWN);
    EXPECT_EQ(::GetCapture(), hwnd_);
    send(kTrayCallbackMessage, kTrayIconId, WM_LBUTTONUP);
    EXPECT_EQ(::GetCapture(), nullptr);
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].values[0], 1);
}

TEST_F(FormTest, FreeMoveStartsTheSystemsMoveWithoutLosingTheButtonPress) {
    // The move command is taken before the default procedure would enter its loop.
    form_.setOnWndMsg(&recordingHandler<event::kOnWndMsg>);
    form_.setOnLButtonDown(&recordingHandler<event::kOnLButtonDown>);
    handlerAnswer() = 0;
    // Without FreeMove a button press reaches OnLButtonDown only.
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    EXPECT_EQ(callsOf(event::kOnLButtonDown), 1);
    for (const auto& call : handlerCalls()) EXPECT_NE(call.values[0], WM_SYSCOMMAND) << "no move without FreeMove";

    // freeMove(true) answers the value before, false.
    EXPECT_FALSE(form_.freeMove(true));
    handlerCalls().clear();
    // The recording OnWndMsg handles WM_SYSCOMMAND by marking it (handled flag address in values[3]).
    struct Catch {
        static std::intptr_t handler(HWND window, const EventValues& values) {
            const MessageEvent message(values);
            if (message.message() == WM_SYSCOMMAND) message.setHandled();
            return recordingHandler<event::kOnWndMsg>(window, values);
        }
    };
    form_.setOnWndMsg(&Catch::handler);
    // With FreeMove, WM_SYSCOMMAND arrives first and marking it handled keeps the default
    // procedure out of its move loop.
    send(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 6));
    std::vector<std::intptr_t> order;
    for (const auto& call : handlerCalls()) {
        // -1 marks the button-down event; for WM_SYSCOMMAND values[1] is the wParam, so the
        // expected order is the move command and then the press.
        if (call.event == event::kOnLButtonDown) order.push_back(-1);
        if (call.event == event::kOnWndMsg && call.values[0] == WM_SYSCOMMAND) order.push_back(call.values[1]);
    }
    EXPECT_EQ(order, (std::vector<std::intptr_t>{SC_MOVE | HTCAPTION, -1}));
}

TEST_F(FormTest, TheWaitCursorShowsWhileItIsOn) {
    testing_support::showWithoutActivating(hwnd_);
    ::SetCursor(nullptr);
    form_.beginWaitCursor();
    // The wait state is stored even when the cursor before was none.
    EXPECT_NE(form_.getProperty(prop::kWaitCursor), 0) << "on even when there was no cursor before";
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    // While the wait state is on, WM_SETCURSOR puts the wait cursor back over the arrow set just
    // before.
    send(WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
    form_.endWaitCursor();
    EXPECT_EQ(form_.getProperty(prop::kWaitCursor), 0);
}

TEST_F(FormTest, TheFirstActivationOfTheApplicationIsAnnouncedOnceAndAgainForANewWindow) {
    form_.setOnFirstActivate(&recordingHandler<event::kOnFirstActivate>);
    // A deactivation is ignored, the first activation is announced, and the second is not.
    send(WM_ACTIVATEAPP, FALSE);
    send(WM_ACTIVATEAPP, TRUE);
    send(WM_ACTIVATEAPP, TRUE);
    EXPECT_EQ(events(), std::vector<std::string>{event::kOnFirstActivate});
    ::DestroyWindow(hwnd_);
    // Destroying the window clears the per-window mark, so a new window announces its first
    // activation again.
    EXPECT_EQ(form_.getProperty(prop::kFirstActivate), 0);
}

TEST_F(FormTest, UserCloseCanDropTheSystemsCloseCommand) {
    form_.setOnUserClose(&recordingHandler<event::kOnUserClose>);
    handlerAnswer() = 1;
    // The low bits of the command are set too, and SC_CLOSE is still recognised. Answer 1 from
    // OnUserClose drops the command, so the window stays.
    EXPECT_EQ(send(WM_SYSCOMMAND, SC_CLOSE | 3), 0);
    EXPECT_TRUE(::IsWindow(hwnd_));
    EXPECT_EQ(events(), std::vector<std::string>{event::kOnUserClose});
}

// Keeps the default procedure from activating or showing the test's window.
std::intptr_t swallowActivation(HWND, const EventValues& values) {
    const MessageEvent message(values);
    if (message.message() == WM_ACTIVATE || message.message() == WM_SHOWWINDOW) message.setHandled();
    return 0;
}

TEST_F(FormTest, FormEventsGetTheirValues) {
    form_.setOnWndMsg(&swallowActivation);
    form_.setOnMove(&recordingHandler<event::kOnMove>);
    form_.setOnActivate(&recordingHandler<event::kOnActivate>);
    form_.setOnUnActivate(&recordingHandler<event::kOnUnActivate>);
    form_.setOnShow(&recordingHandler<event::kOnShow>);
    form_.setOnHide(&recordingHandler<event::kOnHide>);
    form_.setOnInitMenuPopup(&recordingHandler<event::kOnInitMenuPopup>);
    form_.setOnMenuSelect(&recordingHandler<event::kOnMenuSelect>);
    form_.setOnDestroy(&recordingHandler<event::kOnDestroy>);
    // MAKELPARAM(-3, 4) packs 0xFFFD into the low word, and the form reads it back signed as -3.
    send(WM_MOVE, 0, MAKELPARAM(-3, 4));
    send(WM_ACTIVATE, WA_ACTIVE);
    send(WM_ACTIVATE, WA_INACTIVE);
    send(WM_SHOWWINDOW, TRUE);
    send(WM_SHOWWINDOW, FALSE);
    // The InitMenuPopup values are the menu handle 0x55, the position 2 and the system-menu flag
    // 1.
    EXPECT_EQ(send(WM_INITMENUPOPUP, 0x55, MAKELPARAM(2, 1)), 0);
    // The MenuSelect values are the menu handle 0x66 first, then the item 7 and the flags 0x8080
    // from wParam.
    EXPECT_EQ(send(WM_MENUSELECT, MAKEWPARAM(7, 0x8080), 0x66), 0);
    ::DestroyWindow(hwnd_);
    const std::vector<std::string> expected{event::kOnMove,          event::kOnActivate, event::kOnUnActivate,
                                            event::kOnShow,          event::kOnHide,     event::kOnInitMenuPopup,
                                            event::kOnMenuSelect,    event::kOnDestroy};
    // Each message raised exactly one event, in send order, and DestroyWindow raised OnDestroy
    // last.
    ASSERT_EQ(events(), expected);
    EXPECT_EQ(handlerCalls()[0].values[0], -3);
    EXPECT_EQ(handlerCalls()[0].values[1], 4);
    EXPECT_EQ((std::vector<std::intptr_t>(handlerCalls()[5].values.begin(), handlerCalls()[5].values.begin() + 3)),
              (std::vector<std::intptr_t>{0x55, 2, 1}));
    EXPECT_EQ((std::vector<std::intptr_t>(handlerCalls()[6].values.begin(), handlerCalls()[6].values.begin() + 3)),
              (std::vector<std::intptr_t>{0x66, 7, 0x8080}));
}

TEST_F(FormTest, TheEventSettersStoreUnderTheStoredNames) {
    form_.setOnDestroy(&recordingHandler<event::kOnDestroy>);
    form_.setOnNotifyIcon(&recordingHandler<event::kOnNotifyIcon>);
    // The keys are checked literally as the setters store them, so a handler stored under another
    // spelling would not be found.
    EXPECT_NE(form_.getProperty("OnDestory"), 0);
    EXPECT_NE(form_.getProperty("OnNotifIcon"), 0);
}

// ---- settings ----

TEST_F(FormTest, FlagsGiveThePreviousValueAndStoreOnlyWhatIsGiven) {
    // Each flag setter answers the value held before the call.
    EXPECT_FALSE(form_.freeMove());
    EXPECT_FALSE(form_.freeMove(true));
    EXPECT_TRUE(form_.freeMove());
    EXPECT_TRUE(form_.freeMove(false));
    // Storing false leaves the property at 0.
    EXPECT_EQ(form_.getProperty(prop::kFreeMove), 0);
    EXPECT_EQ(form_.dialogResult(), 0);
    EXPECT_EQ(form_.dialogResult(7), 0) << "the answer of storing a new key";
    EXPECT_EQ(form_.dialogResult(8), 1) << "the answer of replacing it";
    EXPECT_EQ(form_.dialogResult(), 8);
    // startPosition(1) answers the earlier value 0.
    EXPECT_EQ(form_.startPosition(1), 0);
    EXPECT_EQ(form_.startPosition(), 1);
}

TEST_F(FormTest, TheBackColourIsKeptAsOpaqueArgb) {
    EXPECT_EQ(form_.backColor(), 0u) << "never set";
    // The colour is stored with alpha 0xFF in the top byte and read back without it.
    form_.backColor(0xFF00FF);
    EXPECT_EQ(form_.backColor(), 0xFF00FFu);
    EXPECT_EQ(static_cast<std::uint32_t>(form_.getProperty(prop::kBackColor)), 0xFFFF00FFu);
    // imageDisplayMode(1) answers the earlier mode 0.
    EXPECT_EQ(form_.imageDisplayMode(1), 0);
    EXPECT_EQ(form_.imageDisplayMode(), 1);
}

// One window-state case: the style bit to add and the state number windowState should report.
struct StateCase {
    const char* name;
    int styleBit;
    int state;
};

class WindowStateTest : public FormTest, public testing::WithParamInterface<StateCase> {};

// The state bits are set directly: showing the window maximised would activate it.
TEST_P(WindowStateTest, TheStateOfAWindowIsReadBack) {
    form_.addStyle(static_cast<DWORD>(GetParam().styleBit));
    EXPECT_EQ(form_.windowState(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(States, WindowStateTest,
                         testing::Values(StateCase{"Minimised", WS_MINIMIZE, 1}, StateCase{"Maximised", WS_MAXIMIZE, 2},
                                         StateCase{"Normal", 0, 0}),
                         testing_support::CaseName());

// State 3 centres a 200 x 100 window on the primary screen, at half of each spare screen size,
// when there is no visible owner.
TEST_F(FormTest, WindowState3CentresOnThePrimaryScreenWithoutVisibleOwnerAnd7Hides) {
    ASSERT_TRUE(::MoveWindow(hwnd_, 3, 4, 200, 100, FALSE));
    EXPECT_NE(form_.windowState(3), 0);
    RECT rect{};
    ::GetWindowRect(hwnd_, &rect);
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - 200) / 2, y = (::GetSystemMetrics(SM_CYSCREEN) - 100) / 2;
    EXPECT_EQ(rect, (RECT{x, y, x + 200, y + 100}));
    testing_support::showWithoutActivating(hwnd_);
    // State 7 hides the window.
    form_.windowState(7);
    EXPECT_FALSE(::IsWindowVisible(hwnd_));
}

// The owner sits at 100,100 and is 401 x 301. The owned 100 x 50 window goes to x = 100 + 301 / 2
// = 250 and y = 100 + 251 / 2 = 225.
TEST_F(FormTest, WindowState3CentresOverAVisibleOwner) {
    UiControl owner;
    ASSERT_TRUE(testing_support::createTopWindow(owner, WS_POPUP, {100, 100}, {401, 301}));
    own(owner.handle());
    testing_support::showWithoutActivating(owner.handle());
    UiForm owned;
    ASSERT_TRUE(owned.create(owner.handle(), L"", {0, 0}, {100, 50}, 0, WS_POPUP, 0, kKitWindowClass));
    own(owned.handle());
    owned.windowState(3);
    RECT rect{};
    ::GetWindowRect(owned.handle(), &rect);
    EXPECT_EQ(rect, (RECT{250, 225, 350, 275})) << "150.5 and 125.5 cut toward zero";
}

TEST_F(FormTest, DialogItemsAreTakenOverByTheControlsAttach) {
    UiControl item;
    ASSERT_TRUE(testing_support::createChildWindow(item, hwnd_, 21));
    UiControl taker;
    // No child has id 22, so there is nothing to take over.
    EXPECT_FALSE(form_.attachDialogItem(22, taker));
    EXPECT_EQ(form_.dialogItem(21), item.handle());
    // Attaching a kit window makes the control share its native object instead of making a new
    // one.
    EXPECT_TRUE(form_.attachDialogItem(21, taker));
    EXPECT_EQ(taker.nativeObject(), item.nativeObject()) << "a kit window is shared";
}

TEST_F(FormTest, ADialogItemThatCannotBeTakenOverAnswersFalse) {
    // A plain Static child has no kit object of its own.
    const HWND plain = own(::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 10, 10, hwnd_,
                                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(23)), moduleInstance(),
                                             nullptr));
    ASSERT_NE(plain, nullptr);
    UiControl taker;
    taker.holderAddress()->reset();  // nothing to bind the window to
    // Without a holder nothing can be bound, so the call fails and no object is registered for the
    // window.
    EXPECT_FALSE(form_.attachDialogItem(23, taker));
    EXPECT_EQ(registeredNative(plain), nullptr);
}

TEST_F(FormTest, TheWindowIconsAreTheFormsOwnCopies) {
    GfxIcon icon;
    ASSERT_TRUE(icon.loadSystemIcon(32516));  // IDI_INFORMATION
    // The form stores its own copy under kSmallIcon instead of the given handle, and WM_GETICON
    // answers that copy.
    form_.setIcon(icon);
    const std::intptr_t small = form_.getProperty(prop::kSmallIcon);
    ASSERT_NE(small, 0);
    EXPECT_NE(reinterpret_cast<HICON>(small), icon.handle());
    EXPECT_EQ(send(WM_GETICON, ICON_SMALL), small);
    form_.setIcon(icon);
    ICONINFO info{};
    // Setting an icon again destroys the copy made before, so GetIconInfo fails on its old handle.
    EXPECT_FALSE(::GetIconInfo(reinterpret_cast<HICON>(small), &info)) << "the copy before is destroyed";
    // Reading the icon gives yet another copy.
    const GfxIcon read = form_.icon();
    EXPECT_NE(read.handle(), nullptr);
    EXPECT_NE(read.handle(), reinterpret_cast<HICON>(form_.getProperty(prop::kSmallIcon))) << "a copy";
    EXPECT_NE(form_.icon(true).handle(), nullptr) << "the application icon when none is set";
    ::DestroyWindow(hwnd_);
    // Destroying the window clears the small icon property.
    EXPECT_EQ(form_.getProperty(prop::kSmallIcon), 0);
}

}  // namespace
}  // namespace zorv
