/*
 * Pins `guardedCall`'s rules: the body's result when it returns, the fallback's result when it
 * throws anything, and a value-initialised result (0, null) when the fallback throws too or is
 * absent; void bodies run their fallback only on a throw.
 */
#include "foundation/system/c_boundary.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

namespace zorv {
namespace {

TEST(GuardedCallTest, AnswersTheBodysResultWhenItReturns) {
    int fallbacks = 0;
    EXPECT_EQ(guardedCall([] { return 7; }, [&] { return ++fallbacks; }), 7);
    EXPECT_EQ(fallbacks, 0);
}

TEST(GuardedCallTest, AnExceptionFromTheBodyGivesTheFallbacksAnswer) {
    EXPECT_EQ(guardedCall([]() -> long { throw std::bad_alloc(); }, [] { return 42L; }), 42L);
    EXPECT_EQ(guardedCall([]() -> std::string { throw 3; }, [] { return std::string("default"); }), "default");
}

TEST(GuardedCallTest, AFallbackThatThrowsGivesTheNeutralValue) {
    EXPECT_EQ(guardedCall([]() -> int { throw std::runtime_error("body"); },
                          []() -> int { throw std::runtime_error("fallback"); }),
              0);
    // With no fallback, a throwing body answers null.
    EXPECT_EQ(guardedCall([]() -> void* { throw 1; }), nullptr);
}

TEST(GuardedCallTest, VoidBodiesRunTheFallbackOnlyWhenTheyThrow) {
    int fallbacks = 0;
    guardedCall([] {}, [&] { ++fallbacks; });
    EXPECT_EQ(fallbacks, 0);
    guardedCall([] { throw std::bad_alloc(); }, [&] { ++fallbacks; });
    EXPECT_EQ(fallbacks, 1);
    // A throwing void body with no fallback still returns, so the exception never leaves
    // `guardedCall`.
    guardedCall([] { throw 1; });
}

}  // namespace
}  // namespace zorv
