#include "uikit/windows/window_subclass.h"

#include <utility>

#include "foundation/system/c_boundary.h"

namespace zorv {

// What the procedure finds under the window's property: the procedure it passes on
// to and the handler. It belongs to the object while the object is in front of the
// window, and to the procedure once the object let go while it is still in the chain
// or while one of its messages runs (a handler that ends the object).
struct WindowSubclass::Link {
    HWND window = nullptr;
    WNDPROC previous = nullptr;
    Handler handler;
    WindowSubclass* owner = nullptr;  // null once the object let go
    int running = 0;                  // messages of the window in the procedure now
    bool inChain = true;              // false once the earlier procedure is back in place

    LRESULT passOn(HWND target, UINT message, WPARAM wParam, LPARAM lParam) const {
        return previous != nullptr ? ::CallWindowProcW(previous, target, message, wParam, lParam)
                                   : ::DefWindowProcW(target, message, wParam, lParam);
    }
};

namespace {

constexpr wchar_t kLinkProperty[] = L"zorvWindowSubclass";

}  // namespace

WindowSubclass::~WindowSubclass() { remove(); }

bool WindowSubclass::install(HWND window, Handler handler) {
    if (link_ != nullptr || !::IsWindow(window)) return false;
    auto* link = new Link{window, nullptr, std::move(handler), this};
    if (!::SetPropW(window, kLinkProperty, link)) {
        delete link;
        return false;
    }
    ::SetLastError(0);
    const LONG_PTR previous = ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure));
    if (previous == 0 && ::GetLastError() != 0) {
        ::RemovePropW(window, kLinkProperty);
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
    const bool onTop = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(link->window, GWLP_WNDPROC)) == &procedure;
    if (onTop) {
        ::SetWindowLongPtrW(link->window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(link->previous));
        ::RemovePropW(link->window, kLinkProperty);
        link->inChain = false;
    }
    // Still in the chain, or a message of it still running: the procedure frees it.
    if (link->inChain || link->running > 0) return;
    delete link;
}

HWND WindowSubclass::window() const { return link_ != nullptr ? link_->window : nullptr; }

LRESULT WindowSubclass::passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (link_ == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
    return link_->passOn(window, message, wParam, lParam);
}

LRESULT CALLBACK WindowSubclass::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    auto* link = static_cast<Link*>(::GetPropW(window, kLinkProperty));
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
        ::RemovePropW(window, kLinkProperty);
        link->inChain = false;
        if (link->owner != nullptr) link->owner->link_ = nullptr;
        link->owner = nullptr;
    }
    if (link->owner == nullptr && !link->inChain && link->running == 0) delete link;
    return result;
}

}  // namespace zorv
