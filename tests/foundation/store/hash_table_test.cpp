/*
 * Checks the hash table through its public calls: the order `keys` lists entries in, when and how
 * the bucket array grows, what the table's private heap keeps after replace, remove and clear, how
 * copies share one table, and how lookups, refusals, a missing table and bad `create` arguments
 * are answered. Heap checks find the table's heap as the one heap `create` adds to the process and
 * count its live blocks before and after. Key order is read as a fingerprint of the bucket layout,
 * so these tests pin the masked hash, head insertion and the relinking done on growth.
 */
#include "foundation/store/hash_table.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/foundation/store/table_heaps.h"
#include "tests/support/case_name.h"

namespace zorv {
namespace {

using testing_support::heapsSince;
using testing_support::liveHeapBlocks;
using testing_support::processHeaps;

// Collects the keys through the table's own `keys` call, so each order check compares against
// exactly what a caller would get.
std::vector<HashItem> keysOf(const HashTable& table) {
    std::vector<HashItem> keys;
    table.keys(keys);
    return keys;
}

// Turns plain integers into a `HashItem` sequence so expected key lists compare directly with
// `keysOf`.
std::vector<HashItem> ints(std::initializer_list<std::int32_t> values) {
    return std::vector<HashItem>(values.begin(), values.end());
}

// Keys come out bucket by bucket from bucket 0 up; -1 masked to 2147483647 leaves remainder 1 mod
// 11, and 5 leaves 5, so -1 is listed first.
TEST(HashTableOrder, KeysFollowTheBucketOfTheirMaskedHash) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
    EXPECT_EQ(table.bucketCount(), 11);
    EXPECT_EQ(table.set(5, 50), 0);
    EXPECT_EQ(table.set(-1, 10), 0);
    EXPECT_EQ(keysOf(table), ints({-1, 5})) << "-1 goes to bucket 1, 5 to bucket 5";

    // Text and byte arrays with the same bytes hash alike, and an int hashes to itself; 3105 mod
    // 11 is 3, which puts "ab" ahead of "a" in bucket 9.
    EXPECT_EQ(typedHash(std::string("ab")), 3105);
    EXPECT_EQ(typedHash(Bytes{'a', 'b'}), 3105);
    EXPECT_EQ(typedHash(std::int32_t{-7}), -7);
    EXPECT_EQ(typedHash(HashItem{}), 0);
    HashTable texts;
    ASSERT_TRUE(texts.create(ValueTypeCode::Text, ValueTypeCode::Int32));
    texts.set(std::string("a"), 1);   // bucket 97 mod 11 = 9
    texts.set(std::string("ab"), 2);  // bucket 3
    EXPECT_EQ(keysOf(texts), (std::vector<HashItem>{std::string("ab"), std::string("a")}));
}

// 0, 11 and 22 all land in bucket 0 at 11 buckets; each new key becomes the chain head, so keys
// are listed newest first.
TEST(HashTableOrder, NewKeysGoToTheHeadOfTheirChain) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
    table.set(0, 0);
    table.set(11, 0);
    table.set(22, 0);
    EXPECT_EQ(keysOf(table), ints({22, 11, 0}));
}

TEST(HashTableGrowth, TheNinthNewKeyGrowsTheDefaultTableBeforeItIsInserted) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
    // 0 and 253 share bucket 0 at 11 and at 23 buckets; growth relinks each old chain
    // from head to tail onto the new heads, which turns their order round.
    for (std::int32_t key : {0, 253, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(table.set(key, key), 0);
    // Eight keys still fit in 11 buckets, and 0 and 253 read newest first in bucket 0.
    EXPECT_EQ(table.bucketCount(), 11);
    EXPECT_EQ(keysOf(table), ints({253, 0, 1, 2, 3, 4, 5, 6}));
    // The ninth key triggers growth to 23 buckets (2·11+1); the reversed bucket-0 chain shows the
    // relink happened before 7 went in.
    EXPECT_EQ(table.set(7, 7), 0);
    EXPECT_EQ(table.bucketCount(), 23);
    EXPECT_EQ(keysOf(table), ints({0, 253, 1, 2, 3, 4, 5, 6, 7}));
    // Keys 8 to 15 bring the count to 17 with no growth; the eighteenth key grows 23 to 47, again
    // twice plus one.
    for (std::int32_t key = 8; key < 16; ++key) table.set(key, key);
    EXPECT_EQ(table.count(), 17);
    EXPECT_EQ(table.bucketCount(), 23);
    table.set(16, 16);
    EXPECT_EQ(table.bucketCount(), 47);
    EXPECT_EQ(table.count(), 18);
    // After two growths every key still maps to its own value, so relinking lost or crossed no
    // entries.
    for (std::int32_t key = 0; key <= 16; ++key) EXPECT_EQ(table.get(key), HashItem(key)) << key;
}

class HashTableHeap : public testing::Test {
protected:
    // Makes the table and finds its private heap among the process's heaps.
    void makeTable(ValueTypeCode keyType, ValueTypeCode valueType) {
        // Snapshots the heaps first, so the single new heap can be pinned as the table's own.
        const auto before = processHeaps();
        ASSERT_TRUE(table.create(keyType, valueType));
        const auto added = heapsSince(before);
        // Exactly one new heap is required; a second or missing heap would make every block count
        // below meaningless.
        ASSERT_EQ(added.size(), 1u);
        heap = added.front();
    }
    HashTable table;
    HANDLE heap = nullptr;
};

TEST_F(HashTableHeap, ReplacingAValueKeepsTheCountAndFreesTheOldCopy) {
    makeTable(ValueTypeCode::Text, ValueTypeCode::ByteArray);
    ASSERT_EQ(table.set(std::string("icon"), Bytes(5000, 1)), 0);
    // The baseline holds one entry with a 5000-byte value copy.
    const int blocks = liveHeapBlocks(heap);
    // A `set` on an existing key answers 1, not 0; ten replacements of growing size must leave the
    // block count at the baseline.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(table.set(std::string("icon"), Bytes(5000 + i, 2)), 1);
    EXPECT_EQ(table.count(), 1);
    EXPECT_EQ(liveHeapBlocks(heap), blocks) << "each replaced value's copy is freed";
    EXPECT_EQ(table.get(std::string("icon")), HashItem(Bytes(5009, 2)));
}

TEST_F(HashTableHeap, RemoveAndClearFreeEntriesAndCopies) {
    makeTable(ValueTypeCode::Text, ValueTypeCode::Text);
    // Counted before any insert, so after `clear` the heap must be back to holding only what an
    // empty table holds.
    const int empty = liveHeapBlocks(heap);
    table.set(std::string("a"), std::string("1"));
    table.set(std::string("b"), std::string("2"));
    // `remove` answers 1 for a found key and 0 once it is gone.
    EXPECT_EQ(table.remove(std::string("a")), 1);
    EXPECT_EQ(table.remove(std::string("a")), 0);
    EXPECT_EQ(table.count(), 1);
    table.clear();
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(liveHeapBlocks(heap), empty);
}

TEST(HashTableSharing, CopiesShareOneTableAndTheLastHolderDestroysItsHeap) {
    const auto before = processHeaps();
    HashTable original;
    ASSERT_TRUE(original.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
    {
        // The copy refers to the same table, so a `set` through it is seen through `original`.
        HashTable copy = original;
        copy.set(1, 10);
        EXPECT_EQ(original.get(1), HashItem(10));
        // `close` drops only this holder's reference; the table and its heap live on while `copy`
        // holds them.
        original.close();
        EXPECT_FALSE(original.holdsTable());
        EXPECT_EQ(copy.get(1), HashItem(10)) << "the copy still holds the table";
        EXPECT_EQ(heapsSince(before).size(), 1u);
    }
    // Leaving the scope releases the last holder, which must take the private heap away with it.
    EXPECT_TRUE(heapsSince(before).empty()) << "the last release destroys the private heap";
}

TEST(HashTableSharing, CreateReplacesOnlyThisHoldersTable) {
    HashTable first;
    first.create(ValueTypeCode::Int32, ValueTypeCode::Int32);
    first.set(1, 1);
    HashTable second = first;
    // `create` on a shared holder builds a new table for that holder alone, leaving `first` with
    // its entry and type.
    ASSERT_TRUE(second.create(ValueTypeCode::Text, ValueTypeCode::Text));
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 0);
    EXPECT_EQ(second.keyType(), ValueTypeCode::Text);
}

TEST(HashTableLookups, AnswerByTheValueType) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Text, ValueTypeCode::ByteArray));
    // A missing key answers the empty value of the table's value type, here an empty byte array.
    EXPECT_EQ(table.get(std::string("absent")), HashItem(Bytes{})) << "an empty byte array";
    EXPECT_EQ(table.set(std::string("\xD6\xD0\xCE\xC4"), Bytes{1, 2}), 0);
    EXPECT_TRUE(table.containsKey(std::string("\xD6\xD0\xCE\xC4")));
    EXPECT_FALSE(table.containsKey(std::string("\xD6\xD0")));
    EXPECT_TRUE(table.containsValue(Bytes{1, 2}));
    EXPECT_FALSE(table.containsValue(Bytes{1}));
    // This 9-character key still finds the 4-byte key stored above.
    EXPECT_TRUE(table.containsKey(std::string("\xD6\xD0\xCE\xC4\0tail", 9))) << "a text ends at its NUL";

    HashTable counters;
    counters.create(ValueTypeCode::Int32, ValueTypeCode::Int32);
    // Absent keys answer 0 in an Int32-valued table and an empty string in a Text-valued one.
    EXPECT_EQ(counters.get(3), HashItem(0));
    HashTable names;
    names.create(ValueTypeCode::Int32, ValueTypeCode::Text);
    EXPECT_EQ(names.get(3), HashItem(std::string()));
    std::vector<HashItem> list{HashItem(1)};
    // With a table held, `keys` empties the list before filling it, so even zero keys leave it
    // empty.
    EXPECT_EQ(names.keys(list), 0);
    EXPECT_TRUE(list.empty());
}

TEST(HashTableLookups, ItemsOfAnotherTypeThanTheTablesAreRefused) {
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Text, ValueTypeCode::ByteArray));
    // A key or value whose type differs from the table's, or an empty item as key, is refused with
    // -1 and nothing is stored.
    EXPECT_EQ(table.set(5, Bytes{1}), -1);
    EXPECT_EQ(table.set(std::string("k"), std::string("v")), -1);
    EXPECT_EQ(table.set(HashItem{}, Bytes{}), -1);
    EXPECT_EQ(table.count(), 0);
    EXPECT_FALSE(table.containsKey(5));
    // Lookups with a wrong-type key act as for a missing key.
    EXPECT_EQ(table.remove(5), 0);
    EXPECT_EQ(table.get(5), HashItem(Bytes{}));
}

// A holder that never created a table answers every call without failing: -1 for `set`, an empty
// untyped item for `get`, false, 0 or empty elsewhere.
TEST(HashTableWithoutTable, EveryOperationGivesItsNeutralAnswer) {
    HashTable table;
    EXPECT_FALSE(table.holdsTable());
    EXPECT_EQ(table.set(1, 1), -1);
    EXPECT_EQ(table.get(1), HashItem{});
    EXPECT_FALSE(table.containsKey(1));
    EXPECT_FALSE(table.containsValue(1));
    EXPECT_EQ(table.remove(1), 0);
    EXPECT_EQ(table.count(), 0);
    EXPECT_TRUE(table.toImage().empty());
    std::vector<HashItem> list{HashItem(1)};
    EXPECT_EQ(table.keys(list), 0);
    // Unlike the held-table case, the list is not cleared here.
    EXPECT_EQ(list.size(), 1u) << "the list stays untouched";
    table.clear();
    table.close();
}

TEST(HashTableCreate, ZeroBucketsAnswerLookupsAndGrowOnTheFirstInsert) {
    HashTable table;
    // A bucket count of 0 is accepted, and lookups on the empty array still answer normally.
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32, 0));
    EXPECT_FALSE(table.containsKey(4));
    EXPECT_EQ(table.get(4), HashItem(0));
    EXPECT_EQ(table.remove(4), 0);
    EXPECT_EQ(table.set(4, 40), 0);
    // The first insert grows 0 buckets to 1, the same twice-plus-one step.
    EXPECT_EQ(table.bucketCount(), 1);
    EXPECT_EQ(table.get(4), HashItem(40));
}

// One refused `create` call: a key type, bucket count and load factor, with a name for the test
// case.
struct BadCreateCase {
    const char* name;
    ValueTypeCode keyType;
    std::int32_t bucketCount;
    float loadFactor;
};

class HashTableBadCreate : public testing::TestWithParam<BadCreateCase> {};

TEST_P(HashTableBadCreate, IsRefusedAndKeepsTheTableHeldBefore) {
    const auto& c = GetParam();
    HashTable table;
    ASSERT_TRUE(table.create(ValueTypeCode::Int32, ValueTypeCode::Int32));
    table.set(1, 2);
    // Each case must fail and keep the table held before it, so the old entry is still found.
    EXPECT_FALSE(table.create(c.keyType, ValueTypeCode::Int32, c.bucketCount, c.loadFactor));
    EXPECT_EQ(table.get(1), HashItem(2));
}

// Covers a negative bucket count, zero, tiny and NaN load factors, and the type code 4 named
// UnknownType.
INSTANTIATE_TEST_SUITE_P(Cases, HashTableBadCreate, testing::Values(
    BadCreateCase{"NegativeBuckets", ValueTypeCode::Int32, -1, 0.75f},
    BadCreateCase{"ZeroLoadFactor", ValueTypeCode::Int32, 11, 0.0f},
    BadCreateCase{"TinyLoadFactor", ValueTypeCode::Int32, 11, 1e-8f},
    BadCreateCase{"NanLoadFactor", ValueTypeCode::Int32, 11, std::numeric_limits<float>::quiet_NaN()},
    BadCreateCase{"UnknownType", static_cast<ValueTypeCode>(4), 11, 0.75f}),
    testing_support::CaseName());

}  // namespace
}  // namespace zorv
