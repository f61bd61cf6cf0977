// The cases that every wait with messages (a MessageWait: the plain one of foundation,
// the kit's nested loop and the wait for a thread) answers alike, as one table: how the
// wait ends, which quit it leaves queued, that what was posted was dispatched, that a
// queue that never runs dry does not hold the wait past its handle or its time, and that
// a handle the wait has taken (an auto-reset event's signal, a mutex) is answered even
// when a quit comes behind it. A test program instantiates it for its wait:
// INSTANTIATE_TEST_SUITE_P(Ends, Suite, kMessageWaitCases, CaseName()) with a TEST_P that
// calls expectWaitCase.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <thread>
#include <utility>

#include "foundation/system/message_wait.h"
#include "foundation/system/unique_handle.h"
#include "tests/support/message_window.h"

namespace zorv {

// A wait's answer by its name in the cases' failures.
inline void PrintTo(WaitEnd end, std::ostream* out) {
    constexpr const char* kNames[] = {"Signalled", "Deadline", "Quit", "Failed"};
    *out << kNames[static_cast<int>(end)];
}

}  // namespace zorv

namespace zorv::testing_support {

enum class WaitSetUp {
    HandleSet,            // the handle is signalled before the wait
    NothingComes,         // a short limit and nothing else
    QuitPosted,           // PostQuitMessage(6) before the wait
    PostedDuringTheWait,  // another thread posts the message whose dispatch sets the handle
    QueuedWithNoTime,     // that message queued, a limit of 0
    QueuedWithNoHandle,   // the same without a handle
    BadHandle,            // a handle the system cannot wait on
    SelfPostingWindow,    // a window that posts itself a message from each one, a short limit
    SlowTimer,            // a 10 ms timer whose handler takes 15 ms, a short limit
    HandleSetDuringAFeed, // the self-posting window sets the handle on its 50th turn, no limit
    AutoResetEventThenQuit,  // an auto-reset event that a message's dispatch sets, posting a quit behind it
    MutexThenQuit,           // a mutex another thread holds until a message's dispatch, which posts a quit behind it
};

struct WaitCase {
    const char* name;
    WaitSetUp setUp;
    WaitEnd end;
    std::optional<WPARAM> quitLeft;  // the code of the quit queued after the wait
};

inline const auto kMessageWaitCases = ::testing::Values(
    WaitCase{"TheHandleIsSignalled", WaitSetUp::HandleSet, WaitEnd::Signalled, std::nullopt},
    WaitCase{"TheTimeRunsOut", WaitSetUp::NothingComes, WaitEnd::Deadline, std::nullopt},
    WaitCase{"AQuitIsHandedBackWithItsCode", WaitSetUp::QuitPosted, WaitEnd::Quit, WPARAM{6}},
    WaitCase{"AMessagePostedDuringTheWaitIsDispatched", WaitSetUp::PostedDuringTheWait, WaitEnd::Signalled,
             std::nullopt},
    WaitCase{"WithNoTimeWhatIsQueuedIsDispatched", WaitSetUp::QueuedWithNoTime, WaitEnd::Signalled, std::nullopt},
    WaitCase{"WithoutHandleOrTimeWhatIsQueuedIsDispatched", WaitSetUp::QueuedWithNoHandle, WaitEnd::Deadline,
             std::nullopt},
    WaitCase{"AHandleTheSystemCannotWaitOnFails", WaitSetUp::BadHandle, WaitEnd::Failed, std::nullopt},
    WaitCase{"AWindowThatPostsItselfEndlesslyDoesNotHoldItPastItsTime", WaitSetUp::SelfPostingWindow,
             WaitEnd::Deadline, std::nullopt},
    WaitCase{"ATimerSlowerThanItsPeriodDoesNotHoldItPastItsTime", WaitSetUp::SlowTimer, WaitEnd::Deadline,
             std::nullopt},
    WaitCase{"AHandleSetDuringASteadyFeedEndsIt", WaitSetUp::HandleSetDuringAFeed, WaitEnd::Signalled,
             std::nullopt},
    WaitCase{"AnAutoResetEventTakenBeforeAQuitIsSignalled", WaitSetUp::AutoResetEventThenQuit, WaitEnd::Signalled,
             WPARAM{6}},
    WaitCase{"AMutexTakenBeforeAQuitIsSignalledAndOwned", WaitSetUp::MutexThenQuit, WaitEnd::Signalled, WPARAM{6}});

// Keeps the queue from running dry: a window that posts itself its message again from
// each dispatch, or a timer on it whose handler outlasts its period. It stops by itself
// only after far more turns than a wait of the cases can take (a 100 ms wait takes some
// hundreds of posts, or some seven ticks), so a wait that came back while the feed still
// ran ended on its own handle or time, not because the feed ran out.
class MessageFeed {
public:
    static constexpr int kPostTurns = 50000;
    static constexpr int kTimerTurns = 200;
    static constexpr DWORD kTimerPeriodMs = 10;
    static constexpr DWORD kTimerHandlerMs = 15;

    // `onTurn` runs on each turn with the turn's number (from 1).
    MessageFeed(bool timer, std::function<void(int)> onTurn)
        : turnsLeft_(timer ? kTimerTurns : kPostTurns),
          onTurn_(std::move(onTurn)),
          window_([this, timer] { turn(timer); }, timer ? WM_TIMER : WM_APP) {
        if (timer) {
            ::SetTimer(window_.handle(), 1, kTimerPeriodMs, nullptr);
        } else {
            window_.post();
        }
    }
    MessageFeed(const MessageFeed&) = delete;
    MessageFeed& operator=(const MessageFeed&) = delete;
    ~MessageFeed() {
        stop();
        MSG message;
        while (::PeekMessageW(&message, window_.handle(), 0, 0, PM_REMOVE)) {
        }
    }

    // True while the feed has turns left.
    bool running() const { return turnsLeft_ > 0; }
    void stop() {
        turnsLeft_ = 0;
        ::KillTimer(window_.handle(), 1);
    }

private:
    void turn(bool timer) {
        if (turnsLeft_ <= 0) return;
        onTurn_(timer ? kTimerTurns - turnsLeft_ + 1 : kPostTurns - turnsLeft_ + 1);
        if (--turnsLeft_ == 0) {
            stop();
            return;
        }
        if (timer) {
            ::Sleep(kTimerHandlerMs);  // the handler's own work, longer than the period
        } else {
            window_.post();
        }
    }

    int turnsLeft_;
    std::function<void(int)> onTurn_;
    MessageWindow window_;
};

// A handle that a look at it takes (an auto-reset event's signal, a mutex's ownership),
// made signalled only by the dispatch of its message, which posts a quit behind it: the
// quit comes while the wait still hands on what is queued after it has taken the handle.
class HandleTakenBeforeAQuit {
public:
    static constexpr int kQuitCode = 6;

    explicit HandleTakenBeforeAQuit(bool mutex)
        : mutex_(mutex),
          handle_(mutex ? ::CreateMutexW(nullptr, FALSE, nullptr) : ::CreateEventW(nullptr, FALSE, FALSE, nullptr)),
          window_([this] { signal(); }) {
        if (mutex_) {
            // Held by another thread, so that the wait cannot take it before the dispatch.
            const UniqueKernelHandle held(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
            holder_ = std::thread([this, &held] {
                ::WaitForSingleObject(handle_.get(), INFINITE);
                ::SetEvent(held.get());
                ::WaitForSingleObject(letGo_.get(), INFINITE);
                ::ReleaseMutex(handle_.get());
            });
            ::WaitForSingleObject(held.get(), INFINITE);
        }
        window_.post();
    }
    HandleTakenBeforeAQuit(const HandleTakenBeforeAQuit&) = delete;
    HandleTakenBeforeAQuit& operator=(const HandleTakenBeforeAQuit&) = delete;
    ~HandleTakenBeforeAQuit() {
        ::SetEvent(letGo_.get());
        if (holder_.joinable()) holder_.join();
        // A mutex the wait took without saying so is owned by this thread all the same.
        if (mutex_) {
            while (::ReleaseMutex(handle_.get())) {
            }
        }
    }

    HANDLE handle() const { return handle_.get(); }

    // What the wait that answered `end` holds: a mutex it was signalled by is this
    // thread's, once.
    void expectHeldAfter(WaitEnd end) const {
        if (!mutex_ || end != WaitEnd::Signalled) return;
        EXPECT_TRUE(::ReleaseMutex(handle_.get())) << "the waiting thread owns the mutex it was told of";
        EXPECT_FALSE(::ReleaseMutex(handle_.get())) << "taken once";
    }

private:
    // The message's dispatch: the handle comes (the holder has let the mutex go once it
    // has ended), then the quit.
    void signal() {
        if (mutex_) {
            ::SetEvent(letGo_.get());
            holder_.join();
        } else {
            ::SetEvent(handle_.get());
        }
        ::PostQuitMessage(kQuitCode);
    }

    bool mutex_;
    UniqueKernelHandle handle_;
    UniqueKernelHandle letGo_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread holder_;
    MessageWindow window_;
};

// Runs the case through the wait on this thread.
inline void expectWaitCase(MessageWait wait, const WaitCase& c) {
    const UniqueKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    // Only a dispatch of its message sets the handle.
    const MessageWindow window([&] { ::SetEvent(event.get()); });
    std::thread poster;
    std::unique_ptr<MessageFeed> feed;
    std::unique_ptr<HandleTakenBeforeAQuit> taken;
    HANDLE handle = event.get();
    DWORD timeoutMs = 10000;  // what a case that should not reach it would wait
    switch (c.setUp) {
    case WaitSetUp::HandleSet: ::SetEvent(event.get()); break;
    case WaitSetUp::NothingComes: timeoutMs = 30; break;
    case WaitSetUp::QuitPosted:
        ::PostQuitMessage(6);
        timeoutMs = 30;  // the quit ends it before that; what follows a quit may wait out the rest
        break;
    case WaitSetUp::PostedDuringTheWait: poster = std::thread([&] { window.post(); }); break;
    case WaitSetUp::QueuedWithNoTime:
        window.post();
        timeoutMs = 0;
        break;
    case WaitSetUp::QueuedWithNoHandle:
        window.post();
        handle = nullptr;
        timeoutMs = 0;
        break;
    case WaitSetUp::BadHandle:
        handle = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(0x7FFFFFF0));  // never handed out
        timeoutMs = 0;
        break;
    case WaitSetUp::SelfPostingWindow:
    case WaitSetUp::SlowTimer:
        feed = std::make_unique<MessageFeed>(c.setUp == WaitSetUp::SlowTimer, [](int) {});
        timeoutMs = 100;
        break;
    case WaitSetUp::HandleSetDuringAFeed:
        feed = std::make_unique<MessageFeed>(false, [&](int turn) {
            if (turn == 50) ::SetEvent(event.get());
        });
        timeoutMs = INFINITE;
        break;
    case WaitSetUp::AutoResetEventThenQuit:
    case WaitSetUp::MutexThenQuit:
        taken = std::make_unique<HandleTakenBeforeAQuit>(c.setUp == WaitSetUp::MutexThenQuit);
        handle = taken->handle();
        break;
    }
    const WaitEnd end = wait(handle, timeoutMs);
    EXPECT_EQ(end, c.end);
    if (taken) taken->expectHeldAfter(end);
    if (feed) {
        EXPECT_TRUE(feed->running()) << "the wait ended while the queue was still being fed";
        feed.reset();
    }
    if (poster.joinable()) poster.join();
    MSG quit{};
    const bool quitWaiting = ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
    EXPECT_EQ(quitWaiting, c.quitLeft.has_value()) << "a quit that came is posted again, and only that";
    if (quitWaiting && c.quitLeft) {
        EXPECT_EQ(quit.wParam, *c.quitLeft);
    }
    if (c.setUp == WaitSetUp::QueuedWithNoHandle) {
        EXPECT_EQ(::WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0) << "what was queued was dispatched";
    }
}

}  // namespace zorv::testing_support
