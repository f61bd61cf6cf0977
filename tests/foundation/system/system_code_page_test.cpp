// The folder tests run twice: in the code page 936 of the whole run, and once more in
// the Western code page 1252 (the run "test_foundation_system.WesternCodePage" of this
// folder's CMakeLists.txt), where a path handed to the system as 8-bit text would be read
// in the system's code page rather than in 936.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/expected_code_page.h"

namespace zorv {
namespace {

TEST(SystemCodePageTest, IsTheOneTheRunAsksFor) { EXPECT_EQ(::GetACP(), testing_support::expectedAnsiCodePage()); }

}  // namespace
}  // namespace zorv
