/*
 * Exercises the less common UiControl operations on a live window from the KitWindowTest fixture.
 * These are timers reported through the OnTimer handler, system window properties, the border
 * setting and the style bits it derives, default message processing, dropped-file acceptance and
 * layout attachment. Handlers record into the shared handlerCalls list, which a test reads after
 * pumping messages and clears when later calls must be told from earlier ones. Two table-driven
 * suites check each event setter and each border value, calling applyWindowBorder and
 * applyChildBorder directly on controls that have no window.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

using testing_support::handlerCalls;
using testing_support::recordingHandler;
namespace prop = kit_property;
namespace event = kit_event;

class ControlExtrasTest : public testing_support::KitWindowTest {};

// Each recorded call carries the timer id in values[0]. setTimer without an id uses id 1, so the
// second call turns the 500 ms timer into a 10 ms one. pumpUntil then waits until both id 1 and id
// 9 have been seen.
TEST_F(ControlExtrasTest, TimersArriveAsTimerEventsAndOneIdReplacesItself) {
    window_.setOnTimer(&recordingHandler<event::kOnTimer>);
    EXPECT_TRUE(window_.setTimer(500));
    EXPECT_TRUE(window_.setTimer(10)) << "the same id 1 replaces the 500 ms timer";
    EXPECT_TRUE(window_.setTimer(15, 9));
    ASSERT_TRUE(testing_support::pumpUntil([] {
        const auto& calls = handlerCalls();
        const auto fired = [&](std::intptr_t id) {
            return std::any_of(calls.begin(), calls.end(), [&](const auto& c) { return c.values[0] == id; });
        };
        return fired(1) && fired(9);
    })) << "a 500 ms timer would not have fired yet";
    EXPECT_EQ(handlerCalls()[0].window, hwnd_);
    // killTimer without an id removes id 1. Removing id 9 a second time reports false because that
    // timer is already gone.
    EXPECT_TRUE(window_.killTimer());
    EXPECT_TRUE(window_.killTimer(9));
    EXPECT_FALSE(window_.killTimer(9));
    // The first pump drains timer messages queued before the kills, so that clearing the list
    // leaves only what comes later. The sleep of 40 ms outlasts both the 10 ms and 15 ms periods,
    // so a surviving timer would show up in the second pump.
    testing_support::pumpMessages();
    handlerCalls().clear();
    ::Sleep(40);
    testing_support::pumpMessages();
    EXPECT_TRUE(handlerCalls().empty());
}

// A child window: the system gives top-level windows properties of its own.
TEST_F(ControlExtrasTest, SystemWindowPropertiesInBothFormsAndTheirListing) {
    UiControl child;
    ASSERT_TRUE(testing_support::createChildWindow(child, hwnd_, 1));
    // "kept" is there to show that a listing that finds nothing leaves the vector untouched
    // instead of clearing it.
    std::vector<std::wstring> names{L"kept"};
    EXPECT_EQ(child.propNames(names), 0) << "a window without system properties";
    EXPECT_EQ(names, std::vector<std::wstring>{L"kept"});

    // A property set through one form is read back through the other, so the wide and 8-bit names
    // reach the same property.
    EXPECT_TRUE(child.setWindowProp(L"wide", 11));
    EXPECT_TRUE(child.setWindowPropAnsi("narrow", 22));
    EXPECT_EQ(child.windowProp(L"narrow"), 22);
    EXPECT_EQ(child.windowPropAnsi("wide"), 11);
    // These add the two atom kinds the listing must handle: a string atom whose name is longer
    // than nine units, and the integer atom 1234, both set directly with SetPropW.
    const ATOM atom = ::GlobalAddAtomW(L"AnAtomNameLongerThanNine");
    ASSERT_TRUE(::SetPropW(child.handle(), MAKEINTATOM(atom), reinterpret_cast<HANDLE>(33)));
    ASSERT_TRUE(::SetPropW(child.handle(), MAKEINTATOM(1234), reinterpret_cast<HANDLE>(44)));

    // Four in all: two set by name and two by atom.
    ASSERT_EQ(child.propNames(names), 4) << testing::PrintToString(names);
    // The listing order is not checked, so both names and values are sorted before comparing.
    std::sort(names.begin(), names.end());
    // Wine reports every name as a string, a string atom's whole; Windows reports an
    // integer atom as the atom, which the listing reads back as "#1234" (see below).
    EXPECT_EQ(names, (std::vector<std::wstring>{L"#1234", L"AnAtomNameLongerThanNine", L"narrow", L"wide"}));
    std::vector<std::intptr_t> values;
    ASSERT_EQ(child.propValues(values), 4);
    std::sort(values.begin(), values.end());
    EXPECT_EQ(values, (std::vector<std::intptr_t>{11, 22, 33, 44}));

    // Removal returns the stored value, and 0 once the name is gone.
    EXPECT_EQ(child.removeWindowProp(L"wide"), 11);
    EXPECT_EQ(child.removeWindowProp(L"wide"), 0);
    EXPECT_EQ(child.removeWindowPropAnsi("narrow"), 22);
    ::RemovePropW(child.handle(), MAKEINTATOM(atom));
    ::RemovePropW(child.handle(), MAKEINTATOM(1234));
    ::GlobalDeleteAtom(atom);
}

// Wine's EnumPropsExW hands its callback every name as a string, so under Wine the
// listing never meets an atom; the name reading is run here with what Windows hands
// it: a pointer whose high word is 0.
TEST(SystemPropertyNames, AnAtomIsReadBackIntoAnItemOfTenUnits) {
    // A name pointer whose high word is not 0 is read as a string and comes back whole.
    EXPECT_EQ(reportedPropertyName(L"a name longer than nine units"), L"a name longer than nine units");
    // An integer atom has no stored string, so it is read back as "#" followed by its number.
    EXPECT_EQ(reportedPropertyName(MAKEINTATOM(1234)), L"#1234");
    const ATOM local = ::AddAtomW(L"AnAtomNameLongerThanNine");
    ASSERT_NE(local, 0);
    // A string atom's name is read into a ten-unit item, so the 24-unit name is cut to its first
    // nine units.
    EXPECT_EQ(reportedPropertyName(MAKEINTATOM(local)), L"AnAtomNam") << "nine units and the NUL";
    const ATOM shortName = ::AddAtomW(L"Short");
    // A five-unit name fits in the item and comes back whole.
    EXPECT_EQ(reportedPropertyName(MAKEINTATOM(shortName)), L"Short");
    ::DeleteAtom(shortName);
    ::DeleteAtom(local);
}

// border() with no argument reads 0 on a fresh window. border(4) returns that 0 and restyles the
// window, giving WS_EX_TOOLWINDOW without WS_THICKFRAME, as the FixedTool row below expects.
// border(0) then returns 4 and brings back WS_POPUP, as the NoFrame row expects.
TEST_F(ControlExtrasTest, TheBorderGivesThePreviousValueAndRestylesTheWindow) {
    EXPECT_EQ(window_.border(), 0);
    EXPECT_EQ(window_.border(4), 0);
    const auto ex = static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_EXSTYLE));
    EXPECT_NE(ex & WS_EX_TOOLWINDOW, 0u);
    EXPECT_EQ(static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_STYLE)) & WS_THICKFRAME, 0u);
    EXPECT_EQ(window_.border(0), 4) << "the previous value, also when a new one is set";
    EXPECT_NE(static_cast<DWORD>(::GetWindowLongW(hwnd_, GWL_STYLE)) & WS_POPUP, 0u);

    // Without a window, border() only stores the value under kBorder and reports 0 as the previous
    // value.
    UiControl unborn;
    EXPECT_EQ(unborn.border(3), 0);
    EXPECT_EQ(unborn.getProperty(prop::kBorder), 3) << "stored for the creation to apply";
}

// Destroying the window removes kBorder from the object, so a border is not carried past the
// window's life.
TEST_F(ControlExtrasTest, TheBorderIsForgottenWhenTheWindowGoes) {
    window_.border(2);
    ::DestroyWindow(hwnd_);
    EXPECT_FALSE(window_.hasProperty(prop::kBorder));
}

// defaultProc hands WM_SETTEXT to default processing, which returns TRUE and sets the text.
// acceptFiles switches WS_EX_ACCEPTFILES on and off.
TEST_F(ControlExtrasTest, DefaultProcessingAndDroppedFileAcceptance) {
    EXPECT_EQ(window_.defaultProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"by default")), TRUE);
    EXPECT_EQ(window_.text(), L"by default");
    window_.acceptFiles(true);
    EXPECT_NE(::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    window_.acceptFiles(false);
    EXPECT_EQ(::GetWindowLongW(hwnd_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
}

// A layout whose rectangle and arrange calls the test reads.
class TestLayout : public UiObject, public UiLayout {
public:
    // Only when namesItsRect is true is the address of rect stored under kPRect, which is where
    // setLayout writes the client rectangle.
    explicit TestLayout(bool namesItsRect) {
        if (namesItsRect) setProperty(prop::kPRect, reinterpret_cast<std::intptr_t>(&rect));
    }
    // Answers UiLayout's nativeObject with the UiObject base's own.
    UiNativeObject* nativeObject() const override { return UiObject::nativeObject(); }
    void arrange() override { ++arranged; }
    // Starts at -1 on every side, so a written rectangle is visible.
    RECT rect{-1, -1, -1, -1};
    // Counts arrange calls made on this layout.
    int arranged = 0;
};

// The test holds one reference and setLayout adds one, giving 2. setLayout also copies the client
// rectangle into the named RECT and calls arrange once.
TEST_F(ControlExtrasTest, ALayoutGetsTheClientRectangleAndOneReference) {
    TestLayout first(true);
    ASSERT_TRUE(window_.setLayout(first));
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    EXPECT_EQ(first.rect.right, client.right);
    EXPECT_EQ(first.rect.bottom, client.bottom);
    EXPECT_EQ(first.arranged, 1);
    EXPECT_EQ(first.referenceCount(), 2);

    // Replacing the layout leaves the first one at 2, so the window's reference to it stays with
    // the test to release.
    TestLayout second(false);
    ASSERT_TRUE(window_.setLayout(second)) << "a layout that names no rectangle gets nothing written";
    EXPECT_EQ(second.arranged, 1);
    EXPECT_EQ(first.referenceCount(), 2) << "the layout that it replaced is not released";
    EXPECT_EQ(second.referenceCount(), 2);
    ::DestroyWindow(hwnd_);
    EXPECT_EQ(second.referenceCount(), 1) << "released when the window goes";
    EXPECT_EQ(first.referenceCount(), 2);
    EXPECT_EQ(window_.getProperty(prop::kKxLayout), 0);
    releaseInterface(first.nativeObject());  // the reference that replacing left to the test
}

// name labels the test case, setter is the UiControl member under test, event is the property name
// the handler is stored under, and hover tells whether the setter also turns hover tracking on.
struct SetterCase {
    const char* name;
    void (UiControl::*setter)(EventHandler);
    const char* event;
    bool hover;
};

// Prints only the case name so that gtest output shows which setter failed.
void PrintTo(const SetterCase& c, std::ostream* out) { *out << c.name; }

// Its body is never checked; only its address is compared, through handlerWord.
std::intptr_t anyHandler(HWND, const EventValues&) { return 0; }

// Only the MouseIn, MouseHover and MouseLeave rows have hover set.
const SetterCase kSetters[] = {
    {"Paint", &UiControl::setOnPaint, "OnPaint", false},
    {"LButtonDown", &UiControl::setOnLButtonDown, "OnLButtonDown", false},
    {"LButtonUp", &UiControl::setOnLButtonUp, "OnLButtonUp", false},
    {"LButtonDblClk", &UiControl::setOnLButtonDblClk, "OnLButtonDblClk", false},
    {"RButtonDown", &UiControl::setOnRButtonDown, "OnRButtonDown", false},
    {"RButtonUp", &UiControl::setOnRButtonUp, "OnRButtonUp", false},
    {"MouseMove", &UiControl::setOnMouseMove, "OnMouseMove", false},
    {"MouseIn", &UiControl::setOnMouseIn, "OnMouseIn", true},
    {"MouseHover", &UiControl::setOnMouseHover, "OnMouseHover", true},
    {"MouseLeave", &UiControl::setOnMouseLeave, "OnMouseLeave", true},
    {"SetFocus", &UiControl::setOnSetFocus, "OnSetFocus", false},
    {"KillFocus", &UiControl::setOnKillFocus, "OnKillFocus", false},
    {"KeyDown", &UiControl::setOnKeyDown, "OnKeyDown", false},
    {"KeyUp", &UiControl::setOnKeyUp, "OnKeyUp", false},
    {"MouseWheel", &UiControl::setOnMouseWheel, "OnMouseWheel", false},
    {"Char", &UiControl::setOnChar, "OnChar", false},
    {"DropFiles", &UiControl::setOnDropFiles, "OnDropFiles", false},
    {"Timer", &UiControl::setOnTimer, "OnTimer", false},
    {"WndMsg", &UiControl::setOnWndMsg, "OnWndMsg", false},
};

class EventSetters : public testing::TestWithParam<SetterCase> {};

// The handler is stored under the event's name. A hover setter also sets kEnableHover to 1, so the
// control holds two properties. Every other setter leaves one property, and kEnableHover reads 0.
TEST_P(EventSetters, StoreTheHandlerUnderItsNameAndOnlyHoverOnesTurnTrackingOn) {
    const SetterCase& c = GetParam();
    UiControl control;
    (control.*c.setter)(&anyHandler);
    std::vector<std::string> names;
    control.propertyNames(names);
    EXPECT_EQ(control.getProperty(c.event), handlerWord(&anyHandler));
    EXPECT_EQ(names.size(), c.hover ? 2u : 1u);
    EXPECT_EQ(control.getProperty(prop::kEnableHover), c.hover ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(All, EventSetters, testing::ValuesIn(kSetters), testing_support::CaseName());

// Border values and the styles they give, from styles that hold every bit the
// border operations clear.
struct BorderCase {
    const char* name;
    int border;
    DWORD style, exStyle;
};

void PrintTo(const BorderCase& c, std::ostream* out) { *out << c.name; }

// kFixed is the fixed-frame set and kSizable adds WS_THICKFRAME. kKeptStyle and kKeptEx are bits
// that the border operations must leave as they are.
constexpr DWORD kFixed = WS_SYSMENU | WS_CAPTION | WS_BORDER | WS_DLGFRAME;
constexpr DWORD kSizable = kFixed | WS_THICKFRAME;
constexpr DWORD kKeptStyle = WS_VISIBLE | WS_CLIPCHILDREN;
constexpr DWORD kKeptEx = WS_EX_TOPMOST;

// Window border values 0 to 6 each have their own frame. 7 is outside that range and gets the
// Fixed frame.
const BorderCase kWindowBorders[] = {
    {"NoFrame", 0, WS_POPUP, 0},
    {"Sizable", 1, kSizable, WS_EX_WINDOWEDGE},
    {"Fixed", 2, kFixed, WS_EX_WINDOWEDGE},
    {"SizableTool", 3, kSizable, WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW},
    {"FixedTool", 4, kFixed, WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW},
    {"SizableSunken", 5, kSizable, WS_EX_OVERLAPPEDWINDOW},
    {"FixedSunken", 6, kFixed, WS_EX_OVERLAPPEDWINDOW},
    {"UnknownIsFixed", 7, kFixed, WS_EX_WINDOWEDGE},
};

// Child border value 5 uses WS_BORDER instead of an extended edge. 6 is outside the known range
// and gives no edge at all.
const BorderCase kChildBorders[] = {
    {"None", 0, 0, 0},
    {"Client", 1, 0, WS_EX_CLIENTEDGE},
    {"Window", 2, 0, WS_EX_WINDOWEDGE},
    {"Static", 3, 0, WS_EX_STATICEDGE},
    {"WindowAndClient", 4, 0, WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE},
    {"Line", 5, WS_BORDER, 0},
    {"UnknownIsNone", 6, 0, 0},
};

class WindowBorders : public testing::TestWithParam<BorderCase> {};
class ChildBorders : public testing::TestWithParam<BorderCase> {};

// style and ex start with every frame bit any row can give plus the kept bits. After the call,
// only the kept bits and the row's bits may remain, so any frame bit the operation fails to clear
// makes the test fail.
TEST_P(WindowBorders, ReplaceEveryFrameStyle) {
    const BorderCase& c = GetParam();
    UiControl control;
    // kBorder is set first because, as the Borders test below shows, the apply operations change
    // nothing without it.
    control.setProperty(prop::kBorder, c.border);
    DWORD style = kKeptStyle | WS_POPUP | kSizable;
    DWORD ex = kKeptEx | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW;
    control.applyWindowBorder(c.border, style, ex);
    EXPECT_EQ(style, kKeptStyle | c.style);
    EXPECT_EQ(ex, kKeptEx | c.exStyle);
}

// Same method as the window case, starting from every edge bit a child row can give.
TEST_P(ChildBorders, ReplaceEveryEdgeStyle) {
    const BorderCase& c = GetParam();
    UiControl control;
    control.setProperty(prop::kBorder, c.border);
    DWORD style = kKeptStyle | WS_BORDER;
    DWORD ex = kKeptEx | WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE;
    control.applyChildBorder(c.border, style, ex);
    EXPECT_EQ(style, kKeptStyle | c.style);
    EXPECT_EQ(ex, kKeptEx | c.exStyle);
}

INSTANTIATE_TEST_SUITE_P(All, WindowBorders, testing::ValuesIn(kWindowBorders), testing_support::CaseName());
INSTANTIATE_TEST_SUITE_P(All, ChildBorders, testing::ValuesIn(kChildBorders), testing_support::CaseName());

// With no kBorder property, both apply calls leave style and ex unchanged, whatever border value
// they are passed.
TEST(Borders, WithoutABorderPropertyNothingChanges) {
    UiControl control;
    DWORD style = WS_POPUP | WS_BORDER, ex = WS_EX_CLIENTEDGE;
    control.applyWindowBorder(1, style, ex);
    control.applyChildBorder(0, style, ex);
    EXPECT_EQ(style, static_cast<DWORD>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(ex, static_cast<DWORD>(WS_EX_CLIENTEDGE));
}

}  // namespace
}  // namespace zorv
