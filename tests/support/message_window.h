// A message-only window of the test's own: its work runs each time the window's message
// loop dispatches WM_APP to it (posted from any thread), or the message it was made for
// (WM_TIMER for a timer set on it), so a test can see that a loop dispatched what was
// posted, or run a step from inside a loop; every other message gets the default answer.
// Made with a handler instead, it shows the test every message sent or dispatched to it:
// a message the handler answers goes no further (the window stands in for one that must
// not carry it out, such as the panel asked to power the monitors off), any other gets
// the default answer.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <utility>

namespace zorv::testing_support {

class MessageWindow {
public:
    // The message, its two words; the answer, or none for the default one.
    using Handler = std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)>;

    explicit MessageWindow(std::function<void()> work, UINT workMessage = WM_APP)
        : MessageWindow(Handler([work = std::move(work), workMessage](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
              if (message != workMessage) return std::nullopt;
              work();
              return 0;
          })) {
        workMessage_ = workMessage;
    }
    explicit MessageWindow(Handler handler) : handler_(std::move(handler)) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &MessageWindow::procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"ZorvTestMessageWindow";
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                    windowClass.hInstance, nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    MessageWindow(const MessageWindow&) = delete;
    MessageWindow& operator=(const MessageWindow&) = delete;
    ~MessageWindow() { ::DestroyWindow(window_); }

    HWND handle() const { return window_; }
    // Posts the window its work message; true when posted.
    bool post() const { return ::PostMessageW(window_, workMessage_, 0, 0) != FALSE; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr) {
            if (const std::optional<LRESULT> answer = self->handler_(message, wParam, lParam)) return *answer;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    Handler handler_;
    UINT workMessage_ = WM_APP;  // what post sends
    HWND window_ = nullptr;
};

}  // namespace zorv::testing_support
