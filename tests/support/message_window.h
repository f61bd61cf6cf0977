// A message-only window of the test's own: its work runs each time the window's message
// loop dispatches WM_APP to it (posted from any thread), or the message it was made for
// (WM_TIMER for a timer set on it), so a test can see that a loop dispatched what was
// posted, or run a step from inside a loop; every other message gets the default answer.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

namespace zorv::testing_support {

class MessageWindow {
public:
    explicit MessageWindow(std::function<void()> work, UINT message = WM_APP)
        : work_(std::move(work)), message_(message) {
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
    // Posts the window its message; true when posted.
    bool post() const { return ::PostMessageW(window_, message_, 0, 0) != FALSE; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (self != nullptr && message == self->message_) {
            self->work_();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    std::function<void()> work_;
    UINT message_;
    HWND window_ = nullptr;
};

}  // namespace zorv::testing_support
