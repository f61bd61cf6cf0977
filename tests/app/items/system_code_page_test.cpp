// The items' tests run twice: in the code page 936 of the whole run, and once more in
// the Western code page 1252 (the run "test_app_items.WesternCodePage" of this folder's
// CMakeLists.txt), where a conversion that takes the system's code page for 936 shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace zorv {
namespace {

TEST(SystemCodePageTest, IsTheOneTheRunAsksFor) {
    const char* asked = std::getenv("ZORV_EXPECTED_ANSI_CODE_PAGE");
    EXPECT_EQ(::GetACP(), asked != nullptr ? static_cast<UINT>(std::atoi(asked)) : 936u);
}

}  // namespace
}  // namespace zorv
