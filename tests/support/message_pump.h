// Running this thread's messages in a test: those waiting now, or until a condition holds.
#pragma once

#include <windows.h>

#include <functional>

namespace zorv::testing_support {

// Runs the messages that are waiting.
inline void pumpMessages() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

// Runs messages until the condition holds or about two seconds have passed.
inline bool pumpUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        pumpMessages();
        if (done()) return true;
        ::Sleep(10);
    }
    return done();
}

}  // namespace zorv::testing_support
