// The kept text of a file: read and converted once while the file's size and last-write
// time stay, read again when either moves, empty when the file goes.
#include "foundation/system/file_text_cache.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "foundation/system/unique_handle.h"
#include "tests/support/scratch_folder.h"

namespace zorv {
namespace {

using testing_support::ScratchFolder;

// The system's calls, counting the reads.
class CountedFileCalls final : public FileTextCalls {
public:
    std::optional<FileStamp> stamp(const std::wstring& path) const override {
        return systemFileTextCalls().stamp(path);
    }
    bool read(const std::wstring& path, Bytes& into, FileStamp& stamp) const override {
        ++reads;
        return systemFileTextCalls().read(path, into, stamp);
    }
    mutable int reads = 0;
};

// A fixed last-write time, so that a test can write new content and keep the old time.
constexpr std::uint64_t kSomeTime = 133'000'000'000'000'000ull;

class FileTextCacheTest : public ::testing::Test {
protected:
    void write(std::string_view text, std::optional<std::uint64_t> lastWrite = std::nullopt) const {
        ASSERT_TRUE(scratch.writeFile(L"data.json", text));
        if (lastWrite) setLastWrite(*lastWrite);
    }
    void setLastWrite(std::uint64_t time) const {
        const UniqueFileHandle file(::CreateFileW(path().c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        const FILETIME written{static_cast<DWORD>(time), static_cast<DWORD>(time >> 32)};
        ASSERT_TRUE(::SetFileTime(file.get(), nullptr, nullptr, &written));
    }
    std::wstring path() const { return scratch.pathOf(L"data.json"); }
    std::wstring text() { return *cache.text(path()); }

    ScratchFolder scratch{L"file-text"};
    CountedFileCalls calls;
    FileTextCache cache{kGbkCodePage, calls};
};

TEST_F(FileTextCacheTest, AnUnchangedFileGivesTheKeptTextWithoutBeingReadAgain) {
    write("{\"name\":\"\xD6\xD0\"}");
    const std::shared_ptr<const std::wstring> first = cache.text(path());
    const std::shared_ptr<const std::wstring> second = cache.text(path());
    EXPECT_EQ(*first, L"{\"name\":\"\u4E2D\"}");
    EXPECT_EQ(second, first);
    EXPECT_EQ(calls.reads, 1);
}

TEST_F(FileTextCacheTest, AChangedSizeIsReadAgain) {
    write("[1]", kSomeTime);
    EXPECT_EQ(text(), L"[1]");
    write("[1,2]", kSomeTime);
    EXPECT_EQ(text(), L"[1,2]");
    EXPECT_EQ(calls.reads, 2);
}

TEST_F(FileTextCacheTest, AChangedTimeWithTheSameSizeIsReadAgain) {
    write("[1]", kSomeTime);
    EXPECT_EQ(text(), L"[1]");
    write("[2]", kSomeTime + 10'000'000);  // one second later
    EXPECT_EQ(text(), L"[2]");
    EXPECT_EQ(calls.reads, 2);
}

TEST_F(FileTextCacheTest, ARemovedFileGivesAnEmptyTextAndOneMadeAgainIsRead) {
    write("[1]");
    EXPECT_EQ(text(), L"[1]");
    ASSERT_TRUE(::DeleteFileW(path().c_str()));
    EXPECT_EQ(text(), L"");
    EXPECT_EQ(calls.reads, 1) << "a missing file is not opened";
    write("[1]");
    EXPECT_EQ(text(), L"[1]");
}

TEST_F(FileTextCacheTest, AForgottenTextIsReadAgainEvenUnderTheOldStamp) {
    write("[1]", kSomeTime);
    EXPECT_EQ(text(), L"[1]");
    write("[2]", kSomeTime);  // as a file system with coarse times leaves a quick rewrite
    cache.forget();
    EXPECT_EQ(text(), L"[2]");
}

TEST_F(FileTextCacheTest, AnotherPathIsReadForItself) {
    write("[1]");
    ASSERT_TRUE(scratch.writeFile(L"other.json", "[9]"));
    EXPECT_EQ(text(), L"[1]");
    EXPECT_EQ(*cache.text(scratch.pathOf(L"other.json")), L"[9]");
    EXPECT_EQ(text(), L"[1]");
}

TEST_F(FileTextCacheTest, AFileThatCannotBeReadGivesAnEmptyTextAndIsReadOnceItCanBe) {
    write("[1]");
    {
        const UniqueFileHandle locked(
            ::CreateFileW(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(locked);
        EXPECT_EQ(text(), L"");
    }
    EXPECT_EQ(text(), L"[1]");
}

// The text is what textToWide gives for the file's bytes, invalid ones and all.
TEST_F(FileTextCacheTest, TheTextIsTheFilesBytesConverted) {
    const std::string bytes("a\xD6\xD0\xFF\x80\xD6\x7F\0b\xD6", 10);
    write(bytes);
    EXPECT_EQ(text(), textToWide(bytes));
    write("");
    EXPECT_EQ(text(), L"");
}

// A changed file is converted into the kept text's storage unless a caller still holds
// that text, which then stays as it was.
TEST_F(FileTextCacheTest, AChangedFileFillsTheKeptStorageButNeverATextStillHeld) {
    write(std::string(10000, 'a'), kSomeTime);
    const std::shared_ptr<const std::wstring> held = cache.text(path());
    write(std::string(10000, 'b'), kSomeTime + 1);
    std::shared_ptr<const std::wstring> changed = cache.text(path());
    EXPECT_EQ(*changed, std::wstring(10000, L'b'));
    EXPECT_EQ(*held, std::wstring(10000, L'a'));
    const wchar_t* storage = changed->data();
    changed.reset();
    write(std::string(9000, 'c'), kSomeTime + 2);
    const std::shared_ptr<const std::wstring> again = cache.text(path());
    EXPECT_EQ(*again, std::wstring(9000, L'c'));
    EXPECT_EQ(again->data(), storage);
}

}  // namespace
}  // namespace zorv
