// Shared by the window kit's tests: the kit's globals and window class set up once,
// handlers that record their calls, objects that count how often their native object
// is freed, and message pumping.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/message_pump.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/ui_control.h"
#include "uikit/windows/window_class.h"

// Rectangles compared and printed in test expectations (found by argument lookup,
// so they stand beside RECT itself).
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* out) {
    *out << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ")";
}

namespace zorv::testing_support {

// One recorded handler call.
struct HandlerCall {
    std::string event;
    HWND window;
    std::vector<std::intptr_t> values;  // the first four values
};

inline std::vector<HandlerCall>& handlerCalls() {
    static std::vector<HandlerCall> calls;
    return calls;
}

// What every recording handler answers; a test sets it.
inline std::intptr_t& handlerAnswer() {
    static std::intptr_t answer = 0;
    return answer;
}

// A handler that records its call under `Event` and answers handlerAnswer().
template <const char* Event>
std::intptr_t recordingHandler(HWND window, const EventValues& values) {
    handlerCalls().push_back(HandlerCall{Event, window, {values[0], values[1], values[2], values[3]}});
    return handlerAnswer();
}

// How often a native object of a CountedControl was freed.
inline int& nativeFrees() {
    static int frees = 0;
    return frees;
}

inline std::intptr_t countingRelease(void* native, const SlotValues& values) {
    const std::intptr_t count = UiObject::releaseNative(native, values);
    if (count == 0) ++nativeFrees();
    return count;
}

// A control whose native object counts its last release.
class CountedControl : public UiControl {
public:
    CountedControl() { UiNativeObject::replaceSlot(nativeObject(), UiNativeObject::kRelease, &countingRelease); }
};

// A top-level window of the kit's class for the object.
inline bool createTopWindow(UiControl& control, DWORD style = WS_OVERLAPPEDWINDOW, IntPair position = {10, 20},
                            IntPair size = {300, 200}) {
    return control.create(nullptr, L"kit test", position, size, 0, style, 0, kKitWindowClass);
}

// A child window of the kit's class for the object.
inline bool createChildWindow(UiControl& control, HWND parent, int id, IntPair position = {5, 6},
                              IntPair size = {40, 30}) {
    return control.create(parent, L"child", position, size, id, WS_CHILD | WS_VISIBLE, 0, kKitWindowClass);
}

// Shows a popup window without activating it. Under the test display a shown window
// that is captioned or activated is handed to a window manager that is not there, and
// hiding or destroying it then waits two seconds for an answer; a popup shown this way
// costs nothing, and a child of it may take the focus and the capture.
inline void showWithoutActivating(HWND window) { ::ShowWindow(window, SW_SHOWNOACTIVATE); }

inline BOOL CALLBACK countWindow(HWND, LPARAM counted) noexcept {
    ++*reinterpret_cast<int*>(counted);
    return TRUE;
}

// The windows inside the parent, at every depth.
inline int childWindowCount(HWND parent) {
    int count = 0;
    ::EnumChildWindows(parent, &countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

// The top-level windows of the calling thread, hidden ones included.
inline int threadWindowCount() {
    int count = 0;
    ::EnumThreadWindows(::GetCurrentThreadId(), &countWindow, reinterpret_cast<LPARAM>(&count));
    return count;
}

inline std::int32_t registryCount() { return windowRegistry() != nullptr ? windowRegistry()->count() : -1; }

// Sets up the kit as the application object would; each test starts with no handler
// calls and no freed objects, and leaves no bound window behind.
class KitTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        createWindowRegistry();
        setModuleInstance(::GetModuleHandleW(nullptr));
        registerWindowClass(nullptr, kKitWindowClass);
    }
    void SetUp() override {
        handlerCalls().clear();
        handlerAnswer() = 0;
        nativeFrees() = 0;
        ASSERT_EQ(registryCount(), 0) << "an earlier test left a window bound";
    }
    void TearDown() override {
        for (HWND window : ownedWindows_) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        pumpMessages();
    }
    // Destroyed after the test, if it is still there.
    HWND own(HWND window) {
        ownedWindows_.push_back(window);
        return window;
    }

private:
    std::vector<HWND> ownedWindows_;
};

// A test with one hidden top-level popup of the kit's class, bound to window_ and
// destroyed after the test if it is still there.
class KitWindowTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        ASSERT_TRUE(createTopWindow(window_, WS_POPUP));
        hwnd_ = own(window_.handle());
    }

    UiControl window_;
    HWND hwnd_ = nullptr;
};

}  // namespace zorv::testing_support
