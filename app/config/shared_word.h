// SharedWord: a 32-bit value that the user-interface thread writes and other threads
// (timer-queue callbacks, the mouse-hook thread, launch threads) read without a lock.
// Every load and store is one whole 32-bit access, so a reader sees the old or the new
// value, never a torn one; values of different words may still be seen mixed.
// SharedWindow: the same for a window handle (one pointer-wide access).
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

namespace zorv {

class SharedWord {
public:
    constexpr SharedWord(std::int32_t value = 0) : value_(value) {}
    SharedWord(const SharedWord& other) : value_(other.get()) {}
    SharedWord& operator=(const SharedWord& other) {
        set(other.get());
        return *this;
    }
    SharedWord& operator=(std::int32_t value) {
        set(value);
        return *this;
    }

    std::int32_t get() const { return value_.load(std::memory_order_relaxed); }
    void set(std::int32_t value) { value_.store(value, std::memory_order_relaxed); }
    operator std::int32_t() const { return get(); }

private:
    std::atomic<std::int32_t> value_;
};

static_assert(sizeof(SharedWord) == 4 && std::atomic<std::int32_t>::is_always_lock_free);

class SharedWindow {
public:
    constexpr SharedWindow(HWND window = nullptr) : value_(window) {}
    SharedWindow(const SharedWindow& other) : value_(other.get()) {}
    SharedWindow& operator=(const SharedWindow& other) {
        set(other.get());
        return *this;
    }
    SharedWindow& operator=(HWND window) {
        set(window);
        return *this;
    }

    HWND get() const { return value_.load(std::memory_order_relaxed); }
    void set(HWND window) { value_.store(window, std::memory_order_relaxed); }
    operator HWND() const { return get(); }

private:
    std::atomic<HWND> value_;
};

static_assert(sizeof(SharedWindow) == sizeof(HWND) && std::atomic<HWND>::is_always_lock_free);

}  // namespace zorv
