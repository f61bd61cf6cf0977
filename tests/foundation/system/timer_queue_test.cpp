#include "foundation/system/timer_queue.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zorv {
namespace {

constexpr DWORD kPatience = 5000;  // ms; a timer that has not fired by then never will

// What a callback saw, shared with the test thread.
struct Ticks {
    std::atomic<int> count{0};
    std::atomic<DWORD> thread{0};
    std::atomic<bool> fired{true};
    UniqueKernelHandle ticked{::CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    UniqueKernelHandle entered{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueKernelHandle release{::CreateEventW(nullptr, TRUE, TRUE, nullptr)};  // set: callbacks do not block
    UniqueKernelHandle left{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};

    bool waitForTick() const { return ::WaitForSingleObject(ticked.get(), kPatience) == WAIT_OBJECT_0; }
};

void CALLBACK countTick(void* parameter, BOOLEAN fired) {
    auto* ticks = static_cast<Ticks*>(parameter);
    ticks->thread = ::GetCurrentThreadId();
    ticks->fired = ticks->fired && fired != FALSE;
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

TEST_F(TimerQueueTest, AOneShotTimerFiresOnceOnATimerThread) {
    UniqueTimer timer = timers.createTimer(&countTick, &ticks, 0, 0);
    ASSERT_TRUE(timer);
    ASSERT_TRUE(ticks.waitForTick());
    EXPECT_NE(ticks.thread.load(), ::GetCurrentThreadId());
    EXPECT_TRUE(ticks.fired.load());
    ::Sleep(150);
    EXPECT_EQ(ticks.count.load(), 1);
    EXPECT_TRUE(timers.deleteTimer(timer, CallbackWait::Wait));
}

TEST_F(TimerQueueTest, APeriodicTimerStopsWhenDeleted) {
    UniqueTimer timer = timers.createTimer(&countTick, &ticks, 0, 10);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ticks.waitForTick());
    EXPECT_TRUE(timers.deleteTimer(timer, CallbackWait::Wait));
    EXPECT_FALSE(timer) << "a deleted timer's handle is emptied";
    const int count = ticks.count;
    ::Sleep(100);
    EXPECT_EQ(ticks.count.load(), count);
    EXPECT_FALSE(timers.deleteTimer(timer)) << "a second delete finds nothing";
}

TEST_F(TimerQueueTest, ChangingATimerMovesItsDueTime) {
    UniqueTimer timer = timers.createTimer(&countTick, &ticks, 600000, 0);
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timers.changeTimer(timer, 0, 0));
    EXPECT_TRUE(ticks.waitForTick());
    EXPECT_TRUE(timers.deleteTimer(timer, CallbackWait::Wait));
    EXPECT_FALSE(timers.changeTimer(timer, 0, 0));
}

TEST_F(TimerQueueTest, ATimerDeletedWhileItsCallbackRunsLeavesNoHandleBehind) {
    ::ResetEvent(ticks.release.get());
    UniqueTimer timer = timers.createTimer(&countTick, &ticks, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(ticks.entered.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_TRUE(timers.deleteTimer(timer, CallbackWait::NoWait)) << "the system has taken the timer";
    EXPECT_FALSE(timer);
    ::SetEvent(ticks.release.get());
    ASSERT_EQ(::WaitForSingleObject(ticks.left.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_FALSE(timers.deleteTimer(timer)) << "nothing is left for a later delete to use";
    EXPECT_EQ(ticks.count.load(), 1);
}

TEST_F(TimerQueueTest, TimersOfAnOwnQueueFireAndGoWithTheirQueue) {
    UniqueTimerQueue queue = timers.createQueue();
    ASSERT_TRUE(queue);
    HANDLE timer = timers.createTimerOn(queue.get(), &countTick, &ticks, 600000, 10);
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timers.changeTimerOn(queue.get(), timer, 0, 10));
    ASSERT_TRUE(ticks.waitForTick());
    EXPECT_NE(ticks.thread.load(), ::GetCurrentThreadId());
    EXPECT_TRUE(timers.deleteTimerOn(queue.get(), timer, CallbackWait::Wait));
    EXPECT_EQ(timer, nullptr);
    EXPECT_FALSE(timers.deleteTimerOn(queue.get(), timer));

    HANDLE second = timers.createTimerOn(queue.get(), &countTick, &ticks, 0, 10);
    ASSERT_TRUE(ticks.waitForTick());
    EXPECT_NE(second, nullptr);
    EXPECT_TRUE(timers.deleteQueue(queue, CallbackWait::Wait));
    EXPECT_FALSE(queue);
    const int count = ticks.count;
    ::Sleep(100);
    EXPECT_EQ(ticks.count.load(), count) << "deleting the queue stopped its timer";
    EXPECT_FALSE(timers.deleteQueue(queue));
}

TEST_F(TimerQueueTest, AQueueDeletedWhileACallbackRunsIsGoneAllTheSame) {
    ::ResetEvent(ticks.release.get());
    UniqueTimerQueue queue = timers.createQueue();
    timers.createTimerOn(queue.get(), &countTick, &ticks, 0, 0);
    ASSERT_EQ(::WaitForSingleObject(ticks.entered.get(), kPatience), WAIT_OBJECT_0);
    EXPECT_TRUE(timers.deleteQueue(queue, CallbackWait::NoWait));
    EXPECT_FALSE(queue);
    ::SetEvent(ticks.release.get());
    EXPECT_EQ(::WaitForSingleObject(ticks.left.get(), kPatience), WAIT_OBJECT_0);
}

TEST_F(TimerQueueTest, TheCallbackShapeServesAsADoNothingCallback) {
    UniqueTimer timer = timers.createTimer(&TimerQueue::callbackShape, nullptr, 0, 0);
    EXPECT_TRUE(timer);
    ::Sleep(20);
    EXPECT_TRUE(timers.deleteTimer(timer, CallbackWait::Wait));
}

TEST_F(TimerQueueTest, ATimerHandleDeletesItsTimerWhenItGoes) {
    {
        UniqueTimer timer = timers.createTimer(&countTick, &ticks, 0, 10);
        ASSERT_TRUE(ticks.waitForTick());
    }
    const int count = ticks.count;
    ::Sleep(100);
    EXPECT_EQ(ticks.count.load(), count);
}

}  // namespace
}  // namespace zorv
