// The plain wait with messages answers the table of every wait with messages.
#include "foundation/system/message_wait.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/message_wait_cases.h"

namespace zorv {
namespace {

using testing_support::WaitCase;

class PlainWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(PlainWaitTest, EndsAsItsHandleItsTimeOrAQuitSays) {
    testing_support::expectWaitCase(&waitDispatchingMessages, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ends, PlainWaitTest, testing_support::kMessageWaitCases, testing_support::CaseName());

}  // namespace
}  // namespace zorv
