// The Tab rule a thread's running loop names while it looks at the queue.
#include "foundation/system/tab_key_loop_rule.h"

#include <gtest/gtest.h>

#include <thread>

namespace zorv {
namespace {

bool handsTabOn(HWND) { return true; }
bool movesTheFocus(HWND) { return false; }

// Scopes nest like a stack: each one restores, when it goes, the rule named before it, a null rule
// included. The rule is held per thread, so a new thread sees nullptr while the outer scope still
// lives.
TEST(TabKeyLoopScopeTest, NamesItsRuleWhileItLivesAndOnItsOwnThreadOnly) {
    EXPECT_EQ(runningLoopTabRule(), nullptr) << "no loop has named one: the plain rule";
    {
        const TabKeyLoopScope outer(&handsTabOn);
        EXPECT_EQ(runningLoopTabRule(), &handsTabOn);
        {
            const TabKeyLoopScope inner(nullptr);
            EXPECT_EQ(runningLoopTabRule(), nullptr);
            const TabKeyLoopScope innermost(&movesTheFocus);
            EXPECT_EQ(runningLoopTabRule(), &movesTheFocus);
        }
        EXPECT_EQ(runningLoopTabRule(), &handsTabOn) << "the outer one again";
        TabKeyLoopRule onAnotherThread = &movesTheFocus;
        // Starts as a non-null rule, so the nullptr check shows that the other thread really wrote
        // it.
        std::thread([&] { onAnotherThread = runningLoopTabRule(); }).join();
        EXPECT_EQ(onAnotherThread, nullptr);
    }
    EXPECT_EQ(runningLoopTabRule(), nullptr);
}

}  // namespace
}  // namespace zorv
