// Chooses from the popup menus this thread opens while it lives, so that a menu never
// stays open waiting for a person: a thread timer looks at the open menu on every tick
// and moves its selection down until the item at the chosen position is selected, then
// presses Return on the menu's owner; with no position it ends the menu. Also reads the
// texts of the open menu on the first tick that finds it open.
//
// The selection is read again on every tick rather than keys counted: a menu opened at the
// cursor has the cursor on its corner, and the mouse move the system sends when the menu
// appears may come after the first key and clear the selection again.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace zorv::testing_support {

// This thread's open menu window, if one is open: other test programs may have menus
// open too.
inline HWND openMenuWindowOfThisThread() {
    for (HWND found = ::FindWindowExW(nullptr, nullptr, L"#32768", nullptr); found != nullptr;
         found = ::FindWindowExW(nullptr, found, L"#32768", nullptr)) {
        if (::GetWindowThreadProcessId(found, nullptr) == ::GetCurrentThreadId() && ::IsWindowVisible(found)) {
            return found;
        }
    }
    return nullptr;
}

// The menu an open menu window shows.
inline HMENU menuOfWindow(HWND window) { return reinterpret_cast<HMENU>(::SendMessageW(window, MN_GETHMENU, 0, 0)); }

// The position of the menu's selected item; -1 when none is selected.
inline int selectedMenuPosition(HMENU menu) {
    for (int i = 0; menu != nullptr && i < ::GetMenuItemCount(menu); ++i) {
        if ((::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_HILITE) != 0) return i;
    }
    return -1;
}

class MenuChooser {
public:
    // `position`: the item to choose, counted from 0 with the separators; none: choose nothing.
    MenuChooser(HWND owner, std::optional<int> position) {
        state() = State{.owner = owner, .position = position, .ticks = 0, .read = false, .items = {}};
        timer_ = ::SetTimer(nullptr, 0, 50, &MenuChooser::tick);
    }
    MenuChooser(const MenuChooser&) = delete;
    MenuChooser& operator=(const MenuChooser&) = delete;
    ~MenuChooser() { ::KillTimer(nullptr, timer_); }

    // The item texts of the menu that was open at the first tick ("" for a separator).
    static const std::vector<std::wstring>& itemsSeen() { return state().items; }

private:
    // Ticks with the menu open before the chooser gives up and ends the menu.
    static constexpr int kMostTicks = 60;

    struct State {
        HWND owner = nullptr;
        std::optional<int> position;
        int ticks = 0;
        bool read = false;
        std::vector<std::wstring> items;
    };
    static State& state() {
        static State current;
        return current;
    }
    static void readItems(State& current, HMENU menu) {
        current.read = true;
        for (int i = 0; menu != nullptr && i < ::GetMenuItemCount(menu); ++i) {
            wchar_t text[128] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
            current.items.emplace_back(text);
        }
    }
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD) {
        State& current = state();
        // A tick with no menu open presses nothing: the call that opens it may dispatch
        // messages first, and a key the owner gets outside the menu is lost.
        const HWND window = openMenuWindowOfThisThread();
        if (window == nullptr) return;
        const HMENU menu = menuOfWindow(window);
        if (!current.read) readItems(current, menu);
        // The tick runs inside the menu's own loop, so the selection read here is the one the
        // next key meets: keys posted now come before any mouse input still to come.
        if (!current.position || ++current.ticks > kMostTicks) {
            ::EndMenu();
        } else if (selectedMenuPosition(menu) == *current.position) {
            ::PostMessageW(current.owner, WM_KEYDOWN, VK_RETURN, 0);
        } else {
            ::PostMessageW(current.owner, WM_KEYDOWN, VK_DOWN, 0);
        }
    }

    UINT_PTR timer_ = 0;
};

}  // namespace zorv::testing_support
