/*
 * Tests TimerQueue, which runs a routine taking a typed context pointer and a fired flag on system
 * timer threads, together with the owning handles UniqueTimer and UniqueTimerQueue. Routines
 * report through Ticks, whose events let the test thread wait for a tick, hold a routine inside
 * its call and see it leave. That lets each test delete a timer or a queue while its routine is
 * running or idle. Deletes take a TimerDeletion mode of wait, noWait or cancel with an event; a
 * successful delete empties the handle, so a second delete finds nothing.
 */
#include "foundation/system/timer_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace zorv {
namespace {

constexpr DWORD kPatience = 5000;  // ms; a timer that has not fired by then never will

// What a callback saw, shared with the test thread.
struct Ticks {
    // Routines run on other threads, so every field the test reads is atomic or an event.
    std::atomic<int> count{0};
    std::atomic<DWORD> thread{0};
    // Starts true and is ANDed with each call's flag, so one call with false leaves it false.
    std::atomic<bool> fired{true};
    // Auto-reset: each successful waitForTick uses up one tick, so three waits need three calls.
    UniqueKernelHandle ticked{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    // Manual-reset: stays set once any call has started, for tests that need the routine to be
    // inside its call.
    UniqueKernelHandle entered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle release{::CreateEventW(nullptr, TRUE, TRUE, nullptr)};  // set: callbacks do not block
    // Set as the routine's last step, so seeing it means the routine has done all its work.
    UniqueKernelHandle left{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    bool waitForTick() const { return ::WaitForSingleObject(ticked.get(), kPatience) == WAIT_OBJECT_0; }
};

// The order matters: entered is set before the wait on release, and ticked and left only after it,
// so a test that resets release can hold the routine between the two. The wait is bounded by
// kPatience, so a held routine still ends.
void countTick(Ticks* ticks, bool fired) {
    ticks->thread = ::GetCurrentThreadId();
    ticks->fired = ticks->fired && fired;
    ++ticks->count;
    ::SetEvent(ticks->entered.get());
    ::WaitForSingleObject(ticks->release.get(), kPatience);
    ::SetEvent(ticks->ticked.get());
    ::SetEvent(ticks->left.get());
}

class TimerQueueTest : public testing::Test {
protected:
    TimerQueue timers;
    Ticks ticks;
};

// Due 0 and period 0 give one call; the count still being 1 after 150 ms more shows there was no
// repeat.
TEST_F(TimerQueueTest, AOneShotTimerFiresOnceOnATimerThread) {
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 0, 0);
    ASSERT_TRUE(timer);
    ASSERT_TRUE(ticks.waitForTick());
    EXPECT_NE(ticks.thread.load(), ::GetCurrentThreadId());
    EXPECT_TRUE(ticks.fired.load());
    ::Sleep(150);
    EXPECT_EQ(ticks.count.load(), 1);
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::wait()));
}

TEST_F(TimerQueueTest, APeriodicTimerStopsWhenDeleted) {
    // With a 10 ms period, three ticks come before the delete; after a waiting delete no call is
    // running, so the count stays the same over 100 ms.
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 0, 10);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ticks.waitForTick());
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::wait()));
    EXPECT_FALSE(timer) << "a deleted timer's handle is emptied";
    const int count = ticks.count;
    ::Sleep(100);
    EXPECT_EQ(ticks.count.load(), count);
    EXPECT_FALSE(timers.deleteTimer(timer)) << "a second delete finds nothing";
}

TEST_F(TimerQueueTest, ChangingATimerMovesItsDueTime) {
    // A due time of 600000 ms would not fire within kPatience, so a tick shows that changeTimer
    // moved it to now; changeTimer on the emptied handle then fails.
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 600000, 0);
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timers.changeTimer(timer, 0, 0));
    EXPECT_TRUE(ticks.waitForTick());
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::wait()));
    EXPECT_FALSE(timers.changeTimer(timer, 0, 0));
}

// With release reset, the routine blocks; the noWait delete returns true and empties the handle
// while the routine still runs, which then finishes after exactly one call.
TEST_F(TimerQueueTest, ATimerDeletedWhileItsCallbackRunsLeavesNoHandleBehind) {
    ::ResetEvent(ticks.release.get());
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(ticks.entered.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::noWait())) << "the system has taken the timer";
    EXPECT_FALSE(timer);
    ::SetEvent(ticks.release.get());
    ASSERT_EQ(::WaitForSingleObject(ticks.left.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_FALSE(timers.deleteTimer(timer)) << "nothing is left for a later delete to use";
    EXPECT_EQ(ticks.count.load(), 1);
}

// createTimerOn returns a bare HANDLE that the queue owns; deleteTimerOn takes it by reference and
// sets it to nullptr. The second timer is never deleted on its own: deleting the queue with wait
// stops it.
TEST_F(TimerQueueTest, TimersOfAnOwnQueueFireAndGoWithTheirQueue) {
    UniqueTimerQueue queue = timers.createQueue();
    ASSERT_TRUE(queue);
    HANDLE timer = timers.createTimerOn<&countTick>(queue.get(), &ticks, 600000, 10);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timers.changeTimerOn(queue.get(), timer, 0, 10));
    ASSERT_TRUE(ticks.waitForTick());
    EXPECT_NE(ticks.thread.load(), ::GetCurrentThreadId());
    EXPECT_TRUE(timers.deleteTimerOn(queue.get(), timer, TimerDeletion::wait()));
    EXPECT_EQ(timer, nullptr);
    EXPECT_FALSE(timers.deleteTimerOn(queue.get(), timer));

    HANDLE second = timers.createTimerOn<&countTick>(queue.get(), &ticks, 0, 10);
    ASSERT_TRUE(ticks.waitForTick());
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(timers.deleteQueue(queue, TimerDeletion::wait()));
    EXPECT_FALSE(queue);
    const int count = ticks.count;
    ::Sleep(100);
    EXPECT_EQ(ticks.count.load(), count) << "deleting the queue stopped its timer";
    EXPECT_FALSE(timers.deleteQueue(queue));
}

// The queue is deleted with noWait while its only timer's routine is held; the handle empties at
// once and the routine still runs to its end.
TEST_F(TimerQueueTest, AQueueDeletedWhileACallbackRunsIsGoneAllTheSame) {
    ::ResetEvent(ticks.release.get());
    UniqueTimerQueue queue = timers.createQueue();
    timers.createTimerOn<&countTick>(queue.get(), &ticks, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(ticks.entered.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_TRUE(timers.deleteQueue(queue, TimerDeletion::noWait()));
    EXPECT_FALSE(queue);
    ::SetEvent(ticks.release.get());
    EXPECT_EQ(::WaitForSingleObject(ticks.left.get(), kPatience), WAIT_OBJECT_0);
}

TEST_F(TimerQueueTest, TheCallbackShapeServesAsADoNothingCallback) {
    // callbackShape is accepted as a routine with a null context.
    UniqueTimer timer = timers.createTimer<&TimerQueue::callbackShape>(nullptr, 0, 0);
    EXPECT_TRUE(timer);
    ::Sleep(20);
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::wait()));
}

// A timer with a 200 ms period would tick about twice more in 450 ms; a count of 1 shows the
// handle deleted the timer when the scope closed.
TEST_F(TimerQueueTest, ATimerHandleDeletesItsTimerWhenItGoes) {
    {
        // Dropped right after the first tick, long before the second.
        UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 0, 200);
        ASSERT_TRUE(ticks.waitForTick());
    }
    ::Sleep(450);
    EXPECT_EQ(ticks.count.load(), 1);
}

// A routine that drops the handle of its own timer (or queue) once the test has
// stored it there.
struct SelfDrop {
    UniqueTimer timer;
    UniqueTimerQueue queue;
    // Set only after the handle has been assigned, so the routine never resets a member that is
    // still empty.
    UniqueKernelHandle stored{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle dropped{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

void dropOwnTimer(SelfDrop* self, bool) {
    ::WaitForSingleObject(self->stored.get(), kPatience);
    // Resetting the owning handle from inside its own routine must not wait for that routine, or
    // it would wait for itself; dropped is set only if the reset returned.
    self->timer.reset();
    ::SetEvent(self->dropped.get());
}

void dropOwnQueue(SelfDrop* self, bool) {
    ::WaitForSingleObject(self->stored.get(), kPatience);
    self->queue.reset();
    ::SetEvent(self->dropped.get());
}

TEST_F(TimerQueueTest, AHandleDroppedInsideItsOwnRoutineDoesNotWaitForIt) {
    SelfDrop self;
    self.timer = timers.createTimer<&dropOwnTimer>(&self, 0, 0);
    ASSERT_TRUE(self.timer);
    ::SetEvent(self.stored.get());
    EXPECT_EQ(::WaitForSingleObject(self.dropped.get(), kPatience), WAIT_OBJECT_0) << "the drop waited for itself";
    EXPECT_FALSE(self.timer);
}

TEST_F(TimerQueueTest, AQueueDroppedInsideTheRoutineOfItsTimerDoesNotWaitForIt) {
    SelfDrop self;
    self.queue = timers.createQueue();
    ASSERT_TRUE(self.queue);
    ASSERT_NE(timers.createTimerOn<&dropOwnQueue>(self.queue.get(), &self, 0, 0), nullptr);
    ::SetEvent(self.stored.get());
    EXPECT_EQ(::WaitForSingleObject(self.dropped.get(), kPatience), WAIT_OBJECT_0) << "the drop waited for itself";
    EXPECT_FALSE(self.queue);
}

// A routine that waits for the thread that owns its timer, as one that sends to a
// window of the user-interface thread does.
struct WaitsForOwner {
    UniqueKernelHandle entered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle ownerDone{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle left{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::atomic<bool> ownerAnswered{false};
};

void waitForOwner(WaitsForOwner* state, bool) {
    ::SetEvent(state->entered.get());
    state->ownerAnswered = ::WaitForSingleObject(state->ownerDone.get(), kPatience) == WAIT_OBJECT_0;
    ::SetEvent(state->left.get());
}

// The handle goes out of scope while the routine waits on ownerDone, which the test thread sets
// only after the drop; ownerAnswered being true shows the drop returned before the routine's wait
// ran out.
TEST_F(TimerQueueTest, AHandleDroppedOnTheThreadItsRoutineWaitsForReturnsAtOnce) {
    WaitsForOwner state;
    {
        UniqueTimer timer = timers.createTimer<&waitForOwner>(&state, 0, 0);
        ASSERT_EQ(::WaitForSingleObject(state.entered.get(), kPatience), WAIT_OBJECT_0);
    }
    ::SetEvent(state.ownerDone.get());
    ASSERT_EQ(::WaitForSingleObject(state.left.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_TRUE(state.ownerAnswered.load()) << "the drop held the owner until the routine gave up";
}

// The releaser thread sets release after 50 ms; left is already set when the waiting delete
// returns, which is checked with a zero timeout.
TEST_F(TimerQueueTest, AWaitingDeleteReturnsOnlyAfterTheRunningRoutine) {
    ::ResetEvent(ticks.release.get());
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(ticks.entered.get(), kPatience), WAIT_OBJECT_0);
    // The routine is let go a moment after the delete has started to wait.
    std::thread releaser([&] {
        ::Sleep(50);
        ::SetEvent(ticks.release.get());
    });
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::wait()));
    EXPECT_EQ(::WaitForSingleObject(ticks.left.get(), 0), WAIT_OBJECT_0) << "the routine had returned";
    releaser.join();
}

// cancel(done) returns at once and empties the handle; done stays unset while the routine is held
// and is set after it returns, by which time left is set.
TEST_F(TimerQueueTest, ACancelReturnsAtOnceAndSetsItsEventWhenTheRoutineHasReturned) {
    ::ResetEvent(ticks.release.get());
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(ticks.entered.get(), kPatience), WAIT_OBJECT_0);
    UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::cancel(done.get())));
    EXPECT_FALSE(timer);
    EXPECT_EQ(::WaitForSingleObject(done.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the routine still runs";
    ::SetEvent(ticks.release.get());
    EXPECT_EQ(::WaitForSingleObject(done.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_EQ(::WaitForSingleObject(ticks.left.get(), 0), WAIT_OBJECT_0) << "set after the routine had returned";
}

// With no routine running, the cancel's event is set.
TEST_F(TimerQueueTest, ACancelOfAnIdleTimerSetsItsEvent) {
    UniqueTimer timer = timers.createTimer<&countTick>(&ticks, 600000, 0);
    UniqueKernelHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::cancel(done.get())));
    EXPECT_EQ(::WaitForSingleObject(done.get(), kPatience), WAIT_OBJECT_0);
}

struct Throws {
    std::atomic<int> calls{0};
    UniqueKernelHandle thirdCall{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
};

// Throws on every call; the third call's event shows that the periodic timer kept calling after
// two throws and that the process kept running.
void throwEveryTime(Throws* state, bool) {
    if (++state->calls == 3) ::SetEvent(state->thirdCall.get());
    throw std::runtime_error("a routine that fails");
}

TEST_F(TimerQueueTest, ARoutineThatThrowsLeavesTheProgramAndTheTimerRunning) {
    Throws state;
    UniqueTimer timer = timers.createTimer<&throwEveryTime>(&state, 0, 10);
    ASSERT_TRUE(timer);
    EXPECT_EQ(::WaitForSingleObject(state.thirdCall.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_TRUE(timers.deleteTimer(timer, TimerDeletion::wait()));
}

}  // namespace
}  // namespace zorv
