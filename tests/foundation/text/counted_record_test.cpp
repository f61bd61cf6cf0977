/*
 * Tests a reference-counted record that lives in a caller-supplied Windows heap and carries its
 * own copy of a routine table. Each fixture instance makes a fresh private heap, builds records
 * with `make`, and counts live heap blocks before and after to see what each record allocates. The
 * table's routine bumps a counter owned by the fixture, which shows when and how often cleanup
 * runs. Counts are changed both through the static `addRef` and `release` helpers and through
 * `callSlot`, and the threaded test checks that concurrent changes never lose an update.
 */
#include "foundation/text/counted_record.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/heap_blocks.h"

namespace zorv {
namespace {

// Adds a pointer to the fixture's cleanup counter so the table routine can report each call; it
// stays null until `make` sets it.
struct TestRecord : CountedRecord {
    int* cleanups = nullptr;
};

// Table routine for the test kind: the opaque record is cast to `SlotRecord` and then down to
// `TestRecord`, and the counter it points to is incremented. The increment goes through
// `cleanups`, so it must only run on records built by `make`.
std::intptr_t countCleanup(void* record, const SlotValues&) {
    ++*static_cast<TestRecord*>(static_cast<SlotRecord*>(record))->cleanups;
    return 0;
}

// The one-entry kind table passed to `makeCountedRecord`; each record gets its own copy of it
// rather than pointing here.
constexpr SlotRoutine kTestKind[] = {&countCleanup};

class CountedRecords : public testing::Test {
protected:
    void TearDown() override { ::HeapDestroy(heap); }
    // gtest builds a new fixture for each test, so every test starts with an empty heap of its
    // own, and `TearDown` reclaims anything a test leaves behind.
    HANDLE heap = ::HeapCreate(0, 0, 0);
    int cleanups = 0;

    // Sets `cleanups` before handing the record out, so the table routine never dereferences a
    // null counter.
    TestRecord* make() {
        TestRecord* record = makeCountedRecord<TestRecord>(heap, kTestKind);
        record->cleanups = &cleanups;
        return record;
    }
};

TEST_F(CountedRecords, StartWithOneReferenceAndTheirOwnTable) {
    const int before = testing_support::liveHeapBlocks(heap);
    TestRecord* first = make();
    TestRecord* second = make();
    EXPECT_EQ(first->referenceCount, 1);
    EXPECT_EQ(first->heap, heap);
    EXPECT_NE(first->routines, second->routines) << "each record owns a copy of the table";
    // Two records add four blocks: each one takes one block for the record and one for its copied
    // table.
    EXPECT_EQ(testing_support::liveHeapBlocks(heap), before + 4);
    EXPECT_EQ(callSlot(first, CountedRecord::kQuery, 1, 2), 1);
    CountedRecord::release(first);
    CountedRecord::release(second);
}

TEST_F(CountedRecords, LastReleaseCleansUpAndFreesTableAndRecordOnce) {
    const int before = testing_support::liveHeapBlocks(heap);
    TestRecord* record = make();
    // Adding a reference through the slot returns the new count, 2. The following release returns
    // 1 and must not run cleanup.
    EXPECT_EQ(callSlot(record, CountedRecord::kAddRef), 2);
    EXPECT_EQ(CountedRecord::release(record), 1);
    EXPECT_EQ(cleanups, 0);
    EXPECT_EQ(testing_support::liveHeapBlocks(heap), before + 2) << "count 2 to 1 keeps the record";
    // The release that brings the count to 0 runs cleanup exactly once and frees both blocks,
    // bringing the heap back to `before`.
    EXPECT_EQ(callSlot(record, CountedRecord::kRelease), 0);
    EXPECT_EQ(cleanups, 1);
    EXPECT_EQ(testing_support::liveHeapBlocks(heap), before) << "table and record are freed";
}

// Four threads each pair 10000 `addRef` calls with 10000 `release` calls. A lost update could drop
// the count to 0 and run cleanup early, or leave it somewhere other than 1.
TEST_F(CountedRecords, CountsChangeAtomicallyAcrossThreads) {
    TestRecord* record = make();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([record] {
            for (int i = 0; i < 10000; ++i) {
                CountedRecord::addRef(record);
                CountedRecord::release(record);
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(record->referenceCount, 1);
    EXPECT_EQ(cleanups, 0);
    CountedRecord::release(record);
    EXPECT_EQ(cleanups, 1);
}

// A null record gives 0 from `addRef` and `release`, and `freeRecord` returns without touching
// memory.
TEST(CountedRecordNull, OperationsOnNoRecordDoNothing) {
    EXPECT_EQ(CountedRecord::addRef(nullptr), 0);
    EXPECT_EQ(CountedRecord::release(nullptr), 0);
    CountedRecord::freeRecord(nullptr);
}

}  // namespace
}  // namespace zorv
