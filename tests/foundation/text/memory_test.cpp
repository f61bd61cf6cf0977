/*
 * Tests low-level memory helpers: 32-bit reads and writes at unaligned offsets, reads through
 * addresses, addresses of variables and routines, calls through routine pointers, and byte-array
 * data. It also covers zero-filled heap blocks from the process heap or a given heap, dispatch of
 * `callSlot` through a routine table, a directory check against real temporary paths, and the
 * layout of `IntPair`. In these tests, null inputs give 0 or null instead of faulting.
 */
#include "foundation/text/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace zorv {
namespace {

TEST(Words, ReadAndWriteAtOffsetsAndThroughAddresses) {
    std::uint8_t block[12] = {};
    // Offset 3 is not 4-aligned. The write returns the address it wrote to, block + 3, and returns
    // null for a null block.
    EXPECT_EQ(writeInt32At(block, 3, -2), block + 3) << "unaligned offsets work";
    EXPECT_EQ(readInt32At(block, 3), -2);
    EXPECT_EQ(readInt32(block + 3), -2);
    EXPECT_EQ(readInt32(nullptr), 0);
    EXPECT_EQ(writeInt32At(nullptr, 4, 1), nullptr);

    const wchar_t wide[] = L"\u4E2D";
    EXPECT_EQ(readWideChar(wide), 0x4E2Du);
    // `wchar_t` is two bytes on Windows, so byte offset 2 is the terminating zero unit of the
    // one-unit string.
    EXPECT_EQ(readWideChar(reinterpret_cast<const std::uint8_t*>(wide) + 2), 0u);

    std::uintptr_t target = 0xCAFE;
    std::uintptr_t* holder = &target;
    // `readIndirect` follows the given pointer to `holder` and then `holder` to `target`. When the
    // stored pointer is null it gives 0.
    EXPECT_EQ(readIndirect(&holder), 0xCAFEu);
    std::uintptr_t* none = nullptr;
    EXPECT_EQ(readIndirect(&none), 0u);
}

int addOne(int value) { return value + 1; }
std::int64_t wide64() { return INT64_C(0x123456789); }

TEST(Addresses, OfVariablesAndRoutinesAndCallsThroughThem) {
    int variable = 5;
    EXPECT_EQ(addressOf(variable), reinterpret_cast<std::uintptr_t>(&variable));
    EXPECT_EQ(routineAddress(&addOne), reinterpret_cast<std::uintptr_t>(&addOne));
    EXPECT_EQ(callThroughPointer(&addOne, 41), 42);
    // The value needs more than 32 bits, so a result cut to 32 bits would fail the check.
    EXPECT_EQ(callThroughPointer(&wide64), INT64_C(0x123456789)) << "a 64-bit result comes back whole";
    int (*nothing)(int) = nullptr;
    // Calling through a null routine pointer gives 0 instead of a call.
    EXPECT_EQ(callThroughPointer(nothing, 1), 0);
}

// The helper must give null for an empty array, whatever the array's own `data()` returns.
TEST(ByteArrays, DataOfAnEmptyArrayIsNull) {
    Bytes empty;
    Bytes some{1, 2};
    EXPECT_EQ(byteArrayData(empty), nullptr);
    EXPECT_EQ(byteArrayData(some), some.data());
}

TEST(Heap, BlocksAreZeroFilledAndHeapZeroIsTheProcessHeap) {
    auto* block = static_cast<std::uint8_t*>(heapAllocZeroed(64));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(block[i], 0);
    // `HeapSize` on the process heap reports exactly 64, which shows the one-argument allocation
    // comes from the process heap.
    EXPECT_EQ(::HeapSize(::GetProcessHeap(), 0, block), 64u);
    heapFree(block);
    heapFree(nullptr);

    HANDLE heap = ::HeapCreate(0, 0, 0);
    void* stored = nullptr;
    // `heapNew` stores the block through its last argument and also returns it.
    void* made = heapNew(heap, 16, &stored);
    EXPECT_EQ(made, stored);
    EXPECT_EQ(::HeapSize(heap, 0, made), 16u) << "the block comes from the given heap";
    heapFree(made, heap);
    ::HeapDestroy(heap);

    // SIZE_MAX / 2 bytes cannot be allocated, and the helper reports this with null.
    EXPECT_EQ(heapAllocZeroed(SIZE_MAX / 2), nullptr) << "an impossible size gives null";
}

// Global record of the latest `recordingSlot` call. The running call count shows whether a call
// that should be skipped happened.
struct CallLog {
    void* record = nullptr;
    SlotValues values{};
    int calls = 0;
};
CallLog lastCall;

std::intptr_t recordingSlot(void* record, const SlotValues& values) {
    // The count carries over from the previous value; the test resets it with `lastCall = {}`
    // before calling.
    lastCall = {record, values, lastCall.calls + 1};
    return 77;
}

TEST(CallSlot, CallsTheEntryWithTheRecordAndZeroForMissingValues) {
    // Entry 0 is empty and entry 1 records its call, so one table covers both the dispatch path
    // and the skip path.
    SlotRoutine table[] = {nullptr, &recordingSlot};
    SlotRecord record{table};
    lastCall = {};
    EXPECT_EQ(callSlot(&record, 1, 5, -6), 77);
    EXPECT_EQ(lastCall.record, &record);
    // Only two values are given, and every other position arrives as 0.
    EXPECT_EQ(lastCall.values, (SlotValues{5, -6, 0, 0, 0, 0, 0, 0}));

    // An empty entry returns 0 without a call, so the call count stays at 1.
    EXPECT_EQ(callSlot(&record, 0, 1), 0) << "an empty entry calls nothing";
    EXPECT_EQ(lastCall.calls, 1);
    EXPECT_EQ(callSlot(static_cast<SlotRecord*>(nullptr), 1), 0);
}

// `GetTempPathA` yields an existing folder. `GetTempFileNameA` with unique value 0 creates the
// file, so the path exists but is not a directory. After deletion the path is missing, and both
// the missing path and "" give false.
TEST(IsDirectory, TrueOnlyForFolders) {
    char folder[MAX_PATH];
    ASSERT_NE(::GetTempPathA(MAX_PATH, folder), 0u);
    EXPECT_TRUE(isDirectory(folder));
    char file[MAX_PATH];
    ASSERT_NE(::GetTempFileNameA(folder, "zd", 0, file), 0u);
    EXPECT_FALSE(isDirectory(file));
    ::DeleteFileA(file);
    EXPECT_FALSE(isDirectory(file)) << "a missing path";
    EXPECT_FALSE(isDirectory(""));
}

TEST(IntPairs, HoldFirstAndSecond) {
    constexpr IntPair pair = makeIntPair(-3, 7);
    static_assert(pair.first == -3 && pair.second == 7);
    // On Windows `int` is 32 bits, so the size of 8 means two ints with no padding.
    static_assert(sizeof(IntPair) == 8);
}

}  // namespace
}  // namespace zorv
