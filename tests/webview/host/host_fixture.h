// Shared by the web view host's tests: the stand-in engine (mb.dll beside the test
// program, forgotten before each test), a host window whose own procedure records what
// reaches it and answers a mark of its own, so a test sees which messages the host
// passed on, and readers of the engine's call journal.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine/engine_control.h"
#include "tests/uikit/windows/kit_fixture.h"  // pumpMessages, pumpUntil
#include "webview/host/web_view_host.h"

namespace zorv::testing_support {

inline StandInEngine& hostStandIn() {
    static StandInEngine engine;
    return engine;
}

// What the host window's own procedure answers for a message the host passed on.
inline constexpr LRESULT kPassedOn = 0x5A5A;

struct SeenMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

inline std::vector<SeenMessage>& seenMessages() {
    static std::vector<SeenMessage> seen;
    return seen;
}

// The window whose procedure records and answers kPassedOn instead of the default answer.
inline HWND& probedWindow() {
    static HWND window = nullptr;
    return window;
}

inline LRESULT CALLBACK recordingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == probedWindow() && window != nullptr) {
        seenMessages().push_back(SeenMessage{message, wParam, lParam});
        if (message != WM_DESTROY && message != WM_NCDESTROY) return kPassedOn;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

inline constexpr wchar_t kRecordingClass[] = L"ZorvHostTestWindow";

inline void registerRecordingClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &recordingWindowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kRecordingClass;
    ::RegisterClassW(&windowClass);
}

// A shown popup (never activated: the test display has no window manager to ask) and,
// inside it, a 300 x 200 child that hosts the view; a child can take the focus and the
// capture without activation.
class HostTest : public testing::Test {
protected:
    static void SetUpTestSuite() { registerRecordingClass(); }

    void SetUp() override {
        ASSERT_TRUE(standIn.loaded()) << "mb.dll is not beside the test program";
        control.stubReset();
        probedWindow() = nullptr;
        seenMessages().clear();
        parent_ = makeWindow(nullptr, WS_POPUP, 40, 50, 400, 300);
        ASSERT_NE(parent_, nullptr);
        ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
        window_ = makeWindow(parent_, WS_CHILD | WS_VISIBLE, 30, 20, 300, 200);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override {
        probedWindow() = nullptr;
        for (HWND window : {window_, parent_}) {
            if (::IsWindow(window)) ::DestroyWindow(window);
        }
        pumpMessages();
        host_.destroyView();
        control.stubReset();
    }

    static HWND makeWindow(HWND parent, DWORD style, int x, int y, int width, int height, DWORD exStyle = 0) {
        return ::CreateWindowExW(exStyle, kRecordingClass, L"host", style, x, y, width, height, parent, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }

    // The view made in the child host, the journal then emptied and the host's own procedure probed.
    void createAndProbe(bool transparent = false) {
        ASSERT_TRUE(host_.createView(window_, transparent));
        control.stubClearCallLog();
        seenMessages().clear();
        probedWindow() = window_;
    }

    std::string viewText() const { return StandInEngine::handleText(host_.viewHandle()); }
    std::string windowText(HWND window) const { return StandInEngine::handleText(window); }
    std::vector<EngineCall> callsOf(const std::string& name) const { return standIn.callsOf(name); }
    // The arguments of the only call of the function; empty (and a failure) otherwise.
    std::vector<std::string> onlyCall(const std::string& name) const {
        const auto calls = callsOf(name);
        EXPECT_EQ(calls.size(), 1u) << name;
        return calls.size() == 1 ? calls[0].arguments : std::vector<std::string>{};
    }
    std::vector<std::string> violations() const { return standIn.violations(); }
    bool passedOn(UINT message) const {
        for (const SeenMessage& seen : seenMessages()) {
            if (seen.message == message) return true;
        }
        return false;
    }
    POINT toScreen(HWND window, int x, int y) const {
        POINT point{x, y};
        ::ClientToScreen(window, &point);
        return point;
    }

    StandInEngine& standIn = hostStandIn();
    const engine::EngineApi& api = standIn.api();
    const StandInControls& control = standIn.control();
    WebViewHost host_;
    HWND parent_ = nullptr;
    HWND window_ = nullptr;
};

}  // namespace zorv::testing_support
