// Chooses from the popup menus this thread opens while it lives: a thread timer presses
// the keys in turn on the menu's owner, one per tick from the first tick that finds the
// menu open, and ends the menu once they have run out, so that a menu never stays open
// waiting for a person. Also reads the texts of the open menu on that first tick.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace zorv::testing_support {

class MenuKeys {
public:
    MenuKeys(HWND owner, std::vector<WPARAM> keys) {
        state() = State{.owner = owner, .keys = std::move(keys), .next = 0, .read = false, .items = {}};
        timer_ = ::SetTimer(nullptr, 0, 50, &MenuKeys::tick);
    }
    MenuKeys(const MenuKeys&) = delete;
    MenuKeys& operator=(const MenuKeys&) = delete;
    ~MenuKeys() { ::KillTimer(nullptr, timer_); }

    // The item texts of the menu that was open at the first tick ("" for a separator).
    static const std::vector<std::wstring>& itemsSeen() { return state().items; }

private:
    struct State {
        HWND owner = nullptr;
        std::vector<WPARAM> keys;
        std::size_t next = 0;
        bool read = false;
        std::vector<std::wstring> items;
    };
    static State& state() {
        static State current;
        return current;
    }
    // This thread's open menu window, if one is open: other test programs may have menus
    // open too.
    static HWND openMenuWindow() {
        for (HWND found = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); found != nullptr;
             found = ::FindWindowExW(nullptr, found, L"#32768", nullptr)) {
            if (::GetWindowThreadProcessId(found, nullptr) == ::GetCurrentThreadId() && ::IsWindowVisible(found)) {
                return found;
            }
        }
        return nullptr;
    }
    static void readOpenMenu(State& current, HWND window) {
        current.read = true;
        const auto menu = reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0));
        for (int i = 0; menu != nullptr && i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            current.items.emplace_back(text);
        }
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        State& current = state();
        // A tick that comes before the menu is open (the call that opens it may dispatch
        // messages first) presses nothing: a key the owner got outside the menu is lost.
        if (!current.read) {
            const HWND window = openMenuWindow();
            if (window == nullptr) return;
            readOpenMenu(current, window);
        }
        if (current.next < current.keys.size()) {
            ::PostMessageW(current.owner, WM_KEYDOWN, current.keys[current.next++], 0);
        } else {
            ::EndMenu();
        }
    }

    UINT_PTR timer_ = 0;
};

}  // namespace zorv::testing_support
