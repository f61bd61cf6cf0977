// A wide procedure put in front of a window's own, for code that must see a window's
// messages before everything the window runs already (the kit's levels, a web view's
// host procedure). Every message reaches the handler first, in the "OnWndMsg" form
// that MessageEvent and its views read (message, wParam, lParam, the handled flag). A
// handler that takes the message sets the flag, and its answer is the message's result;
// every other message goes on to the procedure the window had before:
//
//     subclass.install(window, [&](HWND window, const EventValues& values) -> std::intptr_t {
//         const HotKeyEvent event(values);
//         if (event.message() != WM_HOTKEY) return 0;
//         event.setHandled();
//         return 1;
//     });
//
// Several objects may stand in front of one window (up to kPerWindow), the one put in
// last seeing each message first, also with procedures of others between them. Each
// finds its object through a window property of its own place, so no global is needed.
// User-interface thread (the window's) only.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "uikit/windows/event_dispatch.h"
#include "uikit/windows/event_views.h"

namespace zorv {

class WindowSubclass {
public:
    using Handler = std::function<std::intptr_t(HWND window, const EventValues& values)>;
    // How many objects one window takes.
    static constexpr std::size_t kPerWindow = 8;

    WindowSubclass() = default;
    // Takes the procedure out again (remove).
    ~WindowSubclass();
    WindowSubclass(const WindowSubclass&) = delete;
    WindowSubclass& operator=(const WindowSubclass&) = delete;

    // Puts the procedure in front of the window's; false, changing nothing, when the
    // object is in front of a window that is still there, the window is none, has
    // kPerWindow objects in front of it already, or the system refuses.
    bool install(HWND window, Handler handler);
    // Takes the procedure out of the window's chain: the earlier procedure is put back,
    // or, right behind another of these objects, that one passes on past it. Behind a
    // procedure of someone else it stays in the chain and only passes messages on until
    // the window goes. The handler is never called again and is let go at once (when
    // called from it, as soon as its message ends). Nothing without a window; once the
    // window is gone without the procedure seeing it go (cut out by a procedure below
    // that put its own earlier one back), everything is freed, and nothing of the
    // window, or of another window its handle names since, is touched.
    void remove();
    // The window it is in front of; null before install, after remove and once the
    // window is gone.
    HWND window() const;
    // The message handled by the procedure the window had before (the default procedure
    // when there is none): for a handler that lets the window act first.
    LRESULT passOn(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const;

private:
    struct Link;
    // The procedure of one place, and the work of all of them.
    template <std::size_t Place>
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    static LRESULT dispatch(std::size_t place, HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    static WNDPROC procedureOf(std::size_t place);
    static Link* linkAt(HWND window, std::size_t place);
    // Whether its window still carries the link under its place's property: from install
    // until the link is out of the chain or the window is gone. A window that was given
    // the handle since never carries it, so the link alone tells whether it was cut out.
    static bool carried(const Link& link);
    // Out of the chain when it can be; the link's inChain says whether it is.
    static void unlink(Link& link);
    // A link its object let go of: freed once it is out of the chain and no message of it
    // runs; until then its handler goes as soon as no message runs.
    static void release(Link* link);
    Link* link_ = nullptr;
};

// A window's handlers as a table, one row per message: the handler reads the view of
// its message and answers the result when it takes the message, nothing when it leaves
// the message to the window's own procedure.
template <typename Context>
struct MessageRoute {
    UINT message;
    std::optional<LRESULT> (*handler)(Context& context, HWND window, const EventValues& values);
};

// A subclass handler's answer by the table: the message's row decides, and a message
// without a row goes on.
template <typename Context, std::size_t Count>
std::intptr_t routeMessage(const MessageRoute<Context> (&routes)[Count], Context& context, HWND window,
                           const EventValues& values) {
    const MessageEvent event(values);
    for (const MessageRoute<Context>& route : routes) {
        if (route.message != event.message()) continue;
        const std::optional<LRESULT> result = route.handler(context, window, values);
        if (!result) return 0;
        event.setHandled();
        return *result;
    }
    return 0;
}

}  // namespace zorv
