/*
 * Tests how the kit routes a message through an object's procedure levels to the handlers stored
 * under event names, and what the event views read from a handler's values. DispatchTest calls the
 * object's window-procedure slot directly with a handled flag, so the result and the flag are seen
 * without the system's default processing. Other tests send real messages to see what reaches the
 * default procedure. Two parameter tables drive the root-level events and the views. The other
 * tests cover painting, regions, hover tracking, dropped files, layouts, mnemonics, reflected
 * child notifications and an object released inside its own handler.
 */
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

using testing_support::handlerAnswer;
using testing_support::handlerCalls;
using testing_support::recordingHandler;
namespace event = kit_event;

// Builds on the fixture's bound window (window_, hwnd_). It adds a direct dispatch and a list of
// the event names recorded by the handlers.
class DispatchTest : public testing_support::KitWindowTest {
protected:
    // Runs the message through the object's level chain as the system's procedure does.
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
        // Calls the top entry of the object's procedure chain with the fixture's window handle.
        // The caller's flag receives the handled result, and the return value is the message's
        // result.
        return callWindowSlot(window_.nativeObject(), kWindowProcedureSlot, hwnd_, message, wParam, lParam, handled);
    }

    // Keeps only each recorded call's event name, so order checks ignore the values.
    std::vector<std::string> eventsSeen() const {
        std::vector<std::string> names;
        for (const auto& call : handlerCalls()) names.push_back(call.event);
        return names;
    }
};

// One event of the root level: the message, its parameters, the values its handler
// gets after the window, and what the handler's answer makes of the message.
struct EventCase {
    const char* name;
    const char* event;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::vector<std::intptr_t> values;  // after the window (keys: 0, nothing is held down)
    // What the stored handler returns for this case.
    std::intptr_t answer;
    // The handled flag expected after dispatch. It shows whether the answer counts: mouse buttons
    // are handled only for a non-zero answer, and focus, hover and leave events never are.
    int handled;
    // The expected dispatch result. Key events give 0 even when handled with 5, and the wheel
    // gives 0 and stays unhandled whatever it is answered.
    LRESULT result;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

// -5 travels as the unsigned 16-bit low word, so a handler reads -5 only if the kit sign-extends
// it.
constexpr LPARAM kMinus5And7 = MAKELPARAM(static_cast<WORD>(-5), 7);

// The mouse rows show the coordinates as signed values followed by the key state 0. Key rows give
// the virtual key and then 0, and WM_CHAR gives only the character. WM_TIMER is handled even with
// the answer 0.
const EventCase kEvents[] = {
    {"LButtonDownAnswered", event::kOnLButtonDown, WM_LBUTTONDOWN, 0, kMinus5And7, {-5, 7, 0}, 9, 1, 9},
    {"LButtonDownZero", event::kOnLButtonDown, WM_LBUTTONDOWN, 0, kMinus5And7, {-5, 7, 0}, 0, 0, 0},
    {"LButtonUp", event::kOnLButtonUp, WM_LBUTTONUP, 0, MAKELPARAM(3, 4), {3, 4, 0}, 2, 1, 2},
    {"LButtonDblClk", event::kOnLButtonDblClk, WM_LBUTTONDBLCLK, 0, MAKELPARAM(3, 4), {3, 4, 0}, 1, 1, 1},
    {"RButtonDown", event::kOnRButtonDown, WM_RBUTTONDOWN, 0, MAKELPARAM(8, 9), {8, 9, 0}, 4, 1, 4},
    {"RButtonUp", event::kOnRButtonUp, WM_RBUTTONUP, 0, MAKELPARAM(8, 9), {8, 9, 0}, 0, 0, 0},
    {"MouseMove", event::kOnMouseMove, WM_MOUSEMOVE, 0, MAKELPARAM(1, 2), {1, 2, 0}, 6, 1, 6},
    {"KeyDownAnsweredGivesZero", event::kOnKeyDown, WM_KEYDOWN, 'A', 0, {'A', 0}, 5, 1, 0},
    {"SysKeyDown", event::kOnKeyDown, WM_SYSKEYDOWN, VK_F10, 0, {VK_F10, 0}, 0, 0, 0},
    {"KeyUp", event::kOnKeyUp, WM_KEYUP, 'B', 0, {'B', 0}, 1, 1, 0},
    {"SysKeyUp", event::kOnKeyUp, WM_SYSKEYUP, 'C', 0, {'C', 0}, 1, 1, 0},
    {"MouseWheelIgnoresTheAnswer", event::kOnMouseWheel, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0,
     {-120, 0}, 7, 0, 0},
    {"Char", event::kOnChar, WM_CHAR, 'x', 0, {'x'}, 3, 1, 3},
    {"TimerIsHandledWhateverTheAnswer", event::kOnTimer, WM_TIMER, 7, 0, {7}, 0, 1, 0},
    {"SetFocus", event::kOnSetFocus, WM_SETFOCUS, 0, 0, {}, 1, 0, 0},
    {"KillFocus", event::kOnKillFocus, WM_KILLFOCUS, 0, 0, {}, 1, 0, 0},
    {"MouseHover", event::kOnMouseHover, WM_MOUSEHOVER, 0, 0, {}, 1, 0, 0},
    {"MouseLeave", event::kOnMouseLeave, WM_MOUSELEAVE, 0, 0, {}, 1, 0, 0},
};

class RootEvents : public DispatchTest, public testing::WithParamInterface<EventCase> {};

TEST_P(RootEvents, ReachTheHandlerStoredUnderTheirNameWithTheirValues) {
    const EventCase& c = GetParam();
    static constexpr const char* kAll[] = {event::kOnLButtonDown, event::kOnLButtonUp, event::kOnLButtonDblClk,
                                           event::kOnRButtonDown, event::kOnRButtonUp, event::kOnMouseMove,
                                           event::kOnKeyDown,     event::kOnKeyUp,     event::kOnMouseWheel,
                                           event::kOnChar,        event::kOnTimer,     event::kOnSetFocus,
                                           event::kOnKillFocus,   event::kOnMouseHover, event::kOnMouseLeave};
    // Every other event holds a handler that must stay silent.
    for (const char* name : kAll) window_.setProperty(name, handlerWord(&recordingHandler<kit_event::kOnWndMsg>));
    // Every event first gets a handler that would record a call. This one replaces the handler
    // under the case's event and records its four values as "stored". A single recorded call
    // therefore proves that only this handler ran.
    window_.setProperty(c.event, handlerWord([](HWND window, const EventValues& values) -> std::intptr_t {
                             handlerCalls().push_back({"stored", window, {values[0], values[1], values[2], values[3]}});
                             return handlerAnswer();
                         }));
    handlerAnswer() = c.answer;
    // The flag starts at -1, so the check sees that dispatch wrote a 0 or a 1 rather than leaving
    // it.
    int handled = -1;
    const LRESULT result = dispatch(c.message, c.wParam, c.lParam, &handled);
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].event, "stored");
    EXPECT_EQ(handlerCalls()[0].window, hwnd_);
    std::vector<std::intptr_t> expected = c.values;
    // The table lists only the meaningful values. It is padded with zeros to the four that the
    // handler recorded.
    expected.resize(4, 0);
    EXPECT_EQ(handlerCalls()[0].values, expected);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(result, c.result);
}

INSTANTIATE_TEST_SUITE_P(Events, RootEvents, testing::ValuesIn(kEvents), testing_support::CaseName());

// What a handler reads through its event's view, as a text; the case's reader is
// called by the stored handler.
using ViewReader = std::string (*)(const EventValues& values);
// The reader that the current view case installs, called by readingHandler.
ViewReader currentReader = nullptr;
// The view's reading as text, compared whole with the case's expected string.
std::string readThroughView;
std::intptr_t readingHandler(HWND, const EventValues& values) {
    readThroughView = currentReader(values);
    return 0;
}

std::string readMouse(const EventValues& values) {
    const MouseEvent event(values);
    const POINT point = event.point();
    return "x=" + std::to_string(event.x()) + " y=" + std::to_string(event.y()) + " keys=" +
           std::to_string(event.keys()) + " point=" + std::to_string(point.x) + "," + std::to_string(point.y);
}
std::string readWheel(const EventValues& values) {
    const WheelEvent event(values);
    return "delta=" + std::to_string(event.delta()) + " keys=" + std::to_string(event.keys());
}
std::string readKey(const EventValues& values) {
    const KeyEvent event(values);
    return "key=" + std::to_string(event.virtualKey()) + " keys=" + std::to_string(event.keys());
}
// Records the flag before and after. setHandled on WM_APP turns "handled=0,1" and makes dispatch
// report 1 for that case.
std::string readMessage(const EventValues& values) {
    const MessageEvent event(values);
    const bool before = event.handled();
    if (event.message() == WM_APP) event.setHandled();
    return "message=" + std::to_string(event.message()) + " wParam=" + std::to_string(event.wParam()) +
           " lParam=" + std::to_string(event.lParam()) + " handled=" + std::to_string(before) + "," +
           std::to_string(event.handled());
}
std::string readNotify(const EventValues& values) {
    const NotifyEvent event(values);
    // For any other message, returning the current text leaves the reading unchanged.
    if (event.message() != WM_NOTIFY) return readThroughView;  // only the notification itself
    return "code=" + std::to_string(event.code()) + " id=" + std::to_string(event.controlId()) +
           " from=" + std::to_string(reinterpret_cast<std::uintptr_t>(event.from()));
}

std::string readCopyData(const EventValues& values) {
    const CopyDataEvent event(values);
    return "sender=" + std::to_string(reinterpret_cast<std::uintptr_t>(event.sender())) +
           " kind=" + std::to_string(event.kind()) + " bytes=" + std::string(event.bytes()) +
           " record=" + std::to_string(event.record() != nullptr);
}
std::string readHotKey(const EventValues& values) {
    const HotKeyEvent event(values);
    return "id=" + std::to_string(event.id()) + " modifiers=" + std::to_string(event.modifiers()) +
           " key=" + std::to_string(event.virtualKey());
}
std::string readDpiChange(const EventValues& values) {
    const DpiChangeEvent event(values);
    std::string text = "dpi=" + std::to_string(event.dpiX()) + "," + std::to_string(event.dpiY());
    if (const RECT* rect = event.suggestedRect()) {
        text += " rect=" + std::to_string(rect->left) + "," + std::to_string(rect->top) + "," +
                std::to_string(rect->right) + "," + std::to_string(rect->bottom);
    }
    return text;
}
std::string readTrayNotify(const EventValues& values) {
    const TrayNotifyEvent event(values);
    return "notification=" + std::to_string(event.notification()) + " icon=" + std::to_string(event.iconId());
}
std::string readClientSize(const EventValues& values) {
    const ClientSizeEvent event(values);
    return "width=" + std::to_string(event.width()) + " height=" + std::to_string(event.height());
}
std::string readFileDrop(const EventValues& values) {
    return "drop=" + std::to_string(reinterpret_cast<std::uintptr_t>(FileDropEvent(values).drop()));
}

// One event and its view: the message, its parameters and what the view must read.
struct ViewCase {
    const char* name;
    const char* event;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    ViewReader reader;
    std::string read;
    int handled;
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

// The source window 0x1234 shows as 4660. NM_CLICK is read through code() as the signed value -2.
const NMHDR kClickHeader{reinterpret_cast<HWND>(0x1234), 12, static_cast<UINT>(NM_CLICK)};
// Four bytes of which the view must read three: the record's size, not up to a NUL.
char kCopiedBytes[] = "abcd";
// The record's kind is 7 and its length 3, so the view's bytes are "abc".
const COPYDATASTRUCT kCopyRecord{7, 3, kCopiedBytes};
const RECT kSuggestedRect{10, 20, 970, 725};

// Views of the wrong message read zeros. Mouse coordinates are signed: a high word of -2 gives
// y=-2. Size words are not, so 40000 stays 40000. WM_APP is 32768, MOD_CONTROL | MOD_ALT is 3 and
// 'A' is 65. IDHOT_SNAPDESKTOP reads as -2, WM_RBUTTONUP as 517 and 0x5678 as 22136. The DPI
// values come from the low and high words of wParam.
const ViewCase kViews[] = {
    {"MouseButton", event::kOnRButtonDown, WM_RBUTTONDOWN, 0, kMinus5And7, &readMouse,
     "x=-5 y=7 keys=0 point=-5,7", 0},
    {"MouseMove", event::kOnMouseMove, WM_MOUSEMOVE, 0, MAKELPARAM(300, static_cast<WORD>(-2)), &readMouse,
     "x=300 y=-2 keys=0 point=300,-2", 0},
    {"Wheel", event::kOnMouseWheel, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-240)), 0, &readWheel,
     "delta=-240 keys=0", 0},
    {"Key", event::kOnKeyUp, WM_KEYUP, VK_RETURN, 0, &readKey, "key=13 keys=0", 0},
    {"MessageTakenByTheHandler", event::kOnWndMsg, WM_APP, 3, -4, &readMessage,
     "message=32768 wParam=3 lParam=-4 handled=0,1", 1},
    {"Notify", event::kOnWndMsg, WM_NOTIFY, 12, reinterpret_cast<LPARAM>(&kClickHeader), &readNotify,
     "code=-2 id=12 from=4660", 0},
    {"CopyData", event::kOnWndMsg, WM_COPYDATA, 0x1234, reinterpret_cast<LPARAM>(&kCopyRecord), &readCopyData,
     "sender=4660 kind=7 bytes=abc record=1", 0},
    {"CopyDataWithoutARecord", event::kOnWndMsg, WM_COPYDATA, 0x1234, 0, &readCopyData,
     "sender=4660 kind=0 bytes= record=0", 0},
    {"HotKey", event::kOnWndMsg, WM_HOTKEY, 101, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'A'), &readHotKey,
     "id=101 modifiers=3 key=65", 0},
    {"SystemHotKeyIsNegative", event::kOnWndMsg, WM_HOTKEY, static_cast<WPARAM>(IDHOT_SNAPDESKTOP), 0, &readHotKey,
     "id=-2 modifiers=0 key=0", 0},
    {"HotKeyViewOfAnotherMessage", event::kOnWndMsg, WM_APP + 1, 101, MAKELPARAM(3, 'A'), &readHotKey,
     "id=0 modifiers=0 key=0", 0},
    {"DpiChange", event::kOnWndMsg, WM_DPICHANGED, MAKEWPARAM(120, 144), reinterpret_cast<LPARAM>(&kSuggestedRect),
     &readDpiChange, "dpi=120,144 rect=10,20,970,725", 0},
    {"DpiChangeWithoutARectangle", event::kOnWndMsg, WM_DPICHANGED, MAKEWPARAM(96, 96), 0, &readDpiChange,
     "dpi=96,96", 0},
    {"TrayNotify", event::kOnWndMsg, WM_USER, 0, MAKELPARAM(WM_RBUTTONUP, 0), &readTrayNotify,
     "notification=517 icon=0", 0},
    {"ClientSize", event::kOnWndMsg, WM_SIZE, SIZE_RESTORED, MAKELPARAM(40000, 540), &readClientSize,
     "width=40000 height=540", 0},
    {"ClientSizeViewOfAnotherMessage", event::kOnWndMsg, WM_MOVE, 0, MAKELPARAM(590, 540), &readClientSize,
     "width=0 height=0", 0},
    {"FileDrop", event::kOnWndMsg, WM_DROPFILES, 0x5678, 0, &readFileDrop, "drop=22136", 0},
    {"FileDropViewOfAnotherMessage", event::kOnWndMsg, WM_APP, 0x5678, 0, &readFileDrop, "drop=0", 0},
};

class EventViews : public DispatchTest, public testing::WithParamInterface<ViewCase> {};

TEST_P(EventViews, ReadWhatTheMessageCarried) {
    const ViewCase& c = GetParam();
    currentReader = c.reader;
    readThroughView.clear();
    // Only the case's event gets a handler, so the reading comes from that single dispatch.
    window_.setProperty(c.event, handlerWord(&readingHandler));
    int handled = -1;
    dispatch(c.message, c.wParam, c.lParam, &handled);
    EXPECT_EQ(readThroughView, c.read);
    EXPECT_EQ(handled, c.handled);
}

INSTANTIATE_TEST_SUITE_P(Events, EventViews, testing::ValuesIn(kViews), testing_support::CaseName());

RECT paintedArea{};
HDC paintedDc = nullptr;
// Keeps what the paint view reads, for the test to check after UpdateWindow returns.
std::intptr_t readPaint(HWND, const EventValues& values) {
    const PaintEvent event(values);
    paintedDc = event.dc();
    paintedArea = event.paintRect();
    return 0;
}

// Validating everything and then invalidating one part makes BeginPaint's area exactly that part.
// UpdateWindow then delivers WM_PAINT at once, so the handler has run by the next line.
TEST_F(DispatchTest, ThePaintViewReadsTheDeviceContextAndTheArea) {
    window_.setOnPaint(&readPaint);
    testing_support::showWithoutActivating(hwnd_);
    ::ValidateRect(hwnd_, nullptr);
    const RECT part{2, 3, 50, 40};
    ::InvalidateRect(hwnd_, &part, FALSE);
    paintedDc = nullptr;
    ::UpdateWindow(hwnd_);
    EXPECT_EQ(::GetObjectType(paintedDc), static_cast<DWORD>(OBJ_DC)) << "the context BeginPaint gave";
    EXPECT_EQ(paintedArea, part);
}

std::wstring droppedThroughView;
std::intptr_t readDrop(HWND, const EventValues& values) {
    droppedThroughView = std::wstring(DropFilesEvent(values).paths());
    return 0;
}

// A class level above the control level, which notes every message it passes down.
std::vector<UINT> topLevelMessages;
// Notes each message and then calls the control level. The control and root levels therefore run
// beneath it, from the most derived level down.
LRESULT topLevelProc(UiNativeObject* native, HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    topLevelMessages.push_back(message);
    return UiControl::windowProc(native, window, message, wParam, lParam, handled);
}

class ThreeLevelControl : public UiControl {
public:
    // Installs topLevelProc as the most derived level of this object's procedure chain.
    ThreeLevelControl() { installWindowProcedure<&topLevelProc>(); }
};

TEST_F(DispatchTest, MessagesPassTheLevelsFromTheMostDerivedDown) {
    ThreeLevelControl object;
    topLevelMessages.clear();
    object.setOnWndMsg(&recordingHandler<event::kOnWndMsg>);
    ASSERT_TRUE(testing_support::createTopWindow(object));
    const HWND window = own(object.handle());
    ASSERT_FALSE(topLevelMessages.empty());
    EXPECT_EQ(topLevelMessages.front(), static_cast<UINT>(WM_NCCREATE)) << "bound from the first message on";
    ASSERT_FALSE(handlerCalls().empty());
    EXPECT_EQ(handlerCalls().front().values[0], WM_NCCREATE) << "the root level saw it after the top level";

    // The control level answers the cursor message before the root level sees it.
    UiNativeObject::setProperty(object.nativeObject(), kit_property::kHCursor,
                                reinterpret_cast<std::intptr_t>(::CopyIcon(::LoadCursorW(nullptr, IDC_ARROW))));
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    topLevelMessages.clear();
    handlerCalls().clear();
    // With a cursor stored in kHCursor, the control level answers WM_SETCURSOR with a non-zero
    // result. The top level saw the message once, and the root level's OnWndMsg handler never did.
    EXPECT_NE(::SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
              0);
    EXPECT_EQ(topLevelMessages, std::vector<UINT>{WM_SETCURSOR});
    EXPECT_TRUE(handlerCalls().empty());
    ::DestroyWindow(window);
}

TEST_F(DispatchTest, AWindowMessageHandlerThatSetsTheFlagStopsEverythingElse) {
    window_.setOnPaint(&recordingHandler<event::kOnPaint>);
    window_.setOnWndMsg([](HWND, const EventValues& values) -> std::intptr_t {
        // The fourth value is the pointer to the handled flag. Setting it for WM_PAINT returns 55
        // at once and skips the paint handler.
        if (values[0] == WM_PAINT) *reinterpret_cast<int*>(values[3]) = 1;
        handlerCalls().push_back({"OnWndMsg", nullptr, {values[0]}});
        return 55;
    });
    int handled = 0;
    EXPECT_EQ(dispatch(WM_PAINT, 0, 0, &handled), 55);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(eventsSeen(), std::vector<std::string>{"OnWndMsg"}) << "no paint handler";
    ::ValidateRect(hwnd_, nullptr);

    handlerCalls().clear();
    handlerAnswer() = 9;
    window_.setOnLButtonDown(&recordingHandler<event::kOnLButtonDown>);
    // This time the OnWndMsg handler leaves the flag alone, so the left-button handler also runs.
    // Its answer 9 becomes the result.
    EXPECT_EQ(dispatch(WM_LBUTTONDOWN, 0, 0, &handled), 9) << "a flag left alone lets processing go on";
    EXPECT_EQ(eventsSeen(), (std::vector<std::string>{"OnWndMsg", event::kOnLButtonDown}));
}

TEST_F(DispatchTest, PaintIsHandledWithTheHandlersAnswerBetweenBeginAndEndPaint) {
    window_.setOnPaint(&recordingHandler<event::kOnPaint>);
    testing_support::showWithoutActivating(hwnd_);
    const RECT part{2, 3, 50, 40};
    ::ValidateRect(hwnd_, nullptr);
    ::InvalidateRect(hwnd_, &part, FALSE);
    ::UpdateWindow(hwnd_);
    ASSERT_EQ(handlerCalls().size(), 1u);
    // The first value is the paint device context.
    EXPECT_NE(handlerCalls()[0].values[0], 0) << "a device context";
    // The recording handler keeps four values, so the paint area shows only as left, top and
    // right: 2, 3 and 50.
    EXPECT_EQ((std::vector<std::intptr_t>(handlerCalls()[0].values.begin() + 1, handlerCalls()[0].values.end())),
              (std::vector<std::intptr_t>{2, 3, 50}));
    EXPECT_FALSE(::GetUpdateRect(hwnd_, nullptr, FALSE)) << "EndPaint validated the area";
}

// The kit gives the window its own copy of the region stored in kWindowHRgn. The system takes over
// any region passed to SetWindowRgn, so the stored one must still be valid afterwards.
TEST_F(DispatchTest, EveryPaintGivesTheWindowACopyOfTheObjectsRegion) {
    const HRGN stored = ::CreateRectRgn(0, 0, 30, 20);
    window_.setProperty(kit_property::kWindowHRgn, reinterpret_cast<std::intptr_t>(stored));
    int handled = 0;
    dispatch(WM_PAINT, 0, 0, &handled);
    EXPECT_EQ(handled, 0) << "without a paint handler the default procedure paints";
    const HRGN applied = ::CreateRectRgn(0, 0, 0, 0);
    // GetWindowRgn copies the window's region into the empty one made here, so its box can be
    // compared with the stored 30 by 20.
    ASSERT_EQ(::GetWindowRgn(hwnd_, applied), SIMPLEREGION);
    RECT box{};
    ::GetRgnBox(applied, &box);
    EXPECT_EQ(box, (RECT{0, 0, 30, 20}));
    EXPECT_EQ(::GetRgnBox(stored, &box), SIMPLEREGION) << "the stored region stays the object's";
    ::DeleteObject(applied);
    // The property is cleared before the region is deleted, so the object never holds a deleted
    // handle.
    window_.setProperty(kit_property::kWindowHRgn, 0);
    ::DeleteObject(stored);
}

// The default procedure answers a right-button release with a context-menu message,
// so whether it ran shows in the messages that the window receives.
TEST_F(DispatchTest, TheHandledFlagDecidesWhetherTheDefaultProcedureRuns) {
    // Records only WM_CONTEXTMENU, which arrives only if the default procedure processed the
    // right-button release.
    window_.setOnWndMsg([](HWND, const EventValues& values) -> std::intptr_t {
        if (values[0] == WM_CONTEXTMENU) handlerCalls().push_back({"context menu", nullptr, {}});
        return 0;
    });
    window_.setOnRButtonUp(&recordingHandler<event::kOnRButtonUp>);
    // A non-zero answer marks the release as handled. The default procedure then skips it, and no
    // context-menu message follows.
    handlerAnswer() = 1;
    ::SendMessageW(hwnd_, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(eventsSeen(), std::vector<std::string>{event::kOnRButtonUp});
    handlerCalls().clear();
    handlerAnswer() = 0;
    ::SendMessageW(hwnd_, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(eventsSeen(), (std::vector<std::string>{event::kOnRButtonUp, "context menu"}));
}

// Hover tracking starts only once an OnMouseIn handler exists. The first move after entering calls
// OnMouseIn with the move's coordinates and then OnMouseMove, and sets kIsMoveIn to 1. Later moves
// call only OnMouseMove. WM_MOUSELEAVE clears the mark, so the next move counts as a new entry.
TEST_F(DispatchTest, HoverTrackingAnnouncesEachEntryOnce) {
    window_.setOnMouseMove(&recordingHandler<event::kOnMouseMove>);
    int handled = 0;
    dispatch(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1), &handled);
    EXPECT_EQ(eventsSeen(), std::vector<std::string>{event::kOnMouseMove}) << "no hover tracking yet";
    EXPECT_FALSE(window_.hasProperty(kit_property::kIsMoveIn));

    window_.setOnMouseIn(&recordingHandler<event::kOnMouseIn>);
    handlerCalls().clear();
    dispatch(WM_MOUSEMOVE, 0, MAKELPARAM(4, 6), &handled);
    dispatch(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6), &handled);
    EXPECT_EQ(eventsSeen(), (std::vector<std::string>{event::kOnMouseIn, event::kOnMouseMove, event::kOnMouseMove}));
    // The entry handler gets the move's x and y, 4 and 6, then the key state 0, then a zero fourth
    // value.
    EXPECT_EQ(handlerCalls()[0].values, (std::vector<std::intptr_t>{4, 6, 0, 0}));
    EXPECT_EQ(window_.getProperty(kit_property::kIsMoveIn), 1);
    dispatch(WM_MOUSELEAVE, 0, 0, &handled);
    EXPECT_EQ(window_.getProperty(kit_property::kIsMoveIn), 0);
    handlerCalls().clear();
    dispatch(WM_MOUSEMOVE, 0, MAKELPARAM(5, 6), &handled);
    EXPECT_EQ(eventsSeen(), (std::vector<std::string>{event::kOnMouseIn, event::kOnMouseMove})) << "entered again";
}

TEST_F(DispatchTest, LeavingClearsTheInsideMarkEvenWithoutTracking) {
    window_.setProperty(kit_property::kIsMoveIn, 1);
    int handled = 0;
    dispatch(WM_MOUSELEAVE, 0, 0, &handled);
    EXPECT_EQ(window_.getProperty(kit_property::kIsMoveIn), 0);
}

// A drop handle as the shell makes one: a DROPFILES header, then the paths, each with
// its zero unit, and one zero unit more.
HDROP makeDrop(const std::vector<std::wstring>& paths) {
    // Each path ends with its own zero unit, and one more zero unit ends the list.
    std::wstring list;
    for (const auto& path : paths) list += path + L'\0';
    list += L'\0';
    const std::size_t bytes = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    // The paths start right after the header, and fWide marks them as UTF-16.
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    // Copies two bytes per unit, the size of wchar_t on Windows, terminators included.
    std::memcpy(reinterpret_cast<std::uint8_t*>(header) + sizeof(DROPFILES), list.data(), list.size() * 2);
    ::GlobalUnlock(memory);
    return static_cast<HDROP>(memory);
}

std::wstring droppedText;
// The drop handler's first value is a pointer to the joined paths.
std::intptr_t keepDroppedText(HWND, const EventValues& values) {
    droppedText = reinterpret_cast<const wchar_t*>(values[0]);
    return 1;
}

// The long path is 3 + 300 + 9 = 312 units, longer than MAX_PATH (260). The joined text shows
// whether any path was cut to a fixed-size buffer.
TEST_F(DispatchTest, DroppedPathsArriveJoinedByLineBreaksWhateverTheirLength) {
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'x') + L"\\file.txt";
    window_.setOnDropFiles(&keepDroppedText);
    droppedText.clear();
    int handled = 0;
    // The handler returns 1, but the expected dispatch result is 0 with the message marked
    // handled.
    EXPECT_EQ(dispatch(WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop({L"C:\\a.txt", longPath})), 0, &handled), 0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(droppedText, L"C:\\a.txt\r\n" + longPath) << "no line break after the last path, nothing cut";
}

TEST_F(DispatchTest, TheDropViewReadsThePaths) {
    window_.setOnDropFiles(&readDrop);
    droppedThroughView.clear();
    int handled = 0;
    dispatch(WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop({L"C:\\a.txt", L"D:\\b"})), 0, &handled);
    EXPECT_EQ(droppedThroughView, L"C:\\a.txt\r\nD:\\b");
}

// The form level's events carry their values in the event table's order; their views
// read them from there.
TEST(FormEventViews, ReadTheValuesInTheEventTablesOrder) {
    const EventValues size{800, -1};
    EXPECT_EQ(SizeEvent(size).width(), 800);
    EXPECT_EQ(SizeEvent(size).height(), -1);
    const EventValues command{-3};
    EXPECT_EQ(CommandEvent(command).id(), -3);
    const EventValues tray{3};
    EXPECT_EQ(TrayEvent(tray).code(), TrayCode::kLeftDoubleClick);
    EXPECT_EQ(static_cast<int>(TrayCode::kBalloonClicked), 8);
    const EventValues none{};
    EXPECT_EQ(DropFilesEvent(none).paths(), L"");
    EXPECT_FALSE(MessageEvent(none).handled());
    MessageEvent(none).setHandled();  // no flag to set: nothing happens
    EXPECT_EQ(NotifyEvent(none).header(), nullptr);
    EXPECT_EQ(NotifyEvent(none).code(), 0);
}

// With no drop handler the message stays unhandled. The test then frees the drop handle itself
// with DragFinish.
TEST_F(DispatchTest, DroppedFilesWithoutAHandlerAreLeftToTheSystem) {
    int handled = 0;
    const HDROP drop = makeDrop({L"C:\\a.txt"});
    dispatch(WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0, &handled);
    EXPECT_EQ(handled, 0);
    ::DragFinish(drop);
}

// A layout object: its window procedure notes the layout messages.
std::vector<std::vector<std::intptr_t>> layoutMessages;
// Records only messages from kLayoutArrange to kLayoutMinimumSize, as message, wParam and lParam,
// and answers 0 to all.
LRESULT layoutProc(UiNativeObject*, HWND, UINT message, WPARAM wParam, LPARAM lParam, int*) {
    if (message >= kLayoutArrange && message <= kLayoutMinimumSize) {
        layoutMessages.push_back({static_cast<std::intptr_t>(message), static_cast<std::intptr_t>(wParam), lParam});
    }
    return 0;
}

class RecordingLayout : public UiObject, public UiLayout {
public:
    RecordingLayout() {
        installWindowProcedure<&layoutProc>();
        // kPRect points at this object's rect field.
        setProperty(kit_property::kPRect, reinterpret_cast<std::intptr_t>(&rect));
    }
    // Both bases declare nativeObject. This resolves it to the UiObject one.
    UiNativeObject* nativeObject() const override { return UiObject::nativeObject(); }
    void arrange() override { ++arranged; }
    RECT rect{-1, -1, -1, -1};
    int arranged = 0;
};

TEST_F(DispatchTest, SizeChangesReachTheLayoutAsSignedWords) {
    RecordingLayout layout;
    ASSERT_TRUE(window_.setLayout(layout));
    layoutMessages.clear();
    int handled = 0;
    // A high word of 65535 reaches the layout as -1, with the width 16. An arrange message with
    // zeros follows, and WM_SIZE itself stays unhandled.
    dispatch(WM_SIZE, 0, MAKELPARAM(16, 65535), &handled);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(layoutMessages,
              (std::vector<std::vector<std::intptr_t>>{{kLayoutNewSize, 16, -1}, {kLayoutArrange, 0, 0}}));
}

// WM_SYSCHAR 'O' finds the button labelled "Save &options" even though it sits inside a panel
// rather than directly in the window. Upper case matches the lower-case mnemonic. The button's
// click notice reaches the panel as BN_CLICKED with the button's handle. A letter that no button
// carries leaves the message unhandled.
TEST_F(DispatchTest, AltAndAMnemonicClickTheButtonThatCarriesIt) {
    const HWND panel = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 50, 50, hwnd_, nullptr, nullptr, nullptr);
    const HWND button = ::CreateWindowExW(0, L"BUTTON", L"Save &options", WS_CHILD, 0, 0, 50, 20, panel,
                                          reinterpret_cast<HMENU>(41), nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    // The button's parent is a plain window; the click reaches it, so watch it there.
    static HWND clickedButton;
    // Static, so the captureless lambda below can reach it without capturing.
    clickedButton = nullptr;
    static WNDPROC panelProc;
    // Subclasses the panel and keeps its previous procedure, so every message still reaches it.
    panelProc = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
        panel, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_COMMAND && LOWORD(wp) == 41 && HIWORD(wp) == BN_CLICKED) clickedButton = reinterpret_cast<HWND>(lp);
            return ::CallWindowProcW(panelProc, w, m, wp, lp);
        })));
    int handled = 0;
    dispatch(WM_SYSCHAR, 'O', 0, &handled);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(clickedButton, button);
    handled = 0;
    dispatch(WM_SYSCHAR, 'z', 0, &handled);
    EXPECT_EQ(handled, 0) << "no button carries &z";
    EXPECT_FALSE(clickButtonByMnemonic(nullptr, L"button", L'o'));
}

// A child level whose reflected-message handler notes what its parent reflected.
LRESULT noteReflected(UiNativeObject*, HWND window, UINT message, WPARAM wParam, LPARAM lParam, int* handled) {
    // Notes the message with its wParam and lParam, marks it handled and answers 77. A reflected
    // message is thus recognisable by its result.
    handlerCalls().push_back({"reflected", window, {static_cast<std::intptr_t>(message), static_cast<std::intptr_t>(wParam), lParam}});
    *handled = 1;
    return 77;
}

class ReflectingControl : public UiControl {
public:
    ReflectingControl() { installReflectedHandler<&noteReflected>(); }
};

// Each message names the child a different way. WM_COMMAND, the scroll messages and the colour
// messages carry its handle in lParam. WM_NOTIFY carries it in the header, and WM_DRAWITEM in
// hwndItem. The measure, delete and compare messages carry only the id 12. In every case the
// child's reflected handler gets the parent's window and the unchanged message.
TEST_F(DispatchTest, NotificationsAreReflectedToTheChildTheyConcern) {
    ReflectingControl child;
    ASSERT_TRUE(testing_support::createChildWindow(child, hwnd_, 12));
    const HWND childWindow = child.handle();
    const HWND plain = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 5, 5, hwnd_, reinterpret_cast<HMENU>(13),
                                         nullptr, nullptr);
    NMHDR header{childWindow, 12, static_cast<UINT>(NM_CLICK)};
    DRAWITEMSTRUCT draw{};
    draw.hwndItem = childWindow;
    const auto childParam = reinterpret_cast<LPARAM>(childWindow);
    const struct {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } reflected[] = {
        {WM_COMMAND, MAKEWPARAM(12, BN_CLICKED), childParam},
        {WM_HSCROLL, SB_LINEDOWN, childParam},
        {WM_VSCROLL, SB_LINEUP, childParam},
        {WM_CTLCOLORBTN, 0, childParam},
        {WM_CTLCOLORSTATIC, 0, childParam},
        {WM_NOTIFY, 12, reinterpret_cast<LPARAM>(&header)},
        {WM_DRAWITEM, 12, reinterpret_cast<LPARAM>(&draw)},
        {WM_MEASUREITEM, 12, 0},
        {WM_DELETEITEM, 12, 0},
        {WM_COMPAREITEM, 12, 0},
    };
    for (const auto& r : reflected) {
        handlerCalls().clear();
        int handled = 0;
        EXPECT_EQ(dispatch(r.message, r.wParam, r.lParam, &handled), 77) << r.message;
        EXPECT_EQ(handled, 1);
        ASSERT_EQ(handlerCalls().size(), 1u) << r.message;
        EXPECT_EQ(handlerCalls()[0].window, hwnd_) << "the reflecting window comes first";
        EXPECT_EQ(handlerCalls()[0].values[0], static_cast<std::intptr_t>(r.message));
        EXPECT_EQ(handlerCalls()[0].values[2], r.lParam);
    }
    handlerCalls().clear();
    int handled = 0;
    // The control with id 13 is a plain window that the kit does not manage. The id 100 with
    // lParam 0 names no window at all. Neither message is reflected, and both stay unhandled.
    dispatch(WM_COMMAND, MAKEWPARAM(13, 0), reinterpret_cast<LPARAM>(plain), &handled);
    dispatch(WM_COMMAND, MAKEWPARAM(100, 0), 0, &handled);
    EXPECT_EQ(handled, 0) << "a window that is no kit control, or none";
    EXPECT_TRUE(handlerCalls().empty());
    ::DestroyWindow(childWindow);
}

// A TTN_GETDISPINFOW notice from the child is answered by the receiving window's own reflected
// handler, which gets the parent's handle.
TEST_F(DispatchTest, ToolTipTextRequestsGoToTheReceivingWindowItself) {
    ReflectingControl parent, child;
    ASSERT_TRUE(testing_support::createTopWindow(parent));
    own(parent.handle());
    ASSERT_TRUE(testing_support::createChildWindow(child, parent.handle(), 3));
    NMHDR header{child.handle(), 3, static_cast<UINT>(TTN_GETDISPINFOW)};
    EXPECT_EQ(::SendMessageW(parent.handle(), WM_NOTIFY, 3, reinterpret_cast<LPARAM>(&header)), 77);
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].window, parent.handle());
    ::DestroyWindow(parent.handle());
}

// A handler that lets go of the object while its own message is being dispatched.
UiControl* objectToDrop = nullptr;
// Assigning an empty control drops the last reference. The handler then records nativeFrees, which
// must still be 0 while the chain runs.
std::intptr_t dropObject(HWND window, const EventValues&) {
    *objectToDrop = UiControl();  // the last reference that the test held
    // The chain that called this handler is still running: its object must still be there.
    handlerCalls().push_back({"dropped", window, {testing_support::nativeFrees()}});
    return 1;
}

// An object released inside its own handler is freed once, only after the dispatch ends. Its
// window stays alive but unbound, and later clicks reach no handler.
TEST_F(DispatchTest, AHandlerThatDropsTheLastReferenceDoesNotFreeTheRunningChain) {
    testing_support::CountedControl object;
    ASSERT_TRUE(testing_support::createTopWindow(object));
    const HWND window = own(object.handle());
    object.setOnLButtonDown(&dropObject);
    object.setOnWndMsg(&recordingHandler<event::kOnWndMsg>);
    objectToDrop = &object;
    EXPECT_EQ(::SendMessageW(window, WM_LBUTTONDOWN, 0, 0), 1);
    ASSERT_FALSE(handlerCalls().empty());
    EXPECT_EQ(handlerCalls().back().values[0], 0) << "not freed while its handler ran";
    EXPECT_EQ(testing_support::nativeFrees(), 1) << "freed once, after the dispatch";
    EXPECT_EQ(registeredNative(window), nullptr);
    EXPECT_TRUE(::IsWindow(window)) << "the window itself lives on, unbound";
    handlerCalls().clear();
    ::SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(handlerCalls().empty());
}

TEST(EventHelpers, SignedWordsAndLineJoining) {
    // The high word is ignored, and the low word 0xFFFF reads as -1.
    EXPECT_EQ(loWordSigned(0x0001FFFF), -1);
    EXPECT_EQ(hiWordSigned(0x80000000), -32768);
    EXPECT_EQ(hiWordSigned(0x7FFF0000), 32767);
    // The text is cut at its first NUL before appending. Appending an empty text leaves "ab" as it
    // was.
    EXPECT_EQ(appendWideLine(std::wstring(L"ab\0cd", 5), L"ef"), L"abef");
    EXPECT_EQ(appendWideLine(L"ab", L""), L"ab");
    // A zero handler word calls nothing and gives 0.
    EXPECT_EQ(invokeHandler(0, nullptr, 1, 2), 0) << "no handler, no call";
}

TEST(EventHelpersSharedDesktop, ModifierKeysFollowTheKeyboard) {
    INPUT press[2] = {};
    press[0].type = press[1].type = INPUT_KEYBOARD;
    press[0].ki.wVk = VK_CONTROL;
    press[1].ki.wVk = VK_SHIFT;
    // The test is skipped instead of failing when SendInput inserts fewer than both key-down
    // events.
    if (::SendInput(2, press, sizeof(INPUT)) != 2) GTEST_SKIP() << "no synthetic input here";
    const int held = modifierKeys();
    // The keys are released before any check, so they are not left held down.
    press[0].ki.dwFlags = press[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, press, sizeof(INPUT));
    // With Control and Shift held, the result is 1 | 2 = 3. After the release it is 0.
    EXPECT_EQ(held, 1 | 2);
    EXPECT_EQ(modifierKeys(), 0);
}

}  // namespace
}  // namespace zorv
