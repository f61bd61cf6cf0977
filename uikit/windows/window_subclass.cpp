#include "uikit/windows/window_subclass.h"

#include <iterator>
#include <utility>

#include "foundation/system/c_boundary.h"

namespace zorv {

// What a place's procedure finds under the window's property of that place: the
// procedure it passes on to and the handler. It belongs to the object while the object
// is in front of the window, and to the procedure once the object let go while it is
// still in the chain or while one of its messages runs (a handler that ends the object).
struct WindowSubclass::Link {
    HWND window = nullptr;
    std::size_t place = 0;
    WNDPROC previous = nullptr;
    Handler handler;
    WindowSubclass* owner = nullptr;  // null once the object let go
    int running = 0;                  // messages of the window in the procedure now
    bool inChain = true;              // false once it is out of the window's chain

    LRESULT passOn(HWND target, UINT message, WPARAM wParam, LPARAM lParam) const {
        return previous != nullptr ? ::CallWindowProcW(previous, target, message, wParam, lParam)
                                   : ::DefWindowProcW(target, message, wParam, lParam);
    }
};

namespace {

// One property and one procedure per place: a procedure that found its link by a
// property that every place shared would find the front one again when it passed on.
constexpr const wchar_t* kLinkProperties[] = {
    L"zorvWindowSubclass0", L"zorvWindowSubclass1", L"zorvWindowSubclass2", L"zorvWindowSubclass3",
    L"zorvWindowSubclass4", L"zorvWindowSubclass5", L"zorvWindowSubclass6", L"zorvWindowSubclass7"};
static_assert(std::size(kLinkProperties) == WindowSubclass::kPerWindow);

WNDPROC currentProcedure(HWND window) { return reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(window, GWLP_WNDPROC)); }

}  // namespace

WNDPROC WindowSubclass::procedureOf(std::size_t place) {
    static constexpr WNDPROC kProcedures[] = {&procedure<0>, &procedure<1>, &procedure<2>, &procedure<3>,
                                              &procedure<4>, &procedure<5>, &procedure<6>, &procedure<7>};
    static_assert(std::size(kProcedures) == kPerWindow);
    return kProcedures[place];
}

WindowSubclass::Link* WindowSubclass::linkAt(HWND window, std::size_t place) {
    return static_cast<Link*>(::GetPropW(window, kLinkProperties[place]));
}

WindowSubclass::~WindowSubclass() { remove(); }

bool WindowSubclass::carried(const Link& link) { return linkAt(link.window, link.place) == &link; }

bool WindowSubclass::install(HWND window, Handler handler) {
    if (link_ != nullptr) {
        if (carried(*link_)) return false;
        remove();  // its window went without it: let go of it first
    }
    if (!::IsWindow(window)) return false;
    std::size_t place = 0;
    while (place < kPerWindow && linkAt(window, place) != nullptr) ++place;
    if (place == kPerWindow) return false;
    auto* link = new Link{window, place, nullptr, std::move(handler), this};
    if (!::SetPropW(window, kLinkProperties[place], link)) {
        delete link;
        return false;
    }
    ::SetLastError(0);
    const LONG_PTR previous =
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedureOf(place)));
    if (previous == 0 && ::GetLastError() != 0) {
        ::RemovePropW(window, kLinkProperties[place]);
        delete link;
        return false;
    }
    link->previous = reinterpret_cast<WNDPROC>(previous);
    link_ = link;
    return true;
}

void WindowSubclass::remove() {
    Link* link = std::exchange(link_, nullptr);
    if (link == nullptr) return;
    link->owner = nullptr;
    unlink(*link);
    release(link);
}

void WindowSubclass::release(Link* link) {
    // A message of it still running: the procedure comes back here when it ends.
    if (link->running > 0) return;
    if (link->inChain) {
        // The procedure passes on until the window goes and frees the link then. The
        // handler is never called again, and what it holds must not wait for that: a
        // procedure below may cut this one out, and then nothing of the window comes here.
        link->handler = nullptr;
        return;
    }
    delete link;
}

void WindowSubclass::unlink(Link& link) {
    if (!carried(link)) {
        // The window went without its last message reaching the link (a procedure below
        // put its own earlier one back and cut ours out); its handle may name another
        // window by now, which is not to be touched. Nothing can reach the link any more.
        link.inChain = false;
        return;
    }
    const WNDPROC own = procedureOf(link.place);
    if (currentProcedure(link.window) == own) {
        ::SetWindowLongPtrW(link.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link.previous));
    } else {
        // Right behind another of ours, it is cut out of the middle; behind a procedure
        // of someone else it stays, passing on, until the window goes.
        Link* above = nullptr;
        for (std::size_t place = 0; place < kPerWindow && above == nullptr; ++place) {
            Link* other = linkAt(link.window, place);
            if (other != nullptr && other->previous == own) above = other;
        }
        if (above == nullptr) return;
        above->previous = link.previous;
    }
    ::RemovePropW(link.window, kLinkProperties[link.place]);
    link.inChain = false;
}

HWND WindowSubclass::window() const { return link_ != nullptr && carried(*link_) ? link_->window : nullptr; }

LRESULT WindowSubclass::passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (link_ == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return link_->passOn(window, message, wParam, lParam);
}

template <std::size_t Place>
LRESULT CALLBACK WindowSubclass::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return dispatch(Place, window, message, wParam, lParam);
}

LRESULT WindowSubclass::dispatch(std::size_t place, HWND window, UINT message, WPARAM wParam,
                                 LPARAM lParam) noexcept {
    Link* link = linkAt(window, place);
    if (link == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    ++link->running;
    const LRESULT result = guardedCall(
        [&] {
            if (link->owner != nullptr && link->handler) {
                int handled = 0;
                const std::intptr_t answer = link->handler(
                    window, EventValues{static_cast<std::intptr_t>(message), static_cast<std::intptr_t>(wParam),
                                        static_cast<std::intptr_t>(lParam), reinterpret_cast<std::intptr_t>(&handled)});
                if (handled != 0) return static_cast<LRESULT>(answer);
            }
            return link->passOn(window, message, wParam, lParam);
        },
        [&] { return link->passOn(window, message, wParam, lParam); });
    --link->running;
    if (message == WM_NCDESTROY && link->inChain) {
        // The window goes: nothing of it is called again.
        ::RemovePropW(window, kLinkProperties[place]);
        link->inChain = false;
        if (link->owner != nullptr) link->owner->link_ = nullptr;
        link->owner = nullptr;
    }
    if (link->owner == nullptr) release(link);
    return result;
}

}  // namespace zorv
