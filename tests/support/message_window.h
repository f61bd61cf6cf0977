// A message-only window of the test's own: its work runs each time the window's message
// loop dispatches WM_APP to it (posted from any thread), so a test can see that a loop
// dispatched what was posted, or run a step from inside a loop; every other message gets
// the default answer.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>

namespace zorv::testing_support {

class MessageWindow {
public:
    explicit MessageWindow(std::function<void()> work) : work_(std::move(work)) {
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
    // Posts the window its WM_APP; true when posted.
    bool post() const { return ::PostMessageW(window_, WM_APP, 0, 0) != FALSE; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_APP && self != nullptr) {
            self->work_();
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    std::function<void()> work_;
    HWND window_ = nullptr;
};

}  // namespace zorv::testing_support
