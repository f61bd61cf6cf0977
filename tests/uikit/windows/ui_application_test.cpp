/*
 * Tests the kit's application object: how it splits the program's path, how its loops treat posted
 * key-downs, how they end, and what its init sets up. The constructor takes the routine that reads
 * the module path and the one that starts the common controls, so some tests pass recording
 * functions of their own. MessageLoopTest builds a popup form, shown without activation, with two
 * tab-stop children that record key-downs. It also has an OK and a Cancel button that record their
 * messages, set as the form's default and cancel buttons. SetUp puts the focus on the first child
 * and clears the shared record, so outcome() reads only what the test's own loop produced.
 */
#include "uikit/windows/ui_application.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/message_wait_cases.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/accelerator_table.h"
#include "uikit/windows/dialog_keys.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

using testing_support::handlerCalls;
using testing_support::recordingHandler;
namespace prop = kit_property;
namespace event = kit_event;

// ---- the program's path ----

// GetModuleFileNameW of a program at `fakePath`, cutting as the system does.
std::wstring fakePath;
// Copies `fakePath` as GetModuleFileNameW does. If it fits with its terminator, it is copied whole
// and its length is returned. Otherwise `units - 1` units are copied, the last unit is zeroed,
// ERROR_INSUFFICIENT_BUFFER is set and `units` is returned. Example: a 10-unit path with units 8
// copies 7 units, puts the terminator at [7] and returns 8.
DWORD WINAPI readFakePath(HMODULE, LPWSTR buffer, DWORD units) {
    // Strict less-than: when the size equals `units` there is no room for the terminator, so that
    // case goes down the cutting path.
    if (fakePath.size() < units) {
        std::memcpy(buffer, fakePath.c_str(), (fakePath.size() + 1) * sizeof(wchar_t));
        return static_cast<DWORD>(fakePath.size());
    }
    std::memcpy(buffer, fakePath.c_str(), (units - 1) * sizeof(wchar_t));
    buffer[units - 1] = L'\0';
    ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return units;
}

// One path and the folder and file name the application must split it into.
struct PathCase {
    const char* name;
    std::wstring path;
    std::wstring folder;
    std::wstring fileName;
};

class ProgramPathTest : public testing::TestWithParam<PathCase> {};

// The global is set before the application is built, so any read of the path, at construction or
// later, sees this case's path.
TEST_P(ProgramPathTest, FolderAndNameOfTheProgramFile) {
    fakePath = GetParam().path;
    const UiApplication application(&readFakePath);
    EXPECT_EQ(application.programFolder(), GetParam().folder);
    EXPECT_EQ(application.programFileName(), GetParam().fileName);
}

// "C:\" followed by 280 'd' units is 283 units; with "\zorv.exe" the whole path is 292, past
// MAX_PATH (260). The case therefore passes only if the application reads past a cut first answer.
const std::wstring kDeepFolder = L"C:\\" + std::wstring(280, L'd');

// At the root the folder keeps its backslash ("C:\"), while in a folder the trailing backslash is
// dropped.
INSTANTIATE_TEST_SUITE_P(Paths, ProgramPathTest,
                         testing::Values(PathCase{"InAFolder", L"D:\\Apps\\tool.exe", L"D:\\Apps", L"tool.exe"},
                                         PathCase{"AtTheRoot", L"C:\\tool.exe", L"C:\\", L"tool.exe"},
                                         PathCase{"LongerThan260Units", kDeepFolder + L"\\zorv.exe", kDeepFolder,
                                                  L"zorv.exe"}),
                         testing_support::CaseName());

// Uses the real GetModuleFileNameW. Folder, backslash and name must rebuild the path the system
// gives, and the command line holds at least the program's own entry.
TEST(UiApplicationTest, TheProgramsOwnPathAndCommandLine) {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full(path);
    const UiApplication application;
    EXPECT_EQ(application.programFolder() + L"\\" + application.programFileName(), full);
    EXPECT_EQ(application.programFolderAnsi(), wideToText(application.programFolder()));
    std::vector<std::wstring> arguments;
    std::vector<std::string> ansi;
    const int count = application.commandLine(arguments);
    ASSERT_GE(count, 1);
    // The count commandLine returns must equal the number of entries it put in the vector.
    EXPECT_EQ(arguments.size(), static_cast<std::size_t>(count));
    EXPECT_EQ(application.commandLineAnsi(ansi), count);
    // The ANSI list must end with the same argument as the wide list, converted by wideToText.
    EXPECT_EQ(ansi.back(), wideToText(arguments.back()));
}

// ---- the message loop ----

class MessageLoopTest : public testing_support::KitTest {
protected:
    // The fixture's init passes false as its second argument; InitSetsTheKitsGlobals shows that
    // this leaves the ActiveX host class unregistered.
    void SetUp() override {
        KitTest::SetUp();
        application_.init(nullptr, false);
        ASSERT_TRUE(testing_support::createTopWindow(form_, WS_POPUP));
        hwnd_ = own(form_.handle());
        testing_support::showWithoutActivating(hwnd_);
        // The two children sit at x 0 and 50 with ids 10 and 11; both are WS_TABSTOP, so Tab can
        // move the focus between them.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(children_[i].create(hwnd_, L"", {i * 50, 0}, {40, 30}, 10 + i,
                                            WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, kKitWindowClass));
            children_[i].setOnKeyDown(&recordingHandler<event::kOnKeyDown>);
        }
        ASSERT_TRUE(testing_support::createChildWindow(okButton_, hwnd_, 20));
        ASSERT_TRUE(testing_support::createChildWindow(cancelButton_, hwnd_, 21));
        // The event tags only label the records: the OK button's messages are filed as
        // kOnLButtonDown and the Cancel button's as kOnRButtonDown, and outcome() reads BM_CLICK
        // under each tag.
        okButton_.setOnWndMsg(&recordingHandler<event::kOnLButtonDown>);
        cancelButton_.setOnWndMsg(&recordingHandler<event::kOnRButtonDown>);
        addRefInterface(okButton_.nativeObject());  // the form releases its default button
        form_.setProperty(prop::kDefaultButton, reinterpret_cast<std::intptr_t>(okButton_.nativeObject()));
        form_.setProperty(prop::kCancelButton, reinterpret_cast<std::intptr_t>(cancelButton_.nativeObject()));
        // The first child takes the focus so key-downs start there. The record is cleared after
        // it, so messages from creation and focusing are not counted.
        children_[0].setFocus();
        ASSERT_TRUE(children_[0].hasFocus());
        handlerCalls().clear();
    }
    // Runs the loop over the key-down posted to the first child, until a quit.
    int runWithKey(WPARAM key) {
        ::PostMessageW(children_[0].handle(), WM_KEYDOWN, key, 1);
        ::PostQuitMessage(3);
        // The quit is queued behind the key, so the loop handles the key-down first and then
        // returns the quit code 3.
        return application_.run(form_, false);
    }
    // What the run gave: "OK", "Cancel" for the buttons' clicks, the key for a key-down.
    std::vector<std::string> outcome() const {
        // Keeps the record's order. Esc therefore reads {"Cancel", key}: the click is recorded
        // before the dispatched key-down.
        std::vector<std::string> seen;
        for (const auto& call : handlerCalls()) {
            if (call.event == event::kOnKeyDown) seen.push_back("key " + std::to_string(call.values[0]));
            if (call.event == event::kOnLButtonDown && call.values[0] == BM_CLICK) seen.push_back("OK");
            if (call.event == event::kOnRButtonDown && call.values[0] == BM_CLICK) seen.push_back("Cancel");
        }
        return seen;
    }

    UiApplication application_;
    UiForm form_;
    HWND hwnd_ = nullptr;
    UiControl children_[2];
    UiControl okButton_, cancelButton_;
};

// kitStyle goes on the first child. outcome is what outcome() must return, and focusedChild is the
// index of the child that must hold the focus afterwards.
struct KeyCase {
    const char* name;
    WPARAM key;
    int kitStyle;
    std::vector<std::string> outcome;
    int focusedChild;
};

// The keyboard focus is the desktop's: a window another case activates takes it, so
// these cases hold the shared desktop.
class LoopKeySharedDesktop : public MessageLoopTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(LoopKeySharedDesktop, PostedKeysBecomeCommandsAndFocusMovesAsTheStyleBitsSay) {
    const KeyCase& c = GetParam();
    children_[0].setKitStyle(c.kitStyle);
    // 3 is the quit code runWithKey posts behind the key.
    EXPECT_EQ(runWithKey(c.key), 3);
    EXPECT_EQ(outcome(), c.outcome);
    EXPECT_TRUE(children_[c.focusedChild].hasFocus());
}

// The strings outcome() produces for a dispatched key-down of each key.
const std::string kTab = "key " + std::to_string(VK_TAB), kEnter = "key " + std::to_string(VK_RETURN),
                  kEsc = "key " + std::to_string(VK_ESCAPE), kA = "key " + std::to_string('A');

// Each bit governs only its own key: Enter is the default button's click unless
// kLeaveEnterToWindow is set, and Tab moves the focus unless kLeaveTabToWindow is set. Esc clicks
// Cancel and is still dispatched with style 0 and style 7 alike. A key with no role, such as 'A',
// is just dispatched.
INSTANTIATE_TEST_SUITE_P(
    Keys, LoopKeySharedDesktop,
    testing::Values(KeyCase{"EnterIsTheOkCommand", VK_RETURN, 0, {"OK"}, 0},
                    KeyCase{"EnterLeftToTheWindow", VK_RETURN, kLeaveEnterToWindow, {kEnter}, 0},
                    KeyCase{"EnterWithOnlyTheTabBit", VK_RETURN, kLeaveTabToWindow, {"OK"}, 0},
                    KeyCase{"EscIsTheCancelCommandAndStillArrives", VK_ESCAPE, 0, {"Cancel", kEsc}, 0},
                    KeyCase{"EscWhateverTheStyle", VK_ESCAPE, 7, {"Cancel", kEsc}, 0},
                    KeyCase{"TabMovesTheFocus", VK_TAB, 0, {}, 1},
                    KeyCase{"TabLeftToTheWindow", VK_TAB, kLeaveTabToWindow, {kTab}, 0},
                    KeyCase{"TabWithOnlyTheEnterBit", VK_TAB, kLeaveEnterToWindow, {}, 1},
                    KeyCase{"OtherKeysArrive", 'A', 0, {kA}, 0}),
    testing_support::CaseName());

// The nested loop hands each queued key on as the program's loop does.
TEST_P(LoopKeySharedDesktop, TheNestedLoopHandlesThemAsTheProgramsLoopDoes) {
    // The same KeyCase table drives this test, so the nested loop and the program's loop must give
    // the same outcomes and focus.
    const KeyCase& c = GetParam();
    children_[0].setKitStyle(c.kitStyle);
    ::PostMessageW(children_[0].handle(), WM_KEYDOWN, c.key, 1);
    // With no handle and a zero time the nested loop empties the queue and ends by its deadline.
    EXPECT_EQ(UiApplication::runNestedLoop(nullptr, 0), WaitEnd::Deadline);
    EXPECT_EQ(outcome(), c.outcome);
    EXPECT_TRUE(children_[c.focusedChild].hasFocus());
}

// kitStyle goes on the first child; tabStops false removes WS_TABSTOP from both children before
// the run.
struct TabRuleCase {
    const char* name;
    int kitStyle;
    bool tabStops;  // whether the two children are tab stops
};

class TabRuleSharedDesktop : public MessageLoopTest, public testing::WithParamInterface<TabRuleCase> {};

// The engine's Tab-key hook asks what the loop does with a Tab key-down for a window: the
// answer is what the loop then does.
TEST_P(TabRuleSharedDesktop, SaysWhetherTheLoopHandsTheTabToTheWindow) {
    const TabRuleCase& c = GetParam();
    children_[0].setKitStyle(c.kitStyle);
    // Without tab stops there is nothing for Tab to move to, which is the case where the hook's
    // answer is not fixed by the style bit.
    if (!c.tabStops) {
        for (UiControl& child : children_) {
            ::SetWindowLongW(child.handle(), GWL_STYLE, ::GetWindowLongW(child.handle(), GWL_STYLE) & ~WS_TABSTOP);
        }
    }
    // The answer is taken before the run, while the first child still has the focus the posted Tab
    // is for.
    const bool dispatches = kitLoopDispatchesTab(children_[0].handle());
    // With tab stops the answer must follow the kLeaveTabToWindow bit alone. Without them only the
    // agreement checked below is required.
    if (c.tabStops) {
        EXPECT_EQ(dispatches, (c.kitStyle & kLeaveTabToWindow) != 0);
    }
    EXPECT_EQ(runWithKey(VK_TAB), 3);
    // The Tab was dispatched exactly when outcome() is {kTab}, and that must match what the hook
    // was told.
    EXPECT_EQ(outcome() == std::vector<std::string>{kTab}, dispatches);
}

INSTANTIATE_TEST_SUITE_P(Styles, TabRuleSharedDesktop,
                         testing::Values(TabRuleCase{"TabForTheLoop", 0, true},
                                         TabRuleCase{"TabLeftToTheWindow", kLeaveTabToWindow, true},
                                         TabRuleCase{"OnlyTheEnterBit", kLeaveEnterToWindow, true},
                                         TabRuleCase{"NoTabStopToMoveTo", 0, false}),
                         testing_support::CaseName());

// A window marked "kxOCX" answers the forwarded input with `ocxAnswer`.
std::intptr_t ocxAnswer = 0;
std::vector<UINT> forwarded;
// Acts only on kForwardedInputMessage, whose lParam points at the forwarded MSG. It records that
// message's id, marks the event handled and returns `ocxAnswer`; the test below reads 1 as taken
// and 0 as not taken.
std::intptr_t answerForwardedInput(HWND, const EventValues& values) {
    const MessageEvent message(values);
    if (message.message() != kForwardedInputMessage) return 0;
    forwarded.push_back(reinterpret_cast<const MSG*>(message.lParam())->message);
    message.setHandled();
    return ocxAnswer;
}

// With the form marked kKxOcx, a key-down posted to its child is offered to the form before any
// key handling, in both runs.
TEST_F(MessageLoopTest, InputForAChildOfAnOcxWindowIsOfferedToItFirst) {
    form_.setProperty(prop::kKxOcx, 1);
    form_.setOnWndMsg(&answerForwardedInput);
    forwarded.clear();
    // Answer 1: the key is taken, so neither the OK click nor a dispatch follows.
    ocxAnswer = 1;
    runWithKey(VK_RETURN);
    EXPECT_EQ(forwarded, std::vector<UINT>{WM_KEYDOWN});
    EXPECT_TRUE(outcome().empty()) << "taken: no key handling, no dispatch";

    forwarded.clear();
    // Answer 0: the key goes on to the normal Enter handling and becomes the OK click.
    ocxAnswer = 0;
    runWithKey(VK_RETURN);
    EXPECT_EQ(forwarded, std::vector<UINT>{WM_KEYDOWN});
    EXPECT_EQ(outcome(), std::vector<std::string>{"OK"}) << "not taken: the key goes on";
}

constexpr UINT kDestroyWith = WM_APP + 3;
// Destroys the window on kDestroyWith; the loop then ends while the message's wParam, 77, is the
// last thing it handled.
std::intptr_t destroyOnRequest(HWND window, const EventValues& values) {
    if (MessageEvent(values).message() == kDestroyWith) ::DestroyWindow(window);
    return 0;
}

// Three ends: a posted quit gives its code, a window destroyed during a message gives that
// message's wParam, and a form with no window gives 1 at once.
TEST_F(MessageLoopTest, TheLoopEndsWithTheQuitCodeOrWhenItsWindowIsGone) {
    ::PostQuitMessage(5);
    EXPECT_EQ(application_.run(form_, false), 5);
    form_.setOnWndMsg(&destroyOnRequest);
    ::PostMessageW(hwnd_, kDestroyWith, 77, 0);
    EXPECT_EQ(application_.run(form_, false), 77) << "the wParam of the message after which the window was gone";
    // The application still refers to the same native object after its window is gone.
    EXPECT_EQ(application_.form().nativeObject(), form_.nativeObject()) << "the application keeps the window";
    UiForm windowless;
    EXPECT_EQ(application_.run(windowless), 1);
}

// ---- the nested loop ----

// Among the kit's windows, the nested loop answers the table of every wait with messages.
class NestedLoopTest : public MessageLoopTest, public testing::WithParamInterface<testing_support::WaitCase> {};

// Checks runNestedLoop against the shared table of handle, deadline and quit cases.
TEST_P(NestedLoopTest, EndsAsItsHandleItsTimeOrAQuitSays) {
    testing_support::expectWaitCase(&UiApplication::runNestedLoop, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ends, NestedLoopTest, testing_support::kMessageWaitCases, testing_support::CaseName());

// F6 as a virtual key maps to command 1206.
constexpr ACCEL kF6{FVIRTKEY, VK_F6, 1206};

// The table is set on the form, yet the key is posted to the second child. The nested loop must
// look up the top window's accelerators, turn F6 into menu command 1206 and not dispatch the
// key-down.
TEST_F(MessageLoopTest, TheNestedLoopTranslatesTheTopWindowsAccelerators) {
    form_.setOnMenuItemClick(&recordingHandler<event::kOnMenuItemClick>);
    AcceleratorTable table;
    ASSERT_TRUE(table.create({&kF6, 1}));
    form_.setAccelerators(table);
    ::PostMessageW(children_[1].handle(), WM_KEYDOWN, VK_F6, 0);
    EXPECT_EQ(UiApplication::runNestedLoop(nullptr, 0), WaitEnd::Deadline);
    std::vector<std::string> seen;
    for (const auto& call : handlerCalls()) {
        if (call.event == event::kOnMenuItemClick) seen.push_back("command " + std::to_string(call.values[0]));
        if (call.event == event::kOnKeyDown) seen.push_back("key " + std::to_string(call.values[0]));
    }
    EXPECT_EQ(seen, std::vector<std::string>{"command 1206"}) << "translated, not dispatched";
}

// Passing false as run's second argument must not show the window; a hidden form stays hidden
// through a whole run.
TEST_F(MessageLoopTest, RunWithoutShowingLeavesAHiddenWindowHidden) {
    ::ShowWindow(hwnd_, SW_HIDE);
    ::PostQuitMessage(0);
    application_.run(form_, false);
    EXPECT_FALSE(::IsWindowVisible(hwnd_));
}

// In the dialog loop, Tab from the first child moves the focus to the second. Esc posted to the
// second child clicks the form's Cancel button and is then dispatched; the queued quit makes the
// loop return 4.
TEST_F(MessageLoopTest, TheDialogLoopNavigatesWithTabAndSendsEscToTheParent) {
    ::PostMessageW(children_[0].handle(), WM_KEYDOWN, VK_TAB, 1);
    ::PostMessageW(children_[1].handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    ::PostQuitMessage(4);
    EXPECT_EQ(application_.runDialogLoop(form_, false), 4);
    EXPECT_TRUE(children_[1].hasFocus());
    EXPECT_EQ(outcome(), (std::vector<std::string>{"Cancel", kEsc})) << "Esc is the parent's cancel, then dispatched";
}

// The third child is a disabled tab stop. From the second child the next enabled stop wraps round
// to the first, skipping it.
TEST_F(MessageLoopTest, FocusNextTabStopGoesRoundAndSkipsDisabledOnes) {
    UiControl third;
    ASSERT_TRUE(third.create(hwnd_, L"", {120, 0}, {10, 10}, 12, WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_DISABLED, 0,
                             kKitWindowClass));
    UiApplication::focusNextTabStop(children_[0].handle());
    EXPECT_TRUE(children_[1].hasFocus());
    UiApplication::focusNextTabStop(children_[1].handle());
    EXPECT_TRUE(children_[0].hasFocus()) << "after the last, the first";
    ::SetFocus(hwnd_);
    UiApplication::focusNextTabStop(children_[0].handle());
    EXPECT_EQ(::GetFocus(), hwnd_) << "no sibling had the focus";
}

// Climbs parents to the top: a grandchild and the form both give the form, and null gives null.
TEST_F(MessageLoopTest, TheTopLevelAncestorIsTheLastParent) {
    UiControl grandchild;
    ASSERT_TRUE(testing_support::createChildWindow(grandchild, children_[0].handle(), 30));
    EXPECT_EQ(UiApplication::topLevelAncestor(grandchild.handle()), hwnd_);
    EXPECT_EQ(UiApplication::topLevelAncestor(hwnd_), hwnd_);
    EXPECT_EQ(UiApplication::topLevelAncestor(nullptr), nullptr);
}

// Whether a window class of that name is registered for the process (a system or
// global class, as ActiveX hosting registers its host window's).
bool classRegistered(const wchar_t* name) {
    // A null instance makes GetClassInfoExW look among system and global classes, so classes
    // registered by the module's own instance are not found.
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return ::GetClassInfoExW(nullptr, name, &wc) != 0;
}

// The common control requests of the init; Wine's common controls register every
// class when they load, so only the request shows what the init asked for.
std::vector<INITCOMMONCONTROLSEX> controlRequests;
// Copies each request and reports success, so no common controls are actually started through this
// path.
BOOL WINAPI recordControlRequest(const INITCOMMONCONTROLSEX* request) {
    controlRequests.push_back(*request);
    return TRUE;
}

// The fixture's init set the instance to the program's module and made the window registry.
// `other` then re-inits with user32's handle and default flags, which changes the kit's module
// instance and registers the ActiveX host class.
TEST_F(MessageLoopTest, InitSetsTheKitsGlobals) {
    EXPECT_EQ(application_.instanceHandle(), ::GetModuleHandleW(nullptr));
    EXPECT_NE(windowRegistry(), nullptr);
    controlRequests.clear();
    UiApplication other(&::GetModuleFileNameW, &recordControlRequest);
    const HINSTANCE given = reinterpret_cast<HINSTANCE>(::GetModuleHandleW(L"user32.dll"));
    other.init(given);
    EXPECT_EQ(moduleInstance(), given);
    EXPECT_TRUE(classRegistered(L"AtlAxWin")) << "ActiveX hosting, which the fixture's init left out";
    // A default init sets the module instance back to the program's own.
    application_.init();
    EXPECT_EQ(moduleInstance(), ::GetModuleHandleW(nullptr));
    other.init(nullptr, false, ICC_LISTVIEW_CLASSES);
    ASSERT_EQ(controlRequests.size(), 2u) << "the common controls at each init";
    // 8 is sizeof(INITCOMMONCONTROLSEX): two DWORDs, dwSize and dwICC.
    EXPECT_EQ(controlRequests[0].dwSize, 8u);
    // The first request comes from `other.init(given)`, with no class set given, so it asks for
    // the 0xFFFF set.
    EXPECT_EQ(controlRequests[0].dwICC, 0xFFFFu) << "every class unless told otherwise";
    EXPECT_EQ(controlRequests[1].dwICC, static_cast<DWORD>(ICC_LISTVIEW_CLASSES));
    // Making a bitmap succeeds only if the init started GDI+.
    GfxBitmap bitmap;
    EXPECT_TRUE(bitmap.create(2, 2)) << "GDI+ runs";
}

// The kit's tests make the registry before each suite, so only a process whose first
// kit call is this init shows that the init makes it (CTest runs each test alone).
TEST(UiApplicationInitTest, MakesTheWindowRegistry) {
    // The registry is global to the process, so once any earlier test has made it this test proves
    // nothing and skips.
    if (windowRegistry() != nullptr) GTEST_SKIP() << "an earlier test of this process made the registry";
    UiApplication application;
    application.init(nullptr, false);
    EXPECT_NE(windowRegistry(), nullptr);
}

// An init that asks for no class starts none; the kit's own start (comctl32 loaded on
// use) makes the classes asked for.
TEST(UiApplicationInitTest, NoClassesStartNothingAndTheClassesAskedForExist) {
    // kNoCommonControls must produce no request at all. A real application asking for the list
    // view classes must then leave WC_LISTVIEWW registered.
    controlRequests.clear();
    UiApplication recorded(&::GetModuleFileNameW, &recordControlRequest);
    recorded.init(nullptr, false, kNoCommonControls);
    EXPECT_TRUE(controlRequests.empty());
    UiApplication application;
    application.init(nullptr, false, ICC_LISTVIEW_CLASSES);
    WNDCLASSEXW listView{};
    listView.cbSize = sizeof listView;
    EXPECT_TRUE(::GetClassInfoExW(nullptr, WC_LISTVIEWW, &listView));
}

}  // namespace
}  // namespace zorv
