// A window of the panel's class (the product name + "Launcher") on a thread of its own
// that records the instance messages it gets, or that never answers: a hung first
// instance. Tests run side by side on one desktop, so a panel named like the real one
// may also get the messages of other tests' starts: a test reads only those of its id.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zorv::testing_support {

class FakePanel {
public:
    FakePanel(const wchar_t* className, const wchar_t* title, bool hung = false) : hung_(hung) {
        thread_ = std::thread([=, this] { run(className, title); });
        while (!ready_) ::Sleep(1);
    }
    FakePanel(const FakePanel&) = delete;
    FakePanel& operator=(const FakePanel&) = delete;
    ~FakePanel() {
        release_ = true;
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND window() const { return window_; }
    // The bytes of each message whose dwData was the id, in the order they came.
    std::vector<std::string> received(ULONG_PTR id) {
        std::lock_guard guard(lock_);
        std::vector<std::string> texts;
        for (const auto& [dwData, text] : received_) {
            if (dwData == id) texts.push_back(text);
        }
        return texts;
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<FakePanel*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COPYDATA && self != nullptr) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            std::lock_guard guard(self->lock_);
            self->received_.emplace_back(data->dwData,
                                         std::string(static_cast<const char*>(data->lpData), data->cbData));
            return 1;
        }
        if (message == WM_CLOSE) {
            ::DestroyWindow(window);
            return 0;
        }
        if (message == WM_DESTROY) ::PostQuitMessage(0);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    void run(const wchar_t* className, const wchar_t* title) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &procedure;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.lpszClassName = className;
        ::RegisterClassW(&windowClass);
        window_ = ::CreateWindowExW(0, className, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    windowClass.hInstance, nullptr);
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ready_ = true;
        if (hung_) {
            while (!release_) ::Sleep(5);
        }
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    }

    bool hung_;
    std::atomic<bool> ready_{false};
    std::atomic<bool> release_{false};
    HWND window_ = nullptr;
    std::mutex lock_;
    std::vector<std::pair<ULONG_PTR, std::string>> received_;
    std::thread thread_;
};

}  // namespace zorv::testing_support
