/*
 * Puts an engine web view into an existing window. createView() creates the view, subclasses the
 * window so hostWindowProc finds the object through a window property, and binds the courier.
 * handleHostMessage() turns size, paint, key, mouse, focus, IME and hit-test messages into engine
 * calls and forwards unhandled messages to the procedure that was there before. onPaintUpdated is
 * the engine's paint callback: for an ordinary window it invalidates the changed rectangle so
 * WM_PAINT copies the view's DC; for a layered window it pushes the bitmap with
 * UpdateLayeredWindow. destroyView() runs on WM_DESTROY or destruction and unhooks the procedure,
 * or leaves it in the chain behind a property.
 */
#include "webview/host/web_view_host.h"

#include <windowsx.h>

#include <new>

#include "foundation/system/c_boundary.h"
#include "webview/engine/engine_startup.h"

namespace zorv {
namespace {

// Only these button and modifier bits reach the engine. For example, wParam 0x21 (MK_XBUTTON1 |
// MK_LBUTTON) gives 0x01.
constexpr unsigned kMouseFlagMask = MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON;  // 0x1F

// Used when the options give no allocator. It zero-fills the buffer to `size` and reports an
// allocation or length failure as false instead of throwing.
bool defaultCaptureAllocator(Bytes& buffer, std::size_t size) {
    try {
        buffer.assign(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

// The previous-key-state (0x4000) and extended-key (0x100) bits of the high word.
unsigned keyFlags(LPARAM lParam) {
    // The DWORD cast takes the low 32 bits of a 64-bit LPARAM. For example, a high word of 0x4148
    // gives 0x4000 | 0x100 = 0x4100.
    const unsigned high = HIWORD(static_cast<DWORD>(lParam));
    return (high & 0x4000u) | (high & 0x100u);
}

unsigned mouseFlags(WPARAM wParam) { return static_cast<unsigned>(wParam) & kMouseFlagMask; }

// The mouse flags as the keys and buttons are now: WM_CONTEXTMENU's wParam is a
// window handle, not flags.
unsigned currentMouseFlags() {
    unsigned flags = 0;
    // The high bit of GetKeyState is set while the key is down.
    const auto down = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
    if (down(VK_LBUTTON)) flags |= MK_LBUTTON;
    if (down(VK_RBUTTON)) flags |= MK_RBUTTON;
    if (down(VK_SHIFT)) flags |= MK_SHIFT;
    if (down(VK_CONTROL)) flags |= MK_CONTROL;
    if (down(VK_MBUTTON)) flags |= MK_MBUTTON;
    return flags;
}

// GET_X_LPARAM and GET_Y_LPARAM sign-extend, so negative screen coordinates survive, and so does
// the (-1,-1) that WM_CONTEXTMENU sends.
POINT pointFrom(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

bool isButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}
bool isButtonUp(UINT message) { return message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP; }

RECT rectOf(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

// Set on a host whose view went while a later procedure stood in front of the host
// procedure: putting the earlier one back would have cut that procedure out, so the
// host procedure stays in the chain and passes on to the earlier one until the window goes.
constexpr wchar_t kLeftInChainProperty[] = L"zorvHostLeftInChain";

WNDPROC currentProcedure(HWND window) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)); }

// A window has one view: its "wkeEThis" names the live object that has it, wherever the
// host procedure stands in the chain. A second host procedure would take the first
// view's messages, or, behind a procedure in front of the first, send them round without
// end; a view left in the chain behind a procedure ("zorvHostLeftInChain") has no object.
bool hostsAView(HWND window) { return ::GetPropA(window, kHostObjectProperty) != nullptr; }

// The host procedure's answer for a window without a host object.
LRESULT passOnWithoutView(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // This is the earlier procedure that destroyView() stored when the host procedure had to stay
    // in the chain.
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropW(window, kLeftInChainProperty));
    if (previous == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    // The property is removed on the window's last message, but the message is still passed on.
    if (message == WM_NCDESTROY) ::RemovePropW(window, kLeftInChainProperty);
    return ::CallWindowProcW(previous, window, message, wParam, lParam);
}

}  // namespace

// Null options fall back to programEngine() and defaultCaptureAllocator. Until bind(), the courier
// treats the constructing thread as the view's thread.
WebViewHost::WebViewHost(const WebViewHostOptions& options)
    : engine_(options.engine != nullptr ? options.engine : &programEngine()),
      allocateCapture_(options.allocateCapture != nullptr ? options.allocateCapture : &defaultCaptureAllocator),
      courier_(options.crossThreadWaitMilliseconds) {}

// The qualified call binds to this class's destroyView. With no view it only releases the
// callbacks.
WebViewHost::~WebViewHost() { WebViewHost::destroyView(); }

// ---- Life cycle ----

bool WebViewHost::createView(HWND host, bool transparent) {
    startWebEngine({}, *engine_);
    // Refuses a second view on this object, a handle that is no longer a window, or a window that
    // another object already hosts.
    if (view_ != nullptr || !::IsWindow(host) || hostsAView(host)) return false;
    // host_ is set before makePaintAdapter(), which passes it to the engine as the callback's user
    // data.
    host_ = host;
    const engine::EngineApi& engine = api();
    view_ = callEngine(engine.wkeCreateWebView);
    if (view_ == nullptr) return false;
    callEngine(engine.wkeSetHandle, view_, host);
    makePaintAdapter();
    callEngine(engine.wkeSetTransparent, view_, transparent);
    // The layered style sends onPaintUpdated down the UpdateLayeredWindow path instead of
    // invalidating.
    if (transparent) {
        ::SetWindowLongW(host, GWL_EXSTYLE, ::GetWindowLongW(host, GWL_EXSTYLE) | WS_EX_LAYERED);
    }
    // The courier's message is handled only in handleHostMessage(), so the procedure is installed
    // before the window is bound for carrying.
    subclassHost(host, this);
    courier_.bind(host);
    RECT client{};
    ::GetClientRect(host, &client);
    // The view starts at the client size; WM_SIZE keeps it in step afterwards.
    callEngine(engine.wkeResize, view_, static_cast<int>(client.right - client.left),
               static_cast<int>(client.bottom - client.top));
    return true;
}

bool WebViewHost::makePaintAdapter() {
    auto& slot = callbackThunks_[static_cast<std::size_t>(engine::CallbackKind::PaintUpdated)];
    // Any earlier adapter in this slot is released before a new one is made.
    slot.reset();
    slot = CallbackAdapter::forKind<engine::CallbackKind::PaintUpdated>(&onPaintUpdated);
    if (slot == nullptr) return false;  // no executable memory: the host gets no paint updates
    // host_ becomes the `host` argument that onPaintUpdated later casts back to an HWND.
    callEngine(api().wkeOnPaintUpdated, view_, slot->entry<engine::PaintUpdatedCallback>(),
               static_cast<void*>(host_));
    return true;
}

void WebViewHost::destroyView() {
    if (view_ != nullptr) {
        // Unbinding first releases waiting callers with false before the view goes.
        courier_.unbind();
        ::RemovePropA(host_, kHostObjectProperty);
        // The procedure can be unhooked only while it is in front. Otherwise a later procedure
        // holds a pointer to hostWindowProc, so it stays in the chain and the property tells it
        // where to pass messages.
        if (currentProcedure(host_) == &hostWindowProc) {
            ::SetWindowLongPtrW(host_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousWndProc_));
        } else {
            ::SetPropW(host_, kLeftInChainProperty, reinterpret_cast<HANDLE>(previousWndProc_));
        }
        const engine::EngineApi& engine = api();
        // The handle is detached from the view before the view is destroyed.
        callEngine(engine.wkeSetHandle, view_, static_cast<HWND>(nullptr));
        callEngine(engine.wkeDestroyWebView, view_);
        view_ = nullptr;
        host_ = nullptr;
        previousWndProc_ = nullptr;
    }
    // This runs even when there is no view, releasing the thunks that makePaintAdapter() made.
    releaseCallbacks();
}

void WebViewHost::releaseCallbacks() {
    for (auto& adapter : callbackThunks_) adapter.reset();
}

HWND WebViewHost::hostWindow() const { return viewCall<&engine::EngineApi::wkeGetHostHWND>(); }

void WebViewHost::setMaxBounds(int x, int y, int width, int height) {
    // Width and height become right and bottom: (10, 20, 800, 600) gives {10, 20, 810, 620}. A
    // zero size leaves an empty rectangle, which disables applyMaxBounds().
    maxBounds_ = rectOf(x, y, x + width, y + height);
}

void WebViewHost::setBorderHitTest(bool on) { borderHitTest_ = on; }

void WebViewHost::subclassHost(HWND host, WebViewHost* object) {
    if (hostsAView(host)) return;
    // A host procedure left in the chain is reused rather than installing a second one in front of
    // it.
    if (const HANDLE left = ::RemovePropW(host, kLeftInChainProperty)) {
        // The host procedure an earlier view left in the chain takes the view where it stands.
        ::SetPropA(host, kHostObjectProperty, static_cast<HANDLE>(object));
        object->previousWndProc_ = reinterpret_cast<WNDPROC>(left);
        return;
    }
    // This keeps hostWindowProc from being stored as its own previous procedure, which would make
    // forward() call itself.
    if (currentProcedure(host) == &hostWindowProc) return;
    const auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(host, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hostWindowProc)));
    ::SetPropA(host, kHostObjectProperty, static_cast<HANDLE>(object));
    object->previousWndProc_ = previous;
}

LRESULT CALLBACK WebViewHost::hostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return guardedCall(
        [&] {
            auto* object = static_cast<WebViewHost*>(::GetPropA(window, kHostObjectProperty));
            // No object means the view is gone while this procedure stays in the chain.
            if (object == nullptr) return passOnWithoutView(window, message, wParam, lParam);
            return object->handleHostMessage(window, message, wParam, lParam);
        },
        [&] {
            auto* object = static_cast<WebViewHost*>(::GetPropA(window, kHostObjectProperty));
            return object != nullptr ? object->forward(window, message, wParam, lParam)
                                     : passOnWithoutView(window, message, wParam, lParam);
        });
}

LRESULT WebViewHost::forward(HWND host, UINT message, WPARAM wParam, LPARAM lParam) const {
    return previousWndProc_ != nullptr ? ::CallWindowProcW(previousWndProc_, host, message, wParam, lParam)
                                       : ::DefWindowProcW(host, message, wParam, lParam);
}

// ---- The host's messages ----

LRESULT WebViewHost::handleHostMessage(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
    const engine::EngineApi& engine = api();
    // 0 when the view handled the event, else what the earlier procedure answers.
    const auto handledOr = [&](engine::BoolResult handled) {
        // Handled events answer 0; otherwise the earlier procedure's answer is returned.
        return engine::engineTrue(handled) ? 0 : forward(host, message, wParam, lParam);
    };
    // The message number is registered at run time, not a constant, so it cannot be a case label
    // and is tested before the switch.
    if (message == ViewThreadCourier::message()) {
        courier_.runPending();
        return 0;
    }
    switch (message) {
    case WM_SIZE:
        // For WM_SIZE, the low and high words of lParam are the new client width and height.
        callEngine(engine.wkeResize, view_, static_cast<int>(LOWORD(lParam)), static_cast<int>(HIWORD(lParam)));
        callEngine(engine.wkeRepaintIfNeeded, view_);
        return forward(host, message, wParam, lParam);
    case WM_ERASEBKGND:
        // A nonzero answer tells Windows the background is erased, so nothing is painted under the
        // view before WM_PAINT copies it.
        return 1;
    case WM_PAINT:
        paintHost(host);
        return 0;
    case WM_KEYDOWN:
        return handledOr(callEngine(engine.wkeFireKeyDownEvent, view_, static_cast<unsigned>(wParam),
                                    keyFlags(lParam), false));
    case WM_KEYUP:
        return handledOr(callEngine(engine.wkeFireKeyUpEvent, view_, static_cast<unsigned>(wParam),
                                    keyFlags(lParam), false));
    case WM_CHAR:
        return handledOr(callEngine(engine.wkeFireKeyPressEvent, view_, static_cast<unsigned>(wParam),
                                    keyFlags(lParam), false));
    case WM_CONTEXTMENU: {
        POINT point = pointFrom(lParam);
        // (-1,-1) marks a menu opened from the keyboard and is passed on unconverted; any other
        // point arrives in screen coordinates.
        if (point.x != -1 && point.y != -1) ::ScreenToClient(host, &point);
        return handledOr(callEngine(engine.wkeFireContextMenuEvent, view_, static_cast<int>(point.x),
                                    static_cast<int>(point.y), currentMouseFlags()));
    }
    case WM_MOUSEWHEEL: {
        POINT point = pointFrom(lParam);
        ::ScreenToClient(host, &point);
        const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
        return handledOr(callEngine(engine.wkeFireMouseWheelEvent, view_, static_cast<int>(point.x),
                                    static_cast<int>(point.y), delta, mouseFlags(wParam)));
    }
    case WM_SETFOCUS:
        callEngine(engine.wkeSetFocus, view_);
        return 0;
    case WM_KILLFOCUS:
        callEngine(engine.wkeKillFocus, view_);
        return 0;
    case WM_IME_STARTCOMPOSITION:
        placeImeWindows(host);
        return forward(host, message, wParam, lParam);
    case WM_NCHITTEST:
        return borderHitTest_ ? hitTestBorder(lParam) : forward(host, message, wParam, lParam);
    case WM_GETMINMAXINFO:
        // true means no bounds were set, so the earlier procedure answers; false means the info
        // was already filled in, and the answer is 0.
        return applyMaxBounds(reinterpret_cast<MINMAXINFO*>(lParam)) ? forward(host, message, wParam, lParam) : 0;
    case WM_DESTROY: {
        // The earlier procedure sees WM_DESTROY while the view still exists; the teardown comes
        // after.
        const LRESULT result = forward(host, message, wParam, lParam);
        destroyView();
        return result;
    }
    case WM_SETCURSOR: {
        LRESULT answer = 0;
        // Only the message number reaches the engine, with zero parameters. The engine's own
        // answer is not returned.
        return handledOr(callEngine(engine.wkeFireWindowsMessage, view_, host, static_cast<UINT>(WM_SETCURSOR),
                                    static_cast<WPARAM>(0), static_cast<LPARAM>(0), &answer));
    }
    default:
        break;
    }
    // This range covers mouse moves and every left, right and middle button message.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
        if (isButtonDown(message)) {
            // Focus lets later key messages reach the view. Capture keeps a drag's moves and its
            // button-up coming while the pointer is outside the window.
            if (::GetFocus() != host) ::SetFocus(host);
            ::SetCapture(host);
        } else if (isButtonUp(message)) {
            ::ReleaseCapture();
        }
        const POINT point = pointFrom(lParam);
        return handledOr(callEngine(engine.wkeFireMouseEvent, view_, static_cast<unsigned>(message),
                                    static_cast<int>(point.x), static_cast<int>(point.y), mouseFlags(wParam)));
    }
    return forward(host, message, wParam, lParam);
}

void WebViewHost::paintHost(HWND host) const {
    const engine::EngineApi& engine = api();
    callEngine(engine.wkeRepaintIfNeeded, view_);
    PAINTSTRUCT paint{};
    HDC target = ::BeginPaint(host, &paint);
    RECT client{};
    ::GetClientRect(host, &client);
    RECT area = client;
    const RECT& asked = paint.rcPaint;
    // An empty rcPaint repaints the whole client area; otherwise only its overlap with the client
    // area is copied.
    if (asked.left != asked.right && asked.top != asked.bottom) ::IntersectRect(&area, &asked, &client);
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (target != nullptr && width != 0 && height != 0) {
        // The source offset is relative to the client origin, so the view's DC is read at the same
        // spot it paints to.
        HDC source = callEngine(engine.wkeGetViewDC, view_);
        ::BitBlt(target, area.left, area.top, width, height, source, area.left - client.left, area.top - client.top,
                 SRCCOPY);
    }
    ::EndPaint(host, &paint);
}

void WebViewHost::placeImeWindows(HWND host) const {
    const engine::CaretRect caret = callEngine(api().wkeGetCaretRect, view_);
    // CFS_EXCLUDE keeps the candidate and composition windows off the caret rectangle, with their
    // position starting at the caret's bottom-left.
    const POINT below{caret.x, caret.y + caret.height};
    const RECT area = rectOf(caret.x, caret.y, caret.x + caret.width, caret.y + caret.height);
    CANDIDATEFORM candidate{};
    candidate.dwIndex = 0;
    candidate.dwStyle = CFS_EXCLUDE;
    candidate.ptCurrentPos = below;
    candidate.rcArea = area;
    COMPOSITIONFORM composition{};
    composition.dwStyle = CFS_EXCLUDE;
    composition.ptCurrentPos = below;
    composition.rcArea = area;
    HIMC context = ::ImmGetContext(host);
    ::ImmSetCandidateWindow(context, &candidate);
    ::ImmSetCompositionWindow(context, &composition);
    ::ImmReleaseContext(host, context);
}

LRESULT WebViewHost::hitTestBorder(LPARAM lParam) {
    // A maximized window cannot be resized, so all of it is client area.
    if (::IsZoomed(host_)) return HTCLIENT;
    POINT point = pointFrom(lParam);
    ::ScreenToClient(host_, &point);
    RECT client{};
    ::GetClientRect(host_, &client);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    struct Zone {
        RECT area;
        LRESULT code;
    };
    // The first matching zone wins. With w=400 and h=300, point (2,2) misses HTTOP (x starts at 5)
    // and HTLEFT (y starts at 5), then hits HTTOPLEFT; (395,295) misses HTRIGHT and HTBOTTOM and
    // hits HTBOTTOMRIGHT.
    const Zone zones[] = {
        {rectOf(5, 0, w - 5, 5), HTTOP},
        {rectOf(0, 5, 5, h - 5), HTLEFT},
        {rectOf(w - 5, 5, w, h - 10), HTRIGHT},
        {rectOf(5, h - 5, w - 10, h), HTBOTTOM},
        {rectOf(0, 0, 5, 5), HTTOPLEFT},
        {rectOf(0, h - 5, 5, h), HTBOTTOMLEFT},
        {rectOf(w - 5, 0, w, 5), HTTOPRIGHT},
        {rectOf(w - 10, h - 10, w, h), HTBOTTOMRIGHT},
    };
    for (const Zone& zone : zones) {
        if (::PtInRect(&zone.area, point)) return zone.code;
    }
    return HTCLIENT;
}

bool WebViewHost::applyMaxBounds(MINMAXINFO* info) {
    // With no bounds set, the message goes on untouched.
    if (::IsRectEmpty(&maxBounds_)) return true;
    if (info == nullptr) return false;
    MINMAXINFO copy = *info;
    // The maximized size and position come from the stored rectangle, so a maximized window fills
    // maxBounds_ instead of the whole work area.
    copy.ptMaxSize = POINT{maxBounds_.right - maxBounds_.left, maxBounds_.bottom - maxBounds_.top};
    copy.ptMaxPosition = POINT{maxBounds_.left, maxBounds_.top};
    *info = copy;
    return false;
}

// ---- Painting from the engine ----

void ZORV_ROUTINE_CALL WebViewHost::onPaintUpdated(engine::View, void* host, HDC dc, int x, int y, int width,
                                                   int height) noexcept {
    guardedCall([&] {
        auto* window = static_cast<HWND>(host);
        // A window that is not layered only has the changed rectangle invalidated; WM_PAINT then
        // copies it from the view's DC.
        if ((::GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0) {
            const RECT changed = rectOf(x, y, x + width, y + height);
            ::InvalidateRect(window, &changed, TRUE);
            return;
        }
        BITMAP bitmap{};
        ::GetObjectA(::GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap);
        SIZE size{bitmap.bmWidth, bitmap.bmHeight};
        POINT origin{0, 0};
        // Per-pixel alpha is used with full constant opacity (255).
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        HDC windowDc = ::GetDC(window);
        // A null destination point keeps the window where it is; only its contents and size
        // change.
        if (!::UpdateLayeredWindow(window, windowDc, nullptr, &size, dc, &origin, 0, &blend, ULW_ALPHA)) {
            // Some drivers refuse the engine's DC: once more through a compatible copy.
            HDC copyDc = ::CreateCompatibleDC(windowDc);
            HBITMAP copy = ::CreateCompatibleBitmap(windowDc, size.cx, size.cy);
            HGDIOBJ old = ::SelectObject(copyDc, copy);
            ::BitBlt(copyDc, 0, 0, size.cx, size.cy, dc, 0, 0, SRCCOPY | CAPTUREBLT);
            ::UpdateLayeredWindow(window, windowDc, nullptr, &size, copyDc, &origin, 0, &blend, ULW_ALPHA);
            ::SelectObject(copyDc, old);
            ::DeleteObject(copy);
            ::DeleteDC(copyDc);
        }
        ::ReleaseDC(window, windowDc);
    });
}

}  // namespace zorv
