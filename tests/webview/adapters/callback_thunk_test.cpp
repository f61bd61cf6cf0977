// The x86 adapter as bytes (the same on both builds), its memory, and the adapters'
// ownership. The i686 build also runs an adapter for real; the x86_64 build, where the
// routine itself is the adapter, runs them through the stand-in engine (host tests).
#include "webview/adapters/callback_thunk.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/case_name.h"
#include "webview/adapters/callback_adapter.h"

namespace zorv {
namespace {

using Code = std::vector<std::uint8_t>;

// One expected adapter: the routine address and argument count given to the generator, and the
// exact bytes it must produce.
struct ThunkCase {
    const char* name;
    std::uint32_t routine;
    int arguments;
    Code code;
};

// Written out by hand from the instruction encodings, not from the generator.
const ThunkCase kThunkCases[] = {
    {"TwoArgumentsAt0x5000", 0x5000, 2,
     {0x55, 0x8B, 0xEC, 0xB8, 0x00, 0x50, 0x00, 0x00, 0xFF, 0xB5, 0x0C, 0x00, 0x00, 0x00, 0xFF, 0xB5, 0x08, 0x00, 0x00,
      0x00, 0xFF, 0xD0, 0x5D, 0xC3}},
    {"NoArguments", 0x12345678, 0, {0x55, 0x8B, 0xEC, 0xB8, 0x78, 0x56, 0x34, 0x12, 0xFF, 0xD0, 0x5D, 0xC3}},
    {"OneArgumentHighAddress", 0xDEADBEEF, 1,
     {0x55, 0x8B, 0xEC, 0xB8, 0xEF, 0xBE, 0xAD, 0xDE, 0xFF, 0xB5, 0x08, 0x00, 0x00, 0x00, 0xFF, 0xD0, 0x5D, 0xC3}},
    {"ThreeArguments", 0x00401000, 3,
     {0x55, 0x8B, 0xEC, 0xB8, 0x00, 0x10, 0x40, 0x00, 0xFF, 0xB5, 0x10, 0x00, 0x00, 0x00, 0xFF, 0xB5, 0x0C, 0x00,
      0x00, 0x00, 0xFF, 0xB5, 0x08, 0x00, 0x00, 0x00, 0xFF, 0xD0, 0x5D, 0xC3}},
    {"SevenArgumentsOfThePaintCallback", 0x6FFF0010, 7,
     {0x55, 0x8B, 0xEC, 0xB8, 0x10, 0x00, 0xFF, 0x6F,                          //
      0xFF, 0xB5, 0x20, 0x00, 0x00, 0x00, 0xFF, 0xB5, 0x1C, 0x00, 0x00, 0x00,  //
      0xFF, 0xB5, 0x18, 0x00, 0x00, 0x00, 0xFF, 0xB5, 0x14, 0x00, 0x00, 0x00,  //
      0xFF, 0xB5, 0x10, 0x00, 0x00, 0x00, 0xFF, 0xB5, 0x0C, 0x00, 0x00, 0x00,  //
      0xFF, 0xB5, 0x08, 0x00, 0x00, 0x00, 0xFF, 0xD0, 0x5D, 0xC3}},
};

class ThunkCode : public testing::TestWithParam<ThunkCase> {};

TEST_P(ThunkCode, IsExactlyTheInstructionBytes) {
    const ThunkCase& c = GetParam();
    // The generated bytes must match exactly, and the size function must agree with their length,
    // so a caller can size memory for an adapter without generating it first.
    EXPECT_EQ(callbackThunkCode(c.routine, c.arguments), c.code);
    EXPECT_EQ(callbackThunkSize(c.arguments), c.code.size());
}

// The adapter's memory holds exactly the expected bytes and starts its own allocation; after
// freeThunk the whole region is free, so freeing it cannot release memory shared with anything
// else.
TEST_P(ThunkCode, LiesInExecuteReadMemoryOfItsOwn) {
    const ThunkCase& c = GetParam();
    void* thunk = makeCallbackThunk(c.routine, c.arguments);
    ASSERT_NE(thunk, nullptr);
    EXPECT_EQ(std::memcmp(thunk, c.code.data(), c.code.size()), 0);
    MEMORY_BASIC_INFORMATION info{};
    ASSERT_NE(::VirtualQuery(thunk, &info, sizeof(info)), 0u);
    EXPECT_EQ(info.AllocationBase, thunk);
    EXPECT_EQ(info.Protect, static_cast<DWORD>(PAGE_EXECUTE_READ));  // never writable and executable at once
    freeThunk(thunk);
    ASSERT_NE(::VirtualQuery(thunk, &info, sizeof(info)), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

INSTANTIATE_TEST_SUITE_P(Adapters, ThunkCode, testing::ValuesIn(kThunkCases), testing_support::CaseName());

TEST(ThunkCodeLimits, ANegativeOrHugeArgumentCountMakesNothing) {
    // An argument count below zero or above kMaxThunkArguments gives no code at all, and
    // makeCallbackThunk then returns nullptr instead of memory.
    EXPECT_TRUE(callbackThunkCode(0x5000, -1).empty());
    EXPECT_TRUE(callbackThunkCode(0x5000, kMaxThunkArguments + 1).empty());
    EXPECT_EQ(makeCallbackThunk(0x5000, -1), nullptr);
    freeThunk(nullptr);  // ignored
}

// Adds the three arguments as words, so the values 0x100, 0x20 and 3 give 0x123, which shows that
// each argument arrived in its own place.
engine::Word ZORV_ROUTINE_CALL sumOfThree(engine::View view, void* param, engine::Word value) {
    return reinterpret_cast<engine::Word>(view) + reinterpret_cast<engine::Word>(param) + value;
}

TEST(CallbackAdapterTest, EachAdapterIsCountedUntilItIsFreed) {
    // The count is shared by the whole program, so the test checks changes from this starting
    // value rather than an absolute number.
    const int before = CallbackAdapter::liveCount();
    {
        auto first = CallbackAdapter::make<engine::Forwarded3Callback, Forwarded3Routine>(&sumOfThree, 3);
        auto second = CallbackAdapter::make<engine::Forwarded3Callback, Forwarded3Routine>(&sumOfThree, 3);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(CallbackAdapter::liveCount(), before + 2);
        // Releasing an adapter lowers the count at once; the second adapter is counted until the
        // end of the block.
        first.reset();
        EXPECT_EQ(CallbackAdapter::liveCount(), before + 1);
    }
    EXPECT_EQ(CallbackAdapter::liveCount(), before);
}

TEST(CallbackAdapterTest, NoRoutineMakesNoAdapter) {
    // A null routine gives no adapter at all.
    EXPECT_EQ((CallbackAdapter::make<engine::Forwarded3Callback, Forwarded3Routine>(nullptr, 3)), nullptr);
}

TEST(CallbackAdapterTest, TheEngineCallsAnAdapterAsItsOwnCallbackAndGetsTheRoutinesAnswer) {
    auto adapter = CallbackAdapter::make<engine::Forwarded3Callback, Forwarded3Routine>(&sumOfThree, 3);
    ASSERT_NE(adapter, nullptr);
    // The entry is what the engine is given as its callback; the branches below show whether it is
    // the generated code or the routine itself.
    const engine::Forwarded3Callback entry = adapter->entry<engine::Forwarded3Callback>();
#if defined(__i386__)
    // The caller-cleans call goes through the x86 code to the callee-cleans routine.
    EXPECT_NE(adapter->thunk(), nullptr);
    EXPECT_EQ(reinterpret_cast<const void*>(entry), adapter->thunk());
#else
    EXPECT_EQ(adapter->thunk(), nullptr);  // one calling convention: the routine itself
    EXPECT_EQ(entry, static_cast<engine::Forwarded3Callback>(&sumOfThree));
#endif
    // 0x100 + 0x20 + 3 = 0x123, passed through the entry and returned unchanged to the caller.
    EXPECT_EQ(entry(reinterpret_cast<engine::View>(0x100), reinterpret_cast<void*>(0x20), 3), 0x123u);
}

#if defined(__i386__)
// A 64-bit answer comes back whole in EDX:EAX through the x86 code.
engine::ScriptValue ZORV_ROUTINE_CALL wideAnswer(engine::ScriptState state, void* param) {
    // The state goes in the high 32 bits and param in the low 32, so 0x11223344 and 0x55667788
    // make 0x1122334455667788; a half lost in the adapter would show as a wrong high or low part.
    return (static_cast<engine::ScriptValue>(reinterpret_cast<std::uintptr_t>(state)) << 32) |
           reinterpret_cast<std::uintptr_t>(param);
}

TEST(CallbackAdapterTest, AScriptValueReturnsInBothRegisters) {
    auto adapter = CallbackAdapter::make<engine::BoundFunctionCallback, BoundEntryRoutine>(&wideAnswer, 2);
    ASSERT_NE(adapter, nullptr);
    const auto entry = adapter->entry<engine::BoundFunctionCallback>();
    EXPECT_EQ(entry(reinterpret_cast<engine::ScriptState>(0x11223344), reinterpret_cast<void*>(0x55667788)),
              0x1122334455667788LL);
}
#endif

}  // namespace
}  // namespace zorv
