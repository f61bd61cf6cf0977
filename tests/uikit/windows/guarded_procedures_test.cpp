// Handlers that throw: the exception ends at the kit's procedure, which answers as for
// a message that no level handled, and the program runs on.
#include <windows.h>

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "tests/uikit/windows/kit_fixture.h"
#include "uikit/windows/kit_names.h"
#include "uikit/windows/window_procedures.h"

namespace zorv {
namespace {

using testing_support::registryCount;

// The message on which throwingHandler throws; it throws std::bad_alloc, or an int
// when `throwInt` is set (no std::exception at all).
UINT throwOn = 0;
// Set to throw a non-std::exception value, which shows the guard catches every kind of exception.
bool throwInt = false;
int throwsSoFar = 0;

// values[0] holds the message; any other message is left to the kit with a 0 answer.
std::intptr_t throwingHandler(HWND, const EventValues& values) {
    if (static_cast<UINT>(values[0]) != throwOn) return 0;
    ++throwsSoFar;
    if (throwInt) throw 7;
    throw std::bad_alloc();
}

class GuardedProceduresTest : public testing_support::KitTest {
protected:
    // The globals are reset here because the tests in this file share them.
    void SetUp() override {
        KitTest::SetUp();
        throwOn = 0;
        throwInt = false;
        throwsSoFar = 0;
    }
};

TEST_F(GuardedProceduresTest, AWindowAnswersAThrowingHandlersMessageByTheDefaultProcedure) {
    UiControl control;
    control.setOnWndMsg(&throwingHandler);
    ASSERT_TRUE(testing_support::createTopWindow(control, WS_POPUP));
    const HWND window = own(control.handle());
    throwOn = WM_SETTEXT;
    // DefWindowProc answers WM_SETTEXT with TRUE and stores the text, and text() reads that text
    // back.
    EXPECT_EQ(::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"set by default")), TRUE);
    EXPECT_EQ(throwsSoFar, 1);
    EXPECT_EQ(control.text(), L"set by default") << "the default procedure ran";
    throwInt = true;
    EXPECT_EQ(::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"again")), TRUE);
    EXPECT_EQ(control.text(), L"again");
    EXPECT_EQ(throwsSoFar, 2);
    EXPECT_EQ(registeredNative(window), control.nativeObject()) << "still bound, still working";
}

// Even when the handler throws during WM_NCDESTROY, the window is unbound from the registry and
// the handle is cleared.
TEST_F(GuardedProceduresTest, AWindowWhoseHandlerThrowsAtItsEndLeavesTheRegistry) {
    UiControl control;
    control.setOnWndMsg(&throwingHandler);
    ASSERT_TRUE(testing_support::createTopWindow(control, WS_POPUP));
    const HWND window = own(control.handle());
    throwOn = WM_NCDESTROY;
    ::DestroyWindow(window);
    EXPECT_EQ(throwsSoFar, 1);
    EXPECT_FALSE(::IsWindow(window));
    EXPECT_EQ(registryCount(), 0);
    EXPECT_EQ(control.handle(), nullptr);
}

TEST_F(GuardedProceduresTest, ADialogAnswersAThrowingHandlersMessageAsTheDialogManagerDoes) {
    UiControl dialog;
    dialog.setOnWndMsg(&throwingHandler);
    ASSERT_TRUE(dialog.createDialogFromTemplate(nullptr, L"", {0, 0}, {80, 40}, WS_POPUP | WS_CAPTION, 0, L""));
    const HWND window = own(dialog.handle());
    throwOn = WM_SETTEXT;
    // The dialog's default procedure handles the message, so the text is still set.
    EXPECT_EQ(::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"by the dialog manager")), TRUE);
    EXPECT_EQ(dialog.text(), L"by the dialog manager");
    throwOn = WM_CLOSE;
    ::SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(throwsSoFar, 2);
    EXPECT_FALSE(::IsWindow(window)) << "an unhandled close destroys a modeless dialog";
    EXPECT_EQ(registryCount(), 0);
}

// Throws when the modal dialog is bound, then asks it to close by a close that throws.
std::intptr_t throwThenClose(HWND window, const EventValues& values) {
    // Posting the close from WM_INITDIALOG puts it in the queue that the modal loop reads, so the
    // dialog ends after its binding has already thrown.
    if (values[0] == WM_INITDIALOG) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (values[0] == WM_INITDIALOG || values[0] == WM_CLOSE) {
        ++throwsSoFar;
        throw std::runtime_error("handler");
    }
    return 0;
}

TEST_F(GuardedProceduresTest, AModalDialogWhoseCloseThrowsEndsWithItsDialogResult) {
    UiControl dialog;
    dialog.setOnWndMsg(&throwThenClose);
    dialog.setProperty(kit_property::kDialogResult, 31);
    // Because the close throws, the dialog ends with the result already stored in kDialogResult,
    // 31.
    EXPECT_EQ(dialog.showDialogFromTemplate(nullptr, L"", {0, 0}, {80, 40}, WS_POPUP | WS_CAPTION, 0, L""), 31);
    EXPECT_EQ(throwsSoFar, 2);
    EXPECT_EQ(registryCount(), 0);
}

std::vector<UINT> foreignMessages;
// Records each message the window's own procedure receives.
LRESULT CALLBACK foreignProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    foreignMessages.push_back(message);
    return ::DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(GuardedProceduresTest, ATakenOverWindowHandsAThrowingHandlersMessageToItsOwnProcedure) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &foreignProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"GuardedForeignWindow";
    ::RegisterClassW(&wc);
    const HWND window = own(::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr,
                                              wc.hInstance, nullptr));
    UiControl control;
    control.setOnWndMsg(&throwingHandler);
    // attachHandle takes over an existing window; when the handler throws, the message must go to
    // the window's own procedure, which foreignMessages records.
    ASSERT_TRUE(control.attachHandle(window));
    throwOn = WM_LBUTTONDOWN;
    foreignMessages.clear();
    ::SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(throwsSoFar, 1);
    EXPECT_EQ(foreignMessages, std::vector<UINT>{WM_LBUTTONDOWN});
    throwOn = WM_NCDESTROY;
    ::DestroyWindow(window);
    EXPECT_EQ(registryCount(), 0);
}

}  // namespace
}  // namespace zorv
