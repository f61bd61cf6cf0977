// A whole file in one step, or nothing: a file that is missing, larger than the caller
// takes, or that the process cannot hold gives no bytes and no exception.
#include "foundation/system/whole_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <optional>

#include "tests/support/case_name.h"
#include "tests/support/import_patch.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

struct ReadCase {
    const char* name;
    std::optional<std::string> content;  // none: no file; a sparse file of `size` bytes when empty with a size
    std::uint64_t sparseSize = 0;
    std::uint64_t mostBytes = UINT64_MAX;
    std::optional<std::string> read;
};

class ReadWholeFile : public ::testing::TestWithParam<ReadCase> {
protected:
    ScratchFolder scratch{L"whole-file"};
};

TEST_P(ReadWholeFile, GivesTheWholeFileOrNothing) {
    const ReadCase& c = GetParam();
    const ByteView start(reinterpret_cast<const std::uint8_t*>(c.content ? c.content->data() : ""),
                         c.content ? c.content->size() : 0);
    if (c.sparseSize != 0) {
        ASSERT_TRUE(scratch.writeSparseFile(L"file.bin", start, c.sparseSize));
    } else if (c.content) {
        ASSERT_TRUE(scratch.writeFile(L"file.bin", start));
    }
    const std::optional<Bytes> bytes = readWholeFile(scratch.pathOf(L"file.bin"), c.mostBytes);
    ASSERT_EQ(bytes.has_value(), c.read.has_value());
    if (bytes) {
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.read);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReadWholeFile, ::testing::Values(
    ReadCase{"Missing", std::nullopt, 0, UINT64_MAX, std::nullopt},
    ReadCase{"Empty", "", 0, UINT64_MAX, ""},
    ReadCase{"Text", "{\"a\":1}", 0, UINT64_MAX, "{\"a\":1}"},
    ReadCase{"AsLargeAsTaken", "abcd", 0, 4, "abcd"},
    ReadCase{"LargerThanTaken", "abcde", 0, 4, std::nullopt},
    // Three gigabytes that cost nothing on disk: refused by their size, unread.
    ReadCase{"LargeBeyondWhatIsTaken", "x", 3ull << 30, INT32_MAX, std::nullopt}),
    testing_support::CaseName());

TEST(ReadWholeFileMemory, AFileTheProcessCannotHoldGivesNothing) {
    ScratchFolder scratch{L"whole-file-memory"};
    constexpr std::uint64_t kSize = 256u << 20;
    ASSERT_TRUE(scratch.writeSparseFile(L"big.bin", ByteView(), kSize));
    // The C runtime refuses the block for the file's bytes, as it does when the process's
    // address space has no room for it.
    using Malloc = void* (*)(std::size_t);
    static const Malloc realMalloc = testing_support::systemRoutine<Malloc>(L"msvcrt.dll", "malloc");
    ASSERT_NE(realMalloc, nullptr);
    const testing_support::ImportPatch<Malloc> refusal(
        "malloc", [](std::size_t size) -> void* { return size >= kSize ? nullptr : realMalloc(size); });
    ASSERT_TRUE(refusal.active());
    Bytes into{1, 2, 3};
    FileStamp stamp;
    EXPECT_FALSE(readWholeFileInto(scratch.pathOf(L"big.bin"), into, stamp));
    EXPECT_TRUE(into.empty());
    EXPECT_FALSE(readWholeFile(scratch.pathOf(L"big.bin")).has_value());
}

}  // namespace
}  // namespace zorv
