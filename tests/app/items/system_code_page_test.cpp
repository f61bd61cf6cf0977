// The items' tests run twice: in the code page 936 of the whole run, and once more in
// the Western code page 1252 (the run "test_app_items.WesternCodePage" of this folder's
// CMakeLists.txt), where a conversion that takes the system's code page for 936 shows.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/expected_code_page.h"

namespace zorv {
namespace {

TEST(SystemCodePageTest, IsTheOneTheRunAsksFor) { EXPECT_EQ(::GetACP(), testing_support::expectedAnsiCodePage()); }

}  // namespace
}  // namespace zorv
