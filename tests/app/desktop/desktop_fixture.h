// Each test of the desktop parts has a world of its own: a scratch program folder, the
// launcher's system-call stand-in, the state and settings, a popup window of the
// test's own as the panel (its procedure hands the desktop's messages to
// handleDesktopMessage, as the panel's does), a port that records what was asked of
// the panel, tray calls that record every record handed to the shell, the edge
// window's kit objects, the two parts' state, and a RunningWork that stops whatever the
// test started (the hook thread, the ticks, the edge window) before the world goes.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "app/config/running_work.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "app/desktop/panel_controller.h"
#include "tests/app/support/recording_tray.h"
#include "tests/support/gdiplus_session.h"
#include "tests/support/launcher_system.h"
#include "tests/uikit/windows/kit_fixture.h"
#include "tests/support/scratch_folder.h"
#include "uikit/core/window_registry.h"
#include "uikit/windows/ui_picture_box.h"
#include "uikit/windows/ui_window.h"

namespace zorv::testing_support {

// One call of the panel port.
struct PanelCall {
    int command = 0;
    std::optional<int> flag;
    bool topmost = false;  // a setTopmost call (command 0)
    DWORD thread = 0;
};

// Stands for the panel: ShowHide shows (without activating) or hides the test's
// window as the real command would, and keeps panelVisible as the panel's handlers do.
class RecordingPanel final : public PanelPort {
public:
    explicit RecordingPanel(AppState& state) : state_(&state) {}

    void runCommand(int command, std::optional<int> flag) override {
        record({command, flag, false, ::GetCurrentThreadId()});
        const HWND panel = state_->mainWindowHandle;
        if (command != 1001 || panel == nullptr) return;
        const bool show = flag ? *flag == 1 : !::IsWindowVisible(panel);
        ::ShowWindow(panel, show ? SW_SHOWNOACTIVATE : SW_HIDE);
        state_->panelVisible = show ? 1 : 0;
        if (onCommand) onCommand();
    }
    void setTopmost(HWND, bool on) override { record({0, on ? 1 : 0, true, ::GetCurrentThreadId()}); }
    Bytes capturePage() override { return page; }
    void saveBeforeExit() override {}

    std::vector<PanelCall> calls() {
        std::lock_guard guard(lock_);
        return calls_;
    }
    void clear() {
        std::lock_guard guard(lock_);
        calls_.clear();
    }

    Bytes page;
    std::function<void()> onCommand;

private:
    void record(const PanelCall& call) {
        std::lock_guard guard(lock_);
        calls_.push_back(call);
    }
    AppState* state_;
    std::mutex lock_;
    std::vector<PanelCall> calls_;
};

// A 32-bit top-down BMP file of the size, one colour: what the page picture looks like.
inline Bytes bitmapFile(int width, int height, std::uint32_t colour = 0xFF3366CC) {
    const std::uint32_t pixels = static_cast<std::uint32_t>(width * height * 4);
    Bytes file(54 + pixels, 0);
    auto put32 = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, static_cast<std::uint32_t>(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(width));
    put32(22, static_cast<std::uint32_t>(-height));
    file[26] = 1;
    file[28] = 32;
    for (std::uint32_t at = 54; at < file.size(); at += 4) put32(at, colour);
    return file;
}

// The cursor that the ticks read: tests side by side move the real one.
inline std::atomic<LONG>& testCursorX() {
    static std::atomic<LONG> x{500};
    return x;
}
inline std::atomic<LONG>& testCursorY() {
    static std::atomic<LONG> y{500};
    return y;
}
// How often the ticks have read the cursor.
inline std::atomic<int>& testCursorReads() {
    static std::atomic<int> reads{0};
    return reads;
}
// Set: the cursor moves one pixel down right after its next read (a person moving the
// mouse while a tick waits its delay).
inline std::atomic<bool>& testCursorMovesAfterARead() {
    static std::atomic<bool> moves{false};
    return moves;
}
inline BOOL WINAPI testCursorPosition(LPPOINT point) {
    point->x = testCursorX();
    point->y = testCursorY();
    ++testCursorReads();
    if (testCursorMovesAfterARead().exchange(false)) ++testCursorY();
    return TRUE;
}
inline void moveTestCursor(LONG x, LONG y) {
    testCursorX() = x;
    testCursorY() = y;
}

// Ticks of a 100 ms timer-queue timer of the test's own: waiting for some of them is
// waiting as long as the launcher's 100 ms ticks need to come that often.
inline std::atomic<int>& referenceTicks() {
    static std::atomic<int> ticks{0};
    return ticks;
}
inline void countReferenceTick(void*, bool) { ++referenceTicks(); }
inline bool waitForReferenceTicks(const TimerQueue& queue, int count) {
    const int start = referenceTicks();
    UniqueTimer timer = queue.createTimer<&countReferenceTick>(nullptr, 100, 100);
    if (!timer) return false;
    bool done = false;
    for (int i = 0; i < 500 && !done; ++i) {
        done = referenceTicks() - start >= count;
        if (!done) ::Sleep(10);
    }
    queue.deleteTimer(timer, TimerDeletion::wait());
    return done;
}

struct DesktopWorld {
    DesktopWorld() : system(scratch), panel(state) {
        state.productName = "Zorv";
        state.appDir = system.appDir();
        context.calls = &system;
        context.state = &state;
        context.settings = &settings;
        context.panel = &panel;
        context.tray = &kRecordingTray;
        context.timers = &timers;
        context.runningWork = &work;
        context.cursorPosition = &testCursorPosition;
        context.triggers = &triggers;
        context.controller = &controller;
        context.edgeWindow = &edgeWindow;
        context.edgeClip = &edgeClip;
        context.edgeSnapshot = &edgeSnapshot;
    }
    // What the test started stops before anything it uses goes.
    ~DesktopWorld() { work.stopAll(); }
    DesktopWorld(const DesktopWorld&) = delete;
    DesktopWorld& operator=(const DesktopWorld&) = delete;

    ScratchFolder scratch{L"zorv-desktop"};
    LauncherSystem system;
    AppState state;
    SettingsRecord settings;
    RecordingPanel panel;
    TimerQueue timers;
    UiPictureBox edgeSnapshot;
    UiWindow edgeWindow;
    UiPictureBox edgeClip;
    DesktopTriggers triggers;
    PanelController controller;
    RunningWork work;
    DesktopContext context;
};

inline LRESULT CALLBACK plainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The context whose panel the window is (its GWLP_USERDATA); null for another window.
inline DesktopContext* panelContextOf(HWND window) {
    return reinterpret_cast<DesktopContext*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}
inline void makePanelOf(HWND window, DesktopContext& context) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&context));
    context.state->mainWindowHandle = window;
}

// The procedure of a test's panel: the trim timer runs by its id and what the desktop
// parts left on it goes to handleDesktopMessage, as the launcher's panel procedure
// hands them.
inline LRESULT CALLBACK panelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (DesktopContext* context = panelContextOf(window)) {
        if (message == WM_TIMER && wParam == kMemoryTrimTimerId) {
            onMemoryTrimTimer(*context);
            return 0;
        }
        if (handleDesktopMessage(*context, message, wParam, lParam)) return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

// The hand-over's message waiting in this thread's queue for the panel, taken off it as
// the panel's handler takes it, without its work; false when none waits.
inline bool takeHandOver(HWND panel, PanelHandOver& handOver) {
    MSG waiting{};
    const UINT message = handOver.message();
    if (!::PeekMessageW(&waiting, panel, message, message, PM_REMOVE)) return false;
    return handOver.take(waiting.message);
}

// Whether any window timer of the launcher's range of ids is set on the window
// (KillTimer answers whether it was); it is gone afterwards.
inline bool anyTimerOn(HWND window) {
    bool found = false;
    for (UINT_PTR id = 1; id <= 1000; ++id) found = ::KillTimer(window, id) != FALSE || found;
    return found;
}

// A hidden popup of a class of the test's own, destroyed with the object.
class TestWindow {
public:
    TestWindow(RECT rect, WNDPROC procedure = &panelWindowProc, const wchar_t* className = L"ZorvDesktopTestPanel") {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, className, L"panel", WS_POPUP, rect.left, rect.top,
                                    rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;
    ~TestWindow() { ::DestroyWindow(window_); }
    HWND handle() const { return window_; }
    void show() { ::ShowWindow(window_, SW_SHOWNOACTIVATE); }

private:
    HWND window_;
};

// The tests of a run share one desktop, so a window another test shows can land over a panel here.
// Panels whose "covered" check a test relies on sit far outside the screen, each test at a place of
// its own (its slot), where only its own windows are.
inline RECT apartFromOtherTests(RECT rect, int slot) {
    ::OffsetRect(&rect, -2000 - 2000 * slot, -6000);
    return rect;
}

// Each test starts with default settings, no recorded calls and its own panel window.
class DesktopTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        createWindowRegistry();
        setModuleInstance(::GetModuleHandleW(nullptr));
    }
    void SetUp() override {
        world_.settings.mouseHotKey = 519;
        world_.settings.winName = "Zorv";
        trayNotices().clear();
        testCursorMovesAfterARead() = false;
    }
    void TearDown() override {
        // The hook thread, the ticks and the edge window stop while the panel still exists.
        world_.work.stopAll();
        pumpMessages();
    }
    // Makes a panel window at the rectangle, hidden or shown, as the context's panel.
    HWND makePanel(RECT rect, bool shown) {
        panel_.emplace(rect);
        if (shown) panel_->show();
        makePanelOf(panel_->handle(), context_);
        world_.state.panelVisible = shown ? 1 : 0;
        return panel_->handle();
    }
    std::vector<PanelCall> commands() {
        std::vector<PanelCall> result;
        for (const PanelCall& call : world_.panel.calls()) {
            if (!call.topmost) result.push_back(call);
        }
        return result;
    }

    DesktopWorld world_;
    DesktopContext& context_ = world_.context;
    DesktopTriggers& triggers_ = world_.triggers;
    PanelController& controller_ = world_.controller;
    std::optional<TestWindow> panel_;
};

}  // namespace zorv::testing_support
