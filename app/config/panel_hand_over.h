// PanelHandOver: one kind of work that another thread hands to the user-interface
// thread, as a message posted to the panel (PostMessageW). Its "posted" flag folds
// repeats: a post while the message still waits posts nothing, so several posts
// before the panel handles it give one piece of work. The panel's handler takes the
// message (clearing the flag) before it does the work, so a post during the work
// posts again. Any thread may post; only the panel's thread takes.
#pragma once

#include <windows.h>

#include <atomic>

namespace zorv {

class PanelHandOver {
public:
    explicit constexpr PanelHandOver(UINT message) : message_(message) {}
    PanelHandOver(const PanelHandOver&) = delete;
    PanelHandOver& operator=(const PanelHandOver&) = delete;

    // Posts the message to the panel unless it waits there already; false when there is
    // no panel or the post failed (nothing is then waiting).
    bool post(HWND panel) {
        if (panel == nullptr) return false;
        if (posted_.exchange(true)) return true;
        if (::PostMessageW(panel, message_, 0, 0) != FALSE) return true;
        posted_.store(false);
        return false;
    }
    // True when the message is this hand-over's; the flag is cleared then.
    bool take(UINT message) {
        if (message != message_) return false;
        posted_.store(false);
        return true;
    }
    bool posted() const { return posted_.load(); }
    UINT message() const { return message_; }

private:
    const UINT message_;
    std::atomic<bool> posted_{false};
};

}  // namespace zorv
