#include "tests/support/engine/script_values.h"

#include <gtest/gtest.h>

namespace zorv::engine_standin {
namespace {

// A reader that shows the start of a long string takes only that start, and learns the
// whole length apart.
TEST(ScriptValuesTest, ReadKeepsTheUnitsAskedForAndLengthIsTheWholeString) {
    ScriptValues values;
    const ScriptWord text = values.makeString(L"abcdef");
    EXPECT_EQ(values.read(text, 4), (ScriptContent{ScriptKind::String, L"abcd"}));
    EXPECT_EQ(values.read(text, 10), (ScriptContent{ScriptKind::String, L"abcdef"}));
    EXPECT_EQ(values.read(text), (ScriptContent{ScriptKind::String, L"abcdef"}));
    EXPECT_EQ(values.length(text), 6u);
    EXPECT_EQ(values.length(ScriptValues::constant(ScriptKind::True)), 0u);
}

}  // namespace
}  // namespace zorv::engine_standin
