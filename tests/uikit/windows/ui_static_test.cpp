/*
 * Tests the kit's static object, which makes or takes over a child window bound to its native
 * object so the window's messages run through the kit's handlers. It also covers MDI clients: the
 * kit registers its own client class whose windows pass on to the system's MDI procedure, and it
 * refuses class names it cannot stand behind. KitWindowTest supplies the parent `window_` and its
 * handle `hwnd_`. registryCount(), childWindowCount() and a thread CBT hook show that a refused
 * creation leaves no window, binding or saved procedure behind.
 */
#include "uikit/windows/ui_static.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <new>

#include "tests/support/case_name.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/event_views.h"
#include "uikit/windows/kit_names.h"
#include "uikit/windows/window_procedures.h"

namespace zorv {
namespace {

using testing_support::handlerCalls;
using testing_support::nativeFrees;
using testing_support::recordingHandler;
namespace prop = kit_property;
namespace event = kit_event;

using UiStaticTest = testing_support::KitWindowTest;

// A static object whose native object counts its last release.
class CountedStatic : public UiStatic {
public:
    // Replaces the release slot so the native object's last release counts in nativeFrees().
    CountedStatic() {
        UiNativeObject::replaceSlot(nativeObject(), UiNativeObject::kRelease, &testing_support::countingRelease);
    }
};

// With no arguments, create gives a 120 by 120 child at the origin, owner-drawn, notifying and
// using the default GUI font.
TEST_F(UiStaticTest, TheDefaultStaticIsAnOwnerDrawnNotifyingChildWithAutomaticIds) {
    UiStatic first, second;
    ASSERT_TRUE(first.create(window_));
    ASSERT_TRUE(second.create(hwnd_));
    EXPECT_EQ(first.className(), L"Static");
    EXPECT_EQ(first.parent(), hwnd_);
    EXPECT_EQ(first.size(), (IntPair{120, 120}));
    EXPECT_EQ(first.position(), (IntPair{0, 0}));
    EXPECT_EQ(first.style(), static_cast<DWORD>(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOTIFY | SS_OWNERDRAW));
    // Automatic ids are negative and count down: each new object gets one less than the one made
    // before it.
    EXPECT_LT(first.controlId(), 0);
    EXPECT_EQ(second.controlId(), first.controlId() - 1) << "each automatic id one below the one before";
    EXPECT_EQ(first.sendMessage(WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(::GetStockObject(DEFAULT_GUI_FONT)));
    // The window is registered to the object's native object.
    EXPECT_EQ(registeredNative(first.handle()), first.nativeObject()) << "taken over by the kit";
    // A second create on an object that already has a window is refused.
    EXPECT_FALSE(first.create(window_)) << "an object with a window makes no second one";
}

TEST_F(UiStaticTest, TheStaticsMessagesRunThroughTheKitsLevels) {
    UiStatic box;
    box.setOnLButtonDown(&recordingHandler<event::kOnLButtonDown>);
    // The ANSI text is converted on creation, and reading it back gives the wide text the test
    // compares with. The explicit id 7 is used instead of an automatic one.
    ASSERT_TRUE(box.createAnsi(window_, "\xC3\xE6\xB0\xE5", {5, 6}, {30, 20}, 7));
    EXPECT_EQ(box.text(), L"\u9762\u677f");
    EXPECT_EQ(box.controlId(), 7);
    ::SendMessageW(box.handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(3, 4));
    ASSERT_EQ(handlerCalls().size(), 1u);
    EXPECT_EQ(handlerCalls()[0].values[0], 3);
}

// A border of 3 set before creation gives WS_EX_STATICEDGE. Setting 5 afterwards returns the old
// 3, adds WS_BORDER and drops the static edge.
TEST_F(UiStaticTest, ABorderSetBeforeCreationGivesTheChildBorderStyles) {
    UiStatic box;
    box.border(3);
    ASSERT_TRUE(box.create(window_));
    EXPECT_EQ(box.exStyle() & WS_EX_STATICEDGE, static_cast<DWORD>(WS_EX_STATICEDGE));
    EXPECT_EQ(box.border(5), 3);
    EXPECT_EQ(box.style() & WS_BORDER, static_cast<DWORD>(WS_BORDER));
    EXPECT_EQ(box.exStyle() & WS_EX_STATICEDGE, 0u);
}

// Attaching null fails. Attaching a plain SS_LEFT static changes its type bits to SS_OWNERDRAW.
TEST_F(UiStaticTest, TakingOverMakesTheWindowOwnerDrawnFirst) {
    const HWND plain = ::CreateWindowExW(0, L"Static", L"", WS_CHILD | SS_LEFT, 0, 0, 10, 10, hwnd_, nullptr,
                                         moduleInstance(), nullptr);
    UiStatic taker;
    EXPECT_FALSE(taker.attach(nullptr));
    ASSERT_TRUE(taker.attach(plain));
    EXPECT_EQ(::GetWindowLongW(plain, GWL_STYLE) & SS_TYPEMASK, SS_OWNERDRAW);
    EXPECT_EQ(taker.handle(), plain);
}

// Id 45 names no child and is refused. Id 44 is taken over, and passing true also sets the default
// GUI font.
TEST_F(UiStaticTest, ADialogItemIsTakenOverWithTheFontWhenAskedFor) {
    const HWND item = ::CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 10, 10, hwnd_,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(44)), moduleInstance(), nullptr);
    UiStatic taker;
    EXPECT_FALSE(taker.attachDialogItem(window_, 45));
    ASSERT_TRUE(taker.attachDialogItem(window_, 44, true));
    EXPECT_EQ(taker.handle(), item);
    EXPECT_EQ(::SendMessageW(item, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(::GetStockObject(DEFAULT_GUI_FONT)));
}

// windowHandleOf returns a raw handle as given, even a destroyed one, but a kit object without a
// live window gives null. Creating under the stale handle fails, and the object stays windowless.
TEST_F(UiStaticTest, AStaleParentHandleIsNeverTakenForAKitObject) {
    UiControl gone;
    ASSERT_TRUE(testing_support::createTopWindow(gone, WS_POPUP));
    const HWND stale = gone.handle();
    ::DestroyWindow(stale);
    EXPECT_EQ(windowHandleOf(stale), stale) << "a handle stays a handle";
    EXPECT_EQ(windowHandleOf(gone), nullptr) << "a kit object without a window has none";
    EXPECT_EQ(windowHandleOf(window_), hwnd_);
    UiStatic box;
    EXPECT_FALSE(box.create(stale));
    EXPECT_FALSE(box.isWindow());
}

// Each setWindowRegion deletes the region stored before it; setting none deletes it and clears the
// property, and destroying the window deletes it too.
TEST_F(UiStaticTest, TheWindowRegionIsTheObjectsAndGoesWithTheWindow) {
    UiStatic box;
    ASSERT_TRUE(box.create(window_));
    GfxRegion region;
    ASSERT_TRUE(region.fromRect(Gdiplus::RectF(1, 2, 3, 4)));
    box.setWindowRegion(&region);
    const auto first = reinterpret_cast<HRGN>(box.getProperty(prop::kWindowHRgn));
    ASSERT_NE(first, nullptr);
    box.setWindowRegion(&region);
    EXPECT_EQ(::GetObjectType(first), 0u) << "the region before is deleted";
    const auto second = reinterpret_cast<HRGN>(box.getProperty(prop::kWindowHRgn));
    // Painting hands the window a copy; the stored region stays the object's.
    ::SendMessageW(box.handle(), WM_PAINT, 0, 0);
    EXPECT_EQ(::GetObjectType(second), static_cast<DWORD>(OBJ_REGION));
    UniqueRegion applied(::CreateRectRgn(0, 0, 0, 0));
    RECT bounds{};
    ASSERT_NE(::GetWindowRgn(box.handle(), applied.get()), ERROR);
    ::GetRgnBox(applied.get(), &bounds);
    // RectF(1, 2, 3, 4) is x, y, width, height, so its box is left 1, top 2, right 1+3=4, bottom
    // 2+4=6.
    EXPECT_EQ(bounds, (RECT{1, 2, 4, 6}));
    box.setWindowRegion();
    EXPECT_EQ(box.getProperty(prop::kWindowHRgn), 0);
    EXPECT_EQ(::GetObjectType(second), 0u);
    box.setWindowRegion(&region);
    const auto third = reinterpret_cast<HRGN>(box.getProperty(prop::kWindowHRgn));
    ::DestroyWindow(box.handle());
    EXPECT_EQ(::GetObjectType(third), 0u);
}

// The box never had a window; when its native object is freed, the stored region is deleted with
// it.
TEST_F(UiStaticTest, TheLastReleaseFreesTheRegion) {
    HRGN region = nullptr;
    {
        CountedStatic box;
        GfxRegion shape;
        ASSERT_TRUE(shape.fromRect(Gdiplus::RectF(0, 0, 2, 2)));
        box.setWindowRegion(&shape);
        region = reinterpret_cast<HRGN>(box.getProperty(prop::kWindowHRgn));
        ASSERT_NE(region, nullptr);
    }
    EXPECT_EQ(nativeFrees(), 1);
    EXPECT_EQ(::GetObjectType(region), 0u);
}

// The kit's MDI client class registers once and serves both clients. The first client's handler
// already sees WM_NCCREATE, and WM_MDIGETACTIVE is answered by the system's MDI procedure.
TEST_F(UiStaticTest, AnMdiClientRunsThroughTheKitAndTheSystemsMdiProcedure) {
    UiStatic first, second;
    first.setOnWndMsg(&recordingHandler<event::kOnWndMsg>);
    ASSERT_TRUE(first.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 50, 0, 0, L""));
    EXPECT_EQ(first.className(), L"kxMDIClient");
    EXPECT_FALSE(first.visible()) << "made hidden";
    EXPECT_EQ(registeredNative(first.handle()), first.nativeObject());
    EXPECT_FALSE(handlerCalls().empty());
    EXPECT_EQ(handlerCalls().front().values[0], WM_NCCREATE);
    // The system's MDI client answers its own messages.
    EXPECT_EQ(first.sendMessage(WM_MDIGETACTIVE, 0, 0), 0);
    ASSERT_TRUE(second.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 51, 0, 0, L""));
    EXPECT_EQ(second.className(), L"kxMDIClient") << "the registered class serves again";
    const HWND client = first.handle();
    ::DestroyWindow(client);
    // Destroying the window clears the object's handle and its registry entry, which leaves two
    // entries.
    EXPECT_EQ(first.handle(), nullptr);
    EXPECT_EQ(testing_support::registryCount(), 2) << "the test window and the second client";
}

// Counts the windows that the thread begins to create while it lives (a creation that
// a window procedure then fails counts too).
class CreationCounter {
public:
    // The hook covers only this thread. The count lives in a static because the hook procedure has
    // no object; each counter resets it, so only one should live at a time.
    CreationCounter() : hook_(::SetWindowsHookExW(WH_CBT, &count, nullptr, ::GetCurrentThreadId())) { begun_ = 0; }
    ~CreationCounter() { ::UnhookWindowsHookEx(hook_); }
    CreationCounter(const CreationCounter&) = delete;
    CreationCounter& operator=(const CreationCounter&) = delete;
    int begun() const { return begun_; }

private:
    static LRESULT CALLBACK count(int code, WPARAM wParam, LPARAM lParam) noexcept {
        if (code == HCBT_CREATEWND) ++begun_;
        // Returning CallNextHookEx lets every creation go on; the hook only counts.
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static inline int begun_ = 0;
    HHOOK hook_;
};

// A class of the test's own whose procedure is neither of the kit's.
const wchar_t* plainClass() {
    // Registered once on first use; the name is returned whether or not the registration
    // succeeded.
    static const wchar_t* const name = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &::DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ZorvTestPlainClass";
        ::RegisterClassExW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

struct RefusedMdiClientCase {
    const char* name;
    const wchar_t* (*className)();
    bool staleParent;
};

class RefusedMdiClient : public UiStaticTest, public testing::WithParamInterface<RefusedMdiClientCase> {};

// With a stale parent, the creation count is not checked; the other checks still require no
// window, no extra registry entry and no saved old procedure.
TEST_P(RefusedMdiClient, MakesNoWindowAndLeavesNoProcedureBehind) {
    HWND parent = hwnd_;
    if (GetParam().staleParent) {
        UiControl gone;
        ASSERT_TRUE(testing_support::createTopWindow(gone, WS_POPUP));
        parent = gone.handle();
        ::DestroyWindow(parent);
    }
    UiStatic client;
    const CreationCounter creations;
    EXPECT_FALSE(client.createMdiClient(parent, L"", {0, 0}, {100, 80}, 1, 0, 0, GetParam().className()));
    if (!GetParam().staleParent) {
        EXPECT_EQ(creations.begun(), 0) << "a class that is not the kit's MDI client's makes no window";
    }
    EXPECT_EQ(client.handle(), nullptr);
    EXPECT_EQ(testing_support::childWindowCount(hwnd_), 0);
    EXPECT_EQ(testing_support::registryCount(), 1) << "only the test window";
    EXPECT_FALSE(client.hasProperty(prop::kOldWndProp));
}

INSTANTIATE_TEST_SUITE_P(
    Clients, RefusedMdiClient,
    testing::Values(RefusedMdiClientCase{"OfTheKitsWindowClass", [] { return kKitWindowClass; }, false},
                    RefusedMdiClientCase{"OfAForeignClass", &plainClass, false},
                    RefusedMdiClientCase{"WithAParentThatIsGone", [] { return L""; }, true}),
    testing_support::CaseName());

struct MdiClassChildCase {
    const char* name;
    bool (*create)(UiStatic& child, HWND parent, HWND mdiClient);
};

class ChildOfTheMdiClientClass : public UiStaticTest, public testing::WithParamInterface<MdiClassChildCase> {};

TEST_P(ChildOfTheMdiClientClass, IsRefused) {
    UiStatic client;
    // A successful client makes sure the kit's MDI class is registered, so the refusal below comes
    // from the class rule and not from a missing class.
    ASSERT_TRUE(client.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 1, 0, 0, L""));  // the class exists
    UiStatic child;
    const CreationCounter creations;
    EXPECT_FALSE(GetParam().create(child, hwnd_, client.handle()));
    // No creation even begins, which the CBT hook would have counted.
    EXPECT_EQ(creations.begun(), 0) << "no window is given a native object for a creation record";
    EXPECT_EQ(child.handle(), nullptr);
    EXPECT_EQ(testing_support::childWindowCount(hwnd_), 1) << "only the MDI client";
    EXPECT_FALSE(::IsWindow(::GetWindow(client.handle(), GW_CHILD))) << "and nothing inside it";
    EXPECT_EQ(testing_support::registryCount(), 2) << "the test window and the MDI client";
}

INSTANTIATE_TEST_SUITE_P(
    Creations, ChildOfTheMdiClientClass,
    testing::Values(MdiClassChildCase{"CreateChild",
                                      [](UiStatic& child, HWND parent, HWND) {
                                          return child.createChild(parent, L"", {0, 0}, {10, 10}, 2, 0, 0,
                                                                   kKitMdiClientClass);
                                      }},
                    MdiClassChildCase{"CreateAttached",
                                      [](UiStatic& child, HWND parent, HWND) {
                                          return child.createAttached(parent, L"", {0, 0}, {10, 10}, 2, 0, 0,
                                                                      kKitMdiClientClass);
                                      }},
                    MdiClassChildCase{"ControlLevelCreate",
                                      [](UiStatic& child, HWND parent, HWND) {
                                          return child.UiControl::create(parent, L"", {0, 0}, {10, 10}, 2,
                                                                         WS_CHILD, 0, kKitMdiClientClass);
                                      }},
                    MdiClassChildCase{"MdiChild",
                                      [](UiStatic& child, HWND, HWND mdiClient) {
                                          return child.createMdiChild(mdiClient, L"", {0, 0}, {10, 10}, 0,
                                                                      kKitMdiClientClass);
                                      }}),
    testing_support::CaseName());

// Throws only for WM_MDIGETACTIVE; every other message returns 0.
std::intptr_t throwOnMdiGetActive(HWND, const EventValues& values) {
    if (MessageEvent(values).message() == WM_MDIGETACTIVE) throw std::bad_alloc();
    return 0;
}

// The exception does not escape the send. The message still reaches the system's MDI procedure,
// which clears the flag, and the window stays bound.
TEST_F(UiStaticTest, AnMdiClientWhoseHandlerThrowsAnswersAsTheSystemsMdiClient) {
    UiStatic client;
    ASSERT_TRUE(client.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 52, 0, 0, L""));
    client.setOnWndMsg(&throwOnMdiGetActive);
    BOOL maximised = TRUE;
    EXPECT_EQ(client.sendMessage(WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)), 0);
    EXPECT_FALSE(maximised) << "the system's MDI procedure answered";
    EXPECT_EQ(registeredNative(client.handle()), client.nativeObject()) << "still bound";
}

// The procedure of the class of that name that the system's module has; null when none.
WNDPROC systemClassProcedure(const wchar_t* name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return ::GetClassInfoExW(nullptr, name, &wc) ? wc.lpfnWndProc : nullptr;
}

WNDPROC moduleClassProcedure(const wchar_t* name) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    return ::GetClassInfoExW(moduleInstance(), name, &wc) ? wc.lpfnWndProc : nullptr;
}

// An MDI client that makes the system's MDI procedure answer: WM_MDIGETACTIVE clears
// the maximised flag it is given, which the default procedure leaves alone.
void expectTheSystemsMdiProcedureAnswers(UiStatic& client) {
    // The default window procedure would leave `maximised` TRUE, so FALSE shows the system's MDI
    // procedure answered. The saved old procedure must be that class's procedure.
    BOOL maximised = TRUE;
    EXPECT_EQ(client.sendMessage(WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)), 0);
    EXPECT_FALSE(maximised) << "the system's MDI procedure answered";
    EXPECT_EQ(reinterpret_cast<WNDPROC>(client.getProperty(prop::kOldWndProp)), systemClassProcedure(L"MDIClient"));
}

struct SystemClassNameCase {
    const char* name;
    const wchar_t* className;
};

class AnMdiClientNamedAsASystemClass : public UiStaticTest, public testing::WithParamInterface<SystemClassNameCase> {};

// A system class name is refused without a window or saved procedure. The module gains no class of
// that name, so the kit's own clients still reach the system's MDI procedure.
TEST_P(AnMdiClientNamedAsASystemClass, IsRefusedAndTheSystemsClassStaysInSight) {
    const wchar_t* name = GetParam().className;
    const WNDPROC system = systemClassProcedure(name);
    ASSERT_NE(system, nullptr);
    UiStatic named;
    EXPECT_FALSE(named.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 60, 0, 0, name));
    EXPECT_EQ(named.handle(), nullptr);
    EXPECT_FALSE(named.hasProperty(prop::kOldWndProp));
    EXPECT_EQ(moduleClassProcedure(name), system) << "no class of the module hides the system's";
    // The kit's own MDI clients still pass on to the system's MDI procedure.
    UiStatic first, second;
    ASSERT_TRUE(first.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 61, 0, 0, L""));
    ASSERT_TRUE(second.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 62, 0, 0, L""));
    expectTheSystemsMdiProcedureAnswers(first);
    expectTheSystemsMdiProcedureAnswers(second);
}

INSTANTIATE_TEST_SUITE_P(Names, AnMdiClientNamedAsASystemClass,
                         testing::Values(SystemClassNameCase{"MdiClient", L"MDIClient"},
                                         SystemClassNameCase{"Button", L"Button"}),
                         testing_support::CaseName());

// A class of the module under the system's MDI name, as another part of the module
// could register it, even with the kit's own MDI procedure.
struct HiddenMdiClassCase {
    const char* name;
    WNDPROC procedure;
};

class AModuleClassUnderTheSystemsMdiName : public UiStaticTest, public testing::WithParamInterface<HiddenMdiClassCase> {};

// A module class named MDIClient must not replace the system procedure the kit's clients pass on
// to, and a client asked for by that name is refused.
TEST_P(AModuleClassUnderTheSystemsMdiName, DoesNotTakeTheSystemsPlace) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = GetParam().procedure;
    wc.hInstance = moduleInstance();
    wc.lpszClassName = L"MDIClient";
    ASSERT_NE(::RegisterClassExW(&wc), 0);
    ASSERT_EQ(moduleClassProcedure(L"MDIClient"), GetParam().procedure);
    UiStatic first, second;
    ASSERT_TRUE(first.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 63, 0, 0, L""));
    ASSERT_TRUE(second.createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 64, 0, 0, L""));
    expectTheSystemsMdiProcedureAnswers(first);
    expectTheSystemsMdiProcedureAnswers(second);
    EXPECT_FALSE(UiStatic().createMdiClient(hwnd_, L"", {0, 0}, {100, 80}, 65, 0, 0, L"MDIClient"));
    ::DestroyWindow(first.handle());
    ::DestroyWindow(second.handle());
    ::UnregisterClassW(L"MDIClient", moduleInstance());
}

INSTANTIATE_TEST_SUITE_P(Procedures, AModuleClassUnderTheSystemsMdiName,
                         testing::Values(HiddenMdiClassCase{"OfAnotherPart", &::DefWindowProcW},
                                         HiddenMdiClassCase{"TheKitsMdiProcedure", &mdiClientWindowProc}),
                         testing_support::CaseName());

// Through the kit's window class the child is bound at creation, so no old procedure is saved, and
// no font is set.
TEST_F(UiStaticTest, ChildCreationBindsThroughTheKitsClass) {
    UiStatic child;
    child.setOnLButtonDown(&recordingHandler<event::kOnLButtonDown>);
    ASSERT_TRUE(child.createChild(hwnd_, L"c", {1, 2}, {10, 10}, 9, 0, 0, kKitWindowClass));
    EXPECT_EQ(child.className(), L"kxWindow");
    EXPECT_EQ(registeredNative(child.handle()), child.nativeObject());
    EXPECT_EQ(child.getProperty(prop::kOldWndProp), 0) << "not subclassed";
    EXPECT_EQ(child.sendMessage(WM_GETFONT, 0, 0), 0) << "the kit's class keeps no font";
}

}  // namespace
}  // namespace zorv
