#include "app/desktop/panel_controller.h"

#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "app/config/command_id.h"
#include "app/config/fixed_texts.h"
#include "app/config/message_box.h"
#include "app/desktop/desktop_context.h"
#include "app/desktop/desktop_geometry.h"
#include "app/desktop/desktop_parts.h"
#include "app/desktop/desktop_triggers.h"
#include "foundation/system/c_boundary.h"
#include "foundation/system/unique_handle.h"
#include "uikit/windows/ui_application.h"
#include "uikit/windows/ui_picture_box.h"
#include "uikit/windows/ui_window.h"

namespace zorv {
namespace {

constexpr COLORREF kColourKey = RGB(255, 0, 255);
constexpr COLORREF kPictureGround = RGB(255, 255, 255);
constexpr DWORD kTickPeriodMs = 100;
constexpr int kSlideStepDelayMs = 2;
constexpr int kShowHide = static_cast<int>(CommandId::ShowHide);

// Holds a claim flag for one scope (a slide, a tick); a second claimant finds it held.
class ScopedClaim {
public:
    explicit ScopedClaim(std::atomic<bool>& flag) : flag_(flag), held_(!flag.exchange(true)) {}
    ScopedClaim(const ScopedClaim&) = delete;
    ScopedClaim& operator=(const ScopedClaim&) = delete;
    ~ScopedClaim() {
        if (held_) flag_.store(false);
    }
    bool held() const { return held_; }

private:
    std::atomic<bool>& flag_;
    bool held_;
};

// The edge window and its boxes of the context; user-interface thread only.
struct EdgeWindowSet {
    UiWindow& window;
    UiPictureBox& clip;
    UiPictureBox& snapshot;
};
EdgeWindowSet edgeWindowsOf(const DesktopContext& context) {
    return {*context.edgeWindow, *context.edgeClip, *context.edgeSnapshot};
}

void makeLayeredColorKey(HWND window, COLORREF colour) {
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, ::GetWindowLongPtrW(window, GWL_EXSTYLE) | WS_EX_LAYERED);
    ::SetLayeredWindowAttributes(window, colour, 255, LWA_COLORKEY);
}

// The edge window and its boxes over the panel, the window above every other one; it
// never takes the activation from where it is.
void placeEdgeWindows(const EdgeWindowSet& set, const RECT& panel) {
    const EdgeLayout layout = edgeLayout(panel);
    ::SetWindowPos(set.window.handle(), HWND_TOPMOST, layout.windowPosition.x, layout.windowPosition.y,
                   layout.windowSize.cx, layout.windowSize.cy, SWP_NOACTIVATE);
    set.clip.move(0, 0, layout.clipSize.cx, layout.clipSize.cy);
    set.snapshot.move(layout.snapshotPosition.x, layout.snapshotPosition.y, layout.snapshotSize.cx,
                      layout.snapshotSize.cy);
}

// Waits the delay on a waitable timer while the thread's messages are dispatched; why it
// ended (Quit: the program is ending, and its loop has the quit again).
WaitEnd delayDispatching(int amount, int unit) {
    const long long milliseconds = delayMilliseconds(amount, unit);
    UniqueKernelHandle timer(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
    if (!timer) return WaitEnd::Failed;
    LARGE_INTEGER due{};
    due.QuadPart = -(milliseconds * 10000);
    ::SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE);
    return UiApplication::runNestedLoop(timer.get(), INFINITE);
}

void runSlide(PanelController& controller, const EdgeWindowSet& set, const std::vector<POINT>& path) {
    controller.slidePath.clear();
    for (const POINT& step : path) {
        if (!set.clip.isWindow()) break;
        set.clip.move(step.x, step.y);
        controller.slidePath.push_back(step);
        // An exit asked for meanwhile ends the slide here; the panel still ends as the
        // slide was to leave it, and the quit reaches the program's loop.
        if (delayDispatching(kSlideStepDelayMs, 0) == WaitEnd::Quit) break;
    }
}

RECT windowRectOf(HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

bool cursorPosition(const DesktopContext& context, POINT& point) { return context.cursorPosition(&point) != FALSE; }

// Claims the tick of one timer: false when the previous tick still runs, or the exit's
// stop has come (checked once the claim is held, so no tick starts after the stop).
bool claimTick(const DesktopContext& context, const ScopedClaim& run) {
    const HANDLE stop = context.controller->tickStop.get();
    return run.held() && (stop == nullptr || ::WaitForSingleObject(stop, 0) == WAIT_TIMEOUT);
}

// Waits the delay on the tick's own thread, on the ticks' stop event; true when the
// cursor has not moved meanwhile, false when the exit stopped the wait.
bool cursorRests(const DesktopContext& context, POINT before, int delayMs) {
    if (delayMs < 1) return true;
    const HANDLE stop = context.controller->tickStop.get();
    if (stop == nullptr) {
        ::Sleep(static_cast<DWORD>(delayMs));
    } else if (::WaitForSingleObject(stop, static_cast<DWORD>(delayMs)) != WAIT_TIMEOUT) {
        return false;
    }
    POINT after{};
    return cursorPosition(context, after) && after.x == before.x && after.y == before.y;
}

void reportTimerFailure(DesktopContext& context, const UniqueTimer& timer) {
    if (!timer) showMessage(*context.calls, *context.state, kTimerFailureText);
}

// Deletes a tick's timer without waiting for a tick of it that runs (it may wait its
// delay); the exit's stop waits for that tick through the deletion's completion event.
void deleteTickTimer(DesktopContext& context, UniqueTimer& timer) {
    std::vector<UniqueKernelHandle>& pending = context.controller->deletedTickTimers;
    std::erase_if(pending, [](const UniqueKernelHandle& done) {
        return ::WaitForSingleObject(done.get(), 0) == WAIT_OBJECT_0;
    });
    UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!done) {
        context.timers->deleteTimer(timer, TimerDeletion::noWait());
    } else if (context.timers->deleteTimer(timer, TimerDeletion::cancel(done.get()))) {
        pending.push_back(std::move(done));
    }
}

// Makes the 100 ms timer of the routine again; the stop routine that the exit runs is
// added once.
template <auto Routine>
void restartTickTimer(DesktopContext& context, UniqueTimer& timer) {
    PanelController& controller = *context.controller;
    controller.tickQueue = context.timers;
    if (timer) deleteTickTimer(context, timer);
    timer = context.timers->createTimer<Routine>(&context, 0, kTickPeriodMs);
    reportTimerFailure(context, timer);
    if (timer && !controller.tickStopAdded && context.runningWork != nullptr) {
        context.runningWork->add([&controller] { stopTickTimers(controller); });
        controller.tickStopAdded = true;
    }
}

}  // namespace

PanelController::PanelController() : tickStop(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}

bool edgeSliding(LauncherGlobals& globals) {
    const DesktopContext* context = desktopContext(globals);
    return context != nullptr && context->controller->sliding.load();
}

RECT monitorRectOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcMonitor;
}

bool isPanelDocked(HWND panel) {
    return panel != nullptr && dockedSide(windowRectOf(panel), monitorRectOf(panel)) != EdgeSide::None;
}

bool isPanelDocked(LauncherGlobals& globals) { return isPanelDocked(globals.appState->mainWindowHandle); }

bool pumpingDelay(int amount, int unit) {
    // A quit ends the wait early: the program is ending, and its loop has the quit again.
    delayDispatching(amount, unit);
    return true;
}

void createEdgeHideWindow(DesktopContext& context) {
    PanelController& controller = *context.controller;
    if (controller.edgeWindowMade) return;
    controller.edgeWindowMade = true;
    const EdgeWindowSet set = edgeWindowsOf(context);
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
    if (context.runningWork != nullptr) context.runningWork->add([&context] { destroyEdgeHideWindow(context); });
}

void destroyEdgeHideWindow(DesktopContext& context) {
    UiWindow& window = *context.edgeWindow;
    if (window.isWindow()) ::DestroyWindow(window.handle());
}

HWND edgeHideWindowHandle(const DesktopContext& context) {
    return context.edgeWindow->isWindow() ? context.edgeWindow->handle() : nullptr;
}

void slideHideToEdge(DesktopContext& context) {
    PanelController& controller = *context.controller;
    const ScopedClaim claim(controller.sliding);
    if (!claim.held()) return;
    const HWND panel = context.panelWindow();
    if (!::IsWindow(panel) || !::IsWindowVisible(panel)) return;
    const RECT rect = windowRectOf(panel);
    const EdgeSide side = dockedSide(rect, monitorRectOf(panel));
    if (context.settings->edgeHideAnimate != 1 || side == EdgeSide::None || !controller.edgeWindowMade) {
        context.panel->runCommand(kShowHide, 0);
        return;
    }
    const EdgeWindowSet set = edgeWindowsOf(context);
    placeEdgeWindows(set, rect);
    const Bytes picture = context.panel->capturePage();
    set.snapshot.backgroundImageBytes(ByteView(picture));
    ::ShowWindow(set.window.handle(), SW_SHOWNOACTIVATE);
    context.panel->runCommand(kShowHide, 0);
    runSlide(controller, set, slideOutPath(side, rect.right - rect.left, rect.bottom - rect.top));
    ::ShowWindow(set.window.handle(), SW_HIDE);
}

void slideHideToEdge(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { slideHideToEdge(context); });
}

void slideShowFromEdge(DesktopContext& context) {
    PanelController& controller = *context.controller;
    const ScopedClaim claim(controller.sliding);
    if (!claim.held()) return;
    const HWND panel = context.panelWindow();
    if (!::IsWindow(panel) || ::IsWindowVisible(panel)) return;
    const bool animate = context.settings->edgeHideAnimate == 1 && controller.edgeWindowMade;
    const EdgeWindowSet set = edgeWindowsOf(context);
    const RECT rect = windowRectOf(panel);
    const EdgeSide side = dockedSide(rect, monitorRectOf(panel));
    if (animate && side != EdgeSide::None && set.snapshot.backgroundImage().handle() != nullptr) {
        const int width = rect.right - rect.left;
        const int height = rect.bottom - rect.top;
        placeEdgeWindows(set, rect);
        const POINT start = slideInStart(side, width, height);
        set.clip.move(start.x, start.y);
        ::ShowWindow(set.window.handle(), SW_SHOWNOACTIVATE);
        runSlide(controller, set, slideInPath(side, width, height));
    }
    context.panel->runCommand(kShowHide, 1);
    if (animate) {
        set.window.invalidate();
        ::ShowWindow(set.window.handle(), SW_HIDE);
    }
}

void updateEdgeHideTimer(DesktopContext& context) {
    restartTickTimer<&onEdgeHideTick>(context, context.controller->edgeRevealTimer);
}

void applyEdgeHiding(DesktopContext& context) {
    if (context.settings->edgeHide != 1) return;
    createEdgeHideWindow(context);
    updateEdgeHideTimer(context);
    if (isPanelDocked(context.panelWindow())) slideHideToEdge(context);
}

void applyEdgeHiding(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { applyEdgeHiding(context); });
}

void updateHotCornerTimer(DesktopContext& context) {
    UniqueTimer& timer = context.controller->hotCornerTimer;
    if (context.settings->deskCornerShow == 1) {
        restartTickTimer<&onHotCornerTick>(context, timer);
    } else if (timer) {
        deleteTickTimer(context, timer);
    }
}

void updateHotCornerTimer(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { updateHotCornerTimer(context); });
}

void stopTickTimers(PanelController& controller) {
    if (controller.tickStop) ::SetEvent(controller.tickStop.get());
    const TimerQueue* queue = controller.tickQueue;
    if (queue == nullptr) return;
    if (controller.hotCornerTimer) queue->deleteTimer(controller.hotCornerTimer, TimerDeletion::wait());
    if (controller.edgeRevealTimer) queue->deleteTimer(controller.edgeRevealTimer, TimerDeletion::wait());
    for (const UniqueKernelHandle& done : controller.deletedTickTimers) ::WaitForSingleObject(done.get(), INFINITE);
    controller.deletedTickTimers.clear();
}

void onHotCornerTick(DesktopContext* context, bool) {
    if (context == nullptr || context->state->panelVisible != 0) return;
    const ScopedClaim run(context->controller->hotCornerTickRunning);
    if (!claimTick(*context, run)) return;
    const HWND panel = context->panelWindow();
    POINT cursor{};
    if (!::IsWindow(panel) || !cursorPosition(*context, cursor)) return;
    if (!inPanelHotCorner(cursor, windowRectOf(panel), monitorRectOf(panel))) return;
    if (!cursorRests(*context, cursor, context->settings->cornerShowDelay)) return;
    context->controller->cornerShow.post(panel);
}

void onEdgeHideTick(DesktopContext* context, bool) {
    if (context == nullptr || context->settings->edgeHide != 1) return;
    if (context->settings->fullScreenMode == 1 && isFullScreenAppInFront(*context)) return;
    const ScopedClaim run(context->controller->edgeRevealTickRunning);
    if (!claimTick(*context, run)) return;
    const HWND panel = context->panelWindow();
    POINT cursor{};
    if (!::IsWindow(panel) || !cursorPosition(*context, cursor)) return;
    if (!inEdgeRevealBand(cursor, windowRectOf(panel), monitorRectOf(panel))) return;
    if (!cursorRests(*context, cursor, context->settings->edgeShowDelay)) return;
    context->controller->edgeReveal.post(panel);
}

void hidePanel(DesktopContext& context) { context.panel->runCommand(kShowHide, 0); }

void hidePanel(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) { hidePanel(context); });
}

void exitApplication(LauncherGlobals& globals) {
    withDesktop(globals, [](DesktopContext& context) {
        context.panel->saveBeforeExit();
        updateTrayIcon(context, NIM_DELETE);
    });
    // The message loop ends, and the start-up's exit then stops the running work and
    // destroys the globals in their order, with exit code 0.
    ::PostQuitMessage(0);
}

}  // namespace zorv
