/*
 * Tests UiWindow on a real Win32 desktop: how a window looks while its OnCreate handler runs, the
 * defaults used when creation options are left out, the hidden owner for windows without a taskbar
 * button, reuse of a class, 8-bit creation, start-position arithmetic and named-control lookup.
 * Handlers are plain function pointers with no context, so they write into file-level globals that
 * each test resets before it creates a window. The modal tests run showModal's loop inside the
 * test. Their handlers post messages from OnCreate so the loop has work to do and ends on its own,
 * by WM_CLOSE, DestroyWindow or a quit.
 */
#include "uikit/windows/ui_window.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/core/property_map.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"

namespace zorv {
namespace {

using testing_support::handlerCalls;
using testing_support::recordingHandler;
using testing_support::threadWindowCount;
namespace prop = kit_property;
namespace event = kit_event;

// What the window looked like while "OnCreate" ran.
struct SeenAtCreate {
    // Counts OnCreate calls, so a test can check that create() ran the handler exactly once.
    int calls = 0;
    std::wstring className;
    RECT rect{};
    DWORD style = 0;
    bool visible = false;
    HWND owner = nullptr;
};
// Global because noteCreation has no context argument; SetUp clears it so values from an earlier
// test never reach the next one.
SeenAtCreate seen;

std::intptr_t noteCreation(HWND window, const EventValues&) {
    ++seen.calls;
    seen.className = windowClassNameOf(window);
    ::GetWindowRect(window, &seen.rect);
    seen.style = static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
    seen.visible = ::IsWindowVisible(window) != 0;
    // On a top-level window GWLP_HWNDPARENT reads the owner, which is how tests find the hidden
    // taskbar owner.
    seen.owner = reinterpret_cast<HWND>(::GetWindowLongPtrW(window, GWLP_HWNDPARENT));
    return 0;
}

class UiWindowTest : public testing_support::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        // Reset after the base SetUp and before any window exists, so OnCreate always writes into
        // a fresh record.
        seen = {};
    }
    // A window of the object, destroyed after the test with the hidden owner it may have.
    void ownWindowOf(const UiWindow& window) {
        const HWND handle = window.handle();
        // The owner is read from the window's handle before either window is handed to own().
        own(reinterpret_cast<HWND>(::GetWindowLongPtrW(handle, GWLP_HWNDPARENT)));
        own(handle);
    }
};

TEST_F(UiWindowTest, OnCreateRunsDuringCreationWithWhatTheWindowWasGiven) {
    UiWindow window;
    window.setOnCreate(&noteCreation);
    window.setOnSize(&recordingHandler<event::kOnSize>);
    // Turns centring off, so the given position (30, 40) is used as it stands.
    window.startPosition(0);
    ASSERT_TRUE(window.create({.title = L"panel",
                               .position = IntPair{30, 40},
                               .size = IntPair{590, 540},
                               .style = WS_POPUP,
                               .exStyle = WS_EX_TOOLWINDOW,
                               .className = L"ZorvTestLauncher"}));
    ownWindowOf(window);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.className, L"ZorvTestLauncher");
    // The window rect is position plus size: 30 + 590 = 620 and 40 + 540 = 580.
    EXPECT_EQ(seen.rect, (RECT{30, 40, 620, 580}));
    // create() adds WS_CLIPCHILDREN and WS_CLIPSIBLINGS to the style it was asked for.
    EXPECT_EQ(seen.style, static_cast<DWORD>(WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    EXPECT_FALSE(seen.visible);
    EXPECT_EQ(window.exStyle() & WS_EX_TOOLWINDOW, static_cast<DWORD>(WS_EX_TOOLWINDOW));
    // The first WM_SIZE follows "OnCreate" with the client size.
    ASSERT_FALSE(handlerCalls().empty());
    EXPECT_EQ(handlerCalls().front().event, event::kOnSize);
    // A borderless WS_POPUP has a client area as large as the window, so WM_SIZE reports 590 by
    // 540.
    EXPECT_EQ(handlerCalls().front().values[0], 590);
    EXPECT_EQ(handlerCalls().front().values[1], 540);
    EXPECT_EQ(window.type(), "\xB4\xB0\xBF\xDA");
}

TEST_F(UiWindowTest, EverythingLeftOutMakesAVisibleCaptionedKitWindowCentredOnTheWorkArea) {
    UiWindow window;
    window.setOnCreate(&noteCreation);
    ASSERT_TRUE(window.create());
    ownWindowOf(window);
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_EQ(seen.className, L"kxWindow");
    EXPECT_EQ(window.style(), 0x16C80000u);
    EXPECT_FALSE(seen.visible) << "shown only after its creation";
    EXPECT_EQ(seen.owner, nullptr);
    // The default 380 by 250 window is centred on the work area: a work area from 0 to 1920 wide
    // gives x = (1920 - 380) / 2 = 770.
    const int x = area.left + (area.right - area.left - 380) / 2, y = area.top + (area.bottom - area.top - 250) / 2;
    EXPECT_EQ(seen.rect, (RECT{x, y, x + 380, y + 250}));
    EXPECT_TRUE(window.visible());
    EXPECT_FALSE(window.create()) << "an object with a window makes no second one";
}

TEST_F(UiWindowTest, WithoutAStartPositionTheWindowStaysWhereItWasPut) {
    UiWindow window;
    window.setOnCreate(&noteCreation);
    window.startPosition(0);
    ASSERT_TRUE(window.create({.style = WS_POPUP}));
    ownWindowOf(window);
    // With no start position and no position given, the window sits at (50, 50) with the default
    // 380 by 250 size.
    EXPECT_EQ(seen.rect, (RECT{50, 50, 430, 300}));
}

TEST_F(UiWindowTest, AWindowWithoutTaskbarButtonIsOwnedByAHiddenPopupOfItsClass) {
    UiWindow window;
    window.setOnCreate(&noteCreation);
    // noTaskbarButton makes create() first build a hidden popup of the same class and use it as
    // the owner.
    ASSERT_TRUE(window.create({.style = WS_POPUP, .noTaskbarButton = true, .className = L"ZorvTestHidden"}));
    ownWindowOf(window);
    const HWND owner = seen.owner;
    ASSERT_TRUE(::IsWindow(owner));
    EXPECT_EQ(windowClassNameOf(owner), L"ZorvTestHidden");
    wchar_t title[32] = {};
    ::GetWindowTextW(owner, title, 32);
    EXPECT_STREQ(title, L"kxShowTaskbar");
    RECT ownerRect{};
    ::GetWindowRect(owner, &ownerRect);
    // The hidden owner is 250 by 110 at the origin, so centring 380 by 250 on it gives x = (250 -
    // 380) / 2 = -65 and y = (110 - 250) / 2 = -70.
    EXPECT_EQ(ownerRect, (RECT{0, 0, 250, 110}));
    EXPECT_FALSE(::IsWindowVisible(owner));
    EXPECT_EQ(registeredNative(owner), nullptr) << "the owner gets only default processing";
    // Centred on that owner.
    EXPECT_EQ(seen.rect, (RECT{-65, -70, 315, 180}));
}

TEST_F(UiWindowTest, ARefusedCreationMakesNoWindowAtAll) {
    UiWindow window;
    ASSERT_TRUE(window.create({.style = WS_POPUP}));
    ownWindowOf(window);
    // Counting the thread's windows shows that a refused create(), called directly or from
    // showModal, leaves no hidden owner behind.
    const int windows = threadWindowCount();
    EXPECT_FALSE(window.create({.style = WS_POPUP, .noTaskbarButton = true}));
    EXPECT_EQ(threadWindowCount(), windows) << "no hidden owner for a window that is not made";
    EXPECT_EQ(window.showModal({.style = WS_POPUP, .noTaskbarButton = true}), 0);
    EXPECT_EQ(threadWindowCount(), windows);
}

TEST_F(UiWindowTest, ASecondWindowOfTheSameClassRegistersNothingAndWorks) {
    UiWindow first, second;
    ASSERT_TRUE(first.create({.style = WS_POPUP, .className = L"ZorvTestTwice"}));
    ownWindowOf(first);
    // A return of 0 means no new registration took place, because the first create() already
    // registered the class.
    EXPECT_EQ(registerWindowClass(moduleInstance(), L"ZorvTestTwice"), 0) << "the class exists";
    ASSERT_TRUE(second.create({.style = WS_POPUP, .className = L"ZorvTestTwice"}));
    ownWindowOf(second);
    // The second window maps to its own native object, so windows that share a class still keep
    // separate lookups.
    EXPECT_EQ(registeredNative(second.handle()), second.nativeObject());
}

TEST_F(UiWindowTest, The8BitCreationConvertsTitleAndClassName) {
    UiWindow window;
    ASSERT_TRUE(window.createAnsi({.title = "\xC3\xE6\xB0\xE5", .style = WS_POPUP, .className = "ZorvTestAnsi"}));
    ownWindowOf(window);
    // Four 8-bit bytes become two wide characters, so the title is converted as a multibyte string
    // rather than widened byte by byte.
    EXPECT_EQ(window.text(), L"\u9762\u677f");
    EXPECT_EQ(window.className(), L"ZorvTestAnsi");
}

struct StartPositionCase {
    const char* name;
    // 1 centres on the work area, 2 centres on the owner (or on the work area when there is none),
    // and any other value leaves the position alone.
    int kind;
    bool relative;
    bool withOwner;
    // Read only for the cases whose result does not depend on the live work area.
    IntPair expected;
};

// A work area of (0, 40)-(1920, 1080) is not what the test display has, so the cases
// are computed from the real work area and owner in the same way.
class StartPositionTest : public testing_support::KitTest, public testing::WithParamInterface<StartPositionCase> {};

TEST_P(StartPositionTest, CentresTheSizeOnTheWorkAreaOrTheOwner) {
    const StartPositionCase& c = GetParam();
    UiControl owner;
    // The owner is at (100, 60) and is 500 by 400, which the fixed expectations below are built
    // from.
    ASSERT_TRUE(testing_support::createTopWindow(owner, WS_POPUP, {100, 60}, {500, 400}));
    own(owner.handle());
    RECT area{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    RECT ownerClient{};
    ::GetClientRect(owner.handle(), &ownerClient);
    const IntPair size{380, 250};
    IntPair expected{};
    if (c.kind == 1) {
        // For kind 1 the expected point is the centring margin alone, without the work area's
        // origin.
        expected = {(area.right - area.left - 380) / 2, (area.bottom - area.top - 250) / 2};
        // Relative to an owner, the point is further shifted by the owner's origin (100, 60).
        if (c.relative && c.withOwner) expected = {expected.first - 100, expected.second - 60};
    } else if (c.kind == 2 && !c.withOwner) {
        expected = {area.left + (area.right - area.left - 380) / 2, area.top + (area.bottom - area.top - 250) / 2};
    } else {
        expected = c.expected;
    }
    // A seed value, so the OtherKind case can show that the position is left untouched.
    IntPair position{7, 9};
    computeStartPosition(c.withOwner ? owner.handle() : nullptr, c.kind, size, position, c.relative);
    EXPECT_EQ(position, expected);
}

// OwnerWindow: 100 + (500 - 380) / 2 = 160 and 60 + (400 - 250) / 2 = 135. OwnerClientRelative
// drops the owner's origin, giving 60 and 75.
INSTANTIATE_TEST_SUITE_P(Kinds, StartPositionTest,
                         testing::Values(StartPositionCase{"WorkArea", 1, false, false, {}},
                                         StartPositionCase{"WorkAreaRelativeToOwner", 1, true, true, {}},
                                         StartPositionCase{"OwnerWindow", 2, false, true, {160, 135}},
                                         StartPositionCase{"OwnerClientRelative", 2, true, true, {60, 75}},
                                         StartPositionCase{"NoOwner", 2, false, false, {}},
                                         StartPositionCase{"OtherKind", 0, false, true, {7, 9}}),
                         testing_support::CaseName());

TEST_F(UiWindowTest, NamedControlsAreFoundAndListed) {
    UiWindow window;
    UiControl control;
    UiControl found;
    // Without a Controls property, lookups return 0 and change nothing.
    EXPECT_EQ(window.findControl("button", found), 0) << "no Controls map";
    std::vector<UiNativeObject*> list{nullptr};
    EXPECT_EQ(window.controlList(list), 0);
    EXPECT_EQ(list.size(), 1u) << "the list is left alone";

    // Maps text names to Int32 items that hold native object pointers.
    PropertyMap* controls = PropertyMap::create(PropertyItemType::Text, PropertyItemType::Int32);
    addRefInterface(control.nativeObject());  // the map's reference
    controls->put(textItem("button"), reinterpret_cast<PropertyItem>(control.nativeObject()));
    // The property holds the map's address, so the window finds controls through it.
    window.setProperty(prop::kControls, reinterpret_cast<std::intptr_t>(controls));

    const UiNativeObject* before = found.nativeObject();
    // A miss returns 0 and leaves found pointing where it did before.
    EXPECT_EQ(window.findControl("missing", found), 0);
    EXPECT_EQ(found.nativeObject(), before);
    EXPECT_EQ(window.findControl("button", found), 1);
    EXPECT_EQ(found.nativeObject(), control.nativeObject());
    EXPECT_EQ(window.controlList(list), 1);
    EXPECT_EQ(list, std::vector<UiNativeObject*>{control.nativeObject()});
    // Without this call the reference taken for the map would stay held after the test.
    UiControl::freeResources(window.nativeObject());  // gives the map's reference back
}

// ---- modal windows ----

enum class ModalEnd { Close, Destroy, Quit };
// Chooses which of three paths startEnding uses to end the modal loop.
ModalEnd modalEnd = ModalEnd::Close;
constexpr UINT kEndNow = WM_APP + 7;
// Both are private WM_APP messages, seen only by the test handlers.
constexpr UINT kNoteOwner = WM_APP + 8;
// Whether the owner was enabled when the modal loop handed the window kNoteOwner; empty
// until it did.
std::optional<bool> ownerEnabledInTheLoop;

std::intptr_t startEnding(HWND window, const EventValues&) {
    // Set before any of the three endings, so each path must return 42 from showModal.
    UiNativeObject::setProperty(registeredNative(window), prop::kDialogResult, 42);
    ::PostMessageW(window, kNoteOwner, 0, 0);  // before the end, even a quit (a quit waits for the queue)
    switch (modalEnd) {
    case ModalEnd::Close: ::PostMessageW(window, WM_CLOSE, 0, 0); break;
    // Ends through kEndNow, so DestroyWindow runs from the loop's dispatch rather than inside
    // OnCreate.
    case ModalEnd::Destroy: ::PostMessageW(window, kEndNow, 0, 0); break;
    // The exit code 9 is checked after showModal returns.
    case ModalEnd::Quit: ::PostQuitMessage(9); break;
    }
    return 0;
}

std::intptr_t destroyOnRequest(HWND window, const EventValues& values) {
    if (MessageEvent(values).message() == kNoteOwner) {
        // GW_OWNER gives the owner that showModal was passed, read while the loop is running.
        ownerEnabledInTheLoop = ::IsWindowEnabled(::GetWindow(window, GW_OWNER)) != 0;
    }
    if (MessageEvent(values).message() == kEndNow) ::DestroyWindow(window);
    return 0;
}

struct ModalCase {
    const char* name;
    ModalEnd end;
};

class ModalWindowTest : public testing_support::KitTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalWindowTest, ReturnsItsResultAndGivesItsOwnerBackHoweverItEnds) {
    modalEnd = GetParam().end;
    ownerEnabledInTheLoop.reset();
    UiControl owner;
    ASSERT_TRUE(testing_support::createTopWindow(owner, WS_POPUP));
    own(owner.handle());
    testing_support::showWithoutActivating(owner.handle());
    UiControl focusTarget;
    // A focused child of the owner lets the test check that showModal puts the focus back after
    // the loop.
    ASSERT_TRUE(testing_support::createChildWindow(focusTarget, owner.handle(), 3));
    focusTarget.setFocus();
    ASSERT_TRUE(focusTarget.hasFocus());

    UiWindow modal;
    modal.setOnCreate(&startEnding);
    modal.setOnWndMsg(&destroyOnRequest);
    // The value comes from the kDialogResult property that startEnding set.
    EXPECT_EQ(modal.showModal({.owner = owner.handle(), .style = WS_POPUP}), 42);
    EXPECT_EQ(ownerEnabledInTheLoop, false) << "the owner is disabled while the loop runs";
    EXPECT_FALSE(modal.isWindow());
    EXPECT_TRUE(::IsWindowEnabled(owner.handle()));
    EXPECT_TRUE(focusTarget.hasFocus()) << "the focus goes back where it was";

    MSG quit{};
    // PM_REMOVE also takes the re-posted WM_QUIT off the queue, so it cannot end a later loop.
    const bool quitWaiting = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    EXPECT_EQ(quitWaiting, GetParam().end == ModalEnd::Quit) << "only a quit that arrived is posted again";
    if (quitWaiting) {
        EXPECT_EQ(quit.wParam, 9u);
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, ModalWindowTest,
                         testing::Values(ModalCase{"Closed", ModalEnd::Close}, ModalCase{"Destroyed", ModalEnd::Destroy},
                                         ModalCase{"Quit", ModalEnd::Quit}),
                         testing_support::CaseName());

// ---- an owner with several windows: what each close and each loop's end leaves ----

// The owner's state at each step of a scene, in order ("inner closed: disabled").
constexpr UINT kPlayStep = WM_APP + 9;
HWND sceneOwner = nullptr;
// Entries read "<step>: enabled" or "<step>: disabled", in the order the steps happened.
std::vector<std::string> ownerLog;
// What a window of the scene does when its loop hands it kPlayStep, by its title.
std::map<std::string, std::function<void(HWND)>> sceneSteps;

void noteOwner(const std::string& when) {
    ownerLog.push_back(when + (::IsWindowEnabled(sceneOwner) ? ": enabled" : ": disabled"));
}

std::string titleOf(HWND window) {
    wchar_t title[32] = {};
    ::GetWindowTextW(window, title, 32);
    // The 32-wide buffer cuts titles longer than 31 characters.
    return wideToText(title);
}

// Used as OnCreate; posting puts the step off until showModal's loop is running and dispatches it.
std::intptr_t askForStep(HWND window, const EventValues&) {
    ::PostMessageW(window, kPlayStep, 0, 0);
    return 0;
}

// Notes the owner once the window's close has run (at its WM_DESTROY) and plays its step.
std::intptr_t playScene(HWND window, const EventValues& values) {
    const UINT message = MessageEvent(values).message();
    // Logged at WM_DESTROY, after the kit's close handling has run for that window.
    if (message == WM_DESTROY) noteOwner(titleOf(window) + " closed");
    if (message == kPlayStep) {
        const auto step = sceneSteps.find(titleOf(window));
        // Windows with no step, such as "other", ignore kPlayStep.
        if (step != sceneSteps.end()) step->second(window);
    }
    return 0;
}

void closeLater(HWND window) { ::PostMessageW(window, WM_CLOSE, 0, 0); }

// A modal window of the scene owned by its owner, whose step has been set.
void runModal(const wchar_t* title) {
    UiWindow modal;
    modal.setOnCreate(&askForStep);
    modal.setOnWndMsg(&playScene);
    // Blocks until this window's loop ends; the result is not used.
    modal.showModal({.owner = sceneOwner, .title = title, .style = WS_POPUP});
    noteOwner(wideToText(title) + " loop ended");
}

void aModalWindowCloses() {
    sceneSteps["modal"] = &closeLater;
    runModal(L"modal");
}

void anotherOwnedWindowClosesDuringTheLoop() {
    UiWindow other;
    other.setOnWndMsg(&playScene);
    // A modeless window with the same owner, built before the modal one.
    ASSERT_TRUE(other.create({.owner = sceneOwner, .title = L"other", .style = WS_POPUP}));
    const HWND otherWindow = other.handle();
    // SendMessage closes the other window at once, inside the modal loop, so its destroy is logged
    // while the owner is still disabled.
    sceneSteps["modal"] = [otherWindow](HWND modal) {
        ::SendMessageW(otherWindow, WM_CLOSE, 0, 0);
        closeLater(modal);
    };
    runModal(L"modal");
}

void nestedTheInnerEndsFirst() {
    sceneSteps["inner"] = &closeLater;
    sceneSteps["outer"] = [](HWND outer) {
        // The inner loop runs inside the outer window's step, so the two modal loops are nested.
        runModal(L"inner");
        closeLater(outer);
    };
    runModal(L"outer");
}

void nestedTheOuterEndsFirst() {
    sceneSteps["outer"] = [](HWND outer) {
        // The outer window is closed from inside the inner loop, so it is destroyed before the
        // inner one.
        sceneSteps["inner"] = [outer](HWND inner) {
            ::SendMessageW(outer, WM_CLOSE, 0, 0);
            closeLater(inner);
        };
        runModal(L"inner");
    };
    runModal(L"outer");
}

void theProgramEnablesTheOwnerDuringTheLoop() {
    // The owner is enabled while the modal window is still up, to see whether closing the window
    // keeps that state.
    sceneSteps["modal"] = [](HWND modal) {
        ::EnableWindow(sceneOwner, TRUE);
        noteOwner("the program enabled it");
        closeLater(modal);
    };
    runModal(L"modal");
}

struct OwnerSceneCase {
    const char* name;
    bool ownerDisabledBefore;
    void (*play)();
    std::vector<std::string> expected;
};

class AnOwnerWithAModalWindow : public testing_support::KitTest, public testing::WithParamInterface<OwnerSceneCase> {};

TEST_P(AnOwnerWithAModalWindow, StaysDisabledWhileOneIsUpAndEndsAsItWas) {
    UiControl owner;
    ASSERT_TRUE(testing_support::createTopWindow(owner, WS_POPUP));
    own(owner.handle());
    testing_support::showWithoutActivating(owner.handle());
    // Disabling before any modal window is shown checks that the loops give back the state they
    // found.
    if (GetParam().ownerDisabledBefore) ::EnableWindow(owner.handle(), FALSE);
    sceneOwner = owner.handle();
    ownerLog.clear();
    // Steps left over from an earlier scene would otherwise run for windows that have the same
    // titles.
    sceneSteps.clear();
    GetParam().play();
    EXPECT_EQ(ownerLog, GetParam().expected);
}

// In each sequence the owner reads enabled only once no modal window is left. An owner that was
// disabled before stays disabled unless the program itself enables it.
INSTANTIATE_TEST_SUITE_P(
    Scenes, AnOwnerWithAModalWindow,
    testing::Values(
        OwnerSceneCase{"OneModalWindow", false, &aModalWindowCloses,
                       {"modal closed: enabled", "modal loop ended: enabled"}},
        OwnerSceneCase{"OneModalWindowOnADisabledOwner", true, &aModalWindowCloses,
                       {"modal closed: disabled", "modal loop ended: disabled"}},
        OwnerSceneCase{"AnotherOwnedWindowCloses", false, &anotherOwnedWindowClosesDuringTheLoop,
                       {"other closed: disabled", "modal closed: enabled", "modal loop ended: enabled"}},
        OwnerSceneCase{"AnotherOwnedWindowClosesOnADisabledOwner", true, &anotherOwnedWindowClosesDuringTheLoop,
                       {"other closed: disabled", "modal closed: disabled", "modal loop ended: disabled"}},
        OwnerSceneCase{"NestedTheInnerEndsFirst", false, &nestedTheInnerEndsFirst,
                       {"inner closed: disabled", "inner loop ended: disabled", "outer closed: enabled",
                        "outer loop ended: enabled"}},
        OwnerSceneCase{"NestedOnADisabledOwner", true, &nestedTheInnerEndsFirst,
                       {"inner closed: disabled", "inner loop ended: disabled", "outer closed: disabled",
                        "outer loop ended: disabled"}},
        OwnerSceneCase{"NestedTheOuterEndsFirst", false, &nestedTheOuterEndsFirst,
                       {"outer closed: disabled", "inner closed: enabled", "inner loop ended: enabled",
                        "outer loop ended: enabled"}},
        OwnerSceneCase{"TheProgramEnablesADisabledOwnerDuringTheLoop", true, &theProgramEnablesTheOwnerDuringTheLoop,
                       {"the program enabled it: enabled", "modal closed: enabled", "modal loop ended: enabled"}}),
    testing_support::CaseName());

TEST_F(UiWindowTest, AModalWindowThatCannotBeMadeAnswers0) {
    UiWindow modal;
    ASSERT_TRUE(modal.create({.style = WS_POPUP}));
    ownWindowOf(modal);
    modal.dialogResult(5);
    // Fails because the object already has a window, so the dialogResult(5) set above is not
    // returned.
    EXPECT_EQ(modal.showModal({.style = WS_POPUP}), 0) << "the object has a window already";
}

}  // namespace
}  // namespace zorv
