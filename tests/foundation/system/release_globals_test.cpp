#include "foundation/system/release_globals.h"

#include <gtest/gtest.h>

#include "foundation/json/json_document.h"
#include "foundation/store/hash_table.h"
#include "tests/support/allocation_ledger.h"

namespace zorv {
namespace {

using testing_support::AllocationLedger;

// The foundation objects that the launcher keeps as globals, used and then destroyed as
// its exit does.
void liveAndDieLikeTheLaunchersGlobals() {
    JsonDocument settings;
    ASSERT_TRUE(settings.load("{\"debug\":\"0\",\"items\":[1,2,3]}"));
    ASSERT_TRUE(settings.setString("lang", "zh-CN"));
    HashTable cache;
    ASSERT_TRUE(cache.create(ValueTypeCode::Text, ValueTypeCode::ByteArray));
    ASSERT_EQ(cache.set(std::string("icon"), Bytes{1, 2, 3}), 0);
    ASSERT_EQ(settings.toJson("lang"), "\"zh-CN\"");
}

TEST(ReleaseGlobals, AtTheEndFindsNothingLeftAndLeavesTheFoundationUsable) {
    liveAndDieLikeTheLaunchersGlobals();  // the JSON pool takes its first chunk here
    AllocationLedger ledger;
    ASSERT_TRUE(ledger.watching());
    liveAndDieLikeTheLaunchersGlobals();
    releaseGlobals();
    releaseGlobals();
    EXPECT_GT(ledger.allocations(), 0) << "the ledger sees the globals' work";
    EXPECT_EQ(ledger.outstanding(), 0) << "the globals and releaseGlobals leave no block behind";
    JsonDocument afterwards;
    EXPECT_TRUE(afterwards.load("[1]"));
    EXPECT_EQ(afterwards.toJson(), "[1]");
}

}  // namespace
}  // namespace zorv
