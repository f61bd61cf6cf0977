/*
 * Tests the heap behind every JSON value. It must exist before other globals are built, hand out
 * 8-aligned blocks that come zeroed even when reused, refuse sizes it cannot serve, serve several
 * threads at once, and copy and measure NUL-ended text.
 */
#include "foundation/json/json_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "foundation/json/json_value.h"

namespace zorv {
namespace {

// A global made during static initialisation, as the launcher's global documents are.
struct MadeBeforeMain {
    // This runs during static initialisation of this file, before main, so the heap must already
    // be able to serve it.
    JsonValue* root = newJsonRoot();
};
MadeBeforeMain madeBeforeMain;

TEST(JsonHeap, ExistsBeforeOtherGlobalsAreMade) {
    ASSERT_NE(madeBeforeMain.root, nullptr);
    EXPECT_EQ(madeBeforeMain.root->type, JsonType::Object);
    EXPECT_EQ(madeBeforeMain.root->heap, jsonHeap());
    // Asking to create the heap again gives the same heap.
    EXPECT_EQ(createJsonHeap(), jsonHeap()) << "created once";
}

bool allZero(const void* block, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(block);
    return std::all_of(bytes, bytes + size, [](std::uint8_t b) { return b == 0; });
}

TEST(JsonHeap, BlocksStartZeroFilledAlsoWhenReused) {
    JsonHeap* heap = jsonHeap();
    // Fifty blocks of each size are filled with 0xA5 and released, and then one more block is
    // taken. A reused block must still come back zeroed, and every block is checked to be
    // 8-aligned.
    for (std::size_t size : {1u, 8u, 24u, 100u, 504u, 505u, 4096u, 300000u}) {
        std::vector<void*> blocks;
        for (int i = 0; i < 50; ++i) {
            void* block = heap->allocate(size);
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(allZero(block, size)) << size;
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u);
            std::memset(block, 0xA5, size);
            blocks.push_back(block);
        }
        for (void* block : blocks) heap->release(block);
        void* again = heap->allocate(size);
        EXPECT_TRUE(allZero(again, size)) << size;
        heap->release(again);
    }
    heap->release(nullptr);
}

TEST(JsonHeap, RefusesImpossibleSizes) {
    // These sizes must give null rather than a block smaller than asked.
    EXPECT_EQ(jsonHeap()->allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(jsonHeap()->allocate(SIZE_MAX - 4), nullptr);
}

// Threads allocate, fill, check and release blocks, half of them on a thread other
// than the one that made them; a block handed out twice or overwritten shows as a
// wrong pattern.
TEST(JsonHeap, ServesManyThreadsAtOnce) {
    // 4 threads each take 20000 blocks of 1 to 40 words. Every block is filled with t × kBlocks +
    // i, which is unique per block. For example, thread 1's block 5 holds 20005.
    constexpr int kThreads = 4;
    constexpr int kBlocks = 20000;
    std::vector<std::vector<std::uint32_t*>> made(kThreads);
    auto fill = [&](int t) {
        for (int i = 0; i < kBlocks; ++i) {
            const std::size_t words = 1 + (i % 40);
            auto* block = static_cast<std::uint32_t*>(jsonHeap()->allocate(words * 4));
            ASSERT_NE(block, nullptr);
            std::fill(block, block + words, static_cast<std::uint32_t>(t * kBlocks + i));
            made[t].push_back(block);
        }
    };
    auto check = [&](int t, int from, int to) {
        for (int i = from; i < to; ++i) {
            const std::size_t words = 1 + (i % 40);
            std::uint32_t* block = made[t][i];
            for (std::size_t w = 0; w < words; ++w) ASSERT_EQ(block[w], static_cast<std::uint32_t>(t * kBlocks + i));
            jsonHeap()->release(block);
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(fill, t);
    for (auto& thread : threads) thread.join();
    threads.clear();
    // For each t, one thread checks and frees the first half of thread t's blocks, and another
    // frees the second half of thread (t + 1) % 4's. None of these run on the thread that filled
    // the blocks.
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(check, t, 0, kBlocks / 2);
        threads.emplace_back(check, (t + 1) % kThreads, kBlocks / 2, kBlocks);
    }
    for (auto& thread : threads) thread.join();
}

TEST(JsonText, CopiesUnitsWithANul) {
    wchar_t* text = copyJsonText(jsonHeap(), L"ab\u4E2D");
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, L"ab\u4E2D");
    // The length counts units without the NUL: a, b and one more unit make 3. Null text has length
    // 0.
    EXPECT_EQ(jsonTextLength(text), 3u);
    EXPECT_EQ(jsonTextLength(nullptr), 0u);
    jsonHeap()->release(text);
    // With no heap there is no copy.
    EXPECT_EQ(copyJsonText(nullptr, L"a"), nullptr);
}

}  // namespace
}  // namespace zorv
