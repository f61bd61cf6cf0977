// Every routine that the system or another module calls into (window, dialog and hook
// procedures, timer and thread routines, the web engine's callbacks) runs its body
// through guardedCall: a C++ exception (std::bad_alloc from a growing string, say)
// must never unwind through frames that the system or the engine owns.
//
// How to write a new entry point: a plain function declared noexcept with the
// system's signature whose whole body is one guardedCall; the body does the work, the
// fallback answers what the caller must see when the body could not finish (the
// default window procedure's answer for a window, 0 or FALSE elsewhere).
#pragma once

#include <type_traits>
#include <utility>

namespace zorv {

// Runs body(); when it throws, runs fallback() instead; when that throws as well,
// answers a value-initialised result (nothing for void).
template <typename Body, typename Fallback>
auto guardedCall(Body&& body, Fallback&& fallback) noexcept -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    static_assert(std::is_void_v<Result> || std::is_convertible_v<std::invoke_result_t<Fallback&>, Result>,
                  "the fallback answers in the body's type");
    try {
        return body();
    } catch (...) {
    }
    try {
        if constexpr (std::is_void_v<Result>) {
            fallback();
            return;
        } else {
            return fallback();
        }
    } catch (...) {
    }
    if constexpr (!std::is_void_v<Result>) return Result{};
}

// The same with a fixed neutral answer.
template <typename Body>
auto guardedCall(Body&& body) noexcept -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    if constexpr (std::is_void_v<Result>) {
        return guardedCall(std::forward<Body>(body), [] {});
    } else {
        return guardedCall(std::forward<Body>(body), [] { return Result{}; });
    }
}

}  // namespace zorv
