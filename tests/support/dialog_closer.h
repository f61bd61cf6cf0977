// Closes the next dialog box of the system's dialog class (a message box) that
// appears, from a helper thread, by posting it a button's command; tells what the
// box's caption was. Nothing in a test waits for a person.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

namespace zorv::testing_support {

class DialogCloser {
public:
    explicit DialogCloser(WORD command) : thread_([this, command] { run(command); }) {}
    DialogCloser(const DialogCloser&) = delete;
    DialogCloser& operator=(const DialogCloser&) = delete;
    ~DialogCloser() { finish(); }

    // Waits for the helper (it gives up after ten seconds) and gives the closed box's
    // caption, "" when none appeared.
    std::wstring finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return caption_;
    }

private:
    void run(WORD command) {
        for (int i = 0; i < 1000 && !stop_; ++i) {
            if (const HWND box = findBox()) {
                wchar_t caption[256] = {};
                ::GetWindowTextW(box, caption, 256);
                caption_ = caption;
                ::PostMessageW(box, WM_COMMAND, command, 0);
                return;
            }
            ::Sleep(10);
        }
    }

    // A visible dialog box of this process.
    static HWND findBox() {
        for (HWND box = ::FindWindowExW(nullptr, nullptr, L"#32770", nullptr); box != nullptr;
             box = ::FindWindowExW(nullptr, box, L"#32770", nullptr)) {
            DWORD process = 0;
            ::GetWindowThreadProcessId(box, &process);
            if (process == ::GetCurrentProcessId() && ::IsWindowVisible(box)) return box;
        }
        return nullptr;
    }

    std::atomic<bool> stop_{false};
    std::wstring caption_;
    std::thread thread_;
};

}  // namespace zorv::testing_support
