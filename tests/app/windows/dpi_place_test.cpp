/*
 * Pins the placement arithmetic: centredIn and centredAt give the start that centres an extent,
 * truncating a half pixel toward zero, and scaledToDpi scales a 96-DPI size and rounds to the
 * nearest pixel.
 */
#include "app/windows/dpi_place.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"

namespace zorv {
namespace {

struct CentreCase {
    const char* name;
    int whole;
    int extent;
    int start;
};

class CentredIn : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredIn, TakesHalvesWithFractionsAndTruncatesTowardZero) {
    EXPECT_EQ(centredIn(GetParam().whole, GetParam().extent), GetParam().start);
    // Centred on the whole's middle, the same start.
    EXPECT_EQ(centredAt(GetParam().whole / 2.0, GetParam().extent), GetParam().start);
}

// Even: 512 - 295 = 217. OddWhole: 511.5 - 295 = 216.5, truncated to 216.
INSTANTIATE_TEST_SUITE_P(Extents, CentredIn, ::testing::Values(
    CentreCase{"Even", 1024, 590, 217},
    // 512 - 442.5: the half pixel is dropped.
    CentreCase{"OddExtent", 1024, 885, 69},
    CentreCase{"OddWhole", 1023, 590, 216},
    // 300 - 480.5 is -180.5: toward zero is -180, not -181.
    CentreCase{"LargerThanTheWhole", 600, 961, -180},
    CentreCase{"AsLarge", 768, 768, 0}),
    testing_support::CaseName());

TEST(CentredAt, PutsTheMiddleOfThePartOnThePoint) {
    EXPECT_EQ(centredAt(500, 590), 205);
    EXPECT_EQ(centredAt(100, 591), -195);  // -195.5 toward zero
}

// 590 * 144 / 96 = 885 and 470 * 144 / 96 = 705 exactly; 470 * 120 / 96 = 587.5 rounds up.
TEST(ScaledToDpi, RoundsToTheNearestPixel) {
    EXPECT_EQ(scaledToDpi(590, 96), 590);
    EXPECT_EQ(scaledToDpi(590, 144), 885);
    EXPECT_EQ(scaledToDpi(470, 144), 705);
    EXPECT_EQ(scaledToDpi(470, 120), 588);  // 587.5 up
}

}  // namespace
}  // namespace zorv
