#include "app/desktop/panel_controller.h"

#include <atomic>
#include <optional>

#include "app/config/command_id.h"
#include "app/config/fixed_texts.h"
#include "app/config/message_box.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_geometry.h"
#include "app/desktop/desktop_triggers.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "uikit/windows/ui_picture_box.h"
#include "uikit/windows/ui_window.h"

namespace zorv {

SharedWord edgeAnimating = 0;

namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr COLORREF kPictureGround = RGB(255, 255, 255);
constexpr DWORD kTickPeriodMs = 100;
constexpr int kSlideStepDelayMs = 2;
constexpr int kShowHide = static_cast<int>(CommandId::ShowHide);

// The context of the one-shot window timers that the ticks post (set on the
// user-interface thread when the ticks' timers are made, read there by the routines).
std::atomic<DesktopContext*> tickContext{nullptr};

// Claimed by the slide that runs; a second slide, started from a message that the
// first dispatches while it waits between its steps, finds it taken and returns.
std::atomic<bool> slideClaimed{false};

// The edge window and its boxes; user-interface thread only.
struct EdgeWindowSet {
    UiWindow window;
    UiPictureBox clip;
    UiPictureBox snapshot;
};
std::optional<EdgeWindowSet> edgeWindows;
std::vector<POINT> slidePath;

// The timer-queue timers, deleted without waiting on the user-interface thread, and
// with a wait by the exit's RunningWork (never from inside their own routine).
UniqueTimer hotCornerTimer;
UniqueTimer edgeRevealTimer;
const TimerQueue* tickQueue = nullptr;
bool tickStopAdded = false;

// Holds the slide claim and the flag the panel's handlers read, for one slide.
class SlideClaim {
public:
    SlideClaim() : held_(!slideClaimed.exchange(true)) {
        if (held_) edgeAnimating = 1;
    }
    SlideClaim(const SlideClaim&) = delete;
    SlideClaim& operator=(const SlideClaim&) = delete;
    ~SlideClaim() {
        if (held_) {
            edgeAnimating = 0;
            slideClaimed.store(false);
        }
    }
    bool held() const { return held_; }

private:
    bool held_;
};

void makeLayeredColorKey(HWND window, COLORREF colour) {
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(window, colour, 255, LWA_COLORKEY);
}

// The edge window and its boxes over the panel, the window above every other one; it
// never takes the activation from where it is.
void placeEdgeWindows(EdgeWindowSet& set, const RECT& panel) {
    const EdgeLayout layout = edgeLayout(panel);
    ::SetWindowPos(set.window.handle(), HWND_TOPMOST, layout.windowPosition.x, layout.windowPosition.y,
                   layout.windowSize.cx, layout.windowSize.cy, SWP_NOACTIVATE);
    set.clip.move(0, 0, layout.clipSize.cx, layout.clipSize.cy);
    set.snapshot.move(layout.snapshotPosition.x, layout.snapshotPosition.y, layout.snapshotSize.cx,
                      layout.snapshotSize.cy);
}

void runSlide(EdgeWindowSet& set, const std::vector<POINT>& path) {
    slidePath.clear();
    for (const POINT& step : path) {
        if (!set.clip.isWindow()) break;
        set.clip.move(step.x, step.y);
        slidePath.push_back(step);
        pumpingDelay(kSlideStepDelayMs);
    }
}

RECT windowRectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

bool cursorPosition(const DesktopContext& context, POINT& point) { return context.cursorPosition(&point) != FALSE; }

// Waits the delay on the tick's own thread; true when the cursor has not moved meanwhile.
bool cursorRests(const DesktopContext& context, POINT before, int delayMs) {
    if (delayMs < 1) return true;
    pumpingDelay(delayMs);
    POINT after{};
    return cursorPosition(context, after) && after.x == before.x && after.y == before.y;
}

void CALLBACK onHotCornerShow(HWND window, UINT, UINT_PTR id, DWORD) noexcept {
    guardedCall([&] {
        ::KillTimer(window, id);
        if (DesktopContext* context = tickContext.load()) togglePanel(*context, true);
    });
}

void CALLBACK onEdgeReveal(HWND window, UINT, UINT_PTR id, DWORD) noexcept {
    guardedCall([&] {
        ::KillTimer(window, id);
        if (DesktopContext* context = tickContext.load()) slideShowFromEdge(*context);
    });
}

void reportTimerFailure(DesktopContext& context, const UniqueTimer& timer) {
    if (!timer) showMessage(*context.calls, *context.state, kTimerFailureText);
}

// Makes the 100 ms timer of the routine again; the stop routine that the exit runs is
// added once.
template <auto Routine>
void restartTickTimer(DesktopContext& context, UniqueTimer& timer) {
    tickContext.store(&context);
    tickQueue = context.timers;
    if (timer) context.timers->deleteTimer(timer, TimerDeletion::noWait());
    timer = context.timers->createTimer<Routine>(&context, 0, kTickPeriodMs);
    reportTimerFailure(context, timer);
    if (timer && !tickStopAdded && context.runningWork != nullptr) {
        context.runningWork->add([] { stopTickTimers(); });
        tickStopAdded = true;
    }
}

}  // namespace

RECT monitorRectOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

bool isPanelDocked(HWND panel) {
    return panel != nullptr && dockedSide(windowRectOf(panel), monitorRectOf(panel)) != EdgeSide::None;
}

bool isPanelDocked(LauncherGlobals& globals) { return isPanelDocked(launcherContext(globals).panelWindow()); }

bool pumpingDelay(int amount, int unit) {
    const long long milliseconds = delayMilliseconds(amount, unit);
    UniqueKernelHandle timer(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
    if (!timer) return true;
    LARGE_INTEGER due{};
    due.QuadPart = -(milliseconds * 10000);
    ::SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE);
    HANDLE handles[] = {timer.get()};
    std::optional<WPARAM> quit;
    // MWMO_INPUTAVAILABLE: messages that were already waiting wake the wait too.
    while (::MsgWaitForMultipleObjectsEx(1, handles, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // The loop that asked to end still gets its WM_QUIT, once the wait is over.
            if (message.message == WM_QUIT) {
                quit = message.wParam;
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    if (quit) ::PostQuitMessage(static_cast<int>(*quit));
    return true;
}

void createEdgeHideWindow(DesktopContext& context) {
    if (edgeWindows) return;
    EdgeWindowSet& set = edgeWindows.emplace();
    const std::wstring name = textToWide(context.state->productName + "EdgeHide");
    set.window.create({.title = name,
                       .size = IntPair{100, 100},
                       .style = static_cast<DWORD>(WS_POPUP),
                       .exStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST,
                       .noTaskbarButton = true,
                       .className = name});
    // Everything magenta in the edge window is transparent: only the picture shows.
    set.window.backColor(kColourKey);
    makeLayeredColorKey(set.window.handle(), kColourKey);
    set.clip.create(set.window);
    set.snapshot.create(set.clip);
    set.snapshot.imageDisplayMode(1);
    set.snapshot.backColor(kPictureGround);
    if (context.runningWork != nullptr) context.runningWork->add([] { destroyEdgeHideWindow(); });
}

void destroyEdgeHideWindow() {
    if (!edgeWindows) return;
    if (edgeWindows->window.isWindow()) ::DestroyWindow(edgeWindows->window.handle());
    edgeWindows.reset();
}

HWND edgeHideWindowHandle() { return edgeWindows ? edgeWindows->window.handle() : nullptr; }

const std::vector<POINT>& lastSlidePath() { return slidePath; }

void slideHideToEdge(DesktopContext& context) {
    const SlideClaim claim;
    if (!claim.held()) return;
    const HWND panel = context.panelWindow();
    if (!::IsWindow(panel) || !::IsWindowVisible(panel)) return;
    const RECT rect = windowRectOf(panel);
    const EdgeSide side = dockedSide(rect, monitorRectOf(panel));
    if (context.settings->edgeHideAnimate != 1 || side == EdgeSide::None || !edgeWindows) {
        context.panel->runCommand(kShowHide, 0);
        return;
    }
    EdgeWindowSet& set = *edgeWindows;
    placeEdgeWindows(set, rect);
    const Bytes picture = context.panel->capturePage();
    set.snapshot.backgroundImageBytes(ByteView(picture));
    ::ShowWindow(set.window.handle(), SW_SHOWNOACTIVATE);
    context.panel->runCommand(kShowHide, 0);
    runSlide(set, slideOutPath(side, rect.right - rect.left, rect.bottom - rect.top));
    ::ShowWindow(set.window.handle(), SW_HIDE);
}

void slideHideToEdge(LauncherGlobals& globals) { slideHideToEdge(launcherContext(globals)); }

void slideShowFromEdge(DesktopContext& context) {
    const SlideClaim claim;
    if (!claim.held()) return;
    const HWND panel = context.panelWindow();
    if (!::IsWindow(panel) || ::IsWindowVisible(panel)) return;
    const bool animate = context.settings->edgeHideAnimate == 1 && edgeWindows;
    const RECT rect = windowRectOf(panel);
    const EdgeSide side = dockedSide(rect, monitorRectOf(panel));
    if (animate && side != EdgeSide::None && edgeWindows->snapshot.backgroundImage().handle() != nullptr) {
        EdgeWindowSet& set = *edgeWindows;
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        placeEdgeWindows(set, rect);
        const POINT start = slideInStart(side, width, height);
        set.clip.move(start.x, start.y);
        ::ShowWindow(set.window.handle(), SW_SHOWNOACTIVATE);
        runSlide(set, slideInPath(side, width, height));
    }
    context.panel->runCommand(kShowHide, 1);
    if (animate) {
        edgeWindows->window.invalidate();
        ::ShowWindow(edgeWindows->window.handle(), SW_HIDE);
    }
}

void updateEdgeHideTimer(DesktopContext& context) {
    restartTickTimer<&onEdgeHideTick>(context, edgeRevealTimer);
}

void applyEdgeHiding(DesktopContext& context) {
    if (context.settings->edgeHide != 1) return;
    createEdgeHideWindow(context);
    updateEdgeHideTimer(context);
    if (isPanelDocked(context.panelWindow())) slideHideToEdge(context);
}

void applyEdgeHiding(LauncherGlobals& globals) { applyEdgeHiding(launcherContext(globals)); }

void updateHotCornerTimer(DesktopContext& context) {
    if (context.settings->deskCornerShow == 1) {
        restartTickTimer<&onHotCornerTick>(context, hotCornerTimer);
    } else if (hotCornerTimer) {
        context.timers->deleteTimer(hotCornerTimer, TimerDeletion::noWait());
    }
}

void updateHotCornerTimer(LauncherGlobals& globals) { updateHotCornerTimer(launcherContext(globals)); }

void stopTickTimers() {
    if (tickQueue == nullptr) return;
    if (hotCornerTimer) tickQueue->deleteTimer(hotCornerTimer, TimerDeletion::wait());
    if (edgeRevealTimer) tickQueue->deleteTimer(edgeRevealTimer, TimerDeletion::wait());
}

bool hotCornerTimerRunning() { return static_cast<bool>(hotCornerTimer); }
bool edgeRevealTimerRunning() { return static_cast<bool>(edgeRevealTimer); }

void onHotCornerTick(DesktopContext* context, bool) {
    if (context == nullptr || context->state->panelVisible != 0) return;
    const HWND panel = context->panelWindow();
    POINT cursor{};
    if (!::IsWindow(panel) || !cursorPosition(*context, cursor)) return;
    if (!inPanelHotCorner(cursor, windowRectOf(panel), monitorRectOf(panel))) return;
    if (!cursorRests(*context, cursor, context->settings->cornerShowDelay)) return;
    ::SetTimer(panel, kHotCornerShowTimerId, 1, &onHotCornerShow);
}

void onEdgeHideTick(DesktopContext* context, bool) {
    if (context == nullptr || context->settings->edgeHide != 1) return;
    if (context->settings->fullScreenMode == 1 && isFullScreenAppInFront()) return;
    const HWND panel = context->panelWindow();
    POINT cursor{};
    if (!::IsWindow(panel) || !cursorPosition(*context, cursor)) return;
    if (!inEdgeRevealBand(cursor, windowRectOf(panel), monitorRectOf(panel))) return;
    if (!cursorRests(*context, cursor, context->settings->edgeShowDelay)) return;
    ::SetTimer(panel, kEdgeRevealTimerId, 1, &onEdgeReveal);
}

void hidePanel(DesktopContext& context) { context.panel->runCommand(kShowHide, 0); }

void hidePanel(LauncherGlobals& globals) { hidePanel(launcherContext(globals)); }

void exitApplication(LauncherGlobals& globals) {
    DesktopContext& context = launcherContext(globals);
    context.panel->saveBeforeExit();
    updateTrayIcon(context, NIM_DELETE);
    // The message loop ends, and the start-up's exit then stops the running work and
    // destroys the globals in their order, with exit code 0.
    ::PostQuitMessage(0);
}

}  // namespace zorv
