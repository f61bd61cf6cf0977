/*
 * Tests how a kit control gets a window and lets it go: by creating a top window, a modeless or
 * modal dialog from a template or a resource, or an MDI child, or by attaching to a window of
 * another class. The fixture registers one foreign class whose procedure notes every message it
 * receives. That shows which messages the kit kept and which it passed down to the window's own
 * procedure. The binding is checked through registeredNative and registryCount, and counted
 * controls report frees through nativeFrees. So the order of release, destroy and detach steps
 * shows in those counts.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>

#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/kit_names.h"
#include "uikit/windows/window_procedures.h"

namespace zorv {
namespace {

using testing_support::CountedControl;
using testing_support::handlerCalls;
using testing_support::nativeFrees;
using testing_support::recordingHandler;
using testing_support::registryCount;
namespace prop = kit_property;
namespace event = kit_event;

// A window class of somebody else: its procedure notes what reaches it.
std::vector<UINT> foreignMessages;
// Notes each message before the default processing, so a foreign window still behaves as a plain
// window while the tests read what reached it.
LRESULT CALLBACK foreignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    foreignMessages.push_back(message);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// Adds to the kit fixture the foreign window class, the list of messages it received, and a way to
// make windows of that class.
class CreationTest : public testing_support::KitTest {
protected:
    // Registers the foreign class once for the suite, after the base set-up. The result is not
    // checked.
    static void SetUpTestSuite() {
        KitTest::SetUpTestSuite();
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &foreignProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"ForeignWindow";
        ::RegisterClassExW(&wc);
    }
    // Clears the foreign window's message list, so that seen() answers only for messages sent
    // during the current test.
    void SetUp() override {
        KitTest::SetUp();
        foreignMessages.clear();
    }
    // Makes a parentless 100 by 100 window of the foreign class and passes it through own, as the
    // tests do with every window they keep.
    HWND foreignWindow() {
        return own(::CreateWindowExW(0, L"ForeignWindow", L"foreign", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr));
    }
    // A linear search of the messages noted since SetUp.
    static bool seen(UINT message) {
        return std::find(foreignMessages.begin(), foreignMessages.end(), message) != foreignMessages.end();
    }
};

// A created window is bound from WM_NCCREATE until it is destroyed, but the object outlives it.
// The native object is freed only when the control goes out of scope.
TEST_F(CreationTest, ACreatedWindowIsBoundFromItsFirstMessageUntilItsLast) {
    {
        CountedControl control;
        control.setOnWndMsg(&recordingHandler<event::kOnWndMsg>);
        ASSERT_TRUE(testing_support::createTopWindow(control));
        const HWND window = control.handle();
        EXPECT_EQ(registeredNative(window), control.nativeObject());
        EXPECT_EQ(windowClassNameOf(window), L"kxWindow");
        // The first value the OnWndMsg handler gets is the message. The first call carries
        // WM_NCCREATE, so the object was bound before the window's first message.
        ASSERT_FALSE(handlerCalls().empty());
        EXPECT_EQ(handlerCalls().front().values[0], WM_NCCREATE);

        // Creating again while the object still has a window fails. The existing window stays as
        // it was.
        EXPECT_FALSE(testing_support::createTopWindow(control)) << "an object with a window makes no second one";
        ::DestroyWindow(window);
        // Destroying the window empties the registry and clears the handle. The object, its
        // reference and its stored handlers all remain.
        EXPECT_EQ(registryCount(), 0);
        EXPECT_EQ(control.handle(), nullptr);
        EXPECT_EQ(nativeFrees(), 0) << "the object and its handlers outlive the window";
        EXPECT_NE(control.getProperty(event::kOnWndMsg), 0);
    }
    // Leaving the block drops the test's only reference, which frees the native object exactly
    // once.
    EXPECT_EQ(nativeFrees(), 1);
}

// Controls stored in a form's kControls map are released once each when the form's window is
// destroyed, and the property is then cleared.
TEST_F(CreationTest, TheNamedControlsOfAWindowAreReleasedOnceWhenItGoes) {
    UiControl form;
    ASSERT_TRUE(testing_support::createTopWindow(form));
    {
        CountedControl first, second;
        // The map's keys are text items and its values are 32-bit items. Each value holds a native
        // object pointer cast to a PropertyItem.
        PropertyMap* controls = PropertyMap::create(PropertyItemType::Text, PropertyItemType::Int32);
        // One extra reference per control stands for its map entry. After the block ends, each
        // native object therefore has a count of 1, held only by the map.
        for (UiControl* control : {static_cast<UiControl*>(&first), static_cast<UiControl*>(&second)}) {
            addRefInterface(control->nativeObject());  // the map's counted reference
        }
        controls->put(textItem("first"), reinterpret_cast<PropertyItem>(first.nativeObject()));
        controls->put(textItem("second"), reinterpret_cast<PropertyItem>(second.nativeObject()));
        // The map's pointer is stored as the form's kControls property. From here on, the form's
        // window is what lets the controls go.
        form.setProperty(prop::kControls, reinterpret_cast<std::intptr_t>(controls));
    }
    EXPECT_EQ(nativeFrees(), 0) << "the map still holds them";
    ::DestroyWindow(form.handle());
    // Destroying the form releases both map entries, which gives two frees. It also sets kControls
    // back to 0.
    EXPECT_EQ(nativeFrees(), 2);
    EXPECT_EQ(form.getProperty(prop::kControls), 0);
}

// Releasing the last reference to an object unbinds its window without destroying it. Later
// messages get only default processing.
TEST_F(CreationTest, ReleasingTheLastCopyUnbindsAWindowThatStillExists) {
    HWND window = nullptr;
    {
        CountedControl control;
        ASSERT_TRUE(testing_support::createTopWindow(control));
        // The window is passed to own here, because the release at the end of the block leaves it
        // alive.
        window = own(control.handle());
        control.setOnLButtonDown(&recordingHandler<event::kOnLButtonDown>);
    }
    // The native object is freed when the block ends, while the window still exists and is no
    // longer in the registry.
    EXPECT_EQ(nativeFrees(), 1);
    EXPECT_TRUE(::IsWindow(window)) << "the window is not destroyed";
    EXPECT_EQ(registryCount(), 0);
    ::SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(handlerCalls().empty()) << "only default processing now";
}

// border(0) turns even WS_OVERLAPPEDWINDOW into a bare popup. Of the three masked bits, only
// WS_POPUP remains.
TEST_F(CreationTest, TheBorderDecidesTheFrameOfACreatedWindow) {
    UiControl control;
    control.border(0);
    ASSERT_TRUE(testing_support::createTopWindow(control, WS_OVERLAPPEDWINDOW));
    own(control.handle());
    EXPECT_EQ(control.style() & (WS_POPUP | WS_CAPTION | WS_THICKFRAME), static_cast<DWORD>(WS_POPUP));
}

// A moved-from control has no native object. Every way of getting a window fails: create and
// attach return false, and showDialogFromTemplate returns 0.
TEST_F(CreationTest, AnObjectWithoutNativeObjectCreatesNothing) {
    UiControl source;
    UiControl moved = std::move(source);
    EXPECT_FALSE(testing_support::createTopWindow(source));
    EXPECT_FALSE(source.createDialogFromTemplate(nullptr, L"", {0, 0}, {10, 10}, WS_POPUP, 0, L""));
    EXPECT_EQ(source.showDialogFromTemplate(nullptr, L"", {0, 0}, {10, 10}, WS_POPUP, 0, L""), 0);
    EXPECT_FALSE(source.attachHandle(foreignWindow()));
}

TEST(DialogTemplate, EmptyClassAndTitleGiveTwentySixBytesWithZeroWords) {
    // The block is read as a standard dialog template header. The style is at offset 0 and the
    // extended style at 4. The item count is at 8. The x, y, width and height follow as 16-bit
    // words at 10, 12, 14 and 16. The menu, class and title words come last, at 18, 20 and 22.
    const Bytes block = buildDialogTemplate(0x80C80000, 0x100, {-3, 4}, {200, 100}, L"", L"");
    ASSERT_EQ(block.size(), 26u);
    EXPECT_EQ(readInt32At(block.data(), 0), static_cast<std::int32_t>(0x80C80000));
    EXPECT_EQ(readInt32At(block.data(), 4), 0x100);
    const auto word = [&](std::size_t offset) { return static_cast<std::int16_t>(readWideChar(block.data() + offset)); };
    EXPECT_EQ(word(8), 0) << "no items";
    EXPECT_EQ(word(10), -3);
    EXPECT_EQ(word(12), 4);
    EXPECT_EQ(word(14), 200);
    EXPECT_EQ(word(16), 100);
    EXPECT_EQ(word(18), 0) << "no menu";
    EXPECT_EQ(word(20), 0) << "the system's dialog class";
    EXPECT_EQ(word(22), 0) << "no title";
}

TEST(DialogTemplate, ClassNameAndTitleFollowTheMenuWord) {
    const Bytes block = buildDialogTemplate(0, 0, {0, 0}, {1, 1}, L"Dlg", L"Hi");
    // The class name takes the place of the zero class word at offset 20. "Dlg" with its
    // terminator fills 8 bytes, so the title "Hi" starts at 28 and takes 6 bytes. The remaining
    // bytes make 22.
    ASSERT_EQ(block.size(), 22u + 8 + 6);
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(block.data() + 20)), L"Dlg");
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(block.data() + 28)), L"Hi");
}

// A modeless template dialog uses the system dialog class and is bound like a created window. An
// unhandled WM_CLOSE destroys it, which unbinds it and clears its handle.
TEST_F(CreationTest, AModelessDialogIsBoundAndAnUnhandledCloseDestroysIt) {
    CountedControl dialog;
    ASSERT_TRUE(dialog.createDialogFromTemplate(nullptr, L"", {10, 10}, {100, 60}, WS_POPUP | WS_CAPTION, 0, L""));
    const HWND window = own(dialog.handle());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(windowClassNameOf(window), L"#32770");
    EXPECT_EQ(registeredNative(window), dialog.nativeObject());
    // kOldWndProp keeps the dialog class's procedure, which the kit passes down to for messages it
    // leaves.
    EXPECT_NE(dialog.getProperty(prop::kOldWndProp), 0) << "the dialog class's own procedure";
    // The test requires at least one of the two redraw styles on the class.
    EXPECT_NE(::GetClassLongPtrW(window, GCL_STYLE) & (CS_HREDRAW | CS_VREDRAW), 0u);
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(registryCount(), 0);
    EXPECT_EQ(dialog.handle(), nullptr);
}

// Handles three messages of a dialog: WM_SETTEXT with the result 0, WM_APP with 5 and
// WM_CTLCOLORDLG with a brush.
std::intptr_t answerDialogMessages(HWND, const EventValues& values) {
    // The fourth value holds a pointer to the handled flag. Writing 1 marks the message as
    // handled, even when the result is 0.
    auto* handled = reinterpret_cast<int*>(values[3]);
    switch (values[0]) {
    case WM_SETTEXT: *handled = 1; return 0;
    case WM_APP: *handled = 1; return 5;
    case WM_CTLCOLORDLG: *handled = 1; return reinterpret_cast<std::intptr_t>(::GetStockObject(WHITE_BRUSH));
    default: return 0;
    }
}

TEST_F(CreationTest, ADialogAnswersTheMessagesItHandledWithTheirResults) {
    UiControl dialog;
    dialog.setOnWndMsg(&answerDialogMessages);
    ASSERT_TRUE(dialog.createDialogFromTemplate(nullptr, L"kept", {0, 0}, {80, 40}, WS_POPUP | WS_CAPTION, 0, L""));
    const HWND window = own(dialog.handle());
    EXPECT_EQ(::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"changed")), 0);
    // WM_SETTEXT was handled with the result 0, so the dialog manager never applied the new text
    // and the title stays "kept".
    EXPECT_EQ(dialog.text(), L"kept") << "handled with the result 0 is handled all the same";
    EXPECT_EQ(::SendMessageW(window, WM_APP, 0, 0), 5) << "the result reaches the sender";
    EXPECT_EQ(::SendMessageW(window, WM_CTLCOLORDLG, 0, reinterpret_cast<LPARAM>(window)),
              reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH)))
        << "a colour message's answer is the brush itself";
    // WM_APP + 1 is not handled, so the sender gets what the dialog manager answered.
    EXPECT_EQ(::SendMessageW(window, WM_APP + 1, 0, 0), 0) << "not handled: the dialog manager's answer";
    EXPECT_EQ(handledDialogAnswer(window, WM_INITDIALOG, 0), 0) << "no default focus: the answer as it stands";
    ::DestroyWindow(window);
}

// A dialog given a class name gets a class of that name, copied from the system dialog class.
// Registering the same name again still lets a dialog be created.
TEST_F(CreationTest, ADialogWithAClassNameGetsACopyOfTheSystemDialogClass) {
    UiControl dialog;
    ASSERT_TRUE(dialog.createDialogFromTemplate(nullptr, L"Titled", {0, 0}, {80, 40}, WS_POPUP | WS_CAPTION, 0,
                                                L"KitTestDialog"));
    const HWND window = own(dialog.handle());
    EXPECT_EQ(windowClassNameOf(window), L"KitTestDialog");
    EXPECT_EQ(dialog.text(), L"Titled");
    ::DestroyWindow(window);
    UiControl again;
    EXPECT_TRUE(again.createDialogFromTemplate(nullptr, L"", {0, 0}, {80, 40}, WS_POPUP, 0, L"KitTestDialog"))
        << "a second registration of the name changes nothing";
    ::DestroyWindow(again.handle());
}

// Closes a modal dialog as soon as it is bound.
std::intptr_t closeWhenReady(HWND window, const EventValues& values) {
    // The close is posted rather than sent, so the modal dialog's own message loop handles it
    // after WM_INITDIALOG returns.
    if (values[0] == WM_INITDIALOG) ::PostMessageW(window, WM_CLOSE, 0, 0);
    return 0;
}

// A modal dialog returns the control's kDialogResult property: 0 while it was never set, and 42
// after it was set. Afterwards the control is unbound and holds a single reference again.
TEST_F(CreationTest, AModalDialogEndsWithItsDialogResult) {
    CountedControl dialog;
    dialog.setOnWndMsg(&closeWhenReady);
    EXPECT_EQ(dialog.showDialogFromTemplate(nullptr, L"", {0, 0}, {80, 40}, WS_POPUP | WS_CAPTION, 0, L""), 0)
        << "never set";
    dialog.setProperty(prop::kDialogResult, 42);
    EXPECT_EQ(dialog.showDialogFromTemplate(nullptr, L"modal", {0, 0}, {80, 40}, WS_POPUP | WS_CAPTION, 0,
                                            L"KitModalDialog"),
              42);
    EXPECT_EQ(registryCount(), 0);
    EXPECT_EQ(dialog.handle(), nullptr);
    EXPECT_EQ(dialog.referenceCount(), 1);
}

constexpr int kResourceDialog = 101;  // in dialog_resource.rc

// Resource dialogs are bound like template dialogs, in both the modeless and the modal form. A
// template id that does not exist makes creation fail.
TEST_F(CreationTest, DialogsFromTheModulesResourcesAreBoundLikeTheOthers) {
    UiControl dialog;
    ASSERT_TRUE(dialog.createDialogFromResource(nullptr, MAKEINTRESOURCEW(kResourceDialog), L"KitResourceDialog"));
    const HWND window = own(dialog.handle());
    EXPECT_EQ(dialog.text(), L"From resource");
    EXPECT_EQ(registeredNative(window), dialog.nativeObject());
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(window));

    CountedControl modal;
    modal.setOnWndMsg(&closeWhenReady);
    modal.setProperty(prop::kDialogResult, 7);
    EXPECT_EQ(modal.showDialogFromResource(nullptr, MAKEINTRESOURCEW(kResourceDialog), L""), 7);
    EXPECT_EQ(registryCount(), 0);
    EXPECT_FALSE(modal.createDialogFromResource(nullptr, MAKEINTRESOURCEW(999), L"")) << "no such template";
}

// Attaching to a foreign window stores its procedure in kOldWndProp and registers the object.
// Messages the kit handles do not reach the foreign procedure, and those it leaves do.
// detachHandle puts the procedure back.
TEST_F(CreationTest, AForeignWindowIsSubclassedAndGivenBackWhole) {
    const HWND window = foreignWindow();
    const auto original = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    UiControl control;
    control.setOnLButtonDown(&recordingHandler<event::kOnLButtonDown>);
    ASSERT_TRUE(control.attachHandle(window));
    EXPECT_EQ(control.handle(), window);
    EXPECT_EQ(control.getProperty(prop::kOldWndProp), original);
    EXPECT_EQ(registeredNative(window), control.nativeObject());

    // A non-zero answer from the recording handler marks WM_LBUTTONDOWN as handled, so it is not
    // passed down to foreignProc.
    testing_support::handlerAnswer() = 1;
    ::SendMessageW(window, WM_LBUTTONDOWN, 0, MAKELPARAM(2, 3));
    EXPECT_EQ(handlerCalls().size(), 1u);
    EXPECT_FALSE(seen(WM_LBUTTONDOWN)) << "handled by the kit";
    ::SendMessageW(window, WM_LBUTTONUP, 0, 0);
    EXPECT_TRUE(seen(WM_LBUTTONUP)) << "what the kit leaves goes to the window's own procedure";

    control.detachHandle();
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), original);
    EXPECT_EQ(control.handle(), nullptr);
    EXPECT_EQ(registryCount(), 0);
    handlerCalls().clear();
    ::SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_TRUE(handlerCalls().empty());
    EXPECT_TRUE(::IsWindow(window));
}

// A second attach, or a bindHandle, on a window the kit already manages shares the registered
// native object and raises its count. The counts go 2, then 3. bindHandle on an unmanaged window
// fails and keeps the object it had.
TEST_F(CreationTest, AttachingAManagedWindowAgainSharesItsNativeObject) {
    const HWND window = foreignWindow();
    UiControl first, second;
    ASSERT_TRUE(first.attachHandle(window));
    ASSERT_TRUE(second.attachHandle(window));
    EXPECT_EQ(second.nativeObject(), first.nativeObject());
    EXPECT_EQ(first.referenceCount(), 2);
    UiControl third;
    EXPECT_TRUE(third.bindHandle(window));
    EXPECT_EQ(first.referenceCount(), 3);
    EXPECT_FALSE(third.bindHandle(foreignWindow())) << "not a window that the kit manages";
    EXPECT_EQ(third.nativeObject(), first.nativeObject());
}

// A window whose procedure is already subclassProc but that has no registered object is refused. A
// null handle is refused too.
TEST_F(CreationTest, AWindowSubclassedButNotRegisteredIsRefused) {
    const HWND window = foreignWindow();
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&subclassProc));
    UiControl control;
    EXPECT_FALSE(control.attachHandle(window));
    EXPECT_EQ(control.handle(), nullptr);
    ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&foreignProc));
    EXPECT_FALSE(control.attachHandle(nullptr));
}

// When the last reference to an attached object goes, the window's original procedure is restored
// and the registry entry removed.
TEST_F(CreationTest, TheLastReleaseOfASubclassingObjectRestoresTheProcedure) {
    const HWND window = foreignWindow();
    const auto original = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    {
        CountedControl control;
        ASSERT_TRUE(control.attachHandle(window));
    }
    EXPECT_EQ(nativeFrees(), 1);
    EXPECT_EQ(::GetWindowLongPtrW(window, GWLP_WNDPROC), original);
    EXPECT_EQ(registryCount(), 0);
}

// When a subclassed window is destroyed, its own procedure still gets WM_NCDESTROY. The kit
// unbinds the object and clears kOldWndProp.
TEST_F(CreationTest, ASubclassedWindowThatGoesStillGetsItsOwnLastMessage) {
    const HWND window = foreignWindow();
    CountedControl control;
    ASSERT_TRUE(control.attachHandle(window));
    ::DestroyWindow(window);
    EXPECT_TRUE(seen(WM_NCDESTROY)) << "the window's own procedure cleans up too";
    EXPECT_EQ(registryCount(), 0);
    EXPECT_EQ(control.handle(), nullptr);
    EXPECT_EQ(control.getProperty(prop::kOldWndProp), 0);
}

// attachHandle moves an object to another window only while no copy shares its native object.
// After the move, the old window is unregistered and has its procedure back. Only the new window
// is registered.
TEST_F(CreationTest, AnObjectMovesToAnotherWindowOnlyWhenItIsTheOnlyHandle) {
    const HWND old = foreignWindow(), next = foreignWindow();
    const auto original = ::GetWindowLongPtrW(old, GWLP_WNDPROC);
    UiControl control;
    control.setName("kept until the move");
    ASSERT_TRUE(control.attachHandle(old));
    {
        UiControl copy = control;
        EXPECT_FALSE(control.attachHandle(next)) << "the copy still uses the native object for the old window";
        EXPECT_EQ(copy.referenceCount(), 2);
        EXPECT_EQ(control.handle(), old);
    }
    ASSERT_TRUE(control.attachHandle(next));
    EXPECT_EQ(control.referenceCount(), 1);
    EXPECT_EQ(control.handle(), next);
    EXPECT_EQ(registeredNative(old), nullptr);
    EXPECT_EQ(::GetWindowLongPtrW(old, GWLP_WNDPROC), original) << "the old window was given back";
    EXPECT_EQ(registryCount(), 1);
}

TEST_F(CreationTest, AnMdiChildFindsItsNativeObjectInTheMdiRecord) {
    UiControl frame;
    ASSERT_TRUE(testing_support::createTopWindow(frame, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN));
    own(frame.handle());
    // The MDI client has no window menu, and its first child id is 100.
    CLIENTCREATESTRUCT client{nullptr, 100};
    const HWND mdiClient = ::CreateWindowExW(0, L"MDICLIENT", nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                             200, 200, frame.handle(), nullptr, ::GetModuleHandleW(nullptr), &client);
    ASSERT_NE(mdiClient, nullptr);
    CountedControl child;
    // The child uses the kit's window class. It is bound to its own object and parented to the MDI
    // client. Destroying the frame removes every registry entry.
    ASSERT_TRUE(child.createMdiChild(mdiClient, L"child", {0, 0}, {100, 80}, WS_VISIBLE, kKitWindowClass));
    EXPECT_NE(child.handle(), nullptr);
    EXPECT_EQ(registeredNative(child.handle()), child.nativeObject());
    EXPECT_EQ(::GetParent(child.handle()), mdiClient);
    ::DestroyWindow(frame.handle());
    EXPECT_EQ(registryCount(), 0);
}

}  // namespace
}  // namespace zorv
